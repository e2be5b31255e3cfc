/*
 * Turns anchors, pivot, size delta and anchored position into a rectangle and a local position,
 * both derived from the parent's rectangle. rect() is computed on demand by climbing the parents,
 * so it reflects field changes at once. The Transform is only updated when a setter or a caller
 * runs the layout, which goes down through the children. Each detected change bumps
 * layoutVersion_, which Graphic compares to decide whether its mesh is stale.
 */
#include "platform/ui/RectTransform.h"

#include "platform/engine/FieldVisitor.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace ui {

namespace {
math::Vector2 Lerp(const math::Vector2& a, const math::Vector2& b, const math::Vector2& t) {
    return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y};
}
} // namespace

RectTransform* RectTransform::parentRectTransform() const {
    engine::Transform* parent = transform()->parent();
    // Only the direct parent counts: a plain Transform in between ends the chain, and parentRect()
    // then gives a zero rectangle.
    return parent ? parent->gameObject()->GetComponent<RectTransform>() : nullptr;
}

math::Rect RectTransform::parentRect() const {
    const RectTransform* parent = parentRectTransform();
    return parent ? parent->rect() : math::Rect::zero;
}

// The result is in local space with the pivot at the origin. With a parent 800 wide, anchors at
// 0.25 and 0.75, sizeDelta 20 and pivot 0.5, the width is 800 * 0.5 + 20 = 420 and x is -210.
math::Rect RectTransform::ComputeRect(const math::Rect& parent) const {
    const float width = parent.width * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x;
    const float height = parent.height * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y;
    return {-pivot_.x * width, -pivot_.y * height, width, height};
}

math::Vector2 RectTransform::ComputeLocalPosition(const math::Rect& parent) const {
    // The anchor reference point is the anchors' box sampled at the pivot: with equal anchors it
    // is the anchor itself, with spread anchors the pivot's place inside the anchored span.
    const math::Vector2 reference = Lerp(anchorMin_, anchorMax_, pivot_);
    // parent.x is measured from the parent's own pivot, so the sum is already a position in the
    // parent's local space.
    return {parent.x + parent.width * reference.x + anchoredPosition_.x,
            parent.y + parent.height * reference.y + anchoredPosition_.y};
}

math::Rect RectTransform::rect() const { return ComputeRect(parentRect()); }

// Clockwise from the bottom left: bottom left, top left, top right, bottom right.
void RectTransform::GetLocalCorners(math::Vector3 out[4]) const {
    const math::Rect r = rect();
    out[0] = {r.xMin(), r.yMin(), 0.0f};
    out[1] = {r.xMin(), r.yMax(), 0.0f};
    out[2] = {r.xMax(), r.yMax(), 0.0f};
    out[3] = {r.xMax(), r.yMin(), 0.0f};
}

void RectTransform::GetWorldCorners(math::Vector3 out[4]) const {
    GetLocalCorners(out);
    const math::Matrix4x4 m = transform()->localToWorldMatrix();
    for (int i = 0; i < 4; ++i)
        out[i] = m.MultiplyPoint3x4(out[i]);
}

void RectTransform::ApplyLayout() { ApplyLayout(parentRect()); }

void RectTransform::ApplyLayout(const math::Rect& parent) {
    const math::Rect own = LayoutSelf(parent, parentRectTransform() != nullptr);
    engine::Transform* t = transform();
    const int count = t->childCount();
    for (int i = 0; i < count; ++i) {
        // The rectangle just computed is handed down, which spares each child the climb back up. A
        // child without a RectTransform stops the descent, along with everything below it.
        if (auto* child = t->GetChild(i)->gameObject()->GetComponent<RectTransform>())
            child->ApplyLayout(own);
    }
}

// Position and rectangle are checked separately, so one call can bump the version twice; readers
// should test it for inequality, not count steps.
math::Rect RectTransform::LayoutSelf(const math::Rect& parent, bool parentHasRect) {
    const math::Rect own = ComputeRect(parent);
    const math::Vector2 local = ComputeLocalPosition(parent);
    engine::Transform* t = transform();
    const math::Vector3& current = t->localPosition();
    // Written only when it moved: every Transform write counts as a change for physics sync.
    if (!drivenByCanvas_ && parentHasRect && (current.x != local.x || current.y != local.y)) {
        t->SetLocalPosition({local.x, local.y, current.z});
        ++layoutVersion_;
    }
    if (own != laidRect_) {
        // laidRect_ serves only to detect a change since the last layout; rect() does not read it.
        laidRect_ = own;
        ++layoutVersion_;
    }
    return own;
}

void RectTransform::ApplyPositionOnly() {
    // Without a parent rectangle there is nothing to anchor to: the Transform places the object.
    if (drivenByCanvas_ || !parentRectTransform()) return;
    // Children need no layout here: anchoredPosition_ does not enter ComputeRect, so this
    // rectangle, and whatever is derived from it, stays the same.
    const math::Vector2 local = ComputeLocalPosition(parentRect());
    engine::Transform* t = transform();
    const math::Vector3& current = t->localPosition();
    if (current.x != local.x || current.y != local.y) {
        t->SetLocalPosition({local.x, local.y, current.z});
        ++layoutVersion_;
    }
}

void RectTransform::SetAnchorMin(const math::Vector2& v) {
    anchorMin_ = v;
    ApplyLayout();
}
void RectTransform::SetAnchorMax(const math::Vector2& v) {
    anchorMax_ = v;
    ApplyLayout();
}
void RectTransform::SetAnchors(const math::Vector2& min, const math::Vector2& max) {
    anchorMin_ = min;
    anchorMax_ = max;
    ApplyLayout();
}
void RectTransform::SetAnchoredPosition(const math::Vector2& v) {
    anchoredPosition_ = v;
    ApplyPositionOnly();
}
void RectTransform::SetSizeDelta(const math::Vector2& v) {
    sizeDelta_ = v;
    ApplyLayout();
}
void RectTransform::SetPivot(const math::Vector2& v) {
    pivot_ = v;
    ApplyLayout();
}

// Offset of the lower left corner from anchorMin's point in the parent; offsetMax is the same for
// the upper right corner and anchorMax. With position 10, size delta 100 and pivot 0.5 they are
// -40 and 60.
math::Vector2 RectTransform::offsetMin() const {
    return {anchoredPosition_.x - sizeDelta_.x * pivot_.x, anchoredPosition_.y - sizeDelta_.y * pivot_.y};
}
math::Vector2 RectTransform::offsetMax() const {
    return {anchoredPosition_.x + sizeDelta_.x * (1.0f - pivot_.x),
            anchoredPosition_.y + sizeDelta_.y * (1.0f - pivot_.y)};
}

void RectTransform::SetOffsetMin(const math::Vector2& v) {
    const math::Vector2 offset = v - offsetMin();
    sizeDelta_ -= offset;
    // The pivot shifts by the share of the move that keeps offsetMax in place. Taking offsetMin
    // from -40 to -20 in the example above gives size delta 80 and position 20, and offsetMax is
    // still 60.
    anchoredPosition_ += math::Vector2{offset.x * (1.0f - pivot_.x), offset.y * (1.0f - pivot_.y)};
    ApplyLayout();
}
void RectTransform::SetOffsetMax(const math::Vector2& v) {
    const math::Vector2 offset = v - offsetMax();
    sizeDelta_ += offset;
    // The mirror case: weighting by the pivot itself keeps offsetMin fixed while the upper right
    // corner moves.
    anchoredPosition_ += math::Vector2{offset.x * pivot_.x, offset.y * pivot_.y};
    ApplyLayout();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const int i = static_cast<int>(axis);
    const math::Rect parent = parentRect();
    const float span = (i == 0 ? parent.width : parent.height) * (anchorMax_[i] - anchorMin_[i]);
    // The anchors already contribute their span, so only the remainder is stored, and it may be
    // negative: size 300 over a span of 400 gives -100.
    sizeDelta_[i] = size - span;
    ApplyLayout(parent);
}

// Runs no layout: after fields are written through a visitor, the Transform and layoutVersion_
// stay as they were until ApplyLayout is called.
void RectTransform::Visit(engine::FieldVisitor& v) {
    v.Field("anchorMin", anchorMin_);
    v.Field("anchorMax", anchorMax_);
    v.Field("anchoredPosition", anchoredPosition_);
    v.Field("sizeDelta", sizeDelta_);
    v.Field("pivot", pivot_);
}

} // namespace ui
