#pragma once

#include "platform/engine/GameObject.h"

#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace engine {
class FieldVisitor;
}

namespace asset {

// The type names that scene, template and setting files use. Components register the factory
// that adds them to an object; setting records the factory that makes an empty record. Each
// module registers its own types once at start-up (a registration function per module, since a
// static initialiser in a static library is dropped by the linker when nothing else in its file is
// used). Registering a name again for the same class is harmless; for another class it throws.
class TypeRegistry {
public:
    struct ComponentType {
        std::string name;
        const std::type_info* type;
        engine::Component* (*add)(engine::GameObject& target);
    };
    struct RecordType {
        std::string name;
        const std::type_info* type;
        std::shared_ptr<void> (*make)();
        void (*visit)(void* record, engine::FieldVisitor& visitor);
        // Called once a setting asset's fields are read, for records that build something from
        // them (a look-up table); null for the others.
        void (*loaded)(void* record, std::string_view assetPath) = nullptr;
    };

    template <class T>
    static void RegisterComponent(std::string_view name) {
        static_assert(std::is_base_of_v<engine::Component, T>, "components derive from engine::Component");
        Add(ComponentType{std::string(name), &typeid(T),
                          [](engine::GameObject& go) -> engine::Component* { return go.AddComponent<T>(); }});
    }
    template <class T>
    static void RegisterRecord(std::string_view name) {
        RecordType type{std::string(name), &typeid(T),
                        []() -> std::shared_ptr<void> { return std::make_shared<T>(); },
                        [](void* record, engine::FieldVisitor& v) { static_cast<T*>(record)->Visit(v); }};
        if constexpr (requires(T & t, std::string_view path) { t.OnAssetLoaded(path); })
            type.loaded = [](void* record, std::string_view path) {
                static_cast<T*>(record)->OnAssetLoaded(path);
            };
        Add(std::move(type));
    }

    static const ComponentType* FindComponent(std::string_view name);
    static const ComponentType* FindComponent(const std::type_info& type);
    static const RecordType* FindRecord(std::string_view name);
    static const RecordType* FindRecord(const std::type_info& type);

    // The registered name of a component's class ("" when it has none).
    static std::string_view NameOf(const engine::Component& component);

    static std::vector<std::string> ComponentNames();
    static std::vector<std::string> RecordNames();

    // Forgets every type (tests).
    static void Clear();

private:
    static void Add(ComponentType type);
    static void Add(RecordType type);
};

} // namespace asset
