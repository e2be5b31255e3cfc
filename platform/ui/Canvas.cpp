/*
 * Once per pass, ForceUpdateCanvases places each active root canvas, then walks its tree to lay
 * out rectangles and hand every active graphic its canvas, depth, alpha, raycast blocking, clip
 * and matrix. Graphics are gathered in lists per sorting unit: a root, or a nested canvas that
 * overrides sorting. The units are then put in draw order. Enabled canvases are kept in one shared
 * registry and the units in another list, both holding plain pointers, so OnDisable has to take a
 * canvas out of both.
 */
#include "platform/ui/Canvas.h"

#include "platform/engine/Camera.h"
#include "platform/engine/FieldVisitor.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {
// Canvases between OnEnable and OnDisable, in the order they were enabled. Being a local static,
// the list exists by the first call, whatever the start-up order.
std::vector<Canvas*>& Registry() {
    static std::vector<Canvas*> list;
    return list;
}
// Rebuilt by each ForceUpdateCanvases, so between passes it shows the last result, less the
// canvases disabled since.
std::vector<Canvas*>& Units() {
    static std::vector<Canvas*> list;
    return list;
}

// Rectangles that do not overlap give an empty one instead of a negative size: x ranges 0 to 10
// and 20 to 30 give x0 = 20 and x1 = 10, and the end is raised to 20, so the width is 0.
math::Rect Intersect(const math::Rect& a, const math::Rect& b) {
    const float x0 = std::max(a.xMin(), b.xMin());
    const float y0 = std::max(a.yMin(), b.yMin());
    const float x1 = std::min(a.xMax(), b.xMax());
    const float y1 = std::min(a.yMax(), b.yMax());
    return math::Rect::MinMaxRect(x0, y0, std::max(x0, x1), std::max(y0, y1));
}
} // namespace

// What a node inherits from those above it. Walk copies it at each node, so a change reaches that
// node's children but not its siblings.
struct Canvas::WalkState {
    math::Matrix4x4 toCanvas = math::Matrix4x4::identity;
    float alpha = 1.0f;
    bool blocked = false;
    bool hasClip = false;
    math::Rect clip{};
};

// Registration and the collected graphics are not copied: the copy enters the registry through its
// own OnEnable.
Canvas::Canvas(const Canvas& other)
    : engine::Behaviour(other), renderMode_(other.renderMode_), worldCamera_(other.worldCamera_),
      planeDistance_(other.planeDistance_), sortingOrder_(other.sortingOrder_),
      overrideSorting_(other.overrideSorting_), scaleFactor_(other.scaleFactor_) {}

Canvas::~Canvas() {
    // Covers a canvas destroyed while still registered, which would otherwise leave dangling
    // pointers in both lists.
    if (registered_) OnDisable();
}

void Canvas::OnEnable() {
    if (registered_) return;
    Registry().push_back(this);
    registered_ = true;
}

void Canvas::OnDisable() {
    if (!registered_) return;
    auto& list = Registry();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    auto& units = Units();
    units.erase(std::remove(units.begin(), units.end(), this), units.end());
    // These graphics point back at this canvas, so the link is cut before the list goes.
    for (Graphic* g : graphics_)
        if (g) g->canvas_ = nullptr;
    graphics_.clear();
    registered_ = false;
}

const std::vector<Canvas*>& Canvas::allCanvases() { return Registry(); }
const std::vector<Canvas*>& Canvas::sortedUnits() { return Units(); }

engine::Camera* Canvas::worldCamera() const { return worldCamera_.get(); }
void Canvas::SetWorldCamera(engine::Camera* camera) { worldCamera_ = camera; }

// PlaceRoot divides by the factor, so zero, negative values and NaN become 1.
void Canvas::SetScaleFactor(float s) { scaleFactor_ = s > 0.0f ? s : 1.0f; }

int Canvas::sortingOrder() const {
    if (isSortingUnit()) return sortingOrder_;
    return rootCanvas()->sortingOrder_;
}

bool Canvas::isRootCanvas() const {
    engine::Transform* parent = transform()->parent();
    return !parent || !parent->gameObject()->GetComponentInParent<Canvas>();
}

Canvas* Canvas::rootCanvas() const {
    const Canvas* root = this;
    // Goes on to the top instead of stopping at the first canvas, so the highest active one wins
    // and disabled ones in between are passed over.
    for (engine::Transform* t = transform()->parent(); t; t = t->parent()) {
        if (auto* c = t->gameObject()->GetComponent<Canvas>(); c && c->isActiveAndEnabled()) root = c;
    }
    return const_cast<Canvas*>(root);
}

RectTransform* Canvas::rectTransform() const { return GetComponent<RectTransform>(); }

engine::Camera* Canvas::eventCamera() const {
    const Canvas* root = rootCanvas();
    switch (root->renderMode_) {
    case RenderMode::ScreenSpaceOverlay:
        return nullptr;
    case RenderMode::ScreenSpaceCamera:
        return root->worldCamera_.get();
    case RenderMode::WorldSpace: {
        engine::Camera* camera = root->worldCamera_.get();
        return camera ? camera : engine::Camera::main();
    }
    }
    return nullptr;
}

bool Canvas::drawsInScreenPixels() const {
    const Canvas* root = rootCanvas();
    // A camera canvas with no camera set is placed in pixels like an overlay, as in PlaceRoot.
    return root->renderMode_ == RenderMode::ScreenSpaceOverlay ||
           (root->renderMode_ == RenderMode::ScreenSpaceCamera && !root->worldCamera_);
}

float Canvas::SortDistance() const {
    const Canvas* root = rootCanvas();
    if (root->renderMode_ == RenderMode::ScreenSpaceCamera && root->worldCamera_) return root->planeDistance_;
    if (root->renderMode_ == RenderMode::WorldSpace) {
        if (const engine::Camera* camera = eventCamera()) {
            const math::Vector3 d = transform()->position() - camera->transform()->position();
            // Depth along the camera's view direction, not straight-line distance, so moving a
            // canvas sideways does not change its order.
            return math::Vector3::Dot(d, camera->transform()->forward());
        }
    }
    return 0.0f;
}

void Canvas::PlaceRoot() {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    rt->SetDrivenByCanvas(renderMode_ != RenderMode::WorldSpace);
    if (renderMode_ == RenderMode::WorldSpace) return;

    engine::Camera* camera = renderMode_ == RenderMode::ScreenSpaceCamera ? worldCamera_.get() : nullptr;
    math::Rect pixels{0.0f, 0.0f, static_cast<float>(engine::Screen::width()),
                      static_cast<float>(engine::Screen::height())};
    if (camera) pixels = camera->pixelRect();

    // Has to come before the size below, which divides by the factor it sets.
    if (auto* scaler = GetComponent<CanvasScaler>(); scaler && scaler->enabled())
        SetScaleFactor(scaler->ComputeScaleFactor(pixels.width, pixels.height));

    // Size in canvas units: 1920 x 1080 pixels at a scale factor of 2 give 960 x 540.
    const math::Vector2 size{pixels.width / scaleFactor_, pixels.height / scaleFactor_};
    // The root rectangle is the canvas itself: no anchors to a parent, its pivot at the centre.
    if (rt->anchorMin() != math::Vector2::zero || rt->anchorMax() != math::Vector2::zero)
        rt->SetAnchors(math::Vector2::zero, math::Vector2::zero);
    if (rt->pivot() != math::Vector2{0.5f, 0.5f}) rt->SetPivot({0.5f, 0.5f});
    if (rt->sizeDelta() != size) rt->SetSizeDelta(size);
    if (rt->anchoredPosition() != math::Vector2::zero) rt->SetAnchoredPosition(math::Vector2::zero);

    engine::Transform* t = transform();
    math::Vector3 position;
    math::Quaternion rotation = math::Quaternion::identity;
    float worldScale = scaleFactor_;
    if (camera) {
        engine::Transform* ct = camera->transform();
        rotation = ct->rotation();
        position = ct->position() + ct->forward() * planeDistance_;
        // Height of the camera's view at the plane. Dividing it by the canvas height makes the
        // canvas fill the view exactly: a 60 degree field of view at distance 100 sees about 115.5
        // units, so a canvas 1080 high gets a scale of about 0.107.
        const float worldHeight =
            camera->orthographic
                ? 2.0f * camera->orthographicSize
                : 2.0f * planeDistance_ * std::tan(camera->fieldOfView * 0.5f * math::Mathf::Deg2Rad);
        worldScale = worldHeight / size.y;
    } else {
        // Without a camera one world unit is one pixel, and the centred pivot goes to the middle
        // of the screen: (960, 540) for 1920 x 1080.
        position = {pixels.x + pixels.width * 0.5f, pixels.y + pixels.height * 0.5f, 0.0f};
    }
    // Written only when changed: every Transform write is a change that physics would resync.
    if (t->position() != position) t->SetPosition(position);
    if (t->rotation() != rotation) t->SetRotation(rotation);
    math::Vector3 parentScale = math::Vector3::one;
    if (engine::Transform* p = t->parent()) parentScale = p->lossyScale();
    // Cancels the parent's scale so the world scale comes out as computed: 2 under a parent scaled
    // by 4 needs a local 0.5.
    const math::Vector3 local{worldScale / parentScale.x, worldScale / parentScale.y,
                              worldScale / parentScale.z};
    if (t->localScale() != local) t->SetLocalScale(local);
}

void Canvas::Walk(engine::Transform* node, const math::Rect& parentRect, bool parentHasRect, Canvas* unit,
                  const WalkState& in) {
    engine::GameObject* go = node->gameObject();
    if (!go->activeInHierarchy()) return;

    WalkState state = in;
    math::Rect own = parentRect;
    RectTransform* rt = nullptr;
    Graphic* graphic = nullptr;
    RectMask2D* mask = nullptr;
    // One pass over the components finds everything the walk needs of this object.
    for (const auto& c : go->components()) {
        engine::Component* component = c.get();
        if (component->IsDestroying()) continue;
        if (auto* r = dynamic_cast<RectTransform*>(component)) {
            rt = r;
        } else if (auto* g = dynamic_cast<Graphic*>(component)) {
            if (!graphic) graphic = g;
        } else if (auto* group = dynamic_cast<CanvasGroup*>(component)) {
            // Replaces what came from above instead of combining with it: alpha 0.5 under an
            // inherited 0.5 gives 0.5 here, but 0.25 in the other branch.
            if (group->ignoreParentGroups) {
                state.alpha = group->alpha();
                state.blocked = !group->blocksRaycasts;
            } else {
                state.alpha *= group->alpha();
                state.blocked = state.blocked || !group->blocksRaycasts;
            }
        } else if (auto* nested = dynamic_cast<Canvas*>(component)) {
            if (nested != this && nested->isActiveAndEnabled() && nested->overrideSorting_) {
                // From here down graphics gather in the nested canvas. They are assigned after
                // this loop, so a graphic on the same object goes there too, whatever the
                // component order. Positions stay in the root's space, hence the root's matrix is
                // handed over.
                unit = nested;
                nested->graphics_.clear();
                nested->worldToCanvas_ = worldToCanvas_;
                Units().push_back(nested);
            }
        } else if (auto* m = dynamic_cast<RectMask2D*>(component)) {
            mask = m;
        }
    }
    // Must precede the matrix below, which reads the local position this sets, and the children,
    // which are laid out against this rectangle.
    if (rt) own = rt->LayoutSelf(parentRect, parentHasRect);
    // The root's own Transform is the canvas space; below it each node adds its local TRS, as the
    // layout just placed it.
    if (node != transform())
        state.toCanvas = in.toCanvas * math::Matrix4x4::TRS(node->localPosition(), node->localRotation(),
                                                            node->localScale());
    if (mask && mask->enabled() && rt) {
        // The mask's rectangle in canvas space (its corners' bounds: exact without rotation).
        const math::Vector3 a = state.toCanvas.MultiplyPoint3x4({own.xMin(), own.yMin(), 0.0f});
        const math::Vector3 b = state.toCanvas.MultiplyPoint3x4({own.xMax(), own.yMax(), 0.0f});
        const math::Rect maskRect = math::Rect::MinMaxRect(std::min(a.x, b.x), std::min(a.y, b.y),
                                                           std::max(a.x, b.x), std::max(a.y, b.y));
        // Nested masks can only narrow the clip. It is set before the graphic is recorded, so a
        // mask also clips the graphic on its own object.
        state.clip = state.hasClip ? Intersect(state.clip, maskRect) : maskRect;
        state.hasClip = true;
    }
    if (graphic && graphic->isActiveAndEnabled()) {
        graphic->canvas_ = unit;
        // The depth is the index in the unit's list, so parents come before children and earlier
        // siblings before later ones.
        graphic->depth_ = static_cast<int>(unit->graphics_.size());
        graphic->inheritedAlpha_ = state.alpha;
        graphic->raycastBlocked_ = state.blocked;
        graphic->hasClip_ = state.hasClip;
        graphic->clipRect_ = state.clip;
        graphic->localToCanvas_ = state.toCanvas;
        unit->graphics_.push_back(graphic);
    }
    const int count = node->childCount();
    // The unit is passed by value, so a nested canvas takes over its own subtree only.
    for (int i = 0; i < count; ++i)
        Walk(node->GetChild(i), own, rt != nullptr, unit, state);
}

void Canvas::ForceUpdateCanvases() {
    auto& units = Units();
    units.clear();
    for (Canvas* canvas : Registry()) {
        // Nested canvases are skipped here because the walk from their root reaches them.
        if (!canvas->isActiveAndEnabled() || !canvas->isRootCanvas()) continue;
        canvas->PlaceRoot();
        canvas->graphics_.clear();
        // Read after PlaceRoot, which may have just moved, turned or scaled the transform.
        canvas->worldToCanvas_ = canvas->transform()->worldToLocalMatrix();
        units.push_back(canvas);
        RectTransform* rt = canvas->rectTransform();
        const RectTransform* parentRt = rt ? rt->parentRectTransform() : nullptr;
        // A root canvas can still sit under a plain RectTransform, whose rectangle it is then laid
        // out in.
        const math::Rect parent = parentRt ? parentRt->rect() : math::Rect::zero;
        canvas->Walk(canvas->transform(), parent, parentRt != nullptr, canvas, WalkState{});
    }
    // Draw order: what a camera sees first, then the overlays on top. Among camera canvases the
    // lower sorting order and, on a tie, the farther plane is drawn first.
    auto before = [](const Canvas* a, const Canvas* b) {
        const bool overlayA = a->rootCanvas()->renderMode_ == RenderMode::ScreenSpaceOverlay;
        const bool overlayB = b->rootCanvas()->renderMode_ == RenderMode::ScreenSpaceOverlay;
        if (overlayA != overlayB) return !overlayA;
        // Overlays all have distance 0, so equal sorting orders keep the order in which the walk
        // added them, a root ahead of its nested canvases.
        if (a->sortingOrder() != b->sortingOrder()) return a->sortingOrder() < b->sortingOrder();
        return a->SortDistance() > b->SortDistance();
    };
    // Insertion sort: stable, and unlike std::stable_sort it needs no buffer (there are only a few
    // units, and this runs every frame).
    for (std::size_t i = 1; i < units.size(); ++i) {
        Canvas* unit = units[i];
        std::size_t j = i;
        // Stops at the first unit that need not come later, so equals never swap: among overlays,
        // orders 0, 5, 0 become 0, 0, 5 with the two zeros in their old order.
        for (; j > 0 && before(unit, units[j - 1]); --j)
            units[j] = units[j - 1];
        units[j] = unit;
    }
}

// The scale factor is not visited, so a value given to SetScaleFactor does not pass through here.
void Canvas::Visit(engine::FieldVisitor& v) {
    v.Field("renderMode", renderMode_);
    v.Field("worldCamera", worldCamera_);
    v.Field("planeDistance", planeDistance_);
    v.Field("sortingOrder", sortingOrder_);
    v.Field("overrideSorting", overrideSorting_);
}

} // namespace ui
