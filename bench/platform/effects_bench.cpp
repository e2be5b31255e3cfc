// CPU cost per frame of the effects and the cameras, in steady state:
//   BM_ParticleUpdate   16 systems of ~240 live particles each (rate 120/s, 2 s lifetimes, a burst a
//                       second, gravity, size and colour over life), simulated through the loop
//   BM_ParticleQuads    the same systems building their camera-facing quads for one camera
//   BM_Trails           8 tyre trails on moving objects, simulated and turned into ribbons
//   BM_VcamBrain        a brain over 4 virtual cameras (dolly with auto dolly, follow, look-at,
//                       shake) switching shot every second with a 0.5 s ease in-out
//   BM_Animator         32 animators cross-fading between two 3-curve states on a trigger
// Each reports allocs_per_frame, which must be 0.

#include "bench/common/MeasureAllocations.h"
#include "platform/engine/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/PlayerLoop.h"
#include "platform/engine/Scene.h"
#include "platform/engine/TrailRenderer.h"
#include "platform/engine/Transform.h"
#include "platform/vcam/CameraBrain.h"
#include "platform/vcam/NoiseSettings.h"
#include "platform/vcam/SmoothPath.h"
#include "platform/vcam/TrackedDolly.h"
#include "platform/vcam/VirtualCamera.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A fixed step, not measured time, so the simulated motion doesn't depend on how fast the machine
// runs.
constexpr float kFrame = 1.0f / 60.0f;

// Needs a scene to exist, which both callers create first. The returned pointers don't own the
// systems and are good until the next Runtime::Reset.
std::vector<engine::ParticleSystem*> MakeParticles() {
    std::vector<engine::ParticleSystem*> systems;
    for (int i = 0; i < 16; ++i) {
        auto* go = engine::GameObject::Create("Fx");
        go->transform()->SetPosition({static_cast<float>(i), 0.0f, 0.0f});
        auto* ps = go->AddComponent<engine::ParticleSystem>();
        ps->main.startLifetime = {1.5f, 2.5f};
        ps->main.startSpeed = {2.0f, 4.0f};
        ps->main.startSize = {0.2f, 0.6f};
        ps->main.gravityModifier = 0.3f;
        // High enough that the cap never limits emission: 120/s over the longest life of 2.5 s is
        // 300, and at most three bursts of 20 overlap in that time, which makes 360.
        ps->main.maxParticles = 400;
        // Odd systems simulate in world space and even ones in local space, so both paths are part
        // of the measured cost.
        ps->main.simulationSpace = i % 2 ? engine::ParticleSystem::SimulationSpace::World
                                         : engine::ParticleSystem::SimulationSpace::Local;
        ps->emission.rateOverTime = 120.0f;
        ps->emission.bursts = {{0.5f, 20, 1, 0.01f}};
        ps->main.duration = 1.0f;
        ps->sizeOverLifetime.enabled = true;
        ps->sizeOverLifetime.size = math::AnimationCurve::EaseInOut(0.0f, 1.0f, 1.0f, 0.0f);
        ps->colorOverLifetime.enabled = true;
        ps->colorOverLifetime.color = math::Gradient::Linear({1, 0.8f, 0.2f, 1}, {0.3f, 0.3f, 0.3f, 0});
        ps->Play();
        systems.push_back(ps);
    }
    return systems;
}

void BM_ParticleUpdate(benchmark::State& state) {
    engine::Runtime::Reset();
    engine::Scene::Create("Bench");
    auto systems = MakeParticles();
    // 240 frames are 4 s, longer than the longest lifetime of 2.5 s, so particles die about as
    // fast as they are born when measuring starts.
    engine::PlayerLoop::RunFrames(240, kFrame); // fill up to steady state
    bench::MeasureAllocations(state, "allocs_per_frame", [] { engine::PlayerLoop::RunFrame(kFrame); });
    // Counted after the measured loop and summed over the 16 systems, so it is the load at the
    // last frame, not an average.
    int live = 0;
    for (auto* ps : systems)
        live += ps->particleCount();
    state.counters["particles"] = live;
    engine::Runtime::Reset();
}
BENCHMARK(BM_ParticleUpdate);

void BM_ParticleQuads(benchmark::State& state) {
    engine::Runtime::Reset();
    engine::Scene::Create("Bench");
    auto systems = MakeParticles();
    engine::PlayerLoop::RunFrames(240, kFrame);
    for (auto* ps : systems)
        ps->BuildQuads({1, 0, 0}, {0, 1, 0}); // buffers grown once
    const math::Quaternion view = math::Quaternion::Euler(20, 30, 0);
    // The loop doesn't run between iterations, so each one builds quads for the same frozen
    // particles and no simulation time gets into the result.
    bench::MeasureAllocations(state, "allocs_per_frame", [&] {
        int quads = 0;
        for (auto* ps : systems)
            quads += ps->BuildQuads(view * math::Vector3::right, view * math::Vector3::up);
        benchmark::DoNotOptimize(quads);
    });
    engine::Runtime::Reset();
}
BENCHMARK(BM_ParticleQuads);

void BM_Trails(benchmark::State& state) {
    engine::Runtime::Reset();
    engine::Scene::Create("Bench");
    std::vector<engine::TrailRenderer*> trails;
    for (int i = 0; i < 8; ++i) {
        auto* trail = engine::GameObject::Create("Tyre")->AddComponent<engine::TrailRenderer>();
        // At 0.5 m a frame each step exceeds the minimum distance of 0.2 m, so a trail gains a
        // point every frame and holds about 2 s x 60 = 120 of them.
        trail->time = 2.0f;
        trail->minVertexDistance = 0.2f;
        trails.push_back(trail);
    }
    float z = 0.0f;
    // One frame in the order the trails need: move the objects, let the loop record the new
    // positions, then build the ribbons. z is captured by reference, so the measured frames carry
    // on from where the warm-up stopped. The view point stays 5 m up and 8 m behind.
    auto frame = [&] {
        z += 0.5f; // 30 m/s
        for (auto* t : trails)
            t->transform()->SetPosition({0.0f, 0.0f, z});
        engine::PlayerLoop::RunFrame(kFrame);
        int vertices = 0;
        for (auto* t : trails)
            vertices += t->BuildRibbon({0.0f, 5.0f, z - 8.0f});
        benchmark::DoNotOptimize(vertices);
    };
    // 4 s is twice the trail time, so old points already expire as new ones arrive and the ribbons
    // have reached their full length.
    for (int i = 0; i < 240; ++i)
        frame();
    bench::MeasureAllocations(state, "allocs_per_frame", frame);
    engine::Runtime::Reset();
}
BENCHMARK(BM_Trails);

void BM_VcamBrain(benchmark::State& state) {
    engine::Runtime::Reset();
    engine::Scene::Create("Bench");
    auto* car = engine::GameObject::Create("Car");
    // A child of the car, so the path travels with it and the waypoints surround the car wherever
    // it drives.
    auto* path = engine::GameObject::Create("Path", car->transform())->AddComponent<vcam::SmoothPath>();
    path->SetWaypoints({{{-3, 2, -6}}, {{0, 3, -8}}, {{3, 2, -6}}, {{4, 1, 0}}});
    auto* brain = engine::GameObject::Create("Main")->AddComponent<vcam::CameraBrain>();
    brain->defaultBlend = {vcam::BlendDefinition::Style::EaseInOut, 0.5f};
    auto shake = std::make_shared<vcam::NoiseSettings>();
    shake->position.push_back({{1.0f, 0.1f}, {1.3f, 0.1f}, {0.7f, 0.05f}});
    shake->orientation.push_back({{2.0f, 0.5f}, {2.5f, 0.5f}, {1.0f, 0.2f}});
    std::vector<vcam::VirtualCamera*> cams;
    // The four cameras differ so that each shot costs something else: 0 has a dolly with auto
    // dolly, 1 has neither dolly nor shake, 2 has a dolly without auto dolly, and 3 has the shake.
    for (int i = 0; i < 4; ++i) {
        auto* go = engine::GameObject::Create("VCam");
        auto* cam = go->AddComponent<vcam::VirtualCamera>();
        cam->follow = car->transform();
        cam->lookAt = car->transform();
        if (i % 2 == 0) {
            auto* dolly = go->AddComponent<vcam::TrackedDolly>();
            dolly->path = path;
            dolly->autoDolly.enabled = i == 0;
            dolly->pathPosition = 1.5f;
        }
        if (i == 3) cam->SetNoiseProfile(shake);
        cams.push_back(cam);
    }
    int frame = 0;
    auto step = [&] {
        car->transform()->SetPosition({0.0f, 0.0f, static_cast<float>(frame) * 0.5f});
        // Each switch hands out a higher priority than any before: camera 0 gets 100 at frame 0,
        // camera 1 gets 160 at frame 60, and camera 0 gets 340 at frame 240. A blend lasts 30
        // frames, so about half of the frames evaluate two cameras.
        if (frame % 60 == 0) cams[static_cast<std::size_t>((frame / 60) % 4)]->SetPriority(100 + frame);
        ++frame;
        engine::PlayerLoop::RunFrame(kFrame);
    };
    // Four shots of 60 frames, so each camera has been live once before measuring; the first
    // measured step switches back to camera 0.
    for (int i = 0; i < 240; ++i)
        step();
    bench::MeasureAllocations(state, "allocs_per_frame", step);
    engine::Runtime::Reset();
}
BENCHMARK(BM_VcamBrain);

void BM_Animator(benchmark::State& state) {
    engine::Runtime::Reset();
    engine::Scene::Create("Bench");
    // One controller shared by all 32 animators. It is filled completely before the first
    // SetController.
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->parameters = {{"Go", engine::AnimatorController::Parameter::Type::Trigger, 0.0f}};
    const std::string names[2] = {"A", "B"};
    for (int i = 0; i < 2; ++i) {
        engine::AnimatorController::State s;
        s.name = names[i];
        s.clip.length = 1.0f;
        s.clip.loop = true;
        s.clip.bindings = {{"", "localPosition.y", math::AnimationCurve::EaseInOut(0, 0, 1, 1)},
                           {"", "localEulerAngles.z", math::AnimationCurve::Linear(0, 0, 1, 90)},
                           {"", "localScale.x", math::AnimationCurve::Linear(0, 1, 1, 2)}};
        engine::AnimatorController::Transition t;
        // Each state leads to the other (1 - 0 = 1, 1 - 1 = 0), so the same trigger works from
        // either and the switching never ends. The link is a name, which lets A refer to B before
        // B is added.
        t.destination = names[1 - i];
        t.duration = 0.25f;
        t.conditions = {{"Go", engine::AnimatorController::Condition::Mode::If, 0.0f}};
        s.transitions = {t};
        controller->states.push_back(s);
    }
    std::vector<engine::Animator*> animators;
    for (int i = 0; i < 32; ++i) {
        auto* a = engine::GameObject::Create("Anim")->AddComponent<engine::Animator>();
        a->SetController(controller);
        animators.push_back(a);
    }
    // Hashed once here, which keeps the string lookup out of the measured frames.
    const int go = engine::Animator::StringToHash("Go");
    int frame = 0;
    auto step = [&] {
        // A trigger every 30 frames against a fade of 0.25 s, or 15 frames, splits the time about
        // evenly between fading and playing one state. Counting before the test puts the first
        // trigger at step 30, after the start state has played.
        if (++frame % 30 == 0)
            for (auto* a : animators)
                a->SetTrigger(go);
        engine::PlayerLoop::RunFrame(kFrame);
    };
    // Covers four triggers, so the fades in both directions have begun before measuring. The last
    // one falls on step 120, so the measured part starts inside a fade.
    for (int i = 0; i < 120; ++i)
        step();
    bench::MeasureAllocations(state, "allocs_per_frame", step);
    engine::Runtime::Reset();
}
BENCHMARK(BM_Animator);

} // namespace

BENCHMARK_MAIN();
