#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/task/Task.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Game::Car {
class CarEntity;
}
namespace Game::GameCamera {
class LevelCameraEntity;
}

namespace app {

// The "CameraRig" scene's director (assets/Game/Scene/CameraRig.scene): the level camera rig and the
// Car01 template through one scripted race, so every shot can be watched and photographed before the
// race systems drive them. It makes the framework object the entities need, shows the car and the
// rig as the level flow would (ready components, the car handed to the rig), flies the level's
// panorama, then plays the stages on the camera exactly as the race stages call it: the countdown
// shake on the start camera, the follow shot, a shift event every `shiftSeconds`, the slow-down
// shot past `accelerationEndZ` (SwitchFollowCamera set first), and the evaluation shot once the car
// has come to rest. The car is pushed along +Z by hand (no engine or gearbox here). Each stage
// prints "camera rig: <stage> at frame N" so screenshots can be aimed at a shot.
class CameraRigDemo final : public engine::Behaviour {
public:
    enum class Stage : std::uint8_t {
        Boot,
        Flight,
        Ready,
        Countdown,
        Acceleration,
        Deceleration,
        Evaluation
    };

    CameraRigDemo() = default;
    CameraRigDemo(const CameraRigDemo& other);

    float readySeconds = 1.0f;       // s on the start camera before the countdown
    float countdownSeconds = 3.0f;   // s of the countdown shake
    float targetSpeed = 34.0f;       // m/s down the track
    float acceleration = 8.0f;       // m/s² at most
    float shiftSeconds = 1.6f;       // s between shifts
    float accelerationEndZ = 130.0f; // m
    float braking = 5.0f;            // m/s² while coasting
    float startZ = 0.0f;             // m

    Stage stage() const { return stage_; }
    Game::Car::CarEntity* car() const { return car_; }
    Game::GameCamera::LevelCameraEntity* rig() const { return rig_; }

    void Update() override;
    void FixedUpdate() override;
    void OnDestroy() override;
    void Visit(engine::FieldVisitor& v) override;

private:
    void Enter(Stage stage);
    void Boot();

    Stage stage_ = Stage::Boot;
    float stageTime_ = 0.0f;
    float shiftTimer_ = 0.0f;
    int shifts_ = 0;
    bool frameworkMade_ = false;
    Game::Car::CarEntity* car_ = nullptr;
    Game::GameCamera::LevelCameraEntity* rig_ = nullptr;
    std::optional<task::Task<void>> flight_;
};

// Makes "CameraRigDemo" known to scene files.
void RegisterCameraRigTypes();

} // namespace app
