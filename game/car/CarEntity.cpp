#include "game/car/CarEntity.h"

#include "game/car/setting/CarSetting.h"
#include "platform/engine/FieldVisitor.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Rigidbody.h"

namespace Game::Car {

physics::Rigidbody* CarEntity::Rigidbody() const { return rigidbody.get(); }
engine::Transform* CarEntity::FrontForcePoint() const { return frontForcePoint.get(); }
engine::Transform* CarEntity::RearForcePoint() const { return rearForcePoint.get(); }
engine::Transform* CarEntity::No2ForceDirection() const { return no2ForceDirection.get(); }
void CarEntity::SetRigidbody(physics::Rigidbody* body) { rigidbody = body; }
void CarEntity::SetFrontForcePoint(engine::Transform* point) { frontForcePoint = point; }
void CarEntity::SetRearForcePoint(engine::Transform* point) { rearForcePoint = point; }
void CarEntity::SetNo2ForceDirection(engine::Transform* point) { no2ForceDirection = point; }

const Setting::CarSetting& CarEntity::CarSetting() const {
    static const Setting::CarSetting fresh;
    return carSetting ? *carSetting : fresh;
}

void CarEntity::Visit(engine::FieldVisitor& v) {
    Entity::GameEntityLogic::Visit(v);
    v.Field("rigidbody", rigidbody);
    v.Field("frontForcePoint", frontForcePoint);
    v.Field("rearForcePoint", rearForcePoint);
    v.Field("no2ForceDirection", no2ForceDirection);
    v.Field("carSetting", carSetting);
}

} // namespace Game::Car
