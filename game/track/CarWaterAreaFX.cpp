/*
 * Runs the water surface effects around the car while the component is attached. Attaching creates
 * a render texture that links the area's effects camera, which draws into it, to the water
 * material, which samples it. Each physics step moves the camera with the car, refreshes the
 * matrix that maps world positions into that texture, then places and switches the particle
 * effects. Detaching undoes the camera and material links before releasing the texture.
 */
#include "game/track/CarWaterAreaFX.h"

#include "game/core/UniqueIdGenerator.h"
#include "game/track/CarWaterDetector.h"
#include "game/track/WaterArea.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Material.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/RenderTexture.h"
#include "platform/engine/Transform.h"

#include <algorithm>

namespace Game::Car {

using math::Matrix4x4;
using math::Vector3;

CarWaterAreaFX::CarWaterAreaFX() = default;
CarWaterAreaFX::~CarWaterAreaFX() = default;

int CarWaterAreaFX::UniqueId() { return UniqueIdGenerator::Of<CarWaterAreaFX>(); }

// Applied right to left: world to camera space, scaled by the full view width and height, then
// shifted so the view's centre is 0.5. With size 10 and aspect 2 the view is 40 wide, so camera x
// of -20, 0 and 20 become 0, 0.5 and 1.
Matrix4x4 CarWaterAreaFX::WorldToFxUv(const Matrix4x4& worldToCamera, float size, float aspect) {
    const Matrix4x4 scale = Matrix4x4::Scale({1.0f / (2.0f * size * aspect), 1.0f / (2.0f * size), 1.0f});
    return Matrix4x4::Translate({0.5f, 0.5f, 0.0f}) * scale * worldToCamera;
}

engine::Material* CarWaterAreaFX::WaterMaterial() const {
    engine::MeshRenderer* renderer = waterMeshRenderer.get();
    return renderer ? renderer->material() : nullptr;
}

void CarWaterAreaFX::OnComponentAttach() {
    CarWaterComponentBase::OnComponentAttach();
    // Done before the area check, so the exhaust smoke stops even when no WaterArea is current.
    for (engine::ParticleSystem* smoke : Car()->ExhaustSmoke()) {
        if (smoke) smoke->Stop(true);
    }
    const Level::WaterArea* area = Level::WaterArea::Current();
    if (!area) return;
    engine::Camera* camera = area->WaterSurfaceFxCamera();
    waterSurfaceFxCamera = camera;
    waterSurfaceFxCameraTransform = camera ? camera->transform() : nullptr;
    waterSurfaceRenderTexture = std::make_shared<engine::RenderTexture>(TargetWidth, TargetHeight, 32);
    waterSurfaceRenderTexture->Create();
    if (camera) {
        // The target is set before the camera is enabled, because a camera with no target texture
        // draws to the screen.
        camera->targetTexture = waterSurfaceRenderTexture;
        camera->SetEnabled(true);
    }
    waterMeshRenderer = area->WaterMeshRenderer();
    if (engine::Material* material = WaterMaterial())
        material->SetTexture(TextureProperty, waterSurfaceRenderTexture);
}

void CarWaterAreaFX::OnComponentDetach() {
    CarWaterComponentBase::OnComponentDetach();
    // The camera and the material both hold this texture, so each lets go of it before its release
    // below.
    if (engine::Camera* camera = waterSurfaceFxCamera.get()) {
        camera->targetTexture = nullptr;
        camera->SetEnabled(false);
    }
    if (engine::Material* material = WaterMaterial()) material->SetTexture(TextureProperty, nullptr);
    if (waterSurfaceRenderTexture) waterSurfaceRenderTexture->Release();
    waterSurfaceRenderTexture.reset();
    waterSurfaceFxCamera = nullptr;
    waterSurfaceFxCameraTransform = nullptr;
    waterMeshRenderer = nullptr;
    // With the flag cleared, the first step in range after another attach calls Play again.
    playingWaterFx = false;
}

void CarWaterAreaFX::OnEntityFixedUpdate(float, float) {
    const auto* detector = GetEntityComponent<CarWaterDetector>(CarWaterDetector::UniqueId());
    const Level::WaterArea* area = Level::WaterArea::Current();
    if (!detector || !area) return;
    const float surface = detector->WaterSurfaceHeight();
    const Vector3 p = OwnerTransform()->position();

    if (engine::Camera* camera = waterSurfaceFxCamera.get()) {
        const float size = camera->orthographicSize;
        // Keeps the camera 5 below the surface and behind the car by whatever the view's half
        // height exceeds 5: size 8 puts it 3 back, size 5 or less level with the car. The
        // transform was taken from this same camera at attach, so the camera check covers both.
        waterSurfaceFxCameraTransform->SetPosition({p.x, surface - 5.0f, p.z - std::max(size - 5.0f, 0.0f)});
        if (engine::Material* material = WaterMaterial()) {
            // Must follow the move above, since the matrix is built from the camera's current
            // placement; otherwise the texture would trail the car by a step.
            material->SetMatrix(MatrixProperty,
                                WorldToFxUv(camera->worldToCameraMatrix(), size, camera->aspect()));
        }
    }

    // The test uses the car's height relative to the surface, so the effects stop both when it
    // rises too far above and when it sinks too far below.
    if (area->WaterSurfaceFxShowRangeToWaterSurface().Contain(p.y - surface)) {
        if (engine::ParticleSystem* fx = area->WaterSurfaceFX()) {
            // Follows the car in x and z only; the effect keeps its own height.
            fx->transform()->SetPosition({p.x, fx->transform()->position().y, p.z + 0.5f});
        }
        const engine::Transform* left = Car()->LeftRearNonRotatePart();
        const engine::Transform* right = Car()->RightRearNonRotatePart();
        if (engine::ParticleSystem* fx = area->LeftWaterFX(); fx && left) {
            const Vector3 l = left->position();
            // Offsets are along world axes and do not turn with the car; the right side mirrors
            // the x offset.
            fx->transform()->SetPosition({l.x + 1.0f, l.y - 0.5f, l.z + 1.5f});
        }
        if (engine::ParticleSystem* fx = area->RightWaterFX(); fx && right) {
            const Vector3 r = right->position();
            fx->transform()->SetPosition({r.x - 1.0f, r.y - 0.5f, r.z + 1.5f});
        }
        // Acts only on a change of state, so Play is not issued again every step.
        if (!playingWaterFx) SetEffectsPlaying(true);
    } else if (playingWaterFx) {
        SetEffectsPlaying(false);
    }
}

// Needs a current WaterArea, which is used here without a check; OnEntityFixedUpdate returns early
// when there is none.
void CarWaterAreaFX::SetEffectsPlaying(bool play) {
    playingWaterFx = play;
    const Level::WaterArea* area = Level::WaterArea::Current();
    for (engine::ParticleSystem* fx : {area->WaterSurfaceFX(), area->LeftWaterFX(), area->RightWaterFX()}) {
        if (!fx) continue;
        if (play) {
            fx->Play(true);
        } else {
            // Ends emission only, so particles already in the air live out their time instead of
            // vanishing.
            fx->Stop(true, engine::ParticleSystem::StopBehavior::StopEmitting);
        }
    }
}

} // namespace Game::Car
