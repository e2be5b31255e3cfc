#include "app/showcase/ShowcaseDirector.h"
#include "app/showcase/ShowcaseDriver.h"

#include "game/car/wheels/WheelController.h"
#include "platform/engine/FieldVisitor.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Time.h"
#include "platform/engine/TrailRenderer.h"
#include "platform/engine/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vcam/VirtualCamera.h"

#include <algorithm>
#include <cmath>

namespace app {

void ShowcaseDriver::FixedUpdate() {
    physics::Rigidbody* rb = body.get();
    if (!rb) return;
    const math::Vector3 p = rb->position();
    if (p.z > endZ || p.y < -5.0f) {
        rb->SetPosition({0.0f, startHeight, startZ});
        rb->SetRotation(math::Quaternion::identity);
        rb->SetVelocity({0.0f, 0.0f, targetSpeed * 0.5f});
        rb->SetAngularVelocity(math::Vector3::zero);
        for (auto& t : trails)
            if (t) t->Clear();
        for (auto& fx : effects)
            if (fx) fx->Clear(true);
        ++laps_;
        return;
    }
    const math::Vector3 v = rb->velocity();
    const float dt = engine::Time::fixedDeltaTime();
    // Speed along the road towards the target, and the sideways drift taken out, as tyres would.
    const float dv = std::clamp(targetSpeed - v.z, -acceleration * dt, acceleration * dt);
    rb->AddForce({-v.x * 2.0f * rb->mass(), 0.0f, dv / dt * rb->mass()});
    // Keep it pointing down the road, as a driver would steer: turn the heading back to +Z and damp
    // roll; pitch is left to the ramp and the landing.
    const math::Vector3 forward = rb->rotation() * math::Vector3::forward;
    const float headingError = std::atan2(forward.x, forward.z); // radians, + is to the right
    const math::Vector3 w = rb->angularVelocity();
    rb->SetAngularVelocity({w.x, w.y * 0.8f - headingError * 3.0f, w.z * 0.8f});
}

void ShowcaseDriver::Visit(engine::FieldVisitor& v) {
    v.Field("body", body);
    v.Field("targetSpeed", targetSpeed);
    v.Field("acceleration", acceleration);
    v.Field("startZ", startZ);
    v.Field("endZ", endZ);
    v.Field("startHeight", startHeight);
    v.Field("trails", trails);
    v.Field("effects", effects);
}

void ShowcaseDirector::Start() { Show(0); }

void ShowcaseDirector::Show(int index) {
    if (shots.empty()) return;
    current_ = index % static_cast<int>(shots.size());
    for (std::size_t i = 0; i < shots.size(); ++i)
        if (auto* shot = shots[i].get()) shot->SetPriority(static_cast<int>(i) == current_ ? 100 : 0);
}

void ShowcaseDirector::Update() {
    timer_ += engine::Time::deltaTime();
    if (timer_ < shotSeconds) return;
    timer_ = 0.0f;
    Show(current_ + 1);
}

void ShowcaseDirector::Visit(engine::FieldVisitor& v) {
    v.Field("shots", shots);
    v.Field("shotSeconds", shotSeconds);
}

void ShowcaseWheelView::LateUpdate() {
    const auto* w = wheel.get();
    if (!w) return;
    engine::Transform* t = transform();
    const math::Vector3 centre = w->WheelPosition();
    if (placed_) {
        const math::Vector3 forward = t->parent() ? t->parent()->forward() : math::Vector3::forward;
        const float travelled = math::Vector3::Dot(centre - last_, forward);
        angle_ = std::fmod(angle_ + travelled / std::max(radius, 0.05f) * math::Mathf::Rad2Deg, 360.0f);
    }
    last_ = centre;
    placed_ = true;
    t->SetPosition(centre);
    // The tyre mesh lies along its local X (the axle): rolling is a turn about it.
    t->SetLocalRotation(math::Quaternion::Euler(angle_, 0.0f, 0.0f));
}

void ShowcaseWheelView::Visit(engine::FieldVisitor& v) {
    v.Field("wheel", wheel);
    v.Field("radius", radius);
}

} // namespace app
