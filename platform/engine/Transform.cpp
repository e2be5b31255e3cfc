/*
 * Places objects in the hierarchy and converts between local and world space. Just the local
 * position, rotation and scale are stored here; the links live in the GameObjects, where a parent,
 * or the scene for a root, owns its children through unique pointers. World values are worked out
 * by walking up the parents on each read, so there is no cache to invalidate, but repeated reads
 * in a deep hierarchy cost a walk each. World setters convert to local values first, and changes
 * to position, rotation, scale or parent raise the shared change counter through Touch.
 */
#include "platform/engine/Transform.h"

#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"

#include <algorithm>
#include <stdexcept>

namespace engine {

using math::Matrix4x4;
using math::Quaternion;
using math::Vector3;

Transform* Transform::parent() const {
    GameObject* p = gameObject()->parent_;
    return p ? p->transform_ : nullptr;
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (Transform* p = t->parent())
        t = p;
    // Without a parent this is the transform itself, so the result is not null.
    return const_cast<Transform*>(t);
}

int Transform::childCount() const { return static_cast<int>(gameObject()->children_.size()); }

Transform* Transform::GetChild(int index) const {
    const auto& children = gameObject()->children_;
    if (index < 0 || index >= static_cast<int>(children.size())) return nullptr;
    return children[static_cast<std::size_t>(index)]->transform_;
}

// Searches the list that owns the object, its parent's children or the scene's roots, so the cost
// grows with the number of siblings. Answers -1 when the object is not in it.
int Transform::GetSiblingIndex() const {
    GameObject* go = gameObject();
    if (GameObject* p = go->parent_) {
        for (std::size_t i = 0; i < p->children_.size(); ++i)
            if (p->children_[i].get() == go) return static_cast<int>(i);
        return -1;
    }
    auto& roots = go->scene_->roots_;
    for (std::size_t i = 0; i < roots.size(); ++i)
        if (roots[i].get() == go) return static_cast<int>(i);
    return -1;
}

void Transform::SetSiblingIndex(int index) {
    GameObject* go = gameObject();
    auto& list = go->parent_ ? go->parent_->children_ : go->scene_->roots_;
    const int from = GetSiblingIndex();
    if (from < 0) return;
    // The index is the place after the move, and out-of-range values go to the nearest end. Moving
    // A to 2 in A, B, C first leaves B, C and then inserts at 2, giving B, C, A.
    const int to = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    auto node = std::move(list[static_cast<std::size_t>(from)]);
    list.erase(list.begin() + from);
    list.insert(list.begin() + to, std::move(node));
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* node = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view step = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Empty steps are skipped, so "A//B" and "/A/B" both mean "A/B", and an empty path answers
        // this transform.
        if (step.empty()) continue;
        const Transform* next = nullptr;
        for (const auto& child : node->gameObject()->children_) {
            // Takes the first match in sibling order and does not come back to try a later one of
            // the same name. Children being destroyed are passed over, so a replacement with the
            // same name can be found at once.
            if (child->name() == step && !child->IsDestroying()) {
                next = child->transform_;
                break;
            }
        }
        if (!next) return nullptr;
        node = next;
    }
    return const_cast<Transform*>(node);
}

// The walk starts at this transform, so it counts as its own child. SetParent relies on that to
// refuse parenting an object to itself as well as below itself.
bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent())
        if (t == ancestor) return true;
    return false;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    // Staying under the same parent changes nothing, not even the order among siblings.
    if (newParent == parent()) return;
    if (newParent && newParent->IsChildOf(this))
        throw std::invalid_argument("cannot parent " + name() + " below itself");
    GameObject* go = gameObject();
    // Read before the links change, because these values depend on the old parents.
    const Vector3 worldPos = position();
    const Quaternion worldRot = rotation();
    const Vector3 worldScale = lossyScale();

    auto& from = go->parent_ ? go->parent_->children_ : go->scene_->roots_;
    auto it = std::find_if(from.begin(), from.end(), [go](const auto& g) { return g.get() == go; });
    // Ownership is taken out of the list before the slot is erased; otherwise erasing it would
    // delete the object.
    std::unique_ptr<GameObject> node = std::move(*it);
    from.erase(it);
    if (newParent) {
        GameObject* owner = newParent->gameObject();
        go->parent_ = owner;
        // The whole subtree follows the new parent into its scene. Without a new parent the object
        // stays in its current scene.
        if (owner->scene_ != go->scene_) go->SetSceneRecursive(owner->scene_);
        owner->children_.push_back(std::move(node));
    } else {
        go->parent_ = nullptr;
        go->scene_->roots_.push_back(std::move(node));
    }
    if (worldPositionStays) {
        // Has to come after the relinking, as the setters convert through the new parent.
        SetPositionAndRotation(worldPos, worldRot);
        const Vector3 parentScale = newParent ? newParent->lossyScale() : Vector3::one;
        // A world scale of 2 under a parent scale of 4 becomes 0.5. An axis on which the parent's
        // scale is 0 has no answer and gets 0 rather than infinity or NaN.
        auto safeDiv = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
        localScale_ = {safeDiv(worldScale.x, parentScale.x), safeDiv(worldScale.y, parentScale.y),
                       safeDiv(worldScale.z, parentScale.z)};
    }
    Touch();
    // The new parent may be inactive where the old one was not, or the reverse; a root counts as
    // having an active parent.
    go->RefreshActive(go->parent_ ? go->parent_->activeInHierarchy_ : true);
}

void Transform::SetLocalPosition(const Vector3& p) {
    localPosition_ = p;
    Touch();
}
void Transform::SetLocalRotation(const Quaternion& q) {
    // Normalised because products of many rotations drift away from unit length.
    localRotation_ = q.normalized();
    Touch();
}
void Transform::SetLocalScale(const Vector3& s) {
    localScale_ = s;
    Touch();
}

// The position is stored in the parent's space, so the parent's matrix converts it and the
// object's own rotation and scale play no part.
Vector3 Transform::position() const {
    const Transform* p = parent();
    return p ? p->localToWorldMatrix().MultiplyPoint3x4(localPosition_) : localPosition_;
}

Quaternion Transform::rotation() const {
    Quaternion q = localRotation_;
    // Each ancestor is multiplied on the left, so the object's own rotation applies first and the
    // root's last. Scale is left out.
    for (const Transform* p = parent(); p; p = p->parent())
        q = p->localRotation_ * q;
    return q;
}

Vector3 Transform::lossyScale() const { return localToWorldMatrix().lossyScale(); }

void Transform::SetPosition(const Vector3& p) {
    const Transform* parentT = parent();
    localPosition_ = parentT ? parentT->worldToLocalMatrix().MultiplyPoint3x4(p) : p;
    Touch();
}

void Transform::SetRotation(const Quaternion& q) {
    const Transform* parentT = parent();
    // Undoes the parent's world rotation, so that parent times local gives q again.
    localRotation_ = (parentT ? Quaternion::Inverse(parentT->rotation()) * q : q).normalized();
    Touch();
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    SetPosition(p);
    SetRotation(q);
}

Vector3 Transform::eulerAngles() const { return rotation().eulerAngles(); }
Vector3 Transform::localEulerAngles() const { return localRotation_.eulerAngles(); }
void Transform::SetEulerAngles(const Vector3& d) { SetRotation(Quaternion::Euler(d)); }
void Transform::SetLocalEulerAngles(const Vector3& d) { SetLocalRotation(Quaternion::Euler(d)); }

Vector3 Transform::forward() const { return rotation() * Vector3::forward; }
Vector3 Transform::up() const { return rotation() * Vector3::up; }
Vector3 Transform::right() const { return rotation() * Vector3::right; }
void Transform::SetForward(const Vector3& f) { SetRotation(Quaternion::LookRotation(f)); }

// Multiplies outwards from this transform to the root, each parent on the left, so a point passes
// through the innermost transform first.
Matrix4x4 Transform::localToWorldMatrix() const {
    Matrix4x4 m = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    for (const Transform* p = parent(); p; p = p->parent())
        m = Matrix4x4::TRS(p->localPosition_, p->localRotation_, p->localScale_) * m;
    return m;
}

Matrix4x4 Transform::worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }

Vector3 Transform::TransformPoint(const Vector3& p) const { return localToWorldMatrix().MultiplyPoint3x4(p); }
Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    return worldToLocalMatrix().MultiplyPoint3x4(p);
}
// Directions use the rotation alone and keep their length; the vector versions below go through
// the matrix, so scale counts.
Vector3 Transform::TransformDirection(const Vector3& d) const { return rotation() * d; }
Vector3 Transform::InverseTransformDirection(const Vector3& d) const {
    return Quaternion::Inverse(rotation()) * d;
}
Vector3 Transform::TransformVector(const Vector3& v) const { return localToWorldMatrix().MultiplyVector(v); }
Vector3 Transform::InverseTransformVector(const Vector3& v) const {
    return worldToLocalMatrix().MultiplyVector(v);
}

void Transform::Translate(const Vector3& delta, Space space) {
    // A Self offset is turned but not scaled: (0, 0, 2) moves two world units along forward()
    // whatever the object's scale.
    SetPosition(position() + (space == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(const Vector3& eulerDegrees, Space space) {
    const Quaternion r = Quaternion::Euler(eulerDegrees);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    // The axis and angle overload follows the same rule.
    if (space == Space::Self) {
        SetLocalRotation(localRotation_ * r);
    } else {
        SetRotation(r * rotation());
    }
}

void Transform::Rotate(const Vector3& axis, float degrees, Space space) {
    if (space == Space::Self) {
        SetLocalRotation(localRotation_ * Quaternion::AngleAxis(degrees, axis));
    } else {
        SetRotation(Quaternion::AngleAxis(degrees, axis) * rotation());
    }
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees) {
    const Quaternion r = Quaternion::AngleAxis(degrees, axis);
    // Swings the offset from the pivot, then turns the object by the same rotation, so it keeps
    // the same side towards the pivot. Half a turn about up around the origin takes (1, 0, 0) to
    // (-1, 0, 0).
    SetPosition(point + r * (position() - point));
    SetRotation(r * rotation());
}

void Transform::LookAt(const Vector3& target, const Vector3& worldUp) {
    const Vector3 dir = target - position();
    // A target at the object's own position gives no direction, so the rotation is left as it is.
    if (dir.sqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(dir, worldUp));
}

void Transform::LookAt(const Transform& target, const Vector3& worldUp) {
    LookAt(target.position(), worldUp);
}

void Transform::RequestDestroy() {
    Debug::LogError("a Transform cannot be destroyed on its own: destroy " + name());
}

void Transform::ReleaseNow() {
    // The transform goes on living after the refusal, so the destruction is cancelled before the
    // error is logged.
    CancelDestroying();
    RequestDestroy();
}

} // namespace engine
