#pragma once
// The resource store: text and bytes loaded from the assets folder by resource
// path, i.e. a path relative to the assets root written without its extension
// ("Database/encmaster/area", "Text/en"). Loaders for other kinds of resources
// find their file with ResolveFile and their own list of extensions.
//
// A second, read-only root holds the resources the build generates (the
// enciphered master tables); a path is looked up there only when the assets
// root has no file for it. An empty second root is not searched.
//
// Only paths inside the assets root are served: an absolute path, a path with a
// ".." part, a backslash or a NUL character is refused (logged, empty result).
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class ResourceStore {
public:
    // Extensions tried by LoadText and LoadBytes, in this order ("" = the path as given).
    static constexpr std::initializer_list<const char*> DataExtensions = {
        ".json", ".txt", ".bytes", ".csv", ".xml", ".html", ".htm", ".yaml", ".fnt", ""};

    // A store rooted at the build's assets folder (BLOCKRUN_ASSETS_DIR) with the
    // build's generated resources (BLOCKRUN_GEN_ASSETS_DIR) as second root.
    ResourceStore();
    explicit ResourceStore(std::string root, std::string generatedRoot = "");

    static ResourceStore& Shared();

    void SetRoot(std::string root);
    const std::string& Root() const { return m_Root; }
    void SetGeneratedRoot(std::string root);
    const std::string& GeneratedRoot() const { return m_GeneratedRoot; }

    // The whole file of the resource as text / bytes; empty when there is none or
    // the path is refused. A file that exists but cannot be read is logged and
    // gives an empty result as well.
    std::optional<std::string> LoadText(const std::string& path);
    std::optional<std::vector<uint8_t>> LoadBytes(const std::string& path);

    // The full file name of the first regular file root/path+ext for the given
    // extensions, in order, then the same in the generated root; empty when none
    // exists or the path is refused.
    std::optional<std::string> ResolveFile(const std::string& path, std::initializer_list<const char*> extensions);

    // Whether `path` is a resource path this store may serve (relative, inside the root).
    static bool IsAcceptablePath(const std::string& path);

private:
    std::optional<std::string> ResolveIn(const std::string& root, const std::string& path,
                                         std::initializer_list<const char*> extensions) const;

    std::string m_Root;
    std::string m_GeneratedRoot;
};

}  // namespace engine
