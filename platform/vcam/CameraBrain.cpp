#include "platform/vcam/CameraBrain.h"

#include "platform/engine/FieldVisitor.h"
#include "platform/engine/PlayerLoop.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/vcam/VirtualCamera.h"

#include <algorithm>

namespace vcam {
namespace {

std::vector<CameraBrain*>& Brains() {
    static std::vector<CameraBrain*> list;
    return list;
}

} // namespace

void CameraBrain::EnsureHook() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    engine::PlayerLoop::AddHook(engine::PlayerLoop::Phase::CameraBrain, [] {
        const float dt = engine::Time::deltaTime();
        // A brain disabled by another brain's evaluation leaves the list; walk by index.
        auto& brains = Brains();
        for (std::size_t i = 0; i < brains.size(); ++i)
            brains[i]->ManualUpdate(dt);
    });
}

CameraBrain::~CameraBrain() { std::erase(Brains(), this); }

void CameraBrain::OnEnable() {
    EnsureHook();
    auto& brains = Brains();
    if (std::find(brains.begin(), brains.end(), this) == brains.end()) brains.push_back(this);
}

void CameraBrain::OnDisable() { std::erase(Brains(), this); }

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
    if (!best) return;

    best->UpdateCameraState(deltaTime);
    if (blending_) {
        VirtualCamera* from = from_.get();
        if (from && from->isActiveAndEnabled()) {
            from->UpdateCameraState(deltaTime);
            fromSnapshot_ = from->state();
        }
        if (best != previous) {
            weight_ = 0.0f; // the blend's first frame shows where it comes from
        } else {
            elapsed_ += deltaTime;
            weight_ = BlendDefinition::Weight(blend_.style, elapsed_ / blend_.time);
        }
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

void CameraBrain::Apply() { transform()->SetPositionAndRotation(output_.position, output_.rotation); }

void CameraBrain::Visit(engine::FieldVisitor& v) { v.Field("defaultBlend", defaultBlend); }

} // namespace vcam
