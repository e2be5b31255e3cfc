#include "game/ui/GameUIFormLogic.h"

#include "game/ui/StaticUIElement.h"
#include "game/ui/UIUtility.h"
#include "platform/engine/FieldVisitor.h"

namespace Game::UI {

GameUIFormLogic::~GameUIFormLogic() = default;

void GameUIFormLogic::CloseSelf() { UIUtility::CloseForm(FormType()); }

void GameUIFormLogic::OnInit(const fw::UserData& userData) {
    fw::UIFormLogic::OnInit(userData);
    for (const auto& element : allStaticElements) {
        if (StaticUIElement* e = element.get()) {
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
    sortingOrder = uiGroupDepth * 1000 + depthInUIGroup * 100;
    for (const auto& element : allStaticElements) {
        if (StaticUIElement* e = element.get()) e->OnDepthChanged(sortingOrder);
    }
}

void GameUIFormLogic::Visit(engine::FieldVisitor& visitor) {
    visitor.Field("allStaticElements", allStaticElements);
}

} // namespace Game::UI
