/*
 * Drives the real camera from the virtual camera with the highest priority. ManualUpdate detects a
 * change of pick, starts a blend or cuts, evaluates the cameras involved and leaves the result in
 * output_, which Apply writes to the transform and the camera.
 */
#include "platform/vcam/CameraBrain.h"

#include "platform/engine/Camera.h"
#include "platform/engine/FieldVisitor.h"
#include "platform/engine/FrameList.h"
#include "platform/engine/PlayerLoop.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/vcam/VirtualCamera.h"

#include <algorithm>

namespace vcam {
// Leaves the frame list here as well as in OnDisable, so the list keeps no pointer to a destroyed
// brain.
CameraBrain::~CameraBrain() { engine::FrameList<CameraBrain>::Remove(this); }

void CameraBrain::OnEnable() {
    engine::FrameList<CameraBrain>::Add(this, engine::PlayerLoop::Phase::CameraBrain, 0);
}

void CameraBrain::OnDisable() { engine::FrameList<CameraBrain>::Remove(this); }

void CameraBrain::ManualUpdate(float deltaTime) {
    VirtualCamera* best = VirtualCamera::HighestPriority();
    VirtualCamera* previous = live_.get();
    if (best != previous) {
        if (best && hasOutput_ && !defaultBlend.IsCut()) {
            // An interrupted blend, or an outgoing camera that is gone or disabled, is blended from
            // what was on screen; a live outgoing camera keeps moving during the blend.
            const bool fromLive = !blending_ && previous && previous->isActiveAndEnabled();
            from_ = fromLive ? previous : nullptr;
            fromSnapshot_ = output_;
            // A copy, so editing defaultBlend does not disturb a running blend. Its time is above
            // 0 because IsCut was false, which keeps the division below valid.
            blend_ = defaultBlend;
            elapsed_ = 0.0f;
            weight_ = 0.0f;
            blending_ = true;
        } else {
            blending_ = false;
            from_ = nullptr;
        }
        live_ = best;
    }
    // With no camera to show, the transform and output_ keep the last picture, and a later pick
    // can blend from it.
    if (!best) return;

    best->UpdateCameraState(deltaTime);
    if (blending_) {
        VirtualCamera* from = from_.get();
        if (from && from->isActiveAndEnabled()) {
            from->UpdateCameraState(deltaTime);
            // Refreshed every frame, so if the outgoing camera is disabled midway the blend goes
            // on from its last state.
            fromSnapshot_ = from->state();
        }
        if (best != previous) {
            weight_ = 0.0f; // the blend's first frame shows where it comes from
        } else {
            elapsed_ += deltaTime;
            weight_ = BlendDefinition::Weight(blend_.style, elapsed_ / blend_.time);
        }
        // With time 2 and steps of 0.5, the frames show shares 0, 0.25, 0.5 and 0.75; the fifth
        // reaches 2 and takes the incoming state exactly, discarding any overshoot.
        if (elapsed_ >= blend_.time) {
            blending_ = false;
            from_ = nullptr;
            weight_ = 1.0f;
            output_ = best->state();
        } else {
            output_ = CameraState::Lerp(fromSnapshot_, best->state(), weight_);
        }
    } else {
        output_ = best->state();
    }
    hasOutput_ = true;
    Apply();
}

void CameraBrain::Apply() {
    transform()->SetPositionAndRotation(output_.position, output_.rotation);
    if (auto* camera = GetComponent<engine::Camera>()) camera->fieldOfView = output_.fieldOfView;
}

void CameraBrain::Visit(engine::FieldVisitor& v) { v.Field("defaultBlend", defaultBlend); }

} // namespace vcam
