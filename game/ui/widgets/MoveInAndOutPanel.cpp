#include "game/ui/widgets/MoveInAndOutPanel.h"

#include "platform/engine/Coroutine.h"
#include "platform/engine/FieldVisitor.h"
#include "platform/engine/Transform.h"
#include "platform/math/Vector2.h"
#include "platform/tween/Tween.h"
#include "platform/ui/RectTransform.h"

namespace Game::UI {

void MoveInAndOutPanel::MoveIn(std::function<void()> onComplete) {
    StopAllCoroutines();
    StartCoroutine(Move(true, std::move(onComplete)));
}

void MoveInAndOutPanel::MoveOut(std::function<void()> onComplete) {
    StopAllCoroutines();
    StartCoroutine(Move(false, std::move(onComplete)));
}

engine::IEnumerator MoveInAndOutPanel::Move(bool moveIn, std::function<void()> onComplete) {
    ui::RectTransform* root = rootTransform.get();
    const ui::RectTransform* inside = insidePoint.get();
    const ui::RectTransform* outside = outsidePoint.get();
    if (!root || !inside || !outside) co_return;
    isMoving = true;
    engine::Transform* rootT = root->transform();
    tween::Tweens::Kill(rootT);
    tween::Tweens::Kill(root);
    engine::Transform* parent = rootT->parent();
    const math::Vector3 outsideLocal = parent
                                           ? parent->InverseTransformPoint(outside->transform()->position())
                                           : outside->transform()->position();
    const math::Vector3 insideLocal = parent ? parent->InverseTransformPoint(inside->transform()->position())
                                             : inside->transform()->position();

    // The panel's local x and y follow its anchored position (the layout writes them from it), so
    // both moves tween the anchored position: by the offset that brings its local position onto
    // the point. Local z is left alone.
    const math::Vector3 local = rootT->localPosition();
    const math::Vector2 anchored = root->anchoredPosition();
    auto anchoredAt = [&](const math::Vector3& point) {
        return math::Vector2(anchored.x + point.x - local.x, anchored.y + point.y - local.y);
    };
    math::Vector2 to;
    float duration = 0.0f;
    tween::Ease ease = tween::Ease::Linear;
    if (moveIn) {
        root->SetAnchoredPosition(anchoredAt(outsideLocal));
        to = anchoredAt(insideLocal);
        duration = moveInTime;
        ease = moveInEaseType;
    } else {
        to = anchoredAt(outsideLocal);
        duration = moveOutTime;
        ease = moveOutEaseType;
    }
    tween::Tween move = tween::Tweens::To<math::Vector2>(
                            [root] { return root->anchoredPosition(); },
                            [root](const math::Vector2& p) { root->SetAnchoredPosition(p); }, to, duration)
                            .SetTarget(root)
                            .SetEase(ease);
    // One frame at a time: the tween is done when it is no longer active (completed, or killed by
    // a destroyed target).
    while (move.IsActive())
        co_yield nullptr;
    if (onComplete) onComplete();
    isMoving = false;
}

void MoveInAndOutPanel::OnDisable() { isMoving = false; }

void MoveInAndOutPanel::Visit(engine::FieldVisitor& visitor) {
    visitor.Field("rootTransform", rootTransform);
    visitor.Field("insidePoint", insidePoint);
    visitor.Field("outsidePoint", outsidePoint);
    visitor.Field("moveInTime", moveInTime);
    visitor.Field("moveInEaseType", moveInEaseType);
    visitor.Field("moveOutTime", moveOutTime);
    visitor.Field("moveOutEaseType", moveOutEaseType);
}

} // namespace Game::UI
