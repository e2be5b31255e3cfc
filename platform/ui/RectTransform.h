#pragma once

#include "platform/engine/Component.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace ui {

// The layout of a UI object inside its parent's rectangle. It sits beside the object's Transform
// and drives that Transform's local x and y: the anchors are fractions of the parent rectangle,
// the pivot a fraction of this one, and the anchored position is the pivot's offset from the
// anchor point. With both anchors equal the size is sizeDelta; with spread anchors the size
// follows the parent (the parent's span plus sizeDelta), so nested layouts stretch on resize.
//
// An object whose parent has no RectTransform (a world-space canvas) is placed by its Transform
// alone; its RectTransform only gives it a size. All values are canvas units (reference pixels on a scaled
// canvas), y up. Setters take effect at once for this object and its children; Canvas::ForceUpdateCanvases
// re-lays every canvas, which picks up screen resizes and reparenting.
class RectTransform final : public engine::Component {
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };

    const math::Vector2& anchorMin() const { return anchorMin_; }
    const math::Vector2& anchorMax() const { return anchorMax_; }
    const math::Vector2& anchoredPosition() const { return anchoredPosition_; }
    const math::Vector2& sizeDelta() const { return sizeDelta_; }
    const math::Vector2& pivot() const { return pivot_; }
    void SetAnchorMin(const math::Vector2& v);
    void SetAnchorMax(const math::Vector2& v);
    void SetAnchors(const math::Vector2& min, const math::Vector2& max);
    void SetAnchoredPosition(const math::Vector2& v);
    void SetSizeDelta(const math::Vector2& v);
    void SetPivot(const math::Vector2& v);

    // The edges' distances from the anchors: offsetMin is the lower-left corner relative to the
    // lower-left anchor, offsetMax the upper-right corner relative to the upper-right anchor.
    math::Vector2 offsetMin() const;
    math::Vector2 offsetMax() const;
    void SetOffsetMin(const math::Vector2& v);
    void SetOffsetMax(const math::Vector2& v);

    // Sets the size along one axis, keeping the anchors (sizeDelta absorbs the difference).
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    // The rectangle in this object's local space: its origin is the pivot.
    math::Rect rect() const;
    // The parent's rectangle (zero size when the parent has no RectTransform).
    math::Rect parentRect() const;
    // The four corners in world space: bottom-left, top-left, top-right, bottom-right.
    void GetWorldCorners(math::Vector3 out[4]) const;
    void GetLocalCorners(math::Vector3 out[4]) const;

    // The parent's RectTransform, or null.
    RectTransform* parentRectTransform() const;

    // Writes the local x and y that the layout gives this object, then lays out the children.
    void ApplyLayout();
    // The same with the parent's rectangle already known.
    void ApplyLayout(const math::Rect& parent);
    // Places only this object for the given parent rectangle and returns its own rectangle; the
    // canvas walk calls it top-down and visits the children itself.
    // `parentHasRect` false: the parent has no RectTransform and the Transform keeps its place.
    math::Rect LayoutSelf(const math::Rect& parent, bool parentHasRect);

    // A root canvas in a screen mode places its own Transform; its RectTransform then keeps
    // the size it is given and leaves the position alone.
    void SetDrivenByCanvas(bool driven) { drivenByCanvas_ = driven; }
    bool drivenByCanvas() const { return drivenByCanvas_; }

    // Bumped whenever the rectangle or position this object was last laid out with changes:
    // graphics compare it to know when their mesh must be rebuilt.
    unsigned layoutVersion() const { return layoutVersion_; }

    void Visit(engine::FieldVisitor& visitor) override;

    RectTransform() = default;
    RectTransform(const RectTransform&) = default;

private:
    math::Rect ComputeRect(const math::Rect& parent) const;
    math::Vector2 ComputeLocalPosition(const math::Rect& parent) const;
    // Only this object's position (its children are placed relative to its pivot, so moving it
    // moves them without touching their local values).
    void ApplyPositionOnly();

    math::Vector2 anchorMin_{0.5f, 0.5f};
    math::Vector2 anchorMax_{0.5f, 0.5f};
    math::Vector2 anchoredPosition_{0.0f, 0.0f};
    math::Vector2 sizeDelta_{100.0f, 100.0f};
    math::Vector2 pivot_{0.5f, 0.5f};
    math::Rect laidRect_{};
    unsigned layoutVersion_ = 0;
    bool drivenByCanvas_ = false;
};

} // namespace ui
