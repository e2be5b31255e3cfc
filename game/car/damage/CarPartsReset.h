#pragma once

#include "game/car/CarEntity.h"
#include "game/entity/SpecificEntityComponentBase.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

#include <vector>

namespace Game::Car {

// Puts every part of the car (CarEntity::PartsObjects) back where it sat when this component was
// attached, under the car's parts root, once the car's components are cleared: the next race
// starts with a whole car. CarCollisionDropHandler adds it.
//
// Besides the place, each part's layer is recorded and put back: a knocked-off part moves to the
// Default layer, and a part left there after a restart would fall out of the car's layer for
// cameras and queries.
class CarPartsReset final : public Entity::SpecificEntityComponentBase<CarEntity> {
public:
    static int UniqueId();
    int ID() const override { return UniqueId(); }

    void OnComponentAttach() override;
    void OnComponentDetach() override;

    const std::vector<math::Vector3>& AllPartsOriginLocalPositions() const {
        return allPartsOriginLocalPositions;
    }
    const std::vector<math::Quaternion>& AllPartsOriginLocalRotations() const {
        return allPartsOriginLocalRotations;
    }

private:
    std::vector<math::Vector3> allPartsOriginLocalPositions;
    std::vector<math::Quaternion> allPartsOriginLocalRotations;
    std::vector<int> allPartsOriginLayers;
};

} // namespace Game::Car
