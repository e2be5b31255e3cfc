#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/tween/Ease.h"

#include <functional>

namespace engine {
class IEnumerator;
}
namespace ui {
class RectTransform;
}

namespace Game::UI {

// A panel that slides between a hidden place (`outsidePoint`) and a shown one (`insidePoint`).
// A new move stops the one under way (whose completion callback then never runs).
class MoveInAndOutPanel final : public engine::Behaviour {
public:
    engine::Ref<ui::RectTransform> rootTransform;
    engine::Ref<ui::RectTransform> insidePoint;
    engine::Ref<ui::RectTransform> outsidePoint;
    float moveInTime = 1.0f; // seconds
    tween::Ease moveInEaseType = tween::Ease::OutCubic;
    float moveOutTime = 1.0f; // seconds
    tween::Ease moveOutEaseType = tween::Ease::InCubic;

    bool IsMoving() const { return isMoving; }
    // Puts the panel on the outside point and slides it onto the inside point (the points' places
    // taken in the panel's parent).
    void MoveIn(std::function<void()> onComplete = nullptr);
    // Slides the panel from where it is onto the outside point.
    void MoveOut(std::function<void()> onComplete = nullptr);

    void OnDisable() override;
    void Visit(engine::FieldVisitor& visitor) override;

private:
    engine::IEnumerator Move(bool moveIn, std::function<void()> onComplete);

    bool isMoving = false;
};

} // namespace Game::UI
