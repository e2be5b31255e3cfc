/*
 * Checks how a camera brain picks one of several virtual cameras, blends from the old one to the
 * new one and applies the result to its own object. Apart from the pure weight function, the tests
 * raise priorities, run frames and then read the brain's transform. Frame counts matter: the frame
 * that first sees a new winner has blend weight 0, and only the frames after it add blend time. So
 * with a blend of 1 s and frames of 0.1 s, six frames give weight 0.5.
 */
#include "platform/engine/Camera.h"
#include "platform/vcam/CameraBrain.h"
#include "platform/vcam/NoiseSettings.h"
#include "platform/vcam/VirtualCamera.h"

#include "tests/platform/engine/EngineTestSupport.h"

#include <memory>

namespace {

using enginetest::EngineTest;
using enginetest::Near;
using math::Vector3;
using vcam::BlendDefinition;
using vcam::CameraBrain;
using vcam::VirtualCamera;

class BrainTest : public EngineTest {
protected:
    VirtualCamera* Shot(const char* name, const Vector3& at, int priority) {
        auto* go = Make(name);
        // The object is placed before the camera component is added, so the component finds it in
        // its final place from the start.
        go->transform()->SetPosition(at);
        auto* cam = go->AddComponent<VirtualCamera>();
        cam->SetPriority(priority);
        return cam;
    }
    CameraBrain* Brain(BlendDefinition::Style style, float time) {
        auto* brain = Make("MainCamera")->AddComponent<CameraBrain>();
        // Cut has full weight from time 0, so the tests that cut pass a blend time of 0.
        brain->defaultBlend = {style, time};
        return brain;
    }
    static Vector3 Where(const CameraBrain* brain) { return brain->transform()->position(); }
};

TEST_F(BrainTest, ShowsTheHighestPriorityAndTiesGoToTheLatestRaised) {
    auto* brain = Brain(BlendDefinition::Style::Cut, 0.0f);
    auto* a = Shot("A", {1, 0, 0}, 10);
    auto* b = Shot("B", {2, 0, 0}, 20);
    Frame();
    EXPECT_EQ(brain->ActiveVirtualCamera(), b);
    EXPECT_TRUE(Near(Where(brain), {2, 0, 0}));

    a->SetPriority(30);
    Frame();
    EXPECT_EQ(brain->ActiveVirtualCamera(), a);
    EXPECT_TRUE(Near(Where(brain), {1, 0, 0})) << "a cut shows the new camera in the same frame";

    b->SetPriority(30);
    Frame();
    EXPECT_EQ(brain->ActiveVirtualCamera(), b) << "equal priorities: the one raised last wins";

    // With b disabled, a at 30 is the only enabled camera left, although b keeps its equal
    // priority.
    b->SetEnabled(false);
    Frame();
    EXPECT_EQ(brain->ActiveVirtualCamera(), a);
}

TEST_F(BrainTest, EaseInOutBlendWeightsOverTime) {
    auto* brain = Brain(BlendDefinition::Style::EaseInOut, 1.0f);
    Shot("A", {0, 0, 0}, 100);
    auto* b = Shot("B", {10, 0, 0}, 0);
    Frame();
    EXPECT_FALSE(brain->IsBlending()) << "the first camera is shown at once";

    b->SetPriority(200);
    const float frame = 0.0625f; // exact in binary, so 16 frames are exactly the blend's second
    // (frames to run, expected weight 3t² − 2t³); the first is the frame that sees the switch.
    struct Step {
        int frames;
        float weight;
    };
    // The frame counts add up: after the switch frame, 8, 12 and 14 frames give t = 0.5, 0.75 and
    // 0.875. At t = 0.75 the weight is 3 × 0.5625 − 2 × 0.421875 = 0.84375.
    const Step steps[] = {{1, 0.0f}, {8, 0.5f}, {4, 0.84375f}, {2, 0.95703125f}};
    for (const Step& s : steps) {
        Frames(s.frames, frame);
        ASSERT_TRUE(brain->IsBlending());
        EXPECT_NEAR(brain->ActiveBlendWeight(), s.weight, 1e-3f);
        // The shots stand at x = 0 and x = 10, so the brain's x is ten times the weight.
        EXPECT_NEAR(Where(brain).x, 10.0f * s.weight, 1e-3f);
    }
    // 16 frames after the switch frame make the second: over.
    Frames(2, frame);
    EXPECT_FALSE(brain->IsBlending());
    // The weight reads 1 when no blend is running.
    EXPECT_FLOAT_EQ(brain->ActiveBlendWeight(), 1.0f);
    EXPECT_TRUE(Near(Where(brain), {10, 0, 0}));
}

TEST_F(BrainTest, BlendStylesShapeTheWeight) {
    using S = BlendDefinition::Style;
    struct Case {
        S style;
        float t, weight;
    };
    // The ease-in value fits t² and the ease-out value 1 − (1 − t)². The last case checks that
    // time past the end is clamped: at t = 2 the ease-in-out polynomial would give 12 − 16 = −4
    // instead of 1.
    const Case cases[] = {
        {S::Cut, 0.0f, 1.0f},      {S::Linear, 0.25f, 0.25f},       {S::EaseIn, 0.5f, 0.25f},
        {S::EaseOut, 0.5f, 0.75f}, {S::EaseInOut, 0.25f, 0.15625f}, {S::EaseInOut, 2.0f, 1.0f}};
    for (const Case& c : cases)
        EXPECT_NEAR(BlendDefinition::Weight(c.style, c.t), c.weight, 1e-6f) << static_cast<int>(c.style);
}

TEST_F(BrainTest, OutgoingCameraKeepsMovingDuringTheBlend) {
    auto* brain = Brain(BlendDefinition::Style::Linear, 1.0f);
    auto* target = Make("Car");
    auto* a = Shot("A", {0, 0, 0}, 100);
    a->follow = target->transform();
    a->followOffset = {0, 0, 0};
    auto* b = Shot("B", {0, 0, 0}, 0);
    // This frame makes A the live camera. Without it B would be the first camera shown and there
    // would be no blend.
    Frame(0.1f);
    b->SetPriority(200);
    Frame(0.1f); // switch frame, weight 0
    // The target moves only once the blend has begun. A outgoing state frozen at the switch would
    // leave the brain at z = 0, while a live one gives half of 100.
    target->transform()->SetPosition({0, 0, 100});
    Frames(5, 0.1f); // weight 0.5
    EXPECT_EQ(brain->BlendingFrom(), a);
    EXPECT_NEAR(Where(brain).z, 50.0f, 1e-3f) << "half of the outgoing camera's new place";
}

TEST_F(BrainTest, ABlendBetweenShotsOfOneTargetKeepsAimingAtIt) {
    auto* brain = Brain(BlendDefinition::Style::Linear, 1.0f);
    auto* car = Make("Car");
    car->transform()->SetPosition({0, 0, 20});
    auto* behind = Shot("Behind", {0, 3, 10}, 100);
    auto* beside = Shot("Beside", {20, 3, 22}, 0);
    behind->lookAt = car->transform();
    beside->lookAt = car->transform();
    Frame(0.0625f);
    beside->SetPriority(200);
    // Covers the switch frame and 15 more, so weights from 0 to 15/16. Every step is checked
    // because blending the two rotations on their own could look right at both ends and still miss
    // the car in between. A dot product of 0.9999 allows about 0.8 degrees.
    for (int i = 0; i < 16; ++i) {
        Frame(0.0625f);
        const Vector3 toCar = (car->transform()->position() - Where(brain)).normalized();
        EXPECT_GT(Vector3::Dot(brain->transform()->forward(), toCar), 0.9999f) << "frame " << i;
    }
}

TEST_F(BrainTest, AShakingShotBlendsOutWithoutAJump) {
    auto* brain = Brain(BlendDefinition::Style::EaseInOut, 1.0f);
    auto* car = Make("Car");
    auto* shaky = Shot("Shaky", {0, 2, -8}, 100);
    auto* calm = Shot("Calm", {8, 2, 0}, 0);
    shaky->lookAt = car->transform();
    calm->lookAt = car->transform();
    auto profile = std::make_shared<vcam::NoiseSettings>();
    profile->orientation.push_back({{2.0f, 3.0f}, {1.5f, 3.0f}, {1.0f, 2.0f}});
    shaky->SetNoiseProfile(profile);
    // Lets the noise run for half a second, so the switch happens in the middle of the shake.
    Frames(10, 0.05f);
    calm->SetPriority(200);
    Frame(0.05f); // the switch frame: weight 0, the shaking shot as it is this frame
    EXPECT_TRUE(enginetest::SameRotation(brain->transform()->rotation(), shaky->state().rotation, 0.01f));
    // Twenty frames of 0.05 s make up the blend's second, so the brain should now match the calm
    // shot.
    Frames(20, 0.05f);
    EXPECT_TRUE(enginetest::SameRotation(brain->transform()->rotation(), calm->state().rotation, 0.01f));
}

TEST_F(BrainTest, InterruptedBlendStartsFromWhatIsOnScreen) {
    auto* brain = Brain(BlendDefinition::Style::Linear, 1.0f);
    Shot("A", {0, 0, 0}, 100);
    auto* b = Shot("B", {10, 0, 0}, 0);
    auto* c = Shot("C", {10, 10, 0}, 0);
    Frame(0.1f);
    b->SetPriority(200);
    Frames(6, 0.1f); // weight 0.5: at (5, 0, 0)
    ASSERT_TRUE(Near(Where(brain), {5, 0, 0}));
    c->SetPriority(300);
    // Interrupting costs no time step: the running blend would have moved on to x = 6 in this
    // frame, but the new blend starts at weight 0 from the last place shown, x = 5.
    Frame(0.1f);
    EXPECT_EQ(brain->BlendingFrom(), nullptr) << "a picture, not a camera";
    EXPECT_TRUE(Near(Where(brain), {5, 0, 0})) << "no jump when the blend is interrupted";
    // Half of the way from the frozen (5, 0, 0) to C at (10, 10, 0) is (7.5, 5, 0).
    Frames(5, 0.1f);
    EXPECT_TRUE(Near(Where(brain), {7.5f, 5, 0}));
}

TEST_F(BrainTest, ADestroyedLiveCameraBlendsFromItsLastPicture) {
    auto* brain = Brain(BlendDefinition::Style::Linear, 1.0f);
    auto* a = Shot("A", {0, 0, 0}, 100);
    Shot("B", {10, 0, 0}, 50);
    Frame(0.1f);
    // B has the lower priority, so it can take over only when a is gone. The brain must then blend
    // from a stored state, as the camera itself no longer exists.
    engine::Object::Destroy(a->gameObject());
    Frame(0.1f);     // a is released at the end of this frame
    Frames(6, 0.1f); // the switch frame, then half of the blend
    EXPECT_TRUE(brain->IsBlending());
    EXPECT_TRUE(Near(Where(brain), {5, 0, 0}));
}

TEST_F(BrainTest, LookAtAndFollowPlaceTheShot) {
    auto* brain = Brain(BlendDefinition::Style::Cut, 0.0f);
    auto* car = Make("Car");
    car->transform()->SetPosition({0, 0, 20});
    car->transform()->SetEulerAngles({0, 90, 0}); // heading +X
    auto* cam = Shot("Follow", {0, 0, 0}, 10);
    cam->follow = car->transform();
    cam->lookAt = car->transform();
    cam->followOffset = {0, 2, -6};
    Frame();
    // Behind the car along its heading: 6 m towards −X, 2 m up.
    EXPECT_TRUE(Near(Where(brain), {-6, 2, 20}));
    const Vector3 forward = brain->transform()->forward();
    // From the camera at (−6, 2, 20) to the car at (0, 0, 20) is (6, −2, 0), so the aim is worked
    // out after follow has moved the shot, not from where the shot was created.
    EXPECT_TRUE(Near(forward, (Vector3{6, -2, 0}).normalized()));
    EXPECT_TRUE(Near(cam->transform()->position(), {-6, 2, 20})) << "the shot's own transform follows";
}

TEST_F(BrainTest, NoiseShakesWithinItsAmplitudeAndStopsWhenCleared) {
    auto* brain = Brain(BlendDefinition::Style::Cut, 0.0f);
    auto* cam = Shot("Start", {0, 1, 0}, 10);
    auto profile = std::make_shared<vcam::NoiseSettings>();
    vcam::NoiseSettings::TransformNoiseParams layer;
    // The second number of each pair is the amplitude, which bounds the offset on that axis. The z
    // axis is not set, and the loop expects exactly no movement there.
    layer.x = {3.0f, 0.2f};
    layer.y = {2.0f, 0.1f};
    profile->position.push_back(layer);
    cam->SetNoiseProfile(profile);
    float largest = 0.0f;
    for (int i = 0; i < 120; ++i) {
        Frame();
        const Vector3 off = Where(brain) - Vector3{0, 1, 0};
        EXPECT_LE(std::fabs(off.x), 0.2f + 1e-5f);
        EXPECT_LE(std::fabs(off.y), 0.1f + 1e-5f);
        EXPECT_EQ(off.z, 0.0f);
        // Keeps the largest swing, because noise that stayed at zero would pass the upper bounds
        // above.
        largest = std::max(largest, std::fabs(off.x));
    }
    EXPECT_GT(largest, 0.02f) << "the camera actually shakes";
    EXPECT_TRUE(Near(cam->transform()->position(), {0, 1, 0})) << "shake stays off the shot's transform";
    cam->SetNoiseProfile(nullptr);
    Frame();
    EXPECT_TRUE(Near(Where(brain), {0, 1, 0}, 1e-6f));
}

TEST_F(BrainTest, TheCamerasFieldOfViewFollowsTheBlend) {
    auto* brain = Brain(BlendDefinition::Style::Linear, 1.0f);
    // The real camera sits on the brain's own object, and the brain writes the blended field of
    // view to it.
    auto* camera = brain->gameObject()->AddComponent<engine::Camera>();
    auto* wide = Shot("Wide", {0, 0, 0}, 10);
    wide->fieldOfView = 80.0f;
    auto* narrow = Shot("Narrow", {0, 0, 0}, 0);
    narrow->fieldOfView = 40.0f;
    Frame(0.0625f);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 80.0f);
    narrow->SetPriority(20);
    Frames(9, 0.0625f); // the switch frame, then half the blend
    // Eight frames of 0.0625 s after the switch frame give exactly 0.5, halfway between 80 and 40.
    EXPECT_FLOAT_EQ(camera->fieldOfView, 60.0f);
}

TEST_F(BrainTest, NoCameraLeavesTheRealCameraWhereItIs) {
    auto* brain = Brain(BlendDefinition::Style::EaseInOut, 1.0f);
    // An unusual position, so a brain that reset its transform to the origin would be noticed.
    brain->transform()->SetPosition({3, 4, 5});
    Frame();
    EXPECT_EQ(brain->ActiveVirtualCamera(), nullptr);
    EXPECT_TRUE(Near(Where(brain), {3, 4, 5}));
}

} // namespace
