#pragma once
// The in-memory cache of one table of records, keyed by TKey. Master tables
// derive from it directly; user tables through CacheTable. Every read hands
// out copies, so nothing outside the cache aliases its storage.
#include <concepts>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "datastore/json_parser.h"
#include "datastore/ordered_key_map.h"
#include "datastore/reward_info.h"

// A record of a table: its key and a key test.
template <class TValue, class TKey>
concept ICache = requires(const TValue& v, const TKey& k) {
    { v.ToKey() } -> std::convertible_to<TKey>;
    { v.IsEqualKey(k) } -> std::convertible_to<bool>;
};

// A user record that makes an independent copy of itself.
template <class TValue>
concept ICloneableCache = requires(const TValue& v) {
    { v.DeepCopy() } -> std::convertible_to<TValue>;
};

// A master record with reward columns.
template <class T>
concept IToRewardInfo = requires(const T& v) {
    { v.ToRewardInfo() } -> std::same_as<RewardInfo>;
};

// Raised when a table repeats a key, or is imported from a document that is null.
class CacheImportError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace cache_detail {
// Reads the enciphered master resource at `path` and returns its plain JSON
// text; empty when the resource does not exist.
std::optional<std::string> DecryptMasterResource(const std::string& path, const std::string& enckey);
// Reads a plain master resource; empty when it does not exist.
std::optional<std::string> LoadMasterResource(const std::string& path);
}  // namespace cache_detail

template <class TKey, class TValue>
class CacheMaster {
public:
    using KeyMap = OrderedKeyMap<TKey, TValue>;

    static constexpr const char* DBMPath = "Database/master/";
    static constexpr const char* EncDBMPath = "Database/encmaster/";

    virtual ~CacheMaster() = default;
    CacheMaster(const CacheMaster&) = delete;
    CacheMaster& operator=(const CacheMaster&) = delete;

    // True once a master table has been imported; always false for user tables.
    bool IsMaster() const { return m_Records.has_value(); }

    // Reads the plain resource DBMPath + TableFileName; null when it is missing.
    CacheMaster* Import() {
        auto text = cache_detail::LoadMasterResource(std::string(DBMPath) + TableFileName());
        if (!text) return nullptr;
        ImportText(*text);
        return this;
    }

    // Reads and deciphers EncDBMPath + TableFileName with `enckey`; null (and the
    // cache unchanged) when the resource is missing. Any other failure throws,
    // leaving the cache as it was.
    CacheMaster* DecryptImport(const std::string& enckey) {
        auto text = cache_detail::DecryptMasterResource(std::string(EncDBMPath) + TableFileName(), enckey);
        if (!text) return nullptr;
        ImportText(*text);
        return this;
    }

    // The enciphered resource this table is read from ("Database/encmaster/dbm_enemy").
    std::string EncryptedResourcePath() const { return std::string(EncDBMPath) + TableFileName(); }

    // Imports a JSON array of records. The table is replaced only when the whole
    // array decoded and every key is unique; otherwise it throws and the cache
    // keeps its former content.
    CacheMaster& ImportText(const std::string& json) {
        auto list = JsonParser::DecodeList<TValue>(json);
        return ImportList(std::move(list));
    }
    CacheMaster& ImportBytes(const std::vector<uint8_t>& buff) {
        auto list = JsonParser::DecodeList<TValue>(buff);
        return ImportList(std::move(list));
    }

    virtual int32_t RecordCount() const { return m_Records ? static_cast<int32_t>(m_Records->size()) : 0; }

    // Copies of all records in table order. Throws on a master table that was never imported.
    std::vector<TValue> GetAllRecords() const { return Records(); }

    bool HasRecord(const TKey& key) const {
        if (m_KVRecords) return m_KVRecords->Contains(key);
        if (!m_Records) throw std::logic_error("table " + TableFileName() + " has no records");
        for (const auto& r : *m_Records)
            if (r.IsEqualKey(key)) return true;
        return false;
    }

    // A copy of the record with that key, or empty. Never throws.
    std::optional<TValue> Find(const TKey& key) const {
        try {
            if (m_KVRecords) {
                const TValue* v = m_KVRecords->Get(key);
                if (!v) return std::nullopt;
                return *v;
            }
            if (m_Records) {
                for (const auto& r : *m_Records)
                    if (r.IsEqualKey(key)) return r;
            }
        } catch (...) {
        }
        return std::nullopt;
    }

    // A copy of the first record, or empty.
    virtual std::optional<TValue> GetFirst() const {
        if (RecordCount() <= 0) return std::nullopt;
        return m_Records->front();
    }

protected:
    CacheMaster() = default;

    virtual std::string TableFileName() const = 0;

    // The records in table order, as a new list.
    virtual std::vector<TValue> Records() const {
        if (!m_Records) throw std::logic_error("table " + TableFileName() + " has no records");
        return *m_Records;
    }
    const std::optional<KeyMap>& KVRecords() const { return m_KVRecords; }

    // Runs at the end of every successful import; derived caches build their indexes here.
    virtual void OnAfterImport() {}

    // Builds the key map of `list` in list order; a repeated key throws.
    static KeyMap BuildKeyMap(const std::vector<TValue>& list, const std::string& table) {
        KeyMap map;
        for (const auto& r : list)
            if (!map.Add(r.ToKey(), r)) throw CacheImportError("duplicate key in table " + table);
        return map;
    }

    std::optional<std::vector<TValue>> m_Records;
    std::optional<KeyMap> m_KVRecords;

private:
    CacheMaster& ImportList(std::optional<std::vector<TValue>> list) {
        if (!list) throw CacheImportError("table " + TableFileName() + " decoded to no list");
        KeyMap map = BuildKeyMap(*list, TableFileName());
        m_Records = std::move(list);
        m_KVRecords = std::move(map);
        OnAfterImport();
        return *this;
    }
};
