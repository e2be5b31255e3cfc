/*
 * Runs a particle effect as a small state machine over a flat array of particles. Play, Stop,
 * Clear and Pause change only the state and counters; Step does the work, ageing and moving live
 * particles, then advancing the cycle clock and calling Spawn for whatever the rate and bursts
 * owe. Reserve must run before the first Spawn, since it seeds the random stream and takes the
 * storage; Play and Emit both see to that. BuildQuads and bounds then read the particles in
 * whichever space they were simulated.
 */
#include "platform/engine/ParticleSystem.h"

#include "platform/engine/FrameList.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PlayerLoop.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/detail/GradientField.h"
#include "platform/math/Mathf.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// The multiplier is odd, so with unsigned wraparound different counter values give different
// seeds: the first is 2654435761, the second 1013904226.
std::uint32_t NextSeed() {
    static std::uint32_t counter = 0;
    return ++counter * 2654435761u;
}

// Particles and trails are simulated after the late update (when game code has placed their
// emitters) and before the camera brain.
constexpr int kEffectsOrder = 1000;

// A constant range takes nothing from the random stream, so turning a constant into a real range
// shifts every later draw of that system.
float Draw(math::Random& random, const ParticleSystem::MinMax& range) {
    return range.min == range.max ? range.min : random.NextRange(range.min, range.max);
}

} // namespace

void ParticleSystem::MainModule::Visit(FieldVisitor& v) {
    v.Field("duration", duration);
    v.Field("loop", loop);
    v.Field("startLifetime", startLifetime);
    v.Field("startSpeed", startSpeed);
    v.Field("startSize", startSize);
    v.Field("startColor", startColor);
    v.Field("gravityModifier", gravityModifier);
    v.Field("simulationSpace", simulationSpace);
    v.Field("playOnAwake", playOnAwake);
    v.Field("maxParticles", maxParticles);
    v.Field("simulationSpeed", simulationSpeed);
}
void ParticleSystem::Burst::Visit(FieldVisitor& v) {
    v.Field("time", time);
    v.Field("count", count);
    v.Field("cycleCount", cycleCount);
    v.Field("repeatInterval", repeatInterval);
}
void ParticleSystem::EmissionModule::Visit(FieldVisitor& v) {
    v.Field("enabled", enabled);
    v.Field("rateOverTime", rateOverTime);
    v.Field("bursts", bursts);
}
void ParticleSystem::ShapeModule::Visit(FieldVisitor& v) {
    v.Field("enabled", enabled);
    v.Field("shapeType", shapeType);
    v.Field("angle", angle);
    v.Field("radius", radius);
    v.Field("boxSize", boxSize);
}
void ParticleSystem::SizeOverLifetimeModule::Visit(FieldVisitor& v) {
    v.Field("enabled", enabled);
    v.Field("size", size);
}
void ParticleSystem::ColorOverLifetimeModule::Visit(FieldVisitor& v) {
    v.Field("enabled", enabled);
    detail::GradientField::Field(v, "color", color);
}

ParticleSystem::ParticleSystem() : randomSeed(NextSeed()) {}

// Copies settings only. Particles, clock and play state start fresh, and the new seed keeps a
// clone from repeating the original's pattern.
ParticleSystem::ParticleSystem(const ParticleSystem& other)
    : Behaviour(other), main(other.main), emission(other.emission), shape(other.shape),
      sizeOverLifetime(other.sizeOverLifetime), colorOverLifetime(other.colorOverLifetime),
      randomSeed(NextSeed()) {}

std::span<ParticleSystem* const> ParticleSystem::All() { return FrameList<ParticleSystem>::All(); }

void ParticleSystem::FrameStep(float deltaTime) {
    // The speed factor applies on this path only; Simulate passes its time straight to Step. A
    // speed of zero gives Step no positive time, so the system stands still.
    Step(deltaTime * main.simulationSpeed, PlayerLoop::Drawing());
}

template <class F>
void ParticleSystem::ForTree(bool withChildren, F&& f) {
    // Order is this system, then others on the same object, then the subtree depth first. The
    // callback runs inside loops over the component and child lists, so it must not add or remove
    // entries in them.
    f(*this);
    if (!withChildren) return;
    // Walk the object's subtree by hand: no list is built, so the call allocates nothing.
    struct Walk {
        static void Children(const GameObject& node, F& fn, const ParticleSystem* self) {
            for (const auto& child : node.children()) {
                // Skipping here also skips the recursion below, so an inactive child hides its
                // whole branch.
                if (!child->activeInHierarchy()) continue;
                for (const auto& c : child->components()) {
                    if (auto* ps = dynamic_cast<ParticleSystem*>(c.get());
                        ps && ps != self && !ps->IsDestroying())
                        fn(*ps);
                }
                Children(*child, fn, self);
            }
        }
    };
    for (const auto& c : gameObject()->components()) {
        if (auto* ps = dynamic_cast<ParticleSystem*>(c.get()); ps && ps != this && !ps->IsDestroying())
            f(*ps);
    }
    Walk::Children(*gameObject(), f, this);
}

void ParticleSystem::Reserve() {
    // Seeding happens once per instance: a replay continues the stream rather than restarting it,
    // and a randomSeed changed after this point has no effect on the draws.
    if (!seeded_) {
        random_.Seed(randomSeed);
        seeded_ = true;
    }
    // A negative maxParticles would turn into a huge size in the cast, hence the clamp to zero.
    const auto budget = static_cast<std::size_t>(std::max(main.maxParticles, 0));
    if (particles_.capacity() < budget) particles_.reserve(budget);
    // The counters run parallel to emission.bursts; when the number of bursts has changed, all of
    // them restart from zero.
    if (burstCycles_.size() != emission.bursts.size()) burstCycles_.assign(emission.bursts.size(), 0);
}

void ParticleSystem::Play(bool withChildren) {
    ForTree(withChildren, [](ParticleSystem& ps) {
        // A paused system resumes with its clock, debt and burst counters intact.
        if (ps.state_ == State::Paused) {
            ps.state_ = State::Playing;
            return;
        }
        // Already emitting means nothing to do. A system that was stopped but still has live
        // particles passes this test and begins a new cycle, keeping those particles.
        if (ps.state_ == State::Playing && ps.emitting_) return;
        ps.Reserve();
        ps.state_ = State::Playing;
        ps.emitting_ = true;
        ps.time_ = 0.0f;
        ps.emitDebt_ = 0.0f;
        std::fill(ps.burstCycles_.begin(), ps.burstCycles_.end(), 0);
    });
}

void ParticleSystem::Stop(bool withChildren, StopBehavior stopBehavior) {
    ForTree(withChildren, [stopBehavior](ParticleSystem& ps) {
        ps.emitting_ = false;
        // Step ignores paused systems, so without this the remaining particles would stay frozen
        // and never die out.
        if (ps.state_ == State::Paused) ps.state_ = State::Playing;
        if (stopBehavior == StopBehavior::StopEmittingAndClear) ps.particles_.clear();
        if (ps.particles_.empty()) ps.state_ = State::Stopped;
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForTree(withChildren, [](ParticleSystem& ps) {
        ps.particles_.clear();
        // A system that still emits keeps playing and refills; one that was only waiting for its
        // last particles is finished now.
        if (!ps.emitting_ && ps.state_ == State::Playing) ps.state_ = State::Stopped;
    });
}

void ParticleSystem::Pause(bool withChildren) {
    ForTree(withChildren, [](ParticleSystem& ps) {
        if (ps.state_ == State::Playing) ps.state_ = State::Paused;
    });
}

void ParticleSystem::Emit(int count) {
    Reserve();
    for (int i = 0; i < count; ++i)
        Spawn();
    // Step moves particles only in the Playing state. Because emitting_ stays false, the cycle
    // clock does not run, and Step returns the system to Stopped once these particles die. A
    // paused system stays paused.
    if (state_ == State::Stopped && !particles_.empty()) state_ = State::Playing;
}

math::Vector3 ParticleSystem::Gravity() const {
    const math::Vector3 g{0.0f, -9.81f * main.gravityModifier, 0.0f};
    if (main.simulationSpace == SimulationSpace::World || g.y == 0.0f) return g;
    // Local particles keep their velocity in the object's frame, so world down is turned into that
    // frame. Step asks again each time, which keeps the fall vertical while the object rotates.
    return transform()->InverseTransformDirection(g);
}

void ParticleSystem::Spawn() {
    // At the limit a birth is dropped, not postponed. This also keeps push_back within the storage
    // that Reserve took.
    if (static_cast<int>(particles_.size()) >= main.maxParticles) return;
    math::Vector3 position = math::Vector3::zero;
    math::Vector3 direction = math::Vector3::forward;
    if (shape.enabled) {
        switch (shape.shapeType) {
        case ShapeType::Cone: {
            // One disc point sets both the birth place and the tilt. With angle 25, the rim point
            // (1, 0) flies along (0.423, 0, 0.906), the full 25 degrees; (0.5, 0) gives (0.211, 0,
            // 0.906), about 13 degrees; the centre flies straight along +Z. Inner directions are
            // shorter than one, so they are normalized to keep startSpeed exact.
            const math::Vector2 disc = random_.NextInsideUnitCircle();
            const float s = std::sin(shape.angle * math::Mathf::Deg2Rad);
            const float c = std::cos(shape.angle * math::Mathf::Deg2Rad);
            position = {disc.x * shape.radius, disc.y * shape.radius, 0.0f};
            direction = math::Vector3{disc.x * s, disc.y * s, c}.normalized();
            break;
        }
        case ShapeType::Sphere:
            // The same direction serves for place and flight, so particles move straight out from
            // the centre.
            direction = random_.NextOnUnitSphere();
            position = direction * (shape.radius * random_.NextFloat());
            break;
        case ShapeType::Box:
            // Subtracting 0.5 centres the box on the object; the direction stays +Z. The braces
            // fix the order of the three draws as x, y, z, which a repeatable stream depends on.
            position = {(random_.NextFloat() - 0.5f) * shape.boxSize.x,
                        (random_.NextFloat() - 0.5f) * shape.boxSize.y,
                        (random_.NextFloat() - 0.5f) * shape.boxSize.z};
            break;
        }
    }
    Particle p;
    const float speed = Draw(random_, main.startSpeed);
    // World particles take the object's placement once, at birth, and are left behind when it
    // moves. Local ones stay in its frame and are carried along by BuildQuads.
    if (main.simulationSpace == SimulationSpace::World) {
        const Transform* t = transform();
        p.position = t->TransformPoint(position);
        p.velocity = t->TransformDirection(direction) * speed;
    } else {
        p.position = position;
        p.velocity = direction * speed;
    }
    // The floor keeps the divisor of the age computation in Step above zero.
    p.startLifetime = std::max(Draw(random_, main.startLifetime), 1e-4f);
    p.remainingLifetime = p.startLifetime;
    p.startSize = Draw(random_, main.startSize);
    // Size and colour are evaluated at age 0 here because a newborn can be drawn before Step has
    // aged it.
    p.size = sizeOverLifetime.enabled ? p.startSize * sizeOverLifetime.size.Evaluate(0.0f) : p.startSize;
    p.startColor = main.startColor;
    p.color =
        colorOverLifetime.enabled ? p.startColor * colorOverLifetime.color.Evaluate(0.0f) : p.startColor;
    particles_.push_back(p);
}

void ParticleSystem::Simulate(float deltaTime) { Step(deltaTime, true); }

void ParticleSystem::Step(float deltaTime, bool withParticles) {
    // Written as a negation so that a NaN time step is rejected along with zero and negative ones.
    if (state_ != State::Playing || !(deltaTime > 0.0f)) return;
    // Undrawn, only the cycle clock runs (emission debt and bursts included), so drawing resumes
    // where the cycle is, without particles left over from before.
    if (!withParticles) particles_.clear();

    // Age and move the living first, so particles born this frame start at their birth place.
    const math::Vector3 g = Gravity();
    for (std::size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.remainingLifetime -= deltaTime;
        if (p.remainingLifetime <= 0.0f) {
            // The last particle fills the gap and `i` stays put, so the moved one is still aged in
            // this pass. Removal is cheap, but the array order is not kept.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        // Velocity changes first and the new value moves the particle: from rest, with
        // gravityModifier 1 and a 0.1 s step, it reaches -0.981 and falls 0.0981 units at once.
        p.velocity += g * deltaTime;
        p.position += p.velocity * deltaTime;
        // Runs from 0 at birth towards 1 at death: a lifetime of 5 with 4 seconds remaining gives
        // 0.2.
        const float age = 1.0f - p.remainingLifetime / p.startLifetime;
        p.size = sizeOverLifetime.enabled ? p.startSize * sizeOverLifetime.size.Evaluate(age) : p.startSize;
        p.color =
            colorOverLifetime.enabled ? p.startColor * colorOverLifetime.color.Evaluate(age) : p.startColor;
        ++i;
    }

    if (emitting_) {
        // With a zero duration a looping system would take steps of zero length and this loop
        // would never end.
        const float cycle = std::max(main.duration, 1e-3f);
        float remaining = deltaTime;
        // A long frame can cross the end of a looping cycle: finish the cycle, then go on in the next.
        while (remaining > 0.0f && emitting_) {
            // With a duration of 5, time_ at 4.9 and a 0.25 s frame, the first pass takes 0.1 and
            // the second takes 0.15 in the new cycle.
            const float step = std::min(remaining, cycle - time_);
            time_ += step;
            remaining -= step;
            if (emission.enabled) {
                // Fractions of a particle carry over between steps. At rate 10 and 0.016 s steps
                // the debt grows by 0.16; the seventh step brings it to 1.12, one particle is born
                // and 0.12 remains.
                emitDebt_ += emission.rateOverTime * step;
                const int n = static_cast<int>(emitDebt_);
                emitDebt_ -= static_cast<float>(n);
                // The whole part has already left the debt, so births skipped while undrawn do not
                // pile up and appear later.
                for (int k = 0; k < n && withParticles; ++k)
                    Spawn();
                for (std::size_t b = 0; b < emission.bursts.size() && b < burstCycles_.size(); ++b) {
                    const Burst& burst = emission.bursts[b];
                    int& done = burstCycles_[b];
                    // A zero interval would leave the due time standing still, and a burst with
                    // unlimited repetitions would never leave the loop below.
                    const float interval = std::max(burst.repeatInterval, 1e-3f);
                    // Fires each repetition that has come due, several in one step if needed. With
                    // time 0, cycleCount 3 and interval 0.01, a first step of 0.016 fires the ones
                    // at 0 and 0.01; the third, at 0.02, waits for the next step. Without a
                    // cycleCount limit, only the clock ends the run.
                    while ((burst.cycleCount <= 0 || done < burst.cycleCount) &&
                           burst.time + static_cast<float>(done) * interval <= time_) {
                        for (int k = 0; k < burst.count && withParticles; ++k)
                            Spawn();
                        ++done;
                    }
                }
            }
            if (time_ >= cycle) {
                if (main.loop) {
                    // Starting at exactly zero loses no time, since the rest of the frame is still
                    // in `remaining`. The emission debt carries over into the new cycle; the burst
                    // counters must not, or the bursts would not fire again.
                    time_ = 0.0f;
                    std::fill(burstCycles_.begin(), burstCycles_.end(), 0);
                } else {
                    emitting_ = false;
                }
            }
        }
    }
    // A system that emits but has no particles yet stays Playing; only the end of both stops it.
    if (!emitting_ && particles_.empty()) state_ = State::Stopped;
}

// Turns each particle into four corners around its centre, half a size out along the camera's
// axes: size 2 puts them one unit right or left and one unit up or down. The object's scale
// affects local positions but not quad size. The buffer is shared by successive calls, so
// quadVertices() holds only the latest camera's quads.
int ParticleSystem::BuildQuads(const math::Vector3& cameraRight, const math::Vector3& cameraUp) {
    const std::size_t n = particles_.size();
    if (quads_.capacity() < n * 4)
        quads_.reserve(static_cast<std::size_t>(std::max(main.maxParticles, 0)) * 4);
    quads_.resize(n * 4);
    const bool local = main.simulationSpace == SimulationSpace::Local;
    const Transform* t = transform();
    const math::Matrix4x4 toWorld = local ? t->localToWorldMatrix() : math::Matrix4x4::identity;
    for (std::size_t i = 0; i < n; ++i) {
        const Particle& p = particles_[i];
        const math::Vector3 c = local ? toWorld.MultiplyPoint3x4(p.position) : p.position;
        const math::Vector3 r = cameraRight * (0.5f * p.size);
        const math::Vector3 u = cameraUp * (0.5f * p.size);
        const math::Color32 color = math::Color32::FromColor(p.color);
        DynamicVertex* q = &quads_[i * 4];
        q[0] = {c - r - u, color, {0.0f, 0.0f}};
        q[1] = {c + r - u, color, {1.0f, 0.0f}};
        q[2] = {c + r + u, color, {1.0f, 1.0f}};
        q[3] = {c - r + u, color, {0.0f, 1.0f}};
    }
    return static_cast<int>(n);
}

math::Bounds ParticleSystem::bounds() const {
    const Transform* t = transform();
    if (particles_.empty()) return math::Bounds(t->position(), math::Vector3::zero);
    const bool local = main.simulationSpace == SimulationSpace::Local;
    // Starting from the infinities lets the first particle set both corners.
    math::Vector3 lo = math::Vector3::positiveInfinity;
    math::Vector3 hi = math::Vector3::negativeInfinity;
    float largest = 0.0f;
    for (const Particle& p : particles_) {
        lo = math::Vector3::Min(lo, p.position);
        hi = math::Vector3::Max(hi, p.position);
        largest = std::max(largest, p.size);
    }
    math::Bounds box((lo + hi) * 0.5f, hi - lo);
    if (local) {
        // The local box's corners, carried into the world.
        const math::Vector3 c = t->TransformPoint(box.center);
        const math::Vector3 e = box.extents;
        // Summing the absolute values of the three carried half-axes gives the enclosing world
        // box. Half extents (1, 1, 0) turned 45 degrees about Z give 0.707 + 0.707 = 1.414 along
        // both X and Y.
        math::Vector3 worldExtents = math::Vector3::zero;
        const math::Vector3 axes[3] = {t->TransformVector({e.x, 0, 0}), t->TransformVector({0, e.y, 0}),
                                       t->TransformVector({0, 0, e.z})};
        for (const auto& a : axes)
            worldExtents += math::Vector3{std::fabs(a.x), std::fabs(a.y), std::fabs(a.z)};
        box = math::Bounds(c, worldExtents * 2.0f);
    }
    // The box so far spans particle centres only, so it is widened by the largest quad size.
    box.Expand(largest);
    return box;
}

void ParticleSystem::OnEnable() {
    FrameList<ParticleSystem>::Add(this, PlayerLoop::Phase::LateTweens, kEffectsOrder);
    // Only this system is started: each one below has its own OnEnable, which consults its own
    // playOnAwake.
    if (main.playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() {
    FrameList<ParticleSystem>::Remove(this);
    // The storage and the random stream survive disabling, so a later Play reuses the one and
    // continues the other.
    particles_.clear();
    emitting_ = false;
    state_ = State::Stopped;
}

void ParticleSystem::Visit(FieldVisitor& v) {
    v.Field("main", main);
    v.Field("emission", emission);
    v.Field("shape", shape);
    v.Field("sizeOverLifetime", sizeOverLifetime);
    v.Field("colorOverLifetime", colorOverLifetime);
    int seed = static_cast<int>(randomSeed);
    v.Field("randomSeed", seed);
    // The seed travels as an int and is cast back afterwards, since a loading visitor may have
    // replaced it. The casts keep all 32 bits, so large seeds survive as negative numbers.
    randomSeed = static_cast<std::uint32_t>(seed);
}

} // namespace engine
