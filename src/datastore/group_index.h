#pragma once
// Group indexes of the master caches: rows sorted stably by the given order
// and collected per group id.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

template <class R>
using GroupIndex = std::unordered_map<int32_t, std::vector<R>>;

template <class R, class Less, class GroupOf>
GroupIndex<R> BuildGroupIndex(const std::optional<std::vector<R>>& rows, Less less, GroupOf groupOf) {
    GroupIndex<R> index;
    if (!rows) return index;
    std::vector<R> sorted = *rows;
    std::stable_sort(sorted.begin(), sorted.end(), less);
    for (auto& r : sorted) index[groupOf(r)].push_back(std::move(r));
    return index;
}

// A copy of one group, or empty when the group does not exist.
template <class R>
std::optional<std::vector<R>> FindGroup(const GroupIndex<R>& index, int32_t id) {
    auto it = index.find(id);
    if (it == index.end()) return std::nullopt;
    return it->second;
}

// Rows of a table that pass `keep`, in table order, then sorted stably by `less`.
template <class R, class Keep, class Less>
std::vector<R> ScanRows(const std::optional<std::vector<R>>& rows, Keep keep, Less less) {
    std::vector<R> out;
    if (!rows) return out;
    for (const auto& r : *rows)
        if (keep(r)) out.push_back(r);
    std::stable_sort(out.begin(), out.end(), less);
    return out;
}
