#pragma once
// The two records of the local save file, from the outside in: the cipher
// envelope (CryptDB) and the plain document inside it (DBLocalStorage), whose
// table members each hold one user table's stored form (a JSON array).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "datastore/json_codec.h"

// {"iv": the 16-character initialisation-vector text, "encrypt": the cipher bytes as Base64}.
struct CryptDB {
    std::optional<std::string> iv;
    std::optional<std::vector<uint8_t>> encrypt;

    static constexpr auto JsonFields() { return std::make_tuple(JSON_FIELD(CryptDB, iv), JSON_FIELD(CryptDB, encrypt)); }

    // The UTF-8 JSON text of the record, exactly as JsonParser writes it.
    std::vector<uint8_t> ToBytes() const;
    // Reads the record as JsonParser::Decode does (same results, same errors).
    static CryptDB FromBytes(std::string_view json);
};

// The plain save document: the format version, the equipment id counter and
// the 14 user tables. A table member that is null (or absent) means "no data
// for that table" and leaves the table in memory as it is.
struct DBLocalStorage {
    using Table = std::optional<std::vector<uint8_t>>;

    int32_t version = 0;
    int64_t inc_t_equipment = 0;
    Table t_user;
    Table t_login_bonus;
    Table t_equipment;
    Table t_item;
    Table t_avatar;
    Table t_area;
    Table t_quest;
    Table t_ad_time;
    Table t_time_bonus;
    Table t_purchase;
    Table t_present;
    Table t_lootbox;
    Table t_craft;
    Table t_skill;

    static constexpr auto JsonFields() {
        return std::make_tuple(JSON_FIELD(DBLocalStorage, version),
                               JSON_FIELD(DBLocalStorage, inc_t_equipment),
                               JSON_FIELD(DBLocalStorage, t_user),
                               JSON_FIELD(DBLocalStorage, t_login_bonus),
                               JSON_FIELD(DBLocalStorage, t_equipment),
                               JSON_FIELD(DBLocalStorage, t_item),
                               JSON_FIELD(DBLocalStorage, t_avatar),
                               JSON_FIELD(DBLocalStorage, t_area),
                               JSON_FIELD(DBLocalStorage, t_quest),
                               JSON_FIELD(DBLocalStorage, t_ad_time),
                               JSON_FIELD(DBLocalStorage, t_time_bonus),
                               JSON_FIELD(DBLocalStorage, t_purchase),
                               JSON_FIELD(DBLocalStorage, t_present),
                               JSON_FIELD(DBLocalStorage, t_lootbox),
                               JSON_FIELD(DBLocalStorage, t_craft),
                               JSON_FIELD(DBLocalStorage, t_skill));
    }

    // The UTF-8 JSON text of the record, exactly as JsonParser writes it.
    std::vector<uint8_t> ToBytes() const;
    // Reads the record as JsonParser::Decode does (same results, same errors);
    // zero bytes after the document are taken for white space.
    static DBLocalStorage FromBytes(std::string_view json);
};

// The save file's records hold their tables as long Base64 strings, which the
// general JSON reader takes in one character at a time. ToBytes and FromBytes
// handle the plain form the game writes (a flat object of numbers, nulls and
// strings without escapes) directly; FromBytes hands anything else to
// JsonParser, so every document reads the same either way.
