#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace asset {

// The one file layer for content: every asset file is read here, through SDL's RWops, which also
// read from an APK or an app bundle on the phone builds. Errors throw AssetError naming the path.
class AssetFile {
public:
    static bool Exists(std::string_view assetPath);
    // The whole file.
    static std::string ReadAll(std::string_view assetPath);
    // Writes the whole file (content tools); the folder must exist.
    static void WriteAll(std::string_view assetPath, std::string_view bytes);
    // Asset paths of the files below `assetFolder` ("Assets/Game"), sorted; desktop content tools
    // only, since a packaged build cannot list its bundle. A missing folder has no files.
    static std::vector<std::string> List(std::string_view assetFolder);
};

} // namespace asset
