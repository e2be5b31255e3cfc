#pragma once

#include "game/core/IFrameworkEntity.h"
#include "platform/app/ComponentRegistry.h"
#include "platform/engine/Behaviour.h"

#include <vector>

namespace fw {
class BaseComponent;
class EventComponent;
class ProcedureComponent;
class ResourceComponent;
class SceneComponent;
class SoundComponent;
class UIComponent;
} // namespace fw

namespace Game::Entity {
class CustomEntityComponent;
} // namespace Game::Entity

namespace Game {

// The behaviour on the root object of the launch scene (one instance). It holds the handles to the
// application framework's components, fetched when it starts; the entity logics that asked for a
// late-update call each frame and a call each physics step, and runs those two passes; and the
// flag that tells whether the application is quitting.
class Framework final : public engine::Behaviour {
public:
    Framework() = default;
    Framework(const Framework&) = delete;
    ~Framework() override;

    static Framework* Instance() { return instance; }
    // True while the launch scene's framework object exists; the game's log goes to the
    // framework's log then, to the engine's otherwise.
    static bool FrameworkActiviting() { return instance != nullptr; }
    // Set when the application quits; never cleared during that run.
    static bool IsApplicationQuitting() { return isApplicationQuitting; }

    // The framework's components, null until the framework object has started and after it is
    // gone (and for those the framework does not have). They are read from the framework's
    // component registry at each call rather than kept from the start: the components live on
    // other objects of the launch scene, and when the scene is torn down in some order, systems
    // that unsubscribe in their OnDisable must get null, not a component already destroyed.
    static fw::BaseComponent* BaseComponent() { return Handle<fw::BaseComponent>(); }
    static fw::SceneComponent* SceneComponent() { return Handle<fw::SceneComponent>(); }
    static fw::ResourceComponent* ResourceComponent() { return Handle<fw::ResourceComponent>(); }
    static fw::EventComponent* EventComponent() { return Handle<fw::EventComponent>(); }
    static fw::SoundComponent* SoundComponent() { return Handle<fw::SoundComponent>(); }
    // The game's own entity component.
    static Entity::CustomEntityComponent* EntityComponent() {
        return Handle<Entity::CustomEntityComponent>();
    }
    static fw::UIComponent* UiComponent() { return Handle<fw::UIComponent>(); }
    static fw::ProcedureComponent* ProcedureComponent() { return Handle<fw::ProcedureComponent>(); }

    // Membership of the late and fixed sets, changed by the entity logics themselves. A null
    // argument is ignored. Double adds and removals of absent entities throw std::logic_error:
    //   "重复添加entity" + name + " 到late update列表"   /   " 到fixed update列表"
    //   "移除不在late update列表中的entity" + name   /   "移除不在fixed update列表中的entity" + name
    // Nothing changes when one of them is thrown. Without a framework object they do nothing.
    static void AddLateUpdateEntity(IFrameworkEntity* entityLogic);
    static void RemoveLateUpdateEntity(IFrameworkEntity* entityLogic);
    static void AddFixedUpdateEntity(IFrameworkEntity* entityLogic);
    static void RemoveFixedUpdateEntity(IFrameworkEntity* entityLogic);

    bool ContainsLateUpdateEntity(const IFrameworkEntity* entityLogic) const;
    bool ContainsFixedUpdateEntity(const IFrameworkEntity* entityLogic) const;
    int LateUpdateEntityCount() const;
    int FixedUpdateEntityCount() const;

    // The passes: OnLateUpdate(frame time, unscaled frame time) on every entity of the late set,
    // and OnFixedUpdate(fixed step, unscaled fixed step) on every entity of the fixed set. Run from
    // LateUpdate() and FixedUpdate(); the engine calls the latter before each physics step.
    void RunLatePass();
    void RunFixedPass();

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void FixedUpdate() override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

private:
    // One set: entities in the order they joined. An entity that leaves while its set is being
    // walked is nulled in place and the gaps are closed after the walk; one that joins during the
    // walk is first called in the next one.
    struct EntitySet {
        std::vector<IFrameworkEntity*> entities;
        int count = 0;
        bool walking = false;
        bool hasGaps = false;

        bool Contains(const IFrameworkEntity* entity) const;
        void Add(IFrameworkEntity* entity);
        void Remove(IFrameworkEntity* entity);
        void CloseGaps();
        // Calls `call` on every member; defined where the entity class is complete.
        template <class Call>
        void Walk(Call call);
    };

    // The membership checks and their messages, shared by the two sets.
    static void AddTo(EntitySet Framework::*set, IFrameworkEntity* entityLogic, const char* listName);
    static void RemoveFrom(EntitySet Framework::*set, IFrameworkEntity* entityLogic, const char* listName);

    template <class T>
    static T* Handle() {
        return instance && instance->started ? fw::ComponentRegistry::Get<T>() : nullptr;
    }

    static inline Framework* instance = nullptr;
    static inline bool isApplicationQuitting = false;

    // Set when the object starts: the handles answer from then on.
    bool started = false;
    EntitySet lateUpdateEntities;
    EntitySet fixedUpdateEntities;
};

} // namespace Game
