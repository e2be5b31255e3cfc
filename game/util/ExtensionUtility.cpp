/*
 * Small stateless helpers over engine objects. The batch functions walk a span and skip null
 * entries, so partly filled arrays can be passed. The hierarchy functions share one convention,
 * names listed from the outermost node inward: GetHierarchyNames produces such a list,
 * FindChildByHierarchyNames follows it down from a parent, and CreateHierarchy builds new nodes
 * from it or from a path split at slashes.
 */
#include "game/util/ExtensionUtility.h"

#include "game/entity/EntityUtility.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/RenderTexture.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/Collider.h"

#include <algorithm>
#include <stdexcept>

namespace Game::Utility {

void ExtensionUtility::Hide(Entity::GameEntityLogic* entityLogic) {
    if (entityLogic) Entity::EntityUtility::HideEntity(entityLogic);
}

void ExtensionUtility::Play(std::span<engine::ParticleSystem* const> fxs) {
    for (engine::ParticleSystem* fx : fxs)
        if (fx) fx->Play(true);
}

// Asks only for emission to end; StopAndClear also asks for the particles already out to be
// cleared.
void ExtensionUtility::Stop(std::span<engine::ParticleSystem* const> fxs) {
    for (engine::ParticleSystem* fx : fxs)
        if (fx) fx->Stop(true, engine::ParticleSystem::StopBehavior::StopEmitting);
}

void ExtensionUtility::StopAndClear(std::span<engine::ParticleSystem* const> fxs) {
    for (engine::ParticleSystem* fx : fxs)
        if (fx) fx->Stop(true, engine::ParticleSystem::StopBehavior::StopEmittingAndClear);
}

void ExtensionUtility::DisablePlayOnAwake(std::span<engine::ParticleSystem* const> fxs) {
    for (engine::ParticleSystem* fx : fxs)
        if (fx) fx->main.playOnAwake = false;
}

void ExtensionUtility::SetColor(engine::RenderTexture* rt, const math::Color& c) {
    if (rt) rt->RequestClear(c);
}

// Rounds down rather than toward zero, so half a second before the epoch gives -1, and times on
// both sides of it follow one rule.
double ExtensionUtility::ConvertToUnixTimestamp(std::chrono::system_clock::time_point dt) {
    // system_clock counts from the Unix epoch in UTC.
    const auto seconds = std::chrono::floor<std::chrono::seconds>(dt.time_since_epoch());
    return static_cast<double>(seconds.count());
}

void ExtensionUtility::SetActive(std::span<engine::GameObject* const> objects, bool isActive) {
    for (engine::GameObject* go : objects) {
        if (go) go->SetActive(isActive);
    }
}

void ExtensionUtility::SetEnable(std::span<physics::Collider* const> colliders, bool isEnable) {
    for (physics::Collider* collider : colliders) {
        if (collider) collider->SetEnabled(isEnable);
    }
}

// Averages the centres of the bounds, not the transforms' positions. Null entries count neither in
// the sum nor in the divisor: centres at x = 0 and x = 4 plus one null give x = 2.
math::Vector3 ExtensionUtility::GetAverageCenterPosition(std::span<physics::Collider* const> colliders) {
    math::Vector3 sum = math::Vector3::zero;
    int count = 0;
    for (const physics::Collider* collider : colliders) {
        if (!collider) continue;
        sum += collider->bounds().center;
        ++count;
    }
    // Also reached when every entry is null; without it the division below would be by zero.
    if (count == 0) throw std::invalid_argument("GetAverageCenterPosition: colliders is missing or empty");
    return sum / static_cast<float>(count);
}

int ExtensionUtility::Random(const RangeInt& rangeInt) {
    return math::Random::Range(rangeInt.min, rangeInt.max);
}

std::string ExtensionUtility::PathInScene(const engine::GameObject* sceneObject) {
    if (!sceneObject) return "null game object";
    std::vector<const engine::GameObject*> chain;
    // The walk goes from the object up to its root, so the names are joined in reverse. Each one
    // is followed by a slash, the last included, as in "Root/Panel/Icon/".
    for (const engine::GameObject* node = sceneObject; node; node = node->parent())
        chain.push_back(node);
    std::string path;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        path += (*it)->name();
        path += '/';
    }
    return path;
}

void ExtensionUtility::ResetTransformLocal(engine::Transform* transform, bool ignorePosition,
                                           bool ignoreRotation, bool ignoreScale) {
    if (!transform) return;
    if (!ignorePosition) transform->SetLocalPosition(math::Vector3::zero);
    if (!ignoreRotation) transform->SetLocalRotation(math::Quaternion::identity);
    if (!ignoreScale) transform->SetLocalScale(math::Vector3::one);
}

void ExtensionUtility::AlignTransforms(engine::Transform* from, const engine::Transform* target) {
    if (!from || !target) return;
    // Copies the world position and rotation, so the two may have different parents; scale is left
    // as it was.
    from->SetPositionAndRotation(target->position(), target->rotation());
}

std::vector<std::string> ExtensionUtility::GetHierarchyNames(const engine::Transform* target,
                                                             const engine::Transform* stopNode) {
    std::vector<std::string> names;
    // stopNode itself is left out, and a stopNode that is not an ancestor lets the walk run to the
    // root. For Root/Panel/Icon with Root as stopNode the result is Panel, Icon. When target is
    // stopNode the list is empty.
    for (const engine::Transform* node = target; node && node != stopNode; node = node->parent()) {
        names.push_back(node->gameObject()->name());
    }
    std::reverse(names.begin(), names.end());
    return names;
}

engine::Transform*
ExtensionUtility::FindChildByHierarchyNames(engine::Transform* parent,
                                            const std::vector<std::string>& hierarchyNames) {
    // An empty list yields null rather than the parent, so a caller looking for the parent itself
    // must handle that case.
    if (!parent || hierarchyNames.empty()) return nullptr;
    engine::Transform* node = parent;
    for (const std::string& name : hierarchyNames) {
        engine::Transform* next = nullptr;
        // The first child with the name wins and there is no going back: if two siblings are
        // called "A" and only the second holds "B", looking for A, B gives null.
        for (int i = 0; i < node->childCount(); ++i) {
            engine::Transform* child = node->GetChild(i);
            if (child->gameObject()->name() == name) {
                next = child;
                break;
            }
        }
        if (!next) return nullptr;
        node = next;
    }
    return node;
}

engine::Transform* ExtensionUtility::CreateHierarchy(engine::Transform* root,
                                                     std::string_view hierarchyPath) {
    std::vector<std::string> names;
    std::size_t start = 0;
    for (;;) {
        const std::size_t slash = hierarchyPath.find('/', start);
        // Empty pieces are kept, so "a//b" yields three names and the middle node is created with
        // an empty one. The piece after the last slash is added before the loop ends.
        names.emplace_back(hierarchyPath.substr(
            start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return CreateHierarchy(root, names);
}

// Creates a new node for every name even if a child so named already exists; use
// FindChildByHierarchyNames first to reuse one. Each node becomes the parent of the next, and the
// innermost is returned, or root itself for an empty list.
engine::Transform* ExtensionUtility::CreateHierarchy(engine::Transform* root,
                                                     const std::vector<std::string>& hierarchyNames) {
    engine::Transform* parent = root;
    for (const std::string& name : hierarchyNames) {
        engine::Transform* created = engine::GameObject::Create(name, parent)->transform();
        // Gives each new node a neutral local pose, so the innermost one coincides with root.
        ResetTransformLocal(created);
        parent = created;
    }
    return parent;
}

// Multiplies axis by axis, unlike a dot or cross product: (1, 2, 3) and (2, 0, 1) give (2, 0, 3).
math::Vector3 ExtensionUtility::ChannelMultiply(const math::Vector3& a, const math::Vector3& b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z};
}

} // namespace Game::Utility
