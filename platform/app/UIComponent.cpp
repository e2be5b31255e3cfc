/*
 * Opens, closes and pools UI forms, known to callers by serial numbers from serial_. OpenUIForm
 * either takes a closed record from instances_ or files the request in loading_ and asks the
 * loader; OnTemplateLoaded then builds the form, and both ways meet in InternalOpenUIForm.
 * CloseUIForm takes the form out of its group and marks the record free again. Form callbacks may
 * call back into this component, so records are removed, marked or looked up again around them.
 * AddUIGroup and, for new forms, SetTemplateLoader have to come before an open.
 */
#include "platform/app/UIComponent.h"

#include "platform/app/CloseUIFormCompleteEventArgs.h"
#include "platform/app/ComponentRegistry.h"
#include "platform/app/DefaultUIFormHelper.h"
#include "platform/app/EventComponent.h"
#include "platform/app/FrameworkException.h"
#include "platform/app/IUIFormTemplateLoader.h"
#include "platform/app/Log.h"
#include "platform/app/OpenUIFormFailureEventArgs.h"
#include "platform/app/OpenUIFormSuccessEventArgs.h"
#include "platform/app/UIForm.h"
#include "platform/app/UIGroup.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

#include <exception>

namespace fw {

UIComponent::UIComponent() : helper_(std::make_unique<DefaultUIFormHelper>()) {}

UIComponent::~UIComponent() { ComponentRegistry::Unregister(this); }

// Null is refused because the other methods use helper_ unchecked. Instances built by the previous
// helper are later released through the new one.
void UIComponent::SetUIFormHelper(std::unique_ptr<IUIFormHelper> helper) {
    if (!helper) throw FrameworkException("UI form helper is invalid.");
    helper_ = std::move(helper);
}

bool UIComponent::AddUIGroup(std::string_view uiGroupName, int uiGroupDepth) {
    if (uiGroupName.empty()) throw FrameworkException("UI group name is invalid.");
    if (HasUIGroup(uiGroupName)) return false;
    auto* groupObject = engine::GameObject::Create("UI Group - " + std::string(uiGroupName), transform());
    groups_.push_back(std::make_unique<UIGroup>(uiGroupName, uiGroupDepth, groupObject));
    return true;
}

bool UIComponent::HasUIGroup(std::string_view uiGroupName) const {
    return GetUIGroup(uiGroupName) != nullptr;
}

UIGroup* UIComponent::GetUIGroup(std::string_view uiGroupName) const {
    for (const auto& group : groups_) {
        if (group->Name() == uiGroupName) return group.get();
    }
    return nullptr;
}

int UIComponent::OpenUIForm(std::string_view uiFormAssetName, std::string_view uiGroupName, int priority,
                            bool pauseCoveredUIForm, const UserData& userData) {
    if (uiFormAssetName.empty()) throw FrameworkException("UI form asset name is invalid.");
    UIGroup* group = GetUIGroup(uiGroupName);
    if (!group) throw FrameworkException("UI group '" + std::string(uiGroupName) + "' is not exist.");

    for (Instance& instance : instances_) {
        if (instance.inUse || instance.uiFormAssetName != uiFormAssetName) continue;
        const int serialId = serial_++;
        // Marked before any form code runs, so an open made from within this one cannot take the
        // same instance.
        instance.inUse = true;
        InternalOpenUIForm(serialId, instance.uiFormAssetName, *group, instance, pauseCoveredUIForm, false,
                           0.0f, userData);
        // The search ends here for good: the open may have changed instances_, which would break
        // the loop's iterator.
        return serialId;
    }

    // Reached only when no closed instance fits, so pooled forms can reopen without a loader.
    if (!loader_) throw FrameworkException("You must set UI form template loader first.");
    const int serialId = serial_++;
    std::string assetName(uiFormAssetName);
    // Filed before the loader is asked: a loader that answers during the call would otherwise find
    // no record, and the form would count as closed.
    loading_.emplace(serialId, LoadingForm{assetName, group->Name(), pauseCoveredUIForm, userData,
                                           engine::Time::realtimeAsDouble()});
    // The loader may answer after this component is gone; the callbacks then do nothing.
    engine::Ref<UIComponent> self(this);
    loader_->LoadTemplate(
        assetName, priority,
        [self, serialId](engine::Object* formTemplate) {
            if (UIComponent* ui = self.get()) ui->OnTemplateLoaded(serialId, formTemplate);
        },
        [self, serialId](const std::string& errorMessage) {
            if (UIComponent* ui = self.get()) ui->OnTemplateFailed(serialId, errorMessage);
        });
    return serialId;
}

void UIComponent::OnTemplateLoaded(int serialId, engine::Object* formTemplate) {
    auto it = loading_.find(serialId);
    if (it == loading_.end()) {
        // Closed while loading: nothing waits for this instance.
        if (loader_ && formTemplate) loader_->ReleaseTemplate(formTemplate);
        return;
    }
    // The record goes before any form code runs, so the serial no longer counts as loading, and a
    // second answer for it would only have its template released.
    LoadingForm info = std::move(it->second);
    loading_.erase(it);
    // Taken before the form is built, so it covers the wait for the template only.
    const float duration = static_cast<float>(engine::Time::realtimeAsDouble() - info.startRealtime);

    UIGroup* group = GetUIGroup(info.uiGroupName);
    engine::Object* object = nullptr;
    try {
        object = formTemplate ? helper_->InstantiateUIForm(formTemplate) : nullptr;
    } catch (const std::exception& error) {
        // A template that arrived but cannot be built (a broken field in its file): a failed open,
        // not an exception out of the loader's callback.
        if (loader_) loader_->ReleaseTemplate(formTemplate);
        FireOpenFailure(serialId, info.uiFormAssetName, info.uiGroupName, info.pauseCoveredUIForm,
                        error.what(), info.userData);
        return;
    }
    if (!object) {
        if (loader_ && formTemplate) loader_->ReleaseTemplate(formTemplate);
        FireOpenFailure(serialId, info.uiFormAssetName, info.uiGroupName, info.pauseCoveredUIForm,
                        "Can not instantiate UI form '" + info.uiFormAssetName + "'.", info.userData);
        return;
    }
    UIForm* form = nullptr;
    try {
        // A missing group gives a null form, handled below like a helper that returns none.
        form = group ? helper_->CreateUIForm(object, *group, info.userData) : nullptr;
    } catch (const std::exception& error) {
        // The object goes before the template it was made from. The template cannot be null here,
        // since only a template yields an object.
        helper_->ReleaseUIForm(formTemplate, object);
        if (loader_) loader_->ReleaseTemplate(formTemplate);
        FireOpenFailure(serialId, info.uiFormAssetName, info.uiGroupName, info.pauseCoveredUIForm,
                        error.what(), info.userData);
        return;
    }
    if (!form) {
        helper_->ReleaseUIForm(formTemplate, object);
        if (loader_) loader_->ReleaseTemplate(formTemplate);
        FireOpenFailure(serialId, info.uiFormAssetName, info.uiGroupName, info.pauseCoveredUIForm,
                        "Can not create UI form in UI form helper.", info.userData);
        return;
    }
    // Up to this point each failure path had to release object and template itself; from here
    // DestroyInstance does it for the record.
    instances_.push_back(Instance{info.uiFormAssetName, formTemplate, object, form, true});
    InternalOpenUIForm(serialId, info.uiFormAssetName, *group, instances_.back(), info.pauseCoveredUIForm,
                       true, duration, info.userData);
}

void UIComponent::OnTemplateFailed(int serialId, const std::string& errorMessage) {
    auto it = loading_.find(serialId);
    if (it == loading_.end()) return;
    LoadingForm info = std::move(it->second);
    loading_.erase(it);
    FireOpenFailure(serialId, info.uiFormAssetName, info.uiGroupName, info.pauseCoveredUIForm,
                    "Load UI form failure, asset name '" + info.uiFormAssetName + "', error message '" +
                        errorMessage + "'.",
                    info.userData);
}

void UIComponent::InternalOpenUIForm(int serialId, const std::string& uiFormAssetName, UIGroup& uiGroup,
                                     Instance& instance, bool pauseCoveredUIForm, bool isNewInstance,
                                     float duration, const UserData& userData) {
    // Form callbacks can grow instances_ and leave the instance reference dangling, so only this
    // pointer is used from here on.
    UIForm* form = instance.form;
    const std::string assetName = uiFormAssetName; // the instance record may move below
    // Tells the handler how far the open got: a throw from OnInit comes before the form has joined
    // the group.
    bool added = false;
    try {
        form->OnInit(serialId, assetName, &uiGroup, pauseCoveredUIForm, isNewInstance, userData);
        uiGroup.AddUIForm(form);
        added = true;
        // The form is already in its group, so GetUIForm finds it by serial number during its own
        // OnOpen.
        form->OnOpen(userData);
        uiGroup.Refresh();
    } catch (const std::exception& error) {
        // A form whose set-up threw is given up whole: it would fail the same way when reused.
        if (added && uiGroup.IndexOf(form) >= 0) {
            // Skipped when the form has already left the group, for example by closing itself in
            // OnOpen before the throw.
            uiGroup.RemoveUIForm(form);
            uiGroup.Refresh();
        }
        for (std::size_t i = 0; i < instances_.size(); ++i) {
            if (instances_[i].form == form) {
                DestroyInstance(i);
                break;
            }
        }
        FireOpenFailure(serialId, assetName, uiGroup.Name(), pauseCoveredUIForm, error.what(), userData);
        return;
    }
    // A reused instance reports a duration of 0, as nothing was loaded.
    if (auto* events = ComponentRegistry::Get<EventComponent>())
        events->Fire(this, OpenUIFormSuccessEventArgs::Create(form, duration, userData));
}

void UIComponent::FireOpenFailure(int serialId, const std::string& uiFormAssetName,
                                  const std::string& uiGroupName, bool pauseCoveredUIForm,
                                  const std::string& errorMessage, const UserData& userData) {
    Log::Error("Open UI form failure, asset name '" + uiFormAssetName + "', UI group name '" + uiGroupName +
               "', error message '" + errorMessage + "'.");
    if (auto* events = ComponentRegistry::Get<EventComponent>())
        events->Fire(this, OpenUIFormFailureEventArgs::Create(serialId, uiFormAssetName, uiGroupName,
                                                              pauseCoveredUIForm, errorMessage, userData));
}

void UIComponent::CloseUIForm(int serialId, const UserData& userData) {
    // Dropping the record is enough: OnTemplateLoaded releases the template when it arrives. No
    // close or failure event is sent for it.
    if (loading_.erase(serialId) != 0) return;
    UIForm* form = GetUIForm(serialId);
    if (!form) throw FrameworkException("Can not find UI form '" + std::to_string(serialId) + "'.");
    CloseUIForm(form, userData);
}

void UIComponent::CloseUIForm(UIForm* uiForm, const UserData& userData) {
    if (!uiForm) throw FrameworkException("UI form is invalid.");
    UIGroup* group = uiForm->Group();
    if (!group) throw FrameworkException("UI group is invalid.");
    Instance* instance = FindInstance(uiForm);
    if (!instance || !instance->inUse) throw FrameworkException("UI form is not open.");

    const int serialId = uiForm->SerialId();
    // The form keeps its asset name while it is in use (no copy: forms close during races).
    const std::string& assetName = uiForm->UIFormAssetName();
    // Removed before OnClose, so a lookup by serial or asset name from the close step no longer
    // finds the form.
    group->RemoveUIForm(uiForm);
    uiForm->OnClose(shuttingDown_, userData);
    group->Refresh();
    if (!shuttingDown_) {
        if (auto* events = ComponentRegistry::Get<EventComponent>())
            events->Fire(this,
                         CloseUIFormCompleteEventArgs::Create(serialId, assetName, group->Name(), userData));
    }
    // Looked up again: the close step may have opened forms, which can grow the instance list.
    if ((instance = FindInstance(uiForm)) != nullptr) {
        // Kept in use until now, so an open made from OnClose cannot take the form while it is
        // still closing.
        instance->inUse = false;
        uiForm->OnRecycle();
    }
}

void UIComponent::CloseAllLoadedUIForms(const UserData& userData) {
    // Works on a snapshot, because each close changes the groups being listed.
    std::vector<UIForm*> forms;
    GetAllLoadedUIForms(forms);
    for (UIForm* form : forms) {
        // Looked up by pointer first: an earlier close step may have closed or destroyed this
        // form, and a destroyed one must not be read.
        if (Instance* instance = FindInstance(form); instance && instance->inUse && form->Group())
            CloseUIForm(form, userData);
    }
}

// Their openers get no event; a template that still arrives finds no record and is released.
void UIComponent::CloseAllLoadingUIForms() { loading_.clear(); }

void UIComponent::RefocusUIForm(UIForm* uiForm, const UserData& userData) {
    if (!uiForm) throw FrameworkException("UI form is invalid.");
    UIGroup* group = uiForm->Group();
    if (!group) throw FrameworkException("UI group is invalid.");
    group->RefocusUIForm(uiForm);
    group->Refresh();
    uiForm->OnRefocus(userData);
}

UIForm* UIComponent::GetUIForm(int serialId) const {
    for (const auto& group : groups_) {
        if (UIForm* form = group->GetUIForm(serialId)) return form;
    }
    return nullptr;
}

// With the same asset open in several groups, the group added first wins.
UIForm* UIComponent::GetUIForm(std::string_view uiFormAssetName) const {
    for (const auto& group : groups_) {
        if (UIForm* form = group->GetUIForm(uiFormAssetName)) return form;
    }
    return nullptr;
}

bool UIComponent::IsLoadingUIForm(std::string_view uiFormAssetName) const {
    for (const auto& entry : loading_) {
        if (entry.second.uiFormAssetName == uiFormAssetName) return true;
    }
    return false;
}

// out is not cleared here, so pass an empty list to get the open forms alone.
void UIComponent::GetAllLoadedUIForms(std::vector<UIForm*>& out) const {
    for (const auto& group : groups_)
        group->GetAllUIForms(out);
}

int UIComponent::UnusedInstanceCount() const {
    int count = 0;
    for (const Instance& instance : instances_)
        count += instance.inUse ? 0 : 1;
    return count;
}

void UIComponent::ReleaseUnusedInstances() {
    // Backwards, because DestroyInstance closes the gap: with four records, removing index 2 moves
    // record 3 to 2, which has been visited already. An empty list ends at once.
    for (std::size_t i = instances_.size(); i-- > 0;) {
        if (!instances_[i].inUse) DestroyInstance(i);
    }
}

UIComponent::Instance* UIComponent::FindInstance(const UIForm* form) {
    for (Instance& instance : instances_) {
        if (instance.form == form) return &instance;
    }
    return nullptr;
}

void UIComponent::DestroyInstance(std::size_t index) {
    // Copied and erased first, so code run by the release no longer finds the record. Each
    // instance had a load of its own, so each returns its template once, even when two share an
    // asset.
    Instance instance = instances_[index];
    instances_.erase(instances_.begin() + static_cast<std::ptrdiff_t>(index));
    helper_->ReleaseUIForm(instance.formTemplate, instance.object);
    if (loader_ && instance.formTemplate) loader_->ReleaseTemplate(instance.formTemplate);
}

void UIComponent::Awake() { ComponentRegistry::Register(this); }

void UIComponent::Update() {
    const float elapse = engine::Time::deltaTime();
    const float real = engine::Time::unscaledDeltaTime();
    // By index: a form's update may add groups.
    for (std::size_t i = 0; i < groups_.size(); ++i)
        groups_[i]->Update(elapse, real);
}

// The open forms get their close step (as a shutdown, without events); the instances go with this
// object's tree, and loads still under way are dropped when they answer.
void UIComponent::OnDestroy() {
    ComponentRegistry::Unregister(this);
    // Set before the closes: it is passed to OnClose and holds back the close events.
    shuttingDown_ = true;
    std::vector<UIForm*> forms;
    GetAllLoadedUIForms(forms);
    for (UIForm* form : forms) {
        // One try per form, so a form that throws does not keep the rest from closing.
        try {
            if (form->Group()) CloseUIForm(form);
        } catch (const std::exception& error) {
            Log::Error(std::string("UI form shutdown failed: ") + error.what());
        }
    }
    // After the closes, so loads started by a close step are dropped too.
    loading_.clear();
    if (loader_) {
        for (const Instance& instance : instances_) {
            if (instance.formTemplate) loader_->ReleaseTemplate(instance.formTemplate);
        }
    }
    instances_.clear();
    groups_.clear();
}

} // namespace fw
