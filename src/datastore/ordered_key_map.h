#pragma once
// A key map that enumerates its entries in a fixed order: insertion order,
// where a replaced value keeps its place and a new key takes the slot of the
// most recently removed entry (removed slots are reused last-in, first-out).
// The user tables rely on this order for their exported form.
#include <cstddef>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

template <class K, class V, class Hash = std::hash<K>>
class OrderedKeyMap {
public:
    size_t Count() const { return m_Index.size(); }
    bool Contains(const K& key) const { return m_Index.count(key) != 0; }

    const V* Get(const K& key) const {
        auto it = m_Index.find(key);
        return it == m_Index.end() ? nullptr : &m_Slots[it->second]->second;
    }

    // Adds the key, or replaces its value in place. Returns true when the key was new.
    bool Set(const K& key, V value) {
        auto it = m_Index.find(key);
        if (it != m_Index.end()) {
            m_Slots[it->second]->second = std::move(value);
            return false;
        }
        size_t slot;
        if (!m_Free.empty()) {
            slot = m_Free.back();
            m_Free.pop_back();
            m_Slots[slot].emplace(key, std::move(value));
        } else {
            slot = m_Slots.size();
            m_Slots.emplace_back(std::in_place, key, std::move(value));
        }
        m_Index.emplace(key, slot);
        return true;
    }

    // Adds a key that must be new; false (and nothing stored) when it is present.
    bool Add(const K& key, V value) {
        if (Contains(key)) return false;
        Set(key, std::move(value));
        return true;
    }

    bool Remove(const K& key) {
        auto it = m_Index.find(key);
        if (it == m_Index.end()) return false;
        m_Slots[it->second].reset();
        m_Free.push_back(it->second);
        m_Index.erase(it);
        return true;
    }

    void Clear() {
        m_Slots.clear();
        m_Free.clear();
        m_Index.clear();
    }

    // Calls f(key, value) for every entry in enumeration order.
    template <class F>
    void ForEach(F&& f) const {
        for (const auto& s : m_Slots)
            if (s) f(s->first, s->second);
    }

    std::vector<V> Values() const {
        std::vector<V> out;
        out.reserve(Count());
        ForEach([&](const K&, const V& v) { out.push_back(v); });
        return out;
    }

    const V* First() const {
        for (const auto& s : m_Slots)
            if (s) return &s->second;
        return nullptr;
    }

private:
    std::vector<std::optional<std::pair<K, V>>> m_Slots;
    std::vector<size_t> m_Free;
    std::unordered_map<K, size_t, Hash> m_Index;
};
