/*
 * Loads the distance sign's prefab, instantiates it in an empty scene and checks that its logic
 * component hands out a text that belongs to the sign and can be drawn.
 */
#include "game/AssetTypes.h"
#include "game/race/RaceDistanceShowEntity.h"
#include "platform/asset/AssetDatabase.h"
#include "platform/asset/SceneAsset.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PlayerLoop.h"
#include "platform/engine/Scene.h"
#include "platform/ui/TextMesh.h"

#include <gtest/gtest.h>

namespace {

using Game::Race::RaceDistanceShowEntity;

// The distance sign's template, as the evaluation shows it: its logic and its 3D text are wired.
TEST(RaceDistanceShowTest, TheSignTemplateExposesItsTextInTheSign) {
    engine::Runtime::Reset();
    Game::RegisterAssetTypes();
    engine::Scene::Create("Lv");
    const std::string path =
        std::string("Assets/Game/Entity/") + RaceDistanceShowEntity::TemplateName + ".prefab";
    auto prefab = asset::AssetDatabase::Load<asset::Prefab>(path);
    ASSERT_NE(prefab, nullptr) << path;
    engine::GameObject* sign = prefab->Instantiate();
    ASSERT_NE(sign, nullptr);
    auto* logic = sign->GetComponent<RaceDistanceShowEntity>();
    ASSERT_NE(logic, nullptr);
    ui::TextMesh* text = logic->DistanceShowText();
    ASSERT_NE(text, nullptr);
    // A reference to a text outside this instance would be non-null too, but setting it would not
    // change the sign on the track.
    EXPECT_TRUE(text->transform()->IsChildOf(sign->transform()));
    text->SetText("124M");
    EXPECT_GT(text->quadCount(), 0) << "the text has glyphs to draw";
    // The instantiated sign goes first and the assets it was made from after it.
    engine::Runtime::Reset();
    asset::AssetDatabase::UnloadAll();
}

} // namespace
