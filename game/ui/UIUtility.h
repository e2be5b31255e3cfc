#pragma once

#include "game/ui/UISystem.h"
#include "platform/app/UserData.h"
#include "platform/task/Task.h"

#include <functional>
#include <memory>
#include <span>

namespace engine {
class GameObject;
class Material;
} // namespace engine
namespace ui {
class BaseEventData;
class Graphic;
enum class EventTriggerType;
} // namespace ui

namespace Game::UI {

class GameUIFormLogic;

// The one way other code opens and closes forms: each call finds the form manager (UISystem::Get())
// at the moment of use. Without one, opens and closes do nothing, queries answer false or null,
// and the awaitable opens finish at once with null.
class UIUtility {
public:
    using OpenCallback = UISystem::OpenCallback;

    static void OpenForm(int formType, OpenCallback onComplete, const fw::UserData& userData = {});
    static void OpenForm(int formType, const fw::UserData& userData = {});
    static void OpenFormInQueue(int formType, OpenCallback onComplete, const fw::UserData& userData = {});
    static void OpenFormInQueue(int formType, const fw::UserData& userData = {});

    // Finishes with the form once it is open (checked once per frame). The open's errors
    // (duplicate, unregistered) end it with that error; an open that fails later ends it with
    // FormOpenFailedException carrying the reason.
    static task::Task<GameUIFormLogic*> OpenFormAsync(int formType, fw::UserData userData = {});
    // The same, taken as a T (null when the form is not a T).
    template <class T>
    static task::Task<T*> OpenFormAsync(int formType, fw::UserData userData = {}) {
        GameUIFormLogic* form = co_await OpenFormAsync(formType, std::move(userData));
        co_return dynamic_cast<T*>(form);
    }
    // Opens, or waits for the open already under way (`userData` is then unused). A pending open
    // that fails ends the wait with FormOpenFailedException.
    static task::Task<GameUIFormLogic*> OpenFormOrWaitingFormOpen(int formType, fw::UserData userData = {});
    template <class T>
    static task::Task<T*> OpenFormOrWaitingFormOpen(int formType, fw::UserData userData = {}) {
        GameUIFormLogic* form = co_await OpenFormOrWaitingFormOpen(formType, std::move(userData));
        co_return dynamic_cast<T*>(form);
    }
    // Waits, frame by frame, until the form is open; finishes with it taken as a T.
    template <class T>
    static task::Task<T*> WaitingFormOpen(int formType) {
        GameUIFormLogic* form = co_await WaitingFormOpen(formType);
        co_return dynamic_cast<T*>(form);
    }
    static task::Task<GameUIFormLogic*> WaitingFormOpen(int formType);

    static GameUIFormLogic* GetForm(int formType);
    template <class T>
    static T* GetForm(int formType) {
        return dynamic_cast<T*>(GetForm(formType));
    }
    static void CloseForm(int formType);
    static bool IsFormOpened(int formType);
    static bool IsFormOpenedOrOpening(int formType);

    using EventCallback = std::function<void(ui::BaseEventData&)>;
    // Appends an entry of `eventType` holding `callback` to the object's event trigger (added when
    // it has none); repeated calls append further entries, also for the same kind.
    static void AddEventListener(engine::GameObject* targetUiObject, ui::EventTriggerType eventType,
                                 EventCallback callback);
    // The same on a PropagateEventTrigger, so the kinds without entries reach the parents.
    static void AddPropagateEventListener(engine::GameObject* targetUiObject, ui::EventTriggerType eventType,
                                          EventCallback callback);
    // Clears every entry of the object's event trigger, when it has one.
    static void RemoveAllEventListener(engine::GameObject* targetUiObject);

    // Loads the gray material ("Shader/UIGray.mat" in the game folder). Until it has loaded,
    // graying shows no effect.
    static task::Task<> LoadGrayMaterialAsync();
    // Gives the graphic the gray material, or back the default UI material; nothing for null.
    static void SetGray(ui::Graphic* uiGraphic, bool isGray);
    static void SetGray(std::span<ui::Graphic* const> graphics, bool isGray);
    static const std::shared_ptr<engine::Material>& GrayMaterial() { return grayMaterial; }
    // Gives the gray material back (graying shows no effect again until the next load).
    static void UnloadGrayMaterial();

    // Fade the black mask in or out through the open BlackForm; nothing when it is not open.
    static void ShowBlackMask(float duration);
    static void HideBlackMask(float duration);
    // The same, finishing after `duration` seconds of real time (also when there is no mask).
    static task::Task<> ShowBlackMaskAsync(float duration);
    static task::Task<> HideBlackMaskAsync(float duration);
    static void EnableFullScreenUIBlock(bool isEnable);

private:
    static inline std::shared_ptr<engine::Material> grayMaterial;
};

} // namespace Game::UI
