/*
 * Keeps one table of layer names for the whole process and looks it up by name or by index.
 */
#include "engine/core/layer_names.h"

#include <array>
#include <stdexcept>

namespace engine {
namespace {

// Built on the first call, so it is also ready for callers that run during static initialisation.
std::array<std::string, LayerNames::kCount>& Slots() {
    static std::array<std::string, LayerNames::kCount> slots = [] {
        std::array<std::string, LayerNames::kCount> s;
        s[0] = "Default";
        s[1] = "TransparentFX";
        s[2] = "Ignore Raycast";
        s[4] = "Water";
        s[5] = "UI";
        const char* game[] = {"CharaWalk", "CharaJump", "CharaFall", "Wall", "StepFloor",
                              "Rope", "CharaHit", "CharaRopeHang", "CharaRopeJump", "AttackHit"};
        // The ten names fill slots 8 to 17; "StepFloor" at i = 4 lands in 12.
        for (int i = 0; i < 10; ++i) s[8 + i] = game[i];
        // Pick-up contact areas: they meet only the characters' contact areas (CharaHit).
        s[18] = "PickUp";
        return s;
    }();
    return slots;
}

}  // namespace

int LayerNames::NameToLayer(const std::string& name) {
    // Unnamed slots hold empty strings, so without this check an empty name would match the first
    // of them.
    if (name.empty()) return -1;
    const auto& s = Slots();
    // If two slots share a name, the lower index wins.
    for (int i = 0; i < kCount; ++i)
        if (s[i] == name) return i;
    return -1;
}

std::string LayerNames::LayerToName(int layer) {
    if (layer < 0 || layer >= kCount) return {};
    return Slots()[layer];
}

void LayerNames::SetLayerName(int layer, const std::string& name) {
    if (layer < 0 || layer >= kCount) throw std::out_of_range("layer index must be 0..31");
    Slots()[layer] = name;
}

}  // namespace engine
