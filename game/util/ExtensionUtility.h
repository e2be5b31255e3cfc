#pragma once

#include "game/util/RangeInt.h"
#include "platform/engine/Transform.h"
#include "platform/math/Color.h"
#include "platform/math/Random.h"
#include "platform/math/Vector3.h"

#include <chrono>
#include <iterator>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {
class GameObject;
class ParticleSystem;
class RenderTexture;
} // namespace engine

namespace physics {
class Collider;
}

namespace ui {
class Graphic;
}

namespace Game::Entity {
class GameEntityLogic;
}

namespace Game::Utility {

// Extension helpers on engine objects, collections and times.
class ExtensionUtility {
public:
    // Hides the entity through the entity manager; nothing for null.
    static void Hide(Entity::GameEntityLogic* entityLogic);
    // Whole seconds from 1970-01-01 00:00:00 UTC to `dt`, rounded down (also before 1970).
    static double ConvertToUnixTimestamp(std::chrono::system_clock::time_point dt);

    // Particle groups: each system with the systems below it; null entries are skipped.
    // Play starts them; Stop ends emission and lets live particles finish; StopAndClear also removes
    // the live ones; DisablePlayOnAwake keeps each system (only itself) from starting when enabled.
    static void Play(std::span<engine::ParticleSystem* const> fxs);
    static void Stop(std::span<engine::ParticleSystem* const> fxs);
    static void StopAndClear(std::span<engine::ParticleSystem* const> fxs);
    static void DisablePlayOnAwake(std::span<engine::ParticleSystem* const> fxs);

    // Clears the render texture's colour and depth to `c` before anything else is drawn into it in
    // the next render; nothing for null. No target is bound by it, so none needs restoring.
    static void SetColor(engine::RenderTexture* rt, const math::Color& c);

    // Sets each object active or inactive, skipping null entries.
    static void SetActive(std::span<engine::GameObject* const> objects, bool isActive);
    // Keeps the graphic's colour and replaces its alpha; nothing for null.
    static void SetAlpha(ui::Graphic* graphic, float a);

    // Enables or disables each collider, skipping null entries.
    static void SetEnable(std::span<physics::Collider* const> colliders, bool isEnable);
    // The mean of the colliders' world bounds centres (a disabled collider counts with its
    // Transform's position), null entries skipped. Throws std::invalid_argument naming
    // "colliders" when there is no collider to average, instead of answering NaN.
    static math::Vector3 GetAverageCenterPosition(std::span<physics::Collider* const> colliders);

    // A random integer in [min, max], both ends included.
    static int Random(const RangeInt& rangeInt);

    // "null game object" for null; otherwise the names from the root down to the object, each
    // followed by "/" (so the text ends with "/").
    static std::string PathInScene(const engine::GameObject* sceneObject);

    // Local position 0, local rotation identity, local scale 1, each unless ignored. Nothing for
    // null.
    static void ResetTransformLocal(engine::Transform* transform, bool ignorePosition = false,
                                    bool ignoreRotation = false, bool ignoreScale = false);

    // A uniformly random element; a value-initialised one (null for pointers) when the list is
    // empty.
    template <class List>
    static auto RandomElement(const List& l) {
        using Element = std::remove_cvref_t<decltype(l[0])>;
        const int n = static_cast<int>(std::size(l));
        if (n == 0) return Element{};
        return Element(l[static_cast<std::size_t>(math::Random::Range(0, n - 1))]);
    }

    // For each i from 0 to m − 2 swap element i with a uniformly random j in [i + 1, n − 1], where
    // m = n, or min(n, shuffleCount) when shuffleCount >= 0. Each element so stepped over is
    // exchanged with a later one and never left in place; over the whole list (shuffleCount < 0)
    // the result is one cycle through every element, so no element keeps its place.
    template <class List>
    static void Shuffle(List& list, int shuffleCount = -1) {
        const int n = static_cast<int>(std::size(list));
        const int m = shuffleCount >= 0 && shuffleCount < n ? shuffleCount : n;
        using std::swap;
        for (int i = 0; i <= m - 2; ++i) {
            const int j = math::Random::Range(i + 1, n - 1);
            swap(list[static_cast<std::size_t>(i)], list[static_cast<std::size_t>(j)]);
        }
    }

    // Copies the target's world position and rotation onto `from`; nothing when either is null.
    static void AlignTransforms(engine::Transform* from, const engine::Transform* target);

    // The first T on the parent of `startTransform` or above (not on the start itself), or null.
    template <class T>
    static T* FindComponentThroughParent(const engine::Transform* startTransform) {
        if (!startTransform) return nullptr;
        for (engine::Transform* node = startTransform->parent(); node; node = node->parent()) {
            if (T* found = node->GetComponent<T>()) return found;
        }
        return nullptr;
    }

    // The names from `target` up to, not including, `stopNode`, ordered top-down; with a null
    // stop node (or one that is not above the target) the names run up to the root, included.
    static std::vector<std::string> GetHierarchyNames(const engine::Transform* target,
                                                      const engine::Transform* stopNode);
    // Follows the names down from `parent`, one child level each; null when `parent` is null, the
    // list is empty or a name is not found.
    static engine::Transform* FindChildByHierarchyNames(engine::Transform* parent,
                                                        const std::vector<std::string>& hierarchyNames);
    // Splits the path at "/" and creates the nested objects below `root` (at the scene root when
    // null); answers the deepest one (`root` for an empty list).
    static engine::Transform* CreateHierarchy(engine::Transform* root, std::string_view hierarchyPath);
    static engine::Transform* CreateHierarchy(engine::Transform* root,
                                              const std::vector<std::string>& hierarchyNames);

    // The component-wise product.
    static math::Vector3 ChannelMultiply(const math::Vector3& a, const math::Vector3& b);
};

} // namespace Game::Utility
