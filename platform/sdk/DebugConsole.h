#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace sdk {

// The debug console's registry of named actions. The game registers what a tester may trigger on
// a device (for example clearing the save); the on-screen console lists the names and runs the one
// picked. Main thread only.
class DebugConsole {
public:
    using Action = std::function<void()>;

    // Registering a name again replaces its action and keeps its place in the list. An empty
    // action is ignored.
    static void Register(std::string_view name, Action action);
    // False when the name is not registered.
    static bool Unregister(std::string_view name);
    static bool Contains(std::string_view name);
    // The names in registration order.
    static std::vector<std::string> Names();
    // Runs the action of `name`; false when there is none. What the action throws reaches the
    // caller (the console shows it).
    static bool Invoke(std::string_view name);
    static void Clear();
};

} // namespace sdk
