#pragma once
// Sorting layers by name. Renderers name the layer they draw in; layers draw in
// the order of this list (earlier layers below later ones), then by the
// renderer's order in layer.
//
// Registered from the start, bottom to top:
//   "Background"  skies and parallax strips behind the stage
//   "Default"     the stage, characters and everything not placed elsewhere
//   "Foreground"  decorations in front of the characters
//   "Effect"      hit bursts, damage numbers and other effects on top
// Further layers may be added at the top with Add.
#include <string>
#include <vector>

namespace engine {

class SortingLayers {
public:
    static constexpr const char* kDefault = "Default";

    // The layer's value (its position in the list); an unknown name gives the value of "Default".
    static int ValueOf(const std::string& name);
    // Whether the name is registered.
    static bool Exists(const std::string& name);
    // The name at a value, "" when out of range.
    static std::string NameOf(int value);
    // Appends a layer on top of the others and returns its value; an existing name keeps its place.
    static int Add(const std::string& name);
    static const std::vector<std::string>& names();
};

}  // namespace engine
