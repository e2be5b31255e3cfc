/*
 * Gives a form its default behaviour: opening makes it available and shows it, closing reverses
 * that, and pausing and resuming hide and show it in between. All four go through SetVisible,
 * which drops repeated requests and leaves the actual switching of the object to
 * InternalSetVisible.
 */
#include "platform/app/UIFormLogic.h"

#include "platform/app/Log.h"
#include "platform/app/UIForm.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace fw {

UIFormLogic::~UIFormLogic() = default;

const std::string& UIFormLogic::Name() const { return gameObject()->name(); }

void UIFormLogic::SetName(std::string_view name) { gameObject()->SetName(name); }

void UIFormLogic::SetVisible(bool visible) {
    if (!available_) {
        Log::Error("UI form '" + Name() + "' is not available.");
        return;
    }
    // Compares with the last request, not with the object's active state, so activating the object
    // directly leaves visible_ behind.
    if (visible_ == visible) return;
    visible_ = visible;
    InternalSetVisible(visible);
}

engine::Transform* UIFormLogic::CachedTransform() const {
    return cachedTransform_ ? cachedTransform_ : transform();
}

void UIFormLogic::OnInit(const UserData& /*userData*/) {
    if (!cachedTransform_) cachedTransform_ = transform();
    form_ = GetComponent<UIForm>();
}

void UIFormLogic::OnRecycle() {}

void UIFormLogic::OnOpen(const UserData& /*userData*/) {
    // Must precede SetVisible, which would otherwise log an error and leave the form hidden.
    available_ = true;
    SetVisible(true);
}

void UIFormLogic::OnClose(bool /*isShutdown*/, const UserData& /*userData*/) {
    // Hidden while still available, for the same reason in reverse.
    SetVisible(false);
    available_ = false;
}

// A paused form is hidden: something above it in its group asked for the forms below to stop.
void UIFormLogic::OnPause() { SetVisible(false); }

void UIFormLogic::OnResume() { SetVisible(true); }

void UIFormLogic::OnCover() {}

void UIFormLogic::OnReveal() {}

void UIFormLogic::OnRefocus(const UserData& /*userData*/) {}

void UIFormLogic::OnUpdate(float /*elapseSeconds*/, float /*realElapseSeconds*/) {}

void UIFormLogic::OnDepthChanged(int /*uiGroupDepth*/, int /*depthInUIGroup*/) {}

void UIFormLogic::InternalSetVisible(bool visible) { gameObject()->SetActive(visible); }

} // namespace fw
