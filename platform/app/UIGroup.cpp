/*
 * Keeps a group's forms in a list with the top one at index 0 and turns changes of that list into
 * calls on the forms. Adding, removing and refocusing only edit the list, so the caller has to run
 * Refresh afterwards; SetDepth and SetPause run it themselves. Refresh works out depth, cover and
 * pause from each position and compares them with what the entry last recorded, so a form hears
 * only of changes. Update then reaches the forms whose entry is not paused.
 */
#include "platform/app/UIGroup.h"

#include "platform/app/FrameworkException.h"
#include "platform/app/UIForm.h"
#include "platform/engine/GameObject.h"

namespace fw {

UIGroup::UIGroup(std::string_view name, int depth, engine::GameObject* groupObject)
    : name_(name), depth_(depth), groupObject_(groupObject) {}

UIGroup::~UIGroup() = default;

void UIGroup::SetDepth(int depth) {
    if (depth_ == depth) return;
    depth_ = depth;
    Refresh();
}

void UIGroup::SetPause(bool pause) {
    if (pause_ == pause) return;
    pause_ = pause;
    Refresh();
}

UIForm* UIGroup::CurrentUIForm() const { return forms_.empty() ? nullptr : forms_.front().form; }

bool UIGroup::HasUIForm(int serialId) const { return GetUIForm(serialId) != nullptr; }

bool UIGroup::HasUIForm(std::string_view uiFormAssetName) const {
    return GetUIForm(uiFormAssetName) != nullptr;
}

UIForm* UIGroup::GetUIForm(int serialId) const {
    for (const FormInfo& info : forms_) {
        if (info.form->SerialId() == serialId) return info.form;
    }
    return nullptr;
}

UIForm* UIGroup::GetUIForm(std::string_view uiFormAssetName) const {
    // The same asset may be open more than once; the search runs from the top, so the uppermost
    // instance wins.
    for (const FormInfo& info : forms_) {
        if (info.form->UIFormAssetName() == uiFormAssetName) return info.form;
    }
    return nullptr;
}

void UIGroup::GetAllUIForms(std::vector<UIForm*>& out) const {
    for (const FormInfo& info : forms_)
        out.push_back(info.form);
}

void UIGroup::Update(float elapseSeconds, float realElapseSeconds) {
    // Walks a snapshot because OnUpdate may open or close forms, which would invalidate iterators
    // into forms_.
    updating_.clear();
    for (const FormInfo& info : forms_) {
        if (!info.paused) updating_.push_back(info.form);
    }
    for (UIForm* form : updating_) {
        // A form closed by an earlier call of this walk is out of the group (and may be pooled).
        const int index = IndexOf(form);
        if (index < 0 || forms_[index].paused) continue;
        form->OnUpdate(elapseSeconds, realElapseSeconds);
    }
}

// Depths of -1 match no real position, as the lowest is 1, so the next Refresh is sure to send
// OnDepthChanged. With both flags false, a form opened on top of a running group gets no OnReveal
// or OnResume.
void UIGroup::AddUIForm(UIForm* form) { forms_.insert(forms_.begin(), FormInfo{form, false, false, -1, -1}); }

void UIGroup::RemoveUIForm(UIForm* form) {
    const int index = IndexOf(form);
    if (index < 0)
        throw FrameworkException("Can not find UI form info for serial id '" +
                                 std::to_string(form->SerialId()) + "', UI form asset name is '" +
                                 form->UIFormAssetName() + "'.");
    // The form leaves without cover or pause calls: it is closed next, and its next open starts
    // uncovered and running.
    forms_.erase(forms_.begin() + index);
    form->depthInUIGroup_ = 0;
}

void UIGroup::RefocusUIForm(UIForm* form) {
    const int index = IndexOf(form);
    if (index < 0) throw FrameworkException("Can not find UI form info.");
    // The flags travel with the entry, so the next Refresh still sees a covered or paused form at
    // the top and sends the matching OnReveal or OnResume.
    FormInfo info = forms_[index];
    forms_.erase(forms_.begin() + index);
    forms_.insert(forms_.begin(), info);
}

void UIGroup::Refresh() {
    // Starting from the group's own flag makes a paused group cover and pause even its top form.
    // Example with the group running: A on top of B on top of C, where only A pauses what it
    // covers, have depths 3, 2 and 1, and B and C each get OnCover, then OnPause. Once A is
    // removed, B gets OnResume and OnReveal, while C gets OnResume and stays covered. Neither
    // hears of a depth, since 2 and 1 still hold.
    bool pause = pause_;
    bool cover = false;
    int depth = UIFormCount();
    // Calls may open or close forms of this group; walk by index over what is there now and stop
    // when the list changed under the walk (the change runs its own Refresh).
    const std::size_t count = forms_.size();
    for (std::size_t i = 0; i < count && i < forms_.size(); ++i) {
        UIForm* form = forms_[i].form;
        if (forms_[i].notifiedGroupDepth != depth_ || forms_[i].notifiedDepth != depth) {
            // Recorded before the call, as are the flags below, so a Refresh nested inside the
            // call does not send the same notice again.
            forms_[i].notifiedGroupDepth = depth_;
            forms_[i].notifiedDepth = depth;
            form->OnDepthChanged(depth_, depth);
        }
        --depth;
        // The call may have moved or removed entries, so the position is checked anew before its
        // flags are touched.
        if (i >= forms_.size() || forms_[i].form != form) return;
        if (pause) {
            if (!forms_[i].covered) {
                forms_[i].covered = true;
                form->OnCover();
            }
            if (i < forms_.size() && forms_[i].form == form && !forms_[i].paused) {
                forms_[i].paused = true;
                form->OnPause();
            }
            continue;
        }
        if (forms_[i].paused) {
            forms_[i].paused = false;
            form->OnResume();
            if (i >= forms_.size() || forms_[i].form != form) return;
        }
        // Read after this form's own pause state is settled, so the request affects only the forms
        // below it.
        if (form->PauseCoveredUIForm()) pause = true;
        if (cover) {
            if (!forms_[i].covered) {
                forms_[i].covered = true;
                form->OnCover();
            }
        } else {
            if (forms_[i].covered) {
                forms_[i].covered = false;
                form->OnReveal();
            }
            cover = true;
        }
    }
}

int UIGroup::IndexOf(const UIForm* form) const {
    for (std::size_t i = 0; i < forms_.size(); ++i) {
        if (forms_[i].form == form) return static_cast<int>(i);
    }
    return -1;
}

} // namespace fw
