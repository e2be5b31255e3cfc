#pragma once

#include "platform/app/UserData.h"
#include "platform/engine/Behaviour.h"

namespace engine {
class Transform;
}

namespace Game::UI {

class GameUIFormLogic;

// The base of the elements inside a form: listed on the form (GameUIFormLogic::allStaticElements)
// and driven by it. The form sets `ownerForm` and calls OnInit at its own init, then OnOpen,
// OnUpdate, OnClose and OnDepthChanged as it runs. Overrides call the base first (OnInit stores
// the cached transform).
class StaticUIElement : public engine::Behaviour {
public:
    StaticUIElement() = default;
    StaticUIElement(const StaticUIElement& other) : engine::Behaviour(other) {}
    ~StaticUIElement() override;

    GameUIFormLogic* OwnerForm() const { return ownerForm; }
    engine::Transform* CacheTransform() const { return cacheTransform; }

    virtual void OnInit(const fw::UserData& userData);
    virtual void OnOpen(const fw::UserData& userData);
    virtual void OnUpdate(float elapseSeconds, float realElapseSeconds);
    virtual void OnClose();
    // The owning form's canvas sorting order changed to `sortingOrder`.
    virtual void OnDepthChanged(int sortingOrder);

protected:
    friend class GameUIFormLogic;

    GameUIFormLogic* ownerForm = nullptr;
    engine::Transform* cacheTransform = nullptr;
};

} // namespace Game::UI
