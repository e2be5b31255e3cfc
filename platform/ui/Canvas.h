#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Rect.h"

#include <vector>

namespace engine {
class Camera;
}

namespace ui {

class Graphic;
class RectTransform;

enum class RenderMode {
    // Drawn over everything in screen pixels; no camera involved.
    ScreenSpaceOverlay = 0,
    // A plane `planeDistance` in front of `worldCamera`, filling its view (overlay without one).
    ScreenSpaceCamera = 1,
    // A rectangle placed in the scene by its own Transform, seen by the scene's cameras.
    WorldSpace = 2,
};

// The root of a tree of UI objects. Its RectTransform is sized to the screen (divided by the
// scale factor a CanvasScaler sets) in the two screen modes and placed where that mode puts it;
// a world-space canvas keeps its own size and place.
//
// A canvas inside another one draws within its parent's order unless it overrides sorting; then
// it is drawn and hit-tested as a unit of its own, ordered by its sortingOrder. Every update of
// the canvases (ForceUpdateCanvases, run by the event system before raycasts and by the renderer
// before drawing) lays out each tree and lists, per unit, its graphics in draw order together
// with what their canvas groups and rect masks pass down.
class Canvas final : public engine::Behaviour {
public:
    RenderMode renderMode() const { return renderMode_; }
    void SetRenderMode(RenderMode mode) { renderMode_ = mode; }

    engine::Camera* worldCamera() const;
    void SetWorldCamera(engine::Camera* camera);

    // Distance of a camera-space canvas from its camera, world units.
    float planeDistance() const { return planeDistance_; }
    void SetPlaneDistance(float d) { planeDistance_ = d; }

    int sortingOrder() const;
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    bool overrideSorting() const { return overrideSorting_; }
    void SetOverrideSorting(bool v) { overrideSorting_ = v; }

    // Screen pixels per canvas unit in the screen modes (CanvasScaler writes it).
    float scaleFactor() const { return scaleFactor_; }
    void SetScaleFactor(float s);

    bool isRootCanvas() const;
    // The outermost canvas above (or this one).
    Canvas* rootCanvas() const;
    // The canvas whose unit this one draws in: itself when root or sorting on its own.
    bool isSortingUnit() const { return isRootCanvas() || overrideSorting_; }

    RectTransform* rectTransform() const;

    // The graphics of this unit in draw order (first drawn first), as of the last update.
    const std::vector<Graphic*>& graphics() const { return graphics_; }

    // The camera that sees this canvas: none for overlay (and camera mode without a camera).
    engine::Camera* eventCamera() const;
    // True when this canvas's world space is screen pixels (overlay, or camera mode without one).
    bool drawsInScreenPixels() const;

    // Every enabled canvas, in the order they were enabled.
    static const std::vector<Canvas*>& allCanvases();
    // The sorting units as of the last update, in draw order (first drawn first): camera and
    // world canvases first, by sorting order then farthest first; overlays last by sorting order.
    static const std::vector<Canvas*>& sortedUnits();

    // Sizes the root canvases to the screen, applies their scalers, lays out every tree and
    // rebuilds the unit lists. Allocates nothing once the lists have reached their sizes.
    static void ForceUpdateCanvases();

    void Visit(engine::FieldVisitor& visitor) override;

    Canvas() = default;
    Canvas(const Canvas& other);
    ~Canvas() override;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Graphic;
    struct WalkState;
    void PlaceRoot();
    void Walk(engine::Transform* node, const math::Rect& parentRect, bool parentHasRect, Canvas* unit,
              const WalkState& state);
    // Distance of the canvas plane from its camera for ordering; 0 for overlay.
    float SortDistance() const;

    RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
    engine::Ref<engine::Camera> worldCamera_;
    float planeDistance_ = 100.0f;
    int sortingOrder_ = 0;
    bool overrideSorting_ = false;
    float scaleFactor_ = 1.0f;
    bool registered_ = false;
    std::vector<Graphic*> graphics_;
    math::Matrix4x4 worldToCanvas_ = math::Matrix4x4::identity;
};

} // namespace ui
