#pragma once

#include "platform/engine/Behaviour.h"

#include <memory>
#include <typeindex>
#include <vector>

namespace fw {

class ProcedureComponent;

// One state of the application's procedure state machine (launch, menu, level...). Overrides
// call the base first.
class ProcedureBase {
public:
    virtual ~ProcedureBase() = default;
    virtual void OnInit(ProcedureComponent& /*owner*/) {}
    virtual void OnEnter(ProcedureComponent& /*owner*/) {}
    virtual void OnUpdate(ProcedureComponent& /*owner*/, float /*elapseSeconds*/,
                          float /*realElapseSeconds*/) {}
    virtual void OnLeave(ProcedureComponent& /*owner*/, bool /*isShutdown*/) {}
    virtual void OnDestroy(ProcedureComponent& /*owner*/) {}
};

// The framework's procedure manager: owns the procedures, enters the entrance procedure when it
// starts, updates the current one each frame, and changes between them. Changing from inside a
// procedure's callback is allowed: the old one leaves, the new one enters, in that call.
class ProcedureComponent final : public engine::Behaviour {
public:
    ProcedureComponent();
    // One per framework object; never cloned.
    ProcedureComponent(const ProcedureComponent&) = delete;
    ~ProcedureComponent() override;

    template <class T>
    T* AddProcedure(std::unique_ptr<T> procedure, bool isEntrance = false) {
        T* raw = procedure.get();
        Add(typeid(T), std::move(procedure), isEntrance);
        return raw;
    }
    template <class T>
    T* GetProcedure() const {
        return static_cast<T*>(Find(typeid(T)));
    }
    template <class T>
    void ChangeProcedure() {
        Change(typeid(T));
    }
    ProcedureBase* CurrentProcedure() const { return current_; }
    // Unscaled seconds since the current procedure was entered.
    float CurrentProcedureTime() const { return currentTime_; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Add(std::type_index type, std::unique_ptr<ProcedureBase> procedure, bool isEntrance);
    ProcedureBase* Find(std::type_index type) const;
    // Throws FrameworkException for a procedure that was never added.
    void Change(std::type_index type);

    std::vector<std::pair<std::type_index, std::unique_ptr<ProcedureBase>>> procedures_;
    ProcedureBase* entrance_ = nullptr;
    ProcedureBase* current_ = nullptr;
    float currentTime_ = 0.0f;
};

} // namespace fw
