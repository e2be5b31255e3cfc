#include "platform/engine/DataFile.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <system_error>

#include <fcntl.h>
#include <signal.h>
#include <sys/uio.h>
#include <unistd.h>

namespace engine {
namespace {

[[noreturn]] void Fail(const std::string& what, const std::string& path, int error) {
    throw std::runtime_error(what + " " + path + ": " + std::strerror(error));
}

// Closes the descriptor on every path out, so a failed write leaks nothing.
struct Descriptor {
    int fd = -1;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
    int Release() {
        const int released = fd;
        fd = -1;
        return released;
    }
};

void WriteAll(int fd, const std::uint8_t* data, std::size_t size, const std::string& path) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            Fail("cannot write", path, errno);
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
}

} // namespace

void DataFile::WriteAtomically(const std::string& path, std::span<const std::uint8_t> bytes) {
    // One temporary file per process: two copies of the game sharing a data folder must not write
    // into the same temporary file.
    // The names are kept strings: the game's autosave runs during races.
    thread_local std::string temporary;
    thread_local std::string folder;
    char pid[24];
    const auto pidEnd = std::to_chars(pid, pid + sizeof pid, static_cast<long>(::getpid())).ptr;
    temporary.assign(path);
    temporary += ".tmp.";
    temporary.append(pid, pidEnd);
    {
        Descriptor file{::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644)};
        if (file.fd < 0) Fail("cannot create", temporary, errno);
        WriteAll(file.fd, bytes.data(), bytes.size(), temporary);
        if (::fsync(file.fd) != 0) Fail("cannot flush", temporary, errno);
        if (::close(file.Release()) != 0) Fail("cannot close", temporary, errno);
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        Fail("cannot replace", path, error);
    }
    // The rename is in the folder's entry list: flush that too. A folder that cannot be opened for
    // it (some file systems) still holds the new file; only the power-cut guarantee is weaker.
    // The folder is the path up to its last slash ("." without one, "/" for a file at the root).
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        folder.assign(".");
    else
        folder.assign(path, 0, slash == 0 ? 1 : slash);
    Descriptor dir{::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (dir.fd >= 0) ::fsync(dir.fd);
}

int DataFile::RemoveStaleTemporaries(const std::string& path) {
    const std::filesystem::path target(path);
    const std::filesystem::path parent =
        target.parent_path().empty() ? std::filesystem::path(".") : target.parent_path();
    const std::string prefix = target.filename().string() + ".tmp.";
    int removed = 0;
    std::error_code error;
    for (std::filesystem::directory_iterator it(parent, error), end; !error && it != end;
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        const std::string digits = name.substr(prefix.size());
        if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos ||
            digits.size() > 9)
            continue;
        const auto pid = static_cast<pid_t>(std::stol(digits));
        // Signal 0 asks only whether the process exists; EPERM means it does (another user's).
        if (pid <= 0 || ::kill(pid, 0) == 0 || errno != ESRCH) continue;
        std::error_code ignored;
        if (std::filesystem::remove(it->path(), ignored)) ++removed;
    }
    return removed;
}

std::optional<std::vector<std::uint8_t>> DataFile::ReadAll(const std::string& path) {
    std::error_code error;
    if (!std::filesystem::exists(path, error)) {
        if (error && error != std::errc::no_such_file_or_directory)
            Fail("cannot look at", path, error.value());
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) Fail("cannot open", path, errno);
    std::vector<std::uint8_t> bytes;
    char buffer[4096];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0)
        bytes.insert(bytes.end(), buffer, buffer + in.gcount());
    if (in.bad()) Fail("cannot read", path, errno);
    return bytes;
}

bool DataFile::Move(const std::string& path, const std::string& newPath, std::string& error) {
    if (::rename(path.c_str(), newPath.c_str()) == 0) return true;
    error = std::strerror(errno);
    return false;
}

void DataFile::AppendLine(const std::string& path, std::string_view line) {
    Descriptor file{::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644)};
    if (file.fd < 0) Fail("cannot open", path, errno);
    // One write call for the line and its newline, so lines of two writers do not interleave,
    // without copying the line (analytics lines are appended during races).
    char newline = '\n';
    iovec parts[2] = {{const_cast<char*>(line.data()), line.size()}, {&newline, 1}};
    ssize_t written;
    do
        written = ::writev(file.fd, parts, 2);
    while (written < 0 && errno == EINTR);
    if (written < 0) Fail("cannot write", path, errno);
    // A short write (a full disk, a signal) finishes with plain writes.
    const std::size_t done = static_cast<std::size_t>(written);
    if (done < line.size())
        WriteAll(file.fd, reinterpret_cast<const std::uint8_t*>(line.data()) + done, line.size() - done,
                 path);
    if (done <= line.size()) WriteAll(file.fd, reinterpret_cast<const std::uint8_t*>(&newline), 1, path);
}

} // namespace engine
