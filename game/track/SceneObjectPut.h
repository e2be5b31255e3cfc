#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/math/Vector3.h"

#include <cstdint>
#include <memory>

namespace asset {
class Prefab;
}
namespace engine {
class Transform;
}

namespace Game::Level {

// A level author's note of a row of copies of one template: numbersPut copies of obj under root,
// from startPos every interval metres along direction. The level tool lays the row out; nothing
// reads it while the game runs.
class SceneObjectPut : public engine::Behaviour {
public:
    SceneObjectPut() = default;
    SceneObjectPut(const SceneObjectPut&) = default;

    const math::Vector3& StartPos() const { return startPos; }
    engine::Transform* Root() const;
    // m between copies.
    float Interval() const { return interval; }
    const math::Vector3& Direction() const { return direction; }
    const std::shared_ptr<const asset::Prefab>& Obj() const { return obj; }
    std::int32_t NumbersPut() const { return numbersPut; }

    // Fields "startPos", "root", "interval", "direction", "obj", "numbersPut".
    void Visit(engine::FieldVisitor& visitor) override;

private:
    math::Vector3 startPos;
    engine::Ref<engine::Transform> root;
    float interval = 0.0f;
    math::Vector3 direction = math::Vector3::forward;
    std::shared_ptr<const asset::Prefab> obj;
    std::int32_t numbersPut = 0;
};

// The same row laid along the ground's curve, each copy distanceToGround metres above it.
class SceneObjectPutCurve final : public SceneObjectPut {
public:
    float DistanceToGround() const { return distanceToGround; }

    // The row's fields, then "distanceToGround".
    void Visit(engine::FieldVisitor& visitor) override;

private:
    float distanceToGround = 0.0f;
};

} // namespace Game::Level
