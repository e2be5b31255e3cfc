/*
 * Passes each framework call first to the base class and then to the form's static elements in
 * list order, skipping empty references. OnInit must come first, since it finds the canvas and
 * gives the elements their owner. Depth changes are turned into one sorting order, shared by the
 * canvas and the elements.
 */
#include "game/ui/GameUIFormLogic.h"

#include "game/ui/StaticUIElement.h"
#include "game/ui/UISystem.h"
#include "game/ui/UIUtility.h"
#include "platform/engine/FieldVisitor.h"
#include "platform/ui/Canvas.h"

namespace Game::UI {

// The canvas and sorting order are left out of the copy: OnInit looks up the canvas on the copy's
// own object, and the next depth change sets the order.
GameUIFormLogic::GameUIFormLogic(const GameUIFormLogic& other)
    : fw::UIFormLogic(other), allStaticElements(other.allStaticElements) {}

GameUIFormLogic::~GameUIFormLogic() = default;

ui::Canvas* GameUIFormLogic::Canvas() const { return canvas.get(); }

int GameUIFormLogic::SortingOrder() const {
    const ui::Canvas* c = canvas.get();
    // The canvas's own value wins, so an order set directly on it is reported too.
    return c ? c->sortingOrder() : sortingOrder;
}

void GameUIFormLogic::SetPlaneDistance(float distance) {
    if (ui::Canvas* c = canvas.get()) c->SetPlaneDistance(distance);
}

void GameUIFormLogic::CloseSelf() { UIUtility::CloseForm(FormType()); }

void GameUIFormLogic::OnInit(const fw::UserData& userData) {
    fw::UIFormLogic::OnInit(userData);
    canvas = GetComponent<ui::Canvas>();
    if (ui::Canvas* c = canvas.get()) {
        if (UISystem* system = UISystem::Get()) c->SetWorldCamera(system->UICamera());
    }
    for (const auto& element : allStaticElements) {
        if (StaticUIElement* e = element.get()) {
            // Set before the element's OnInit, so that the element can already reach its form
            // there.
            e->ownerForm = this;
            e->OnInit(userData);
        }
    }
}

void GameUIFormLogic::OnOpen(const fw::UserData& userData) {
    fw::UIFormLogic::OnOpen(userData);
    for (const auto& element : allStaticElements) {
        if (StaticUIElement* e = element.get()) e->OnOpen(userData);
    }
}

void GameUIFormLogic::OnClose(bool isShutdown, const fw::UserData& userData) {
    fw::UIFormLogic::OnClose(isShutdown, userData);
    for (const auto& element : allStaticElements) {
        if (StaticUIElement* e = element.get()) e->OnClose();
    }
}

void GameUIFormLogic::OnUpdate(float elapseSeconds, float realElapseSeconds) {
    fw::UIFormLogic::OnUpdate(elapseSeconds, realElapseSeconds);
    for (const auto& element : allStaticElements) {
        if (StaticUIElement* e = element.get()) e->OnUpdate(elapseSeconds, realElapseSeconds);
    }
}

void GameUIFormLogic::OnDepthChanged(int uiGroupDepth, int depthInUIGroup) {
    fw::UIFormLogic::OnDepthChanged(uiGroupDepth, depthInUIGroup);
    // Group depth 2 and depth 3 give 2 * 1000 + 3 * 100 = 2300. Depths 0 to 9 stay inside the
    // group's thousand; depth 10 would give 3000, where group 3 begins.
    sortingOrder = uiGroupDepth * 1000 + depthInUIGroup * 100;
    if (ui::Canvas* c = canvas.get()) c->SetSortingOrder(sortingOrder);
    for (const auto& element : allStaticElements) {
        if (StaticUIElement* e = element.get()) e->OnDepthChanged(sortingOrder);
    }
}

void GameUIFormLogic::Visit(engine::FieldVisitor& visitor) {
    visitor.Field("allStaticElements", allStaticElements);
}

} // namespace Game::UI
