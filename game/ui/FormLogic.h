#pragma once

#include "game/core/UniqueIdGenerator.h"
#include "game/ui/GameUIFormLogic.h"
#include "game/ui/UIConfig.h"
#include "platform/app/TypeName.h"

namespace Game::UI {

// The base of a concrete form class T: its class-wide UniqueId, which is its form type, and the
// catalogue entry made in the same step, so no code can read a form type that is not registered.
// The asset name is the class name; the depth is T::FormDepth (a UiDepth value):
//
//     class HomeForm final : public FormLogic<HomeForm> {
//     public:
//         static constexpr int FormDepth = UiDepth::Common;
//         ...
//     };
template <class T>
class FormLogic : public GameUIFormLogic {
public:
    static int UniqueId() {
        static const int uniqueId = Register();
        return uniqueId;
    }
    int FormType() const override { return UniqueId(); }

protected:
    FormLogic() = default;
    FormLogic(const FormLogic& other) : GameUIFormLogic(other) {}

private:
    static int Register() {
        const int id = UniqueIdGenerator::GetUniqueId();
        UIConfig::RegisterForm(id, fw::TypeName::Short<T>(), T::FormDepth);
        return id;
    }
};

} // namespace Game::UI
