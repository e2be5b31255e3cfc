/*
 * Runs the Pointer3D prefab frame by frame and checks its needle from outside, through the angle,
 * the on/off state and the animator. The fixture loads the prefab, calls OnInit and OnShow, and
 * leaves the entity in a member that both tests share with the Frame helper. Frame updates the
 * pointer first and the engine second, so the tests depend on that helper to move the needle. One
 * test follows the full swing through the nested angle windows, the other a hide and the return
 * after it.
 */
#include "game/AssetTypes.h"
#include "game/car/components/Car3DPointerEntity.h"
#include "game/core/Framework.h"
#include "platform/app/EventComponent.h"
#include "platform/asset/AssetDatabase.h"
#include "platform/asset/SceneAsset.h"
#include "platform/engine/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PlayerLoop.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/ui/TextMesh.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Game::Car::Car3DPointerEntity;

// The shipped "Car/Pointer3D" template: its needle, windows, speed text and reappearance, run the
// way the entity manager runs a shown entity.
class Pointer3DTemplateTest : public ::testing::Test {
protected:
    static constexpr float kDt = 0.02f;

    void SetUp() override {
        engine::Runtime::Reset();
        Game::RegisterAssetTypes();
        engine::Scene::Create("Lv");
        auto* root = engine::GameObject::Create("Framework");
        root->AddComponent<fw::EventComponent>();
        root->AddComponent<Game::Framework>();
        engine::PlayerLoop::RunFrame(kDt);
        auto prefab = asset::AssetDatabase::Load<asset::Prefab>("Assets/Game/Entity/Car/Pointer3D.prefab");
        // A fatal failure in SetUp makes the test framework skip the test body, so the tests can
        // use the pointer without checking it again.
        ASSERT_NE(prefab, nullptr);
        pointer = prefab->Instantiate()->GetComponent<Car3DPointerEntity>();
        ASSERT_NE(pointer, nullptr);
        pointer->OnInit({});
        pointer->OnShow({});
    }
    void TearDown() override {
        engine::Runtime::Reset();
        asset::AssetDatabase::UnloadAll();
    }
    // One 0.02 s step. The entity's OnUpdate is called by hand here, so a bare RunFrame in a test
    // advances the engine without this call.
    void Frame() {
        pointer->OnUpdate(kDt, kDt);
        engine::PlayerLoop::RunFrame(kDt);
    }

    Car3DPointerEntity* pointer = nullptr;
};

TEST_F(Pointer3DTemplateTest, TheWindowsNestInsideTheSwingAndTheNeedleCrossesThemAll) {
    const auto& range = pointer->PointerAngleRange();
    const auto& good = pointer->GoodAngleRange();
    const auto& perfect = pointer->PerfectAngleRange();
    EXPECT_LT(range.min, good.min) << "Late at the ends";
    EXPECT_LT(good.min, perfect.min);
    EXPECT_LT(perfect.min, perfect.max);
    EXPECT_LT(perfect.max, good.max);
    EXPECT_LT(good.max, range.max);
    ASSERT_NE(pointer->PointerRoot(), nullptr);
    ASSERT_NE(pointer->SpeedShowText(), nullptr);
    ASSERT_NE(pointer->PointerAnimator(), nullptr);
    EXPECT_TRUE(pointer->IsOn());
    EXPECT_NEAR(pointer->PointerAngle(), range.min, 1e-3f) << "it starts at the range's start";

    // Extreme starting values let the first sample replace both. The starting angle is not
    // sampled, so the lowest value has to come from the needle's position after a step.
    float lowest = 1e9f, highest = -1e9f;
    bool perfectSeen = false;
    for (int i = 0; i < 150; ++i) { // 3 s: both ends and back
        Frame();
        const float a = pointer->PointerAngle();
        lowest = std::min(lowest, a);
        highest = std::max(highest, a);
        // The comparison is strict and made once per frame: a needle moving further in one step
        // than the window is wide could pass over it unseen.
        perfectSeen = perfectSeen || (perfect.min < a && a < perfect.max);
    }
    EXPECT_TRUE(perfectSeen) << "a step never jumps the Perfect window";
    // A tolerance this small means the needle lands on the ends of its range, rather than turning
    // back a step short or running past them.
    EXPECT_NEAR(lowest, range.min, 1e-3f);
    EXPECT_NEAR(highest, range.max, 1e-3f);
    EXPECT_EQ(pointer->SpeedShowText()->text(), "0 km/h") << "without a car";
}

TEST_F(Pointer3DTemplateTest, AfterAShiftTheNeedleHidesPlaysItsReappearanceAndComesBackAtTheStart) {
    // Moves the needle for 0.4 s first, so that being near the start again later is a result of
    // the reappearance.
    for (int i = 0; i < 20; ++i)
        Frame();
    pointer->HideAndReShow();
    EXPECT_FALSE(pointer->IsOn());
    EXPECT_FALSE(pointer->PointerRoot()->gameObject()->activeSelf());
    // Only the engine advances here, which lets the animator enter its state before it is read.
    engine::PlayerLoop::RunFrame(kDt);
    EXPECT_TRUE(pointer->PointerAnimator()->GetCurrentAnimatorStateInfo(0).IsName("Pointer3DMove"));
    // Adding 0.5 before the cast rounds to the nearest frame: a time of 0.5 s gives 25 even if the
    // division yields 24.999. The loop then runs one frame more as a margin.
    const int hiddenFrames = static_cast<int>(pointer->DisappearTime() / kDt + 0.5f);
    for (int i = 0; i < hiddenFrames + 1; ++i)
        Frame();
    EXPECT_TRUE(pointer->IsOn());
    EXPECT_TRUE(pointer->PointerRoot()->gameObject()->activeSelf());
    // Compared with the Good window rather than the exact start, because the needle may already
    // have moved in the spare frame.
    EXPECT_LT(pointer->PointerAngle(), pointer->GoodAngleRange().min) << "back near the range's start";
    // One more second, after which the animator must have left the move state by itself.
    for (int i = 0; i < 50; ++i)
        Frame();
    EXPECT_TRUE(pointer->PointerAnimator()->GetCurrentAnimatorStateInfo(0).IsName("Idle"))
        << "the reappearance plays once";
}

} // namespace
