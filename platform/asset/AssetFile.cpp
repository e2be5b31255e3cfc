/*
 * Reads, writes, probes and lists content files, with AssetPath deciding which disk file an asset
 * path stands for. Reading and writing hold the SDL stream in a unique_ptr, so a throw halfway
 * still closes it; listing walks std::filesystem instead. Failures surface as AssetErrors that
 * carry the asset path rather than the disk path. Nothing is kept between calls.
 */
#include "platform/asset/AssetFile.h"

#include "platform/asset/AssetError.h"
#include "platform/asset/AssetPath.h"

#include <SDL.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <system_error>

namespace asset {

namespace {

// Puts SDL's own message in brackets after the caller's wording, then clears it so that it cannot
// turn up in the report of a later, unrelated failure.
AssetError FileError(std::string_view assetPath, std::string_view what) {
    std::string problem(what);
    const char* sdl = SDL_GetError();
    if (sdl && *sdl) {
        problem += " (";
        problem += sdl;
        problem += ")";
    }
    SDL_ClearError();
    return AssetError({std::string(assetPath), {}, {}}, problem);
}

struct RWopsCloser {
    void operator()(SDL_RWops* rw) const {
        if (rw) SDL_RWclose(rw);
    }
};

} // namespace

bool AssetFile::Exists(std::string_view assetPath) {
    // Checked first because ToFilePath throws on a malformed path, while this question is answered
    // with false.
    if (!AssetPath::IsValid(assetPath)) return false;
    SDL_RWops* rw = SDL_RWFromFile(AssetPath::ToFilePath(assetPath).c_str(), "rb");
    if (!rw) {
        SDL_ClearError();
        return false;
    }
    SDL_RWclose(rw);
    return true;
}

std::string AssetFile::ReadAll(std::string_view assetPath) {
    const std::string file = AssetPath::ToFilePath(assetPath);
    std::unique_ptr<SDL_RWops, RWopsCloser> rw(SDL_RWFromFile(file.c_str(), "rb"));
    if (!rw) throw FileError(assetPath, "no such asset file");
    // A size of zero or below goes to the chunk loop, which ends at once on an empty file and
    // gives an empty string.
    const Sint64 size = SDL_RWsize(rw.get());
    std::string bytes;
    if (size > 0) {
        bytes.resize(static_cast<std::size_t>(size));
        std::size_t done = 0;
        // One read may deliver less than was asked for, so the loop goes on from `done` until the
        // buffer is full.
        while (done < bytes.size()) {
            const std::size_t got = SDL_RWread(rw.get(), bytes.data() + done, 1, bytes.size() - done);
            if (got == 0) throw FileError(assetPath, "the file could not be read to its end");
            done += got;
        }
    } else {
        // Streams that cannot tell their size up front.
        char chunk[4096];
        std::size_t got;
        while ((got = SDL_RWread(rw.get(), chunk, 1, sizeof chunk)) > 0)
            bytes.append(chunk, got);
    }
    return bytes;
}

void AssetFile::WriteAll(std::string_view assetPath, std::string_view bytes) {
    const std::string file = AssetPath::ToFilePath(assetPath);
    std::unique_ptr<SDL_RWops, RWopsCloser> rw(SDL_RWFromFile(file.c_str(), "wb"));
    if (!rw) throw FileError(assetPath, "the file could not be created");
    if (!bytes.empty() && SDL_RWwrite(rw.get(), bytes.data(), 1, bytes.size()) != bytes.size())
        throw FileError(assetPath, "the file could not be written");
    // Closing can still fail when buffered bytes are flushed, so its result is checked. release()
    // gives up ownership first; otherwise the deleter would close the stream a second time.
    if (SDL_RWclose(rw.release()) != 0) throw FileError(assetPath, "the file could not be closed");
}

std::vector<std::string> AssetFile::List(std::string_view assetFolder) {
    namespace fs = std::filesystem;
    std::vector<std::string> out;
    std::error_code ec;
    const fs::path folder(AssetPath::ToFilePath(assetFolder));
    if (!fs::exists(folder, ec)) return out;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        std::string relative = it->path().lexically_relative(folder).generic_string();
        // The folder is joined with a slash, so it is passed without one at its end: "Assets/Game"
        // and "Entity/Car.prefab" give "Assets/Game/Entity/Car.prefab".
        out.push_back(std::string(assetFolder) + "/" + relative);
    }
    if (ec)
        throw AssetError({std::string(assetFolder), {}, {}},
                         "the folder could not be listed: " + ec.message());
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace asset
