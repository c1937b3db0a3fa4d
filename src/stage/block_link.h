#pragma once
// A link: a cell of a block's wall ring through which a neighbour block can be attached.
#include <cstdint>
#include <string_view>

#include "engine/core/vector_math.h"
#include "stage/cell_pos.h"

class BlockLink {
public:
    enum class LinkPlace : int32_t { Top = 0, Left = 1, Bottom = 2, Right = 3 };

    engine::Vector3 pos;  // centre of the link's ring cell in the block's inner coordinates
    CellPos matrix;       // (column, row) of the ring cell in the block's cell grid
    LinkPlace place = LinkPlace::Top;
    bool isOpen = false;  // a neighbour block is attached here

    static BlockLink CreateClose(engine::Vector3 pos, LinkPlace place, int32_t row, int32_t col) {
        BlockLink link;
        link.pos = pos;
        link.place = place;
        link.matrix = CellPos{col, row};
        link.isOpen = false;
        return link;
    }

    // The side a neighbour's link must be on to pair with this one (Top faces Bottom).
    static LinkPlace Opposite(LinkPlace place) {
        return static_cast<LinkPlace>((static_cast<int32_t>(place) + 2) % 4);
    }
    static std::string_view PlaceName(LinkPlace place);
};
