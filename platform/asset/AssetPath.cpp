/*
 * Finds the content root and converts between asset paths and disk paths below it. ToFilePath lets
 * IsValid judge the path before joining it to Root(), and FromFilePath goes the opposite way. The
 * root sits in two function-local statics, one set by hand and one found by searching, without a
 * lock, so SetRoot must not run while another thread is using paths.
 */
#include "platform/asset/AssetPath.h"

#include "platform/asset/AssetError.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#ifndef GR_SOURCE_ASSETS
#define GR_SOURCE_ASSETS ""
#endif

namespace asset {

namespace fs = std::filesystem;

namespace {

// Being local to the function, the string is built on first use, so it is ready even for a call
// made during static initialisation.
std::string& ExplicitRoot() {
    static std::string root;
    return root;
}

bool IsFolder(const fs::path& p) {
    std::error_code ec;
    return fs::is_directory(p, ec);
}

std::string Search() {
    if (const char* env = std::getenv("GR_ASSETS"); env && *env) return env;
    if (char* base = SDL_GetBasePath()) {
        fs::path dir(base);
        SDL_free(base);
        // Tries at most four folders. The parent of a filesystem root is that root itself, which
        // is why an unchanged path ends the climb.
        for (int up = 0; up < 4 && !dir.empty(); ++up) {
            if (IsFolder(dir / "assets" / "Game")) return (dir / "assets").string();
            fs::path parent = dir.parent_path();
            if (parent == dir) break;
            dir = parent;
        }
    }
    return GR_SOURCE_ASSETS;
}

} // namespace

// The explicit root is looked at on every call, so SetRoot takes effect at once. A search result
// is kept, so changing GR_ASSETS after a successful search has no effect.
const std::string& AssetPath::Root() {
    static std::string found;
    if (!ExplicitRoot().empty()) return ExplicitRoot();
    if (found.empty()) found = Search();
    return found;
}

void AssetPath::SetRoot(std::string_view root) { ExplicitRoot() = root; }

bool AssetPath::IsValid(std::string_view assetPath) {
    if (assetPath.substr(0, kPrefix.size()) != kPrefix) return false;
    std::string_view rest = assetPath.substr(kPrefix.size());
    if (rest.empty()) return false;
    // Checks one step between slashes per round. "Assets/Game//Car.prefab" and "Assets/Game/" both
    // fail on an empty step.
    while (true) {
        const std::size_t slash = rest.find('/');
        const std::string_view step = rest.substr(0, slash);
        if (step.empty() || step == "." || step == "..") return false;
        if (step.find_first_of("\\:") != std::string_view::npos) return false;
        if (slash == std::string_view::npos) return true;
        rest = rest.substr(slash + 1);
    }
}

std::string AssetPath::ToFilePath(std::string_view assetPath) {
    if (!IsValid(assetPath))
        throw AssetError({std::string(assetPath), {}, {}},
                         "not an asset path (it must start with \"Assets/\" and name plain folders)");
    std::string file = Root();
    if (!file.empty() && file.back() != '/') file += '/';
    file += assetPath.substr(kPrefix.size());
    return file;
}

std::string AssetPath::FromFilePath(std::string_view filePath) {
    std::error_code ec;
    // Both sides are made canonical, so links and ".." steps do not spoil the comparison.
    const fs::path root = fs::weakly_canonical(fs::path(Root()), ec);
    const fs::path file = fs::weakly_canonical(fs::path(filePath), ec);
    const fs::path relative = file.lexically_relative(root);
    if (relative.empty() || *relative.begin() == "..") return {};
    return std::string(kPrefix) + relative.generic_string();
}

std::string_view AssetPath::Extension(std::string_view assetPath) {
    const std::size_t slash = assetPath.rfind('/');
    const std::size_t dot = assetPath.rfind('.');
    // A dot before the last slash belongs to a folder name: "Assets/v1.2/readme" has no extension.
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return {};
    return assetPath.substr(dot);
}

} // namespace asset
