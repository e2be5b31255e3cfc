/*
 * Drives the car through a repeating run as a state machine held in stage_. Awake builds the
 * Runtime and the framework objects; Update then waits for the framework's handles, asks for the
 * car, and from there on handles input first and the stage second in each frame. Pointer presses
 * leave as game events, and judged shifts come back through OnShift, which counts and logs them.
 * The stage methods swap component sets on the car held in runtime_->car, which is null from Reset
 * until OnCarShown stores the next one.
 */
#include "app/showcase/ShowcaseDriver.h"

#include "game/car/CarEntity.h"
#include "game/car/CarPlayerContext.h"
#include "game/car/GameUtility.h"
#include "game/car/components/CarEngine.h"
#include "game/car/components/CarGearBox.h"
#include "game/car/components/CarNo2Consumer.h"
#include "game/car/components/CarPointerControl.h"
#include "game/car/components/CarStageComponents.h"
#include "game/car/effects/CarBurningTire.h"
#include "game/car/effects/CarShiftFX.h"
#include "game/core/Framework.h"
#include "game/core/SystemBase.h"
#include "game/core/SystemEntry.h"
#include "game/entity/CustomEntityComponent.h"
#include "game/entity/EntityGroupName.h"
#include "game/entity/EntitySystem.h"
#include "game/entity/EntityUtility.h"
#include "game/entity/OnPlayerShiftEventArgs.h"
#include "game/entity/OnPlayerTouchDownEventArgs.h"
#include "game/entity/OnPlayerTouchUpEventArgs.h"
#include "platform/app/EventComponent.h"
#include "platform/app/ResourceComponent.h"
#include "platform/engine/Debug.h"
#include "platform/engine/FieldVisitor.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vcam/VirtualCamera.h"

#include <cstdio>
#include <memory>
#include <string>

namespace app {

using Game::Car::CarEntity;
using Game::Car::ShiftType;

namespace {
constexpr float kRestSpeed = 0.5f;   // m/s: below it the coasting car counts as stopped
constexpr float kRestSeconds = 1.0f; // s stopped before the run starts over
constexpr float kFellBelow = -5.0f;  // m: off the road
const char* ShiftName(ShiftType type) {
    switch (type) {
    case ShiftType::Good:
        return "Good";
    case ShiftType::Late:
        return "Late";
    case ShiftType::Perfect:
        return "Perfect";
    case ShiftType::NotReady:
        return "NotReady";
    }
    // Reached only by a value outside the cases above.
    return "?";
}
void Say(const std::string& text) { engine::Debug::Log("Showcase: " + text); }
} // namespace

// The car's view of the player here: the showcase's own car is the player's, with no upgrades, on
// level 1 and past its first race; reports go to the log. The needle faces the driver's viewer.
struct ShowcaseDriver::Runtime final : Game::Car::ICarPlayerContext {
    bool IsPlayerCar(const CarEntity&) const override { return true; }
    int CurrentLevel() const override { return 1; }
    bool IsFirstRace() const override { return false; }
    bool IsVariantLogicA() const override { return variantA; }
    float PowerPointerSpeedMultiplier() const override { return 1.0f; }
    float PowerUpgradeEffect() const override { return 0.0f; }
    float BoostUpgradeEffect() const override { return 0.0f; }
    // Empty because shifts are logged and counted in OnShift, from the game event.
    void ReportShift(int, ShiftType) override {}
    // `fill` is a fraction: "Release" with 0.42 logs "NO2 on at 42 %", and other results log
    // "off".
    void ReportNo2(std::string_view result, float fill) override {
        char text[64];
        std::snprintf(text, sizeof text, "NO2 %s at %.0f %%", result == "Release" ? "on" : "off",
                      static_cast<double>(fill * 100.0f));
        Say(text);
    }
    engine::Transform* LevelCameraTransform() const override { return viewer.get(); }

    bool variantA = false;
    engine::Ref<engine::Transform> viewer;
    engine::Ref<engine::GameObject> frameworkObject;
    engine::Ref<fw::EventComponent> events;
    engine::Ref<CarEntity> car;
    // Set once OnShift is subscribed, so OnDestroy doesn't withdraw a handler that was never added
    // when the driver goes while still Starting.
    bool subscribed = false;
    // Alive as long as the driver: a show answered after the driver has gone is dropped.
    std::shared_ptr<char> token = std::make_shared<char>();
    float stretchStart = 0.0f; // s of game time when the drive started
    // z of the car when the drive began. Distance is measured from here, not from startPosition: a
    // car that starts at z = 2 with a length of 350 ends its stretch at z = 352.
    float startZ = 0.0f;
};

ShowcaseDriver::ShowcaseDriver() = default;
// Copies the settings only. The copy gets no Runtime and starts with zeroed counters in
// Stage::Starting; its own Awake builds the rest. A new setting has to be added to this list and
// to Visit.
ShowcaseDriver::ShowcaseDriver(const ShowcaseDriver& other)
    : engine::Behaviour(other), carAsset(other.carAsset), startPosition(other.startPosition),
      countdownSeconds(other.countdownSeconds), accelerationLength(other.accelerationLength),
      endZ(other.endZ), variantA(other.variantA), followShot(other.followShot), coastShot(other.coastShot),
      viewer(other.viewer) {}
// Defined here, where Runtime is a complete type, as the unique_ptr needs that to delete it.
ShowcaseDriver::~ShowcaseDriver() = default;

CarEntity* ShowcaseDriver::car() const { return runtime_ ? runtime_->car.get() : nullptr; }

void ShowcaseDriver::Awake() {
    runtime_ = std::make_unique<Runtime>();
    // Taken over once: changing variantA or viewer on the driver after Awake doesn't reach the
    // context.
    runtime_->variantA = variantA;
    runtime_->viewer = viewer;
    // Installed as a raw pointer, with ownership staying in runtime_, so OnDestroy has to withdraw
    // it before the Runtime is freed.
    Game::Car::CarPlayerContext::Install(runtime_.get());
    StartFramework();
}

void ShowcaseDriver::OnDestroy() {
    if (!runtime_) return;
    // The event component may be destroyed before the driver, hence the check through the Ref.
    if (auto* events = runtime_->events.get(); events && runtime_->subscribed)
        events->Unsubscribe(Game::GameEvent::OnPlayerShiftEventArgs::UniqueId(),
                            fw::GameEventHandler::Bind<&ShowcaseDriver::OnShift>(this));
    // Withdraws the context only if it is still this driver's, so one installed later by someone
    // else stays in place.
    if (&Game::Car::CarPlayerContext::Get() == runtime_.get()) Game::Car::CarPlayerContext::Install(nullptr);
    // Frees the token too, which makes the weak copies held by pending show callbacks expire.
    runtime_.reset();
}

// What the launch scene holds for a level, as little of it as a car needs: the event pool, the
// resource loads, the entity manager, the game's passes, and the registry of systems.
void ShowcaseDriver::StartFramework() {
    engine::GameObject* root = engine::GameObject::Create("ShowcaseFramework");
    runtime_->frameworkObject = root;
    runtime_->events = root->AddComponent<fw::EventComponent>();
    root->AddComponent<fw::ResourceComponent>();
    root->AddComponent<Game::Entity::CustomEntityComponent>();
    root->AddComponent<Game::Framework>();
    engine::GameObject::Create("ShowcaseSystemEntry")->AddComponent<Game::SystemEntry>();
    stage_ = Stage::Starting;
}

void ShowcaseDriver::ShowCar() {
    // Set before the request, so that an answer arriving inside the call can still move the stage
    // on to Ready.
    stage_ = Stage::Loading;
    // A weak copy on purpose: a shared one inside the callback would keep the token alive, and
    // expired() could never tell that the driver has gone.
    std::weak_ptr<char> token = runtime_->token;
    const int id = Game::Entity::EntityUtility::ShowEntity(
        carAsset, Game::Entity::EntityGroupName::Car, [this, token](Game::Entity::GameEntityLogic* logic) {
            if (!token.expired()) OnCarShown(dynamic_cast<CarEntity*>(logic));
        });
    if (id < 0) Say("no entity system: the car cannot be shown");
}

void ShowcaseDriver::OnCarShown(CarEntity* shown) {
    runtime_->car = shown;
    // The cast in ShowCar gives null for an entity that isn't a CarEntity; the stage then stays at
    // Loading.
    if (!shown) {
        Say(carAsset + " is not a car");
        return;
    }
    // What the level's car system does with its car, then the level flow's ready set.
    engine::Transform* t = shown->transform();
    t->SetPosition(startPosition);
    t->SetRotation(math::Quaternion::identity);
    // The body gets the same pose as the transform, and its velocities are cleared so that no
    // motion is carried into the new run.
    if (physics::Rigidbody* body = shown->Rigidbody()) {
        body->SetPosition(startPosition);
        body->SetRotation(math::Quaternion::identity);
        body->SetVelocity(math::Vector3::zero);
        body->SetAngularVelocity(math::Vector3::zero);
    }
    Game::Car::GameUtility::AddCarReadyComponents(shown);
    // Cleared here and not at the acceleration end, so the counts of a run stay readable while the
    // car coasts.
    shiftCounts_[0] = shiftCounts_[1] = shiftCounts_[2] = 0;
    Frame(followShot.get());
    stage_ = Stage::Ready;
    stageTime_ = 0.0f;
    Say("ready, tap to start");
}

// Gives both cameras the current car as target and raises only `shot`. Without a car the targets
// become null, so it has to be called again once a new car is stored.
void ShowcaseDriver::Frame(vcam::VirtualCamera* shot) {
    engine::Transform* target = car() ? car()->transform() : nullptr;
    for (vcam::VirtualCamera* camera : {followShot.get(), coastShot.get()}) {
        if (!camera) continue;
        camera->follow = target;
        camera->lookAt = target;
        camera->SetPriority(camera == shot ? 100 : 0);
    }
}

// Pointer presses as the control form's touch area reports them: down when the first pointer goes
// down, up when the last one is lifted.
void ShowcaseDriver::ForwardTouches() {
    fw::EventComponent* events = runtime_->events.get();
    for (const engine::PointerEvent& e : engine::Input::pointerEvents()) {
        if (e.type == engine::PointerEventType::Down) {
            // The count goes up even without an event component. Two fingers give 1, 2, 1, 0:
            // touch-down goes out at the first 1 and touch-up at the 0. A finger held since
            // Loading doesn't start the countdown; that takes a new first press in Ready.
            if (pointersDown_++ == 0 && events) {
                events->Fire(this, Game::GameEvent::OnPlayerTouchDownEventArgs::Create(nullptr));
                if (stage_ == Stage::Ready) StartCountdown();
            }
        } else if (e.type == engine::PointerEventType::Up || e.type == engine::PointerEventType::Cancel) {
            // A release whose press was never counted is ignored, which keeps the count from going
            // negative.
            if (pointersDown_ > 0 && --pointersDown_ == 0 && events)
                events->Fire(this, Game::GameEvent::OnPlayerTouchUpEventArgs::Create(nullptr));
        }
    }
}

void ShowcaseDriver::StartCountdown() {
    stage_ = Stage::Countdown;
    stageTime_ = 0.0f;
    car()->AddComponent(new Game::Car::CarBurningTire());
    Say("countdown");
}

void ShowcaseDriver::StartBoost() {
    CarEntity* c = car();
    c->RemoveComponent(Game::Car::CarBurningTire::UniqueId());
    Game::Car::GameUtility::AddCarBoostStageComponents(c);
    stage_ = Stage::Boost;
    stageTime_ = 0.0f;
    runtime_->stretchStart = engine::Time::time();
    runtime_->startZ = c->transform()->position().z;
    Say("go");
}

// The acceleration end: the drive goes, and the car coasts with NO2 under the player's finger.
void ShowcaseDriver::StartCoast() {
    CarEntity* c = car();
    // Components are removed by type id, so no pointers to the added ones have to be kept.
    c->RemoveComponent(Game::Car::CarGearBox::UniqueId());
    c->RemoveComponent(Game::Car::CarPointerControl::UniqueId());
    c->RemoveComponent(Game::Car::CarEngine::UniqueId());
    c->AddComponent(new Game::Car::CarNo2Consumer());
    c->RemoveComponent(Game::Car::CarFocusTargetUpdater::UniqueId());
    c->RemoveComponent(Game::Car::CarShiftFX::UniqueId());
    ++finishedStretches_;
    lastStretchSeconds_ = engine::Time::time() - runtime_->stretchStart;
    const physics::Rigidbody* body = c->Rigidbody();
    char text[160];
    // Speed is turned from m/s into km/h: 50 m/s prints as 180. A car without a body prints 0.
    std::snprintf(text, sizeof text,
                  "acceleration end after %.2f s at %.0f km/h (%d Perfect, %d Good, %d Late), hold for NO2",
                  static_cast<double>(lastStretchSeconds_),
                  static_cast<double>(body ? body->velocity().magnitude() * 3.6f : 0.0f), shiftCounts_[2],
                  shiftCounts_[0], shiftCounts_[1]);
    Say(text);
    // Falls back to the follow shot, since Frame(nullptr) would leave both cameras at priority 0.
    Frame(coastShot.get() ? coastShot.get() : followShot.get());
    stage_ = Stage::Coast;
    stageTime_ = 0.0f;
    // The last run may have ended on a full rest time; left over, it could end this coast at its
    // first slow frame.
    restTime_ = 0.0f;
}

void ShowcaseDriver::Reset() {
    ++resets_;
    Say("back to the start line");
    if (CarEntity* c = car()) Game::Entity::EntityUtility::HideEntity(c);
    // Makes car() null until the next car is shown, so Advance doesn't act on the hidden one.
    runtime_->car = nullptr;
    ShowCar();
}

void ShowcaseDriver::OnShift(const void*, fw::GameEventArgs& e) {
    const auto* shift = Game::GameEvent::OnPlayerShiftEventArgs::From(e);
    if (!shift) return;
    const int type = static_cast<int>(shift->ShiftType);
    // Indexed by the enum's value, in the order the header's getters read. Types outside 0 to 2
    // are logged but not counted.
    if (type >= 0 && type < 3) ++shiftCounts_[type];
    char text[96];
    // totalShiftNums is printed plus one: 0 reads as "shift 1".
    std::snprintf(text, sizeof text, "shift %s (combo %d, shift %d)", ShiftName(shift->ShiftType),
                  shift->combos, shift->totalShiftNums + 1);
    Say(text);
}

// Makes at most one stage change per call. Starting, Loading and Ready have no case, as they end
// elsewhere: in Update, OnCarShown and ForwardTouches.
void ShowcaseDriver::Advance(float dt) {
    stageTime_ += dt;
    CarEntity* c = car();
    const physics::Rigidbody* body = c ? c->Rigidbody() : nullptr;
    switch (stage_) {
    case Stage::Countdown:
        // A countdownSeconds of 0 starts the boost in the same frame as the press, because touches
        // are handled before this.
        if (stageTime_ >= countdownSeconds) StartBoost();
        break;
    case Stage::Boost:
        if (body && body->position().z - runtime_->startZ >= accelerationLength) StartCoast();
        break;
    case Stage::Coast:
        if (!body) break;
        // Rest has to be unbroken: one frame at kRestSpeed or above sets it back to 0. With 0.25 s
        // frames the run restarts on the fifth slow one, as 1.0 is not yet greater than
        // kRestSeconds.
        restTime_ = body->velocity().magnitude() < kRestSpeed ? restTime_ + dt : 0.0f;
        if (body->position().z > endZ || body->position().y < kFellBelow || restTime_ > kRestSeconds) Reset();
        break;
    default:
        break;
    }
}

void ShowcaseDriver::Update() {
    if (!runtime_) return;
    if (stage_ == Stage::Starting) {
        // The framework's handles are there once its Start has run.
        fw::EventComponent* events = Game::Framework::EventComponent();
        auto* entities = Game::Framework::EntityComponent();
        if (!events || !entities) return;
        // The group, the entity system and the subscription have to be in place before ShowCar,
        // which asks for a car in this group. ShowCar then leaves Starting, so this block runs
        // once.
        fw::EntityGroupSettings group;
        group.name = Game::Entity::EntityGroupName::Car;
        group.instanceCapacity = 5;
        entities->AddEntityGroup(group);
        Game::SystemBase::Create<Game::Entity::EntitySystem>();
        events->Subscribe(Game::GameEvent::OnPlayerShiftEventArgs::UniqueId(),
                          fw::GameEventHandler::Bind<&ShowcaseDriver::OnShift>(this));
        runtime_->subscribed = true;
        ShowCar();
    }
    ForwardTouches();
    Advance(engine::Time::deltaTime());
}

void ShowcaseDriver::Visit(engine::FieldVisitor& v) {
    v.Field("carAsset", carAsset);
    v.Field("startPosition", startPosition);
    // The countdown may be 0, but the stretch has to be longer than 0.
    v.Field("countdownSeconds", countdownSeconds, engine::FieldRange::AtLeast(0.0));
    v.Field("accelerationLength", accelerationLength, engine::FieldRange::Above(0.0));
    v.Field("endZ", endZ);
    v.Field("variantA", variantA);
    v.Field("followShot", followShot);
    v.Field("coastShot", coastShot);
    v.Field("viewer", viewer);
}

} // namespace app
