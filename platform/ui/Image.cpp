#include "platform/ui/Image.h"

#include "platform/engine/FieldVisitor.h"
#include "platform/engine/Texture.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

constexpr float kPi = 3.14159265358979323846f;

// Maps a point of the unit square (0..1 on both axes) into the drawing rectangle and the UV box.
struct SquareMap {
    math::Rect rect;
    math::Vector4 uv;
    math::Color32 color;
    void Add(VertexHelper& vh, float u, float v) const {
        vh.AddVert({rect.x + rect.width * u, rect.y + rect.height * v, 0.0f}, color,
                   {uv.x + (uv.z - uv.x) * u, uv.y + (uv.w - uv.y) * v});
    }
};

// Where a ray from the square's centre at `angle` (radians, counter-clockwise from +x) leaves the
// square, in 0..1 coordinates.
math::Vector2 EdgePoint(float angle) {
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    const float k = 0.5f / std::max(std::abs(c), std::abs(s));
    return {0.5f + c * k, 0.5f + s * k};
}

} // namespace

void Image::SetSprite(std::shared_ptr<Sprite> sprite) {
    if (sprite == sprite_) return;
    sprite_ = std::move(sprite);
    SetVerticesDirty();
}
void Image::SetType(Type t) {
    type_ = t;
    SetVerticesDirty();
}
void Image::SetPreserveAspect(bool v) {
    preserveAspect_ = v;
    SetVerticesDirty();
}
void Image::SetFillCenter(bool v) {
    fillCenter_ = v;
    SetVerticesDirty();
}
void Image::SetFillMethod(FillMethod m) {
    fillMethod_ = m;
    SetVerticesDirty();
}
void Image::SetFillOrigin(int origin) {
    fillOrigin_ = origin;
    SetVerticesDirty();
}
void Image::SetFillClockwise(bool v) {
    fillClockwise_ = v;
    SetVerticesDirty();
}
void Image::SetFillAmount(float amount) {
    amount = std::clamp(amount, 0.0f, 1.0f);
    if (amount == fillAmount_) return;
    fillAmount_ = amount;
    SetVerticesDirty();
}
void Image::SetPixelsPerUnitMultiplier(float m) {
    pixelsPerUnitMultiplier_ = std::max(0.01f, m);
    SetVerticesDirty();
}

const engine::Texture* Image::mainTexture() const { return sprite_ ? sprite_->texture.get() : nullptr; }
std::shared_ptr<engine::Texture> Image::mainTextureShared() const {
    return sprite_ ? std::shared_ptr<engine::Texture>(sprite_->texture) : nullptr;
}

void Image::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!rt || !sprite_) return;
    const float ppu = sprite_->pixelsPerUnit > 0.0f ? sprite_->pixelsPerUnit / 100.0f : 1.0f;
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, sprite_->rect.width / ppu);
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, sprite_->rect.height / ppu);
}

math::Rect Image::DrawingRect() const {
    const RectTransform* rt = rectTransform();
    math::Rect r = rt ? rt->rect() : math::Rect::zero;
    if (!preserveAspect_ || !sprite_ || sprite_->rect.width <= 0.0f || sprite_->rect.height <= 0.0f ||
        r.width <= 0.0f || r.height <= 0.0f)
        return r;
    // Shrinks the longer side to the sprite's aspect, towards the pivot, as a fitted picture
    // stays anchored where its rectangle is pinned.
    const math::Vector2 pivot = rt->pivot();
    const float spriteAspect = sprite_->rect.width / sprite_->rect.height;
    if (r.width / r.height > spriteAspect) {
        const float width = r.height * spriteAspect;
        r.x += (r.width - width) * pivot.x;
        r.width = width;
    } else {
        const float height = r.width / spriteAspect;
        r.y += (r.height - height) * pivot.y;
        r.height = height;
    }
    return r;
}

void Image::OnPopulateMesh(VertexHelper& vh) {
    switch (type_) {
    case Type::Simple:
        SimpleMesh(vh);
        break;
    case Type::Sliced:
        SlicedMesh(vh);
        break;
    case Type::Filled:
        FilledMesh(vh);
        break;
    }
}

void Image::SimpleMesh(VertexHelper& vh) const {
    const math::Rect r = DrawingRect();
    const math::Vector4 uv = sprite_ ? sprite_->outerUV() : math::Vector4{0.0f, 0.0f, 1.0f, 1.0f};
    vh.AddQuad(r.min(), r.max(), math::Color32::FromColor(color()), {uv.x, uv.y}, {uv.z, uv.w});
}

void Image::SlicedMesh(VertexHelper& vh) const {
    if (!sprite_ || !sprite_->hasBorder()) {
        SimpleMesh(vh);
        return;
    }
    const RectTransform* rt = rectTransform();
    const math::Rect r = rt ? rt->rect() : math::Rect::zero;
    const float ppu =
        (sprite_->pixelsPerUnit > 0.0f ? sprite_->pixelsPerUnit / 100.0f : 1.0f) * pixelsPerUnitMultiplier_;
    math::Vector4 border{sprite_->border.x / ppu, sprite_->border.y / ppu, sprite_->border.z / ppu,
                         sprite_->border.w / ppu};
    // A rectangle smaller than its two borders squeezes them in proportion instead of folding.
    const float bw = border.x + border.z;
    if (bw > r.width && bw > 0.0f) {
        const float k = r.width / bw;
        border.x *= k;
        border.z *= k;
    }
    const float bh = border.y + border.w;
    if (bh > r.height && bh > 0.0f) {
        const float k = r.height / bh;
        border.y *= k;
        border.w *= k;
    }
    const math::Vector4 outer = sprite_->outerUV();
    const math::Vector4 inner = sprite_->innerUV();
    const float xs[4] = {r.xMin(), r.xMin() + border.x, r.xMax() - border.z, r.xMax()};
    const float ys[4] = {r.yMin(), r.yMin() + border.y, r.yMax() - border.w, r.yMax()};
    const float us[4] = {outer.x, inner.x, inner.z, outer.z};
    const float vs[4] = {outer.y, inner.y, inner.w, outer.w};
    const math::Color32 c = math::Color32::FromColor(color());
    for (int x = 0; x < 3; ++x) {
        for (int y = 0; y < 3; ++y) {
            if (x == 1 && y == 1 && !fillCenter_) continue;
            if (xs[x + 1] - xs[x] <= 0.0f || ys[y + 1] - ys[y] <= 0.0f) continue;
            vh.AddQuad({xs[x], ys[y]}, {xs[x + 1], ys[y + 1]}, c, {us[x], vs[y]}, {us[x + 1], vs[y + 1]});
        }
    }
}

void Image::FilledMesh(VertexHelper& vh) const {
    if (fillAmount_ <= 0.0f) return;
    const math::Rect r = DrawingRect();
    const math::Vector4 uv = sprite_ ? sprite_->outerUV() : math::Vector4{0.0f, 0.0f, 1.0f, 1.0f};
    const SquareMap map{r, uv, math::Color32::FromColor(color())};
    const float a = fillAmount_;

    if (fillMethod_ == FillMethod::Horizontal || fillMethod_ == FillMethod::Vertical) {
        // The kept part of the unit square, from the origin side.
        float u0 = 0.0f, v0 = 0.0f, u1 = 1.0f, v1 = 1.0f;
        const bool fromFar = fillOrigin_ == 1;
        if (fillMethod_ == FillMethod::Horizontal) {
            if (fromFar)
                u0 = 1.0f - a;
            else
                u1 = a;
        } else {
            if (fromFar)
                v0 = 1.0f - a;
            else
                v1 = a;
        }
        const int start = vh.currentVertCount();
        map.Add(vh, u0, v0);
        map.Add(vh, u0, v1);
        map.Add(vh, u1, v1);
        map.Add(vh, u1, v0);
        vh.AddTriangle(start, start + 2, start + 1);
        vh.AddTriangle(start, start + 3, start + 2);
        return;
    }

    if (fillMethod_ == FillMethod::Radial180) {
        // A fan around the bottom edge's midpoint, from the origin side's bottom corner over the
        // top corners it passes to where the half-turn sweep ends.
        const bool fromLeft = fillOrigin_ != static_cast<int>(Origin180::Right);
        const float sweep = std::min(a, 1.0f) * kPi;
        auto edge = [](float angle) {
            const float dx = std::cos(angle), dy = std::sin(angle);
            float t = dy > 1e-6f ? 1.0f / dy : 1e9f;
            if (dx > 1e-6f) t = std::min(t, 0.5f / dx);
            if (dx < -1e-6f) t = std::min(t, -0.5f / dx);
            return math::Vector2(0.5f + dx * t, std::max(0.0f, dy * t));
        };
        // The top corners seen from the centre, measured along the sweep from its start.
        const float corner = std::atan2(1.0f, 0.5f); // the near top corner, from the start side
        const float corners[2] = {corner, kPi - corner};
        const int centre = vh.currentVertCount();
        map.Add(vh, 0.5f, 0.0f);
        auto at = [&](float along) { return edge(fromLeft ? kPi - along : along); };
        math::Vector2 q = at(0.0f);
        map.Add(vh, q.x, q.y);
        for (float along : corners) {
            if (along >= sweep) break;
            q = at(along);
            map.Add(vh, q.x, q.y);
        }
        q = at(sweep);
        map.Add(vh, q.x, q.y);
        const int last = vh.currentVertCount() - 1;
        for (int i = centre + 1; i < last; ++i) {
            // Counter-clockwise winding either way, so a culling renderer keeps every triangle.
            if (fromLeft)
                vh.AddTriangle(centre, i + 1, i);
            else
                vh.AddTriangle(centre, i, i + 1);
        }
        return;
    }

    // Radial 360: a fan around the centre from the origin's edge midpoint, through every corner
    // the sweep passes, to where the sweep ends. Angles are taken in the unit square, so an eighth
    // of the fill always reaches a corner whatever the rectangle's aspect.
    if (a >= 1.0f) {
        const int first = vh.currentVertCount();
        map.Add(vh, 0.0f, 0.0f);
        map.Add(vh, 0.0f, 1.0f);
        map.Add(vh, 1.0f, 1.0f);
        map.Add(vh, 1.0f, 0.0f);
        vh.AddTriangle(first, first + 2, first + 1);
        vh.AddTriangle(first, first + 3, first + 2);
        return;
    }
    static constexpr float kStart[4] = {-0.5f * kPi, 0.0f, 0.5f * kPi, kPi}; // Bottom, Right, Top, Left
    const int origin = std::clamp(fillOrigin_, 0, 3);
    const float start = kStart[origin];
    const float direction = fillClockwise_ ? -1.0f : 1.0f;
    const float sweep = a * 2.0f * kPi;

    const int centre = vh.currentVertCount();
    map.Add(vh, 0.5f, 0.5f);
    math::Vector2 p = EdgePoint(start);
    map.Add(vh, p.x, p.y);
    // Corners lie at 45° + k·90°; walk them in sweep order.
    for (int k = 0; k < 4; ++k) {
        // Angle of the k-th corner met after the start, measured along the sweep.
        const float firstCorner = 0.25f * kPi; // every start sits mid-edge, 45° before a corner
        const float along = firstCorner + static_cast<float>(k) * 0.5f * kPi;
        if (along >= sweep) break;
        p = EdgePoint(start + direction * along);
        map.Add(vh, p.x, p.y);
    }
    p = EdgePoint(start + direction * sweep);
    map.Add(vh, p.x, p.y);
    const int last = vh.currentVertCount() - 1;
    for (int i = centre + 1; i < last; ++i) {
        // Wound counter-clockwise either way, so a culling renderer keeps every triangle.
        if (fillClockwise_)
            vh.AddTriangle(centre, i + 1, i);
        else
            vh.AddTriangle(centre, i, i + 1);
    }
}

void Image::Visit(engine::FieldVisitor& v) {
    Graphic::Visit(v);
    v.Field("sprite", sprite_);
    v.Field("type", type_);
    v.Field("preserveAspect", preserveAspect_);
    v.Field("fillCenter", fillCenter_);
    v.Field("fillMethod", fillMethod_);
    v.Field("fillOrigin", fillOrigin_);
    v.Field("fillClockwise", fillClockwise_);
    v.Field("fillAmount", fillAmount_);
    v.Field("pixelsPerUnitMultiplier", pixelsPerUnitMultiplier_);
}

} // namespace ui
