#include "game/ui/UISystem.h"

#include "game/camera/UICamera.h"
#include "game/core/AssetPathUtility.h"
#include "game/core/Framework.h"
#include "game/core/GameLogicException.h"
#include "game/core/Log.h"
#include "game/entity/OnFormClosedEventArgs.h"
#include "game/entity/OnFormOpenedEventArgs.h"
#include "game/ui/GameUIFormLogic.h"
#include "game/ui/OpenFormData.h"
#include "game/ui/UIConfig.h"
#include "platform/app/EventComponent.h"
#include "platform/app/OpenUIFormFailureEventArgs.h"
#include "platform/app/OpenUIFormSuccessEventArgs.h"
#include "platform/app/ReferencePool.h"
#include "platform/app/UIComponent.h"
#include "platform/app/UIForm.h"
#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/task/NextFrameAwaiter.h"
#include "platform/ui/Canvas.h"

#include <algorithm>

namespace Game::UI {

namespace {

// Returns the request to its pool however the handling ends.
struct ReleaseOnExit {
    OpenFormData* data;
    ~ReleaseOnExit() { fw::ReferencePool::Release(data); }
};

} // namespace

void UISystem::OnCreated() {
    if (auto* events = Framework::EventComponent()) {
        events->Subscribe(fw::OpenUIFormSuccessEventArgs::EventId,
                          fw::GameEventHandler::Bind<&UISystem::OnOpenUiFormSuccess>(this));
        events->Subscribe(fw::OpenUIFormFailureEventArgs::EventId,
                          fw::GameEventHandler::Bind<&UISystem::OnOpenUiFormFailure>(this));
        subscribed = true;
    }
}

UISystem::~UISystem() {
    for (auto& entry : openingRequests)
        fw::ReferencePool::Release(entry.second.data);
}

void UISystem::OnDisable() {
    System::OnDisable();
    // Opens still under way will not be answered here any more: the framework drops them (or
    // closes what it already opened for them) and their records go back to the pool.
    fw::UIComponent* ui = Framework::UiComponent();
    for (auto& entry : openingRequests) {
        const int serialId = entry.second.serialId;
        if (ui && serialId >= 0 && (ui->IsLoadingUIForm(serialId) || ui->HasUIForm(serialId))) {
            try {
                ui->CloseUIForm(serialId);
            } catch (const std::exception& error) {
                Log::Error(std::string("UISystem: dropping an open failed: ") + error.what());
            }
        }
        fw::ReferencePool::Release(entry.second.data);
    }
    openingRequests.clear();
    openingFormTypeSet.clear();
    if (!subscribed) return;
    subscribed = false;
    if (auto* events = Framework::EventComponent()) {
        const auto success = fw::GameEventHandler::Bind<&UISystem::OnOpenUiFormSuccess>(this);
        const auto failure = fw::GameEventHandler::Bind<&UISystem::OnOpenUiFormFailure>(this);
        if (events->Check(fw::OpenUIFormSuccessEventArgs::EventId, success))
            events->Unsubscribe(fw::OpenUIFormSuccessEventArgs::EventId, success);
        if (events->Check(fw::OpenUIFormFailureEventArgs::EventId, failure))
            events->Unsubscribe(fw::OpenUIFormFailureEventArgs::EventId, failure);
    }
}

void UISystem::OpenForm(int formType, OpenCallback onOpenComplete, const fw::UserData& userData,
                        FailureCallback onFailure) {
    std::string assetName;
    int depth = 0;
    if (IsFormOpenedOrOpening(formType)) {
        UIConfig::GetUiAssetNameAndDepth(formType, assetName, depth);
        throw GameLogicException("重复打开UI界面： " + assetName);
    }
    if (!UIConfig::GetUiAssetNameAndDepth(formType, assetName, depth))
        throw GameLogicException("无法打开UI: " + std::to_string(formType));

    fw::UIComponent* ui = Framework::UiComponent();
    if (!ui) throw GameLogicException("UI component is missing: cannot open " + assetName);

    openingFormTypeSet.insert(formType);
    auto* data = fw::ReferencePool::Acquire<OpenFormData>();
    data->formType = formType;
    data->openUserData = userData;
    data->onComplete = std::move(onOpenComplete);
    data->onFailure = std::move(onFailure);
    openingRequests[formType] = OpeningRequest{-1, data};
    try {
        openingRequests[formType].serialId =
            ui->OpenUIForm(AssetPathUtility::GetUIFormAssetPath(assetName), std::to_string(depth), 2, false,
                           fw::UserData(data));
    } catch (...) {
        // The framework refused the request (no such group, no loader): nothing is under way.
        openingFormTypeSet.erase(formType);
        openingRequests.erase(formType);
        fw::ReferencePool::Release(data);
        throw;
    }
}

OpenFormData* UISystem::TakeRequest(const fw::UserData& userData) {
    auto* const* found = std::any_cast<OpenFormData*>(&userData);
    if (!found || !*found) return nullptr;
    // Only a request of this system that is still under way: after a shutdown its records went
    // back to the pool, and an answer that arrives later must not touch them again.
    for (auto it = openingRequests.begin(); it != openingRequests.end(); ++it) {
        if (it->second.data != *found) continue;
        openingRequests.erase(it);
        return *found;
    }
    return nullptr;
}

void UISystem::OnOpenUiFormSuccess(const void* /*sender*/, fw::GameEventArgs& e) {
    auto& success = static_cast<fw::OpenUIFormSuccessEventArgs&>(e);
    OpenFormData* data = TakeRequest(success.userData);
    if (!data) return;
    ReleaseOnExit release{data};
    const int formType = data->formType;
    openingFormTypeSet.erase(formType);

    fw::UIForm* form = success.uiForm.get();
    auto* logic = form ? dynamic_cast<GameUIFormLogic*>(form->Logic()) : nullptr;
    if (!logic) {
        const std::string message = "打开面板 " + (form ? form->gameObject()->name() : std::string()) +
                                    " 无法获取到GameUIFormLogic类型";
        // The instance is open in the framework but can never be closed by form type: close it there,
        // so it neither stays on screen nor blocks its instance, and tell the caller.
        if (form && form->Group())
            if (auto* ui = Framework::UiComponent()) ui->CloseUIForm(form);
        if (data->onFailure) data->onFailure(message);
        throw GameLogicException(message);
    }

    openedUiFormDic[formType] = logic;
    SortOpenedFormZPosition();
    logic->OnCustomOpen(data->openUserData);
    if (data->onComplete) data->onComplete(logic);
    if (auto* events = Framework::EventComponent())
        events->Fire(this, GameEvent::OnFormOpenedEventArgs::Create(logic, formType));
}

void UISystem::OnOpenUiFormFailure(const void* /*sender*/, fw::GameEventArgs& e) {
    auto& failure = static_cast<fw::OpenUIFormFailureEventArgs&>(e);
    OpenFormData* data = TakeRequest(failure.userData);
    if (!data) return;
    ReleaseOnExit release{data};
    openingFormTypeSet.erase(data->formType);
    if (data->onFailure) data->onFailure(failure.errorMessage);
}

void UISystem::CloseForm(int formType) {
    if (openingFormTypeSet.count(formType) != 0) return;

    if (auto it = openedUiFormDic.find(formType); it != openedUiFormDic.end()) {
        GameUIFormLogic* logic = it->second;
        // Out of the map before the form's close step runs, so a close step that closes its own
        // form again finds nothing to close.
        openedUiFormDic.erase(it);
        if (auto* ui = Framework::UiComponent(); ui && logic->Form() && logic->Form()->Group())
            ui->CloseUIForm(logic->Form());
        SortOpenedFormZPosition();
        if (auto* events = Framework::EventComponent())
            events->Fire(this, GameEvent::OnFormClosedEventArgs::Create(formType));
    }

    // The queue moves on only when its head was this form type; a close of an unrelated form must
    // not open the head again while it is still shown.
    if (waitingOpenFormInfoQueue.empty() || waitingOpenFormInfoQueue.front().formType != formType) return;
    waitingOpenFormInfoQueue.pop_front();
    if (waitingOpenFormInfoQueue.empty()) return;
    const WaitingOpenFormInfo& next = waitingOpenFormInfoQueue.front();
    if (next.formType == formType)
        OpenSameFormAgainAsync(next.formType, next.onOpenCallback, next.userData).Forget();
    else
        OpenForm(next.formType, next.onOpenCallback, next.userData);
}

void UISystem::OpenFormInQueue(int formType, OpenCallback onOpenComplete, const fw::UserData& userData) {
    waitingOpenFormInfoQueue.push_back(WaitingOpenFormInfo{formType, std::move(onOpenComplete), userData});
    if (waitingOpenFormInfoQueue.size() == 1) {
        const WaitingOpenFormInfo& head = waitingOpenFormInfoQueue.front();
        OpenForm(head.formType, head.onOpenCallback, head.userData);
    }
}

// Static, and the system looked up after every wait: it may be removed while this waits.
task::Task<> UISystem::OpenSameFormAgainAsync(int formType, OpenCallback openedCallback,
                                              fw::UserData userData) {
    for (;;) {
        UISystem* system = UISystem::Get();
        if (!system) co_return;
        if (!system->IsFormOpenedOrOpening(formType)) break;
        co_await task::NextFrame(task::Timing::Update);
    }
    co_await task::NextFrame(task::Timing::Update);
    if (UISystem* system = UISystem::Get()) system->OpenForm(formType, std::move(openedCallback), userData);
}

GameUIFormLogic* UISystem::GetForm(int formType) const {
    auto it = openedUiFormDic.find(formType);
    return it == openedUiFormDic.end() ? nullptr : it->second;
}

void UISystem::SortOpenedFormZPosition() {
    cacheFormList.clear();
    for (const auto& entry : openedUiFormDic)
        cacheFormList.push_back(entry.second);
    std::sort(cacheFormList.begin(), cacheFormList.end(),
              [](const GameUIFormLogic* a, const GameUIFormLogic* b) {
                  return a->SortingOrder() < b->SortingOrder();
              });
    if (const engine::Camera* camera = UICamera()) PlaceCanvases(cacheFormList, camera->farClipPlane);
}

void UISystem::PlaceCanvases(const std::vector<GameUIFormLogic*>& forms, float farClipPlane) {
    if (forms.empty()) return;
    const float d = farClipPlane - 1.0f;
    const float step = d / static_cast<float>(forms.size());
    for (std::size_t i = 0; i < forms.size(); ++i)
        forms[i]->SetPlaneDistance(d - step * static_cast<float>(i));
}

engine::Camera* UISystem::UICamera() const {
    if (engine::Camera* chosen = uiCamera.get()) return chosen;
    const GameCamera::UICamera* current = GameCamera::UICamera::Current();
    return current ? current->Camera() : nullptr;
}

void UISystem::SetUICamera(engine::Camera* camera) {
    uiCamera = camera;
    // Forms already open face the new camera too (later ones take it at their init).
    for (const auto& entry : openedUiFormDic) {
        if (ui::Canvas* canvas = entry.second->Canvas()) canvas->SetWorldCamera(camera);
    }
    SortOpenedFormZPosition();
}

} // namespace Game::UI
