#pragma once
// The 32 named physics layers. The project's layers are registered from the start.

#include <string>

namespace engine {

class LayerNames {
public:
    static constexpr int kCount = 32;
    // Slot of the named layer, or -1 when no slot has that name.
    static int NameToLayer(const std::string& name);
    // Name of the slot, or "" when the slot is unnamed or out of range.
    static std::string LayerToName(int layer);
    // Names (or renames) a slot; an empty name frees it. std::out_of_range outside 0..31.
    static void SetLayerName(int layer, const std::string& name);
    // Bit mask of the named layers (unknown names add nothing).
    template <class... Names>
    static int GetMask(const Names&... names) {
        int mask = 0;
        ((mask |= MaskOf(names)), ...);
        return mask;
    }

private:
    static int MaskOf(const std::string& name) {
        int l = NameToLayer(name);
        return l >= 0 ? (1 << l) : 0;
    }
};

}  // namespace engine
