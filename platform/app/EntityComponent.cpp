/*
 * Takes entities from a show request to a pooled instance and back. ShowEntity only queues a
 * request; a later Update takes a hidden instance from the group's pool or asks the resource
 * component for the template, which comes in through Arrive. Both ways meet in Finish, which
 * initialises, lists, shows and reports the entity. HideEntity takes it off the list and Recycle
 * puts it in the pool, where Sweep destroys instances over capacity or past their expiry.
 * Callbacks find their request by ID, because entries move when the loading list changes.
 */
#include "platform/app/EntityComponent.h"

#include "platform/app/ComponentRegistry.h"
#include "platform/app/Entity.h"
#include "platform/app/EntityEvents.h"
#include "platform/app/EventComponent.h"
#include "platform/app/FrameworkException.h"
#include "platform/app/Log.h"
#include "platform/app/ReferencePool.h"
#include "platform/app/ResourceComponent.h"
#include "platform/asset/AssetDatabase.h"
#include "platform/asset/SceneAsset.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"

#include <algorithm>
#include <chrono>
#include <exception>

namespace fw {

namespace {

// Seconds on a monotonic clock, used only for differences, so neither the time scale nor a change
// of the system clock distorts a show's duration.
double Now() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Without a helper: the instance's own Entity, or a plain one added to it.
Entity* DefaultEntity(engine::GameObject* instance) {
    if (auto* e = instance->GetComponent<Entity>()) return e;
    return instance->AddComponent<Entity>();
}

} // namespace

EntityComponent::EntityComponent() = default;
EntityComponent::~EntityComponent() { ComponentRegistry::Unregister(this); }
// Registers under EntityComponent's key even when the object is of a derived class, so
// Get<EntityComponent>() finds the game's own version.
void EntityComponent::Awake() { ComponentRegistry::Register(this); }

// Shown entities get OnHide with the shutdown flag set and are not recycled into their pools.
void EntityComponent::OnDestroy() {
    ComponentRegistry::Unregister(this);
    for (const Shown& s : shown_)
        if (s.entity) s.entity->OnHide(true, {});
    shown_.clear();
    for (Loading& l : loading_)
        l.canceled = true;
}

bool EntityComponent::AddEntityGroup(const EntityGroupSettings& settings) {
    if (HasEntityGroup(settings.name)) return false;
    // The group's object hangs under this component's, and Arrive creates new instances below it.
    engine::GameObject* helper = engine::GameObject::Create("Entity Group - " + settings.name, transform());
    groups_.push_back(std::make_unique<EntityGroup>(settings, helper));
    return true;
}

bool EntityComponent::HasEntityGroup(std::string_view name) const { return GetEntityGroup(name) != nullptr; }

// The pointer stays valid when more groups are added, because the vector holds unique_ptrs and
// only those move.
EntityGroup* EntityComponent::GetEntityGroup(std::string_view name) const {
    for (const auto& g : groups_)
        if (g->Name() == name) return g.get();
    return nullptr;
}

// Finds canceled requests too, unlike IsLoadingEntity. The pointer holds only until loading_ next
// changes.
EntityComponent::Loading* EntityComponent::FindLoading(int id) {
    for (Loading& l : loading_)
        if (l.id == id) return &l;
    return nullptr;
}

bool EntityComponent::IsLoadingEntity(int id) const {
    return std::any_of(loading_.begin(), loading_.end(),
                       [id](const Loading& l) { return l.id == id && !l.canceled; });
}

bool EntityComponent::HasEntity(int id) const { return GetEntity(id) != nullptr; }

Entity* EntityComponent::GetEntity(int id) const {
    // An entry without an entity was hidden during the current update walk and no longer counts as
    // shown.
    for (const Shown& s : shown_)
        if (s.entity && s.id == id) return s.entity;
    return nullptr;
}

void EntityComponent::ShowEntity(int entityId, const std::type_info* /*entityLogicType*/,
                                 std::string_view assetName, std::string_view groupName, int /*priority*/,
                                 UserData userData) {
    EntityGroup* group = GetEntityGroup(groupName);
    if (!group) throw FrameworkException("Entity group '" + std::string(groupName) + "' is not exist.");
    // A canceled request still occupies its ID until it is dropped from loading_, so showing that
    // ID again before then throws as well.
    if (HasEntity(entityId) || FindLoading(entityId))
        throw FrameworkException("Entity id '" + std::to_string(entityId) + "' is already exist.");
    loading_.push_back({entityId, std::string(assetName), group, std::move(userData), Now()});
    loading_.back().frame = engine::Time::frameCount();
}

void EntityComponent::Update() {
    const std::int64_t frame = engine::Time::frameCount();
    // Requests from earlier frames start now: reuse a hidden instance, or load the template.
    for (std::size_t i = 0; i < loading_.size(); ++i) {
        Loading& l = loading_[i];
        // A request made in frame 10 is skipped while the frame count is 10 and starts in frame 11
        // at the earliest. Requests already waiting for their template are skipped too.
        if (l.requested || l.frame >= frame) continue;
        if (l.canceled) {
            loading_.erase(loading_.begin() + static_cast<std::ptrdiff_t>(i));
            // Steps back so that the entry which moved into this slot is not missed; at index 0
            // the unsigned value wraps and ++i brings it back to 0.
            --i;
            continue;
        }
        l.requested = true;
        auto& pool = l.group->pool_;
        // Searches from the back, so the most recently hidden instance is reused and the older
        // ones are left to expire.
        const auto hidden = std::find_if(pool.rbegin(), pool.rend(), [&](const EntityGroup::Hidden& h) {
            return h.assetName == l.assetName;
        });
        if (hidden != pool.rend()) {
            Entity* entity = hidden->entity;
            // Converts the reverse iterator to a forward one for the same element: in a pool of
            // three, rbegin() is index 2, and next(rbegin()).base() is begin() + 2.
            pool.erase(std::next(hidden).base());
            // Moved out and erased before Finish, because OnInit, OnShow or the report may call
            // ShowEntity, which can reallocate loading_ and leave l dangling.
            Loading done = std::move(l);
            loading_.erase(loading_.begin() + static_cast<std::ptrdiff_t>(i));
            Finish(done, entity, false);
            i = static_cast<std::size_t>(-1); // the list changed; start over
            continue;
        }
        // Copied for the callbacks, which must not hold l: the entry may have moved or gone by the
        // time they run.
        const int id = l.id;
        if (auto* resources = ComponentRegistry::Get<ResourceComponent>()) {
            LoadAssetCallbacks callbacks;
            callbacks.loadAssetSuccess = [this, id, resources](const std::string& name,
                                                               const asset::LoadedAsset& a, float,
                                                               const UserData&) {
                // One reference per template is enough to keep it cached for the next show.
                if (!heldTemplates_.insert(name).second) resources->UnloadAsset(a.object.get());
                Arrive(id, a.object.get());
            };
            callbacks.loadAssetFailure = [this, id](const std::string& name, LoadResourceStatus status,
                                                    const std::string& message, const UserData&) {
                // A request that was canceled is removed here without a report.
                if (Loading* pending = FindLoading(id)) {
                    Loading failed = std::move(*pending);
                    loading_.erase(loading_.begin() + (pending - loading_.data()));
                    if (!failed.canceled)
                        Failed(failed, "Load entity '" + name + "' failed, status '" + ToString(status) +
                                           "': " + message);
                }
            };
            resources->LoadAsset(l.assetName, typeid(asset::Prefab), std::move(callbacks), id);
        } else {
            Loading failed = std::move(l);
            loading_.erase(loading_.begin() + static_cast<std::ptrdiff_t>(i));
            Failed(failed, "there is no resource component to load '" + failed.assetName + "'");
            i = static_cast<std::size_t>(-1);
        }
    }

    // While this is set, HideEntity blanks entries instead of erasing them, so an OnUpdate that
    // hides entities does not shift the indices of this loop. The blanks are removed right after
    // it.
    walking_ = true;
    const float dt = engine::Time::deltaTime();
    const float real = engine::Time::unscaledDeltaTime();
    for (std::size_t i = 0; i < shown_.size(); ++i)
        if (shown_[i].entity) shown_[i].entity->OnUpdate(dt, real);
    walking_ = false;
    shown_.erase(std::remove_if(shown_.begin(), shown_.end(), [](const Shown& s) { return !s.entity; }),
                 shown_.end());

    // Unscaled time, the same clock as hiddenAt, so pooled instances also expire while the game is
    // paused.
    const double now = engine::Time::unscaledTimeAsDouble();
    for (const auto& g : groups_)
        Sweep(*g, now, false);
}

void EntityComponent::Arrive(int id, const void* prefabObject) {
    Loading* pending = FindLoading(id);
    // Nothing is instantiated for a request that is gone or was canceled while its template
    // loaded.
    if (!pending) return;
    Loading l = std::move(*pending);
    loading_.erase(loading_.begin() + (pending - loading_.data()));
    if (l.canceled) return;
    const auto* prefab = static_cast<const asset::Prefab*>(prefabObject);
    engine::GameObject* instance = nullptr;
    // An exception from instantiating becomes a failure report instead of escaping into the
    // resource component's callback.
    try {
        instance = prefab->Instantiate(l.group->Helper()->transform());
    } catch (const std::exception& e) {
        Failed(l, e.what());
        return;
    }
    Entity* entity =
        helper_ ? helper_->CreateEntity(instance, *l.group, l.userData) : DefaultEntity(instance);
    if (!entity) {
        // Without an Entity the instance could never be listed, hidden or pooled, so it is
        // destroyed here.
        engine::Object::Destroy(instance);
        Failed(l, "the entity helper refused the instance of '" + l.assetName + "'");
        return;
    }
    Finish(l, entity, true);
}

// The entity is listed before OnShow, so code running in OnShow can already find it by ID. The
// reported duration runs from the ShowEntity call and includes the wait for a later frame.
void EntityComponent::Finish(Loading& l, Entity* entity, bool isNewInstance) {
    entity->OnInit(l.id, l.assetName, l.group, isNewInstance, l.userData);
    shown_.push_back({l.id, entity});
    entity->OnShow(l.userData);
    OnShowEntitySuccess(entity, static_cast<float>(Now() - l.startTime), l.userData);
}

void EntityComponent::Failed(Loading& l, const std::string& message) {
    OnShowEntityFailure(l.id, l.assetName, l.group->Name(), message, l.userData);
}

void EntityComponent::HideEntity(int entityId, const UserData& userData) {
    if (Loading* l = FindLoading(entityId)) {
        // Only marked: Update drops the request if it has not started loading, otherwise the load
        // callback does. A canceled show is reported neither as success nor as failure.
        l->canceled = true;
        return;
    }
    for (Shown& s : shown_) {
        if (!s.entity || s.id != entityId) continue;
        // Copied first, since erasing the entry below invalidates s. The entry goes before OnHide
        // runs, so a nested HideEntity for the same ID finds nothing and cannot recycle the
        // instance twice.
        Entity* entity = s.entity;
        if (walking_)
            s.entity = nullptr;
        else
            shown_.erase(shown_.begin() + (&s - shown_.data()));
        entity->OnHide(false, userData);
        Recycle(*entity->Group(), entity);
        return;
    }
}

void EntityComponent::HideAllLoadedEntities() {
    // The IDs are collected first because HideEntity changes shown_. One that an earlier OnHide
    // has already hidden is ignored, and shows still loading are not canceled.
    std::vector<int> ids;
    for (const Shown& s : shown_)
        if (s.entity) ids.push_back(s.id);
    for (int id : ids)
        HideEntity(id);
}

void EntityComponent::Recycle(EntityGroup& group, Entity* entity) {
    entity->OnRecycle();
    entity->gameObject()->SetActive(false);
    // Added at the back, which keeps the pool ordered from longest to most recently hidden. With a
    // capacity of 0 the sweep that follows destroys this instance at once.
    group.pool_.push_back({entity->EntityAssetName(), entity, engine::Time::unscaledTimeAsDouble()});
    Sweep(group, engine::Time::unscaledTimeAsDouble(), true);
}

void EntityComponent::Sweep(EntityGroup& group, double now, bool capacityOnly) {
    auto& pool = group.pool_;
    // Drops the longest hidden first: with capacity 2 and three instances, the front one goes. A
    // negative capacity counts as 0.
    while (static_cast<int>(pool.size()) > std::max(0, group.settings_.instanceCapacity)) {
        engine::Object::Destroy(pool.front().entity->gameObject());
        pool.erase(pool.begin());
    }
    // The expiry pass runs at most once per interval: with an interval of 60 and a last sweep at
    // 100, a call at 130 stops here and one at 160 goes on.
    if (capacityOnly || now - group.lastSweep_ < group.settings_.instanceAutoReleaseInterval) return;
    group.lastSweep_ = now;
    pool.erase(std::remove_if(pool.begin(), pool.end(),
                              [&](const EntityGroup::Hidden& h) {
                                  // An instance hidden at 100 with an expire time of 60 is kept at
                                  // 159 and destroyed at 160.
                                  if (now - h.hiddenAt < group.settings_.instanceExpireTime) return false;
                                  engine::Object::Destroy(h.entity->gameObject());
                                  return true;
                              }),
               pool.end());
}

void EntityComponent::OnShowEntitySuccess(Entity* entity, float duration, const UserData& userData) {
    auto* e = ReferencePool::Acquire<ShowEntitySuccessEventArgs>();
    e->entity = entity;
    e->duration = duration;
    e->userData = userData;
    // With no event component to take the event, it goes straight back to the ReferencePool.
    if (auto* events = ComponentRegistry::Get<EventComponent>())
        events->Fire(this, e);
    else
        ReferencePool::Release(e);
}

void EntityComponent::OnShowEntityFailure(int entityId, const std::string& assetName,
                                          const std::string& groupName, const std::string& message,
                                          const UserData& userData) {
    // Logged before the event is fired, so the failure leaves a trace even when nobody listens.
    Log::Error("Show entity '" + std::to_string(entityId) + "' from '" + assetName + "' failed: " + message);
    auto* e = ReferencePool::Acquire<ShowEntityFailureEventArgs>();
    e->entityId = entityId;
    e->entityAssetName = assetName;
    e->entityGroupName = groupName;
    e->errorMessage = message;
    e->userData = userData;
    if (auto* events = ComponentRegistry::Get<EventComponent>())
        events->Fire(this, e);
    else
        ReferencePool::Release(e);
}

} // namespace fw
