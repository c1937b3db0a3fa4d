/*
 * Reads and writes whole files through the engine's disk layer, with byte and text forms. Reading
 * text looks at the leading bytes to choose between dropping a mark, converting from UTF-16 and
 * returning the bytes as they are. Errors are not caught here, so they travel on to the caller.
 */
#include "shell/file_util.h"

#include "engine/storage/disk_file.h"

namespace {

// Splits a code point into six-bit groups behind a lead byte that tells the length: 0x20AC becomes
// E2 82 AC. Surrogates are not checked here; the caller replaces them first.
void AppendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// UTF-16 (after its byte-order mark) to UTF-8; unpaired surrogates become U+FFFD.
std::string Utf16ToUtf8(const std::vector<uint8_t>& b, std::size_t start, bool bigEndian) {
    std::string out;
    out.reserve(b.size());
    auto unit = [&](std::size_t i) -> uint32_t {
        // Reads two bytes, so i + 1 must lie inside the buffer; both callers test this first. The
        // bytes 41 00 give 0x41 in little-endian order.
        return bigEndian ? (uint32_t{b[i]} << 8) | b[i + 1] : (uint32_t{b[i + 1]} << 8) | b[i];
    };
    std::size_t i = start;
    while (i + 1 < b.size()) {
        uint32_t u = unit(i);
        i += 2;
        if (u >= 0xD800 && u < 0xDC00) {
            if (i + 1 < b.size()) {
                uint32_t lo = unit(i);
                if (lo >= 0xDC00 && lo < 0xE000) {
                    i += 2;
                    // Each half carries ten bits above the 0x10000 base: D83D DE00 gives 0x10000 +
                    // 0xF400 + 0x200 = 0x1F600.
                    AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (lo - 0xDC00));
                    continue;
                }
            }
            // The unit after an unpaired high surrogate has not been consumed, so the next round
            // still converts it as a character of its own.
            AppendUtf8(out, 0xFFFD);
        } else if (u >= 0xDC00 && u < 0xE000) {
            AppendUtf8(out, 0xFFFD);
        } else {
            AppendUtf8(out, u);
        }
    }
    if (i < b.size()) AppendUtf8(out, 0xFFFD);  // a dangling odd byte
    return out;
}

}  // namespace

bool FileUtil::IxExistFile(const std::string& filename) { return engine::DiskFile::Exists(filename); }

bool FileUtil::DeleteFile(const std::string& filename) {
    // Asking first turns a missing file into a plain false instead of leaving that case to Remove.
    if (!IxExistFile(filename)) return false;
    return engine::DiskFile::Remove(filename);
}

void FileUtil::Write(const std::string& filename, const std::vector<uint8_t>& bytes) {
    engine::DiskFile::WriteAtomic(filename, bytes);
}

std::optional<std::vector<uint8_t>> FileUtil::Read(const std::string& filename) {
    std::vector<uint8_t> bytes = engine::DiskFile::ReadAll(filename);
    // A missing file has already thrown, so no bytes here means a file that exists and is empty.
    if (bytes.empty()) return std::nullopt;
    return bytes;
}

void FileUtil::WriteText(const std::string& filename, const std::string& text) {
    engine::DiskFile::WriteAtomic(
        filename, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

std::string FileUtil::ReadText(const std::string& filename) {
    std::vector<uint8_t> b = engine::DiskFile::ReadAll(filename);
    if (b.size() >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF) {
        return std::string(b.begin() + 3, b.end());
    }
    if (b.size() >= 2 && b[0] == 0xFF && b[1] == 0xFE) return Utf16ToUtf8(b, 2, false);
    if (b.size() >= 2 && b[0] == 0xFE && b[1] == 0xFF) return Utf16ToUtf8(b, 2, true);
    // Without a known mark the bytes are returned unchanged and are not checked for valid UTF-8.
    return std::string(b.begin(), b.end());
}
