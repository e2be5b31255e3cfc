/*
 * Runs the steps one after another, with runningNode marking the step in progress and end()
 * meaning that none is. Enqueuing into an empty list starts that step at once; from then on Update
 * checks the running step, and when it is done moves on and starts the next. Finished steps stay
 * in the list, so an abort walks over them as well as over the steps still to come.
 */
#include "game/entity/SequenceComponentExecutor.h"

#include "game/entity/GameEntityLogic.h"

#include <stdexcept>

namespace Game::Entity {

namespace {
[[noreturn]] void ThrowNotImplemented() {
    throw std::logic_error("The method or operation is not implemented.");
}
} // namespace

SequenceComponentExecutor::ComponentSequenceStep::ComponentSequenceStep(EntityComponentBase* component)
    : pending(component), component(component) {}

void SequenceComponentExecutor::ComponentSequenceStep::AttachTo(GameEntityLogic& owner) {
    // release() empties `pending` as it passes the component on, so a second call finds nothing to
    // attach.
    if (pending) owner.AddComponent(pending.release());
}

bool SequenceComponentExecutor::DelaySequenceStep::Tick(float elapseSeconds) {
    // Time beyond the end is dropped: 0.5 s with ticks of 0.2 s leaves 0.3, 0.1 and -0.1, so the
    // third tick ends it and the extra 0.1 s is not passed on.
    delayTime -= elapseSeconds;
    return delayTime <= 0.0f;
}

SequenceComponentExecutor::SequenceComponentExecutor(GameEntityLogic* ownerEntity)
    : ownerEntity(ownerEntity) {}

void SequenceComponentExecutor::EnqueueComponent(EntityComponentBase* component) {
    sequenceSteps.push_back(std::make_unique<ComponentSequenceStep>(component));
    // A size of 1 means the list was empty before. Later appends leave runningNode valid, as list
    // iterators survive push_back.
    if (sequenceSteps.size() == 1) {
        runningNode = sequenceSteps.begin();
        Start(**runningNode);
    }
}

void SequenceComponentExecutor::EnqueueDelay(float time) {
    sequenceSteps.push_back(std::make_unique<DelaySequenceStep>(time));
    if (sequenceSteps.size() == 1) runningNode = sequenceSteps.begin();
}

void SequenceComponentExecutor::Update(float elapseSeconds, bool& isComplete) {
    isComplete = false;
    if (runningNode == sequenceSteps.end()) {
        isComplete = true;
        return;
    }
    SequenceStep* step = runningNode->get();
    if (auto* componentStep = dynamic_cast<ComponentSequenceStep*>(step)) {
        EntityComponentBase* component = componentStep->Component();
        if (component && component->Available()) return;
        // Usually it removed itself already; then this does nothing.
        if (component && ownerEntity) ownerEntity->RemoveComponent(component);
    } else if (auto* delayStep = dynamic_cast<DelaySequenceStep*>(step)) {
        if (!delayStep->Tick(elapseSeconds)) return;
    } else {
        ThrowNotImplemented();
    }
    // The next step starts within this Update but gets none of its time; a delay first counts in
    // the following one.
    MoveToNextStep(isComplete);
}

void SequenceComponentExecutor::MoveToNextStep(bool& isComplete) {
    ++runningNode;
    if (runningNode == sequenceSteps.end()) {
        isComplete = true;
        return;
    }
    Start(**runningNode);
}

void SequenceComponentExecutor::Start(SequenceStep& step) {
    if (auto* componentStep = dynamic_cast<ComponentSequenceStep*>(&step)) {
        if (ownerEntity) componentStep->AttachTo(*ownerEntity);
    } else if (!dynamic_cast<DelaySequenceStep*>(&step)) {
        ThrowNotImplemented();
    }
}

void SequenceComponentExecutor::RemoveAllSequenceComponents() {
    for (const auto& step : sequenceSteps) {
        auto* componentStep = dynamic_cast<ComponentSequenceStep*>(step.get());
        if (!componentStep || !ownerEntity) continue;
        // Steps that never started still hold their component, which the entity does not have:
        // the removal does nothing for them, and they are disposed with the list.
        if (EntityComponentBase* component = componentStep->Component())
            ownerEntity->RemoveComponent(component);
    }
    sequenceSteps.clear();
    // clear() has destroyed the nodes, so the old iterator must not be used again.
    runningNode = sequenceSteps.end();
}

} // namespace Game::Entity
