#pragma once

namespace fw {

// IDs of the UI manager's own events on the event component. The game's event classes draw
// non-negative IDs from its counter, so the framework's events use negative ones.
namespace UIFormEventIds {
inline constexpr int OpenUIFormSuccess = -1001;
inline constexpr int OpenUIFormFailure = -1002;
inline constexpr int CloseUIFormComplete = -1003;
} // namespace UIFormEventIds

} // namespace fw
