/*
 * Keeps procedures in a list keyed by type and drives one current procedure through enter, update
 * and leave. Start enters the entrance procedure if one was added by then; until a procedure is
 * entered, Update does nothing. Each entry restarts the clock that Update advances.
 */
#include "platform/app/ProcedureComponent.h"

#include "platform/app/ComponentRegistry.h"
#include "platform/app/FrameworkException.h"
#include "platform/engine/Time.h"

namespace fw {

ProcedureComponent::ProcedureComponent() = default;
ProcedureComponent::~ProcedureComponent() { ComponentRegistry::Unregister(this); }

void ProcedureComponent::Awake() { ComponentRegistry::Register(this); }

void ProcedureComponent::Add(std::type_index type, std::unique_ptr<ProcedureBase> procedure,
                             bool isEntrance) {
    if (Find(type)) throw FrameworkException("Procedure is already exist.");
    ProcedureBase* raw = procedure.get();
    procedures_.emplace_back(type, std::move(procedure));
    // The procedure is already in the list here, so its OnInit can find it through the owner.
    raw->OnInit(*this);
    if (isEntrance) entrance_ = raw;
}

ProcedureBase* ProcedureComponent::Find(std::type_index type) const {
    for (const auto& [t, p] : procedures_)
        if (t == type) return p.get();
    return nullptr;
}

void ProcedureComponent::Start() {
    if (!entrance_) return;
    current_ = entrance_;
    currentTime_ = 0.0f;
    current_->OnEnter(*this);
}

void ProcedureComponent::Change(std::type_index type) {
    // Looked up before anything is left, so an unknown type throws while the current procedure
    // stays in place.
    ProcedureBase* next = Find(type);
    if (!next) throw FrameworkException("Procedure is not exist.");
    if (current_) current_->OnLeave(*this, false);
    current_ = next;
    // Reset before OnEnter, which therefore reads a time of 0.
    currentTime_ = 0.0f;
    current_->OnEnter(*this);
}

void ProcedureComponent::Update() {
    if (!current_) return;
    currentTime_ += engine::Time::unscaledDeltaTime();
    current_->OnUpdate(*this, engine::Time::deltaTime(), engine::Time::unscaledDeltaTime());
}

void ProcedureComponent::OnDestroy() {
    ComponentRegistry::Unregister(this);
    // The current procedure leaves, with the shutdown flag set, before any procedure is destroyed.
    if (current_) current_->OnLeave(*this, true);
    current_ = nullptr;
    for (auto& [t, p] : procedures_)
        p->OnDestroy(*this);
}

} // namespace fw
