#include "app/showcase/ShowcaseDriver.h"
#include "app/showcase/ShowcaseScene.h"
#include "game/AssetTypes.h"
#include "game/camera/GameMainCamera.h"
#include "game/car/CarEntity.h"
#include "game/car/components/Car3DPointerEntity.h"
#include "game/car/components/CarGearBox.h"
#include "game/car/components/CarNo2Consumer.h"
#include "game/car/components/CarPointerControl3D.h"
#include "game/car/effects/CarBurningTire.h"
#include "game/car/effects/CarNO2FX.h"
#include "game/car/effects/CarShiftFX.h"
#include "platform/asset/AssetDatabase.h"
#include "platform/asset/SceneAsset.h"
#include "platform/engine/Input.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Screen.h"
#include "platform/task/Scheduler.h"
#include "platform/vcam/CameraBrain.h"
#include "platform/vcam/VirtualCamera.h"
#include "tests/platform/render/RenderTestSupport.h"

#include <functional>

namespace {

using Game::Car::CarEntity;
using Stage = app::ShowcaseDriver::Stage;

// The showcase scene file plays on the real renderer, off-screen at 540 × 960, with the types the
// game binary registers; taps are queued as the window would deliver them. GR_SHOT_DIR=/tmp/shots
// keeps the frames it looks at.
class ShowcaseTest : public rendertest::PixelTest {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override {
        PixelTest::SetUp();
        if (IsSkipped()) return;
        engine::Input::Install();
        task::Scheduler::Install();
        Game::RegisterAssetTypes();
        app::RegisterShowcaseTypes();
        auto file = asset::AssetDatabase::Load<asset::SceneAsset>("Assets/Game/Scene/Showcase.scene");
        ASSERT_NE(file, nullptr);
        file->Build(*engine::Scene::GetActive());
        brain = engine::Camera::main()->GetComponent<vcam::CameraBrain>();
        driver = Find<app::ShowcaseDriver>("ShowcaseRace");
        ASSERT_NE(driver, nullptr);
    }
    void TearDown() override {
        PixelTest::TearDown();
        asset::AssetDatabase::UnloadAll();
    }
    void Play(float seconds) {
        engine::PlayerLoop::RunFrames(static_cast<int>(seconds * 60.0f + 0.5f), kFrame);
    }
    // Frames until `done` holds, at most `seconds` of them; whether it held.
    bool PlayUntil(const std::function<bool()>& done, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0f) && !done(); ++i)
            engine::PlayerLoop::RunFrame(kFrame);
        return done();
    }
    static void Press(engine::PointerEventType type) { engine::Input::Queue({type, 0, {270.0f, 400.0f}}); }
    void Tap() {
        Press(engine::PointerEventType::Down);
        Play(0.05f);
        Press(engine::PointerEventType::Up);
        Play(0.05f);
    }
    template <class T>
    static T* Find(const char* name) {
        engine::GameObject* go = engine::Scene::GetActive()->Find(name);
        return go ? go->GetComponent<T>() : nullptr;
    }
    template <class T>
    T* CarComponent() const {
        CarEntity* car = driver->car();
        return car ? car->GetComponent<T>(T::UniqueId()) : nullptr;
    }
    static int Emitting(const Game::Car::FxProperty::ParticleList& list) {
        int n = 0;
        for (const auto& fx : list)
            n += fx && fx->isEmitting() ? 1 : 0;
        return n;
    }
    // Mean brightness of a box of the screen (pixels from the bottom left, ends excluded).
    float MeanLuma(int x0, int y0, int x1, int y1) const {
        float sum = 0.0f;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                sum += Luma(At(x, y));
        return sum / static_cast<float>((x1 - x0) * (y1 - y0));
    }
    // Share of the screen's pixels that are the car's red.
    float RedShare() const {
        int red = 0;
        for (const auto& p : pixels)
            red += rendertest::Reddish(p) ? 1 : 0;
        return static_cast<float>(red) / static_cast<float>(pixels.size());
    }

    vcam::CameraBrain* brain = nullptr;
    app::ShowcaseDriver* driver = nullptr;
};

// The whole run a player makes: the car waits on the start line, a tap starts the burnout, taps on
// the needle's green shift it up five times, the drive ends at the chequered line and a hold burns
// NO2; at the end of the road the car is back on the start line, its components let go of.
TEST_F(ShowcaseTest, ATapStartsTheBurnoutTapsShiftAndAHoldBurnsNO2WhileTheCameraFollows) {
    ASSERT_NE(brain, nullptr);
    auto* follow = Find<vcam::VirtualCamera>("FollowCamera");
    auto* side = Find<vcam::VirtualCamera>("DollyCamera");
    ASSERT_TRUE(PlayUntil([&] { return driver->stage() == Stage::Ready; }, 2.0f)) << "the car is shown";
    CarEntity* car = driver->car();
    ASSERT_NE(car, nullptr);
    Play(1.0f);
    EXPECT_NEAR(car->transform()->position().z, 0.0f, 0.05f) << "held on the start line";
    EXPECT_EQ(brain->ActiveVirtualCamera(), follow);
    EXPECT_EQ(follow->follow.get(), car->transform());

    RenderFrame();
    Save("showcase_ready");
    EXPECT_GT(RedShare(), 0.01f) << "the red car is in the follow shot";
    const float roadBehind = MeanLuma(120, 330, 420, 420);

    Tap();
    ASSERT_EQ(driver->stage(), Stage::Countdown);
    Play(1.5f);
    ASSERT_NE(CarComponent<Game::Car::CarBurningTire>(), nullptr);
    const auto& fx = car->CarFX();
    EXPECT_EQ(Emitting(fx.TireSmoke()), 2) << "the rear tyres smoke";
    EXPECT_EQ(Emitting(fx.ExhaustSmoke()), 2);
    EXPECT_NEAR(car->transform()->position().z, 0.0f, 0.05f) << "still on the line";
    RenderFrame();
    Save("showcase_burnout");
    EXPECT_GT(MeanLuma(120, 330, 420, 420), roadBehind + 15.0f)
        << "light smoke over the dark road behind the car";

    ASSERT_TRUE(PlayUntil([&] { return driver->stage() == Stage::Boost; }, 2.0f));
    EXPECT_EQ(CarComponent<Game::Car::CarBurningTire>(), nullptr);
    EXPECT_EQ(Emitting(fx.TireSmoke()), 0);
    // Shift on the green: wait for the needle to be inside the Perfect window, then tap.
    auto* control = CarComponent<Game::Car::CarPointerControl3D>();
    ASSERT_NE(control, nullptr);
    for (int shift = 0; shift < 5; ++shift) {
        SCOPED_TRACE(shift);
        ASSERT_TRUE(
            PlayUntil([&] { return control->GetShiftType() == Game::Car::ShiftType::Perfect; }, 3.0f));
        Tap();
        EXPECT_EQ(driver->perfectShifts(), shift + 1);
        EXPECT_EQ(Emitting(fx.TireFlame()), 4) << "the flash";
        if (shift == 2) {
            RenderFrame();
            Save("showcase_shift");
        }
    }
    ASSERT_TRUE(PlayUntil([&] { return driver->stage() == Stage::Coast; }, 12.0f));
    EXPECT_GE(driver->lastStretchSeconds(), 8.0f);
    EXPECT_LE(driver->lastStretchSeconds(), 15.0f);
    EXPECT_EQ(CarComponent<Game::Car::CarGearBox>(), nullptr);
    EXPECT_EQ(CarComponent<Game::Car::CarShiftFX>(), nullptr);
    EXPECT_NE(CarComponent<Game::Car::CarNo2Consumer>(), nullptr);

    Press(engine::PointerEventType::Down);
    Play(0.8f);
    auto* no2 = CarComponent<Game::Car::CarNO2FX>();
    ASSERT_NE(no2, nullptr);
    EXPECT_TRUE(no2->IsFxPlaying());
    EXPECT_EQ(Emitting(fx.NO2Exhaust()), 2);
    EXPECT_EQ(brain->ActiveVirtualCamera(), side) << "the coast shot";
    RenderFrame();
    Save("showcase_no2");
    EXPECT_GT(RedShare(), 0.005f) << "the coast shot looks at the car";
    Press(engine::PointerEventType::Up);
    ASSERT_TRUE(PlayUntil([&] { return !no2->IsFxPlaying(); }, 1.0f));

    ASSERT_TRUE(PlayUntil([&] { return driver->resets() == 1 && driver->stage() == Stage::Ready; }, 15.0f))
        << "back on the start line at the end of the road";
    EXPECT_NE(driver->car(), nullptr);
    EXPECT_NEAR(driver->car()->transform()->position().z, 0.0f, 0.05f);
    EXPECT_EQ(driver->car()->GetComponent<Game::Car::CarNo2Consumer>(Game::Car::CarNo2Consumer::UniqueId()),
              nullptr);
    EXPECT_EQ(driver->perfectShifts(), 0) << "a new run";
}

// A wide window with the scene drawn off-screen at a reduced size: the picture lands in the 9:16
// column, the bars beside it stay dark, and a resize moves the column in the same frame.
TEST_F(ShowcaseTest, AReducedSizeIsCopiedIntoTheColumnOfAWideWindow) {
    auto* main = Game::GameCamera::GameMainCamera::Current();
    ASSERT_NE(main, nullptr);
    engine::Screen::SetSize(960, 540);
    Play(1.0f);
    main->ApplyRenderSize({180, 320});
    Play(0.1f);
    RenderFrame();
    Save("showcase_wide_offscreen");
    ASSERT_EQ(width, 960);
    const int columnLeft = (960 - 304) / 2; // 540 × 0.5625 = 303.75 wide
    EXPECT_LT(Luma(At(columnLeft / 2, 270)), 40.0f) << "left bar";
    EXPECT_LT(Luma(At(960 - columnLeft / 2, 270)), 40.0f) << "right bar";
    EXPECT_GT(Luma(At(480, 500)), 100.0f) << "the sky at the top of the column";
}

} // namespace
