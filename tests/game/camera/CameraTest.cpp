/*
 * Checks how the main game camera and the UI camera share the screen at different render sizes. At
 * a native size the main camera draws straight to the screen with the UI camera stacked on it as
 * an overlay; at a reduced size it draws into its own render texture and the UI camera becomes a
 * base camera. The tests set sizes directly or through the quality system, and also cover
 * duplicate cameras, objects without a camera and window resizes. Error messages are collected by
 * a debug sink that lives as long as each test.
 */
#include "platform/engine/Camera.h"
#include "game/camera/GameMainCamera.h"
#include "game/camera/UICamera.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RenderTexture.h"
#include "tests/game/quality/QualityFixture.h"

namespace {

using engine::CameraRenderType;
using Game::GameCamera::GameMainCamera;
using Game::GameCamera::UICamera;
using Game::Quality::RenderSize;

class CameraTest : public GameTest::QualityFixture {
protected:
    void SetUp() override {
        QualityFixture::SetUp();
        // The sink captures this fixture, so TearDown has to remove it before the fixture goes
        // away. Messages below or beside the Error level are dropped, which lets the tests compare
        // the collected list by index.
        errors = engine::Debug::AddSink([this](engine::Debug::Level level, std::string_view message) {
            if (level == engine::Debug::Level::Error) logged.emplace_back(message);
        });
    }
    void TearDown() override {
        engine::Debug::RemoveSink(errors);
        QualityFixture::TearDown();
    }
    UICamera* MakeUi(const char* name = "UICamera") {
        auto* go = engine::GameObject::Create(name);
        // The engine camera goes on first because the component added next looks for it on its own
        // object and logs an error when there is none.
        go->AddComponent<engine::Camera>();
        return go->AddComponent<UICamera>();
    }
    GameMainCamera* MakeMain(const char* name = "MainCamera") {
        auto* go = engine::GameObject::Create(name);
        go->AddComponent<engine::Camera>();
        return go->AddComponent<GameMainCamera>();
    }
    // True only when the stack holds the UI camera and nothing else, so a second entry left by a
    // repeated apply fails too.
    static bool Stacked(const GameMainCamera* main, const UICamera* ui) {
        const auto& stack = main->CameraData()->cameraStack;
        return stack.size() == 1 && stack[0].get() == ui->Camera();
    }

    engine::Debug::SinkId errors = 0;
    std::vector<std::string> logged;
};

TEST_F(CameraTest, NativeWidthsStackTheUICameraOthersRenderOffScreen) {
    UICamera* ui = MakeUi();
    GameMainCamera* main = MakeMain();
    struct Case {
        int width;
        bool native;
    };
    // The widths sit on both sides of the tolerance around 1080: one pixel off still counts as
    // native, two below does not. The same cameras go through all the cases, so the step from 1081
    // to 1078 also checks that the UI camera leaves the stack.
    const Case cases[] = {{1079, true}, {1080, true}, {1081, true}, {1078, false}, {720, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        main->ApplyRenderSize({c.width, 1920});
        if (c.native) {
            EXPECT_EQ(main->TargetRenderTexture(), nullptr);
            EXPECT_EQ(main->Camera()->targetTexture, nullptr);
            EXPECT_EQ(ui->Camera()->renderType, CameraRenderType::Overlay);
            EXPECT_TRUE(Stacked(main, ui));
        } else {
            ASSERT_NE(main->TargetRenderTexture(), nullptr);
            EXPECT_EQ(main->TargetRenderTexture()->width(), c.width);
            EXPECT_EQ(main->TargetRenderTexture()->depth(), 32);
            EXPECT_EQ(main->Camera()->targetTexture.get(), main->TargetRenderTexture());
            EXPECT_EQ(ui->Camera()->renderType, CameraRenderType::Base);
            EXPECT_TRUE(main->CameraData()->cameraStack.empty());
        }
        EXPECT_EQ(main->Camera()->renderType, CameraRenderType::Base);
    }
}

TEST_F(CameraTest, TwoReducedSizesLeaveOneTargetOfTheSecond) {
    MakeUi();
    GameMainCamera* main = MakeMain();
    main->ApplyRenderSize({720, 1280});
    // A weak pointer keeps no ownership, so it expires only if the second apply let go of the last
    // reference to the first target.
    std::weak_ptr<engine::RenderTexture> first = main->Camera()->targetTexture;
    main->ApplyRenderSize({480, 853});
    EXPECT_TRUE(first.expired()) << "the first target is gone";
    ASSERT_NE(main->TargetRenderTexture(), nullptr);
    EXPECT_EQ(main->TargetRenderTexture()->width(), 480);
    EXPECT_EQ(main->TargetRenderTexture()->height(), 853);
    EXPECT_EQ(main->TargetRenderTexture()->name, "GameCameraTarget_480x853");
    EXPECT_FLOAT_EQ(main->Camera()->rect.width, 1.0f) << "the whole target";
}

TEST_F(CameraTest, EnablingTakesTheQualitySystemsSize) {
    // The quality level has to be in place before the cameras are made, since the main camera
    // takes its size as it is enabled and no ApplyRenderSize call follows here.
    Data(1);
    Quality();
    UICamera* ui = MakeUi();
    GameMainCamera* main = MakeMain();
    ASSERT_NE(main->TargetRenderTexture(), nullptr);
    EXPECT_EQ(main->TargetRenderTexture()->width(), 720);
    // Disabling undoes the off-screen setup: the target is released and the current camera is
    // cleared.
    main->gameObject()->SetActive(false);
    EXPECT_EQ(GameMainCamera::Current(), nullptr);
    EXPECT_EQ(main->Camera()->targetTexture, nullptr);
    EXPECT_EQ(ui->Camera()->renderType, CameraRenderType::Base);
}

TEST_F(CameraTest, ALevelWiderThanTheWindowRendersNatively) {
    engine::Screen::SetSize(540, 960);
    Data(1); // the 720 level
    Quality();
    UICamera* ui = MakeUi();
    GameMainCamera* main = MakeMain();
    EXPECT_EQ(main->TargetRenderTexture(), nullptr)
        << "720 pixels would cost more than the 540 the window has";
    EXPECT_TRUE(Stacked(main, ui));
}

TEST_F(CameraTest, TheQualitySystemResizesTheCurrentMainCamera) {
    Data(0);
    auto* q = Quality();
    MakeUi();
    GameMainCamera* main = MakeMain();
    EXPECT_EQ(main->TargetRenderTexture(), nullptr);
    engine::Time::SetTimeScale(1.0f);
    // 400 frames of 1/30 s make about 13.3 s at 30 frames per second, enough to drop from level 0
    // to level 1.
    Frames(400, 1.0f / 30.0f); // below 45 for more than 8 s
    EXPECT_EQ(q->CurrentQualityLevel(), 1);
    ASSERT_NE(main->TargetRenderTexture(), nullptr);
    EXPECT_EQ(main->TargetRenderTexture()->width(), 720);
}

TEST_F(CameraTest, OnlyOneOfEachAndEachNeedsACamera) {
    MakeUi();
    MakeMain();
    MakeMain("Second");
    MakeUi("SecondUi");
    auto* bare = engine::GameObject::Create("Bare");
    bare->AddComponent<GameMainCamera>();
    bare->AddComponent<UICamera>();
    const std::vector<std::string> expected = {"场景中只能存在一个主相机。冲突: MainCamera and Second",
                                               "只允许存在一个UICamera"};
    // The bare object may log more after these two, so only a minimum is required and the first
    // two are compared in order.
    ASSERT_GE(logged.size(), 2u);
    EXPECT_EQ(logged[0], expected[0]);
    EXPECT_EQ(logged[1], expected[1]);
    EXPECT_NE(std::find(logged.begin(), logged.end(), std::string("只允许存在一个UICamera")), logged.end());
    // Both current cameras have to step down first; otherwise the new components would count as
    // duplicates and not report their missing camera.
    GameMainCamera::Current()->gameObject()->SetActive(false);
    UICamera::Current()->gameObject()->SetActive(false);
    logged.clear();
    auto* bare2 = engine::GameObject::Create("Bare2");
    bare2->AddComponent<GameMainCamera>();
    bare2->AddComponent<UICamera>();
    ASSERT_EQ(logged.size(), 2u);
    EXPECT_EQ(logged[0], "主相机找不到camera Bare2");
    EXPECT_EQ(logged[1], "UICamera无法找到相机Bare2");
    EXPECT_EQ(GameMainCamera::Current(), nullptr);
}

TEST_F(CameraTest, ViewportsFollowTheScreenAtOnce) {
    engine::Screen::SetSize(540, 960);
    UICamera* ui = MakeUi();
    GameMainCamera* main = MakeMain();
    EXPECT_FLOAT_EQ(ui->Camera()->rect.width, 1.0f);
    engine::Screen::SetSize(1920, 1080);
    RunFrame();
    // The 9:16 column is 1080 × 0.5625 = 607.5 pixels wide, about 0.316 of 1920, which leaves
    // about 0.342 on each side. At 540 × 960 the window itself is 9:16, so the share is 1.
    const float column = 1080.0f * 0.5625f / 1920.0f;
    EXPECT_FLOAT_EQ(ui->Camera()->rect.width, column) << "the UI camera in the frame of the change";
    EXPECT_FLOAT_EQ(main->Camera()->rect.width, column) << "and the native main camera";
    EXPECT_FLOAT_EQ(main->Camera()->rect.x, (1.0f - column) / 2.0f);
    engine::Screen::SetSize(540, 960);
    RunFrame();
    EXPECT_FLOAT_EQ(ui->Camera()->rect.width, 1.0f) << "back to a portrait window: the whole screen";
    EXPECT_FLOAT_EQ(main->Camera()->rect.width, 1.0f);
    ui->gameObject()->SetActive(false);
    EXPECT_EQ(UICamera::Current(), nullptr);
}

} // namespace
