#pragma once

#include <any>
#include <string>
#include <vector>

namespace engine {
class GameObject;
}

namespace fw {

class Entity;

// How a group keeps hidden instances for reuse.
struct EntityGroupSettings {
    std::string name;
    // Seconds between two sweeps of expired hidden instances.
    float instanceAutoReleaseInterval = 60.0f;
    // Hidden instances kept at most; the oldest beyond it are destroyed.
    int instanceCapacity = 16;
    // Seconds a hidden instance waits for reuse before a sweep destroys it.
    float instanceExpireTime = 60.0f;
    // Order among groups (higher first); informational.
    int priority = 0;
};

// A group of entities with its pool of hidden instances. Instances of the group's entities hang
// below its helper object.
class EntityGroup {
public:
    explicit EntityGroup(EntityGroupSettings settings, engine::GameObject* helper)
        : settings_(std::move(settings)), helper_(helper) {}

    const std::string& Name() const { return settings_.name; }
    const EntityGroupSettings& Settings() const { return settings_; }
    engine::GameObject* Helper() const { return helper_; }
    int HiddenInstanceCount() const { return static_cast<int>(pool_.size()); }

private:
    friend class EntityComponent;
    struct Hidden {
        std::string assetName;
        Entity* entity;
        double hiddenAt; // unscaled seconds
    };
    EntityGroupSettings settings_;
    engine::GameObject* helper_;
    std::vector<Hidden> pool_;
    double lastSweep_ = 0.0;
};

// Turns a freshly built template instance into an entity (the game parents it and adds its
// GameEntity). Null refuses the instance, and the show fails.
class IEntityHelper {
public:
    virtual ~IEntityHelper() = default;
    virtual Entity* CreateEntity(engine::GameObject* entityInstance, EntityGroup& entityGroup,
                                 const std::any& userData) = 0;
};

} // namespace fw
