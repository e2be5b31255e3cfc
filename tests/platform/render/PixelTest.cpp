/*
 * Renders small scenes with the PixelTest fixture and judges them by the pixels read back and by
 * the counters in system->stats(). A test places cameras, lights and objects, may change pipeline
 * settings in asset, calls RenderFrame and then samples the latest picture with At, so values to
 * compare across frames are taken out before the next RenderFrame. The features and renderers
 * defined here feed the pipeline extra passes and geometry made anew while it renders. Unless a
 * test changes it, the screen is 540 by 960 pixels.
 */
#include "RenderTestSupport.h"

#include "platform/engine/DynamicGeometry.h"
#include "platform/engine/RenderTexture.h"
#include "platform/render/CommandBuffer.h"
#include "platform/render/RenderContext.h"
#include "platform/render/RenderPass.h"

namespace rendertest {
namespace {

using math::Color;
using math::Vector3;

TEST_F(PixelTest, RedCubeWhereTheCameraLooks) {
    MakeCamera({2, 2, -5}, {0, 0, 0});
    MakeSun({50, -30, 0});
    MakeObject("Cube", engine::Mesh::CreateCube(), Mat(Color::red), {0, 0, 0});
    RenderFrame();
    Save("red_cube");
    // The camera aims at the cube's centre, which therefore lands in the middle of the 540 by 960
    // screen, at (270, 480). The other two samples lie 20 pixels in from opposite corners and must
    // show background.
    EXPECT_TRUE(IsRed(At(270, 480)));
    EXPECT_FALSE(IsRed(At(20, 20)));
    EXPECT_FALSE(IsRed(At(520, 940)));
    EXPECT_EQ(system->stats().drawCalls, 2) << "the cube, and the cube again in the shadow pass";
}

// A face turned to the light is brighter than one turned away, and ground beside a box, away
// from the light, is darker than open ground only while the pipeline has shadows on.
TEST_F(PixelTest, LitFacesAndShadows) {
    auto* cam = MakeCamera({-3, 5, -6}, {0, 0.5f, 0});
    MakeSun({50, 90, 0}); // travelling towards +X and down: shadows fall towards +X
    const Color grey{0.6f, 0.6f, 0.6f, 1.0f};
    MakeObject("Ground", engine::Mesh::CreatePlane(20, 20), Mat(grey), {0, 0, 0});
    MakeObject("Box", engine::Mesh::CreateCube({1, 2, 1}), Mat(grey), {0, 1, 0});
    // Projects a world point through the camera and reads the pixel there in the latest frame, so
    // the same points can be sampled again after a setting changes. Nothing checks that the point
    // is on screen or unobstructed; the points have to be chosen for that.
    const auto pixel = [&](const Vector3& world) {
        const Vector3 s = cam->WorldToScreenPoint(world);
        return At(static_cast<int>(s.x), static_cast<int>(s.y));
    };
    // The box spans x -0.5 to 0.5 and is 2 high. With the sun 50 degrees down, its shadow reaches
    // 2 / tan 50 = 1.68 past the far face, to about x 2.2, so 1.3 lies inside it and -2 is open
    // ground on the sun's side.
    const Vector3 open{-2.0f, 0, 0}, shadowed{1.3f, 0, 0};
    const Vector3 litSide{-0.5f, 1.5f, 0.0f}, darkSide{0.0f, 1.5f, -0.5f};

    RenderFrame();
    Save("shadows_on");
    EXPECT_TRUE(system->stats().shadows);
    EXPECT_GT(Luma(pixel(open)), Luma(pixel(shadowed)) + 40.0f);
    EXPECT_GT(Luma(pixel(litSide)), Luma(pixel(darkSide)) + 40.0f)
        << "the -X side faces the light, the front is edge-on to it";
    EXPECT_GT(Luma(pixel({0, 2, 0})), Luma(pixel(darkSide)) + 40.0f) << "so does the top";
    // No acne: open lit ground is one even tone.
    const float a = Luma(pixel({-2.0f, 0, -1.0f})), b = Luma(pixel({-3.0f, 0, 1.0f}));
    EXPECT_NEAR(a, b, 4.0f);

    // The scene and the sample points stay as they were, so the change at the shadowed point can
    // come only from this setting.
    asset.supportsMainLightShadows = false;
    RenderFrame();
    Save("shadows_off");
    EXPECT_NEAR(Luma(pixel(open)), Luma(pixel(shadowed)), 4.0f);
    EXPECT_FALSE(system->stats().shadows);
    // Switching shadows off must also save the casters' draws, not just stop the ground from
    // sampling them.
    EXPECT_EQ(system->stats().shadowCasterDraws, 0);
}

TEST_F(PixelTest, SoftShadowsBlurTheEdge) {
    auto* cam = MakeCamera({0, 12, -6}, {0, 0, 0});
    MakeSun({60, 90, 0});
    MakeObject("Ground", engine::Mesh::CreatePlane(30, 30), Mat({0.6f, 0.6f, 0.6f, 1}), {0, 0, 0});
    MakeObject("Box", engine::Mesh::CreateCube({1, 3, 1}), Mat({0.6f, 0.6f, 0.6f, 1}), {0, 1.5f, 0});
    // Across the shadow's long edge, count the pixels between the shadow's tone and the lit tone:
    // a hard edge has almost none, a soft one a ramp.
    const auto between = [&] {
        // The scan runs near world x 1.2 from z -1.5 to 1.5. The box is 3 high under a sun 60
        // degrees down, so its shadow extends 3 / tan 60 = 1.73 past x 0.5, to about 2.2, and
        // covers z -0.5 to 0.5: the column passes through lit, shadowed and lit ground.
        const Vector3 s0 = cam->WorldToScreenPoint({1.2f, 0, -1.5f}),
                      s1 = cam->WorldToScreenPoint({1.2f, 0, 1.5f});
        // Perspective gives the two ends slightly different x values; the scan keeps the first and
        // walks straight up. It relies on s0.y being the smaller. An empty range would leave a
        // contrast of 0 - 255 = -255, which fails the contrast checks.
        const int x = static_cast<int>(s0.x);
        int lo = 255, hi = 0;
        for (int y = static_cast<int>(s0.y); y <= static_cast<int>(s1.y); ++y) {
            lo = std::min(lo, static_cast<int>(Luma(At(x, y))));
            hi = std::max(hi, static_cast<int>(Luma(At(x, y))));
        }
        int n = 0;
        for (int y = static_cast<int>(s0.y); y <= static_cast<int>(s1.y); ++y) {
            const int l = static_cast<int>(Luma(At(x, y)));
            // The margin of 6 levels keeps small variations within the two flat tones from
            // counting as ramp. With lo 60 and hi 160, only values from 67 to 153 count.
            if (l > lo + 6 && l < hi - 6) ++n;
        }
        return std::pair{n, hi - lo};
    };
    asset.supportsSoftShadows = false;
    RenderFrame();
    Save("hard_shadow");
    const auto [hardRamp, hardContrast] = between();
    asset.supportsSoftShadows = true;
    RenderFrame();
    Save("soft_shadow");
    const auto [softRamp, softContrast] = between();
    EXPECT_GT(hardContrast, 40) << "the column crosses the shadow";
    EXPECT_GT(softContrast, 40);
    // Compares the two modes with each other, since even a hard edge may leave a few in-between
    // pixels; soft filtering has to add at least 3 more.
    EXPECT_GT(softRamp, hardRamp + 2);
}

TEST_F(PixelTest, PortraitColumnOnAWideTarget) {
    engine::Screen::SetSize(960, 540);
    auto* cam = MakeCamera({0, 0, -5}, {0, 0, 0});
    cam->clearFlags = engine::CameraClearFlags::SolidColor;
    cam->backgroundColor = Color::blue;
    // A column as high as the screen and 0.5625 times as wide: 540 * 0.5625 = 303.75 pixels, or
    // 0.316 of the 960. The rect is in fractions of the screen, so half of the remaining 0.684
    // goes to each side.
    const float s = 540.0f * 0.5625f / 960.0f;
    cam->rect = {(1.0f - s) * 0.5f, 0.0f, s, 1.0f};
    MakeObject("Cube", engine::Mesh::CreateCube(), Mat(Color::red, "Unlit"), {0, 0, 0});
    RenderFrame();
    Save("column");
    // The scan below visits every pixel of a 960 by 540 picture, so a picture of another size must
    // stop the test first.
    ASSERT_EQ(width, 960);
    // In numbers, left is 328.125 rounded to 328 and right is 328 + 304 = 632. The column's edges
    // do not fall on whole pixels, so the samples keep 2 pixels away from them.
    const int left = static_cast<int>(std::round((1.0f - s) * 0.5f * 960.0f));
    const int right = left + static_cast<int>(std::round(s * 960.0f));
    EXPECT_EQ(At(left - 2, 270), math::Color32(0, 0, 0, 255)) << "bar left of the column";
    EXPECT_EQ(At(right + 2, 270), math::Color32(0, 0, 0, 255)) << "bar right of the column";
    EXPECT_EQ(At(left + 2, 270).b, 255) << "the column's background";
    EXPECT_TRUE(IsRed(At(480, 270)));
    // The column keeps the camera's proportions: a unit cube 5 m away in a 60° view is a square.
    int redLeft = 960, redRight = 0, redBottom = 540, redTop = 0;
    // Finds the bounding box of the red pixels. The limits start reversed, so the first red pixel
    // sets all four; with no red at all the extents would be -960 and -540, which fails the
    // comparison. A projection made for the whole screen's proportions would squeeze the cube into
    // a narrow upright shape.
    for (int y = 0; y < 540; ++y)
        for (int x = 0; x < 960; ++x)
            if (Reddish(At(x, y))) {
                redLeft = std::min(redLeft, x);
                redRight = std::max(redRight, x);
                redBottom = std::min(redBottom, y);
                redTop = std::max(redTop, y);
            }
    EXPECT_NEAR(redRight - redLeft, redTop - redBottom, 3);
}

TEST_F(PixelTest, RenderScaleSizesTheColourTarget) {
    struct Case {
        float scale;
        bool hdr;
        int width, height;
    };
    MakeCamera({0, 0, -5}, {0, 0, 0});
    MakeObject("Cube", engine::Mesh::CreateCube(), Mat(Color::red, "Unlit"), {0, 0, 0});
    // The target is 540 by 960 times the scale, so 0.75 gives 405 by 720. A scale of 0 must not
    // produce an empty target: it comes out as one tenth, 54 by 96. All cases share one scene, so
    // the target also has to follow a change of size and format between frames.
    for (const Case c : {Case{1.0f, false, 540, 960}, Case{0.5f, false, 270, 480},
                         Case{0.75f, true, 405, 720}, Case{0.0f, false, 54, 96}}) {
        SCOPED_TRACE(c.scale);
        asset.SetRenderScale(c.scale);
        asset.supportsHDR = c.hdr;
        RenderFrame();
        EXPECT_EQ(system->stats().colorTargetWidth, c.width);
        EXPECT_EQ(system->stats().colorTargetHeight, c.height);
        EXPECT_EQ(system->stats().hdr, c.hdr);
        EXPECT_EQ(width, 540) << "the screen keeps its size";
        EXPECT_TRUE(IsRed(At(270, 480)));
    }
}

// HDR keeps light above 1 until the tone map: an over-bright white surface is not clipped flat.
TEST_F(PixelTest, HdrToneMapsBrightLight) {
    auto* cam = MakeCamera({0, 0, -5}, {0, 0, 0});
    cam->clearFlags = engine::CameraClearFlags::SolidColor;
    cam->backgroundColor = Color::black;
    // Without rotation the sun shines along +Z, the way the camera looks, and meets the quad
    // head-on. The strength of 3 is what lifts a mid-grey surface above 1.
    MakeSun({0, 0, 0}, 3.0f);
    MakeObject("Quad", engine::Mesh::CreateQuad(3, 3), Mat({0.5f, 0.5f, 0.5f, 1}), {0, 0, 0});
    asset.supportsHDR = false;
    RenderFrame();
    const auto ldr = At(270, 480);
    asset.supportsHDR = true;
    RenderFrame();
    const auto hdr = At(270, 480);
    EXPECT_EQ(ldr.r, 255) << "without HDR the colour clips";
    // Together with the next check this accepts 181 to 254: below the clipped white, yet still
    // bright, so a picture that is merely dark does not pass as tone-mapped.
    EXPECT_LT(hdr.r, 255) << "with HDR it is tone-mapped below white";
    EXPECT_GT(hdr.r, 180);
}

// The main camera draws into a texture, a screen camera shows it through a pass: the blit the
// quality code uses when it lowers the 3D resolution.
class BlitFeature final : public render::ScriptableRendererFeature {
public:
    BlitFeature() : ScriptableRendererFeature("Blit") {}
    struct Pass final : render::ScriptableRenderPass {
        Pass() : ScriptableRenderPass("MainGameCameraBlit") {
            renderPassEvent = render::RenderPassEvent::BeforeRenderingOpaques;
        }
        // Not owned: the texture has to stay alive for as long as this pass can run. In the test
        // below the main camera's targetTexture holds it.
        engine::RenderTexture* source = nullptr;
        render::CommandBuffer cmd{"MainGameCameraBlit"};
        void Execute(render::RenderContext& context, const render::CameraRenderData& camera) override {
            // The buffer is kept between calls, so without clearing it the blits recorded for
            // earlier frames would be carried out again.
            cmd.Clear();
            cmd.Blit(source, camera.colorTarget);
            context.ExecuteCommandBuffer(cmd);
        }
    } pass;
    const engine::Camera* onCamera = nullptr;
    int added = 0;
    void Create() override {}
    void AddRenderPasses(render::RenderPassQueue& queue, const render::CameraRenderData& camera) override {
        // The pipeline asks for every camera it renders. Without this filter the main camera would
        // get the pass too and blit its texture onto itself. While onCamera is null no camera
        // matches and the feature does nothing.
        if (camera.camera != onCamera) return;
        ++added;
        // The queue gets a pointer to a member, so the feature has to outlive the frame; the
        // pipeline asset owns it after AddRendererFeature.
        queue.EnqueuePass(&pass);
    }
};

TEST_F(PixelTest, CameraIntoATextureShownByAPass) {
    auto* main = MakeCamera({0, 0, -5}, {0, 0, 0}, "Main");
    // A quarter of the screen in each direction, 540 / 4 = 135 and 960 / 4 = 240, so the blit
    // enlarges the picture without distorting it and the cube stays in the middle.
    main->targetTexture = std::make_shared<engine::RenderTexture>(135, 240, 32);
    MakeObject("Cube", engine::Mesh::CreateCube(), Mat(Color::red, "Unlit"), {0, 0, 0});
    auto* ui = MakeCamera({0, 100, 0}, {0, 100, 1}, "UI");
    ui->clearFlags = engine::CameraClearFlags::SolidColor;
    ui->backgroundColor = Color::green;
    ui->cullingMask = 1u << 5; // nothing on that layer
    // This camera has to render after the main one, so that the texture already holds this frame's
    // picture when the blit reads it.
    ui->depth = 1;
    auto feature = std::make_unique<BlitFeature>();
    // The plain pointer is taken before the move below empties the unique_ptr. It stays usable
    // because the asset keeps the feature alive.
    BlitFeature* f = feature.get();
    f->onCamera = ui;
    f->pass.source = main->targetTexture.get();
    asset.AddRendererFeature(std::move(feature));
    RenderFrame();
    Save("blit");
    EXPECT_EQ(f->added, 1);
    EXPECT_TRUE(IsRed(At(270, 480))) << "the main camera's picture, blitted";
    EXPECT_FALSE(IsRed(At(10, 10)));
    EXPECT_EQ(system->stats().blits, 1);
    std::vector<math::Color32> rt;
    ASSERT_TRUE(backend->ReadTexture(*main->targetTexture, rt));
    // Pixels are stored row by row, so this is row 120, column 67: the middle of the 135 by 240
    // texture. It shows that the cube really was drawn into the texture, apart from what the blit
    // made of it.
    EXPECT_TRUE(IsRed(rt[120 * 135 + 67]));
    EXPECT_TRUE(main->targetTexture->IsCreated());
}

// Overlay cameras draw into their base camera's picture, over it, only while in its stack.
TEST_F(PixelTest, OverlayStackAndCullingMasks) {
    auto* base = MakeCamera({0, 0, -5}, {0, 0, 0}, "Base");
    base->cullingMask = 1u << 0;
    auto* overlay = MakeCamera({0, 0, -5}, {0, 0, 0}, "Overlay");
    overlay->renderType = engine::CameraRenderType::Overlay;
    overlay->cullingMask = 1u << 5;
    MakeObject("Red", engine::Mesh::CreateCube({2, 2, 2}), Mat(Color::red, "Unlit"), {0, 0, 0});
    // Seen from z -5, this box (z 2.75 to 3.25) lies behind the red one (z -1 to 1) and is
    // smaller, so depth left over from the base would hide it completely. Moving it to layer 5
    // makes it visible to the overlay's mask alone.
    auto* green = MakeObject("Green", engine::Mesh::CreateCube({0.5f, 0.5f, 0.5f}),
                             Mat(Color::green, "Unlit"), {0, 0, 3});
    green->SetLayer(5);

    RenderFrame();
    EXPECT_TRUE(IsRed(At(270, 480)))
        << "overlay not in a stack: not drawn; the green box is hidden from the base";
    base->cameraStack.push_back(overlay);
    RenderFrame();
    Save("overlay");
    EXPECT_GT(At(270, 480).g, 200) << "the overlay clears depth only: its box shows in front of the red one";
    // A point on the red box but outside the small green one: the overlay must leave the base's
    // colour standing where it draws nothing.
    EXPECT_TRUE(IsRed(At(270, 300)));
    EXPECT_EQ(system->stats().cameras, 2);
    // The overlay remains in the base's stack; being disabled must be enough to leave it out.
    overlay->SetEnabled(false);
    RenderFrame();
    EXPECT_TRUE(IsRed(At(270, 480)));
}

// Cameras render in depth order: the higher one draws over the lower one where their viewports meet.
TEST_F(PixelTest, DepthOrderAndViewportRects) {
    auto* a = MakeCamera({0, 0, -5}, {0, 0, 0}, "A");
    a->clearFlags = engine::CameraClearFlags::SolidColor;
    a->backgroundColor = Color::red;
    a->depth = 2;
    // A covers x 0 to 270 and B covers 135 to 540, so of the samples x 100 sees A alone, 200 sees
    // both and 400 sees B alone. A is created first, so drawing in order of creation would wrongly
    // put B on top at 200.
    a->rect = {0.0f, 0.0f, 0.5f, 1.0f};
    auto* b = MakeCamera({0, 0, -5}, {0, 0, 0}, "B");
    b->clearFlags = engine::CameraClearFlags::SolidColor;
    b->backgroundColor = Color::blue;
    b->depth = 1;
    b->rect = {0.25f, 0.0f, 0.75f, 1.0f};
    RenderFrame();
    EXPECT_TRUE(IsRed(At(100, 480)));
    EXPECT_TRUE(IsRed(At(200, 480))) << "A (depth 2) over B where both are";
    EXPECT_EQ(At(400, 480).b, 255);
    // Now below B's depth of 1, so B draws last in the shared strip. The order has to be worked
    // out again for each frame, not fixed when a camera is created.
    a->depth = 0;
    RenderFrame();
    EXPECT_EQ(At(200, 480).b, 255);
}

// Geometry built per camera: a quad facing the camera from a renderer, and a clipped screen-space
// quad from a pass (what particles and the UI use).
class Billboard final : public engine::Renderer {
public:
    std::shared_ptr<engine::Material> mat = [] {
        auto m = std::make_shared<engine::Material>("Unlit");
        m->SetTransparent(true);
        return m;
    }();
    bool HasDynamicGeometry() const override { return true; }
    void BuildGeometry(const engine::RenderView& view, engine::DynamicGeometrySink& sink) override {
        const Vector3 c = transform()->position();
        // Taking the axes from the view's rotation, not the object's, turns the quad towards
        // whichever camera is being rendered. The corners sit one unit either way from the centre,
        // giving a 2 by 2 quad, and run bottom left, bottom right, top right, top left.
        const Vector3 right = view.rotation * Vector3::right, up = view.rotation * Vector3::up;
        const math::Color32 yellow{255, 255, 0, 255};
        const engine::DynamicVertex q[4] = {{c - right - up, yellow, {0, 0}},
                                            {c + right - up, yellow, {1, 0}},
                                            {c + right + up, yellow, {1, 1}},
                                            {c - right + up, yellow, {0, 1}}};
        sink.DrawQuad(*mat, q, {});
    }
};

class ScreenQuadFeature final : public render::ScriptableRendererFeature {
public:
    ScreenQuadFeature() : ScriptableRendererFeature("UI") {}
    struct Pass final : render::ScriptableRenderPass {
        Pass() : ScriptableRenderPass("UIQuads") {
            renderPassEvent = render::RenderPassEvent::AfterRenderingTransparents;
        }
        engine::Material mat{"UI"};
        std::shared_ptr<engine::Texture2D> blue = [] {
            auto t = std::make_shared<engine::Texture2D>(2, 2);
            t->SetPixels32(std::vector<math::Color32>(4, math::Color32{0, 0, 255, 255}));
            return t;
        }();
        void Execute(render::RenderContext& context, const render::CameraRenderData&) override {
            const math::Color32 white{255, 255, 255, 255};
            // In screen space the corners are pixels: a band across the full width, 100 high. The
            // clip rect ends at x 270, so a pixel at x 100 stays white while one at x 400 keeps
            // the background.
            const engine::DynamicVertex q[4] = {{{0, 0, 0}, white, {}},
                                                {{540, 0, 0}, white, {}},
                                                {{540, 100, 0}, white, {}},
                                                {{0, 100, 0}, white, {}}};
            engine::DynamicDrawOptions o;
            o.space = engine::GeometrySpace::Screen;
            o.clip = true;
            o.clipRect = {0, 0, 270, 960};
            context.geometry().DrawQuad(mat, q, o);
            // The same material with another texture: a blue picture instead of white.
            o.texture = blue.get();
            // The other options carry over from the first quad: the space is still Screen, and the
            // rectangle left in clipRect no longer applies.
            o.clip = false;
            const engine::DynamicVertex b[4] = {{{0, 900, 0}, white, {}},
                                                {{100, 900, 0}, white, {}},
                                                {{100, 960, 0}, white, {}},
                                                {{0, 960, 0}, white, {}}};
            context.geometry().DrawQuad(mat, b, o);
        }
    } pass;
    void Create() override {}
    void AddRenderPasses(render::RenderPassQueue& queue, const render::CameraRenderData&) override {
        queue.EnqueuePass(&pass);
    }
};

TEST_F(PixelTest, DynamicGeometryInWorldAndScreenSpace) {
    auto* cam = MakeCamera({3, 1, -5}, {0, 0, 0});
    cam->clearFlags = engine::CameraClearFlags::SolidColor;
    cam->backgroundColor = Color::black;
    // No position is set, so the quad stays at the origin, where the camera looks from an angle.
    engine::GameObject::Create("Billboard")->AddComponent<Billboard>();
    asset.AddRendererFeature(std::make_unique<ScreenQuadFeature>());
    RenderFrame();
    Save("dynamic");
    const auto mid = At(270, 480);
    EXPECT_GT(mid.r, 200);
    EXPECT_GT(mid.g, 200);
    EXPECT_LT(mid.b, 30) << "the camera-facing quad, whatever the camera's angle";
    EXPECT_EQ(At(100, 50), math::Color32(255, 255, 255, 255)) << "screen quad inside its clip rect";
    EXPECT_EQ(At(400, 50), math::Color32(0, 0, 0, 255)) << "clipped away";
    EXPECT_EQ(At(50, 930), math::Color32(0, 0, 255, 255)) << "texture given with the draw";
    // One for the billboard and one for each screen quad. The two quads share a material but
    // differ in clipping and texture, so they cannot be merged into one draw.
    EXPECT_EQ(system->stats().dynamicBatches, 3);
}

// Per-camera geometry is rebuilt every frame with as many vertices as the frame before: the new
// frame's vertices must reach the GPU, not only those past the last frame's count (a quad that
// moved would otherwise be drawn where it was).
class MovingQuad final : public engine::Renderer {
public:
    // Centre of the one-unit-wide quad. The test changes it between frames; the vertex count stays
    // at four, which is the situation described above.
    float x = -1.0f;
    engine::Material mat{"Unlit"};
    bool HasDynamicGeometry() const override { return true; }
    void BuildGeometry(const engine::RenderView&, engine::DynamicGeometrySink& sink) override {
        const math::Color32 c{255, 0, 0, 255};
        const engine::DynamicVertex q[4] = {{{x - 0.5f, -0.5f, 0}, c, {}},
                                            {{x + 0.5f, -0.5f, 0}, c, {}},
                                            {{x + 0.5f, 0.5f, 0}, c, {}},
                                            {{x - 0.5f, 0.5f, 0}, c, {}}};
        sink.DrawQuad(mat, q, {});
    }
};

TEST_F(PixelTest, DynamicGeometryOfTheSameSizeIsUploadedEveryFrame) {
    auto* cam = MakeCamera({0, 0, -5}, {0, 0, 0});
    cam->clearFlags = engine::CameraClearFlags::SolidColor;
    cam->backgroundColor = Color::black;
    auto* quad = engine::GameObject::Create("Quad")->AddComponent<MovingQuad>();
    const auto pixel = [&](float wx) {
        const Vector3 p = cam->WorldToScreenPoint({wx, 0, 0});
        return At(static_cast<int>(p.x), static_cast<int>(p.y));
    };
    RenderFrame();
    EXPECT_TRUE(IsRed(pixel(-1.0f)));
    // A move of 2 units, twice the quad's width, so the old and new places do not overlap and a
    // stale quad would show at the old one.
    quad->x = 1.0f;
    RenderFrame();
    EXPECT_TRUE(IsRed(pixel(1.0f)));
    EXPECT_FALSE(IsRed(pixel(-1.0f))) << "last frame's quad";
}

// A mesh rewritten after it was drawn shows the new data in the next frame (the damage code's dents).
TEST_F(PixelTest, EditedMeshIsUploadedAgain) {
    MakeCamera({0, 0, -5}, {0, 0, 0});
    auto* go = MakeObject("Quad", engine::Mesh::CreateQuad(2, 2), Mat(Color::white, "Unlit"), {0, 0, 0});
    RenderFrame();
    // Green is high only while the quad is still white, so this confirms the starting state before
    // the colours change.
    EXPECT_GT(At(270, 480).g, 200);
    engine::Mesh* mesh = go->GetComponent<engine::MeshFilter>()->mesh();
    // One colour for each of the quad's four vertices. The material is white, so the red seen
    // afterwards can come only from the vertex colours.
    const std::vector<Color> red(4, Color::red);
    mesh->SetColors(red);
    RenderFrame();
    EXPECT_TRUE(IsRed(At(270, 480)));
    for (auto& v : mesh->EditVertices())
        v.x += 5.0f; // moved out of view
    // EditVertices hands out the vertices by reference, so the edit is announced separately once
    // it is finished. The bounds are then recomputed, as they would otherwise still describe the
    // place the quad has left.
    mesh->MarkModified();
    mesh->RecalculateBounds();
    RenderFrame();
    EXPECT_FALSE(IsRed(At(270, 480)));
}

TEST_F(PixelTest, TransparentSurfacesBlendBackToFront) {
    auto* cam = MakeCamera({0, 0, -5}, {0, 0, 0});
    cam->clearFlags = engine::CameraClearFlags::SolidColor;
    cam->backgroundColor = Color::black;
    auto near = Mat({0, 0, 1, 0.5f}, "Unlit");
    near->SetTransparent(true);
    auto far = Mat({1, 0, 0, 1.0f}, "Unlit");
    far->SetTransparent(true);
    // Submitted near first: only sorting puts the far one underneath.
    MakeObject("Near", engine::Mesh::CreateQuad(2, 2), near, {0, 0, 0});
    MakeObject("Far", engine::Mesh::CreateQuad(2, 2), far, {0, 0, 1});
    RenderFrame();
    const auto c = At(270, 480);
    // Red goes down first and covers the black fully; blue at alpha 0.5 then leaves 255 * 0.5,
    // about 128, of each. In the order of submission the opaque red would come last and leave no
    // blue.
    EXPECT_NEAR(c.r, 128, 3);
    EXPECT_NEAR(c.b, 128, 3);
}

TEST_F(PixelTest, RenderTextureClearRequests) {
    auto rt = std::make_shared<engine::RenderTexture>(16, 16, 0);
    rt->RequestClear(Color::green);
    rt->RequestClear(Color::blue); // a later request wins
    // There is no camera in the scene, so the clear has to be carried out by the frame itself and
    // not as part of a camera's drawing.
    RenderFrame();
    std::vector<math::Color32> px;
    ASSERT_TRUE(backend->ReadTexture(*rt, px));
    EXPECT_EQ(px[0], math::Color32(0, 0, 255, 255));
    EXPECT_FALSE(rt->pendingClear().has_value());
    EXPECT_TRUE(engine::RenderTexture::PendingClears().empty());
    auto dropped = std::make_shared<engine::RenderTexture>(4, 4);
    dropped->RequestClear(Color::red);
    dropped.reset(); // destroyed before the frame: forgotten, not cleared through a dangling pointer
    EXPECT_TRUE(engine::RenderTexture::PendingClears().empty());
}

} // namespace
} // namespace rendertest
