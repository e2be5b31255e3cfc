#pragma once

#include "platform/app/UserData.h"
#include "platform/engine/Ref.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class GameObject;
}

namespace fw {

class UIForm;

// A named layer of forms with a depth: the UI manager opens every form into a group, and the group
// keeps its open forms as a stack. The newest (or refocused) form is on top; each form below is
// covered, and when a form asks to pause the forms it covers, every form below it is paused (and
// gets no OnUpdate). The forms learn the group's depth and their depth inside it (1 = bottom) through
// OnDepthChanged whenever either changes.
class UIGroup {
public:
    UIGroup(std::string_view name, int depth, engine::GameObject* groupObject);
    UIGroup(const UIGroup&) = delete;
    UIGroup& operator=(const UIGroup&) = delete;
    ~UIGroup();

    const std::string& Name() const { return name_; }
    int Depth() const { return depth_; }
    // Changes the depth and tells every form.
    void SetDepth(int depth);
    // A paused group pauses all its forms.
    bool Pause() const { return pause_; }
    void SetPause(bool pause);
    // The group's own scene object, the parent of its form instances.
    engine::GameObject* GroupObject() const { return groupObject_.get(); }

    int UIFormCount() const { return static_cast<int>(forms_.size()); }
    // The top form, or null.
    UIForm* CurrentUIForm() const;
    bool HasUIForm(int serialId) const;
    bool HasUIForm(std::string_view uiFormAssetName) const;
    UIForm* GetUIForm(int serialId) const;
    UIForm* GetUIForm(std::string_view uiFormAssetName) const;
    // Top first.
    void GetAllUIForms(std::vector<UIForm*>& out) const;

    // OnUpdate on every open form that is not paused, top first. Forms opened or closed by those
    // calls take effect for the next update; a form closed during the walk is not called.
    void Update(float elapseSeconds, float realElapseSeconds);

private:
    friend class UIComponent;

    struct FormInfo {
        UIForm* form;
        bool paused;
        bool covered;
        // The depths last told to the form; -1 until the first notice.
        int notifiedGroupDepth;
        int notifiedDepth;
    };

    void AddUIForm(UIForm* form);
    void RemoveUIForm(UIForm* form);
    // Moves the form to the top.
    void RefocusUIForm(UIForm* form);
    // Re-derives pause, cover and depth for every form and sends the calls that changed.
    void Refresh();
    int IndexOf(const UIForm* form) const;

    std::string name_;
    int depth_;
    bool pause_ = false;
    engine::Ref<engine::GameObject> groupObject_;
    // Top first.
    std::vector<FormInfo> forms_;
    // Scratch for Update, kept so that updating allocates nothing in steady state.
    std::vector<UIForm*> updating_;
};

} // namespace fw
