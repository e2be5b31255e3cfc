#pragma once

#include "platform/engine/DynamicGeometry.h"
#include "platform/engine/Renderer.h"
#include "platform/math/AnimationCurve.h"
#include "platform/math/Color32.h"
#include "platform/math/Gradient.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

#include <cstdint>
#include <span>
#include <vector>

namespace engine {

// A ribbon left behind a moving object (tyre marks): while emitting, a point is dropped whenever
// the object has moved `minVertexDistance` from the last one, each point lives `time` seconds, and
// the ribbon runs from the object's current place through the points, oldest last, turned to face
// the camera. Width and colour are read along the ribbon from 0 at the object to 1 at its oldest
// end. The point store is a ring of `maxPoints` taken once, so a trail allocates nothing per frame;
// when it is full the oldest point goes. Simulated with the particle systems; drawn with its
// material (a default unlit, alpha-blended one when it has none). Vertex uv: u along the ribbon
// (0 at the object), v across it.
class TrailRenderer final : public Renderer {
public:
    TrailRenderer() = default;
    TrailRenderer(const TrailRenderer& other);

    float time = 5.0f;              // seconds a point lives
    float minVertexDistance = 0.1f; // world units between dropped points
    float widthMultiplier = 1.0f;   // world units
    math::AnimationCurve widthCurve = math::AnimationCurve::Constant(0.0f, 1.0f, 1.0f);
    math::Gradient colorGradient;
    bool emitting = true;
    int maxPoints = 256;

    // Removes every point.
    void Clear();
    // Points of the ribbon, newest first (the object's own place is not among them).
    int positionCount() const { return count_; }
    math::Vector3 GetPosition(int index) const;

    // Ages the points by `deltaTime` seconds and drops a new one if the object moved far enough.
    void Simulate(float deltaTime);

    // Fills a triangle strip (two vertices a point) facing `cameraPosition`; answers the vertex
    // count (0 for a ribbon with fewer than two points).
    int BuildRibbon(const math::Vector3& cameraPosition);
    std::span<const DynamicVertex> vertices() const { return vertices_; }

    math::Bounds bounds() const override;
    bool HasDynamicGeometry() const override { return true; }
    void BuildGeometry(const RenderView& view, DynamicGeometrySink& sink) override;

    // Every enabled trail.
    static std::span<TrailRenderer* const> All();

    // The loop's per-frame call: Simulate; while the frames are not drawn (PlayerLoop::Drawing) the
    // trail holds no points, so it starts afresh at the object when drawing resumes.
    void FrameStep(float deltaTime);
    void Visit(FieldVisitor& v) override;

private:
    struct Point {
        math::Vector3 position;
        float age = 0.0f;
    };
    std::size_t Slot(int newestFirstIndex) const;
    const Point& At(int newestFirstIndex) const;
    void Reserve();

    std::vector<Point> ring_;
    void OnRendererEnable() override;
    void OnRendererDisable() override;

    std::vector<DynamicVertex> vertices_;
    std::vector<std::uint16_t> indices_;
    int head_ = 0; // index of the newest point in ring_
    int count_ = 0;
};

} // namespace engine
