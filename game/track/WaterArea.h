#pragma once

#include "game/level/SceneElement.h"
#include "game/util/RangeFloat.h"
#include "platform/engine/Ref.h"

#include <memory>

namespace engine {
class Camera;
class MeshRenderer;
class ParticleSystem;
} // namespace engine
namespace physics {
class BoxCollider;
}
namespace Game::Car::Setting {
class CarWaterAreaSetting;
}

namespace Game::Level {

// The water of a water level: its tuning, its surface and the effects the car's passage plays on
// it. Current() is the area of the loaded level, from its scene's load until its unload (or until
// the area is destroyed).
class WaterArea final : public SceneElement {
public:
    WaterArea();
    WaterArea(const WaterArea& other);
    ~WaterArea() override;

    static WaterArea* Current() { return current; }

    const std::shared_ptr<const Car::Setting::CarWaterAreaSetting>& WaterAreaSetting() const {
        return waterAreaSetting;
    }
    physics::BoxCollider* WaterSurfaceCollider() const;
    engine::MeshRenderer* WaterMeshRenderer() const;
    float CompleteSunkHeight() const { return completeSunkHeight; }
    float WaterAreaEndZ() const { return waterAreaEndZ; }
    engine::ParticleSystem* WaterSurfaceFX() const;
    const Utility::RangeFloat& WaterSurfaceFxShowRangeToWaterSurface() const {
        return waterSurfaceFxShowRangeToWaterSurface;
    }
    engine::Camera* WaterSurfaceFxCamera() const;
    engine::ParticleSystem* LeftWaterFX() const;
    engine::ParticleSystem* RightWaterFX() const;
    engine::ParticleSystem* WaterSplashFX() const;

    // Becomes current and turns its effect camera off (the car's water effects turn it on).
    void OnSceneLoadComplete() override;
    void OnSceneUnLoad() override;

    void Awake() override;
    void OnDestroy() override;
    void Visit(engine::FieldVisitor& visitor) override;

private:
    void DisableFxCamera();

    static inline WaterArea* current = nullptr;

    std::shared_ptr<const Car::Setting::CarWaterAreaSetting> waterAreaSetting;
    // The surface; kept for the level's own use.
    engine::Ref<physics::BoxCollider> waterSurfaceCollider;
    engine::Ref<engine::MeshRenderer> waterMeshRenderer;
    // World height of a sunk car, m; kept for the level's own use.
    float completeSunkHeight = 0.0f;
    // World Z where the water ends, m.
    float waterAreaEndZ = 0.0f;
    engine::Ref<engine::ParticleSystem> waterSurfaceFX;
    // Heights of the car above the surface (m, both ends included) at which the surface and spray
    // effects play; a minimum above the maximum never plays them.
    Utility::RangeFloat waterSurfaceFxShowRangeToWaterSurface{1.0f, -1.0f};
    engine::Ref<engine::Camera> waterSurfaceFxCamera;
    engine::Ref<engine::ParticleSystem> leftWaterFX;
    engine::Ref<engine::ParticleSystem> rightWaterFX;
    engine::Ref<engine::ParticleSystem> waterSplashFX;
};

} // namespace Game::Level
