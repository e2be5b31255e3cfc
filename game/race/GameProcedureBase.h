#pragma once

#include "platform/app/ProcedureComponent.h"

namespace Game {

// A procedure of the game: it keeps the state machine it was initialised with, so it can switch
// the machine to another procedure.
class GameProcedureBase : public fw::ProcedureBase {
public:
    void OnInit(fw::ProcedureComponent& procedureOwner) override {
        fw::ProcedureBase::OnInit(procedureOwner);
        owner = &procedureOwner;
    }

    template <class T>
    void ChangeProcedure() {
        if (owner) owner->ChangeProcedure<T>();
    }

protected:
    fw::ProcedureComponent* owner = nullptr;
};

} // namespace Game
