#pragma once
// Whole-file reads and crash-safe whole-file writes on POSIX.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <system_error>
#include <vector>

namespace engine {

// Raised for every file-system failure; carries the errno-based code.
class FileError : public std::system_error {
public:
    FileError(int err, const std::string& what) : std::system_error(err, std::generic_category(), what) {}
};

class DiskFile {
public:
    // Whether a non-directory entry exists at `path` (symbolic links followed).
    static bool Exists(const std::string& path);

    // Replaces the file at `path` with `bytes` so that a crash or a failure never
    // leaves a half-written file: the bytes go to a temporary file in the same
    // folder, which is flushed to disk and then renamed over the old one. On any
    // failure the temporary file is removed, the old file is left as it was, and
    // FileError is thrown. A replaced file keeps its permission bits; a new one
    // gets 0644.
    static void WriteAtomic(const std::string& path, std::span<const uint8_t> bytes);

    static constexpr std::size_t NoSizeLimit = std::numeric_limits<std::size_t>::max();

    // The whole content of an existing regular file, read until its end. Anything
    // else at `path` (a folder, a named pipe, a device, a socket) is refused without
    // being read, so a pipe cannot block the caller and a device cannot be read
    // until memory runs out; so is a file longer than `maxBytes`. Throws FileError
    // when the file is refused or cannot be opened or read.
    static std::vector<uint8_t> ReadAll(const std::string& path, std::size_t maxBytes = NoSizeLimit);

    // Removes the file; false when there was none. Other failures throw FileError.
    static bool Remove(const std::string& path);

    // Removes what WriteAtomic leaves behind when the process is killed between
    // creating its temporary file and renaming it: regular files named
    // "<path>.tmp-XXXXXX" in the folder of `path`. Call it before the first write of
    // the file, when no write of it can be under way. Gives the names removed;
    // failures are skipped (the next start tries again).
    static std::vector<std::string> RemoveStaleTemporaries(const std::string& path);
};

}  // namespace engine
