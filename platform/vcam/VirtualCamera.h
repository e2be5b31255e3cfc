#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/math/Vector3.h"
#include "platform/vcam/CameraState.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {
class Transform;
}

namespace vcam {

struct NoiseSettings;
class TrackedDolly;

// A camera shot that the brain on a real camera can show. Of all enabled virtual cameras the one
// with the highest priority is live (ties go to the one enabled or re-prioritised last); the brain
// blends to it when that changes.
//
// Where it stands: on its tracked-dolly body's path when it has one (a TrackedDolly on the same
// object), else at `follow` plus `followOffset`, else where its own transform is. Where it looks:
// at `lookAt` when set, else along its transform. A noise profile adds shake on top. The camera's
// transform is kept at the computed place (without the shake) while the brain evaluates it.
class VirtualCamera final : public engine::Behaviour {
public:
    // How `followOffset` is read.
    enum class BindingMode : std::uint8_t {
        WorldSpace = 0,              // a fixed world offset
        LockToTargetWithWorldUp = 1, // turned with the target's heading (yaw only)
        LockToTarget = 2             // turned with the target's full rotation
    };

    VirtualCamera() = default;
    VirtualCamera(const VirtualCamera& other);
    ~VirtualCamera() override;

    int priority() const { return priority_; }
    void SetPriority(int priority);

    engine::Ref<engine::Transform> follow;
    engine::Ref<engine::Transform> lookAt;
    float fieldOfView = 60.0f; // degrees, vertical
    math::Vector3 followOffset{0.0f, 2.0f, -6.0f};
    BindingMode bindingMode = BindingMode::LockToTargetWithWorldUp;

    // Shake: none when null. The profile is shared (an asset); gains scale it per camera.
    const std::shared_ptr<const NoiseSettings>& noiseProfile() const { return noiseProfile_; }
    void SetNoiseProfile(std::shared_ptr<const NoiseSettings> profile) { noiseProfile_ = std::move(profile); }
    float amplitudeGain = 1.0f;
    float frequencyGain = 1.0f;

    // The tracked-dolly body on this camera's object, or null.
    TrackedDolly* trackedDolly() const;

    // Recomputes the camera's state for a frame of `deltaTime` seconds (the brain calls this for
    // the cameras it shows).
    void UpdateCameraState(float deltaTime);
    const CameraState& state() const { return state_; }

    // The enabled virtual cameras, in the order they were enabled.
    static const std::vector<VirtualCamera*>& Active();
    // The one to show: highest priority, ties to the latest enabled or re-prioritised; null when
    // none is enabled.
    static VirtualCamera* HighestPriority();

    void OnEnable() override;
    void OnDisable() override;
    void Visit(engine::FieldVisitor& v) override;

private:
    std::shared_ptr<const NoiseSettings> noiseProfile_;
    CameraState state_;
    std::uint64_t activation_ = 0;
    float noiseTime_ = 0.0f;
    float noiseSeed_ = 0.0f;
    int priority_ = 10;
};

} // namespace vcam
