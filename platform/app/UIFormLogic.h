#pragma once

#include "platform/app/UserData.h"
#include "platform/engine/Behaviour.h"

#include <string>
#include <string_view>

namespace engine {
class Transform;
}

namespace fw {

class UIForm;

// The logic of a form, a behaviour on the form instance's root object next to its UIForm. The UI
// manager drives it through the On... calls (never through the engine's own Update):
//   OnInit      once per instance, when the instance is first created
//   OnOpen      every open of the instance; OnClose every close (isShutdown when the UI manager
//               itself goes away); OnRecycle when the closed instance goes back to the pool
//   OnPause / OnResume   a form above it in its group pauses the forms it covers / stops doing so
//   OnCover / OnReveal   another form opened above it in its group / the last one above it left
//   OnRefocus   it was brought to the top of its group again
//   OnUpdate    every frame while open and not paused
//   OnDepthChanged       its group's depth or its depth within the group changed
//
// Overrides call the base version first.
class UIFormLogic : public engine::Behaviour {
public:
    ~UIFormLogic() override;

    // The framework's form object on the same object, found at OnInit; null before.
    UIForm* Form() const { return form_; }
    const std::string& Name() const;
    void SetName(std::string_view name);
    // True between OnOpen and OnClose.
    bool Available() const { return available_; }
    bool Visible() const { return visible_; }
    // Shows or hides the form's objects. Ignored, with an error in the framework log, while the
    // form is not available.
    void SetVisible(bool visible);
    // The form's own transform, cached at OnInit (its object's transform before that).
    engine::Transform* CachedTransform() const;

    virtual void OnInit(const UserData& userData);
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

protected:
    UIFormLogic() = default;
    // A copy (template instancing) starts as a fresh logic: nothing of the original's run state.
    UIFormLogic(const UIFormLogic& other) : engine::Behaviour(other) {}

    // How visibility reaches the scene: activates or deactivates the object.
    virtual void InternalSetVisible(bool visible);
    // For logics that run their own open or close sequence instead of the base one.
    void SetAvailable(bool available) { available_ = available; }

private:
    UIForm* form_ = nullptr;
    engine::Transform* cachedTransform_ = nullptr;
    bool available_ = false;
    bool visible_ = false;
};

} // namespace fw
