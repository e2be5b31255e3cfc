/*
 * Covers the weighted draw that puts a player in the default game or in a variant, and the asset
 * paths that follow from it. The fixture creates a save whose version is 0 and a setting at
 * version 3; CheckIsUseVariant compares the two, recalls the saved name or draws from the
 * generator it is given, and leaves its answer in the save. It gets no save as an argument, so the
 * GameDataSystem must exist before the call. The path tests skip the draw and hand a config, or
 * null, straight to GameVariantSystem.
 */
#include "game/data/GameDataSystem.h"
#include "game/variant/GameVariantSetting.h"
#include "game/variant/GameVariantSystem.h"
#include "game/variant/VariantAssetData.h"
#include "platform/math/Random.h"
#include "tests/game/core/GameCoreFixture.h"
#include "tests/game/data/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstring>

using Game::SystemBase;
using Game::GameSystem::GameDataSystem;
using namespace Game::GameVariant;

namespace {

// Compares the raw generator state byte by byte. Equal states mean that no number was drawn in
// between, which comparing a next value would only suggest and would itself use up a draw.
bool SameState(const math::Random& a, const math::Random& b) {
    return std::memcmp(a.state().s, b.state().s, sizeof a.state().s) == 0;
}

class GameVariantTest : public GameTest::GameCoreFixture {
protected:
    void SetUp() override {
        GameCoreFixture::SetUp();
        data = SystemBase::Create<GameDataSystem>(folder.File("save.dat"), std::vector<std::uint8_t>{'k'});
        // Any version other than the 0 of a new save works here: the difference is what makes the
        // first check draw.
        setting.variantVersion = 3;
        setting.defaultVariantWeight = 100;
        // The order matters, since tests address LogicA as element 0 and LogicB as element 1. With
        // these weights a draw has 100 + 100 + 50 + 1 = 251 outcomes.
        setting.variantConfigs = {{"LogicA", "LogicA", GameVariantLogic::A, 100},
                                  {"LogicB", "LogicB", GameVariantLogic::B, 50}};
    }

    GameTest::ScratchFolder folder;
    GameDataSystem* data = nullptr;
    GameVariantSetting setting;
    math::Random random{42};
};

TEST_F(GameVariantTest, WithoutVariantsEveryoneStaysOnTheDefaultGameAndNothingIsSaved) {
    setting.variantConfigs.clear();
    const VariantConfig leftOver;
    const VariantConfig* config = &leftOver; // the out value is cleared
    EXPECT_FALSE(setting.CheckIsUseVariant(config, random));
    EXPECT_EQ(config, nullptr);
    // The setting is at version 3, yet the save stays at 0, so a setting that gains variants later
    // still counts as new for this player.
    EXPECT_EQ(data->VariantVersion(), 0);
    EXPECT_EQ(data->VariantName(), "Default");
}

TEST_F(GameVariantTest, WithoutVariantsAStaleVariantNameGoesBackToDefault) {
    data->VariantVersion(3);
    data->VariantName("LogicA");
    setting.variantConfigs.clear();
    const VariantConfig* config = nullptr;
    EXPECT_FALSE(setting.CheckIsUseVariant(config, random));
    EXPECT_EQ(data->VariantName(), "Default");
    EXPECT_EQ(data->VariantVersion(), 3);
}

TEST_F(GameVariantTest, ANewVersionSavesTheVersionAndTheDrawnName) {
    const VariantConfig* config = nullptr;
    const bool variant = setting.CheckIsUseVariant(config, random);
    EXPECT_EQ(data->VariantVersion(), 3);
    // The test does not say which outcome the seed gives. It ties the return value, the out
    // pointer and the saved name together, whichever way the draw went.
    EXPECT_EQ(variant, config != nullptr);
    EXPECT_EQ(data->VariantName(), config ? config->name : "Default");
}

TEST_F(GameVariantTest, TheChoiceIsStickyAndDrawsNoMoreNumbers) {
    for (std::uint32_t seed = 0; seed < 20; ++seed) {
        random.Seed(seed);
        // Version 0 differs from the setting's 3 and forces a new draw, although the name drawn
        // for the previous seed is still in the save.
        data->VariantVersion(0);
        const VariantConfig* first = nullptr;
        setting.CheckIsUseVariant(first, random);
        // A copy of the generator taken after the first draw. The recalls below must leave the
        // original in this same state.
        const math::Random before = random;
        for (int launch = 0; launch < 3; ++launch) {
            const VariantConfig* again = nullptr;
            EXPECT_EQ(setting.CheckIsUseVariant(again, random), first != nullptr);
            EXPECT_EQ(again, first) << "seed " << seed;
        }
        EXPECT_TRUE(SameState(before, random)) << "a recalled choice draws nothing";
    }
}

TEST_F(GameVariantTest, ASavedNameIsRecalledFirstMatchFirst) {
    data->VariantVersion(3);
    data->VariantName("LogicB");
    const VariantConfig* config = nullptr;
    EXPECT_TRUE(setting.CheckIsUseVariant(config, random));
    // The result points into the setting's own vector, not to a copy, so adding or removing
    // variants while the pointer is in use could leave it dangling.
    EXPECT_EQ(config, &setting.variantConfigs[1]);
    data->VariantName("Default");
    // Here config still points to LogicB from the call before, so the null below shows that
    // recalling the default game clears it.
    EXPECT_FALSE(setting.CheckIsUseVariant(config, random));
    EXPECT_EQ(config, nullptr);
}

TEST_F(GameVariantTest, APlayerOfARemovedVariantIsDrawnAgainUnderTheSameVersion) {
    data->VariantVersion(3);
    data->VariantName("LogicC");
    // Weights 0, 100 and 0 give 101 outcomes: one for the default game, 100 for LogicA and none
    // for LogicB.
    setting.defaultVariantWeight = 0;
    setting.variantConfigs[1].weight = 0;
    const VariantConfig* config = nullptr;
    // r = 0 still goes to the default game (it holds weight + 1 outcomes); every other r to A.
    int a = 0;
    for (int i = 0; i < 50; ++i) {
        // The draw before saved a known name, which would now be recalled. Putting the unknown
        // LogicC back makes each round draw again.
        data->VariantName("LogicC");
        if (setting.CheckIsUseVariant(config, random)) {
            ++a;
            EXPECT_EQ(config, &setting.variantConfigs[0]);
            EXPECT_EQ(data->VariantName(), "LogicA");
        } else {
            EXPECT_EQ(data->VariantName(), "Default");
        }
    }
    // About 50 * 100 / 101 = 49.5 hits are expected, so 35 leaves a wide margin.
    EXPECT_GT(a, 35);
    EXPECT_EQ(data->VariantVersion(), 3);
}

TEST_F(GameVariantTest, DrawsFollowTheWeights) {
    struct Case {
        int defaultWeight, a, b;
    };
    for (const Case c : {Case{100, 100, 0}, Case{100, 100, 50}, Case{0, 30, 70}, Case{10, 0, 90}}) {
        setting.defaultVariantWeight = c.defaultWeight;
        setting.variantConfigs[0].weight = c.a;
        setting.variantConfigs[1].weight = c.b;
        constexpr int kDraws = 30000;
        int counts[3] = {};
        random.Seed(7);
        for (int i = 0; i < kDraws; ++i) {
            // Without this reset, the rounds after the first would recall the saved name and the
            // counts would show one outcome.
            data->VariantVersion(0);
            const VariantConfig* config = nullptr;
            setting.CheckIsUseVariant(config, random);
            // Slot 0 counts the default game, slot 1 logic A and slot 2 logic B, the same order as
            // in expected.
            ++counts[config ? (config->logic == GameVariantLogic::A ? 1 : 2) : 0];
        }
        // Out of total + 1 outcomes the default game holds its weight + 1, each variant its weight.
        const double outcomes = c.defaultWeight + c.a + c.b + 1;
        // For 100/100/50 this gives 101/251 = 0.402, 100/251 = 0.398 and 50/251 = 0.199. With
        // 30000 draws the standard error stays below 0.003, so the tolerance of 0.01 is more than
        // three of them.
        const double expected[3] = {(c.defaultWeight + 1) / outcomes, c.a / outcomes, c.b / outcomes};
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(counts[k] / double(kDraws), expected[k], 0.01)
                << "outcome " << k << " of case " << c.defaultWeight << "/" << c.a << "/" << c.b;
        // The tolerance alone would accept up to 300 draws of a variant with weight 0, so this
        // case is checked exactly.
        if (c.b == 0) {
            EXPECT_EQ(counts[2], 0) << "weight 0 is never drawn";
        }
    }
}

TEST_F(GameVariantTest, TheSameSeedGivesTheSameAssignment) {
    // Uses a generator of its own, so the result depends on the seed alone, and resets the version
    // so that the name left by the previous call is not recalled.
    auto assign = [&](std::uint32_t seed) {
        data->VariantVersion(0);
        math::Random r(seed);
        const VariantConfig* config = nullptr;
        setting.CheckIsUseVariant(config, r);
        return data->VariantName();
    };
    for (std::uint32_t seed : {1u, 2u, 99u})
        EXPECT_EQ(assign(seed), assign(seed));
}

TEST_F(GameVariantTest, ProblemsNameRepeatedAndDefaultNames) {
    EXPECT_TRUE(setting.Problems().empty());
    // The fixture already holds elements 0 and 1, so the three added here are reported as 2, 3 and
    // 4. The last one breaks two rules and gives two messages, weight before folder.
    setting.variantConfigs.push_back({"LogicA", "Other", GameVariantLogic::B, 10});
    setting.variantConfigs.push_back({"Default", "D", GameVariantLogic::A, 10});
    setting.variantConfigs.push_back({"X", "", GameVariantLogic::A, -1});
    EXPECT_EQ(setting.Problems(),
              (std::vector<std::string>{
                  "variantConfigs[2].name: \"LogicA\" is used by an earlier variant",
                  "variantConfigs[3].name: \"Default\" is the default game's saved name, not a variant's",
                  "variantConfigs[4].weight: -1 is negative",
                  "variantConfigs[4].folder: empty",
              }));
}

TEST_F(GameVariantTest, WithoutAVariantEveryPathIsInTheGameFolder) {
    EXPECT_EQ(GameVariantSystem::CurrentLogic(), GameVariantLogic::Default);
    EXPECT_EQ(GameVariantSystem::GetVariantSceneAssetPath("Lv1"), "Assets/Game/Scene/Lv1.scene");
    // A system created with a null config answers like having no system at all, which the two
    // checks above cover.
    SystemBase::Create<GameVariantSystem>(nullptr);
    EXPECT_EQ(GameVariantSystem::CurrentLogic(), GameVariantLogic::Default);
    EXPECT_EQ(GameVariantSystem::GetVariantEntityAssetPath("Car/Car01"),
              "Assets/Game/Entity/Car/Car01.prefab");
    EXPECT_EQ(GameVariantSystem::Get()->VariantAssetDataPath(), "");
}

TEST_F(GameVariantTest, AVariantOverridesExactlyTheAssetsItLists) {
    auto* system = SystemBase::Create<GameVariantSystem>(&setting.variantConfigs[0]);
    EXPECT_EQ(GameVariantSystem::CurrentLogic(), GameVariantLogic::A);
    EXPECT_EQ(system->VariantAssetDataPath(), "Assets/Game/Variants/LogicA/VariantAssetData.asset");
    // Before its list is loaded nothing is overridden.
    EXPECT_EQ(GameVariantSystem::GetVariantEntityAssetPath("Car/Car01"),
              "Assets/Game/Entity/Car/Car01.prefab");
    auto assets = std::make_shared<VariantAssetData>();
    assets->variantAssetPaths = {"Entity/Car/Car01.prefab", "UI/Sprites/Coin.sprite",
                                 "Setting/GameSetting.asset", "Scene/Lv2.scene", "UI/Form/HomeForm.prefab"};
    // Init empties the public list, so the paths must be filled in before it. Lookups work from
    // what Init took over, as the overrides found below show.
    assets->Init();
    EXPECT_TRUE(assets->variantAssetPaths.empty());
    system->SetVariantAssetData(assets);
    struct Case {
        std::string path, expected;
    };
    // The listed paths are relative to the game folder. "Car/Car01" becomes
    // "Entity/Car/Car01.prefab", is found in the list and gets the variant's root; "Car/Car02" is
    // not listed and keeps "Assets/Game/".
    const Case cases[] = {
        {GameVariantSystem::GetVariantEntityAssetPath("Car/Car01"),
         "Assets/Game/Variants/LogicA/Entity/Car/Car01.prefab"},
        {GameVariantSystem::GetVariantEntityAssetPath("Car/Car02"), "Assets/Game/Entity/Car/Car02.prefab"},
        {GameVariantSystem::GetVariantUISpriteAssetPath("Coin"),
         "Assets/Game/Variants/LogicA/UI/Sprites/Coin.sprite"},
        {GameVariantSystem::GetVariantUIFormAssetPath("HomeForm"),
         "Assets/Game/Variants/LogicA/UI/Form/HomeForm.prefab"},
        {GameVariantSystem::GetVariantSceneAssetPath("Lv2"), "Assets/Game/Variants/LogicA/Scene/Lv2.scene"},
        {GameVariantSystem::GetVariantSceneAssetPath("Lv1"), "Assets/Game/Scene/Lv1.scene"},
        {GameVariantSystem::GetVariantCommonAssetPath("Setting/GameSetting.asset"),
         "Assets/Game/Variants/LogicA/Setting/GameSetting.asset"},
        // Case-sensitive, and an empty path is never a variant's.
        {GameVariantSystem::GetVariantCommonAssetPath("setting/GameSetting.asset"),
         "Assets/Game/setting/GameSetting.asset"},
        {GameVariantSystem::FindVariantPath(""), "Assets/Game/"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.path, c.expected);
    EXPECT_FALSE(assets->ContainAsset(""));
}

} // namespace
