/*
 * Keeps the pipeline's settings and owns its features, with one process-wide pointer choosing the
 * asset in use and a built-in default behind it.
 */
#include "platform/render/RenderPipelineAsset.h"

#include "platform/render/RenderPass.h"

#include <algorithm>
#include <cmath>

namespace render {
namespace {
RenderPipelineAsset* gActive = nullptr;
}

RenderPipelineAsset::RenderPipelineAsset() = default;
RenderPipelineAsset::~RenderPipelineAsset() {
    // Without this, active() would hand out a destroyed object; now it goes back to the default.
    if (gActive == this) gActive = nullptr;
}

// NaN needs its own test because std::clamp compares and would pass it through. 5 becomes 2, 0
// becomes 0.1 and NaN becomes 1.
void RenderPipelineAsset::SetRenderScale(float scale) {
    // NaN and nonsense would give an empty or huge target; keep the scale sane.
    renderScale_ = std::isnan(scale) ? 1.0f : std::clamp(scale, 0.1f, 2.0f);
}

void RenderPipelineAsset::AddRendererFeature(std::unique_ptr<ScriptableRendererFeature> feature) {
    if (!feature) return;
    // Runs before the feature joins the list, so if it throws, the list is unchanged and the
    // feature is freed.
    feature->Create();
    features_.push_back(std::move(feature));
}

bool RenderPipelineAsset::RemoveRendererFeature(const ScriptableRendererFeature* feature) {
    const auto it = std::find_if(features_.begin(), features_.end(),
                                 [feature](const auto& f) { return f.get() == feature; });
    if (it == features_.end()) return false;
    features_.erase(it);
    return true;
}

RenderPipelineAsset& RenderPipelineAsset::active() {
    static RenderPipelineAsset fallback;
    return gActive ? *gActive : fallback;
}

void RenderPipelineAsset::SetActive(RenderPipelineAsset* asset) { gActive = asset; }

} // namespace render
