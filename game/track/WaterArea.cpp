/*
 * Publishes the loaded level's water area through one static pointer and hands out its scene
 * references. Scene load sets the pointer; unload, destruction and the destructor each clear it,
 * but only while it still names this object. The effect camera is switched off both on waking and
 * on scene load.
 */
#include "game/track/WaterArea.h"

#include "game/car/setting/CarWaterAreaSetting.h"
#include "platform/engine/Camera.h"
#include "platform/engine/FieldVisitor.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/physics/BoxCollider.h"

namespace Game::Level {

WaterArea::WaterArea() = default;
// The static pointer is not part of the copy: a copy becomes current only through its own
// OnSceneLoadComplete.
WaterArea::WaterArea(const WaterArea& other) = default;

WaterArea::~WaterArea() {
    // Covers an area deleted without its unload or destroy step, which would leave Current()
    // dangling.
    if (current == this) current = nullptr;
}

physics::BoxCollider* WaterArea::WaterSurfaceCollider() const { return waterSurfaceCollider.get(); }
engine::MeshRenderer* WaterArea::WaterMeshRenderer() const { return waterMeshRenderer.get(); }
engine::ParticleSystem* WaterArea::WaterSurfaceFX() const { return waterSurfaceFX.get(); }
engine::Camera* WaterArea::WaterSurfaceFxCamera() const { return waterSurfaceFxCamera.get(); }
engine::ParticleSystem* WaterArea::LeftWaterFX() const { return leftWaterFX.get(); }
engine::ParticleSystem* WaterArea::RightWaterFX() const { return rightWaterFX.get(); }
engine::ParticleSystem* WaterArea::WaterSplashFX() const { return waterSplashFX.get(); }

void WaterArea::Visit(engine::FieldVisitor& v) {
    v.Field("waterAreaSetting", waterAreaSetting);
    v.Field("waterSurfaceCollider", waterSurfaceCollider);
    v.Field("waterMeshRenderer", waterMeshRenderer);
    v.Field("completeSunkHeight", completeSunkHeight);
    v.Field("waterAreaEndZ", waterAreaEndZ);
    v.Field("waterSurfaceFX", waterSurfaceFX);
    v.Field("waterSurfaceFxShowRangeToWaterSurface", waterSurfaceFxShowRangeToWaterSurface);
    v.Field("waterSurfaceFxCamera", waterSurfaceFxCamera);
    v.Field("leftWaterFX", leftWaterFX);
    v.Field("rightWaterFX", rightWaterFX);
    v.Field("waterSplashFX", waterSplashFX);
}

void WaterArea::DisableFxCamera() {
    if (engine::Camera* camera = waterSurfaceFxCamera.get()) camera->SetEnabled(false);
}

void WaterArea::Awake() { DisableFxCamera(); }

void WaterArea::OnSceneLoadComplete() {
    // The last area to finish loading wins, replacing any earlier one.
    current = this;
    DisableFxCamera();
}

void WaterArea::OnSceneUnLoad() {
    // If area A loads, then B, and A unloads afterwards, current is B and stays B; clearing
    // without the test would lose it.
    if (current == this) current = nullptr;
}

// A destroyed area must not stay current: the car's water components read it every step.
void WaterArea::OnDestroy() {
    if (current == this) current = nullptr;
}

} // namespace Game::Level
