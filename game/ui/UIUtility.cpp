/*
 * Forwards static calls to whichever form manager exists at that moment, and turns its
 * callback-based opening into awaitable tasks. An awaited open shares a small outcome record with
 * the two callbacks it hands over; the callbacks fill the record and the coroutine polls it until
 * there is an answer or no manager left. The rest works directly on UI objects: event triggers,
 * the shared gray material and the black mask, which is reached through the open BlackForm.
 */
#include "game/ui/UIUtility.h"

#include "game/core/ResourceUtility.h"
#include "game/ui/FormOpenFailedException.h"
#include "game/ui/GameUIFormLogic.h"
#include "game/ui/UIConfig.h"
#include "game/ui/forms/BlackForm.h"
#include "game/util/PropagateEventTrigger.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Material.h"
#include "platform/task/DelayAwaiter.h"
#include "platform/task/WaitUntilAwaiter.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/Graphic.h"

#include <memory>
#include <string>

namespace Game::UI {

namespace {

// What an awaited open learns from its callbacks, shared with them: the request keeps them until
// the framework answers.
struct OpenOutcome {
    // Set by the completion callback, which the manager runs after the form's own open step, so a
    // waiter sees a form that has finished opening.
    GameUIFormLogic* form = nullptr;
    // Kept apart from the text because a failure may arrive with an empty message.
    bool failed = false;
    std::string error;
};

// Requests the open with callbacks that fill the outcome.
std::shared_ptr<OpenOutcome> StartOpen(UISystem& system, int formType, const fw::UserData& userData) {
    // Both callbacks own the outcome as well, so a late answer still writes to live memory if the
    // waiting coroutine has already been destroyed.
    auto outcome = std::make_shared<OpenOutcome>();
    // A duplicate or unregistered form type throws straight from this call, before any waiting
    // starts; neither callback runs then.
    system.OpenForm(
        formType, [outcome](GameUIFormLogic* form) { outcome->form = form; }, userData,
        [outcome](const std::string& errorMessage) {
            outcome->failed = true;
            outcome->error = errorMessage;
        });
    return outcome;
}

// The wait of an awaited open: an answer came, or the form manager that would answer is gone (the
// open then finishes with null). It holds a plain pointer (the coroutine keeps the outcome alive):
// the GCC this project builds with destroys a temporary inside a co_await expression twice, which
// a predicate owning a shared_ptr would turn into a use after free.
struct OutcomeArrived {
    const OpenOutcome* outcome;
    // The last test is needed because a manager shutting down releases its pending requests
    // without running either callback; without it the wait would never end.
    bool operator()() const { return outcome->form || outcome->failed || !UISystem::Get(); }
};

} // namespace

void UIUtility::OpenForm(int formType, OpenCallback onComplete, const fw::UserData& userData) {
    // With no manager the callback is dropped without being run, so callers must not count on it
    // for cleanup.
    if (UISystem* system = UISystem::Get()) system->OpenForm(formType, std::move(onComplete), userData);
}

void UIUtility::OpenForm(int formType, const fw::UserData& userData) {
    // The null callback selects the three-argument overload and becomes an empty function, which
    // the manager tests before calling.
    OpenForm(formType, nullptr, userData);
}

void UIUtility::OpenFormInQueue(int formType, OpenCallback onComplete, const fw::UserData& userData) {
    if (UISystem* system = UISystem::Get())
        system->OpenFormInQueue(formType, std::move(onComplete), userData);
}

void UIUtility::OpenFormInQueue(int formType, const fw::UserData& userData) {
    OpenFormInQueue(formType, nullptr, userData);
}

// The user data is taken by value because the coroutine can outlive the caller's argument. The
// manager pointer is used only before the first wait, as the manager may be gone afterwards.
task::Task<GameUIFormLogic*> UIUtility::OpenFormAsync(int formType, fw::UserData userData) {
    UISystem* system = UISystem::Get();
    if (!system) co_return nullptr;
    const std::shared_ptr<OpenOutcome> outcome = StartOpen(*system, formType, userData);
    co_await task::WaitUntil(OutcomeArrived{outcome.get()});
    // Failure is tested first; if neither field was set, the manager has disappeared and the null
    // form is returned.
    if (outcome->failed) throw FormOpenFailedException(outcome->error);
    co_return outcome->form;
}

task::Task<GameUIFormLogic*> UIUtility::OpenFormOrWaitingFormOpen(int formType, fw::UserData userData) {
    // Without a manager this test is also false, so the call goes to OpenFormAsync, which finishes
    // with null.
    if (!IsFormOpenedOrOpening(formType)) co_return co_await OpenFormAsync(formType, std::move(userData));
    // Ends in either of two ways: the form is open, or it is no longer even opening. The predicate
    // holds just an int, so it has no owned resource to lose if its temporary is destroyed twice.
    co_await task::WaitUntil([formType] { return GetForm(formType) || !IsFormOpenedOrOpening(formType); });
    if (GameUIFormLogic* form = GetForm(formType)) co_return form;
    // Tells a vanished manager, which gives null, from an open that ended without leaving an open
    // form, which throws below.
    if (!UISystem::Get()) co_return nullptr;
    std::string assetName;
    int depth = 0;
    // Fetches the name for the message only; the depth is required by the signature and ignored.
    UIConfig::GetUiAssetNameAndDepth(formType, assetName, depth);
    throw FormOpenFailedException("Opening form " + assetName + " failed.");
}

// Requests no open itself, so it waits until some other call opens the form.
task::Task<GameUIFormLogic*> UIUtility::WaitingFormOpen(int formType) {
    co_await task::WaitUntil([formType] { return GetForm(formType) != nullptr; });
    co_return GetForm(formType);
}

GameUIFormLogic* UIUtility::GetForm(int formType) {
    UISystem* system = UISystem::Get();
    return system ? system->GetForm(formType) : nullptr;
}

void UIUtility::CloseForm(int formType) {
    if (UISystem* system = UISystem::Get()) system->CloseForm(formType);
}

bool UIUtility::IsFormOpened(int formType) {
    UISystem* system = UISystem::Get();
    return system && system->IsFormOpened(formType);
}

bool UIUtility::IsFormOpenedOrOpening(int formType) {
    UISystem* system = UISystem::Get();
    return system && system->IsFormOpenedOrOpening(formType);
}

void UIUtility::AddEventListener(engine::GameObject* targetUiObject, ui::EventTriggerType eventType,
                                 EventCallback callback) {
    if (!targetUiObject) return;
    auto* trigger = targetUiObject->GetComponent<ui::EventTrigger>();
    // Reusing an existing trigger keeps the entries already on it.
    if (!trigger) trigger = targetUiObject->AddComponent<ui::EventTrigger>();
    trigger->AddEntry(eventType, std::move(callback));
}

void UIUtility::AddPropagateEventListener(engine::GameObject* targetUiObject, ui::EventTriggerType eventType,
                                          EventCallback callback) {
    if (!targetUiObject) return;
    auto* trigger = targetUiObject->GetComponent<Utility::PropagateEventTrigger>();
    // Looked up by its own type, so the listener goes on the propagating trigger even when the
    // object also has a plain one.
    if (!trigger) trigger = targetUiObject->AddComponent<Utility::PropagateEventTrigger>();
    trigger->AddEntry(eventType, std::move(callback));
}

void UIUtility::RemoveAllEventListener(engine::GameObject* targetUiObject) {
    if (!targetUiObject) return;
    // The component stays on the object, ready for new entries.
    if (auto* trigger = targetUiObject->GetComponent<ui::EventTrigger>()) trigger->ClearEntries();
}

task::Task<> UIUtility::LoadGrayMaterialAsync() {
    std::shared_ptr<engine::Material> material =
        co_await ResourceUtility::LoadAssetAsync<engine::Material>("Shader/UIGray.mat", true);
    // A failed load leaves the material from an earlier load in place.
    if (!material) co_return;
    // Done after the wait, so the earlier material stays usable while the new one loads.
    UnloadGrayMaterial(); // a second load replaces the first
    grayMaterial = std::move(material);
}

void UIUtility::UnloadGrayMaterial() {
    if (!grayMaterial) return;
    // The asset must be handed back before the reset, which clears the pointer that identifies it.
    ResourceUtility::UnLoadAsset(grayMaterial);
    grayMaterial.reset();
}

void UIUtility::SetGray(ui::Graphic* uiGraphic, bool isGray) {
    if (!uiGraphic) return;
    // Before a load the gray material is null, so both choices pass null.
    uiGraphic->SetMaterial(isGray ? grayMaterial : nullptr);
}

void UIUtility::SetGray(std::span<ui::Graphic* const> graphics, bool isGray) {
    // Null entries are skipped by the single-graphic overload.
    for (ui::Graphic* graphic : graphics)
        SetGray(graphic, isGray);
}

void UIUtility::ShowBlackMask(float duration) {
    // The lookup gives null for a form that is absent or still opening, so a call made that early
    // is not remembered for later.
    if (auto* black = GetForm<BlackForm>(BlackForm::UniqueId())) black->ShowBlackMask(duration);
}

void UIUtility::HideBlackMask(float duration) {
    if (auto* black = GetForm<BlackForm>(BlackForm::UniqueId())) black->HideBlackMask(duration);
}

task::Task<> UIUtility::ShowBlackMaskAsync(float duration) {
    ShowBlackMask(duration);
    // The delay does not depend on the mask: a duration of 0.5 waits half a second even if no
    // BlackForm is open. Unscaled time lets it finish while game time is stopped.
    co_await task::DelaySeconds(duration, task::DelayType::UnscaledDeltaTime);
}

task::Task<> UIUtility::HideBlackMaskAsync(float duration) {
    HideBlackMask(duration);
    co_await task::DelaySeconds(duration, task::DelayType::UnscaledDeltaTime);
}

void UIUtility::EnableFullScreenUIBlock(bool isEnable) {
    // Needs the open BlackForm just as the mask does; otherwise the blocking state does not
    // change.
    if (auto* black = GetForm<BlackForm>(BlackForm::UniqueId())) black->EnableBlock(isEnable);
}

} // namespace Game::UI
