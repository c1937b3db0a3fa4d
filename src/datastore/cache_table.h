#pragma once
// The cache of one user table: records live only in the key map, change one
// by one through Upsert and Delete, and travel to and from the save file as a
// JSON array (Export / Load).
#include <cstdint>
#include <optional>
#include <vector>

#include "datastore/cache_master.h"

template <class TKey, class TValue>
class CacheTable : public CacheMaster<TKey, TValue> {
public:
    using KeyMap = typename CacheMaster<TKey, TValue>::KeyMap;

    CacheTable() { this->m_KVRecords.emplace(); }

    // The stored form: a JSON array of the records in map order.
    std::vector<uint8_t> Export() const { return JsonParser::EncodeToBytes(Records()); }

    bool IsLoaded() const { return m_IsLoaded; }

    // Replaces the whole table by the stored form in `buff`; absent bytes change
    // nothing. Bad JSON or a repeated key throws and keeps the former records.
    CacheTable& Load(const std::optional<std::vector<uint8_t>>& buff) {
        ApplyTable(DecodeTable(buff));
        return *this;
    }

    // The two halves of Load, so a caller can decode several tables before
    // replacing any: DecodeTable throws on bad input and touches nothing;
    // ApplyTable installs a decoded table (an absent one changes nothing).
    std::optional<KeyMap> DecodeTable(const std::optional<std::vector<uint8_t>>& buff) const {
        if (!buff) return std::nullopt;
        auto list = JsonParser::DecodeList<TValue>(*buff);
        if (!list) throw CacheImportError("table " + this->TableFileName() + " decoded to no list");
        return this->BuildKeyMap(*list, this->TableFileName());
    }
    virtual void ApplyTable(std::optional<KeyMap> map) {
        if (!map) return;
        this->m_KVRecords = std::move(*map);
        m_IsLoaded = true;
    }

    // Replaces the record with value's key by a copy of value; false when there is none.
    bool Set(const TValue& value) {
        if (RecordCount() <= 0) return false;
        auto key = value.ToKey();
        if (!this->m_KVRecords->Contains(key)) return false;
        this->m_KVRecords->Set(key, DeepCopy(value));
        return true;
    }

    // When the table holds exactly one record, replaces it by a copy of value.
    bool SetOnlyUnique(const TValue& value) {
        if (RecordCount() != 1) return false;
        this->m_KVRecords->Clear();
        this->m_KVRecords->Set(value.ToKey(), DeepCopy(value));
        return true;
    }

    // Stores a copy of value under its key: in place when the key exists, else added.
    void Upsert(const TValue& value) {
        if (!Set(value)) this->m_KVRecords->Set(value.ToKey(), DeepCopy(value));
    }

    // Removes the record with value's key; only the key of value matters.
    bool Delete(const TValue& value) {
        if (RecordCount() <= 0) return false;
        return this->m_KVRecords->Remove(value.ToKey());
    }

    CacheTable& Drop() {
        if (RecordCount() > 0) this->m_KVRecords->Clear();
        return *this;
    }

    int32_t RecordCount() const override {
        return this->m_KVRecords ? static_cast<int32_t>(this->m_KVRecords->Count()) : 0;
    }

    std::optional<TValue> GetFirst() const override {
        if (RecordCount() <= 0) return std::nullopt;
        return *this->m_KVRecords->First();
    }

protected:
    std::vector<TValue> Records() const override {
        return this->m_KVRecords ? this->m_KVRecords->Values() : std::vector<TValue>{};
    }

private:
    static TValue DeepCopy(const TValue& value) { return value.DeepCopy(); }

    bool m_IsLoaded = false;
};
