// Loads every asset under assets/Game/, builds every scene and template (inactive, so nothing
// runs) and resolves every reference; prints each fault with its file, object path and field and
// exits 1 when there is any.
//
//     validate-assets [--root DIR]      DIR holds Game/ (default: the usual content root)

#include "app/SceneRunner.h"
#include "app/camerarig/CameraRigDemo.h"
#include "app/showcase/ShowcaseScene.h"
#include "game/AssetTypes.h"
#include "platform/asset/AssetChecks.h"
#include "platform/asset/AssetDatabase.h"
#include "platform/asset/AssetError.h"
#include "platform/asset/AssetFile.h"
#include "platform/asset/AssetPath.h"
#include "platform/asset/SceneAsset.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Scene.h"

#include <cstdio>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Files that sit beside the content for people, not for the game.
bool IsNote(std::string_view path) { return asset::AssetPath::Extension(path) == ".md"; }

// One asset: load it, run its type's own rules (asset::AssetChecks) and, for scenes and templates,
// build it once. Every fault found, or nothing.
std::vector<std::string> Check(const std::string& path) {
    try {
        const asset::LoadedAsset loaded = asset::AssetDatabase::Load(path);
        std::vector<std::string> faults = asset::AssetChecks::Run(loaded, path);
        if (auto prefab = loaded.As<asset::Prefab>()) {
            prefab->Instantiate(nullptr, engine::Scene::Create("validate"), false);
        } else if (auto scene = loaded.As<asset::SceneAsset>()) {
            scene->Build(*engine::Scene::Create("validate"), false);
        }
        engine::Runtime::Reset();
        return faults;
    } catch (const std::exception& e) {
        engine::Runtime::Reset();
        return {e.what()};
    }
}

} // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--root" && i + 1 < argc) {
            asset::AssetPath::SetRoot(argv[++i]);
        } else {
            std::fprintf(stderr, "usage: validate-assets [--root DIR]\n");
            return 2;
        }
    }
    Game::RegisterAssetTypes();
    // The demo scenes' own behaviours (the widget gallery, the showcase) live beside the game binary.
    app::RegisterSceneTypes();
    app::RegisterShowcaseTypes();
    app::RegisterCameraRigTypes();

    std::vector<std::string> files;
    try {
        files = asset::AssetFile::List("Assets/Game");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "validate-assets: %s\n", e.what());
        return 1;
    }
    int checked = 0;
    int faults = 0;
    for (const std::string& path : files) {
        if (IsNote(path)) continue;
        ++checked;
        for (const std::string& fault : Check(path)) {
            ++faults;
            std::printf("FAULT %s\n", fault.c_str());
        }
    }
    std::printf("validate-assets: %d assets under %s/Game checked, %d faults\n", checked,
                asset::AssetPath::Root().c_str(), faults);
    return faults == 0 ? 0 : 1;
}
