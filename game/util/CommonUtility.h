#pragma once

#include "platform/app/ReferencePool.h"
#include "platform/math/Color.h"
#include "platform/math/Random.h"
#include "platform/math/Rect.h"

#include <array>
#include <iterator>
#include <stdexcept>
#include <utility>

namespace engine {
class Camera;
class Coroutine;
class IEnumerator;
class Object;
class RenderTexture;
} // namespace engine

namespace physics {
class Collider;
}

namespace Game::Utility {

// Helpers shared across the game: screen shape against the 9:16 design, time stamps, random
// draws, the reference-pool factory for components and the routine runner's façade.
class CommonUtility {
public:
    // White with zero alpha: the clear colour of render textures that are drawn over white.
    static constexpr math::Color WhiteClearColor{1.0f, 1.0f, 1.0f, 0.0f};
    // The shared result buffer of one-hit overlap queries that allocate nothing, e.g.
    //     if (physics::Physics::OverlapBox(c, half, q, CommonUtility::CacheOneColliderArray, mask) > 0)
    //         ... CommonUtility::CacheOneColliderArray[0] ...
    // Main thread only; read it right after the query (the next query overwrites it, and a query
    // that finds nothing leaves the old entry in place, so check the count).
    static inline std::array<physics::Collider*, 1> CacheOneColliderArray{};
    // Width ÷ height of the design resolution (9:16).
    static constexpr float DesignAspect = 0.5625f;

    // The screen is wider than 9:16 (width ÷ height > 0.5625).
    static bool IsWidthScreen();
    // On a screen wider than 9:16, the share of its width that a centred 9:16 column covers
    // (height · 0.5625 ÷ width); 1 otherwise.
    static float WidthScreenWidthScale();
    // The camera viewport that fits the 9:16 column on the current screen: x = (1 − s) ÷ 2, y = 0,
    // width = s, height = 1 with s = WidthScreenWidthScale(); (0, 0, 1, 1) on a screen not wider
    // than 9:16. The camera adapter applies it.
    static math::Rect AdaptedCameraRect();
    // Gives the camera the centred 9:16 column on a screen wider than 9:16; nothing for null or a
    // screen not wider than that. Call it again when the screen changes size.
    static void CameraRectAdapte(engine::Camera* c);
    // The camera's viewport back to the whole target (0, 0, 1, 1); nothing for null.
    static void RestoreCameraRect(engine::Camera* c);
    // Clears the render texture's colour and depth to transparent black before anything else is
    // drawn into it in the next render; nothing for null. (No render target is bound by it, so
    // there is nothing to restore afterwards.)
    static void Clear(engine::RenderTexture* rt);
    // The safe area's width or height differs from the screen's (a notch or rounded corners).
    static bool ScreenHaveNotch();

    // Whole seconds since 1970-01-01 00:00:00 UTC, now.
    static double UtcNow();
    // A random float in [0, 1] is > 0.5.
    static bool RandomBoolean();
    // 1 → "st", 2 → "nd", 3 → "rd", anything else → "th" (so 11 and 21 are "th" too).
    static const char* GetPlaceSuffix(int place);
    // (h1 · 33) XOR h2, wrapping on overflow.
    static int CombineHashCodes(int h1, int h2);

    // A T from the framework's reference pool; an entity component is marked as coming from the
    // pool, so that it goes back there when its entity lets go of it.
    template <class T>
    static T* CreateComponentFromReferencePool() {
        T* created = fw::ReferencePool::Acquire<T>();
        if constexpr (requires { created->SetIsCreatedFromReferencePool(true); }) {
            created->SetIsCreatedFromReferencePool(true);
        }
        return created;
    }

    // Fisher–Yates from an index: for each i from startShuffleIndex to n − 1, swap element i with
    // a uniformly random j in [i, n − 1]. Elements before the index stay in place; nothing happens
    // when n ≤ 1 or the index is at or past the end. A negative index throws std::out_of_range.
    template <class List>
    static void ShuffleArray(List& array, int startShuffleIndex) {
        const int n = static_cast<int>(std::size(array));
        if (n <= 1 || startShuffleIndex >= n) return;
        if (startShuffleIndex < 0) throw std::out_of_range("ShuffleArray: startShuffleIndex is negative");
        using std::swap;
        for (int i = startShuffleIndex; i < n; ++i) {
            const int j = math::Random::Range(i, n - 1);
            swap(array[static_cast<std::size_t>(i)], array[static_cast<std::size_t>(j)]);
        }
    }

    // The routine runner (CoroutineSystem) when it is registered; otherwise nothing happens and
    // StartCoroutine answers null.
    static engine::Coroutine* StartCoroutine(engine::IEnumerator iEnumerator);
    static void StopCoroutine(engine::Coroutine* iEnumerator);
    static void BindTarget(engine::Coroutine* iEnumerator, engine::Object* target);
    static void KillCoroutine(engine::Object* target);
};

} // namespace Game::Utility
