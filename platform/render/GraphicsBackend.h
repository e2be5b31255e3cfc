#pragma once

#include "platform/engine/Camera.h"
#include "platform/engine/DynamicGeometry.h"
#include "platform/math/Color.h"
#include "platform/math/Color32.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector3.h"
#include "platform/render/RenderPass.h"

#include <cstdint>
#include <span>
#include <vector>

namespace engine {
class Material;
class Mesh;
class RenderTexture;
class Texture;
} // namespace engine

namespace render {

// One draw, of a mesh's submesh or of a range of the frame's dynamic geometry.
struct DrawItem {
    const engine::Material* material = nullptr;
    const engine::Texture* texture = nullptr; // overrides the material's texture when set
    const engine::Mesh* mesh = nullptr;       // null: dynamic geometry
    int submesh = 0;
    int firstIndex = 0; // dynamic geometry: range in the frame's index list
    int indexCount = 0;
    engine::GeometrySpace space = engine::GeometrySpace::World;
    bool clip = false;
    bool receiveShadows = true;
    math::Rect clipRect;
    math::Matrix4x4 localToWorld;
    float depth = 0.0f; // view-space z of the draw's centre, metres
    int queue = 2000;
    int sortingOrder = 0;
    std::uint32_t order = 0; // submission order, the last tie-breaker
};

// The frame's geometry built on the CPU; indices already point into the whole vertex list.
struct DynamicBuffers {
    std::span<const engine::DynamicVertex> vertices;
    std::span<const std::uint32_t> indices;
    std::uint64_t version = 0; // changes whenever the contents do
    // Changes at every frame: the lists start again from empty, so nothing uploaded for an earlier
    // frame may be kept, even where the new lists are as long.
    std::uint64_t frame = 0;
};

// The lighting environment of the frame.
struct LightingSetup {
    bool hasLight = false;
    math::Vector3 lightDirection{0.0f, -1.0f, 0.0f}; // the way the light travels, unit
    math::Color lightColor = math::Color::black;     // colour × intensity
    math::Color ambient;
    bool fog = false;
    int fogMode = 0; // engine::FogMode
    math::Color fogColor;
    float fogStart = 0.0f, fogEnd = 1.0f, fogDensity = 0.0f;
    math::Color skyTop, skyHorizon, skyBottom;
};

struct FrameSetup {
    int screenWidth = 1;
    int screenHeight = 1;
    // The screen cameras' colour target (render scale applied); equal to the screen's size and
    // not HDR means cameras draw straight into the screen.
    int colorWidth = 1;
    int colorHeight = 1;
    bool hdr = false;
    LightingSetup lighting;
};

struct ShadowSetup {
    math::Matrix4x4 lightViewProjection; // world to the shadow map's clip space
    int resolution = 1024;
    bool soft = true;
    float strength = 1.0f;
    float depthBias = 0.0f;  // in shadow-map depth units (0..1)
    float normalBias = 0.0f; // metres along the normal
    float slopeBias = 0.0f;  // shadow-map depth units per unit of the surface's slope to the light
};

struct CameraSetup {
    const engine::Camera* camera = nullptr;
    engine::RenderTexture* target = nullptr; // null: the screen's colour target
    int targetWidth = 1;
    int targetHeight = 1;
    math::Rect viewport; // target pixels
    engine::CameraClearFlags clearFlags = engine::CameraClearFlags::Skybox;
    math::Color backgroundColor;
    math::Matrix4x4 view;
    math::Matrix4x4 projection;
    math::Vector3 position;
    bool shadows = false; // the shadow map drawn this frame applies
};

// The GPU side of the renderer: the GL backend draws, the null backend only accepts the calls
// (tests of what is drawn need no pixels). RenderSystem decides what is drawn and in what order;
// a backend only carries it out.
class GraphicsBackend {
public:
    virtual ~GraphicsBackend() = default;

    virtual bool hasGpu() const = 0;
    virtual bool supportsFloatTargets() const = 0;

    virtual void BeginFrame(const FrameSetup& frame) = 0;
    virtual void ClearTexture(engine::RenderTexture& texture, const math::Color& color) = 0;
    virtual void RenderShadowMap(const ShadowSetup& shadow, std::span<const DrawItem> casters) = 0;
    // Binds the camera's target and viewport, clears as the flags say, draws the sky.
    virtual void BeginCamera(const CameraSetup& camera) = 0;
    virtual void DrawItems(const CameraSetup& camera, std::span<const DrawItem> items,
                           const DynamicBuffers& dynamic) = 0;
    // Copies a texture over a target, then binds `camera`'s target again.
    virtual void Blit(const engine::Texture* source, RenderTargetIdentifier destination,
                      const CameraSetup& camera) = 0;
    virtual void ClearCurrent(const CameraSetup& camera, bool depth, bool color,
                              const math::Color& value) = 0;
    virtual void BindCameraTarget(const CameraSetup& camera) = 0;
    // Shows the colour target on the screen (scaled, tone-mapped when HDR).
    virtual void EndFrame() = 0;

    // The last finished frame's screen, bottom row first. False when there is none.
    virtual bool ReadScreen(std::vector<math::Color32>& pixels, int& width, int& height) = 0;
    virtual bool ReadTexture(const engine::RenderTexture& texture, std::vector<math::Color32>& pixels) = 0;
};

// Accepts everything and draws nothing.
class NullBackend final : public GraphicsBackend {
public:
    bool hasGpu() const override { return false; }
    bool supportsFloatTargets() const override { return true; }
    void BeginFrame(const FrameSetup&) override {}
    void ClearTexture(engine::RenderTexture&, const math::Color&) override {}
    void RenderShadowMap(const ShadowSetup&, std::span<const DrawItem>) override {}
    void BeginCamera(const CameraSetup&) override {}
    void DrawItems(const CameraSetup&, std::span<const DrawItem>, const DynamicBuffers&) override {}
    void Blit(const engine::Texture*, RenderTargetIdentifier, const CameraSetup&) override {}
    void ClearCurrent(const CameraSetup&, bool, bool, const math::Color&) override {}
    void BindCameraTarget(const CameraSetup&) override {}
    void EndFrame() override {}
    bool ReadScreen(std::vector<math::Color32>&, int&, int&) override { return false; }
    bool ReadTexture(const engine::RenderTexture&, std::vector<math::Color32>&) override { return false; }
};

} // namespace render
