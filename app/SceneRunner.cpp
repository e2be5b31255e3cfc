/*
 * Tests whether a scene name is made of plain characters only, and registers the component and
 * asset types that scenes may use.
 */
#include "app/SceneRunner.h"

#include "app/gallery/GalleryWidgets.h"
#include "app/gallery/GameWidgetsDemo.h"
#include "platform/asset/TypeRegistry.h"
#include "platform/engine/Camera.h"
#include "platform/render/RenderAssets.h"
#include "platform/ui/UiAssets.h"

namespace app {

bool IsPlainSceneName(const std::string& name) {
    if (name.empty() || name.size() > 64) return false;
    for (char c : name) {
        // '.' and '/' fall outside these ranges, so "../x" is refused at its first character;
        // letters beyond ASCII are refused too.
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

void RegisterSceneTypes() {
    // Registering a class again under the same name is harmless.
    asset::TypeRegistry::RegisterComponent<engine::Camera>("Camera");
    ui::RegisterUiTypes();
    render::RegisterAssetTypes();
    gallery::RegisterTypes();
    gallery::RegisterGameWidgetTypes();
}

} // namespace app
