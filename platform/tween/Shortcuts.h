#pragma once

#include "platform/math/Vector3.h"
#include "platform/tween/Tween.h"

#include <span>

namespace engine {
class Transform;
class AudioSource;
} // namespace engine

// Ready-made tweens of transforms and audio sources. Each targets the object it animates (so
// Tweens::Kill(object) stops it, and it stops by itself when the object is destroyed) and returns
// null handles for a null object. End values are read as absolute unless SetRelative() is called.
namespace tween {

enum class RotateMode : std::uint8_t {
    Fast,         // the shortest way from the current rotation to the end one (at most 180°)
    FastBeyond360 // a blend of Euler angles: (0, 720, 0) spins twice
};
enum class PathMode : std::uint8_t { Linear, CatmullRom };

Tween DOMove(engine::Transform* t, const math::Vector3& to, float duration);
Tween DOLocalMove(engine::Transform* t, const math::Vector3& to, float duration);
// Euler angles in degrees.
Tween DORotate(engine::Transform* t, const math::Vector3& to, float duration,
               RotateMode mode = RotateMode::Fast);
Tween DOLocalRotate(engine::Transform* t, const math::Vector3& to, float duration,
                    RotateMode mode = RotateMode::Fast);
Tween DOScale(engine::Transform* t, const math::Vector3& to, float duration);
Tween DOScale(engine::Transform* t, float to, float duration);

// Punches swing away by `punch` (local position, local scale or local Euler degrees) and back,
// `vibrato` times over the duration, each swing back past the start scaled by `elasticity`
// (0 … 1); they end exactly where they began.
Tween DOPunchPosition(engine::Transform* t, const math::Vector3& punch, float duration, float vibrato = 10.0f,
                      float elasticity = 1.0f);
Tween DOPunchScale(engine::Transform* t, const math::Vector3& punch, float duration, float vibrato = 10.0f,
                   float elasticity = 1.0f);
Tween DOPunchRotation(engine::Transform* t, const math::Vector3& punch, float duration, float vibrato = 10.0f,
                      float elasticity = 1.0f);
// Shakes jump to random offsets within ±strength on each axis, `vibrato` times per second, dying
// down to nothing with `fadeOut` (and always ending at the start). `seed` makes a shake repeatable.
Tween DOShakePosition(engine::Transform* t, float duration, const math::Vector3& strength,
                      float vibrato = 10.0f, bool fadeOut = true, std::uint32_t seed = 1);
Tween DOShakeRotation(engine::Transform* t, float duration, const math::Vector3& strength,
                      float vibrato = 10.0f, bool fadeOut = true, std::uint32_t seed = 1);
Tween DOShakeScale(engine::Transform* t, float duration, const math::Vector3& strength, float vibrato = 10.0f,
                   bool fadeOut = true, std::uint32_t seed = 1);

// Moves through `waypoints` (world or local positions) from where the transform stands when the
// tween starts, at constant speed along the path; CatmullRom passes through every point on a
// smooth curve. With `orientToPath` (world paths) the transform faces along the path.
Tween DOPath(engine::Transform* t, std::span<const math::Vector3> waypoints, float duration,
             PathMode mode = PathMode::Linear, bool orientToPath = false);
Tween DOLocalPath(engine::Transform* t, std::span<const math::Vector3> waypoints, float duration,
                  PathMode mode = PathMode::Linear);

// The source's volume (0 … 1) or pitch.
Tween DOFade(engine::AudioSource* source, float to, float duration);
Tween DOPitch(engine::AudioSource* source, float to, float duration);

} // namespace tween
