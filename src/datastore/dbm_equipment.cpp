/*
 * Maps a raw rarity number to its display colour; the labels are cast because a scoped enum does
 * not convert implicitly to the int32_t switched on.
 */
#include "datastore/dbm_equipment.h"

DataColor DBMEquipment::RarityToColor(int32_t rarity) {
    switch (rarity) {
        case static_cast<int32_t>(Rarity::Common): return ColorRarityCommon;
        case static_cast<int32_t>(Rarity::Uncommon): return ColorRarityUncommon;
        case static_cast<int32_t>(Rarity::Rare): return ColorRarityRare;
        case static_cast<int32_t>(Rarity::Epic): return ColorRarityEpic;
        case static_cast<int32_t>(Rarity::Legendary): return ColorRarityLegendary;
        default: return ColorRarityNone;
    }
}
