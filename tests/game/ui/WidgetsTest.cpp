#include "game/ui/widgets/MultiClickInvoker.h"
#include "game/ui/widgets/TransformRotate.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PlayerLoop.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"
#include "platform/math/Quaternion.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class WidgetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Runtime::Reset();
        engine::Scene::Create("Gallery");
    }
    void TearDown() override { engine::Runtime::Reset(); }
};

TEST_F(WidgetsTest, MultiClickFiresOnTheSecondQuickClickAndALateClickStartsNoCount) {
    auto* invoker = engine::GameObject::Create("Secret")->AddComponent<Game::UI::MultiClickInvoker>();
    int fired = 0;
    invoker->OnClick().push_back([&] { ++fired; });

    invoker->HandleClick();
    EXPECT_EQ(invoker->ClickCount(), 1);
    engine::PlayerLoop::RunFrames(3, 0.5f); // 1.5 s later: too late
    invoker->HandleClick();
    EXPECT_EQ(invoker->ClickCount(), 0);
    engine::PlayerLoop::RunFrame(0.2f);
    invoker->HandleClick();
    EXPECT_EQ(invoker->ClickCount(), 1);
    EXPECT_EQ(fired, 0);
    engine::PlayerLoop::RunFrame(0.2f);
    invoker->HandleClick();
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(invoker->ClickCount(), 0);

    // Just inside the interval still counts; fewer than two clicks can never fire.
    invoker->HandleClick();
    engine::PlayerLoop::RunFrames(3, 0.33f);
    invoker->HandleClick();
    EXPECT_EQ(fired, 2);
    invoker->validClickTimes = 1;
    for (int i = 0; i < 5; ++i)
        invoker->HandleClick();
    EXPECT_EQ(fired, 2);
}

TEST_F(WidgetsTest, RotateTurnsAboutItsOwnAxisInScaledTime) {
    auto* spinner = engine::GameObject::Create("Spinner")->AddComponent<Game::UI::TransformRotate>();
    spinner->rotateSpeed = 90.0f;
    engine::PlayerLoop::RunFrame(0.0f); // starts
    engine::PlayerLoop::RunFrames(10, 0.1f);
    const math::Vector3 euler = spinner->transform()->localEulerAngles();
    EXPECT_NEAR(euler.z, 90.0f, 0.01f);
    EXPECT_NEAR(euler.x, 0.0f, 0.01f);

    auto* random = engine::GameObject::Create("Random");
    random->SetActive(false);
    auto* rotate = random->AddComponent<Game::UI::TransformRotate>();
    rotate->randomInitialRotation = true;
    rotate->rotateSpeed = 0.0f;
    random->SetActive(true);
    const float z = random->transform()->localEulerAngles().z;
    EXPECT_GE(z, 0.0f);
    EXPECT_LT(z, 360.0f);
}

} // namespace
