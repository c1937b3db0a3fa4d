/*
 * Holds the layer names in one process-wide list, where a name's index is its sorting value. Names
 * are only ever appended, so a value once handed out keeps its meaning.
 */
#include "engine/scene_render/sorting_layers.h"

#include <algorithm>

namespace engine {

namespace {
std::vector<std::string>& List() {
    static std::vector<std::string> list = {"Background", "Default", "Foreground", "Effect"};
    return list;
}
}  // namespace

int SortingLayers::ValueOf(const std::string& name) {
    const auto& l = List();
    for (size_t i = 0; i < l.size(); ++i)
        if (l[i] == name) return static_cast<int>(i);
    // Ends after one more call because the default name is in the initial list and is never
    // removed. An unknown name therefore gives 1.
    return ValueOf(kDefault);
}

bool SortingLayers::Exists(const std::string& name) {
    const auto& l = List();
    return std::find(l.begin(), l.end(), name) != l.end();
}

std::string SortingLayers::NameOf(int value) {
    const auto& l = List();
    return value >= 0 && value < static_cast<int>(l.size()) ? l[value] : std::string();
}

int SortingLayers::Add(const std::string& name) {
    auto& l = List();
    for (size_t i = 0; i < l.size(); ++i)
        if (l[i] == name) return static_cast<int>(i);
    l.push_back(name);
    return static_cast<int>(l.size()) - 1;
}

const std::vector<std::string>& SortingLayers::names() { return List(); }

}  // namespace engine
