#include "platform/app/ComponentRegistry.h"

#include <utility>
#include <vector>

namespace fw {
namespace {
// A handful of entries, looked up a few times at start-up: a flat list is enough.
std::vector<std::pair<const void*, void*>>& Entries() {
    static std::vector<std::pair<const void*, void*>> entries;
    return entries;
}
} // namespace

void ComponentRegistry::Set(KeyType key, void* component) {
    auto& entries = Entries();
    for (auto& entry : entries) {
        if (entry.first == key) {
            entry.second = component;
            return;
        }
    }
    if (component) entries.emplace_back(key, component);
}

void* ComponentRegistry::Find(KeyType key) {
    for (const auto& entry : Entries()) {
        if (entry.first == key) return entry.second;
    }
    return nullptr;
}

void ComponentRegistry::Clear() { Entries().clear(); }

} // namespace fw
