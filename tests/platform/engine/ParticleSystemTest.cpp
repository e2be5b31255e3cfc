/*
 * Runs particle systems and effect renderers a frame at a time and checks them against counts and
 * positions worked out by hand. The fixture's builder sets a system up while its object is
 * inactive and then activates it, so the settings are in place when play on awake acts. Tests then
 * advance the engine in 1/8 s frames, or emit by hand, and read back particles, state or quads.
 * The renderer tests pass their geometry to a recording sink, which keeps the sizes of the draws.
 * The last test also switches drawing off and on in the player loop.
 */
#include "platform/engine/ParticleSystem.h"

#include "tests/platform/engine/EngineTestSupport.h"

namespace {

using engine::ParticleSystem;
using enginetest::EngineTest;
using enginetest::Near;
using math::Vector3;

// 1/8 s frames are exact in binary, so lifetimes end on the frame the arithmetic says.
constexpr float kEighth = 0.125f;

class ParticleSystemTest : public EngineTest {
protected:
    // A system that emits `rate` particles a second, each living `lifetime` seconds, straight ahead.
    ParticleSystem* System(float rate, float lifetime, bool playOnAwake = true,
                           engine::Transform* parent = nullptr) {
        auto* go = Make("Fx", parent);
        // Activation waits until the settings are made; on an active object the component could
        // start playing before its rate, lifetime and play-on-awake flag are set.
        go->SetActive(false);
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->main.playOnAwake = playOnAwake;
        ps->main.startLifetime = lifetime;
        // With no start speed and no shape, a particle stays where it was emitted unless a test
        // adds speed, a shape or gravity.
        ps->main.startSpeed = 0.0f;
        ps->emission.rateOverTime = rate;
        ps->shape.enabled = false;
        go->SetActive(true);
        return ps;
    }
};

TEST_F(ParticleSystemTest, RateAndLifetimeGiveASteadyCount) {
    ParticleSystem* ps = System(8.0f, 1.0f);
    ASSERT_TRUE(ps->isPlaying()) << "play on awake";
    // One particle a frame; each lives 8 frames.
    const int expected[] = {1, 2, 3, 4, 5, 6, 7, 8, 8, 8, 8};
    // At 8 particles a second a frame gives 8 × 0.125 = 1 birth. The particle of frame 1 is still
    // counted in frame 8 and gone in frame 9, when another is born, so the count levels off at 8.
    for (int n : expected) {
        Frame(kEighth);
        EXPECT_EQ(ps->particleCount(), n);
    }
    for (const auto& p : ps->particles()) {
        // The lower bound is strict because a particle with no time left must already be out of
        // the list.
        EXPECT_GT(p.remainingLifetime, 0.0f);
        EXPECT_LE(p.remainingLifetime, 1.0f);
    }
}

TEST_F(ParticleSystemTest, BurstsFireAtTheirTimesAndRepeat) {
    ParticleSystem* ps = System(0.0f, 10.0f);
    // A burst is given as time, count, cycles and interval, so the second emits 5 at 0.5, 0.75 and
    // 1.0 s. With no rate and a 10 s lifetime, the count is simply the sum of the bursts so far.
    ps->emission.bursts = {{0.0f, 30, 1, 0.01f}, {0.5f, 5, 3, 0.25f}};
    // The builder has already started the system without these bursts, so it is cleared and played
    // again to begin the cycle with them in place.
    ps->Stop(false, ParticleSystem::StopBehavior::StopEmittingAndClear);
    ps->Play(false);
    struct Step {
        // Counted from the previous step, not from the start: 1 + 3 = 4 frames reach 0.5 s.
        int frames;
        int count;
    };
    // 0.5 s: 30 + 5; 0.75 s: +5; 1.0 s: +5; no more repeats after three.
    const Step steps[] = {{1, 30}, {3, 35}, {2, 40}, {2, 45}, {8, 45}};
    for (const Step& s : steps) {
        Frames(s.frames, kEighth);
        EXPECT_EQ(ps->particleCount(), s.count) << ps->time();
    }
}

TEST_F(ParticleSystemTest, OneShotStopsEmittingAfterItsDurationAndStopsWhenTheLastDies) {
    ParticleSystem* ps = System(8.0f, 0.5f);
    ps->main.loop = false;
    ps->main.duration = 1.0f;
    // Eight frames fill the 1 s duration with eight births. A 0.5 s lifetime is four frames, so
    // only those born in frames 5 to 8 are left.
    Frames(8, kEighth);
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->isPlaying()) << "live particles keep it playing";
    EXPECT_EQ(ps->particleCount(), 4);
    // The last particle, born in frame 8, dies in frame 12, and with none left the system counts
    // as stopped.
    Frames(4, kEighth);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isStopped());
}

TEST_F(ParticleSystemTest, StopLetsParticlesFinishStopAndClearDoesNot) {
    ParticleSystem* ps = System(8.0f, 1.0f);
    Frames(4, kEighth);
    // Without arguments Stop only ends the emission; live particles go on ageing.
    ps->Stop();
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_EQ(ps->particleCount(), 4);
    Frame(kEighth);
    EXPECT_EQ(ps->particleCount(), 4) << "nothing new, nothing old enough to die";
    Frames(7, kEighth); // the youngest, born in frame 4, dies in frame 12
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isStopped());

    ps->Play();
    Frames(3, kEighth);
    // The clearing stop takes effect within the call: no frame runs before the checks.
    ps->Stop(true, ParticleSystem::StopBehavior::StopEmittingAndClear);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isStopped());

    ps->Play();
    Frames(3, kEighth);
    ps->Clear();
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isEmitting()) << "clearing keeps it playing";
}

TEST_F(ParticleSystemTest, PausedParticlesHoldStill) {
    ParticleSystem* ps = System(8.0f, 1.0f);
    // The builder's zero speed would make the particle hold still even without a pause, so the
    // test needs a real speed.
    ps->main.startSpeed = 2.0f;
    Frames(3, kEighth);
    ps->Pause();
    EXPECT_TRUE(ps->isPaused());
    // Copied by value, so the later check compares with the old position and not with the live
    // particle.
    const Vector3 at = ps->particles()[0].position;
    // Ten frames are 1.25 s, longer than the 1 s lifetime, so particles that aged during the pause
    // would be gone.
    Frames(10, kEighth);
    EXPECT_EQ(ps->particleCount(), 3) << "no births, no deaths while paused";
    EXPECT_TRUE(Near(ps->particles()[0].position, at, 0.0f));
    ps->Play();
    EXPECT_TRUE(ps->isPlaying());
    Frame(kEighth);
    EXPECT_EQ(ps->particleCount(), 4) << "resumes where it was";
}

TEST_F(ParticleSystemTest, WithChildrenReachesTheWholeTree) {
    ParticleSystem* root = System(8.0f, 1.0f, false);
    ParticleSystem* child = System(8.0f, 1.0f, false, root->transform());
    ParticleSystem* grandChild = System(8.0f, 1.0f, false, child->transform());
    EXPECT_TRUE(root->isStopped() && child->isStopped()) << "play on awake off";
    // False limits the call to this one system. The plain Play() below includes the descendants by
    // default and reaches them although the root is already playing.
    root->Play(false);
    EXPECT_TRUE(root->isPlaying());
    EXPECT_FALSE(child->isPlaying());
    root->Play();
    EXPECT_TRUE(child->isPlaying() && grandChild->isPlaying());
    Frames(2, kEighth);
    root->Stop(true, ParticleSystem::StopBehavior::StopEmittingAndClear);
    EXPECT_EQ(grandChild->particleCount(), 0);
    EXPECT_TRUE(grandChild->isStopped());
}

TEST_F(ParticleSystemTest, DisablingStopsAndClearsAndEnablingPlaysOnAwakeAgain) {
    ParticleSystem* ps = System(8.0f, 1.0f);
    Frames(3, kEighth);
    ps->gameObject()->SetActive(false);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isStopped());
    ps->gameObject()->SetActive(true);
    EXPECT_TRUE(ps->isPlaying());
    // The flag is read again on a later enabling, so switching the component off and on now leaves
    // the system stopped.
    ps->main.playOnAwake = false;
    ps->SetEnabled(false);
    ps->SetEnabled(true);
    EXPECT_TRUE(ps->isStopped());
}

TEST_F(ParticleSystemTest, GravityAndSimulationSpace) {
    auto* emitter = Make("Emitter");
    ParticleSystem* world = System(0.0f, 10.0f, true, emitter->transform());
    ParticleSystem* local = System(0.0f, 10.0f, true, emitter->transform());
    world->main.simulationSpace = ParticleSystem::SimulationSpace::World;
    world->main.gravityModifier = 1.0f;
    // With the rate at zero, these calls give each system exactly one particle.
    world->Emit(1);
    local->Emit(1);
    Frames(8, kEighth);
    emitter->transform()->SetPosition({5, 0, 0});
    // The ninth frame runs with the emitter moved. Gravity has then acted for 9 × 0.125 = 1.125 s,
    // a fall speed of about 11.04.
    Frame(kEighth);
    const auto& w = world->particles()[0];
    EXPECT_NEAR(w.velocity.y, -9.81f * 9 * kEighth, 1e-3f);
    EXPECT_NEAR(w.position.x, 0.0f, 1e-5f) << "world particles stay where they were born";
    // BuildQuads must come first, as it makes the vertices that quadVertices() returns. The mean
    // of the four corners is the quad's centre, which is expected at the emitter's new place.
    local->BuildQuads(Vector3::right, Vector3::up);
    const auto quad = local->quadVertices();
    ASSERT_EQ(quad.size(), 4u);
    EXPECT_TRUE(
        Near(0.25f * (quad[0].position + quad[1].position + quad[2].position + quad[3].position), {5, 0, 0}))
        << "local particles ride with the emitter";
}

TEST_F(ParticleSystemTest, SizeAndColourOverLifetime) {
    ParticleSystem* ps = System(0.0f, 1.0f);
    ps->main.startSize = 2.0f;
    ps->main.startColor = {1, 0.5f, 0, 1};
    ps->sizeOverLifetime.enabled = true;
    ps->sizeOverLifetime.size = math::AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.0f);
    ps->colorOverLifetime.enabled = true;
    ps->colorOverLifetime.color = math::Gradient::Linear({1, 1, 1, 1}, {1, 1, 1, 0});
    ps->Emit(1);
    // Four frames bring the particle to half its 1 s life. The curve gives 0.5 there, so the size
    // is 2 × 0.5 = 1; the gradient halves alpha and leaves green at 0.5 × 1.
    Frames(4, kEighth);
    const auto& p = ps->particles()[0];
    EXPECT_NEAR(p.size, 1.0f, 1e-4f);
    EXPECT_NEAR(p.color.a, 0.5f, 1e-4f);
    EXPECT_NEAR(p.color.g, 0.5f, 1e-4f);
}

TEST_F(ParticleSystemTest, QuadsFaceTheCameraAndRespectTheBudget) {
    ParticleSystem* ps = System(1000.0f, 5.0f);
    ps->main.maxParticles = 50;
    ps->main.startSize = 2.0f;
    ps->transform()->SetPosition({0, 0, 10});
    // The rate asks for 125 particles a frame, so the first frame already meets the limit of 50,
    // and the 5 s lifetime keeps any from dying to make room.
    Frames(4, kEighth);
    EXPECT_EQ(ps->particleCount(), 50);
    const Vector3 right{0, 0, 1}, up{0, 1, 0}; // a camera looking along −X
    EXPECT_EQ(ps->BuildQuads(right, up), 50);
    const auto q = ps->quadVertices();
    // Corner 0 to corner 1 is one edge along right, and corner 0 to corner 2 is the diagonal: 2 ×
    // (0,0,1) + 2 × (0,1,0) = (0,2,2).
    EXPECT_TRUE(Near(q[2].position - q[0].position, {0, 2, 2}));
    EXPECT_TRUE(Near(q[1].position - q[0].position, {0, 0, 2}));
    EXPECT_EQ(q[0].color.a, 255);
}

TEST_F(ParticleSystemTest, ConeShapeEmitsWithinItsAngle) {
    ParticleSystem* ps = System(0.0f, 5.0f);
    ps->shape.enabled = true;
    ps->shape.angle = 30.0f;
    ps->shape.radius = 0.5f;
    ps->main.startSpeed = 1.0f;
    // No frame runs after this, so the loop sees positions and velocities as given at birth. The
    // limits leave a small margin for rounding.
    ps->Emit(200);
    for (const auto& p : ps->particles()) {
        EXPECT_LE(Vector3::Angle(p.velocity, Vector3::forward), 30.01f);
        EXPECT_LE(p.position.magnitude(), 0.5001f);
    }
}

} // namespace

#include "platform/engine/DynamicGeometry.h"
#include "platform/engine/Material.h"
#include "platform/engine/ParticleSystemRenderer.h"
#include "platform/engine/TrailRenderer.h"

namespace {

// Records what a renderer submits.
struct RecordingSink final : engine::DynamicGeometrySink {
    // Holds counts and the material's address but no vertex data; the pointer is good only while
    // the material lives.
    struct Call {
        const engine::Material* material;
        int vertices, indices, maxIndex, sortingOrder;
    };
    std::vector<Call> calls;
    void Draw(const engine::Material& material, const engine::DynamicVertex*, int vertexCount,
              const std::uint16_t* indices, int indexCount,
              const engine::DynamicDrawOptions& options) override {
        // The highest index shows whether a batch points past its own vertices; it must stay below
        // vertexCount.
        int maxIndex = 0;
        for (int i = 0; i < indexCount; ++i)
            maxIndex = std::max<int>(maxIndex, indices[i]);
        calls.push_back({&material, vertexCount, indexCount, maxIndex, options.sortingOrder});
    }
};

// Derives from the particle fixture to reuse its System() builder.
class EffectRendererTest : public ParticleSystemTest {};

TEST_F(EffectRendererTest, ParticlesGoOutAsOneBatchPerSystem) {
    ParticleSystem* ps = System(8.0f, 1.0f);
    auto* renderer = ps->gameObject()->AddComponent<engine::ParticleSystemRenderer>();
    renderer->sortingOrder = 3;
    // Five frames leave five particles: 5 × 4 = 20 vertices, and two triangles each make 5 × 6 =
    // 30 indices.
    Frames(5, kEighth);
    RecordingSink sink;
    engine::RenderView view;
    view.rotation = math::Quaternion::identity;
    renderer->BuildGeometry(view, sink);
    ASSERT_EQ(sink.calls.size(), 1u);
    EXPECT_EQ(sink.calls[0].vertices, 20);
    EXPECT_EQ(sink.calls[0].indices, 30);
    EXPECT_EQ(sink.calls[0].maxIndex, 19) << "indices stay inside the batch";
    EXPECT_EQ(sink.calls[0].sortingOrder, 3);
    EXPECT_TRUE(sink.calls[0].material->isTransparent()) << "the default effect material blends";
    EXPECT_TRUE(renderer->bounds().Contains(ps->transform()->position()));

    ps->Clear();
    sink.calls.clear();
    renderer->BuildGeometry(view, sink);
    EXPECT_TRUE(sink.calls.empty()) << "nothing to draw, no draw";
}

TEST_F(EffectRendererTest, TrailsGoOutAsOneStripWithTheirMaterial) {
    auto* go = Make("Tyre");
    auto* trail = go->AddComponent<engine::TrailRenderer>();
    auto material = std::make_shared<engine::Material>("Unlit");
    trail->SetSharedMaterial(material);
    // One unit a frame leaves five points. Two vertices a point make 10, and four segments of six
    // indices make 24.
    for (int i = 0; i < 5; ++i) {
        go->transform()->Translate({1, 0, 0}, engine::Transform::Space::World);
        Frame(kEighth);
    }
    RecordingSink sink;
    engine::RenderView view;
    view.position = {0, 10, 0};
    trail->BuildGeometry(view, sink);
    ASSERT_EQ(sink.calls.size(), 1u);
    EXPECT_EQ(sink.calls[0].material, material.get());
    EXPECT_EQ(sink.calls[0].vertices, 10);
    EXPECT_EQ(sink.calls[0].indices, 24);
    EXPECT_EQ(sink.calls[0].maxIndex, 9);
}

// Undrawn frames (a headless race run) keep the cycle clock but no particles; drawn again, the
// system goes on from where the clock is, as if it had been drawn all along minus the old ones.
TEST_F(ParticleSystemTest, UndrawnFramesRunTheCycleClockWithoutParticles) {
    ParticleSystem* ps = System(8.0f, 10.0f);
    ps->main.loop = false;
    ps->main.duration = 2.0f;
    ps->emission.bursts = {{1.0f, 30, 1, 0.01f}};
    Frames(2, kEighth);
    ASSERT_EQ(ps->particleCount(), 2);
    engine::PlayerLoop::SetDrawing(false);
    // The burst is due in the last of these frames, which ends at 0.25 + 0.75 = 1.0 s, so it is
    // passed over for good.
    Frames(6, kEighth);
    EXPECT_EQ(ps->particleCount(), 0) << "none kept, none born (the burst at 1 s included)";
    EXPECT_FLOAT_EQ(ps->time(), 1.0f);
    EXPECT_TRUE(ps->isEmitting());
    engine::PlayerLoop::SetDrawing(true);
    Frames(2, kEighth);
    EXPECT_EQ(ps->particleCount(), 2) << "the rate picks up; the burst went by undrawn";
    EXPECT_FLOAT_EQ(ps->time(), 1.25f);
    engine::PlayerLoop::SetDrawing(false);
    // The clock goes from 1.25 s to the 2 s duration. As no particles are kept undrawn, nothing
    // holds the system in the playing state and it is stopped at once.
    Frames(6, kEighth);
    EXPECT_FALSE(ps->isEmitting()) << "a one-shot's cycle still ends undrawn";
    EXPECT_TRUE(ps->isStopped());
    // Drawing is still off here; the particles stay because Simulate is called directly and not
    // through the player loop.
    ParticleSystem* preview = System(0.0f, 1.0f);
    preview->Emit(3);
    preview->Simulate(kEighth);
    EXPECT_EQ(preview->particleCount(), 3) << "a direct Simulate (a preview, a test) is not skipped";
}

} // namespace
