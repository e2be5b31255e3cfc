/*
 * Renders a frame through a GraphicsBackend: lighting and pending texture clears, then one shadow
 * map, then each base camera followed by its overlay stack. For a camera it gathers passes,
 * collects renderers into opaque and transparent lists, sorts them and submits them between ranges
 * of pass events. Impl is both the frame's state and the RenderContext that passes receive, so
 * `setup`, `data` and `passes` describe the camera being rendered at that moment. Geometry built
 * by renderers and passes shares one vertex and one index buffer, emptied at the start of each
 * frame.
 */
#include "platform/render/RenderSystem.h"

#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Light.h"
#include "platform/engine/Material.h"
#include "platform/engine/Mesh.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/PlayerLoop.h"
#include "platform/engine/RenderSettings.h"
#include "platform/engine/RenderTexture.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Transform.h"
#include "platform/math/Vector4.h"
#include "platform/render/CommandBuffer.h"
#include "platform/render/Profiling.h"
#include "platform/render/RenderContext.h"
#include "platform/render/RenderPipelineAsset.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace render {
namespace {

using engine::Camera;
using engine::DynamicVertex;
using math::Matrix4x4;
using math::Vector3;
using math::Vector4;

// The installed renderer or null. Install refuses a second one while this is set.
RenderSystem* gCurrent = nullptr;

// The six planes of a view-projection's frustum, normal pointing inside: (n, d) with n·p + d >= 0.
struct Frustum {
    // Left, right, bottom, top, near, far. They are not normalised: Overlaps only looks at a sign,
    // and the length of the normal scales both of its terms alike.
    Vector4 planes[6];
    explicit Frustum(const Matrix4x4& vp) {
        // A point is inside when x, y and z all lie between -w and w in clip space. The test x >=
        // -w is (r3 + r0)·p >= 0 and x <= w is (r3 - r0)·p >= 0; the other axes follow the same
        // way. Depth starts at -w, as in OpenGL, which is why the near plane is r3 + r2.
        const Vector4 r0 = vp.GetRow(0), r1 = vp.GetRow(1), r2 = vp.GetRow(2), r3 = vp.GetRow(3);
        planes[0] = r3 + r0;
        planes[1] = r3 - r0;
        planes[2] = r3 + r1;
        planes[3] = r3 - r1;
        planes[4] = r3 + r2;
        planes[5] = r3 - r2;
    }
    // Tests the box corner that reaches farthest along each plane's normal: d is the value at the
    // centre and r the box's reach. With normal (1, 0, 0), d = -3 and extents.x = 2 the sum is -1,
    // so the box is outside; with extents.x = 4 it straddles the plane. A box beyond a frustum
    // edge can still pass, which costs a draw but loses nothing visible.
    bool Overlaps(const math::Bounds& b) const {
        for (const Vector4& p : planes) {
            const float d = p.x * b.center.x + p.y * b.center.y + p.z * b.center.z + p.w;
            const float r =
                std::abs(p.x) * b.extents.x + std::abs(p.y) * b.extents.y + std::abs(p.z) * b.extents.z;
            if (d + r < 0.0f) return false;
        }
        return true;
    }
};

// Turns the camera's normalised rect into whole target pixels. Edges are clamped and rounded, not
// origin and size, so neighbouring cameras meet without a gap: in a target 101 wide, halves ending
// and starting at 0.5 both get the edge 51. A rect wholly outside the target, or one of negative
// size, comes out with zero size.
math::Rect ViewportIn(const Camera& camera, int width, int height) {
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    const math::Rect& r = camera.rect;
    const float x0 = std::clamp(r.x, 0.0f, 1.0f) * w, y0 = std::clamp(r.y, 0.0f, 1.0f) * h;
    const float x1 = std::clamp(r.x + r.width, 0.0f, 1.0f) * w,
                y1 = std::clamp(r.y + r.height, 0.0f, 1.0f) * h;
    return math::Rect::MinMaxRect(std::round(x0), std::round(y0), std::round(std::max(x0, x1)),
                                  std::round(std::max(y0, y1)));
}

// One shared instance, so draws without a material of their own have the same pointer and id and
// are grouped together.
const engine::Material& FallbackMaterial() {
    static const engine::Material m("Lit");
    return m;
}

// A shader's rank in the opaque order: draws of one shader run together.
int ShaderRank(const engine::Material& m) {
    const std::string& s = m.shaderName();
    if (s == "Lit") return 0;
    if (s == "Unlit") return 1;
    return 2;
}

} // namespace

struct RenderSystem::Impl final : RenderContext {
    GraphicsBackend& backend;
    RenderStats stats;
    engine::PlayerLoop::HookId hook = 0;
    bool installed = false;

    // These lists are members so their storage is reused from frame to frame; each is cleared or
    // reassigned before it is filled.
    std::vector<Camera*> bases;
    std::vector<DrawItem> opaque, transparent, casters;
    std::vector<DynamicVertex> dynVertices;
    std::vector<std::uint32_t> dynIndices;
    // Goes up whenever the dynamic buffers change and travels with them, so a copy made elsewhere
    // can be recognised as out of date.
    std::uint64_t dynVersion = 0;
    std::uint64_t frameNumber = 0;
    // Counts draw items within the frame. It is the last key of each sort, which makes the result
    // of the unstable std::sort repeatable.
    std::uint32_t order = 0;
    RenderPassQueue queue;
    std::vector<ScriptableRenderPass*> passes, basePasses;
    FrameSetup frame;
    // The base copies hold a base camera's state while its overlays overwrite the working ones.
    CameraSetup setup, baseSetup;
    CameraRenderData data, baseData;
    engine::RenderView view;
    bool shadowsThisFrame = false;
    // The material of the previous submitted draw, used to count setPassCalls. It is null after a
    // pass or a camera start, so the next draw counts as a change.
    const engine::Material* lastMaterial = nullptr;

    // Geometry built by renderers for the camera being collected: goes into the draw lists.
    struct CollectSink final : engine::DynamicGeometrySink {
        Impl* impl = nullptr;
        // Only queues the item. It refers to the shared buffers by index position, so it stays
        // valid when later geometry makes the vectors reallocate.
        void Draw(const engine::Material& material, const DynamicVertex* vertices, int vertexCount,
                  const std::uint16_t* indices, int indexCount,
                  const engine::DynamicDrawOptions& options) override {
            DrawItem item;
            if (!impl->Append(material, vertices, vertexCount, indices, indexCount, options, item)) return;
            (material.isTransparent() ? impl->transparent : impl->opaque).push_back(item);
        }
    } collectSink;

    // Geometry drawn by a pass: drawn at once.
    struct ImmediateSink final : engine::DynamicGeometrySink {
        Impl* impl = nullptr;
        void Draw(const engine::Material& material, const DynamicVertex* vertices, int vertexCount,
                  const std::uint16_t* indices, int indexCount,
                  const engine::DynamicDrawOptions& options) override {
            DrawItem item;
            if (!impl->Append(material, vertices, vertexCount, indices, indexCount, options, item)) return;
            impl->Submit(std::span<const DrawItem>(&item, 1));
        }
    } immediateSink;

    // The sinks hold this object's address, which stays fixed because RenderSystem keeps Impl
    // behind a unique_ptr. The reserved sizes are starting capacities, not limits.
    explicit Impl(GraphicsBackend& b) : backend(b) {
        collectSink.impl = this;
        immediateSink.impl = this;
        bases.reserve(8);
        opaque.reserve(256);
        transparent.reserve(64);
        casters.reserve(256);
        dynVertices.reserve(4096);
        dynIndices.reserve(8192);
        passes.reserve(16);
        basePasses.reserve(16);
    }

    // RenderContext
    void ExecuteCommandBuffer(const CommandBuffer& buffer) override {
        // Commands run at once, in recorded order, against the current camera's `setup`. A pass
        // that goes on drawing to the camera after a blit has to call BindCameraTarget itself, as
        // RunPasses binds again only when the whole pass is over.
        for (const CommandBuffer::Command& c : buffer.commands()) {
            switch (c.kind) {
            case CommandBuffer::Command::Kind::Blit:
                backend.Blit(c.source, c.destination, setup);
                ++stats.blits;
                break;
            case CommandBuffer::Command::Kind::ClearRenderTarget:
                backend.ClearCurrent(setup, c.clearDepth, c.clearColor, c.color);
                break;
            }
        }
    }
    engine::DynamicGeometrySink& geometry() override { return immediateSink; }
    void BindCameraTarget() override { backend.BindCameraTarget(setup); }
    bool hasGpu() const override { return backend.hasGpu(); }

    // Copies the geometry into the frame's shared buffers and describes it in `item`; the calling
    // sink then queues or submits that item. Returns false with nothing copied when there are no
    // vertices or fewer than three indices.
    bool Append(const engine::Material& material, const DynamicVertex* vertices, int vertexCount,
                const std::uint16_t* indices, int indexCount, const engine::DynamicDrawOptions& options,
                DrawItem& item) {
        if (!vertices || !indices || vertexCount <= 0 || indexCount < 3) return false;
        // Indices arrive relative to the caller's own vertices and are stored relative to the
        // shared buffer: with 100 vertices already present, index 2 is stored as 102. Storing them
        // in 32 bits lets the shared buffer grow past what the incoming 16-bit indices can
        // address.
        const std::uint32_t base = static_cast<std::uint32_t>(dynVertices.size());
        item.firstIndex = static_cast<int>(dynIndices.size());
        Vector3 centre = Vector3::zero;
        for (int i = 0; i < vertexCount; ++i) {
            dynVertices.push_back(vertices[i]);
            centre += vertices[i].position;
        }
        for (int i = 0; i < indexCount; ++i) {
            // An index past this call's vertices would read another draw's geometry: clamp it.
            const std::uint32_t local =
                std::min<std::uint32_t>(indices[i], static_cast<std::uint32_t>(vertexCount - 1));
            dynIndices.push_back(base + local);
        }
        ++dynVersion;
        // Kept by address, so the material must live until the item is submitted. For collected
        // geometry that is after the whole list is sorted, not when Draw returns.
        item.material = &material;
        item.texture = options.texture;
        item.mesh = nullptr;
        // An incomplete last triangle is stored but not drawn: 8 indices give a count of 6.
        item.indexCount = indexCount - indexCount % 3;
        item.space = options.space;
        item.clip = options.clip;
        item.clipRect = options.clipRect;
        item.localToWorld = options.localToWorld;
        item.queue = material.renderQueue;
        item.sortingOrder = options.sortingOrder;
        item.receiveShadows = false;
        item.order = order++;
        // Screen geometry has no distance, so its queue, sorting order and call order decide.
        // Elsewhere a given sortDepth wins, and NaN stands for "not given", which leaves every
        // real number, 0 included, usable as a depth.
        if (options.space == engine::GeometrySpace::Screen) {
            item.depth = 0.0f;
        } else if (!std::isnan(options.sortDepth)) {
            item.depth = options.sortDepth;
        } else {
            centre = centre * (1.0f / static_cast<float>(vertexCount));
            // The average vertex position, taken to world and then to view space. View z grows
            // with distance from the camera, which is what the far-first sort relies on.
            item.depth = setup.view.MultiplyPoint3x4(options.localToWorld.MultiplyPoint3x4(centre)).z;
        }
        ++stats.dynamicBatches;
        return true;
    }

    // Put together anew for each submission, so it reflects what has been appended since the last
    // one.
    DynamicBuffers Dynamic() const { return {dynVertices, dynIndices, dynVersion, frameNumber}; }

    // Counts the items and passes the whole list to the backend in one call, in the order given.
    // Materials A, A, B, A add 3 set-pass calls when none was current; the comparison carries over
    // from one Submit to the next.
    void Submit(std::span<const DrawItem> items) {
        if (items.empty()) return;
        for (const DrawItem& d : items) {
            ++stats.drawCalls;
            stats.triangles +=
                (d.mesh ? static_cast<int>(d.mesh->GetTriangles(d.submesh).size()) : d.indexCount) / 3;
            if (d.material != lastMaterial) {
                ++stats.setPassCalls;
                lastMaterial = d.material;
            }
        }
        backend.DrawItems(setup, items, Dynamic());
    }

    // Fills the two draw lists with what this camera shows. The layer mask applies to all
    // renderers, but only meshes are tested against the frustum here; a renderer with dynamic
    // geometry is always asked to build it.
    void CollectMeshes(const Camera& camera, const Frustum& frustum) {
        // By index: a renderer's BuildGeometry may enable or disable renderers (the list changes).
        const auto& all = engine::Renderer::All();
        for (std::size_t i = 0; i < all.size(); ++i) {
            engine::Renderer* r = all[i];
            const engine::GameObject* go = r->gameObject();
            // Bit n of the mask stands for layer n: a mask of 5 shows layers 0 and 2.
            if (((camera.cullingMask >> static_cast<unsigned>(go->layer())) & 1u) == 0) continue;
            if (r->HasDynamicGeometry()) {
                // Comes back through collectSink into Append, which reads setup.view, so the
                // camera's setup has to be complete before collecting starts.
                r->BuildGeometry(view, collectSink);
                continue;
            }
            auto* mr = dynamic_cast<engine::MeshRenderer*>(r);
            if (!mr || r->shadowCastingMode == engine::ShadowCastingMode::ShadowsOnly) continue;
            const engine::Mesh* mesh = mr->GetMesh();
            if (!mesh || mesh->subMeshCount() == 0) continue;
            if (!frustum.Overlaps(mr->bounds())) continue;
            const Matrix4x4 m = r->transform()->localToWorldMatrix();
            // One depth for the whole mesh, from the centre of its bounds. Transparent submeshes
            // of equal queue therefore keep their submesh order.
            const float depth = setup.view.MultiplyPoint3x4(mr->bounds().center).z;
            for (int s = 0; s < mesh->subMeshCount(); ++s) {
                if (mesh->GetTriangles(s).empty()) continue;
                const engine::Material* mat = nullptr;
                // A submesh beyond the end of the list takes the last material: with two
                // materials, submesh 3 uses entry 1. An empty list or a null entry leads to the
                // fallback.
                if (!r->sharedMaterials.empty()) {
                    mat = r->sharedMaterials[std::min<std::size_t>(static_cast<std::size_t>(s),
                                                                   r->sharedMaterials.size() - 1)]
                              .get();
                }
                if (!mat) mat = &FallbackMaterial();
                DrawItem item;
                item.material = mat;
                item.mesh = mesh;
                item.submesh = s;
                item.localToWorld = m;
                item.depth = depth;
                item.queue = mat->renderQueue;
                item.sortingOrder = r->sortingOrder;
                // Depends on whether a map was drawn this frame, so RenderShadows has to run
                // before the first camera.
                item.receiveShadows = r->receiveShadows && shadowsThisFrame;
                item.order = order++;
                (mat->isTransparent() ? transparent : opaque).push_back(item);
            }
        }
    }

    void SortLists() {
        // After the queue, the keys group equal shaders, materials and meshes to keep state
        // changes few. Depth and sortingOrder play no part for opaque draws, and dynamic geometry
        // sorts as mesh 0.
        std::sort(opaque.begin(), opaque.end(), [](const DrawItem& a, const DrawItem& b) {
            if (a.queue != b.queue) return a.queue < b.queue;
            const int sa = ShaderRank(*a.material), sb = ShaderRank(*b.material);
            if (sa != sb) return sa < sb;
            if (a.material->id() != b.material->id()) return a.material->id() < b.material->id();
            const std::uint32_t ma = a.mesh ? a.mesh->id() : 0, mb = b.mesh ? b.mesh->id() : 0;
            if (ma != mb) return ma < mb;
            return a.order < b.order;
        });
        // Blending depends on what is already in the target, so drawing order matters more than
        // grouping. Within one queue and sorting order, depth 10 is drawn before depth 4; screen
        // geometry, all at depth 0, keeps the order it was submitted in.
        std::sort(transparent.begin(), transparent.end(), [](const DrawItem& a, const DrawItem& b) {
            if (a.queue != b.queue) return a.queue < b.queue;
            if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
            if (a.depth != b.depth) return a.depth > b.depth; // far first
            return a.order < b.order;
        });
    }

    // Both ends are included. The callers cut the events into adjacent ranges without overlap (0
    // to 249, 250, 251 to 450, 451 to 999, 1000), so no pass runs twice in one camera render. A
    // new call has to keep that split.
    void RunPasses(RenderPassEvent from, RenderPassEvent to) {
        for (ScriptableRenderPass* p : passes) {
            if (p->renderPassEvent < from || p->renderPassEvent > to) continue;
            p->Execute(*this, data);
            // Whatever the pass did to the GL state, the camera's draws start from a known one.
            backend.BindCameraTarget(setup);
            lastMaterial = nullptr;
        }
    }

    // Features decide from `data`, so it must already describe this camera. The list holds plain
    // pointers, and its passes must stay alive until the camera's last range has run, which for a
    // base camera is after its overlays.
    void GatherPasses() {
        queue.Clear();
        for (const auto& f : RenderPipelineAsset::active().rendererFeatures()) {
            if (f && f->isActive) f->AddRenderPasses(queue, data);
        }
        passes.assign(queue.passes().begin(), queue.passes().end());
        // Stable by event: insertion sort (a handful of passes, no allocation).
        for (std::size_t i = 1; i < passes.size(); ++i) {
            for (std::size_t j = i; j > 0 && passes[j]->renderPassEvent < passes[j - 1]->renderPassEvent; --j)
                std::swap(passes[j], passes[j - 1]);
        }
    }

    // One camera render: a base camera into its target, or an overlay into its base's target.
    void RenderCamera(Camera& camera, const Camera& base, bool overlay) {
        ++stats.cameras;
        // The target comes from the base, so an overlay's own targetTexture is not looked at. Null
        // means the window's intermediate target, whose size has the render scale applied.
        engine::RenderTexture* target = base.targetTexture.get();
        setup.camera = &camera;
        setup.target = target;
        setup.targetWidth = target ? target->width() : frame.colorWidth;
        setup.targetHeight = target ? target->height() : frame.colorHeight;
        setup.viewport = ViewportIn(camera, setup.targetWidth, setup.targetHeight);
        if (setup.viewport.width < 1.0f || setup.viewport.height < 1.0f) return;
        setup.clearFlags = camera.clearFlags;
        // An overlay that asks for a clear gets depth only, since clearing colour would wipe the
        // picture beneath it. With Nothing it keeps the base's depth too, so the base's objects
        // can still hide the overlay's.
        if (overlay && camera.clearFlags != engine::CameraClearFlags::Nothing)
            setup.clearFlags = engine::CameraClearFlags::Depth;
        setup.backgroundColor = camera.backgroundColor;
        setup.view = camera.worldToCameraMatrix();
        setup.projection = camera.projectionMatrix();
        setup.position = camera.transform()->position();
        setup.shadows = shadowsThisFrame;
        if (target && !target->IsCreated()) target->MarkCreated();

        // `view` is what renderers building geometry see and `data` what features and passes see.
        // Both repeat values from `setup` and have to be filled in before GatherPasses.
        view.camera = &camera;
        view.position = setup.position;
        view.rotation = camera.transform()->rotation();
        view.worldToCamera = setup.view;
        view.projection = setup.projection;
        view.pixelWidth = static_cast<int>(setup.viewport.width);
        view.pixelHeight = static_cast<int>(setup.viewport.height);

        data.camera = &camera;
        data.baseCamera = &base;
        data.isOverlay = overlay;
        data.colorTarget =
            target ? RenderTargetIdentifier::Of(target) : RenderTargetIdentifier::CameraTarget();
        data.targetWidth = setup.targetWidth;
        data.targetHeight = setup.targetHeight;
        data.viewport = setup.viewport;
        data.view = setup.view;
        data.projection = setup.projection;

        GatherPasses();
        // Ends at 249, one short of BeforeRenderingOpaques, because passes of that event have to
        // wait until BeginCamera has run.
        RunPasses(
            RenderPassEvent::BeforeRendering,
            static_cast<RenderPassEvent>(static_cast<int>(RenderPassEvent::BeforeRenderingOpaques) - 1));
        backend.BeginCamera(setup);
        lastMaterial = nullptr;
        RunPasses(RenderPassEvent::BeforeRenderingOpaques, RenderPassEvent::BeforeRenderingOpaques);

        opaque.clear();
        transparent.clear();
        // The product takes world positions to clip space, so the planes come out in world space,
        // where the renderers' bounds are.
        CollectMeshes(camera, Frustum(setup.projection * setup.view));
        SortLists();
        Submit(opaque);
        // Covers 251 to 450, so passes at in-between values such as 320 run after the opaque draws
        // and before the transparent ones.
        RunPasses(static_cast<RenderPassEvent>(static_cast<int>(RenderPassEvent::BeforeRenderingOpaques) + 1),
                  RenderPassEvent::BeforeRenderingTransparents);
        Submit(transparent);
        RunPasses(
            static_cast<RenderPassEvent>(static_cast<int>(RenderPassEvent::BeforeRenderingTransparents) + 1),
            static_cast<RenderPassEvent>(static_cast<int>(RenderPassEvent::AfterRendering) - 1));
        // An overlay has no stack of its own: its last passes run now. A base camera's wait for
        // its stack (Frame).
        if (overlay) RunPasses(RenderPassEvent::AfterRendering, RenderPassEvent::AfterRendering);
    }

    // Draws one map for all cameras of the frame, fitted to the first perspective camera in
    // drawing order, so `bases` must be sorted by now. Without a shadow-casting main light or such
    // a camera, shadowsThisFrame stays false and no item receives shadows.
    void RenderShadows(const RenderPipelineAsset& asset) {
        shadowsThisFrame = false;
        engine::Light* light = engine::Light::mainLight();
        if (!asset.supportsMainLightShadows || !light || light->shadows == engine::LightShadows::None) return;
        const Camera* cam = nullptr;
        for (const Camera* c : bases) {
            if (!c->orthographic) {
                cam = c;
                break;
            }
        }
        if (!cam) return;
        // Fit a sphere around the view frustum from the near plane to the shadow distance, and an
        // orthographic box around it seen from the light, its centre snapped to whole texels so
        // shadow edges do not crawl as the camera moves.
        const float dist = std::min(asset.shadowDistance, cam->farClipPlane);
        // Half the vertical angle, in radians: 60 degrees give 0.577, which at a distance of 40 is
        // a half height of 23.1.
        const float tanHalf = std::tan(cam->fieldOfView * 0.5f * 3.14159265f / 180.0f);
        const float aspect = cam->aspect();
        const Vector3 camPos = cam->transform()->position();
        const Vector3 fwd = cam->transform()->forward();
        const float farHalfH = dist * tanHalf, farHalfW = farHalfH * aspect;
        // The point on the view axis equally far from the camera and from the far corners; the
        // near plane is treated as the camera's position. Solving x² = (dist - x)² + farHalfH² +
        // farHalfW² gives the formula. With dist 40, 60 degrees and aspect 1, x is 33.3. For very
        // wide views x would pass dist, so it is held there and the far corners set the radius.
        const float centreDist =
            std::min(dist, 0.5f * dist + (farHalfH * farHalfH + farHalfW * farHalfW) / (2.0f * dist));
        const Vector3 centre = camPos + fwd * centreDist;
        const float rFar =
            std::sqrt((dist - centreDist) * (dist - centreDist) + farHalfH * farHalfH + farHalfW * farHalfW);
        // The extra half metre leaves room for the snapping below, which can shift the box by up
        // to one texel: about 0.07 for a radius of 33.8 at 1024 texels.
        const float radius = std::max(rFar, centreDist) + 0.5f;
        const math::Quaternion lightRot = light->transform()->rotation();
        // Placed at the world origin, not at the sphere's centre, so the texel grid stays put
        // while the camera moves. A view that followed the centre would make the snapping
        // pointless.
        const Matrix4x4 lightView = Matrix4x4::WorldToCamera(Vector3::zero, lightRot);
        Vector3 c = lightView.MultiplyPoint3x4(centre);
        const int res = std::clamp(asset.mainLightShadowmapResolution, 128, 4096);
        const float texel = 2.0f * radius / static_cast<float>(res);
        // Rounds down to a multiple of the texel: with a texel of 0.066, 10 becomes 9.966. Only x
        // and y matter, as z does not decide which texel a point falls in.
        c.x = std::floor(c.x / texel) * texel;
        c.y = std::floor(c.y / texel) * texel;
        constexpr float kBehind = 40.0f; // metres of casters kept behind the sphere (tall objects)
        // z grows away from the light, so the additional room lies on the light's side, where
        // objects outside the view can still throw shadows into it.
        const float zNear = c.z - radius - kBehind, zFar = c.z + radius;
        const Matrix4x4 proj =
            Matrix4x4::Ortho(c.x - radius, c.x + radius, c.y - radius, c.y + radius, zNear, zFar);
        ShadowSetup shadow;
        shadow.lightViewProjection = proj * lightView;
        shadow.resolution = res;
        shadow.soft = asset.supportsSoftShadows && light->shadows == engine::LightShadows::Soft;
        shadow.strength = std::clamp(light->shadowStrength, 0.0f, 1.0f);
        // Turns a world-space bias into a fraction of the box's depth: 0.05 over a depth of 107.7
        // is about 0.00046.
        shadow.depthBias = light->shadowBias / (zFar - zNear);
        // About a texel and a half of offset along the normal, and the depth a sloped surface
        // gains across the soft filter's reach (two texels), keep lit faces free of acne.
        shadow.normalBias = light->shadowNormalBias * texel * 3.0f;
        shadow.slopeBias = 2.0f * texel / (zFar - zNear);

        const Frustum frustum(shadow.lightViewProjection);
        casters.clear();
        for (engine::Renderer* r : engine::Renderer::All()) {
            // ShadowsOnly renderers take part here although CollectMeshes leaves them out. Dynamic
            // geometry cannot, as it is built only when a camera collects it.
            if (r->shadowCastingMode == engine::ShadowCastingMode::Off || r->HasDynamicGeometry()) continue;
            // The mask of the fitted camera decides for the whole map, so a layer hidden from it
            // casts no shadow in other cameras' views either.
            if (((cam->cullingMask >> static_cast<unsigned>(r->gameObject()->layer())) & 1u) == 0) continue;
            auto* mr = dynamic_cast<engine::MeshRenderer*>(r);
            const engine::Mesh* mesh = mr ? mr->GetMesh() : nullptr;
            // Tested against the light's box, not the camera's frustum, so objects off screen keep
            // casting shadows into the picture.
            if (!mesh || !frustum.Overlaps(mr->bounds())) continue;
            const Matrix4x4 m = r->transform()->localToWorldMatrix();
            for (int s = 0; s < mesh->subMeshCount(); ++s) {
                if (mesh->GetTriangles(s).empty()) continue;
                const engine::Material* mat =
                    r->sharedMaterials.empty()
                        ? nullptr
                        : r->sharedMaterials[std::min<std::size_t>(static_cast<std::size_t>(s),
                                                                   r->sharedMaterials.size() - 1)]
                              .get();
                if (mat && mat->isTransparent()) continue; // see-through surfaces cast no shadow
                DrawItem item;
                item.material = mat ? mat : &FallbackMaterial();
                item.mesh = mesh;
                item.submesh = s;
                item.localToWorld = m;
                item.order = order++;
                casters.push_back(item);
            }
        }
        // Puts draws of one mesh next to each other; materials have no part in this order.
        std::sort(casters.begin(), casters.end(), [](const DrawItem& a, const DrawItem& b) {
            const std::uint32_t ma = a.mesh ? a.mesh->id() : 0, mb = b.mesh ? b.mesh->id() : 0;
            if (ma != mb) return ma < mb;
            return a.order < b.order;
        });
        backend.RenderShadowMap(shadow, casters);
        // These draws bypass Submit, so they are added to the totals here; setPassCalls does not
        // include them.
        for (const DrawItem& d : casters)
            stats.triangles += static_cast<int>(d.mesh->GetTriangles(d.submesh).size()) / 3;
        stats.drawCalls += static_cast<int>(casters.size());
        stats.shadowCasterDraws = static_cast<int>(casters.size());
        stats.shadows = true;
        shadowsThisFrame = true;
    }

    // Copies the main light and the scene's settings into `frame`, so it has to run before
    // BeginFrame receives that. With no main light, hasLight is false and the colour black.
    void FillLighting() {
        const auto& rs = engine::RenderSettings::Get();
        LightingSetup& l = frame.lighting;
        engine::Light* light = engine::Light::mainLight();
        l.hasLight = light != nullptr;
        if (light) {
            l.lightDirection = light->transform()->forward();
            l.lightColor = light->color * light->intensity;
        } else {
            l.lightColor = math::Color::black;
        }
        l.ambient = rs.ambientLight;
        l.fog = rs.fog;
        l.fogMode = static_cast<int>(rs.fogMode);
        l.fogColor = rs.fogColor;
        l.fogStart = rs.fogStartDistance;
        // Keeps the end beyond the start, so a linear fog never divides by a zero span at ordinary
        // distances: start 50 and end 50 give an end of 50.01.
        l.fogEnd = std::max(rs.fogEndDistance, rs.fogStartDistance + 0.01f);
        l.fogDensity = rs.fogDensity;
        l.skyTop = rs.skyTopColor;
        l.skyHorizon = rs.skyHorizonColor;
        l.skyBottom = rs.skyBottomColor;
    }

    void Frame() {
        // Comes first, so scopes timed in this frame add to fresh figures.
        ProfilingSampler::EndFrameAll();
        stats = {};
        order = 0;
        // Emptied once a frame, not once a camera, since the buffers serve all its cameras.
        // Clearing keeps the capacity, so a steady scene stops allocating.
        dynVertices.clear();
        dynIndices.clear();
        ++dynVersion;
        ++frameNumber;
        const RenderPipelineAsset& asset = RenderPipelineAsset::active();
        frame.screenWidth = engine::Screen::width();
        frame.screenHeight = engine::Screen::height();
        // A width of 1280 at scale 0.5 gives 640. The lower limit of 1 keeps the target valid when
        // the window has no size.
        frame.colorWidth = std::max(
            1, static_cast<int>(std::lround(static_cast<float>(frame.screenWidth) * asset.renderScale())));
        frame.colorHeight = std::max(
            1, static_cast<int>(std::lround(static_cast<float>(frame.screenHeight) * asset.renderScale())));
        frame.hdr = asset.supportsHDR && backend.supportsFloatTargets();
        FillLighting();
        stats.colorTargetWidth = frame.colorWidth;
        stats.colorTargetHeight = frame.colorHeight;
        stats.hdr = frame.hdr;
        backend.BeginFrame(frame);

        // Done before the first camera, so a requested clear cannot wipe what is drawn into the
        // texture this frame.
        for (engine::RenderTexture* rt : engine::RenderTexture::PendingClears()) {
            backend.ClearTexture(*rt, *rt->pendingClear());
            rt->ClearPendingClear();
            rt->MarkCreated();
        }
        engine::RenderTexture::PendingClears().clear();

        bases.clear();
        for (Camera* c : Camera::allCameras()) {
            if (c->renderType == engine::CameraRenderType::Base) bases.push_back(c);
        }
        // Lower depth first; at equal depth, cameras drawing into textures go first, so a screen
        // camera can show what they drew this frame. Insertion sort: stable, no allocation.
        const auto before = [](const Camera* a, const Camera* b) {
            if (a->depth != b->depth) return a->depth < b->depth;
            return a->targetTexture != nullptr && b->targetTexture == nullptr;
        };
        for (std::size_t i = 1; i < bases.size(); ++i) {
            for (std::size_t j = i; j > 0 && before(bases[j], bases[j - 1]); --j)
                std::swap(bases[j], bases[j - 1]);
        }

        // Stands after the sort, which decides the camera it fits to, and before the cameras,
        // which read its result.
        RenderShadows(asset);
        for (Camera* base : bases) {
            RenderCamera(*base, *base, false);
            if (base->cameraStack.empty()) {
                RunPasses(RenderPassEvent::AfterRendering, RenderPassEvent::AfterRendering);
                continue;
            }
            // Each overlay goes through RenderCamera and overwrites `setup`, `data` and `passes`,
            // so the base's are put aside for its last passes.
            basePasses.assign(passes.begin(), passes.end());
            baseSetup = setup;
            baseData = data;
            for (const engine::Ref<Camera>& ref : base->cameraStack) {
                Camera* o = ref.get();
                // Entries that are gone, disabled or not overlays are passed over, as is the base
                // itself, so a stale stack does no harm to the frame.
                if (!o || o == base || o->renderType != engine::CameraRenderType::Overlay ||
                    !o->isActiveAndEnabled())
                    continue;
                RenderCamera(*o, *base, true);
            }
            // The base camera's last passes run after its whole stack.
            setup = baseSetup;
            data = baseData;
            passes.assign(basePasses.begin(), basePasses.end());
            // RunPasses binds only after a pass, so without this the first one would start with
            // the last overlay's viewport.
            backend.BindCameraTarget(setup);
            RunPasses(RenderPassEvent::AfterRendering, RenderPassEvent::AfterRendering);
        }
        backend.EndFrame();
    }
};

RenderSystem::RenderSystem(GraphicsBackend& backend) : impl_(std::make_unique<Impl>(backend)) {}

// The hook captures `this` and must not outlive the object. An object that was not installed has
// no hook to remove and leaves gCurrent alone.
RenderSystem::~RenderSystem() {
    if (impl_->installed) {
        engine::PlayerLoop::RemoveHook(impl_->hook);
        if (gCurrent == this) gCurrent = nullptr;
    }
}

// Calling it again on the installed object does nothing. With a different one installed it throws
// before changing any state.
void RenderSystem::Install() {
    if (impl_->installed) return;
    if (gCurrent) throw std::logic_error("RenderSystem::Install: another renderer is installed");
    impl_->installed = true;
    gCurrent = this;
    impl_->hook = engine::PlayerLoop::AddHook(engine::PlayerLoop::Phase::Render, [this] { Render(); });
}

void RenderSystem::Render() { impl_->Frame(); }
// A reference to the live figures: Frame resets them at its start and fills them as it goes, so
// between frames they describe the last one.
const RenderStats& RenderSystem::stats() const { return impl_->stats; }
GraphicsBackend& RenderSystem::backend() const { return impl_->backend; }
RenderSystem* RenderSystem::current() { return gCurrent; }

} // namespace render
