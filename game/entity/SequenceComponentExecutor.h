#pragma once

#include "game/entity/EntityComponentBase.h"
#include "game/entity/EntityComponentRef.h"

#include <list>
#include <memory>

namespace Game::Entity {

class GameEntityLogic;

// Runs a script of steps on one entity: attach a component and wait until it has removed itself,
// wait some seconds, attach the next component, ... and reports when the script has run out. The
// owner ticks it from its own update. One Update advances by at most one step.
class SequenceComponentExecutor {
public:
    class SequenceStep {
    public:
        virtual ~SequenceStep() = default;
    };

    // Attaches `component` and waits until it is no longer attached. The step holds the component
    // until the entity takes it over; after that it only refers to it.
    class ComponentSequenceStep final : public SequenceStep {
    public:
        explicit ComponentSequenceStep(EntityComponentBase* component);
        // The component: the step's own until attached, then the entity's; null once the entity
        // has let go of it.
        EntityComponentBase* Component() const { return component.get(); }
        // Hands the component to the owner (once).
        void AttachTo(GameEntityLogic& owner);

    private:
        std::unique_ptr<EntityComponentBase, EntityComponentBase::Disposer> pending;
        EntityComponentRef<EntityComponentBase> component;
    };

    class DelaySequenceStep final : public SequenceStep {
    public:
        explicit DelaySequenceStep(float delayTime) : delayTime(delayTime) {}
        // Seconds left.
        float DelayTime() const { return delayTime; }
        // Counts `elapseSeconds` down; true once the delay has run out.
        bool Tick(float elapseSeconds);

    private:
        float delayTime;
    };

    explicit SequenceComponentExecutor(GameEntityLogic* ownerEntity);
    SequenceComponentExecutor(const SequenceComponentExecutor&) = delete;
    SequenceComponentExecutor& operator=(const SequenceComponentExecutor&) = delete;

    // Appends a component step; when it is the only step, its component is attached at once.
    void EnqueueComponent(EntityComponentBase* component);
    // Appends a delay (seconds of the time passed to Update); when it is the only step it starts
    // counting with the next Update.
    void EnqueueDelay(float time);
    // Advances by at most one step; isComplete tells whether the script has run out.
    void Update(float elapseSeconds, bool& isComplete);
    // Aborts: removes the components of every component step from the owner and forgets the steps.
    void RemoveAllSequenceComponents();

    // For the owner's own bookkeeping; the executor neither reads nor sets it.
    bool WaitLastComponentBeenRemoved() const { return waitLastComponentBeenRemoved; }
    void SetWaitLastComponentBeenRemoved(bool value) { waitLastComponentBeenRemoved = value; }

    // Steps in the script, started or not.
    int StepCount() const { return static_cast<int>(sequenceSteps.size()); }
    // The step in progress; null before the first started or after the last ended.
    const SequenceStep* RunningStep() const {
        return runningNode == sequenceSteps.end() ? nullptr : runningNode->get();
    }

private:
    using StepList = std::list<std::unique_ptr<SequenceStep>>;

    void MoveToNextStep(bool& isComplete);
    void Start(SequenceStep& step);

    StepList sequenceSteps;
    StepList::iterator runningNode = sequenceSteps.end();
    GameEntityLogic* ownerEntity;
    bool waitLastComponentBeenRemoved = false;
};

} // namespace Game::Entity
