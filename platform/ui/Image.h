#pragma once

#include "platform/ui/Graphic.h"

#include <memory>
#include <string>

namespace ui {

struct Sprite;

// A graphic that draws a sprite (or plain colour without one).
//   Simple  the sprite stretched over the rectangle (or fitted to its aspect with preserveAspect)
//   Sliced  nine pieces: the sprite's borders keep their size, the middle stretches
//   Filled  only a part is drawn, by fillAmount (0..1): a horizontal or vertical cut from the
//           fillOrigin side, or a radial sweep around the centre starting at fillOrigin and
//           turning clockwise or counter-clockwise
class Image : public Graphic {
public:
    enum class Type { Simple = 0, Sliced = 1, Filled = 2 };
    enum class FillMethod { Horizontal = 0, Vertical = 1, Radial360 = 2, Radial180 = 3 };
    // fillOrigin values per method.
    enum class OriginHorizontal { Left = 0, Right = 1 };
    enum class OriginVertical { Bottom = 0, Top = 1 };
    enum class Origin360 { Bottom = 0, Right = 1, Top = 2, Left = 3 };
    // Radial180 sweeps a half turn around the bottom edge's midpoint (a half-circle gauge), over the
    // top: from the left edge clockwise, or from the right edge counter-clockwise.
    enum class Origin180 { Left = 0, Right = 1 };

    Image() = default;
    Image(const Image&) = default;

    const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<Sprite> sprite);

    Type type() const { return type_; }
    void SetType(Type t);
    bool preserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool v);
    bool fillCenter() const { return fillCenter_; }
    void SetFillCenter(bool v);
    FillMethod fillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod m);
    int fillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(int origin);
    bool fillClockwise() const { return fillClockwise_; }
    void SetFillClockwise(bool v);
    float fillAmount() const { return fillAmount_; }
    // Clamped to 0..1.
    void SetFillAmount(float amount);
    // Divides the sprite's pixels per unit for sliced borders (2 draws borders half as wide).
    float pixelsPerUnitMultiplier() const { return pixelsPerUnitMultiplier_; }
    void SetPixelsPerUnitMultiplier(float m);

    // Sizes the rectangle to the sprite's pixels (in canvas units).
    void SetNativeSize();

    const engine::Texture* mainTexture() const override;
    std::shared_ptr<engine::Texture> mainTextureShared() const override;

    // "sprite", "color", "raycastTarget", "type", "preserveAspect", "fillCenter", "fillMethod",
    // "fillOrigin", "fillClockwise", "fillAmount", "pixelsPerUnitMultiplier".
    void Visit(engine::FieldVisitor& visitor) override;

protected:
    void OnPopulateMesh(VertexHelper& vh) override;

private:
    math::Rect DrawingRect() const;
    void SimpleMesh(VertexHelper& vh) const;
    void SlicedMesh(VertexHelper& vh) const;
    void FilledMesh(VertexHelper& vh) const;

    std::shared_ptr<Sprite> sprite_;
    Type type_ = Type::Simple;
    bool preserveAspect_ = false;
    bool fillCenter_ = true;
    FillMethod fillMethod_ = FillMethod::Radial360;
    int fillOrigin_ = 0;
    bool fillClockwise_ = true;
    float fillAmount_ = 1.0f;
    float pixelsPerUnitMultiplier_ = 1.0f;
};

} // namespace ui
