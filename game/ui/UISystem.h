#pragma once

#include "game/core/System.h"
#include "game/ui/WaitingOpenFormInfo.h"
#include "platform/app/UserData.h"
#include "platform/engine/Ref.h"
#include "platform/task/Task.h"

#include <deque>
#include <functional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {
class Camera;
}
namespace fw {
class GameEventArgs;
}

namespace Game::UI {

class GameUIFormLogic;
class OpenFormData;

// The game's form manager over the framework's UI manager: opens and closes forms by form type,
// refuses a second open of a form that is open or opening, tracks which forms are opening and which
// are open, runs a form's open step only once it is registered as open, queues opens, and places
// the open forms' canvases at distinct distances from the UI camera. Other code goes through
// UIUtility.
class UISystem final : public System<UISystem> {
public:
    using OpenCallback = std::function<void(GameUIFormLogic*)>;
    using FailureCallback = std::function<void(const std::string& errorMessage)>;

    // Throws GameLogicException "重复打开UI界面： <asset name>" for a form that is open or opening
    // and "无法打开UI: <form type>" for an unregistered form type; nothing changes then.
    // `onOpenComplete` runs after the form's open step; `onFailure` (an addition for awaiting
    // callers) runs when the open fails, with the reason.
    void OpenForm(int formType, OpenCallback onOpenComplete, const fw::UserData& userData,
                  FailureCallback onFailure = nullptr);
    // Opens now when the queue is empty, otherwise after the queued forms ahead have closed.
    void OpenFormInQueue(int formType, OpenCallback onOpenComplete, const fw::UserData& userData);
    // A close of a form still opening is dropped. Whether the form was open or not, a queue head of
    // this form type moves on to the next queued open.
    void CloseForm(int formType);
    bool IsFormOpened(int formType) const { return openedUiFormDic.count(formType) != 0; }
    bool IsFormOpenedOrOpening(int formType) const {
        return openingFormTypeSet.count(formType) != 0 || IsFormOpened(formType);
    }
    GameUIFormLogic* GetForm(int formType) const;
    template <class T>
    T* GetForm(int formType) const {
        return dynamic_cast<T*>(GetForm(formType));
    }

    // The camera the forms' canvases face: the one set here, else the UI camera's
    // (GameCamera::UICamera::Current()). Every open and later form takes it as its canvas's camera;
    // without one the canvases are not spread in depth.
    engine::Camera* UICamera() const;
    void SetUICamera(engine::Camera* camera);

    // Sets the canvas plane distances of `forms` (sorted by sorting order, lowest first) for a
    // camera whose far clip plane is `farClipPlane`: the lowest at far − 1, each next one
    // (far − 1) / n nearer.
    static void PlaceCanvases(const std::vector<GameUIFormLogic*>& forms, float farClipPlane);

    int OpeningCount() const { return static_cast<int>(openingFormTypeSet.size()); }
    int OpenedCount() const { return static_cast<int>(openedUiFormDic.size()); }
    int QueuedCount() const { return static_cast<int>(waitingOpenFormInfoQueue.size()); }

    void OnDisable() override;
    // A system removed while the game quits is not disabled first: the opens still under way give
    // their records back here, so nothing they hold (the callers' callbacks) is left behind.
    ~UISystem() override;

private:
    friend class Game::SystemBase;
    UISystem() = default;

    void OnCreated() override;
    void OnOpenUiFormSuccess(const void* sender, fw::GameEventArgs& e);
    void OnOpenUiFormFailure(const void* sender, fw::GameEventArgs& e);
    // Waits until the form is neither open nor opening, one frame more, then opens it.
    static task::Task<> OpenSameFormAgainAsync(int formType, OpenCallback openedCallback,
                                               fw::UserData userData);
    void SortOpenedFormZPosition();
    // The request of an answer from the framework, taken out of the ones under way; null for user
    // data that is not a request of this system.
    OpenFormData* TakeRequest(const fw::UserData& userData);

    std::unordered_set<int> openingFormTypeSet;
    // The open request and the framework's serial number of each form type in openingFormTypeSet,
    // so a shutdown can drop them and give their records back.
    struct OpeningRequest {
        int serialId;
        OpenFormData* data;
    };
    std::unordered_map<int, OpeningRequest> openingRequests;
    std::unordered_map<int, GameUIFormLogic*> openedUiFormDic;
    std::deque<WaitingOpenFormInfo> waitingOpenFormInfoQueue;
    std::vector<GameUIFormLogic*> cacheFormList;
    engine::Ref<engine::Camera> uiCamera;
    bool subscribed = false;
};

} // namespace Game::UI
