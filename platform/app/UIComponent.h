#pragma once

#include "platform/app/UserData.h"
#include "platform/engine/Behaviour.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class GameObject;
class Object;
} // namespace engine

namespace fw {

class IUIFormHelper;
class IUIFormTemplateLoader;
class UIForm;
class UIGroup;

// The framework's UI manager: UI groups by name and depth, and forms opened from template asset
// paths into them. One instance sits on the framework's root object and registers itself in the
// ComponentRegistry.
//
// An open returns a serial number at once. When a closed instance of the same asset waits in the
// pool it is reused (its logic's OnInit does not run again); otherwise the template is loaded
// through the template loader, which may take frames, and instanced by the form helper. The result
// arrives as an OpenUIFormSuccessEventArgs or OpenUIFormFailureEventArgs on the event component
// (queued, delivered at its next update), both carrying the opener's user data. Closing a form runs
// its close step, fires CloseUIFormCompleteEventArgs and keeps the instance for the next open of
// that asset. Closing a form that is still loading drops it when its template arrives.
//
// Main thread only. Misuse (unknown group or serial, no loader) throws FrameworkException.
class UIComponent final : public engine::Behaviour {
public:
    UIComponent();
    ~UIComponent() override;

    // The loader is not owned and must outlive the loads it was given.
    void SetTemplateLoader(IUIFormTemplateLoader* loader) { loader_ = loader; }
    IUIFormTemplateLoader* TemplateLoader() const { return loader_; }
    // Replaces the default helper (DefaultUIFormHelper).
    void SetUIFormHelper(std::unique_ptr<IUIFormHelper> helper);
    IUIFormHelper* UIFormHelper() const { return helper_.get(); }

    // False (and nothing changes) when a group of that name exists.
    bool AddUIGroup(std::string_view uiGroupName, int uiGroupDepth = 0);
    bool HasUIGroup(std::string_view uiGroupName) const;
    UIGroup* GetUIGroup(std::string_view uiGroupName) const;
    int UIGroupCount() const { return static_cast<int>(groups_.size()); }

    // Starts an open and answers its serial number. Throws for an empty asset name ("UI form asset
    // name is invalid."), an unknown group ("UI group '<name>' is not exist.") and, when the
    // template must be loaded, a missing loader ("You must set UI form template loader first.").
    int OpenUIForm(std::string_view uiFormAssetName, std::string_view uiGroupName, int priority = 0,
                   bool pauseCoveredUIForm = false, const UserData& userData = {});

    // Closes the open form of that serial number, or drops a load still under way. Throws
    // "Can not find UI form '<serial>'." for a serial that is neither.
    void CloseUIForm(int serialId, const UserData& userData = {});
    void CloseUIForm(UIForm* uiForm, const UserData& userData = {});
    // Closes every open form and drops every load under way.
    void CloseAllLoadedUIForms(const UserData& userData = {});
    void CloseAllLoadingUIForms();

    // Brings an open form to the top of its group and calls its OnRefocus.
    void RefocusUIForm(UIForm* uiForm, const UserData& userData = {});

    bool HasUIForm(int serialId) const { return GetUIForm(serialId) != nullptr; }
    bool HasUIForm(std::string_view uiFormAssetName) const { return GetUIForm(uiFormAssetName) != nullptr; }
    UIForm* GetUIForm(int serialId) const;
    UIForm* GetUIForm(std::string_view uiFormAssetName) const;
    bool IsLoadingUIForm(int serialId) const { return loading_.count(serialId) != 0; }
    bool IsLoadingUIForm(std::string_view uiFormAssetName) const;
    void GetAllLoadedUIForms(std::vector<UIForm*>& out) const;

    // Instances made so far (open or pooled), and those of them waiting in the pool.
    int InstanceCount() const { return static_cast<int>(instances_.size()); }
    int UnusedInstanceCount() const;
    // Destroys the pooled instances (open forms keep theirs) and releases their templates.
    void ReleaseUnusedInstances();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    struct LoadingForm {
        std::string uiFormAssetName;
        std::string uiGroupName;
        bool pauseCoveredUIForm;
        UserData userData;
        double startRealtime;
    };
    struct Instance {
        std::string uiFormAssetName;
        engine::Object* formTemplate;
        engine::Object* object;
        UIForm* form;
        bool inUse;
    };

    void OnTemplateLoaded(int serialId, engine::Object* formTemplate);
    void OnTemplateFailed(int serialId, const std::string& errorMessage);
    // Init, add to the group, open step, refresh, success event; a throw on the way becomes the
    // failure event and the instance is given up.
    void InternalOpenUIForm(int serialId, const std::string& uiFormAssetName, UIGroup& uiGroup,
                            Instance& instance, bool pauseCoveredUIForm, bool isNewInstance, float duration,
                            const UserData& userData);
    void FireOpenFailure(int serialId, const std::string& uiFormAssetName, const std::string& uiGroupName,
                         bool pauseCoveredUIForm, const std::string& errorMessage, const UserData& userData);
    Instance* FindInstance(const UIForm* form);
    void DestroyInstance(std::size_t index);

    std::vector<std::unique_ptr<UIGroup>> groups_;
    std::map<int, LoadingForm> loading_;
    std::vector<Instance> instances_;
    std::unique_ptr<IUIFormHelper> helper_;
    IUIFormTemplateLoader* loader_ = nullptr;
    int serial_ = 0;
    bool shuttingDown_ = false;
};

} // namespace fw
