/*
 * An avatar row refers to worn equipment by unique id and carries its four colours inside itself,
 * so copying the row copies them too. Colours are kept as integer channels and converted to and
 * from the floating-point DataColor on demand. Head gear visibility is stored as a hide flag and
 * offered to callers in the opposite sense. The cache keeps the rows by avatar_id.
 */
#pragma once
// The avatar row and its colours.
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "datastore/cache_table.h"
#include "datastore/data_color.h"

// A colour of the avatar, channels 0 to 255.
struct DBTAvatarColor {
    int32_t r = 0;
    int32_t g = 0;
    int32_t b = 0;

    // Declaring the three-channel constructor removes the implicit default one, which DBTAvatar
    // needs for its colour members.
    DBTAvatarColor() = default;
    DBTAvatarColor(int32_t red, int32_t green, int32_t blue) : r(red), g(green), b(blue) {}

    // The type is still incomplete inside its own body, so these constants are declared here and
    // defined after the struct. The definitions are inline so that several source files can
    // include the header.
    static const DBTAvatarColor ColorDefHair;
    static const DBTAvatarColor ColorDefSkinLight;
    static const DBTAvatarColor ColorDefSkinDark;
    static const DBTAvatarColor ColorDefEye;

    // Channels divided by 255 in single precision, alpha 1, `a`, or the alpha of `color`.
    DataColor ToColor() const { return ToColor(1.0f); }
    DataColor ToColor(float a) const {
        // The casts come before the division because integer division would turn every channel
        // from 0 to 254 into 0. For 255, 170, 120 the result is about 1.0, 0.667, 0.471.
        return DataColor{static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f, a};
    }
    // Takes just the alpha from the argument; its red, green and blue are ignored.
    DataColor ToColor(const DataColor& color) const { return ToColor(color.a); }
    // Channels times 255 in single precision, truncated toward zero.
    void SetColor(const DataColor& color) {
        // The fraction is dropped, not rounded: 0.5 gives 127.5 and is stored as 127. Alpha has no
        // channel here and is lost.
        r = static_cast<int32_t>(color.r * 255.0f);
        g = static_cast<int32_t>(color.g * 255.0f);
        b = static_cast<int32_t>(color.b * 255.0f);
    }

    bool operator==(const DBTAvatarColor&) const = default;
    static constexpr auto JsonFields() {
        return std::make_tuple(JSON_FIELD(DBTAvatarColor, r), JSON_FIELD(DBTAvatarColor, g), JSON_FIELD(DBTAvatarColor, b));
    }
};

inline const DBTAvatarColor DBTAvatarColor::ColorDefHair{255, 255, 230};
inline const DBTAvatarColor DBTAvatarColor::ColorDefSkinLight{255, 170, 120};
inline const DBTAvatarColor DBTAvatarColor::ColorDefSkinDark{100, 40, 0};
inline const DBTAvatarColor DBTAvatarColor::ColorDefEye{5, 140, 166};

// The avatar: chosen hair, worn equipment per slot and colours.
struct DBTAvatar {
    int32_t avatar_id = 0;
    int32_t head_id = 0;
    // These ids are 64-bit like equipment_uid in DBTEquipment. The equipment counter starts at 0
    // and issues 1 first, so the default 0 names no piece from a fresh counter.
    int64_t weapon1_equip_uid = 0;
    int64_t weapon2_equip_uid = 0;
    int64_t body_equip_uid = 0;
    int64_t head_equip_uid = 0;
    int64_t ex1_equip_uid = 0;
    int64_t ex2_equip_uid = 0;
    DBTAvatarColor color_hair;
    DBTAvatarColor color_skin_l;
    DBTAvatarColor color_skin_d;
    DBTAvatarColor color_eye;
    // Stored as hidden rather than visible, so a new row shows the head gear by default.
    bool head_eq_hide = false;

    int32_t ToKey() const { return avatar_id; }
    bool IsEqualKey(int32_t key) const { return avatar_id == key; }
    DBTAvatar DeepCopy() const { return *this; }
    bool IsEquipHeadVisible() const { return !head_eq_hide; }
    // Must stay the exact inverse of the getter, since both work on the same flag.
    void IsEquipHeadVisible(bool visible) { head_eq_hide = !visible; }

    static constexpr auto JsonFields() {
        return std::make_tuple(JSON_FIELD(DBTAvatar, avatar_id),
                               JSON_FIELD(DBTAvatar, head_id),
                               JSON_FIELD(DBTAvatar, weapon1_equip_uid),
                               JSON_FIELD(DBTAvatar, weapon2_equip_uid),
                               JSON_FIELD(DBTAvatar, body_equip_uid),
                               JSON_FIELD(DBTAvatar, head_equip_uid),
                               JSON_FIELD(DBTAvatar, ex1_equip_uid),
                               JSON_FIELD(DBTAvatar, ex2_equip_uid),
                               JSON_FIELD(DBTAvatar, color_hair),
                               JSON_FIELD(DBTAvatar, color_skin_l),
                               JSON_FIELD(DBTAvatar, color_skin_d),
                               JSON_FIELD(DBTAvatar, color_eye),
                               JSON_FIELD(DBTAvatar, head_eq_hide));
    }
    static constexpr auto JsonProperties() {
        return std::make_tuple(JSON_PROPERTY_RW(DBTAvatar, IsEquipHeadVisible, bool));
    }
};

class DBTAvatarCache : public CacheTable<int32_t, DBTAvatar> {
protected:
    std::string TableFileName() const override { return "dbt_avatar"; }
};
