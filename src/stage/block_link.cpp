/*
 * Maps a link's side to a lower-case literal, "?" for a value outside the enum.
 */
#include "stage/block_link.h"

std::string_view BlockLink::PlaceName(LinkPlace place) {
    switch (place) {
        case LinkPlace::Top: return "top";
        case LinkPlace::Left: return "left";
        case LinkPlace::Bottom: return "bottom";
        case LinkPlace::Right: return "right";
    }
    return "?";
}
