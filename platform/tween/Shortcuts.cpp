/*
 * Builds ready-made tweens for transforms and audio sources. Each shortcut picks a binding (the
 * property to drive) and a plugin (how its value is computed), packs the target into a Vector4 and
 * passes them to detail::NewBoundTween. Punches, shakes and paths need more settings than that
 * call takes, so Oscillate and Path look up the new tween's Core through its handle and fill in
 * the rest before returning it.
 */
#include "platform/tween/Shortcuts.h"

#include "platform/engine/AudioSource.h"
#include "platform/engine/Transform.h"
#include "platform/math/Quaternion.h"
#include "platform/tween/detail/Core.h"

namespace tween {

using detail::Binding;
using detail::Plugin;
using math::Vector3;
using math::Vector4;

namespace {
Vector4 V(const Vector3& v) { return {v.x, v.y, v.z, 0.0f}; }

// FastBeyond360 keeps the target as Euler angles, so full turns survive. The other branch converts
// to a quaternion, where 360 degrees about an axis is the same orientation as 0 and the extra turn
// is lost.
Tween Rotate(engine::Transform* t, Binding binding, const Vector3& to, float duration, RotateMode mode) {
    if (mode == RotateMode::FastBeyond360)
        return detail::NewBoundTween(t, binding, Plugin::EulerLerp, V(to), duration);
    const math::Quaternion q = math::Quaternion::Euler(to);
    return detail::NewBoundTween(t, binding, Plugin::Slerp, {q.x, q.y, q.z, q.w}, duration);
}

// Shared by punches and shakes; `strength` travels in the slot that holds the target value for
// other tweens.
Tween Oscillate(engine::Transform* t, Binding binding, Plugin plugin, const Vector3& strength, float duration,
                float vibrato, float elasticity, bool fadeOut, std::uint32_t seed) {
    Tween tw = detail::NewBoundTween(t, binding, plugin, V(strength), duration);
    // The handle's index and generation together find the Core. If the lookup yields null, the
    // settings are skipped and the handle is returned as it is.
    if (detail::Core* c = detail::Lookup(detail::IndexOfHandle(tw), detail::GenerationOfHandle(tw))) {
        c->vibrato = vibrato;
        c->elasticity = elasticity;
        c->fadeOut = fadeOut;
        c->seed = seed;
        // Replaces whatever ease the new tween came with, so time runs evenly through the
        // oscillation.
        c->ease = Ease::Linear;
    }
    return tw;
}

Tween Path(engine::Transform* t, Binding binding, std::span<const Vector3> waypoints, float duration,
           PathMode mode, bool orient) {
    // The target stays zero because the route comes from the points stored below.
    Tween tw = detail::NewBoundTween(t, binding, Plugin::Path, {}, duration);
    if (detail::Core* c = detail::Lookup(detail::IndexOfHandle(tw), detail::GenerationOfHandle(tw))) {
        // Copies the waypoints, because a span owns nothing and the caller's array may be gone
        // once this returns.
        c->points.assign(waypoints.begin(), waypoints.end());
        // Every mode other than Linear becomes a Catmull-Rom curve.
        c->pathType = mode == PathMode::Linear ? detail::PathType::Linear : detail::PathType::CatmullRom;
        c->orientToPath = orient;
        c->ease = Ease::Linear;
    }
    return tw;
}
} // namespace

Tween DOMove(engine::Transform* t, const Vector3& to, float duration) {
    return detail::NewBoundTween(t, Binding::Position, Plugin::Lerp, V(to), duration);
}
Tween DOLocalMove(engine::Transform* t, const Vector3& to, float duration) {
    return detail::NewBoundTween(t, Binding::LocalPosition, Plugin::Lerp, V(to), duration);
}
Tween DORotate(engine::Transform* t, const Vector3& to, float duration, RotateMode mode) {
    return Rotate(t, Binding::Rotation, to, duration, mode);
}
Tween DOLocalRotate(engine::Transform* t, const Vector3& to, float duration, RotateMode mode) {
    return Rotate(t, Binding::LocalRotation, to, duration, mode);
}
Tween DOScale(engine::Transform* t, const Vector3& to, float duration) {
    return detail::NewBoundTween(t, Binding::LocalScale, Plugin::Lerp, V(to), duration);
}
Tween DOScale(engine::Transform* t, float to, float duration) {
    // Uniform scale: 2 becomes the target {2, 2, 2}.
    return DOScale(t, Vector3{to, to, to}, duration);
}

// Punches fix fadeOut to true and the seed to 0; only vibrato and elasticity are left to the
// caller. They drive the local property, unlike DOMove, which drives the world position.
Tween DOPunchPosition(engine::Transform* t, const Vector3& punch, float duration, float vibrato,
                      float elasticity) {
    return Oscillate(t, Binding::LocalPosition, Plugin::Punch, punch, duration, vibrato, elasticity, true, 0);
}
Tween DOPunchScale(engine::Transform* t, const Vector3& punch, float duration, float vibrato,
                   float elasticity) {
    return Oscillate(t, Binding::LocalScale, Plugin::Punch, punch, duration, vibrato, elasticity, true, 0);
}
Tween DOPunchRotation(engine::Transform* t, const Vector3& punch, float duration, float vibrato,
                      float elasticity) {
    return Oscillate(t, Binding::LocalRotation, Plugin::Punch, punch, duration, vibrato, elasticity, true, 0);
}
// Shakes take the duration before the strength, the reverse of the punches. Elasticity is fixed at
// 1, while fadeOut and the seed come from the caller.
Tween DOShakePosition(engine::Transform* t, float duration, const Vector3& strength, float vibrato,
                      bool fadeOut, std::uint32_t seed) {
    return Oscillate(t, Binding::LocalPosition, Plugin::Shake, strength, duration, vibrato, 1.0f, fadeOut,
                     seed);
}
Tween DOShakeRotation(engine::Transform* t, float duration, const Vector3& strength, float vibrato,
                      bool fadeOut, std::uint32_t seed) {
    return Oscillate(t, Binding::LocalRotation, Plugin::Shake, strength, duration, vibrato, 1.0f, fadeOut,
                     seed);
}
Tween DOShakeScale(engine::Transform* t, float duration, const Vector3& strength, float vibrato, bool fadeOut,
                   std::uint32_t seed) {
    return Oscillate(t, Binding::LocalScale, Plugin::Shake, strength, duration, vibrato, 1.0f, fadeOut, seed);
}

Tween DOPath(engine::Transform* t, std::span<const Vector3> waypoints, float duration, PathMode mode,
             bool orientToPath) {
    return Path(t, Binding::Position, waypoints, duration, mode, orientToPath);
}
// Offers no orientation option: false is passed on, so orientToPath is available only through
// DOPath.
Tween DOLocalPath(engine::Transform* t, std::span<const Vector3> waypoints, float duration, PathMode mode) {
    return Path(t, Binding::LocalPosition, waypoints, duration, mode, false);
}

// A scalar target uses just the first component; the other three are zero.
Tween DOFade(engine::AudioSource* source, float to, float duration) {
    return detail::NewBoundTween(source, Binding::AudioVolume, Plugin::Lerp, {to, 0, 0, 0}, duration);
}
Tween DOPitch(engine::AudioSource* source, float to, float duration) {
    return detail::NewBoundTween(source, Binding::AudioPitch, Plugin::Lerp, {to, 0, 0, 0}, duration);
}

} // namespace tween
