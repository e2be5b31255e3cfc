/*
 * Opens a form from a prefab file in a scratch asset folder and follows it from the queued load to
 * the awaiting caller, then covers the failing opens and the gray material. The fixture points the
 * asset root at a folder of its own, so a test writes the file it needs before it asks for it.
 * Nothing moves by itself: a load or open ends only after frames are run by hand, two for each in
 * these tests. The element and the form write into one shared journal, and the tests read the
 * order of calls from it.
 */
#include "game/ui/FormOpenFailedException.h"
#include "game/ui/UITypes.h"
#include "game/ui/UIUtility.h"
#include "platform/app/PrefabUIFormTemplateLoader.h"
#include "platform/app/ResourceComponent.h"
#include "platform/app/UIForm.h"
#include "platform/app/UIGroup.h"
#include "platform/asset/AssetDatabase.h"
#include "platform/asset/AssetPath.h"
#include "platform/asset/TypeRegistry.h"
#include "platform/engine/FieldVisitor.h"
#include "platform/engine/Material.h"
#include "platform/ui/Image.h"
#include "tests/game/ui/UIFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

using Game::UI::UIUtility;
using GameTest::journal;

namespace {

// An element that notes its calls.
class CountingElement final : public Game::UI::StaticUIElement {
public:
    // Written once for each instance, so a second "badge.init" in the journal would mean that the
    // form was built anew instead of reused.
    void OnInit(const fw::UserData& userData) override {
        StaticUIElement::OnInit(userData);
        journal.push_back("badge.init");
    }
    void OnOpen(const fw::UserData&) override { journal.push_back("badge.open"); }
    void OnClose() override { journal.push_back("badge.close"); }
};

// A form whose template is a file: a title field and one element.
class EndToEndForm final : public Game::UI::FormLogic<EndToEndForm> {
public:
    static constexpr int FormDepth = Game::UI::UiDepth::Common;
    std::string title;

    // The name given here is the key under "fields" in the prefab. The base call keeps the
    // inherited fields, such as allStaticElements, readable from the same object.
    void Visit(engine::FieldVisitor& visitor) override {
        FormLogic::Visit(visitor);
        visitor.Field("title", title);
    }
    // The entry is made after the base call, so "badge.open" comes before "form.open" in the
    // journal.
    void OnOpen(const fw::UserData& userData) override {
        FormLogic::OnOpen(userData);
        journal.push_back("form.open " + title);
    }
};

class FormEndToEndTest : public GameTest::UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        // The clock count gives each run its own folder name, so files left by an aborted run are
        // not picked up.
        root = std::filesystem::temp_directory_path() /
               ("gr_forms_" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
        std::filesystem::create_directories(root / "Game/UI/Form");
        asset::AssetPath::SetRoot(root.string());
        // Assets cached under the former root could otherwise answer for the same relative path.
        asset::AssetDatabase::UnloadAll();
        Game::UI::RegisterUITypes();
        asset::TypeRegistry::RegisterComponent<EndToEndForm>("EndToEndForm");
        asset::TypeRegistry::RegisterComponent<CountingElement>("CountingElement");
        frameworkObject->AddComponent<fw::ResourceComponent>();
        ui->SetTemplateLoader(&files);
        journal.clear();
    }
    void TearDown() override {
        asset::AssetDatabase::UnloadAll();
        asset::AssetPath::SetRoot({});
        UIFixture::TearDown();
        // Comes last, when the cache is empty and the asset root no longer points into the folder.
        std::filesystem::remove_all(root);
    }
    void Write(const std::string& relative, const std::string& text) {
        // The temporary stream closes at the end of the statement, so the text is on disk before a
        // load starts. The parent folder must exist already, because a stream that fails to open
        // reports nothing here.
        std::ofstream(root / relative, std::ios::binary) << text;
    }

    std::filesystem::path root;
    // The UI component is given the address of this loader. As a fixture member it lives until
    // after TearDown.
    fw::PrefabUIFormTemplateLoader files;
};

TEST_F(FormEndToEndTest, AFormTemplateFileOpensClosesAndOpensAgain) {
    // The form refers to its element by the child's object name, so "Badge" has to match in both
    // places.
    Write("Game/UI/Form/EndToEndForm.prefab", R"({"root": {
        "name": "EndToEndForm",
        "components": [
            {"type": "GameUIForm"},
            {"type": "EndToEndForm", "fields": {"title": "hello", "allStaticElements": ["Badge"]}}
        ],
        "children": [{"name": "Badge", "components": [{"type": "CountingElement"}]}]
    }})");

    auto open = UIUtility::OpenFormAsync<EndToEndForm>(EndToEndForm::UniqueId());
    RunFrame(); // the resource component answers; the framework queues its success event
    // Instanced and in its group, but hidden until its open step runs.
    ASSERT_EQ(ui->GetUIGroup("3")->UIFormCount(), 1);
    EXPECT_FALSE(ui->GetUIGroup("3")->CurrentUIForm()->gameObject()->activeSelf());
    EXPECT_EQ(journal, std::vector<std::string>{"badge.init"});
    RunFrame(); // the event is delivered and the form opens; the awaiting caller sees it
    ASSERT_TRUE(open.IsCompletedSuccessfully());
    EndToEndForm* form = open.Result();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(journal, (std::vector<std::string>{"badge.init", "badge.open", "form.open hello"}));
    EXPECT_EQ(form->Form()->Group(), ui->GetUIGroup("3"));
    EXPECT_TRUE(form->gameObject()->activeInHierarchy());

    journal.clear();
    // Closing needs no frame: the journal and the group are checked right after the call. The
    // object is only deactivated, which keeps `form` valid for the checks below.
    UIUtility::CloseForm(EndToEndForm::UniqueId());
    EXPECT_EQ(journal, std::vector<std::string>{"badge.close"});
    EXPECT_FALSE(form->gameObject()->activeSelf());
    EXPECT_EQ(ui->GetUIGroup("3")->UIFormCount(), 0);

    journal.clear();
    auto again = UIUtility::OpenFormAsync<EndToEndForm>(EndToEndForm::UniqueId());
    RunFrame();
    RunFrame();
    ASSERT_TRUE(again.IsCompletedSuccessfully());
    EXPECT_EQ(again.Result(), form); // the kept instance, without a second init
    EXPECT_EQ(journal, (std::vector<std::string>{"badge.open", "form.open hello"}));
}

TEST_F(FormEndToEndTest, AMissingOrBrokenTemplateFileFailsTheAwaitingCallerNamingTheFile) {
    // No file has been written yet, so this open has nothing to load.
    auto missing = UIUtility::OpenFormAsync(EndToEndForm::UniqueId());
    RunFrame();
    RunFrame();
    ASSERT_TRUE(missing.IsFaulted());
    try {
        // Result() throws the stored error again. Its message names the path from "Assets/" down,
        // not the place of the scratch folder.
        missing.Result();
    } catch (const Game::UI::FormOpenFailedException& error) {
        EXPECT_NE(std::string(error.what()).find("Assets/Game/UI/Form/EndToEndForm.prefab"),
                  std::string::npos)
            << error.what();
    }
    // A failed open leaves nothing pending under the id, which is then asked for again below.
    EXPECT_FALSE(UIUtility::IsFormOpenedOrOpening(EndToEndForm::UniqueId()));

    asset::AssetDatabase::UnloadAll();
    // This file parses as JSON but gives a number to a string field, so the failure comes from
    // filling the field and has to name it.
    Write("Game/UI/Form/EndToEndForm.prefab", R"({"root": {"name": "EndToEndForm",
        "components": [{"type": "EndToEndForm", "fields": {"title": 5}}]}})");
    auto broken = UIUtility::OpenFormAsync(EndToEndForm::UniqueId());
    RunFrame();
    RunFrame();
    ASSERT_TRUE(broken.IsFaulted());
    try {
        broken.Result();
    } catch (const Game::UI::FormOpenFailedException& error) {
        EXPECT_NE(std::string(error.what()).find("title"), std::string::npos) << error.what();
    }
    EXPECT_FALSE(UIUtility::IsFormOpenedOrOpening(EndToEndForm::UniqueId()));
}

TEST_F(FormEndToEndTest, GrayMaterialLoadsFromTheGameFolderAndGraysGraphicsOnlyOnceLoaded) {
    auto* icon = engine::GameObject::Create("Icon", launch)->AddComponent<ui::Image>();
    // Missing: the load ends, nothing is grayed.
    auto missing = UIUtility::LoadGrayMaterialAsync();
    RunFrame();
    RunFrame();
    // Unlike a form, a missing material is no error for the caller: the load completes and SetGray
    // simply has no effect.
    ASSERT_TRUE(missing.IsCompletedSuccessfully());
    UIUtility::SetGray(icon, true);
    EXPECT_EQ(icon->material(), nullptr);

    // Skips instead of replacing a loader that is already there, since a registration would
    // outlast this test.
    if (asset::AssetDatabase::HasLoader(".mat"))
        GTEST_SKIP() << "the renderer's material format is tested there";
    // The stub ignores the file's bytes, so the "{}" written below is enough; the file only has to
    // exist.
    asset::AssetDatabase::RegisterLoader<engine::Material>(
        ".mat", [](const asset::LoadContext&) { return std::make_shared<engine::Material>("UIGray"); });
    std::filesystem::create_directories(root / "Game/Shader");
    Write("Game/Shader/UIGray.mat", "{}");
    auto loaded = UIUtility::LoadGrayMaterialAsync();
    RunFrame();
    RunFrame();
    ASSERT_TRUE(loaded.IsCompletedSuccessfully());
    ASSERT_NE(UIUtility::GrayMaterial(), nullptr);
    UIUtility::SetGray(icon, true);
    EXPECT_EQ(icon->material(), UIUtility::GrayMaterial());
    // Turning gray off puts back a null material, the state the image started in.
    UIUtility::SetGray(icon, false);
    EXPECT_EQ(icon->material(), nullptr);
}

} // namespace
