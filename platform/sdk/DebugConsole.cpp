/*
 * Holds named actions in one process-wide vector and runs them by name. Every lookup goes through
 * FindEntry, a linear search; Register keeps names unique, so the first match is the only one.
 */
#include "platform/sdk/DebugConsole.h"

#include <algorithm>
#include <utility>

namespace sdk {
namespace {

struct Entry {
    std::string name;
    DebugConsole::Action action;
};

// Being a function-local static, the list is built on first use, so registration from another
// file's static initialiser works too.
std::vector<Entry>& Entries() {
    static std::vector<Entry> entries;
    return entries;
}

std::vector<Entry>::iterator FindEntry(std::string_view name) {
    auto& entries = Entries();
    return std::find_if(entries.begin(), entries.end(), [name](const Entry& e) { return e.name == name; });
}

} // namespace

void DebugConsole::Register(std::string_view name, Action action) {
    if (!action) return;
    auto it = FindEntry(name);
    if (it != Entries().end()) {
        // Assigning in place keeps the entry's position; erasing and appending would move it to
        // the end of the list.
        it->action = std::move(action);
    } else {
        Entries().push_back({std::string(name), std::move(action)});
    }
}

bool DebugConsole::Unregister(std::string_view name) {
    auto it = FindEntry(name);
    if (it == Entries().end()) return false;
    Entries().erase(it);
    return true;
}

bool DebugConsole::Contains(std::string_view name) { return FindEntry(name) != Entries().end(); }

std::vector<std::string> DebugConsole::Names() {
    std::vector<std::string> names;
    for (const Entry& e : Entries())
        names.push_back(e.name);
    return names;
}

bool DebugConsole::Invoke(std::string_view name) {
    auto it = FindEntry(name);
    if (it == Entries().end()) return false;
    // A copy: the action may register or unregister entries while it runs.
    const Action action = it->action;
    // `it` may dangle from here on, because the action can change the vector.
    action();
    return true;
}

void DebugConsole::Clear() { Entries().clear(); }

} // namespace sdk
