#pragma once

namespace fw {

// IDs of the framework's own events on the event component. They are negative so they never meet
// the game's class-wide IDs, which count up from 0.
enum FrameworkEventId : int {
    kLoadSceneSuccessEventId = -1,
    kLoadSceneFailureEventId = -2,
    kLoadSceneUpdateEventId = -3,
    kUnloadSceneSuccessEventId = -4,
    kUnloadSceneFailureEventId = -5,
    kShowEntitySuccessEventId = -6,
    kShowEntityFailureEventId = -7,
};

} // namespace fw
