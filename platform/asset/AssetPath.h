#pragma once

#include <string>
#include <string_view>

namespace asset {

// Maps the game's asset paths ("Assets/Game/Setting/GameSetting.asset") onto files under the
// content root (the repository's or the installed game's `assets/` folder, which holds `Game/`).
//
// The root is, in this order: the one set with SetRoot (tools, tests); the GR_ASSETS environment
// variable; an `assets` folder next to the executable or up to three folders above it (the build
// tree sits inside the source tree); the source tree this binary was built from.
class AssetPath {
public:
    static constexpr std::string_view kPrefix = "Assets/";

    static const std::string& Root();
    // An empty root goes back to the search above.
    static void SetRoot(std::string_view root);

    // True for "Assets/..." paths made of plain names: no "..", ".", empty step, backslash or
    // drive; such a path cannot leave the content root whatever a data file says.
    static bool IsValid(std::string_view assetPath);
    // The file behind a valid asset path; throws AssetError naming the path otherwise.
    static std::string ToFilePath(std::string_view assetPath);
    // The asset path of a file under the root ("" when it is outside).
    static std::string FromFilePath(std::string_view filePath);

    // "Assets/Game/Entity/Car.prefab" -> ".prefab" ("" without a suffix).
    static std::string_view Extension(std::string_view assetPath);
};

} // namespace asset
