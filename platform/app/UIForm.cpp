/*
 * Records which open an instance is serving and passes the manager's calls on to the logic on the
 * same object. OnInit with isNewInstance true has to come first, since it sets the logic pointer
 * that the other calls use without a test. OnRecycle alone accepts a null logic.
 */
#include "platform/app/UIForm.h"

#include "platform/app/FrameworkException.h"
#include "platform/app/UIFormLogic.h"
#include "platform/app/UIGroup.h"
#include "platform/engine/GameObject.h"

namespace fw {

UIForm::~UIForm() = default;

void UIForm::OnInit(int serialId, const std::string& uiFormAssetName, UIGroup* uiGroup,
                    bool pauseCoveredUIForm, bool isNewInstance, const UserData& userData) {
    serialId_ = serialId;
    uiFormAssetName_ = uiFormAssetName;
    uiGroup_ = uiGroup;
    depthInUIGroup_ = 0;
    pauseCoveredUIForm_ = pauseCoveredUIForm;
    // A reused instance keeps the logic found on its first open, so the logic's OnInit runs once
    // and sees only the first open's user data.
    if (!isNewInstance) return;
    logic_ = GetComponent<UIFormLogic>();
    if (!logic_) throw FrameworkException("UI form '" + uiFormAssetName + "' can not get UI form logic.");
    logic_->OnInit(userData);
}

void UIForm::OnRecycle() {
    // The logic is told first, while the serial number and depth can still be read.
    if (logic_) logic_->OnRecycle();
    serialId_ = -1;
    depthInUIGroup_ = 0;
    pauseCoveredUIForm_ = false;
}

void UIForm::OnOpen(const UserData& userData) { logic_->OnOpen(userData); }

void UIForm::OnClose(bool isShutdown, const UserData& userData) { logic_->OnClose(isShutdown, userData); }

void UIForm::OnPause() { logic_->OnPause(); }

void UIForm::OnResume() { logic_->OnResume(); }

void UIForm::OnCover() { logic_->OnCover(); }

void UIForm::OnReveal() { logic_->OnReveal(); }

void UIForm::OnRefocus(const UserData& userData) { logic_->OnRefocus(userData); }

void UIForm::OnUpdate(float elapseSeconds, float realElapseSeconds) {
    logic_->OnUpdate(elapseSeconds, realElapseSeconds);
}

void UIForm::OnDepthChanged(int uiGroupDepth, int depthInUIGroup) {
    // Stored before the call, so a logic that reads DepthInUIGroup inside OnDepthChanged gets the
    // new value.
    depthInUIGroup_ = depthInUIGroup;
    logic_->OnDepthChanged(uiGroupDepth, depthInUIGroup);
}

} // namespace fw
