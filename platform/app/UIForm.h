#pragma once

#include "platform/app/UserData.h"
#include "platform/engine/Behaviour.h"

#include <string>

namespace fw {

class UIFormLogic;
class UIGroup;

// The framework's form object: a behaviour on the root of a form instance that carries what the UI
// manager knows of one open (serial number, asset, group, depth in the group) and forwards the
// manager's calls to the form's logic on the same object. Games may derive from it to change how
// a call reaches the logic.
class UIForm : public engine::Behaviour {
public:
    UIForm() = default;
    // A copy (template instancing) starts unopened.
    UIForm(const UIForm& other) : engine::Behaviour(other) {}
    ~UIForm() override;

    // The serial number of the open this instance currently serves (-1 before the first).
    int SerialId() const { return serialId_; }
    // The asset path the instance was made from.
    const std::string& UIFormAssetName() const { return uiFormAssetName_; }
    UIGroup* Group() const { return uiGroup_; }
    // 1 for the bottom form of its group, counting up to the top one; 0 while not in a group.
    int DepthInUIGroup() const { return depthInUIGroup_; }
    bool PauseCoveredUIForm() const { return pauseCoveredUIForm_; }
    UIFormLogic* Logic() const { return logic_; }

    // Called for every open. A new instance also finds its logic and runs the logic's OnInit;
    // without a logic on the object it throws FrameworkException
    // "UI form '<asset>' can not get UI form logic.".
    virtual void OnInit(int serialId, const std::string& uiFormAssetName, UIGroup* uiGroup,
                        bool pauseCoveredUIForm, bool isNewInstance, const UserData& userData);
    virtual void OnRecycle();
    virtual void OnOpen(const UserData& userData);
    virtual void OnClose(bool isShutdown, const UserData& userData);
    virtual void OnPause();
    virtual void OnResume();
    virtual void OnCover();
    virtual void OnReveal();
    virtual void OnRefocus(const UserData& userData);
    virtual void OnUpdate(float elapseSeconds, float realElapseSeconds);
    virtual void OnDepthChanged(int uiGroupDepth, int depthInUIGroup);

private:
    friend class UIGroup;

    int serialId_ = -1;
    std::string uiFormAssetName_;
    UIGroup* uiGroup_ = nullptr;
    UIFormLogic* logic_ = nullptr;
    int depthInUIGroup_ = 0;
    bool pauseCoveredUIForm_ = false;
};

} // namespace fw
