/*
 * Checks that the shift flash, the NO2 effect and the burnout switch the car's particle systems,
 * animator and wheel views on and off at the right time. The fixture builds a car with real effect
 * objects; tests add effect components to it, drive them by fired shift events, direct calls or
 * touches, run frames and read the state of the particle systems. Removing a component or hiding
 * the car must leave its effects off, apart from the exhaust smoke. A last test runs the burnout
 * on a car without tyre smoke.
 */
#include "game/car/FxProperty.h"
#include "game/car/components/CarNO2Accumulator.h"
#include "game/car/components/CarNo2Consumer.h"
#include "game/car/components/CarPlayerInput.h"
#include "game/car/effects/CarBurningTire.h"
#include "game/car/effects/CarNO2FX.h"
#include "game/car/effects/CarShiftFX.h"
#include "platform/app/LogCapture.h"
#include "platform/engine/Animator.h"
#include "platform/engine/AnimatorController.h"
#include "platform/engine/ParticleSystem.h"
#include "tests/game/car/components/CarTestSupport.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>

namespace car_test {
namespace {

using namespace Game::Car;
using math::Color;
using math::Quaternion;
using math::Vector3;

// The Good colour differs from the three Perfect ones, so a colour check also tells which branch
// was taken.
const Color kGood{0.2f, 0.6f, 1.0f, 1.0f};
const std::array<Color, 3> kPerfect{Color{1.0f, 0.8f, 0.1f, 1.0f}, Color{1.0f, 0.4f, 0.1f, 1.0f},
                                    Color{0.8f, 0.1f, 1.0f, 1.0f}};
constexpr float kFlashTime = 0.5f; // s

// A car whose effect record holds real particle systems (four tyres, two exhausts, NO2 jets and
// line, an animator with an Idle / Burn state pair) and wheel views; tuned with the shift colours.
class EffectsTest : public CarFixture {
protected:
    void SetUp() override {
        CarFixture::SetUp();
        // Only stored here; MakeCar at the end of SetUp uses it, so it has to be assigned first.
        assemble = [this](CarEntity& c) {
            FxProperty fx;
            // Tyre effects and wheel views share one index. The burnout test treats 0 and 1 as the
            // front wheels, 2 as rear left and 3 as rear right.
            for (int i = 0; i < 4; ++i) {
                fx.tireFlame.emplace_back(Particles(c, "TireFlame" + std::to_string(i)));
                fx.tireSmoke.emplace_back(Particles(c, "TireSmoke" + std::to_string(i)));
                views[static_cast<std::size_t>(i)] =
                    engine::GameObject::Create("View", c.transform())->transform();
                c.SetWheel(i, nullptr, views[static_cast<std::size_t>(i)]);
            }
            for (int i = 0; i < 2; ++i) {
                fx.exhaustFlame.emplace_back(Particles(c, "ExhaustFlame"));
                fx.exhaustSmoke.emplace_back(Particles(c, "ExhaustSmoke"));
                fx.no2Exhaust.emplace_back(Particles(c, "NO2Exhaust"));
            }
            fx.no2LineParticle = Particles(c, "NO2Line");
            // Kept in the fixture as well as in the effect record, so that Burning can ask it
            // directly.
            animator = c.gameObject()->AddComponent<engine::Animator>();
            animator->SetController(BurnController());
            fx.no2Animator = animator;
            c.SetCarFX(std::move(fx));
        };
        colors["goodShiftFXColor"] = kGood;
        // All three colours are written here, but the length of the list is given separately
        // below. A subclass can therefore report zero colours without touching this map.
        for (std::size_t c = 0; c < kPerfect.size(); ++c)
            colors["perfectShiftFXColor." + std::to_string(c)] = kPerfect[c];
        MakeCar({{"shiftFXConstantTime", FlashTime()},
                 {"no2Property.baseNO2Capacity", 100},
                 {"no2Property.no2ConsumeVelocity", 50},
                 {"no2Property.no2MinConsumption", 10}},
                {{"perfectShiftFXColor", PerfectColours()}},
                {{"shiftFXScaleCurve", math::AnimationCurve::Linear(0.0f, 0.2f, 1.0f, 1.0f)}});
    }

    // The tuning's flash lifetime (s) and how many Perfect colours it lists.
    virtual float FlashTime() const { return kFlashTime; }
    // SetUp calls this and FlashTime, and not a constructor, so a subclass's overrides are already
    // in force when the car is tuned.
    virtual std::size_t PerfectColours() const { return kPerfect.size(); }

    static engine::ParticleSystem* Particles(CarEntity& c, const std::string& name) {
        auto* system =
            engine::GameObject::Create(name, c.transform())->AddComponent<engine::ParticleSystem>();
        // Turning off play-on-awake is followed by a stop that also clears, so the system starts
        // silent and empty even if adding it had already set it going.
        system->main.playOnAwake = false;
        system->Stop(false, engine::ParticleSystem::StopBehavior::StopEmittingAndClear);
        return system;
    }
    // Two looping states, each with one transition to the other on its own trigger. Because the
    // clips loop, the animator stays in a state until the matching trigger is set.
    static std::shared_ptr<const engine::AnimatorController> BurnController() {
        using Controller = engine::AnimatorController;
        auto controller = std::make_shared<Controller>();
        for (const char* trigger : {CarNO2FX::kOnTrigger, CarNO2FX::kOffTrigger})
            controller->parameters.push_back({trigger, Controller::Parameter::Type::Trigger, 0.0f});
        Controller::State idle, burn;
        idle.name = "Idle";
        burn.name = "Burn";
        idle.clip.length = burn.clip.length = 1.0f;
        idle.clip.loop = burn.clip.loop = true;
        idle.transitions.push_back({"Burn", false, 1.0f, 0.0f, {{CarNO2FX::kOnTrigger}}});
        burn.transitions.push_back({"Idle", false, 1.0f, 0.0f, {{CarNO2FX::kOffTrigger}}});
        controller->states = {idle, burn};
        return controller;
    }

    // The zero-length frame delivers the event without ageing the flash, so a test can compare the
    // time left with the full lifetime straight afterwards.
    void Shift(ShiftType type, int combos) {
        events->Fire(this, Game::GameEvent::OnPlayerShiftEventArgs::Create(combos, type, 0));
        engine::PlayerLoop::RunFrame(0.0f); // delivered; no time passes
    }
    bool Burning() const { return animator->GetCurrentAnimatorStateInfo(0).IsName("Burn"); }
    // Counts systems that are emitting, not particles still in the air, so a stopped effect counts
    // as out at once.
    static int PlayingCount(const FxProperty::ParticleList& list) {
        int n = 0;
        for (const auto& fx : list)
            n += fx->isEmitting() ? 1 : 0;
        return n;
    }
    const FxProperty& Fx() const { return car->CarFX(); }

    engine::Animator* animator = nullptr;
    std::array<engine::Transform*, 4> views{};
};

// A Perfect shift takes the colour at its combo index, held at the last entry: combo 2 and combo 7
// both give the third colour. A Good shift uses its single colour even with a combo of 4.
TEST_F(EffectsTest, EachShiftTypeLightsOrPutsOutTheTyreFlames) {
    const struct {
        const char* name;
        ShiftType type;
        int combos;
        bool flames;
        Color color;
        bool exhaust;
    } cases[] = {
        {"good", ShiftType::Good, 4, true, kGood, false},
        {"perfect, no combo yet", ShiftType::Perfect, 0, true, kPerfect[0], true},
        {"perfect, third in a row", ShiftType::Perfect, 2, true, kPerfect[2], true},
        {"perfect past the colour list", ShiftType::Perfect, 7, true, kPerfect[2], true},
        {"late", ShiftType::Late, 0, false, Color{}, false},
        {"not ready", ShiftType::NotReady, 0, false, Color{}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        car->AddComponent(new CarShiftFX());
        Shift(c.type, c.combos);
        EXPECT_EQ(PlayingCount(Fx().TireFlame()), c.flames ? 4 : 0);
        EXPECT_EQ(PlayingCount(Fx().ExhuastFlame()), c.exhaust ? 2 : 0);
        if (c.flames) {
            for (const auto& flame : Fx().TireFlame())
                EXPECT_EQ(flame->main.startColor, c.color);
            EXPECT_FLOAT_EQ(car->GetComponent<CarShiftFX>(CarShiftFX::UniqueId())->LeftTime(), kFlashTime);
        }
        // A new component is added for each row, so the old one goes first; otherwise two of them
        // would answer the next shift.
        car->RemoveComponent(CarShiftFX::UniqueId());
        EXPECT_EQ(PlayingCount(Fx().TireFlame()), 0) << "removing it puts the flash out";
        // Removing the component is not expected to end the exhaust burst, so it is stopped by
        // hand before the next row counts the exhausts.
        FxProperty::StopAll(Fx().ExhuastFlame());
        Frame();
    }
}

TEST_F(EffectsTest, ALateShiftWithinTheFlashPutsItOutAtOnce) {
    car->AddComponent(new CarShiftFX());
    Shift(ShiftType::Good, 0);
    Frame(0.1f);
    ASSERT_EQ(PlayingCount(Fx().TireFlame()), 4);
    // Only 0.1 s of the 0.5 s has passed and this call adds no time, so it must be the Late event
    // that puts the flames out, not the timer.
    Shift(ShiftType::Late, 0);
    EXPECT_EQ(PlayingCount(Fx().TireFlame()), 0);
}

TEST_F(EffectsTest, ASecondPerfectShiftRestartsTheFlashInItsComboColourAndReplaysTheExhaust) {
    auto* fx = new CarShiftFX();
    car->AddComponent(fx);
    Shift(ShiftType::Perfect, 0);
    Frame(0.3f);
    // Stopped by hand so that the count of 2 after the second shift can only come from a replay.
    FxProperty::StopAll(Fx().ExhuastFlame()); // the exhaust burst is over
    ASSERT_EQ(PlayingCount(Fx().ExhuastFlame()), 0);
    Shift(ShiftType::Perfect, 1);
    // After 0.3 s there were 0.2 s left; the second shift sets the full 0.5 s again.
    EXPECT_FLOAT_EQ(fx->LeftTime(), kFlashTime);
    EXPECT_EQ(PlayingCount(Fx().ExhuastFlame()), 2);
    for (const auto& flame : Fx().TireFlame())
        EXPECT_EQ(flame->main.startColor, kPerfect[1]);
}

TEST_F(EffectsTest, TheFlameGrowsAlongTheScaleCurveAndGoesOutAfterItsTime) {
    car->AddComponent(new CarShiftFX());
    Shift(ShiftType::Good, 0);
    Frame(0.125f);
    Frame(0.125f); // 0.25 s into a 0.5 s flash: the curve at 0.5 (0.2 + 0.8 × 0.5)
    for (const auto& flame : Fx().TireFlame()) {
        EXPECT_NEAR(flame->transform()->localScale().x, 0.6f, 1e-5f);
        EXPECT_NEAR(flame->transform()->localScale().z, 0.6f, 1e-5f);
    }
    EXPECT_EQ(PlayingCount(Fx().TireFlame()), 4);
    // The last two frames end at 0.45 s and 0.55 s, clear of the 0.5 s limit on either side, so
    // rounding in the summed frame times cannot decide the result.
    Frame(0.2f);
    EXPECT_EQ(PlayingCount(Fx().TireFlame()), 4) << "0.45 s: still lit";
    Frame(0.1f);
    EXPECT_EQ(PlayingCount(Fx().TireFlame()), 0) << "0.55 s: out";
}

TEST_F(EffectsTest, AfterRemovalShiftsLightNothing) {
    car->AddComponent(new CarShiftFX());
    car->RemoveComponent(CarShiftFX::UniqueId());
    // Lets a frame pass after the removal, so the shift that follows meets a car that has settled
    // without the component.
    Frame();
    Shift(ShiftType::Perfect, 0);
    EXPECT_EQ(PlayingCount(Fx().TireFlame()), 0);
    EXPECT_EQ(PlayingCount(Fx().ExhuastFlame()), 0);
}

// A tuning with a flash lifetime of 0 and no Perfect colours (a fresh setting's values).
class BareTuningEffectsTest : public EffectsTest {
protected:
    float FlashTime() const override { return 0.0f; }
    std::size_t PerfectColours() const override { return 0; }
};

TEST_F(BareTuningEffectsTest, AZeroLifetimeFlashGoesOutAtTheNextFrameWithoutANaNScale) {
    car->AddComponent(new CarShiftFX());
    // Combo 2 with an empty list is the hard case: holding the index at the last entry would leave
    // no valid entry at all.
    Shift(ShiftType::Perfect, 2);
    for (const auto& flame : Fx().TireFlame())
        EXPECT_EQ(flame->main.startColor, kGood) << "no Perfect colours: the Good one";
    engine::PlayerLoop::RunFrame(0.0f);
    // With a lifetime of 0 and no time passed, the progress along the scale curve would be 0 / 0.
    // The update is called directly so that this case is reached for certain.
    car->OnUpdate(0.0f, 0.0f); // a paused frame: no time has passed
    for (const auto& flame : Fx().TireFlame())
        EXPECT_FALSE(std::isnan(flame->transform()->localScale().x));
    // The first frame with real time in it must end the flash.
    Frame();
    EXPECT_EQ(PlayingCount(Fx().TireFlame()), 0);
}

TEST_F(EffectsTest, NO2OnEveryFrameTriggersTheAnimatorOnceAndOffTakesItBackForGood) {
    auto* fx = new CarNO2FX();
    car->AddComponent(fx);
    int burnStarts = 0;
    bool wasBurning = false;
    // Counts changes from not burning to burning, so a restart of the state during the ten frames
    // would show up as a second start.
    auto watch = [&] {
        if (Burning() && !wasBurning) ++burnStarts;
        wasBurning = Burning();
    };
    for (int i = 0; i < 10; ++i) {
        // Called before each frame, as the NO2 consumer would while a press lasts.
        fx->OnNO2ON();
        Frame();
        watch();
    }
    EXPECT_TRUE(fx->IsFxPlaying());
    EXPECT_EQ(burnStarts, 1);
    // Set once and used up by the transition: a trigger set on every frame would still be pending.
    EXPECT_FALSE(animator->GetBool(CarNO2FX::kOnTrigger));
    EXPECT_EQ(PlayingCount(Fx().NO2Exhaust()), 2);
    EXPECT_TRUE(Fx().NO2LineParticle()->isEmitting());
    for (int i = 0; i < 10; ++i) {
        fx->OnNO2OFF();
        Frame();
        watch();
        EXPECT_FALSE(Burning()) << "frame " << i;
        // An off trigger left pending would throw the animator out of Burn as soon as the next
        // press started it.
        EXPECT_FALSE(animator->GetBool(CarNO2FX::kOffTrigger)) << "frame " << i;
    }
    EXPECT_EQ(burnStarts, 1);
    EXPECT_EQ(PlayingCount(Fx().NO2Exhaust()), 0);
    EXPECT_FALSE(Fx().NO2LineParticle()->isEmitting());

    // After ten frames of OFF a single ON must be enough to start burning again.
    fx->OnNO2ON();
    Frame();
    EXPECT_TRUE(Burning());
    car->RemoveComponent(CarNO2FX::UniqueId());
    Frame();
    EXPECT_FALSE(Burning()) << "removing it switches NO2 off";
    EXPECT_EQ(PlayingCount(Fx().NO2Exhaust()), 0);
    EXPECT_FALSE(Fx().NO2LineParticle()->isEmitting());
}

TEST_F(EffectsTest, TheNO2ConsumerSwitchesTheEffectWithThePress) {
    car->AddComponent(new CarNO2FX());
    car->AddComponent(new CarPlayerInput());
    car->AddComponent(new CarNO2Accumulator());
    car->AddComponent(new CarNo2Consumer());
    // Fetched by its id from the car, since the test drives it through the touch input and not by
    // calling it.
    auto* fx = car->GetComponent<CarNO2FX>(CarNO2FX::UniqueId());
    // A frame without a touch comes first, to show that the effect does not start by itself when
    // the components are added.
    Frame();
    EXPECT_FALSE(fx->IsFxPlaying());
    TouchDown();
    Frame();
    EXPECT_TRUE(fx->IsFxPlaying());
    EXPECT_EQ(PlayingCount(Fx().NO2Exhaust()), 2);
    TouchUp();
    // Letting go early does not end the effect at once: the minimum of 10 units is used up first.
    // That takes ten frames of 0.02 s, so fifteen go well past it.
    for (int i = 0; i < 15; ++i) // the 10 units of a press at 50 a second: 0.2 s
        Frame();
    EXPECT_FALSE(fx->IsFxPlaying());
    EXPECT_EQ(PlayingCount(Fx().NO2Exhaust()), 0);
}

TEST_F(EffectsTest, TheBurnoutSmokesAndSpinsTheRearTyresAndLeavesTheExhaustSmoking) {
    car->AddComponent(new CarBurningTire());
    const auto& smoke = Fx().TireSmoke();
    EXPECT_FALSE(smoke[0]->isEmitting());
    EXPECT_FALSE(smoke[1]->isEmitting());
    EXPECT_TRUE(smoke[2]->isEmitting());
    EXPECT_TRUE(smoke[3]->isEmitting());
    EXPECT_EQ(PlayingCount(Fx().ExhaustSmoke()), 2);

    for (int i = 0; i < 10; ++i)
        Frame(0.02f); // 0.2 s: 144 degrees
    // 144 degrees in 0.2 s is 720 degrees a second. The two sides turn by the same angle with
    // opposite signs about their local x axis.
    const Quaternion right = views[3]->localRotation();
    const Quaternion left = views[2]->localRotation();
    EXPECT_NEAR(Quaternion::Angle(right, Quaternion::AngleAxis(144.0f, Vector3::right)), 0.0f, 0.05f);
    EXPECT_NEAR(Quaternion::Angle(left, Quaternion::AngleAxis(-144.0f, Vector3::right)), 0.0f, 0.05f);
    EXPECT_EQ(views[0]->localRotation(), Quaternion::identity) << "the front wheels stand";

    car->RemoveComponent(CarBurningTire::UniqueId());
    EXPECT_FALSE(smoke[2]->isEmitting());
    EXPECT_FALSE(smoke[3]->isEmitting());
    // Unlike the tyre smoke, the exhaust smoke is meant to outlast the component.
    EXPECT_EQ(PlayingCount(Fx().ExhaustSmoke()), 2) << "the evaluation stops the exhaust smoke";
}

// Hiding the car detaches every component: each effect leaves what it controls switched off
// (the exhaust smoke excepted) and nothing is left on the entity or on the event pool.
TEST_F(EffectsTest, HidingTheCarLetsGoOfEveryEffectAndSwitchesItsEffectsOff) {
    car->AddComponent(new CarShiftFX());
    auto* no2 = new CarNO2FX();
    car->AddComponent(no2);
    car->AddComponent(new CarBurningTire());
    // A Perfect shift lights the tyre flames, so with NO2 and the burnout all three effects are
    // running when the car is hidden.
    Shift(ShiftType::Perfect, 1);
    no2->OnNO2ON();
    Frame();
    ASSERT_EQ(PlayingCount(Fx().TireFlame()), 4);
    ASSERT_EQ(PlayingCount(Fx().NO2Exhaust()), 2);
    ASSERT_EQ(PlayingCount(Fx().TireSmoke()), 2);
    car->OnHide(false, {});
    Frame();
    EXPECT_EQ(car->ComponentNodeCount(), 0);
    EXPECT_FALSE(car->FixedUpdateEnabled()) << "the burnout's physics step is gone";
    EXPECT_EQ(PlayingCount(Fx().TireFlame()), 0);
    EXPECT_EQ(PlayingCount(Fx().NO2Exhaust()), 0);
    EXPECT_FALSE(Fx().NO2LineParticle()->isEmitting());
    EXPECT_EQ(PlayingCount(Fx().TireSmoke()), 0);
    // Fired after the hide: a handler still subscribed would light the flames again here.
    Shift(ShiftType::Good, 0);
    EXPECT_EQ(PlayingCount(Fx().TireFlame()), 0) << "unsubscribed";
    // Shown without adding the components again, so the animator has to be out of Burn because of
    // the earlier switch-off.
    car->OnShow({});
    Frame();
    EXPECT_FALSE(Burning()) << "shown again, the car is not burning NO2";
}

TEST_F(EffectsTest, TheBurnoutKicksTheRearAxleUpAboutEveryThreeTenthsOfASecond) {
    body->SetUseGravity(false); // only the kicks move it
    auto* rear = engine::GameObject::Create("RearForcePoint", car->transform());
    // The force acts 1.5 m behind the car's origin, and that lever arm is what gives the kick its
    // turning part.
    rear->transform()->SetLocalPosition({0.0f, 0.0f, -1.5f});
    car->SetRearForcePoint(rear->transform());
    car->AddComponent(new CarBurningTire());
    std::vector<int> kickSteps;
    float lastVy = 0.0f;
    for (int step = 0; step < 150; ++step) { // 3 s of 0.02 s steps, one step a frame
        Frame(kDt);
        const float vy = body->velocity().y;
        // With gravity off, a rise in the upward speed marks a kick. One kick adds 0.016 m/s, far
        // above the 0.0001 threshold that filters out noise.
        if (vy > lastVy + 1e-4f) kickSteps.push_back(step);
        lastVy = vy;
    }
    // With 15 steps between kicks, 150 steps hold ten; with 16 they hold nine.
    ASSERT_GE(kickSteps.size(), 9u);
    ASSERT_LE(kickSteps.size(), 10u);
    // Steps are counted from 0, so index 14 is the fifteenth step, the one that completes 0.3 s.
    EXPECT_GE(kickSteps.front(), 14) << "the first only after 0.3 s";
    for (std::size_t i = 1; i < kickSteps.size(); ++i) {
        // 0.3 s is 15 steps of 0.02 s. Rounding in the countdown can leave a sliver of time over,
        // which costs one more step.
        EXPECT_GE(kickSteps[i] - kickSteps[i - 1], 15);
        EXPECT_LE(kickSteps[i] - kickSteps[i - 1], 16);
    }
    // 800 N for one 0.02 s step on 1000 kg, at the rear: the tail rises, the nose dips.
    EXPECT_NEAR(body->velocity().y, 0.016f * static_cast<float>(kickSteps.size()), 2e-3f);
    EXPECT_GT(body->angularVelocity().x, 0.0f); // positive about x: nose down
}

// A car whose template lists no tyre smoke: the burnout says so, naming the car, and still spins
// the wheels and kicks.
using BareCarEffectsTest = CarFixture;

TEST_F(BareCarEffectsTest, ABurnoutWithoutRearTyreSmokeIsLoggedAndRunsWithoutIt) {
    // Created before the car and the component, so that it is already listening when the burnout
    // starts and logs its message.
    fw::LogCapture log;
    MakeCar({});
    car->AddComponent(new CarBurningTire());
    const auto texts = log.texts();
    // Looks for the car's name and the field's name in the same message, leaving the rest of the
    // wording free.
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const std::string& t) {
        return t.find("Car01") != std::string::npos && t.find("tireSmoke") != std::string::npos;
    }));
    for (int i = 0; i < 30; ++i)
        Frame();
    // A cooldown below 0.3 s shows that the kick timer is running although there is no smoke to
    // play.
    EXPECT_LT(car->GetComponent<CarBurningTire>(CarBurningTire::UniqueId())->AddForceCD(), 0.3f);
}

} // namespace
} // namespace car_test
