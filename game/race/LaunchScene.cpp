/*
 * Builds the launch scene in code and keeps the one panel that reports a failed start-up or level
 * load. The framework object gets its components in an order that matters, since teardown runs in
 * reverse and the procedure component must start last. The panel is built on the first Show; later
 * calls refill it and switch it on, and Hide only switches it off. File-level references find it
 * again and turn null with its scene, after which the next Show builds a new one.
 */
#include "game/race/LaunchScene.h"

#include "game/camera/UICamera.h"
#include "game/core/Framework.h"
#include "game/core/SystemEntry.h"
#include "game/entity/CustomEntityComponent.h"
#include "game/race/ProcedureLaunch.h"
#include "game/ui/CustomUIFormHelper.h"
#include "platform/app/BaseComponent.h"
#include "platform/app/EventComponent.h"
#include "platform/app/PrefabUIFormTemplateLoader.h"
#include "platform/app/ResourceComponent.h"
#include "platform/app/SceneComponent.h"
#include "platform/app/SoundComponent.h"
#include "platform/app/UIComponent.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Scene.h"
#include "platform/math/Color.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <memory>

namespace Game {
namespace {

// Owns the loader of the form template files for the UI component on the same object. It is
// attached before the UI component, so it is destroyed after it (components go in reverse order),
// and the UI component can give its templates back while tearing down.
class FormTemplateFiles final : public engine::Behaviour {
public:
    // The deleted copy constructor below suppresses the implicit default one, so it is asked for
    // here.
    FormTemplateFiles() = default;
    FormTemplateFiles(const FormTemplateFiles&) = delete;
    // Held by value, so the pointer given to the UI component stays good for as long as this
    // component lives.
    fw::PrefabUIFormTemplateLoader loader;
};

// Fills the box between two anchor corners, given as fractions of the parent. With a zero size
// delta the rect is exactly that box: {0.3, 0.12} to {0.7, 0.2} is 40% of the parent's width and
// 8% of its height.
ui::RectTransform* Stretch(engine::GameObject* object, math::Vector2 min, math::Vector2 max) {
    auto* rect = object->AddComponent<ui::RectTransform>();
    rect->SetAnchors(min, max);
    rect->SetSizeDelta({0, 0});
    return rect;
}

// The panel of this run, null once its scene is gone.
engine::Ref<engine::GameObject> shownPanel;
// These point into the panel's children and go null with them; Show takes an empty shownReason as
// the sign that the panel must be built.
engine::Ref<ui::Text> shownTitle;
engine::Ref<ui::Text> shownReason;
engine::Ref<ui::Button> retryButton;
// What the Retry button runs; replaced by every Show.
std::function<void()> retryAction;

} // namespace

engine::Scene* LaunchScene::Create() {
    engine::Scene* scene = engine::Scene::Create(SceneName);
    engine::Scene::SetActive(scene);

    auto* framework = engine::GameObject::Create("Framework", scene);
    framework->AddComponent<fw::BaseComponent>();
    framework->AddComponent<fw::EventComponent>();
    framework->AddComponent<fw::ResourceComponent>();
    framework->AddComponent<fw::SceneComponent>();
    framework->AddComponent<Entity::CustomEntityComponent>();
    auto* files = framework->AddComponent<FormTemplateFiles>();
    auto* uiComponent = framework->AddComponent<fw::UIComponent>();
    // The UI component gets a plain pointer to the loader, which stays in FormTemplateFiles; the
    // helper on the next line is handed over for good.
    uiComponent->SetTemplateLoader(&files->loader);
    uiComponent->SetUIFormHelper(std::make_unique<UI::CustomUIFormHelper>());
    framework->AddComponent<fw::SoundComponent>();
    framework->AddComponent<Framework>();
    // Last: it enters the launch procedure when it starts, after Framework has opened its handles.
    auto* procedures = framework->AddComponent<fw::ProcedureComponent>();
    procedures->AddProcedure(std::make_unique<ProcedureLaunch>(), true);

    engine::GameObject::Create("SystemEntry", scene)->AddComponent<SystemEntry>();

    // The player's touches reach the forms (the control form's touch area above all) through it.
    engine::GameObject::Create("EventSystem", scene)->AddComponent<ui::EventSystem>();

    auto* cameraObject = engine::GameObject::Create("UICamera", scene);
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->clearFlags = engine::CameraClearFlags::SolidColor;
    camera->backgroundColor = math::Color::black;
    cameraObject->AddComponent<GameCamera::UICamera>();
    return scene;
}

void LaunchFailurePanel::Show(const std::string& message, std::function<void()> retry,
                              const std::string& title) {
    // A hidden panel still exists, so it is reused; only a first call, or one after the panel's
    // scene has gone, builds the objects.
    if (!shownReason) {
        auto* panel = engine::GameObject::Create(ObjectName);
        panel->AddComponent<ui::RectTransform>();
        auto* canvas = panel->AddComponent<ui::Canvas>();
        canvas->SetRenderMode(ui::RenderMode::ScreenSpaceOverlay);
        canvas->SetSortingOrder(32000); // over every form
        panel->AddComponent<ui::CanvasScaler>();

        auto* backdrop = engine::GameObject::Create("Backdrop", panel->transform());
        Stretch(backdrop, {0, 0}, {1, 1});
        backdrop->AddComponent<ui::Image>()->SetColor(math::Color(0.08f, 0.08f, 0.1f, 1.0f));

        // Inside this block the name hides the `title` parameter; the SetText after the block uses
        // the parameter again.
        auto* title = engine::GameObject::Create("Title", panel->transform());
        Stretch(title, {0.05f, 0.62f}, {0.95f, 0.72f});
        auto* titleText = title->AddComponent<ui::Text>();
        titleText->SetFontSize(64);
        titleText->SetColor(math::Color(1.0f, 0.45f, 0.35f, 1.0f));
        titleText->SetAlignment(ui::TextAnchor::MiddleCenter);
        shownTitle = titleText;

        auto* reason = engine::GameObject::Create("Reason", panel->transform());
        // The title (0.62 to 0.72), this text (0.25 to 0.6) and the button (0.12 to 0.2) take
        // separate height bands, so a long reason wraps without starting on another's space.
        Stretch(reason, {0.06f, 0.25f}, {0.94f, 0.6f});
        auto* reasonText = reason->AddComponent<ui::Text>();
        reasonText->SetFontSize(40);
        reasonText->SetColor(math::Color::white);
        reasonText->SetAlignment(ui::TextAnchor::UpperCenter);
        reasonText->SetHorizontalOverflow(ui::HorizontalWrapMode::Wrap);
        shownReason = reasonText;

        auto* button = engine::GameObject::Create("Retry", panel->transform());
        Stretch(button, {0.3f, 0.12f}, {0.7f, 0.2f});
        auto* face = button->AddComponent<ui::Image>();
        face->SetColor(math::Color(0.25f, 0.55f, 0.95f, 1.0f));
        auto* retryButtonComponent = button->AddComponent<ui::Button>();
        retryButtonComponent->SetTargetGraphic(face);
        // Added once, when the panel is built. It reads retryAction at each press, so a later Show
        // changes what the button does without adding a second listener.
        retryButtonComponent->onClick.AddListener([] {
            // Copied first: the action may show the panel again, which replaces it.
            if (std::function<void()> action = retryAction) action();
        });
        auto* label = engine::GameObject::Create("Label", button->transform());
        Stretch(label, {0, 0}, {1, 1});
        auto* labelText = label->AddComponent<ui::Text>();
        labelText->SetFontSize(48);
        labelText->SetColor(math::Color::white);
        labelText->SetAlignment(ui::TextAnchor::MiddleCenter);
        labelText->SetText(RetryLabel);
        retryButton = retryButtonComponent;
        shownPanel = panel;
    }
    // Needed for a reused panel, which Hide has left inactive.
    shownPanel->SetActive(true);
    shownTitle->SetText(title);
    shownReason->SetText(message);
    retryAction = std::move(retry);
    // Tests the stored action, because `retry` has been moved from. Without an action the whole
    // button object goes inactive, which RetryButton also checks.
    retryButton->gameObject()->SetActive(static_cast<bool>(retryAction));
}

// May be called from within the retry action itself, as the level flow does: the click listener
// runs its own copy, so clearing the stored one does not destroy the running function.
void LaunchFailurePanel::Hide() {
    retryAction = nullptr;
    if (engine::GameObject* panel = shownPanel.get()) panel->SetActive(false);
}

// Hide leaves the old message in the text, so the panel's active state decides whether there is
// anything to report.
std::string LaunchFailurePanel::ShownText() {
    return shownReason && shownPanel && shownPanel->activeSelf() ? shownReason->text() : std::string();
}

ui::Button* LaunchFailurePanel::RetryButton() {
    return retryButton && shownPanel && shownPanel->activeSelf() && retryButton->gameObject()->activeSelf()
               ? retryButton.get()
               : nullptr;
}

} // namespace Game
