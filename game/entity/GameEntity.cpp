/*
 * Ties a reusable entity object to the logic found beside it: creation binds and initialises the
 * logic, and recycling notifies it before the ID is reset to 0.
 */
#include "game/entity/GameEntity.h"

#include "game/core/Log.h"
#include "game/entity/GameEntityLogic.h"

#include <exception>

namespace Game::Entity {

void GameEntity::OnInit(int entityId, std::string_view entityAssetName, fw::EntityGroup* entityGroup,
                        bool isNewInstance, const fw::UserData& userData) {
    SetId(entityId);
    SetAssetName(entityAssetName);
    // A reused instance takes only a new ID and asset name; its group and logic stay bound from
    // creation, and the logic's OnInit does not run again.
    if (!isNewInstance) return;
    SetGroup(entityGroup);
    auto* logic = GetComponent<GameEntityLogic>();
    SetLogic(logic);
    if (!logic) return;
    try {
        logic->OnInit(userData);
    } catch (const std::exception& e) {
        Log::Error(std::string("Entity logic OnInit failed: ") + e.what());
    }
}

void GameEntity::OnRecycle() {
    if (fw::EntityLogic* logic = Logic()) {
        try {
            logic->OnRecycle();
        } catch (const std::exception& e) {
            Log::Error(std::string("Entity logic OnRecycle failed: ") + e.what());
        }
    }
    SetId(0);
}

} // namespace Game::Entity
