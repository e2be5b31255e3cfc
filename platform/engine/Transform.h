#pragma once

#include "platform/engine/Component.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

#include <cstdint>
#include <string_view>

namespace engine {

// Position, rotation and scale of a GameObject relative to its parent. Every GameObject has
// exactly one, made with it. World values are derived from the parent chain when read.
class Transform final : public Component {
public:
    enum class Space { Self, World };

    Transform* parent() const;
    Transform* root() const;
    int childCount() const;
    Transform* GetChild(int index) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    // Follows a "Child/Grandchild" path below this transform; null when a step is missing.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform* ancestor) const;

    // Moves the GameObject under `parent` (null: to the root of its scene). With
    // worldPositionStays the world position, rotation and scale are kept; otherwise the local
    // values are kept. Throws std::invalid_argument when `parent` lies below this transform.
    void SetParent(Transform* parent, bool worldPositionStays = true);

    const math::Vector3& localPosition() const { return localPosition_; }
    const math::Quaternion& localRotation() const { return localRotation_; }
    const math::Vector3& localScale() const { return localScale_; }
    void SetLocalPosition(const math::Vector3& p);
    void SetLocalRotation(const math::Quaternion& q);
    void SetLocalScale(const math::Vector3& s);

    math::Vector3 position() const;
    math::Quaternion rotation() const;
    math::Vector3 lossyScale() const;
    void SetPosition(const math::Vector3& p);
    void SetRotation(const math::Quaternion& q);
    void SetPositionAndRotation(const math::Vector3& p, const math::Quaternion& q);

    math::Vector3 eulerAngles() const;
    math::Vector3 localEulerAngles() const;
    void SetEulerAngles(const math::Vector3& degrees);
    void SetLocalEulerAngles(const math::Vector3& degrees);

    math::Vector3 forward() const;
    math::Vector3 up() const;
    math::Vector3 right() const;
    // Turns the transform so that its forward (+Z) is `forward`.
    void SetForward(const math::Vector3& forward);

    math::Matrix4x4 localToWorldMatrix() const;
    math::Matrix4x4 worldToLocalMatrix() const;

    math::Vector3 TransformPoint(const math::Vector3& p) const;
    math::Vector3 InverseTransformPoint(const math::Vector3& p) const;
    math::Vector3 TransformDirection(const math::Vector3& d) const;
    math::Vector3 InverseTransformDirection(const math::Vector3& d) const;
    math::Vector3 TransformVector(const math::Vector3& v) const;
    math::Vector3 InverseTransformVector(const math::Vector3& v) const;

    void Translate(const math::Vector3& delta, Space space = Space::Self);
    void Rotate(const math::Vector3& eulerDegrees, Space space = Space::Self);
    void Rotate(const math::Vector3& axis, float degrees, Space space = Space::Self);
    void RotateAround(const math::Vector3& point, const math::Vector3& axis, float degrees);
    void LookAt(const math::Vector3& worldTarget, const math::Vector3& worldUp = math::Vector3::up);
    void LookAt(const Transform& target, const math::Vector3& worldUp = math::Vector3::up);

    // Bumped by every change to any transform. Physics compares it to know when bodies moved by
    // game code must be synchronised before a query.
    static std::uint64_t ChangeCount() { return changeCount_; }

protected:
    // A Transform lives exactly as long as its GameObject: destroying it alone, deferred or
    // immediate, is refused with an error.
    void RequestDestroy() override;
    void ReleaseNow() override;

private:
    friend class GameObject;
    Transform() = default;
    static void Touch() { ++changeCount_; }

    math::Vector3 localPosition_ = math::Vector3::zero;
    math::Quaternion localRotation_ = math::Quaternion::identity;
    math::Vector3 localScale_ = math::Vector3::one;
    static inline std::uint64_t changeCount_ = 0;
};

} // namespace engine
