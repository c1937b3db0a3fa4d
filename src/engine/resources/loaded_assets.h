#pragma once
// The store's record of loaded assets: each asset built from a resource path
// (a data asset, a mesh...) is kept under its path until it is released, so
// that loading the same path again gives the same object. Releasing one asset
// forgets it: the next load builds it afresh, and the object itself lives on
// only as long as someone still holds it.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>

namespace engine {

class LoadedAssets {
public:
    static LoadedAssets& Shared();

    // The asset loaded for `path` as a T; null when none is held (or it is of another type).
    template <class T>
    std::shared_ptr<T> Find(const std::string& path) const {
        auto it = m_assets.find(path);
        if (it == m_assets.end() || it->second.type != std::type_index(typeid(T))) return nullptr;
        return std::static_pointer_cast<T>(it->second.object);
    }

    // The held asset, or `load(path)` kept under the path when it gives one. A
    // path held with another type is loaded afresh and replaces it.
    template <class T>
    std::shared_ptr<T> Load(const std::string& path, const std::function<std::shared_ptr<T>(const std::string&)>& load) {
        if (auto held = Find<T>(path)) return held;
        std::shared_ptr<T> made = load(path);
        if (made) m_assets.insert_or_assign(path, Entry{std::type_index(typeid(T)), made});
        return made;
    }

    // Forgets the asset of `path`; false when none was held.
    bool Release(const std::string& path) { return m_assets.erase(path) != 0; }
    bool IsLoaded(const std::string& path) const { return m_assets.count(path) != 0; }
    size_t count() const { return m_assets.size(); }
    void Clear() { m_assets.clear(); }

private:
    struct Entry {
        std::type_index type;
        std::shared_ptr<void> object;
    };
    std::map<std::string, Entry> m_assets;
};

}  // namespace engine
