#include "platform/task/Scheduler.h"

#include "platform/engine/PlayerLoop.h"
#include "platform/engine/Scene.h"
#include "platform/task/UnobservedException.h"
#include "platform/task/detail/WaitNode.h"

#include <array>
#include <exception>

namespace task {
namespace {

using engine::PlayerLoop;

struct Queue {
    detail::List parked;  // waiting for the next run
    detail::List polling; // taken by the run in progress, not polled yet
    detail::List kept;    // polled by the run in progress, still waiting
    bool running = false;
};

struct SchedulerState {
    std::array<Queue, static_cast<std::size_t>(Timing::Count)> queues;
    std::array<PlayerLoop::HookId, static_cast<std::size_t>(Timing::Count)> hooks{};
    bool installed = false;
};

SchedulerState& State() {
    static SchedulerState state;
    return state;
}

Queue& QueueOf(Timing timing) { return State().queues[static_cast<std::size_t>(timing)]; }

void Resume(detail::ListNode& node) noexcept {
    try {
        node.handle.resume();
    } catch (...) {
        // Task coroutines keep their own errors; nothing thrown by a resumption leaves the loop.
        ReportUnobservedException(std::current_exception());
    }
}

} // namespace

void Scheduler::Install() {
    SchedulerState& state = State();
    if (state.installed) return;
    auto& hooks = state.hooks;
    hooks[static_cast<std::size_t>(Timing::FixedUpdate)] = PlayerLoop::AddHook(
        PlayerLoop::Phase::FixedUpdate, [] { Run(Timing::FixedUpdate); }, kFixedHookOrder);
    hooks[static_cast<std::size_t>(Timing::Update)] =
        PlayerLoop::AddHook(PlayerLoop::Phase::UpdateTasks, [] { Run(Timing::Update); });
    hooks[static_cast<std::size_t>(Timing::LastOfFrame)] =
        PlayerLoop::AddHook(PlayerLoop::Phase::LastTasks, [] { Run(Timing::LastOfFrame); });
    // engine::Runtime::Reset (between tests, on a headless restart) drops the pending waits too.
    engine::Runtime::AddResetListener(&Scheduler::Reset);
    state.installed = true;
}

bool Scheduler::IsInstalled() { return State().installed; }

void Scheduler::Uninstall() {
    SchedulerState& state = State();
    if (!state.installed) return;
    for (PlayerLoop::HookId id : state.hooks)
        PlayerLoop::RemoveHook(id);
    state.installed = false;
}

void Scheduler::Reset() {
    // Destroying a frame runs destructors, which may complete a source and park new waits: keep
    // going until every list is empty.
    for (bool destroyed = true; destroyed;) {
        destroyed = false;
        for (Queue& queue : State().queues) {
            for (detail::List* list : {&queue.polling, &queue.kept, &queue.parked}) {
                while (detail::ListNode* node = list->PopFront()) {
                    node->handle.destroy();
                    destroyed = true;
                }
            }
        }
    }
}

std::size_t Scheduler::PendingCount(Timing timing) {
    std::size_t count = 0;
    const Queue& queue = QueueOf(timing);
    for (const detail::List* list : {&queue.polling, &queue.kept, &queue.parked})
        list->ForEach([&count](const detail::ListNode&) { ++count; });
    return count;
}

void Scheduler::Run(Timing timing) {
    Queue& queue = QueueOf(timing);
    if (queue.running) return; // a nested run of the same timing would poll awaiters twice in one run
    queue.running = true;
    queue.polling.SpliceFront(queue.parked);
    while (detail::ListNode* node = queue.polling.PopFront()) {
        if (static_cast<detail::WaitNode*>(node)->Poll())
            Resume(*node);
        else
            queue.kept.PushBack(*node);
    }
    // Still-waiting awaiters go back ahead of the ones parked during this run, keeping their order.
    queue.parked.SpliceFront(queue.kept);
    queue.running = false;
}

void Scheduler::Park(detail::WaitNode& node, Timing timing) {
    if (!State().installed) Install();
    QueueOf(timing).parked.PushBack(node);
}

} // namespace task
