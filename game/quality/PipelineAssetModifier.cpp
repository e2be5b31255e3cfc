/*
 * Passes quality switches straight through to the render pipeline asset. Nothing is cached here,
 * so a getter also sees changes made to the asset elsewhere; the render scale goes through the
 * asset's accessors, while the other switches are plain fields.
 */
#include "game/quality/PipelineAssetModifier.h"

#include "platform/render/RenderPipelineAsset.h"

namespace Game::Quality {

float PipelineAssetModifier::RenderScale() const { return asset_->renderScale(); }
void PipelineAssetModifier::RenderScale(float value) { asset_->SetRenderScale(value); }
bool PipelineAssetModifier::HDR() const { return asset_->supportsHDR; }
void PipelineAssetModifier::HDR(bool value) { asset_->supportsHDR = value; }
bool PipelineAssetModifier::Shadow() const { return asset_->supportsMainLightShadows; }
void PipelineAssetModifier::Shadow(bool value) { asset_->supportsMainLightShadows = value; }
bool PipelineAssetModifier::SoftShadow() const { return asset_->supportsSoftShadows; }
void PipelineAssetModifier::SoftShadow(bool value) { asset_->supportsSoftShadows = value; }

} // namespace Game::Quality
