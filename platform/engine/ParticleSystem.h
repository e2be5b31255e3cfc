#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/DynamicGeometry.h"
#include "platform/engine/FieldVisitor.h"
#include "platform/math/AnimationCurve.h"
#include "platform/math/Bounds.h"
#include "platform/math/Color.h"
#include "platform/math/Color32.h"
#include "platform/math/Gradient.h"
#include "platform/math/Random.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

#include <cstdint>
#include <span>
#include <vector>

namespace engine {

// A particle effect: particles born at a rate and in bursts from a shape on the object, flying
// with a start speed under gravity, growing and fading over their lifetime, and drawn as quads that
// face the camera, one batch per system. Simulated once a frame by the loop (after the late update,
// before the camera brain), in the object's local space or in world space.
//
// Life of a system: Play starts a cycle of `main.duration` seconds (repeated when looping); Stop
// ends emission (live particles finish their lives unless StopEmittingAndClear) and Clear removes
// the live ones. It counts as playing while it emits or still has live particles. A system with
// play-on-awake starts whenever it is enabled; disabling stops and clears it. Particle storage is
// taken once for `main.maxParticles`, so a playing system allocates nothing per frame.
class ParticleSystem final : public Behaviour {
public:
    enum class SimulationSpace : std::uint8_t { Local = 0, World = 1 };
    enum class StopBehavior : std::uint8_t { StopEmitting = 0, StopEmittingAndClear = 1 };
    enum class ShapeType : std::uint8_t { Cone = 0, Sphere = 1, Box = 2 };

    // A value drawn uniformly between two constants for each particle.
    struct MinMax {
        float min = 0.0f;
        float max = 0.0f;
        MinMax() = default;
        MinMax(float v) : min(v), max(v) {}
        MinMax(float lo, float hi) : min(lo), max(hi) {}
        void Visit(FieldVisitor& v) {
            v.Field("min", min);
            v.Field("max", max);
        }
    };

    struct MainModule {
        float duration = 5.0f; // seconds of one emission cycle
        bool loop = true;
        MinMax startLifetime{5.0f}; // seconds
        MinMax startSpeed{5.0f};    // units per second along the shape's direction
        MinMax startSize{1.0f};     // quad edge, world units
        math::Color startColor = math::Color::white;
        float gravityModifier = 0.0f; // multiples of 9.81 m/s² downwards (world −Y)
        SimulationSpace simulationSpace = SimulationSpace::Local;
        bool playOnAwake = true;
        int maxParticles = 1000;
        float simulationSpeed = 1.0f;
        void Visit(FieldVisitor& v);
    };
    struct Burst {
        float time = 0.0f; // seconds into the cycle
        int count = 30;
        int cycleCount = 1;           // repetitions within one cycle; 0 repeats until the cycle ends
        float repeatInterval = 0.01f; // seconds between repetitions
        void Visit(FieldVisitor& v);
    };
    struct EmissionModule {
        bool enabled = true;
        float rateOverTime = 10.0f; // particles per second
        std::vector<Burst> bursts;
        void Visit(FieldVisitor& v);
    };
    // Where particles are born and which way they fly, around the object's +Z.
    struct ShapeModule {
        bool enabled = true;
        ShapeType shapeType = ShapeType::Cone;
        float angle = 25.0f; // cone half-angle, degrees
        float radius = 1.0f; // cone base or sphere radius
        math::Vector3 boxSize{1.0f, 1.0f, 1.0f};
        void Visit(FieldVisitor& v);
    };
    struct SizeOverLifetimeModule {
        bool enabled = false;
        math::AnimationCurve size = math::AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 1.0f); // multiplier
        void Visit(FieldVisitor& v);
    };
    struct ColorOverLifetimeModule {
        bool enabled = false;
        math::Gradient color; // multiplies the start colour
        void Visit(FieldVisitor& v);
    };

    struct Particle {
        math::Vector3 position;  // in the simulation space
        math::Vector3 velocity;  // in the simulation space, units per second
        float startLifetime = 0; // seconds
        float remainingLifetime = 0;
        float startSize = 0;
        float size = 0;
        math::Color startColor;
        math::Color color;
    };

    ParticleSystem();
    ParticleSystem(const ParticleSystem& other);

    MainModule main;
    EmissionModule emission;
    ShapeModule shape;
    SizeOverLifetimeModule sizeOverLifetime;
    ColorOverLifetimeModule colorOverLifetime;
    // Seeds the system's own random stream, so runs repeat exactly.
    std::uint32_t randomSeed = 0;

    // With children: the same call on every particle system below this object (active ones).
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, StopBehavior stopBehavior = StopBehavior::StopEmitting);
    void Clear(bool withChildren = true);
    void Pause(bool withChildren = true);
    // Emits `count` particles at once (whether playing or not).
    void Emit(int count);

    bool isPlaying() const { return state_ == State::Playing && (emitting_ || !particles_.empty()); }
    bool isEmitting() const { return state_ == State::Playing && emitting_; }
    bool isPaused() const { return state_ == State::Paused; }
    bool isStopped() const { return !isPlaying() && !isPaused(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    // Seconds into the current cycle.
    float time() const { return time_; }
    std::span<const Particle> particles() const { return particles_; }

    // Advances the system by `deltaTime` seconds of scaled time (the loop calls it every frame).
    void Simulate(float deltaTime);

    // Fills the quads facing a camera with the given world right and up directions, in world
    // space: quad i is vertices 4i..4i+3, bottom-left, bottom-right, top-right, top-left (the
    // renderer's quad order). Allocation-free once the buffer has grown to the particle budget.
    // Answers the quad count.
    int BuildQuads(const math::Vector3& cameraRight, const math::Vector3& cameraUp);
    std::span<const DynamicVertex> quadVertices() const { return quads_; }
    // World-space box around the live particles (a point at the object when there are none).
    math::Bounds bounds() const;

    // Every enabled particle system, in the order they were enabled (the renderer walks it).
    static std::span<ParticleSystem* const> All();

    // The loop's per-frame call: Simulate at the system's simulation speed; while the frames are
    // not drawn (PlayerLoop::Drawing), only the cycle clock advances and no particle lives.
    void FrameStep(float deltaTime);

    void OnEnable() override;
    void OnDisable() override;
    void Visit(FieldVisitor& v) override;

private:
    enum class State : std::uint8_t { Stopped, Playing, Paused };

    template <class F>
    void ForTree(bool withChildren, F&& f);
    void Step(float deltaTime, bool withParticles);
    void Spawn();
    void Reserve();
    math::Vector3 Gravity() const;

    std::vector<Particle> particles_;
    std::vector<int> burstCycles_;
    std::vector<DynamicVertex> quads_;
    math::Random random_;
    float time_ = 0.0f;
    float emitDebt_ = 0.0f;
    State state_ = State::Stopped;
    bool emitting_ = false;
    bool seeded_ = false;
};

} // namespace engine
