#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/math/Vector3.h"

#include <memory>
#include <string>

namespace engine {
class GameObject;
class Transform;
} // namespace engine
namespace vcam {
class VirtualCamera;
}
namespace fw {
class GameEventArgs;
}
namespace Game::Car {
class CarEntity;
}

namespace app {

// The Showcase's development driver: a race on the Showcase road before the race systems exist,
// run the way they will run it. It stands up the framework pieces a car needs (events, resources,
// the entity manager with its "Car" group, the game's fixed and late passes), shows "Car/Car01"
// through the entity manager and gives it its ready set (GameUtility). Pointer presses become the
// touch-down and touch-up game events. The first press starts a countdown of `countdownSeconds`
// with the burnout (CarBurningTire); then the car gets its boost-stage set, and each new press is a
// shift (the 3D needle above the car, or in `variantA` the 2D gauge, which has no HUD here). Past
// `accelerationLength` metres the drive goes (gearbox, pointer, engine) and the car coasts with
// CarNo2Consumer: holding burns NO2. At `endZ`, off the road or at rest, the car is hidden and shown
// again on the start line. The follow shot frames the car up to the end of the stretch, the coast
// shot after it.
//
// Writes one log line per moment ("Showcase: ..."), which the headless runs and their tests read.
class ShowcaseDriver final : public engine::Behaviour {
public:
    enum class Stage { Starting, Loading, Ready, Countdown, Boost, Coast };

    ShowcaseDriver();
    ShowcaseDriver(const ShowcaseDriver& other);
    ~ShowcaseDriver() override;

    std::string carAsset = "Car/Car01";
    math::Vector3 startPosition{0.0f, 0.6f, 0.0f}; // m
    float countdownSeconds = 3.0f;                 // s of burnout before the drive
    float accelerationLength = 350.0f;             // m from the start line to the acceleration end
    float endZ = 700.0f;                           // m: past it the run starts over
    bool variantA = false;                         // the 2D gauge instead of the 3D needle
    engine::Ref<vcam::VirtualCamera> followShot;
    engine::Ref<vcam::VirtualCamera> coastShot;
    // What the 3D needle turns to face (the main camera).
    engine::Ref<engine::Transform> viewer;

    Stage stage() const { return stage_; }
    Game::Car::CarEntity* car() const;
    // Runs that reached the acceleration end, and the last one's time from the drive's start (s).
    int finishedStretches() const { return finishedStretches_; }
    float lastStretchSeconds() const { return lastStretchSeconds_; }
    // Shifts judged in the current run, by type.
    int perfectShifts() const { return shiftCounts_[2]; }
    int goodShifts() const { return shiftCounts_[0]; }
    int lateShifts() const { return shiftCounts_[1]; }
    int resets() const { return resets_; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void Visit(engine::FieldVisitor& v) override;

    struct Runtime; // the framework pieces and the car's context, alive while the driver is

private:
    void StartFramework();
    void ShowCar();
    void OnCarShown(Game::Car::CarEntity* shown);
    void ForwardTouches();
    void Advance(float dt);
    void StartCountdown();
    void StartBoost();
    void StartCoast();
    void Reset();
    void Frame(vcam::VirtualCamera* shot);
    void OnShift(const void* sender, fw::GameEventArgs& e);

    std::unique_ptr<Runtime> runtime_;
    Stage stage_ = Stage::Starting;
    float stageTime_ = 0.0f;
    float restTime_ = 0.0f;
    int pointersDown_ = 0;
    int finishedStretches_ = 0;
    float lastStretchSeconds_ = 0.0f;
    int shiftCounts_[3] = {0, 0, 0};
    int resets_ = 0;
};

} // namespace app
