#pragma once
// Small helpers on lists: any container with size() and operator[] (vector, array, deque,
// span), or a built-in array.
//   if (IListExtensions::IsDefinedAt(list, i)) use(list[i]);
//   auto& pick = IListExtensions::GetRandom(list);
#include <cstddef>
#include <iterator>
#include <stdexcept>

class IListExtensions {
public:
    // Whether index names an element: 0 <= index < the list's length.
    template <class List>
    static bool IsDefinedAt(const List& list, int index) {
        return index >= 0 && static_cast<std::size_t>(index) < std::size(list);
    }

    // The element at an index drawn uniformly from [0, length) with the engine's random
    // generator (not the game's seeded stream). An empty list has nothing to give:
    // std::out_of_range.
    template <class List>
    static decltype(auto) GetRandom(List& list) {
        const std::size_t count = std::size(list);
        if (count == 0) throw std::out_of_range("GetRandom of an empty list");
        return list[RandomIndex(count)];
    }

private:
    static std::size_t RandomIndex(std::size_t count);
};
