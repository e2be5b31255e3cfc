#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Whole-file reads and writes in the data folder (the save file, the analytics logs). The game never
// opens these files itself, so the atomic replacement lives in one place.
class DataFile {
public:
    // Replaces `path` with `bytes` so that the file always holds either its old or its new content,
    // whenever the process dies: the bytes go to `path` + ".tmp." + the process id in the same folder, are
    // flushed to the disk, and the temporary file is renamed over `path` (then the folder is flushed, so the
    // rename itself survives a power cut). Throws std::runtime_error naming the file and the OS
    // error when any step fails; `path` is untouched then.
    static void WriteAtomically(const std::string& path, std::span<const std::uint8_t> bytes);

    // Removes the temporary files that writes of `path` left behind when their process died in
    // the middle (`path` + ".tmp." + a process id that no longer runs); a running process's file
    // is left alone. Returns how many were removed. Never throws.
    static int RemoveStaleTemporaries(const std::string& path);

    // The whole file; nullopt when there is no such file. Throws std::runtime_error naming the file
    // when it exists but cannot be read.
    static std::optional<std::vector<std::uint8_t>> ReadAll(const std::string& path);

    // Moves `path` to `newPath`, replacing what is there. Returns false and fills `error` when the
    // OS refuses.
    static bool Move(const std::string& path, const std::string& newPath, std::string& error);

    // Appends `line` and a newline, creating the file when it is missing. Throws std::runtime_error
    // naming the file when it cannot be written.
    static void AppendLine(const std::string& path, std::string_view line);
};

} // namespace engine
