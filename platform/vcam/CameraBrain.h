#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/vcam/BlendDefinition.h"
#include "platform/vcam/CameraState.h"

#include <vector>

namespace vcam {

class VirtualCamera;

// Sits on the real camera's object and shows the live virtual camera: every frame, at the loop's
// camera-brain phase (after the late update), it picks the enabled virtual camera with the highest
// priority and places its own transform (and the camera's field of view) at that camera's state.
// When the pick changes it blends with `defaultBlend`: from the outgoing camera, which keeps being
// evaluated while the blend runs, or from the picture of the moment when a blend was interrupted or
// the outgoing camera went away. The very first camera, and any pick under a cut, is shown at once.
class CameraBrain final : public engine::Behaviour {
public:
    CameraBrain() = default;
    CameraBrain(const CameraBrain& other) : engine::Behaviour(other), defaultBlend(other.defaultBlend) {}
    ~CameraBrain() override;

    BlendDefinition defaultBlend;

    VirtualCamera* ActiveVirtualCamera() const { return live_.get(); }
    bool IsBlending() const { return blending_; }
    // 0 at the start of the blend, 1 once it is over (and whenever no blend runs).
    float ActiveBlendWeight() const { return blending_ ? weight_ : 1.0f; }
    // The camera the running blend comes from; null when none runs or it started from a picture.
    VirtualCamera* BlendingFrom() const { return blending_ ? from_.get() : nullptr; }
    const CameraState& OutputState() const { return output_; }

    // One evaluation for `deltaTime` seconds; the loop calls it once per frame for every enabled
    // brain, and tests may call it directly.
    void ManualUpdate(float deltaTime);

    void FrameStep(float deltaTime) { ManualUpdate(deltaTime); }
    void OnEnable() override;
    void OnDisable() override;
    void Visit(engine::FieldVisitor& v) override;

private:
    void Apply();

    engine::Ref<VirtualCamera> live_;
    engine::Ref<VirtualCamera> from_;
    CameraState fromSnapshot_;
    CameraState output_;
    BlendDefinition blend_;
    float elapsed_ = 0.0f;
    float weight_ = 1.0f;
    bool blending_ = false;
    bool hasOutput_ = false;
};

} // namespace vcam
