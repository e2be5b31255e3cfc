/*
 * Keeps two tables, one for components and one for records, that map registered names to classes
 * and classes back to names. Add fills both directions of a table at once; the lookups return
 * pointers to the stored entries, or null when there is none. These pointers and the names seen
 * through them stay good until Clear.
 */
#include "platform/asset/TypeRegistry.h"

#include <algorithm>
#include <stdexcept>
#include <typeindex>
#include <unordered_map>

namespace asset {

namespace {

template <class Entry>
struct Table {
    std::unordered_map<std::string, Entry> byName;
    // Points into the nodes of byName, which unordered_map does not move on rehash. A copied table
    // would still point into its source.
    std::unordered_map<std::type_index, const Entry*> byType;

    void Add(Entry entry, const char* kind) {
        auto found = byName.find(entry.name);
        if (found != byName.end()) {
            // Registering the same class again under its name is harmless and keeps the first
            // entry; another class under that name throws.
            if (*found->second.type == *entry.type) return;
            throw std::logic_error(std::string("the ") + kind + " type name \"" + entry.name +
                                   "\" is already registered for another class");
        }
        auto [it, added] = byName.emplace(entry.name, entry);
        // Emplace leaves an existing key alone, so a class added under two names is found by both
        // but reports the first.
        byType.emplace(std::type_index(*it->second.type), &it->second);
    }
    const Entry* Find(std::string_view name) const {
        auto it = byName.find(std::string(name));
        return it == byName.end() ? nullptr : &it->second;
    }
    const Entry* Find(const std::type_info& type) const {
        auto it = byType.find(std::type_index(type));
        return it == byType.end() ? nullptr : it->second;
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& [name, entry] : byName)
            names.push_back(name);
        // Sorted because the order of an unordered_map is unspecified.
        std::sort(names.begin(), names.end());
        return names;
    }
};

Table<TypeRegistry::ComponentType>& Components() {
    // Built on first use, so registration works even during static initialization.
    static Table<TypeRegistry::ComponentType> table;
    return table;
}
Table<TypeRegistry::RecordType>& Records() {
    static Table<TypeRegistry::RecordType> table;
    return table;
}

} // namespace

void TypeRegistry::Add(ComponentType type) { Components().Add(std::move(type), "component"); }
void TypeRegistry::Add(RecordType type) { Records().Add(std::move(type), "record"); }

const TypeRegistry::ComponentType* TypeRegistry::FindComponent(std::string_view name) {
    return Components().Find(name);
}
const TypeRegistry::ComponentType* TypeRegistry::FindComponent(const std::type_info& type) {
    return Components().Find(type);
}
const TypeRegistry::RecordType* TypeRegistry::FindRecord(std::string_view name) {
    return Records().Find(name);
}
const TypeRegistry::RecordType* TypeRegistry::FindRecord(const std::type_info& type) {
    return Records().Find(type);
}

std::string_view TypeRegistry::NameOf(const engine::Component& component) {
    // typeid gives the object's actual class, and an unregistered class yields an empty view.
    const ComponentType* type = FindComponent(typeid(component));
    return type ? std::string_view(type->name) : std::string_view();
}

std::vector<std::string> TypeRegistry::ComponentNames() { return Components().Names(); }
std::vector<std::string> TypeRegistry::RecordNames() { return Records().Names(); }

void TypeRegistry::Clear() {
    Components() = {};
    Records() = {};
}

} // namespace asset
