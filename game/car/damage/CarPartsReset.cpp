/*
 * Records the local position, local rotation and layer of each car part on attach and writes them
 * back on detach. The three lists follow the order of the car's part list, which must not change
 * in between, since values are matched to parts by index alone.
 */
#include "game/car/damage/CarPartsReset.h"

#include "game/core/UniqueIdGenerator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace Game::Car {

int CarPartsReset::UniqueId() { return UniqueIdGenerator::Of<CarPartsReset>(); }

void CarPartsReset::OnComponentAttach() {
    SpecificEntityComponentBase::OnComponentAttach();
    const auto& parts = specificOwner->PartsObjects();
    allPartsOriginLocalPositions.clear();
    allPartsOriginLocalRotations.clear();
    allPartsOriginLayers.clear();
    // Missing parts get placeholder values, so the later entries keep their index.
    for (const auto& ref : parts) {
        const engine::GameObject* part = ref.get();
        allPartsOriginLocalPositions.push_back(part ? part->transform()->localPosition()
                                                    : math::Vector3::zero);
        allPartsOriginLocalRotations.push_back(part ? part->transform()->localRotation()
                                                    : math::Quaternion::identity);
        allPartsOriginLayers.push_back(part ? part->layer() : 0);
    }
}

void CarPartsReset::OnComponentDetach() {
    CarEntity* car = specificOwner;
    SpecificEntityComponentBase::OnComponentDetach();
    if (!car) return;
    engine::Transform* root = car->PartsRootTransform();
    const auto& parts = car->PartsObjects();
    // Guards against a part list that has changed length since attach.
    const std::size_t count = std::min(parts.size(), allPartsOriginLocalPositions.size());
    for (std::size_t i = 0; i < count; ++i) {
        engine::GameObject* part = parts[i].get();
        if (!part) continue;
        // The parent comes first, because the recorded position and rotation are relative to it.
        if (root && part->transform()->parent() != root) part->transform()->SetParent(root, false);
        part->transform()->SetLocalPosition(allPartsOriginLocalPositions[i]);
        part->transform()->SetLocalRotation(allPartsOriginLocalRotations[i]);
        part->SetLayer(allPartsOriginLayers[i]);
    }
}

} // namespace Game::Car
