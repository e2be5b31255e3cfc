/*
 * Records where an object has been and turns that into a camera-facing strip of triangles. Each
 * drawn frame, FrameStep runs Simulate, which ages the points, expires old ones and may add one at
 * the object's position. BuildGeometry later calls BuildRibbon for the current camera and hands
 * the vertices, with a reusable index list, to the sink. The points sit in a ring addressed from
 * the newest backwards through Slot, so adding or expiring one moves no others.
 */
#include "platform/engine/TrailRenderer.h"

#include "platform/engine/FieldVisitor.h"
#include "platform/engine/FrameList.h"
#include "platform/engine/PlayerLoop.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/detail/EffectMaterial.h"
#include "platform/engine/detail/GradientField.h"

#include <algorithm>

namespace engine {

// Copies the settings but not the points: a copy starts with an empty ring, which Reserve sizes on
// first use.
TrailRenderer::TrailRenderer(const TrailRenderer& other)
    : Renderer(other), time(other.time), minVertexDistance(other.minVertexDistance),
      widthMultiplier(other.widthMultiplier), widthCurve(other.widthCurve),
      colorGradient(other.colorGradient), emitting(other.emitting), maxPoints(other.maxPoints) {}

std::span<TrailRenderer* const> TrailRenderer::All() { return FrameList<TrailRenderer>::All(); }

void TrailRenderer::Reserve() {
    const auto capacity = static_cast<std::size_t>(std::max(maxPoints, 2));
    // A changed maxPoints takes effect here and empties the trail, since the old slots make no
    // sense in a ring of another size. At least two slots are kept, the fewest that can form a
    // ribbon.
    if (ring_.size() != capacity) {
        ring_.assign(capacity, Point{});
        head_ = 0;
        count_ = 0;
    }
    // One point more than the ring holds, for the lead point BuildRibbon may add, at two vertices
    // each.
    if (vertices_.capacity() < (capacity + 1) * 2) vertices_.reserve((capacity + 1) * 2);
}

void TrailRenderer::Clear() { count_ = 0; }

std::size_t TrailRenderer::Slot(int newestFirstIndex) const {
    const int n = static_cast<int>(ring_.size());
    // The remainder of a negative number is negative in C++, hence the added n. With head_ 1 and
    // four slots, index 3 gives -2, then 2, which is slot 2.
    return static_cast<std::size_t>(((head_ - newestFirstIndex) % n + n) % n);
}

const TrailRenderer::Point& TrailRenderer::At(int i) const { return ring_[Slot(i)]; }

math::Vector3 TrailRenderer::GetPosition(int index) const {
    if (index < 0 || index >= count_) return math::Vector3::zero;
    return At(index).position;
}

void TrailRenderer::Simulate(float deltaTime) {
    Reserve();
    if (deltaTime > 0.0f) {
        for (int i = 0; i < count_; ++i)
            ring_[Slot(i)].age += deltaTime;
        // Points age by the same amount and were added in order, so the oldest is last and the
        // loop can stop at the first one young enough. With time 5 and ages 0.1, 4.9 and 5.0, just
        // the last goes.
        while (count_ > 0 && At(count_ - 1).age >= time)
            --count_;
    }
    // Checked after the ageing, so a trail that stops emitting still fades out.
    if (!emitting) return;
    const math::Vector3 here = transform()->position();
    // Compares squares to spare a root: with a distance of 0.1, a move of 0.05 gives 0.0025
    // against 0.01 and adds nothing. An empty trail takes its first point without this test.
    if (count_ > 0 && (here - At(0).position).sqrMagnitude() < minVertexDistance * minVertexDistance) return;
    // In a full ring the slot after the newest holds the oldest point, so this overwrites it and
    // count_ stays at the ring's size.
    head_ = (head_ + 1) % static_cast<int>(ring_.size());
    ring_[static_cast<std::size_t>(head_)] = {here, 0.0f};
    count_ = std::min(count_ + 1, static_cast<int>(ring_.size()));
}

void TrailRenderer::FrameStep(float deltaTime) {
    if (PlayerLoop::Drawing())
        Simulate(deltaTime);
    else
        Clear();
}

int TrailRenderer::BuildRibbon(const math::Vector3& cameraPosition) {
    Reserve();
    vertices_.clear();
    // The ribbon starts at the object while it emits, so it never lags a point behind.
    const math::Vector3 here = transform()->position();
    // Skipped when the object is practically on the newest point, as a segment of no length has no
    // direction to build a side from.
    const bool lead = emitting && count_ > 0 && (here - At(0).position).sqrMagnitude() > 1e-8f;
    const int points = count_ + (lead ? 1 : 0);
    if (points < 2) return 0;
    auto pointAt = [&](int i) { return lead ? (i == 0 ? here : At(i - 1).position) : At(i).position; };
    for (int i = 0; i < points; ++i) {
        const math::Vector3 p = pointAt(i);
        // The last point has no successor, so it reuses the direction of the segment before it.
        // The check for two points above makes that neighbour exist.
        const math::Vector3 along = i + 1 < points ? pointAt(i + 1) - p : p - pointAt(i - 1);
        math::Vector3 side = math::Vector3::Cross(along, cameraPosition - p);
        // Looking straight along the segment makes the cross product vanish, so world up stands in
        // for the view direction.
        if (side.sqrMagnitude() < 1e-12f) side = math::Vector3::Cross(along, math::Vector3::up);
        side = side.normalized();
        // Spreads u by point number, not by distance: five points read the curve and gradient at
        // 0, 0.25, 0.5, 0.75 and 1.
        const float u = static_cast<float>(i) / static_cast<float>(points - 1);
        const float halfWidth = 0.5f * widthMultiplier * widthCurve.Evaluate(u);
        const math::Color32 color = math::Color32::FromColor(colorGradient.Evaluate(u));
        vertices_.push_back({p - side * halfWidth, color, {u, 0.0f}});
        vertices_.push_back({p + side * halfWidth, color, {u, 1.0f}});
    }
    return static_cast<int>(vertices_.size());
}

// Starts from the object's own position, so the lead point is covered and an empty trail still has
// a box. It is then grown because the ribbon's edges lie beside the points.
math::Bounds TrailRenderer::bounds() const {
    math::Bounds box(transform()->position(), math::Vector3::zero);
    for (int i = 0; i < count_; ++i)
        box.Encapsulate(At(i).position);
    box.Expand(widthMultiplier);
    return box;
}

void TrailRenderer::BuildGeometry(const RenderView& view, DynamicGeometrySink& sink) {
    const int n = BuildRibbon(view.position);
    if (n < 4) return;
    // The strip as triangles; the index list grows once to the ring's size.
    const auto needed = static_cast<std::size_t>(n / 2 - 1) * 6;
    // The pattern depends on the segment number alone, so a shorter ribbon draws a prefix of the
    // same list. Segment 0 is 0, 2, 1 and 1, 2, 3; three points give n = 6, two segments and 12
    // indices.
    if (indices_.size() < needed) {
        const std::size_t segments = std::max(static_cast<std::size_t>(n / 2 - 1), ring_.size());
        indices_.resize(segments * 6);
        for (std::size_t i = 0; i < segments; ++i) {
            const auto b = static_cast<std::uint16_t>(i * 2);
            const std::uint16_t quad[6] = {b,
                                           static_cast<std::uint16_t>(b + 2),
                                           static_cast<std::uint16_t>(b + 1),
                                           static_cast<std::uint16_t>(b + 1),
                                           static_cast<std::uint16_t>(b + 2),
                                           static_cast<std::uint16_t>(b + 3)};
            std::copy(quad, quad + 6, indices_.begin() + static_cast<std::ptrdiff_t>(i * 6));
        }
    }
    DynamicDrawOptions options;
    options.sortingOrder = sortingOrder;
    const Material* m = sharedMaterial();
    sink.Draw(m ? *m : detail::DefaultEffectMaterial(), vertices_.data(), n, indices_.data(),
              static_cast<int>(needed), options);
}

void TrailRenderer::OnRendererEnable() {
    Reserve();
    // With the particle systems: after the late update, before the camera brain.
    FrameList<TrailRenderer>::Add(this, PlayerLoop::Phase::LateTweens, 1000);
}

void TrailRenderer::OnRendererDisable() { FrameList<TrailRenderer>::Remove(this); }

// Hands over the settings alone; the recorded points are run-time state and stay out.
void TrailRenderer::Visit(FieldVisitor& v) {
    Renderer::Visit(v);
    v.Field("time", time);
    v.Field("minVertexDistance", minVertexDistance);
    v.Field("widthMultiplier", widthMultiplier);
    v.Field("widthCurve", widthCurve);
    detail::GradientField::Field(v, "colorGradient", colorGradient);
    v.Field("emitting", emitting);
    v.Field("maxPoints", maxPoints);
}

} // namespace engine
