#include "platform/engine/PlayerLoop.h"

#include "platform/engine/BehaviourRegistry.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"

#include <algorithm>
#include <array>
#include <limits>
#include <vector>

namespace engine {
namespace {

struct Hook {
    PlayerLoop::HookId id;
    int order;
    std::function<void()> fn;
    bool removed = false; // skipped from now on, erased between frames
};

constexpr std::size_t kPhases = static_cast<std::size_t>(PlayerLoop::Phase::Count);

struct LoopState {
    std::array<std::vector<Hook>, kPhases> hooks;
    std::vector<std::pair<PlayerLoop::Phase, Hook>> added;
    bool removedAny = false;
    PlayerLoop::HookId nextId = 1;
    PlayerLoop::Phase phase = PlayerLoop::Phase::Count;
    bool inFrame = false;
    bool drawing = true;
};

LoopState& S() {
    static LoopState state;
    return state;
}

// Hook changes made during a frame wait for the next one, so a phase's list never changes while
// it is walked.
void ApplyHookChanges() {
    LoopState& s = S();
    for (auto& [phase, hook] : s.added) {
        auto& list = s.hooks[static_cast<std::size_t>(phase)];
        auto at = std::upper_bound(list.begin(), list.end(), hook.order,
                                   [](int order, const Hook& h) { return order < h.order; });
        list.insert(at, std::move(hook));
    }
    s.added.clear();
    if (s.removedAny) {
        for (auto& list : s.hooks)
            std::erase_if(list, [](const Hook& h) { return h.removed; });
        s.removedAny = false;
    }
}

void RunHooks(PlayerLoop::Phase phase) {
    LoopState& s = S();
    s.phase = phase;
    for (auto& hook : s.hooks[static_cast<std::size_t>(phase)]) {
        if (!hook.removed) Debug::Guarded(hook.fn);
    }
}

} // namespace

PlayerLoop::HookId PlayerLoop::AddHook(Phase phase, std::function<void()> fn, int order) {
    LoopState& s = S();
    const HookId id = s.nextId++;
    s.added.emplace_back(phase, Hook{id, order, std::move(fn)});
    if (!s.inFrame) ApplyHookChanges();
    return id;
}

void PlayerLoop::RemoveHook(HookId id) {
    LoopState& s = S();
    // Flagged rather than erased: the hook may be the one running now, and its owner may be gone
    // the moment this returns, so it must not be called again even later in this frame.
    std::erase_if(s.added, [id](const auto& entry) { return entry.second.id == id; });
    for (auto& list : s.hooks) {
        for (auto& hook : list) {
            if (hook.id == id) {
                hook.removed = true;
                s.removedAny = true;
            }
        }
    }
    if (!s.inFrame) ApplyHookChanges();
}

PlayerLoop::Phase PlayerLoop::CurrentPhase() { return S().phase; }
bool PlayerLoop::InFrame() { return S().inFrame; }
void PlayerLoop::SetDrawing(bool drawing) { S().drawing = drawing; }
bool PlayerLoop::Drawing() { return S().drawing; }

void PlayerLoop::RunFrame(float realSeconds) {
    LoopState& s = S();
    if (s.inFrame) return; // a frame never nests
    ApplyHookChanges();
    s.inFrame = true;
    TimeState& t = Time::s;

    // 1. Time.
    // A negative, NaN or infinite measurement (clock jumps, a broken timer) counts as no time:
    // one NaN would otherwise poison every clock value for the rest of the run.
    if (!(realSeconds >= 0.0f) || realSeconds == std::numeric_limits<float>::infinity()) realSeconds = 0.0f;
    ++t.frameCount;
    t.realtime += realSeconds;
    t.unscaledDeltaTime = std::min(realSeconds, t.maximumDeltaTime);
    t.deltaTime = t.paused ? 0.0f : t.unscaledDeltaTime * t.timeScale;
    t.unscaledTime += t.unscaledDeltaTime;
    t.time += t.deltaTime;
    s.phase = Phase::Input;
    RunHooks(Phase::Input);
    BehaviourRegistry::RunStarts();

    // 2. Fixed steps: catch the fixed clock up with the scaled clock. The small tolerance keeps
    // float sums of the step from dropping a step that is due.
    const double step = t.fixedDeltaTime;
    while (!t.paused && t.timeScale > 0.0f && t.fixedTime + step <= t.time + step * 1e-4) {
        t.fixedTime += step;
        t.inFixedStep = true;
        s.phase = Phase::FixedUpdate;
        BehaviourRegistry::RunFixedUpdate();
        RunHooks(Phase::FixedUpdate);
        RunHooks(Phase::PhysicsStep);
        RunHooks(Phase::PhysicsCallbacks);
        t.inFixedStep = false;
    }

    // 3. Update.
    BehaviourRegistry::RunStarts();
    s.phase = Phase::Update;
    BehaviourRegistry::RunUpdate();
    RunHooks(Phase::Update);
    RunHooks(Phase::UpdateRoutines);
    RunHooks(Phase::UpdateTasks);

    // 4. Late update.
    s.phase = Phase::LateUpdate;
    BehaviourRegistry::RunLateUpdate();
    RunHooks(Phase::LateUpdate);
    RunHooks(Phase::LateTweens);
    RunHooks(Phase::CameraBrain);

    // 5. Last task timing.
    RunHooks(Phase::LastTasks);

    // 6. Render, then release what was destroyed during the frame.
    RunHooks(Phase::Render);
    RunHooks(Phase::EndOfFrame);
    PendingDestroys::ReleaseAll();
    Scene::ReleaseUnloaded();

    s.phase = Phase::Count;
    s.inFrame = false;
}

void PlayerLoop::RunFrames(int count, float realSeconds) {
    for (int i = 0; i < count; ++i)
        RunFrame(realSeconds);
}

} // namespace engine
