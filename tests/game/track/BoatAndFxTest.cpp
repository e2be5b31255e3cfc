/*
 * Steps boats and a car's water effects through fixed frames and compares positions, particle
 * states and camera settings with values worked out by hand. The boat tests configure a BoatMove
 * through its field visitor and let the player loop move the boat. The water effect tests attach a
 * CarWaterAreaFX, normally after the CarWaterDetector its step depends on, then place the car and
 * run one component step. The last tests check the projection matrix and the material slots on
 * their own, without a scene.
 */
#include "WaterTestSupport.h"

#include "game/track/BoatMove.h"
#include "game/track/CarWaterAreaFX.h"
#include "game/track/CarWaterDetector.h"
#include "platform/engine/Material.h"
#include "platform/engine/RenderTexture.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Quaternion.h"

using Game::Car::CarWaterAreaFX;
using Game::Car::CarWaterDetector;
using Game::Level::BoatMove;
using math::Quaternion;
using math::Vector3;

namespace water_test {
namespace {

// Fifty frames make one second, so Frames(50) at 4 m/s moves a boat 4 m.
constexpr float kFrame = 1.0f / 50.0f;

class BoatMoveTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The scene is created after the reset, so the boat and its mover start in a world that
        // holds nothing else.
        engine::Runtime::Reset();
        engine::Scene::Create("Boats");
    }
    void TearDown() override { engine::Runtime::Reset(); }

    // A boat at `position` facing `yaw` degrees, run by a BoatMove with one config.
    engine::Transform* Boat(const Vector3& position, float yaw, float maxVelocity, float movingTime,
                            const math::AnimationCurve& curve) {
        auto* boat = engine::GameObject::Create("Boat");
        boat->transform()->SetPositionAndRotation(position, Quaternion::Euler(0.0f, yaw, 0.0f));
        Game::Level::BoatMoveConfig config(boat->transform());
        // Sets the config's values by field name through Visit. The float overload leaves a field
        // with another name as it is, while the curve overload fills any curve field it is given.
        // The using line brings back the base class overloads that these two would otherwise hide.
        struct Tuning final : engine::FieldVisitor {
            float maxVelocity, movingTime;
            const math::AnimationCurve* curve;
            void Field(std::string_view name, float& value) override {
                if (name == "MaxVelocity") value = maxVelocity;
                if (name == "MovingTime") value = movingTime;
            }
            void Field(std::string_view, math::AnimationCurve& value) override { value = *curve; }
            using engine::FieldVisitor::Field;
        } tuning;
        tuning.maxVelocity = maxVelocity;
        tuning.movingTime = movingTime;
        tuning.curve = &curve;
        config.Visit(tuning);
        // The mover sits on an object of its own, not on the boat. The config goes in last because
        // push_back stores a copy: tuning it afterwards would not reach the mover.
        mover = engine::GameObject::Create("Boats")->AddComponent<BoatMove>();
        mover->BoatMoveConfigs().push_back(config);
        return boat->transform();
    }
    static void Frames(int n) { engine::PlayerLoop::RunFrames(n, kFrame); }

    BoatMove* mover = nullptr;
};

TEST_F(BoatMoveTest, ABoatRunsAlongItsOwnForwardForItsTimeThenStays) {
    // Facing +X at 4 m/s for 2 s.
    engine::Transform* boat =
        Boat({0.0f, 0.0f, 50.0f}, 90.0f, 4.0f, 2.0f, math::AnimationCurve::Constant(0, 1, 1));
    EXPECT_EQ(mover->BoatMoveConfigs()[0].StartPoint(), Vector3(0.0f, 0.0f, 50.0f));
    Frames(50);
    // One frame covers 4 * 0.02 = 0.08 m, so the tolerance of 0.1 allows for one frame more or
    // less.
    EXPECT_NEAR(boat->position().x, 4.0f, 0.1f);
    EXPECT_NEAR(boat->position().z, 50.0f, 1e-3f);
    Frames(75); // 2.5 s: the run is over
    const Vector3 end = boat->position();
    EXPECT_NEAR(end.x, 8.0f, 0.1f);
    Frames(50);
    // Exact equality is intended: once its time is over the boat must not be moved at all, not
    // even by a rounding error.
    EXPECT_EQ(boat->position(), end);
}

TEST_F(BoatMoveTest, TheRaceStartAndARestartRunTheBoatsAgainFromWhereTheyAre) {
    engine::Transform* boat =
        Boat({0.0f, 0.0f, 0.0f}, 0.0f, 4.0f, 2.0f, math::AnimationCurve::Constant(0, 1, 1));
    // 150 frames are 3 s against a run of 2 s, so every run in this test has ended before its
    // position is read.
    Frames(150); // the run before the race is long over
    const float before = boat->position().z;
    EXPECT_NEAR(before, 8.0f, 0.1f);

    mover->OnRaceStarted();
    // The race start sets the clock back to 0. With the old time left in place the 2 s would count
    // as used up and the boat would stay at 8 m.
    EXPECT_FLOAT_EQ(mover->MovingTime(), 0.0f);
    Frames(150);
    EXPECT_NEAR(boat->position().z, before + 8.0f, 0.1f);

    // A restart is not put back: the boat runs on from where it stopped.
    mover->OnRaceStartReload();
    Frames(150);
    // Measured from the end of the first run: two more runs of 8 m. The tolerance is wider because
    // the frame error of both runs adds up.
    EXPECT_NEAR(boat->position().z, before + 16.0f, 0.15f);
}

TEST_F(BoatMoveTest, TheVelocityCurveShapesTheRun) {
    // Speeding up from 0 to 4 m/s over 2 s covers 4 m.
    engine::Transform* boat =
        Boat({0.0f, 0.0f, 0.0f}, 0.0f, 4.0f, 2.0f, math::AnimationCurve::Linear(0, 0, 1, 1));
    Frames(150);
    // The curve is read over the fraction of the run, not over seconds. Read in seconds and held
    // at 1, it would reach full speed after 1 s and cover 2 + 4 = 6 m.
    EXPECT_NEAR(boat->position().z, 4.0f, 0.1f);
}

TEST_F(BoatMoveTest, ARunOfNoTimeDoesNotMove) {
    engine::Transform* boat =
        Boat({1.0f, 0.0f, 2.0f}, 0.0f, 4.0f, 0.0f, math::AnimationCurve::Constant(0, 1, 1));
    Frames(10);
    EXPECT_EQ(boat->position(), Vector3(1.0f, 0.0f, 2.0f));
    // With a moving time of 0 the fraction of the run would be 0 / 0, and a NaN in the position
    // would make the boat unusable from then on.
    EXPECT_FALSE(std::isnan(boat->position().z));
}

class WaterFxTest : public WaterFixture {
protected:
    // Adds the detector first, so it is already on the car when the effect is attached. The last
    // fixture test adds the effect alone to show what happens without it.
    CarWaterAreaFX* AddFx() {
        car->AddComponent(new CarWaterDetector());
        auto* fx = new CarWaterAreaFX();
        car->AddComponent(fx);
        return fx;
    }
    // True only when all effects emit. A false result therefore means that at least one is off,
    // not that all of them are.
    bool EffectsEmitting() const {
        for (engine::ParticleSystem* e : effects) {
            if (!e->isEmitting()) return false;
        }
        return true;
    }
};

TEST_F(WaterFxTest, TheEffectCameraIsOnExactlyWhileAttached) {
    EXPECT_FALSE(fxCamera->enabled()); // the area turns it off when the level has loaded
    auto* smoke = engine::GameObject::Create("Smoke")->AddComponent<engine::ParticleSystem>();
    smoke->Play();
    // Must be registered before AddFx, because attaching the effect is what stops the car's smoke.
    car->smoke.push_back(smoke);

    CarWaterAreaFX* fx = AddFx();
    EXPECT_FALSE(smoke->isEmitting());
    EXPECT_TRUE(fxCamera->enabled());
    ASSERT_NE(fx->WaterSurfaceRenderTexture(), nullptr);
    // The camera draws into the same texture that the water material reads below, which is how the
    // effect gets onto the surface.
    EXPECT_EQ(fxCamera->targetTexture.get(), fx->WaterSurfaceRenderTexture());
    EXPECT_EQ(fx->WaterSurfaceRenderTexture()->width(), 256);
    EXPECT_EQ(fx->WaterSurfaceRenderTexture()->height(), 1024);
    EXPECT_EQ(fx->WaterSurfaceRenderTexture()->depth(), 32);
    EXPECT_EQ(waterMesh->material()->GetTexture(CarWaterAreaFX::TextureProperty),
              fx->WaterSurfaceRenderTexture());

    // Removal has to undo all of it. A camera or material still holding the texture would go on
    // using it after the effect has gone.
    car->RemoveComponent(CarWaterAreaFX::UniqueId());
    EXPECT_FALSE(fxCamera->enabled());
    EXPECT_EQ(fxCamera->targetTexture, nullptr);
    EXPECT_EQ(waterMesh->material()->GetTexture(CarWaterAreaFX::TextureProperty), nullptr);
}

TEST_F(WaterFxTest, SurfaceAndSprayPlayOnlyWithinTheRangeAndStartOrStopOnChanges) {
    AddFx();
    auto* fx = car->GetComponent<CarWaterAreaFX>(CarWaterAreaFX::UniqueId());
    // The steps run in order on one car, so each also tests the change from the one before: on to
    // on, on to off, off to off, then on again. The upper bound belongs to the range, so a height
    // of exactly 1.0 still plays.
    struct Step {
        const char* name;
        float height; // above the surface, m
        bool playing;
    };
    // The fixture's range is [-1, 1].
    const Step steps[] = {
        {"0.5 above", 0.5f, true},  {"at the top of the range", 1.0f, true},
        {"1.5 above", 1.5f, false}, {"still 1.5 above", 1.5f, false},
        {"back down", -0.5f, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        Place({2.0f, s.height, 60.0f}, {0.0f, 0.0f, 30.0f});
        ComponentStep();
        EXPECT_EQ(fx->PlayingWaterFx(), s.playing);
        EXPECT_EQ(EffectsEmitting(), s.playing);
        if (!s.playing) {
            // EffectsEmitting is already false when a single effect has stopped, so each one is
            // checked here.
            for (engine::ParticleSystem* e : effects)
                EXPECT_FALSE(e->isEmitting());
        }
    }
    // Placed by the car: the surface effect half a metre ahead, the sprays beside the rear parts.
    const Vector3 surface = effects[0]->transform()->position();
    // The last step left the car at (2, -0.5, 60), which the positions below are measured from:
    // the surface effect's z is 60 + 0.5.
    EXPECT_FLOAT_EQ(surface.x, 2.0f);
    EXPECT_FLOAT_EQ(surface.z, 60.5f);
    const Vector3 left = car->leftRear->position();
    EXPECT_EQ(effects[1]->transform()->position(), Vector3(left.x + 1.0f, left.y - 0.5f, left.z + 1.5f));
    const Vector3 right = car->rightRear->position();
    EXPECT_EQ(effects[2]->transform()->position(), Vector3(right.x - 1.0f, right.y - 0.5f, right.z + 1.5f));
    // The camera follows the car over the surface: size 10 puts it 5 m behind.
    EXPECT_EQ(fxCamera->transform()->position(), Vector3(2.0f, -5.0f, 55.0f));
}

TEST_F(WaterFxTest, AnEmptyRangeNeverPlays) {
    Wire wire;
    // The minimum 1 lies above the maximum -1, so no height can meet both bounds. The heights
    // tried include both ends, where an inclusive comparison on one side alone would let the
    // effect play.
    wire.ranges["waterSurfaceFxShowRangeToWaterSurface"] = {1.0f, -1.0f};
    area->Visit(wire);
    CarWaterAreaFX* fx = AddFx();
    for (float height : {0.0f, 1.0f, -1.0f, 0.5f}) {
        Place({0.0f, height, 60.0f}, {0.0f, 0.0f, 30.0f});
        ComponentStep();
        EXPECT_FALSE(fx->PlayingWaterFx()) << height;
    }
}

TEST_F(WaterFxTest, WithoutAWaterDetectorTheStepIsSkipped) {
    auto* fx = new CarWaterAreaFX();
    car->AddComponent(fx);
    // Taken before the step, because a step that was not skipped would move the camera after the
    // car.
    const Vector3 cameraAt = fxCamera->transform()->position();
    Place({0.0f, 0.0f, 60.0f}, {0.0f, 0.0f, 30.0f});
    ComponentStep();
    EXPECT_FALSE(fx->PlayingWaterFx());
    EXPECT_EQ(fxCamera->transform()->position(), cameraAt);
}

TEST(WaterFxProjection, MapsTheCamerasViewOntoTheTexture) {
    // Size 10 and aspect 0.25: camera-space X spans [-2.5, 2.5], Y spans [-10, 10].
    const math::Matrix4x4 m = CarWaterAreaFX::WorldToFxUv(math::Matrix4x4::identity, 10.0f, 0.25f);
    // u = x / (2 * 10 * 0.25) + 0.5 and v = y / (2 * 10) + 0.5. For x = 2.5 that is 0.5 + 0.5 = 1,
    // and for y = -10 it is -0.5 + 0.5 = 0. The loop compares only u and v.
    struct Case {
        Vector3 cameraSpace, uv;
    };
    const Case cases[] = {
        {{2.5f, 0.0f, 3.0f}, {1.0f, 0.5f, 3.0f}},
        {{-2.5f, -10.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},
        {{0.0f, 10.0f, 0.0f}, {0.5f, 1.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        const Vector3 uv = m.MultiplyPoint(c.cameraSpace);
        EXPECT_NEAR(uv.x, c.uv.x, 1e-6f);
        EXPECT_NEAR(uv.y, c.uv.y, 1e-6f);
    }
    // With a camera placed in the world, its own view matrix comes first.
    const math::Matrix4x4 view = math::Matrix4x4::Translate({-4.0f, 0.0f, -100.0f});
    const Vector3 uv = CarWaterAreaFX::WorldToFxUv(view, 10.0f, 0.25f).MultiplyPoint({6.5f, 0.0f, 100.0f});
    // The view shifts x from 6.5 to 2.5, the right edge, so u is 1. With the two matrices
    // multiplied the other way round it would be 6.5 / 5 + 0.5 - 4 = -2.2.
    EXPECT_NEAR(uv.x, 1.0f, 1e-6f);
}

TEST(MaterialNamedSlots, TexturesAndMatricesByNameAndCopiedWithTheMaterial) {
    engine::Material material("Lit");
    EXPECT_EQ(material.GetTexture("WaterSurfaceFxTexture"), nullptr);
    // A matrix that was never set reads as identity, whereas a texture that was never set reads as
    // null.
    EXPECT_TRUE(material.GetMatrix("WorldToFxUv").isIdentity());
    auto target = std::make_shared<engine::RenderTexture>(4, 4, 0);
    material.SetTexture("WaterSurfaceFxTexture", target);
    material.SetMatrix("WorldToFxUv", math::Matrix4x4::Scale({2.0f, 2.0f, 2.0f}));
    // Setting the same name again replaces the value, so the copy below has to show 3 and not 2.
    material.SetMatrix("WorldToFxUv", math::Matrix4x4::Scale({3.0f, 3.0f, 3.0f}));
    const engine::Material copy(material);
    EXPECT_EQ(copy.GetTexture("WaterSurfaceFxTexture"), target.get());
    EXPECT_FLOAT_EQ(copy.GetMatrix("WorldToFxUv")(0, 0), 3.0f);
    material.SetTexture("WaterSurfaceFxTexture", nullptr);
    EXPECT_EQ(material.GetTexture("WaterSurfaceFxTexture"), nullptr);
    // The copy has its own table of slots: clearing the name in the original leaves the copy's
    // entry, which still points at the same texture object.
    EXPECT_EQ(copy.GetTexture("WaterSurfaceFxTexture"), target.get());
}

} // namespace
} // namespace water_test
