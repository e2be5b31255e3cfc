#pragma once

#include "game/ui/UITypes.h"
#include "game/ui/UIUtility.h"
#include "platform/app/PrefabUIFormTemplateLoader.h"
#include "platform/app/ResourceComponent.h"
#include "platform/asset/AssetDatabase.h"
#include "platform/asset/AssetPath.h"
#include "platform/engine/Texture.h"
#include "platform/render/ImageFile.h"
#include "platform/ui/UiAssets.h"
#include "tests/game/ui/UIFixture.h"

#include <string>
#include <utility>

namespace GameTest {

// The game's own form templates under assets/Game/UI/Form, opened as the game opens them.
class FormTemplateFixture : public UIFixture {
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

    // Forms that draw sprites of the widget atlas need its picture, loaded as the game loads it.
    // Only the picture loader is added: loaders stay registered for the whole test program, and
    // some tests look for the absence of the renderer's material loader.
    static void RegisterPictureLoader() {
        asset::AssetDatabase::RegisterLoader<engine::Texture2D>(".png", [](const asset::LoadContext& c) {
            return render::LoadTextureFromMemory(reinterpret_cast<const unsigned char*>(c.bytes.data()),
                                                 c.bytes.size(), std::string(c.path));
        });
    }

    // Opens the template of form class T with `userData`; null when the open has not succeeded
    // within the two frames an open takes.
    template <class T>
    T* OpenGameForm(fw::UserData userData = {}) {
        auto open = Game::UI::UIUtility::OpenFormAsync<T>(T::UniqueId(), std::move(userData));
        RunFrame();
        RunFrame();
        return open.IsCompletedSuccessfully() ? open.Result() : nullptr;
    }

    fw::PrefabUIFormTemplateLoader files;
};

} // namespace GameTest
