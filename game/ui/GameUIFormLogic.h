#pragma once

#include "platform/app/UIFormLogic.h"
#include "platform/engine/Ref.h"

#include <vector>

namespace engine {
class FieldVisitor;
}
namespace ui {
class Canvas;
}

namespace Game::UI {

class StaticUIElement;

// The base of every form's logic. It drives the form's elements (allStaticElements, in list order)
// from the framework's calls, turns the framework's depths into the canvas's sorting order, and
// answers its form type. Concrete forms derive from FormLogic<T>, which supplies FormType.
class GameUIFormLogic : public fw::UIFormLogic {
public:
    ~GameUIFormLogic() override;

    // The form's type: its class's UniqueId.
    virtual int FormType() const = 0;

    // The form's canvas, found on its own object at init (null for a form without one).
    ui::Canvas* Canvas() const;
    // The canvas's sorting order: group depth · 1000 + depth within the group · 100.
    int SortingOrder() const;
    // Where the form's canvas plane lies in front of the UI camera (UISystem spreads the open
    // forms); world units.
    void SetPlaneDistance(float distance);
    // Runs the open step with the caller's user data. UISystem calls it once the form is registered
    // as open; the framework's own open call does not reach the open step (GameUIForm).
    void OnCustomOpen(const fw::UserData& userData) { OnOpen(userData); }
    // Closes this form through UIUtility.
    void CloseSelf();

    void OnInit(const fw::UserData& userData) override;
    void OnOpen(const fw::UserData& userData) override;
    void OnClose(bool isShutdown, const fw::UserData& userData) override;
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;
    void OnDepthChanged(int uiGroupDepth, int depthInUIGroup) override;

    void Visit(engine::FieldVisitor& visitor) override;

    // The form's elements, set on the form asset; created empty.
    std::vector<engine::Ref<StaticUIElement>> allStaticElements;

protected:
    GameUIFormLogic() = default;
    GameUIFormLogic(const GameUIFormLogic& other);

    engine::Ref<ui::Canvas> canvas;
    // The order given at the last depth change; the canvas carries it when there is one.
    int sortingOrder = 0;
};

} // namespace Game::UI
