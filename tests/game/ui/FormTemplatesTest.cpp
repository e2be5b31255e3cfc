#include "game/ui/UITypes.h"
#include "game/ui/UIUtility.h"
#include "game/ui/forms/BlackForm.h"
#include "game/ui/widgets/EmptyButton.h"
#include "platform/app/PrefabUIFormTemplateLoader.h"
#include "platform/app/ResourceComponent.h"
#include "platform/app/UIForm.h"
#include "platform/app/UIGroup.h"
#include "platform/asset/AssetDatabase.h"
#include "platform/asset/AssetPath.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiAssets.h"
#include "tests/game/ui/UIFixture.h"

#include <gtest/gtest.h>

using Game::UI::BlackForm;
using Game::UI::UIUtility;

namespace {

// The game's own form templates under assets/Game/UI/Form, opened as the game opens them.
class FormTemplatesTest : public GameTest::UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        asset::AssetPath::SetRoot({});
        asset::AssetDatabase::UnloadAll();
        ui::RegisterUiTypes();
        Game::UI::RegisterUITypes();
        frameworkObject->AddComponent<fw::ResourceComponent>();
        ui->SetTemplateLoader(&files);
    }
    void TearDown() override {
        asset::AssetDatabase::UnloadAll();
        UIFixture::TearDown();
    }

    fw::PrefabUIFormTemplateLoader files;
};

TEST_F(FormTemplatesTest, BlackFormOpensOnTopWithItsMaskHiddenAndItsBlockerOff) {
    auto open = UIUtility::OpenFormAsync<BlackForm>(BlackForm::UniqueId());
    RunFrame();
    RunFrame();
    ASSERT_TRUE(open.IsCompletedSuccessfully());
    BlackForm* black = open.Result();
    ASSERT_NE(black, nullptr);
    EXPECT_EQ(black->Form()->Group()->Name(), "7");
    ASSERT_NE(black->Canvas(), nullptr);
    EXPECT_EQ(black->Canvas()->renderMode(), ui::RenderMode::ScreenSpaceCamera);
    EXPECT_EQ(black->SortingOrder(), 7100);
    ASSERT_NE(black->blackImage.get(), nullptr);
    ASSERT_NE(black->blockObject.get(), nullptr);
    EXPECT_FALSE(black->blackImage->enabled());
    EXPECT_FALSE(black->blockObject->activeSelf());

    UIUtility::ShowBlackMask(0.0f);
    EXPECT_TRUE(black->blackImage->enabled());
    EXPECT_EQ(black->blackImage->color(), math::Color(0, 0, 0, 1));
    UIUtility::EnableFullScreenUIBlock(true);
    EXPECT_TRUE(black->blockObject->activeSelf());
    // The blocker is an invisible graphic that takes every pointer.
    auto* blocker = black->blockObject->GetComponent<Game::UI::EmptyButton>();
    ASSERT_NE(blocker, nullptr);
    EXPECT_TRUE(blocker->raycastTarget());
}

} // namespace
