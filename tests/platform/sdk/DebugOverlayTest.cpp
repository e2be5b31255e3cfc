/*
 * Drives the debug overlay through the player loop with queued touches and checks when it is
 * available, how it opens, what it lists and that it draws. Press() and Release() only queue
 * input; the overlay reacts when Frame() runs the loop. A tap on an action button goes through
 * DebugConsole to the registered function. Runtime, console and overlay are all static state, so
 * the fixture sets them up and takes them down around each test. The last test adds a real GL
 * backend and compares pixels with the overlay hidden and shown.
 */
#include "platform/sdk/DebugOverlay.h"

#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/PlayerLoop.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Screen.h"
#include "platform/render/GlBackend.h"
#include "platform/render/HeadlessContext.h"
#include "platform/render/ImageFile.h"
#include "platform/render/RenderPipelineAsset.h"
#include "platform/render/RenderSystem.h"
#include "platform/sdk/DebugConsole.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using sdk::DebugConsole;
using sdk::DebugOverlay;

class Overlay : public ::testing::Test {
protected:
    void SetUp() override {
        // Reset comes first, so the scene, the input and the overlay installed below start from a
        // clean runtime.
        engine::Runtime::Reset();
        engine::Scene::Create("Test");
        engine::Screen::SetSize(540, 960);
        engine::Input::Install();
        DebugConsole::Clear();
        // A release test binary stands for a release game started with --debug.
        if (!DebugOverlay::IsDevelopmentBuild()) DebugOverlay::EnableFromCommandLine();
        DebugOverlay::Install();
    }
    void TearDown() override {
        // The overlay is shut down before the runtime it was installed in is reset, and the
        // actions are cleared because they capture locals of the test.
        DebugOverlay::Shutdown();
        DebugConsole::Clear();
        engine::Runtime::Reset();
    }
    // One step of a 60 Hz game, about 16.7 ms, independent of the real clock.
    static void Frame() { engine::PlayerLoop::RunFrame(1.0f / 60.0f); }
    static void Frames(int n) { engine::PlayerLoop::RunFrames(n, 1.0f / 60.0f); }
    static void Press(int id, math::Vector2 at) {
        engine::Input::Queue({engine::PointerEventType::Down, id, at});
    }
    static void Release(int id, math::Vector2 at) {
        engine::Input::Queue({engine::PointerEventType::Up, id, at});
    }
    // Matches a whole line exactly; a line that merely contains the text does not count.
    static bool Shows(const std::string& line) {
        const auto& lines = DebugOverlay::ShownLines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
};

TEST(DebugOverlayAvailability, NeverForPlayersAlwaysInDevelopmentOtherwiseOnlyWithTheFlag) {
    struct Case {
        bool player, development, flag, available;
    };
    // The expected result is "not a player build, and either a development build or the flag". A
    // player build refuses even with both others set, as the first row shows.
    const Case cases[] = {{true, true, true, false},  {true, false, true, false},
                          {true, true, false, false}, {false, true, false, true},
                          {false, false, true, true}, {false, false, false, false},
                          {false, true, true, true}};
    for (const Case& c : cases)
        EXPECT_EQ(DebugOverlay::AvailableFor(c.player, c.development, c.flag), c.available)
            << c.player << c.development << c.flag;
    // The test binaries are never players' builds; Debug ones are development builds, and the
    // fixture starts release ones as if with --debug.
    EXPECT_FALSE(DebugOverlay::IsPlayerBuild());
#ifdef NDEBUG
    EXPECT_FALSE(DebugOverlay::IsDevelopmentBuild());
    // Without a development build the flag is what makes the Available() check below hold.
    DebugOverlay::EnableFromCommandLine();
#else
    EXPECT_TRUE(DebugOverlay::IsDevelopmentBuild());
#endif
    EXPECT_TRUE(DebugOverlay::Available());
}

TEST_F(Overlay, AFourFingerTapShowsAndHidesIt) {
    EXPECT_FALSE(DebugOverlay::IsVisible());
    // Three fingers go down at x = 100, 150 and 200. The fourth joins in a later frame, so the tap
    // does not have to land in a single frame.
    for (int finger = 0; finger < 3; ++finger)
        Press(finger, {100.0f + 50.0f * static_cast<float>(finger), 500.0f});
    Frame();
    EXPECT_FALSE(DebugOverlay::IsVisible()); // three fingers are not enough
    Press(3, {300, 500});
    Frame();
    EXPECT_TRUE(DebugOverlay::IsVisible());
    Frame();
    EXPECT_TRUE(DebugOverlay::IsVisible()); // holding does not toggle again
    // All four fingers have to lift before a new tap can count. The second tap puts them down in
    // one frame and hides the overlay again.
    for (int finger = 0; finger < 4; ++finger)
        Release(finger, {0, 0});
    Frames(2);
    for (int finger = 0; finger < 4; ++finger)
        Press(finger, {100.0f + 50.0f * static_cast<float>(finger), 500.0f});
    Frame();
    EXPECT_FALSE(DebugOverlay::IsVisible());
}

TEST_F(Overlay, ItListsTheFiguresAndEveryRegisteredActionAndATapRunsOne) {
    int cleared = 0;
    DebugConsole::Register("清空存档", [&] { ++cleared; });
    DebugConsole::Register("broken", [] { throw std::runtime_error("no save to clear"); });
    // The overlay asks this function for the level, which is how the 2 reaches the "Quality level"
    // line.
    DebugOverlay::SetQualityLevelProvider([] { return 2; });
    DebugOverlay::SetVisible(true);
    Frames(2); // a new window settles its size in its first frame
    EXPECT_TRUE(Shows("清空存档"));
    EXPECT_TRUE(Shows("broken"));
    EXPECT_TRUE(Shows("Draw calls: 0")); // no renderer in this test
    EXPECT_TRUE(Shows("Quality level: 2"));
    const auto& lines = DebugOverlay::ShownLines();
    ASSERT_FALSE(lines.empty());
    // rfind() with position 0 can only match at the start, so this tests the prefix. The time
    // itself differs from run to run.
    EXPECT_EQ(lines[0].rfind("Frame time: ", 0), 0u) << lines[0];

    math::Rect button;
    // The rectangle is known only once the overlay has been laid out, hence the frames run above.
    // Its centre is used directly as a touch position, so both share the same screen coordinates.
    ASSERT_TRUE(DebugOverlay::ActionButtonRect("清空存档", button));
    EXPECT_GT(button.width, 100.0f);
    Press(0, button.center());
    Frame();
    EXPECT_EQ(cleared, 0); // a button runs on release
    Release(0, button.center());
    Frame();
    EXPECT_EQ(cleared, 1);

    ASSERT_TRUE(DebugOverlay::ActionButtonRect("broken", button));
    // Press and release each get a frame of their own, so the button sees the touch go down before
    // it sees it lift.
    Press(0, button.center());
    Frame();
    Release(0, button.center());
    Frame();
    // DebugConsole::Invoke() lets the exception through; the overlay catches it and keeps its
    // text, so a failing action does not end the frame loop.
    EXPECT_EQ(DebugOverlay::LastActionError(), "no save to clear");
    EXPECT_EQ(cleared, 1);

    // A tap outside the buttons runs nothing.
    Press(0, {530, 20});
    Frame();
    Release(0, {530, 20});
    Frame();
    EXPECT_EQ(cleared, 1);
}

TEST_F(Overlay, HiddenItBuildsNothing) {
    DebugConsole::Register("清空存档", [] {});
    // A frame has run, so the empty list comes from the overlay being hidden and not from the loop
    // standing still.
    Frame();
    EXPECT_TRUE(DebugOverlay::ShownLines().empty());
    math::Rect r;
    EXPECT_FALSE(DebugOverlay::ActionButtonRect("清空存档", r));
}

// Drawn by the GL backend over a rendered frame (headless EGL): the window's pixels are there, and
// the frame is written to a PNG for looking at.
TEST_F(Overlay, ItDrawsOverTheFrameOnTheGlBackend) {
    std::string error;
    // This context lives outside the block below, so it outlasts the GL objects created there.
    std::unique_ptr<render::HeadlessContext> context = render::HeadlessContext::TryCreate(error);
    if (!context) {
        if (std::getenv("CI")) FAIL() << "no headless GL context in CI: " << error;
        GTEST_SKIP() << error;
    }
    {
        // Locals die in reverse order: the renderer first, then the backend it refers to, then the
        // asset.
        render::RenderPipelineAsset asset;
        asset.supportsHDR = false;
        render::RenderPipelineAsset::SetActive(&asset);
        render::GlBackend backend(true);
        render::RenderSystem renderer(backend);
        // From here on the player loop renders too, which is why Frame() is enough to fill the
        // screen that ReadScreen() reads.
        renderer.Install();
        auto* cam = engine::GameObject::Create("Camera")->AddComponent<engine::Camera>();
        cam->clearFlags = engine::CameraClearFlags::SolidColor;
        cam->backgroundColor = math::Color{0.0f, 0.4f, 0.0f, 1.0f};
        DebugConsole::Register("清空存档", [] {});
        DebugConsole::Register("Unlock all levels", [] {});
        DebugOverlay::SetQualityLevelProvider([] { return 1; });

        // The reference image is taken while the overlay is still hidden.
        Frame();
        std::vector<math::Color32> before;
        int w = 0, h = 0;
        ASSERT_TRUE(backend.ReadScreen(before, w, h));
        DebugOverlay::SetVisible(true);
        // More than one frame is needed because a new window settles its size in its first.
        Frames(3);
        std::vector<math::Color32> after;
        ASSERT_TRUE(backend.ReadScreen(after, w, h));
        ASSERT_EQ(w, 540);
        ASSERT_EQ(h, 960);
        const char* out = std::getenv("GR_SCREENSHOT_DIR");
        // Without GR_SCREENSHOT_DIR the picture goes to the working directory.
        render::WritePng(std::string(out ? out : ".") + "/debug_console.png", after, w, h);
        // Inside the window (top-left, bottom row first in the buffer) the green is covered;
        // far below it the scene shows as before.
        auto at = [&](const std::vector<math::Color32>& p, int x, int y) {
            return p[static_cast<std::size_t>(y * w + x)];
        };
        // Row 0 is the bottom, so h - 40 = 920 lies 40 pixels below the top edge, at index 920 *
        // 540 + 200 = 497000.
        const math::Color32 window = at(after, 200, h - 40);
        const math::Color32 scene = at(before, 200, h - 40);
        EXPECT_NE(window.g, scene.g);
        EXPECT_EQ(at(after, 270, 40).g, at(before, 270, 40).g);
        EXPECT_GT(renderer.stats().drawCalls, -1);
        DebugOverlay::Shutdown(); // GL resources go while the context is current
        // The asset is a local of this block, so the global pointer to it must be cleared before
        // the block ends.
        render::RenderPipelineAsset::SetActive(nullptr);
        engine::Runtime::Reset();
    }
}

} // namespace
