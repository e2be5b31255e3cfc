/*
 * Keeps the list of enabled virtual cameras, picks the one to show and computes each camera's
 * state. OnEnable and OnDisable maintain the list, and HighestPriority ranks it by priority and
 * then by activation number. UpdateCameraState settles the position first, then the aim from that
 * position, and adds shake last, to the state but not to the transform.
 */
#include "platform/vcam/VirtualCamera.h"

#include "platform/engine/FieldVisitor.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/vcam/NoiseSettings.h"
#include "platform/vcam/SmoothPath.h"
#include "platform/vcam/TrackedDolly.h"

#include <algorithm>
#include <cmath>

namespace vcam {
namespace {

// Holds plain pointers without owning them, so a camera must leave the list before it dies; the
// destructor sees to that even if OnDisable hasn't run.
std::vector<VirtualCamera*>& ActiveList() {
    static std::vector<VirtualCamera*> list;
    return list;
}
std::uint64_t& Sequence() {
    static std::uint64_t next = 0;
    return next;
}
// Gives cameras different seeds, repeating after a thousand draws. One draw in each thousand is 0,
// which OnEnable takes as unset and replaces.
float NextSeed() {
    static int counter = 0;
    return static_cast<float>(++counter % 1000) * 1.618f;
}

} // namespace

// The copy draws its own seed so that it doesn't shake in step with the original. Noise time and
// activation number aren't copied, and the copy joins the active list only when enabled.
VirtualCamera::VirtualCamera(const VirtualCamera& other)
    : engine::Behaviour(other), follow(other.follow), lookAt(other.lookAt), fieldOfView(other.fieldOfView),
      followOffset(other.followOffset), bindingMode(other.bindingMode), amplitudeGain(other.amplitudeGain),
      frequencyGain(other.frequencyGain), noiseProfile_(other.noiseProfile_), state_(other.state_),
      noiseSeed_(NextSeed()), priority_(other.priority_) {}

VirtualCamera::~VirtualCamera() { std::erase(ActiveList(), this); }

void VirtualCamera::SetPriority(int priority) {
    // Setting the same value must not renew the activation number, or it would win ties. A real
    // change does renew it: of two cameras at 10, one raised to 20 and set back to 10 then beats
    // the other.
    if (priority == priority_) return;
    priority_ = priority;
    activation_ = ++Sequence();
}

TrackedDolly* VirtualCamera::trackedDolly() const { return GetComponent<TrackedDolly>(); }

void VirtualCamera::OnEnable() {
    if (noiseSeed_ == 0.0f) noiseSeed_ = NextSeed();
    activation_ = ++Sequence();
    auto& list = ActiveList();
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
    // A camera shown from its first frame starts where it is.
    state_.position = transform()->position();
    state_.rotation = transform()->rotation();
    state_.fieldOfView = fieldOfView;
}

void VirtualCamera::OnDisable() { std::erase(ActiveList(), this); }

const std::vector<VirtualCamera*>& VirtualCamera::Active() { return ActiveList(); }

// Returns null when no camera is enabled.
VirtualCamera* VirtualCamera::HighestPriority() {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* c : ActiveList()) {
        if (!best || c->priority_ > best->priority_ ||
            (c->priority_ == best->priority_ && c->activation_ > best->activation_))
            best = c;
    }
    return best;
}

void VirtualCamera::UpdateCameraState(float deltaTime) {
    engine::Transform* self = transform();
    const engine::Transform* followTarget = follow.get();
    CameraState raw;
    raw.fieldOfView = fieldOfView;
    raw.position = self->position();
    raw.rotation = self->rotation();

    TrackedDolly* dolly = trackedDolly();
    // A dolly without a path is ignored, so the follow offset applies instead.
    if (dolly && dolly->path) {
        dolly->MutateCameraState(followTarget, raw);
    } else if (followTarget) {
        math::Vector3 offset = followOffset;
        if (bindingMode == BindingMode::LockToTarget) {
            offset = followTarget->rotation() * followOffset;
        } else if (bindingMode == BindingMode::LockToTargetWithWorldUp) {
            const math::Vector3 f = followTarget->forward();
            // Only the heading is kept, so the offset doesn't pitch or roll with the target. A
            // target facing +x gives atan2(1, 0), or 90 degrees.
            const float yaw = std::atan2(f.x, f.z) * math::Mathf::Rad2Deg;
            offset = math::Quaternion::Euler(0.0f, yaw, 0.0f) * followOffset;
        }
        raw.position = followTarget->position() + offset;
    }
    if (const engine::Transform* target = lookAt.get()) {
        raw.referenceLookAt = target->position();
        const math::Vector3 toTarget = raw.referenceLookAt - raw.position;
        // With the target at the camera there is no direction to aim in: the rotation stays as it
        // was and hasLookAt stays false, so blends slerp.
        if (toTarget.sqrMagnitude() > 1e-10f) {
            raw.rotation = math::Quaternion::LookRotation(toTarget);
            raw.hasLookAt = true;
        }
    }
    // The transform gets the pose without shake. It is the starting pose of the next update, so
    // shake written here would build up.
    self->SetPositionAndRotation(raw.position, raw.rotation);

    state_ = raw;
    if (noiseProfile_) {
        // Accumulating scaled steps lets the gain change without a jump. Multiplying total time
        // instead would leap from 100 to 200 when the gain doubles at 100 seconds.
        noiseTime_ += deltaTime * frequencyGain;
        math::Vector3 positionOffset;
        math::Vector3 eulerOffset;
        noiseProfile_->Evaluate(noiseTime_, amplitudeGain, noiseSeed_, positionOffset, eulerOffset);
        // The offset is turned into the camera's own axes, so sideways shake stays sideways
        // whichever way it faces.
        state_.position = raw.position + raw.rotation * positionOffset;
        state_.rotation = raw.rotation * math::Quaternion::Euler(eulerOffset);
    }
}

void VirtualCamera::Visit(engine::FieldVisitor& v) {
    // Visits the field directly, so a priority set this way doesn't renew the activation number as
    // SetPriority does.
    v.Field("priority", priority_);
    v.Field("follow", follow);
    v.Field("lookAt", lookAt);
    v.Field("fieldOfView", fieldOfView);
    v.Field("followOffset", followOffset);
    v.Field("bindingMode", bindingMode);
    v.Field("noiseProfile", noiseProfile_);
    v.Field("amplitudeGain", amplitudeGain);
    v.Field("frequencyGain", frequencyGain);
}

} // namespace vcam
