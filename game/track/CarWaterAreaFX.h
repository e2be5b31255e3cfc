#pragma once

#include "game/track/CarWaterComponentBase.h"
#include "platform/engine/Ref.h"
#include "platform/math/Matrix4x4.h"

#include <memory>

namespace engine {
class Camera;
class Material;
class MeshRenderer;
class RenderTexture;
class Transform;
} // namespace engine

namespace Game::Car {

// The car's mark on the level's water: it turns the water area's effect camera on, rendering into
// a small target that the water material samples ("WaterSurfaceFxTexture"), keeps that camera and
// the material's projection ("WorldToFxUv") over the car every physics step, and plays the surface
// effect and the side sprays while the car rides close to the surface. Only for levels with a
// current WaterArea that has its camera and mesh renderer; without a CarWaterDetector on the car the
// per-step work is skipped.
class CarWaterAreaFX final : public CarWaterComponentBase {
public:
    static constexpr int TargetWidth = 256;   // px
    static constexpr int TargetHeight = 1024; // px
    static constexpr const char* TextureProperty = "WaterSurfaceFxTexture";
    static constexpr const char* MatrixProperty = "WorldToFxUv";

    CarWaterAreaFX();
    ~CarWaterAreaFX() override;

    static int UniqueId();
    int ID() const override { return UniqueId(); }
    bool NeedFixedUpdate() const override { return true; }

    bool PlayingWaterFx() const { return playingWaterFx; }
    engine::RenderTexture* WaterSurfaceRenderTexture() const { return waterSurfaceRenderTexture.get(); }

    // The matrix from world space to the effect texture's coordinates for a camera with
    // orthographic size `size` (m) and aspect `aspect`: camera-space X in [-size*aspect, size*aspect]
    // and Y in [-size, size] map to 0..1.
    static math::Matrix4x4 WorldToFxUv(const math::Matrix4x4& worldToCamera, float size, float aspect);

    void OnComponentAttach() override;
    void OnComponentDetach() override;
    void OnEntityFixedUpdate(float elapseSeconds, float realElapseSeconds) override;

private:
    void SetEffectsPlaying(bool play);
    engine::Material* WaterMaterial() const;

    bool playingWaterFx = false;
    std::shared_ptr<engine::RenderTexture> waterSurfaceRenderTexture;
    engine::Ref<engine::Camera> waterSurfaceFxCamera;
    engine::Ref<engine::Transform> waterSurfaceFxCameraTransform;
    // The water mesh; its own material instance is the water material.
    engine::Ref<engine::MeshRenderer> waterMeshRenderer;
};

} // namespace Game::Car
