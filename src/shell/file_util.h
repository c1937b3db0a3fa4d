#pragma once
// Whole-file operations on full paths. Every file-system failure reaches the
// caller as an exception (engine::FileError, a std::system_error).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class FileUtil {
public:
    FileUtil() = default;

    // Whether a file (not a folder) exists at the path.
    static bool IxExistFile(const std::string& filename);
    // False when there is no such file; otherwise deletes it and gives true.
    static bool DeleteFile(const std::string& filename);
    // Replaces the file with exactly `bytes`. The write is atomic: on failure the
    // old file is left untouched and the error is thrown.
    static void Write(const std::string& filename, const std::vector<uint8_t>& bytes);
    // The whole file; nothing (nullopt) for an empty file. Throws when the file is
    // missing or cannot be read.
    static std::optional<std::vector<uint8_t>> Read(const std::string& filename);
    // Writes the text's UTF-8 bytes (atomically, as Write).
    static void WriteText(const std::string& filename, const std::string& text);
    // The whole file as UTF-8 text. A UTF-8 byte-order mark is dropped; a file
    // that starts with a UTF-16 byte-order mark is converted from UTF-16.
    static std::string ReadText(const std::string& filename);
};
