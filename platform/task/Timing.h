#pragma once

#include <cstdint>

namespace task {

// Where in the frame a waiting task resumes. Each timing is one pump of the scheduler, installed as
// a PlayerLoop hook:
//   FixedUpdate  - once per fixed step, after the other FixedUpdate hooks (none run at time scale 0);
//   Update       - the UpdateTasks phase, after behaviours' Update, the Update hooks and routines;
//   LastOfFrame  - the LastTasks phase, after LateUpdate and the camera brain, before rendering.
enum class Timing : std::uint8_t { FixedUpdate, Update, LastOfFrame, Count };

} // namespace task
