/*
 * Maps resource paths to files on disk and reads them whole. LoadText builds on LoadBytes, which
 * builds on ResolveFile, so the path check and the search order are settled in one place. A
 * changed root applies from the next lookup, since nothing is cached here.
 */
#include "engine/resources/resource_store.h"

#include <sys/stat.h>

#include "engine/debug_log.h"
#include "engine/storage/disk_file.h"

#ifndef BLOCKRUN_ASSETS_DIR
// A relative fallback for builds that define no folder; it is resolved against the process's
// working directory.
#define BLOCKRUN_ASSETS_DIR "assets"
#endif
#ifndef BLOCKRUN_GEN_ASSETS_DIR
#define BLOCKRUN_GEN_ASSETS_DIR ""
#endif

namespace engine {

namespace {

bool IsRegularFile(const std::string& path) {
    struct stat st {};
    // stat follows symbolic links, so a link to a regular file counts, while a directory of that
    // name does not.
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

ResourceStore::ResourceStore() : m_Root(BLOCKRUN_ASSETS_DIR), m_GeneratedRoot(BLOCKRUN_GEN_ASSETS_DIR) {}

ResourceStore::ResourceStore(std::string root, std::string generatedRoot)
    : m_Root(std::move(root)), m_GeneratedRoot(std::move(generatedRoot)) {}

ResourceStore& ResourceStore::Shared() {
    static ResourceStore shared;
    return shared;
}

void ResourceStore::SetRoot(std::string root) { m_Root = std::move(root); }

void ResourceStore::SetGeneratedRoot(std::string root) { m_GeneratedRoot = std::move(root); }

bool ResourceStore::IsAcceptablePath(const std::string& path) {
    if (path.empty() || path.front() == '/') return false;
    // A NUL would end the name early at c_str(), so the file opened would differ from the path
    // checked here.
    if (path.find('\\') != std::string::npos || path.find('\0') != std::string::npos) return false;
    std::size_t start = 0;
    // Walks the parts between slashes. Only a part that is exactly ".." is refused: "a/../b"
    // fails, "a..b/c" passes. With <=, a trailing slash yields one empty last part, after which
    // start passes the size and the loop ends.
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        if (path.compare(start, end - start, "..") == 0 && end - start == 2) return false;
        start = end + 1;
    }
    return true;
}

std::optional<std::string> ResourceStore::ResolveFile(const std::string& path,
                                                      std::initializer_list<const char*> extensions) {
    if (!IsAcceptablePath(path)) {
        DebugLogError("resource path refused: \"" + path + "\"");
        return std::nullopt;
    }
    // All extensions are tried in the assets root first, so a file there wins over a generated one
    // even if its extension comes later in the list.
    if (auto found = ResolveIn(m_Root, path, extensions)) return found;
    if (!m_GeneratedRoot.empty()) return ResolveIn(m_GeneratedRoot, path, extensions);
    return std::nullopt;
}

std::optional<std::string> ResourceStore::ResolveIn(const std::string& root, const std::string& path,
                                                    std::initializer_list<const char*> extensions) const {
    std::string base = root;
    // The separator is added only when missing, so "assets" and "assets/" give the same file
    // names.
    if (!base.empty() && base.back() != '/') base.push_back('/');
    base += path;
    for (const char* ext : extensions) {
        std::string candidate = base + ext;
        if (IsRegularFile(candidate)) return candidate;
    }
    return std::nullopt;
}

std::optional<std::vector<uint8_t>> ResourceStore::LoadBytes(const std::string& path) {
    // A file that is merely missing is not logged here; callers such as LoadMesh report it in
    // their own words.
    auto file = ResolveFile(path, DataExtensions);
    if (!file) return std::nullopt;
    try {
        return DiskFile::ReadAll(*file);
    } catch (const std::exception& e) {
        DebugLogError(std::string("resource not readable: ") + e.what());
        return std::nullopt;
    }
}

std::optional<std::string> ResourceStore::LoadText(const std::string& path) {
    auto bytes = LoadBytes(path);
    if (!bytes) return std::nullopt;
    std::size_t skip = 0;
    // A UTF-8 byte-order mark is not part of the text.
    if (bytes->size() >= 3 && (*bytes)[0] == 0xEF && (*bytes)[1] == 0xBB && (*bytes)[2] == 0xBF) skip = 3;
    return std::string(bytes->begin() + static_cast<std::ptrdiff_t>(skip), bytes->end());
}

}  // namespace engine
