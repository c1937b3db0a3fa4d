/*
 * Turns the two save-file records into JSON bytes and back. Writing appends the members to one
 * string reserved up front, then copies it into a byte vector. Reading makes a single pass with
 * ReadFlatObject, which hands each name and value to a callback that fills a fresh record and may
 * refuse. After a refusal or unusual syntax that record is dropped and the general reader decodes
 * the whole text again, so malformed input gets its error there.
 */
#include "datastore/db_local_storage.h"

#include <charconv>
#include <cstring>
#include <limits>

#include "datastore/base64.h"
#include "datastore/json_parser.h"

namespace {

// ---- writing ------------------------------------------------------------------------

void AppendBytesMember(std::string& out, const char* name, const std::optional<std::vector<uint8_t>>& bytes) {
    // The comma is unconditional, so a member must already stand in the object; both callers write
    // theirs first. The name goes in unescaped.
    out += ",\"";
    out += name;
    out += "\":";
    if (!bytes) {
        out += "null";
        return;
    }
    // Base64 text needs no escaping.
    out.push_back('"');
    out += Base64::Encode(*bytes);
    out.push_back('"');
}

std::vector<uint8_t> ToVector(const std::string& text) {
    std::vector<uint8_t> bytes(text.size());
    // An empty vector's data() may be null, which memcpy does not allow even for zero bytes.
    if (!text.empty()) std::memcpy(bytes.data(), text.data(), text.size());
    return bytes;
}

// ---- reading ------------------------------------------------------------------------

// One member value of a flat object.
struct FlatValue {
    enum class Kind { Null, Integer, Text } kind = Kind::Null;
    int64_t integer = 0;
    // A view into the text being read, so whoever keeps the value must copy it.
    std::string_view text;  // without the quotes; holds no escapes
};

// Reads a flat JSON object of integers, nulls and texts without escapes,
// calling `member(name, value)` for each; false when the text is anything
// else (the caller then uses the general reader).
template <class OnMember>
bool ReadFlatObject(std::string_view s, OnMember&& member) {
    size_t i = 0;
    const size_t n = s.size();
    // Zero bytes are skipped wherever white space is, between tokens as well as after the
    // document.
    auto skipSpace = [&] {
        while (i < n && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n' || s[i] == '\r' || s[i] == '\0')) ++i;
    };
    // Starts on the opening quote and leaves i just past the closing one. Refusing backslashes,
    // control characters and bytes from 0x80 up means the slice is the value itself, with nothing
    // to unescape or validate.
    auto readText = [&](std::string_view& out) {
        if (i >= n || s[i] != '"') return false;
        const size_t start = ++i;
        while (i < n && s[i] != '"') {
            const unsigned char c = static_cast<unsigned char>(s[i]);
            if (c == '\\' || c < 0x20 || c >= 0x80) return false;
            ++i;
        }
        if (i >= n) return false;
        out = s.substr(start, i - start);
        ++i;
        return true;
    };

    skipSpace();
    if (i >= n || s[i] != '{') return false;
    ++i;
    skipSpace();
    if (i < n && s[i] == '}') {
        ++i;
    } else {
        // After a comma the next turn demands a name, so {"a":1,} is refused.
        for (;;) {
            std::string_view name;
            skipSpace();
            if (!readText(name)) return false;
            skipSpace();
            if (i >= n || s[i] != ':') return false;
            ++i;
            skipSpace();
            FlatValue v;
            if (i < n && s[i] == '"') {
                v.kind = FlatValue::Kind::Text;
                if (!readText(v.text)) return false;
            } else if (s.substr(i, 4) == "null") {
                // The test cannot run past the end: i never exceeds n and substr clips. v already
                // has kind Null.
                i += 4;
            } else {
                v.kind = FlatValue::Kind::Integer;
                size_t start = i;
                if (i < n && s[i] == '-') ++i;
                // JSON allows no leading zeros; anything unusual goes to the general reader.
                if (i >= n || s[i] < '0' || s[i] > '9' || (s[i] == '0' && i + 1 < n && s[i + 1] >= '0' && s[i + 1] <= '9'))
                    return false;
                while (i < n && s[i] >= '0' && s[i] <= '9') ++i;
                if (i < n && (s[i] == '.' || s[i] == 'e' || s[i] == 'E')) return false;
                // Overflow is refused rather than wrapped: 9223372036854775808, one above the
                // int64_t maximum, gives an error code.
                auto r = std::from_chars(s.data() + start, s.data() + i, v.integer);
                if (r.ec != std::errc() || r.ptr != s.data() + i) return false;
            }
            if (!member(name, v)) return false;
            skipSpace();
            if (i < n && s[i] == ',') {
                ++i;
                continue;
            }
            if (i < n && s[i] == '}') {
                ++i;
                break;
            }
            return false;
        }
    }
    skipSpace();
    return i == n;
}

// Assigns a table member: null means none; a text is decoded from Base64.
bool SetBytes(std::optional<std::vector<uint8_t>>& field, const FlatValue& v) {
    if (v.kind == FlatValue::Kind::Null) {
        field.reset();
        return true;
    }
    if (v.kind != FlatValue::Kind::Text) return false;
    // Bad Base64 becomes a refusal, and the field keeps its former value because the assignment
    // never happens.
    try {
        field = Base64::Decode(v.text);
    } catch (const Base64Error&) {
        return false;
    }
    return true;
}

// Each member at most once: a repeat is left to the general reader's rules.
struct Seen {
    // One bit per member, so index must stay below 32; the records here use 0 to 15.
    uint32_t bits = 0;
    bool First(int index) {
        const uint32_t bit = 1u << index;
        if (bits & bit) return false;
        bits |= bit;
        return true;
    }
};

}  // namespace

std::vector<uint8_t> CryptDB::ToBytes() const {
    std::string out;
    // Base64 takes four characters for each started group of three bytes: 16 bytes give 16 / 3 * 4
    // + 4 = 24. This is only a size hint; the string grows if needed.
    out.reserve(32 + (encrypt ? encrypt->size() / 3 * 4 + 4 : 0));
    out += "{\"iv\":";
    out += JsonParser::Encode(iv);
    AppendBytesMember(out, "encrypt", encrypt);
    out.push_back('}');
    return ToVector(out);
}

CryptDB CryptDB::FromBytes(std::string_view json) {
    CryptDB rec;
    Seen seen;
    // An unknown or repeated name falls through to the final return false, which stops the pass.
    const bool plain = ReadFlatObject(json, [&](std::string_view name, const FlatValue& v) {
        if (name == "iv" && seen.First(0)) {
            if (v.kind == FlatValue::Kind::Null) {
                rec.iv.reset();
                return true;
            }
            if (v.kind != FlatValue::Kind::Text) return false;
            rec.iv = std::string(v.text);
            return true;
        }
        if (name == "encrypt" && seen.First(1)) return SetBytes(rec.encrypt, v);
        return false;
    });
    if (plain) return rec;
    return jsoncodec::DecodeValue<CryptDB>(json, jsoncodec::kParserOptions);
}

std::vector<uint8_t> DBLocalStorage::ToBytes() const {
    // 64 covers the fixed part even with the longest numbers: 11 characters for version and 20 for
    // inc_t_equipment make 62 with names and punctuation.
    size_t size = 64;
    // 24 covers a member's name and punctuation; the longest, t_login_bonus with null, needs 21.
    for (const Table* t : {&t_user, &t_login_bonus, &t_equipment, &t_item, &t_avatar, &t_area, &t_quest, &t_ad_time,
                           &t_time_bonus, &t_purchase, &t_present, &t_lootbox, &t_craft, &t_skill})
        size += 24 + (*t ? (*t)->size() / 3 * 4 + 4 : 0);
    std::string out;
    out.reserve(size);
    out += "{\"version\":";
    out += std::to_string(version);
    out += ",\"inc_t_equipment\":";
    out += std::to_string(inc_t_equipment);
    // The order follows JsonFields, which keeps the text the same as the general writer's.
    AppendBytesMember(out, "t_user", t_user);
    AppendBytesMember(out, "t_login_bonus", t_login_bonus);
    AppendBytesMember(out, "t_equipment", t_equipment);
    AppendBytesMember(out, "t_item", t_item);
    AppendBytesMember(out, "t_avatar", t_avatar);
    AppendBytesMember(out, "t_area", t_area);
    AppendBytesMember(out, "t_quest", t_quest);
    AppendBytesMember(out, "t_ad_time", t_ad_time);
    AppendBytesMember(out, "t_time_bonus", t_time_bonus);
    AppendBytesMember(out, "t_purchase", t_purchase);
    AppendBytesMember(out, "t_present", t_present);
    AppendBytesMember(out, "t_lootbox", t_lootbox);
    AppendBytesMember(out, "t_craft", t_craft);
    AppendBytesMember(out, "t_skill", t_skill);
    out.push_back('}');
    return ToVector(out);
}

DBLocalStorage DBLocalStorage::FromBytes(std::string_view json) {
    struct TableMember {
        const char* name;
        Table DBLocalStorage::*field;
    };
    // A new table needs a row here, a higher loop bound below, and its entries in ToBytes and
    // JsonFields.
    static constexpr TableMember kTables[] = {
        {"t_user", &DBLocalStorage::t_user},           {"t_login_bonus", &DBLocalStorage::t_login_bonus},
        {"t_equipment", &DBLocalStorage::t_equipment}, {"t_item", &DBLocalStorage::t_item},
        {"t_avatar", &DBLocalStorage::t_avatar},       {"t_area", &DBLocalStorage::t_area},
        {"t_quest", &DBLocalStorage::t_quest},         {"t_ad_time", &DBLocalStorage::t_ad_time},
        {"t_time_bonus", &DBLocalStorage::t_time_bonus}, {"t_purchase", &DBLocalStorage::t_purchase},
        {"t_present", &DBLocalStorage::t_present},     {"t_lootbox", &DBLocalStorage::t_lootbox},
        {"t_craft", &DBLocalStorage::t_craft},         {"t_skill", &DBLocalStorage::t_skill},
    };
    DBLocalStorage rec;
    Seen seen;
    const bool plain = ReadFlatObject(json, [&](std::string_view name, const FlatValue& v) {
        if (name == "version" && seen.First(0)) {
            // The range is checked before narrowing, so 2147483648 is refused, not wrapped to a
            // negative version.
            if (v.kind != FlatValue::Kind::Integer || v.integer < std::numeric_limits<int32_t>::min() ||
                v.integer > std::numeric_limits<int32_t>::max())
                return false;
            rec.version = static_cast<int32_t>(v.integer);
            return true;
        }
        if (name == "inc_t_equipment" && seen.First(1)) {
            if (v.kind != FlatValue::Kind::Integer) return false;
            rec.inc_t_equipment = v.integer;
            return true;
        }
        // Row k uses bit 2 + k, after the two numbers: t_equipment, row 2, takes bit 4. A matching
        // name returns at once, so a repeat or bad Base64 ends the pass.
        for (int k = 0; k < 14; ++k)
            if (name == kTables[k].name) return seen.First(2 + k) && SetBytes(rec.*(kTables[k].field), v);
        return false;
    });
    if (plain) return rec;
    return jsoncodec::DecodeValue<DBLocalStorage>(json, jsoncodec::kParserOptions);
}
