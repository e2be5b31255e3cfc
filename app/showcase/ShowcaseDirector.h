#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/math/Vector3.h"

#include <vector>

namespace vcam {
class VirtualCamera;
}
namespace Game::Car::Wheels {
class WheelController;
}

namespace app {

// Switches the showcase's shots: every `shotSeconds` of game time the next virtual camera of the
// list gets priority 100 and the others 0, so the brain blends to it with its default blend.
class ShowcaseDirector final : public engine::Behaviour {
public:
    ShowcaseDirector() = default;
    ShowcaseDirector(const ShowcaseDirector&) = default;

    std::vector<engine::Ref<vcam::VirtualCamera>> shots;
    float shotSeconds = 4.0f;

    int currentShot() const { return current_; }

    void Start() override;
    void Update() override;
    void Visit(engine::FieldVisitor& v) override;

private:
    void Show(int index);
    float timer_ = 0.0f;
    int current_ = 0;
};

// Keeps a wheel's visible tyre at its raycast wheel's centre and rolls it with the car's speed.
class ShowcaseWheelView final : public engine::Behaviour {
public:
    ShowcaseWheelView() = default;
    ShowcaseWheelView(const ShowcaseWheelView&) = default;

    engine::Ref<Game::Car::Wheels::WheelController> wheel;
    float radius = 0.5f; // metres

    void LateUpdate() override;
    void Visit(engine::FieldVisitor& v) override;

private:
    float angle_ = 0.0f;
    math::Vector3 last_;
    bool placed_ = false;
};

} // namespace app
