/*
 * Pins the JSON text that the data store writes and the rules by which it is read back. Typed
 * tests send filled records through encode, decode and encode again, so equal texts stand in for
 * comparing the fields one by one. Literal strings then fix the written form, and hand-written
 * documents fix what is accepted, what is ignored and what throws JsonError. The closing tests do
 * the same for EngineJson, a second codec with stricter name matching, on the settings and
 * suspended-run records.
 */
#include "datastore/json_parser.h"

#include <gtest/gtest.h>

#include <limits>

#include "datastore/data_platform.h"
#include "datastore/engine_json.h"
#include "datastore/quit_save_data.h"
#include "datastore/save_data.h"
#include "record_fill.h"

namespace {

// ---- every record type survives a round trip ------------------------------------------

template <class T>
class RecordRoundTrip : public ::testing::Test {};

using AllRecords = ::testing::Types<
    DBMArea, DBMAreaDrop, DBMAreaEnemy, DBMEnemy, DBMEnemyDrop, DBMItem, DBMMaterial, DBMEquipment, DBMEquipCost,
    DBMEnchant, DBMPlayerLv, DBMCostTier, DBMQuest, DBMLoginBonus, DBMLoginBonusDetail, DBMLootBox, DBMLootBoxDetail,
    DBMPresent, DBMPresentDetail, DBMPurchaseItem, DBMSkill, DBMTimeBonus, DBMTimeBonusReward, DBMCraft,
    DBMCraftMaterial, DBTUser, DBTLoginBonus, DBTEquipment, DBTItem, DBTAvatar, DBTArea, DBTQuest, DBTAdTime,
    DBTTimeBonus, DBTPurchase, DBTPresent, DBTLootBox, DBTCraft, DBTSkill>;
// A new record type gains these checks only when it is added to the list above. It must offer
// JsonFields(), because the filler walks that list of members.
TYPED_TEST_SUITE(RecordRoundTrip, AllRecords);

TYPED_TEST(RecordRoundTrip, ListEncodesCompactlyAndDecodesToTheSameFields) {
    // The seeds keep the records apart: an int32_t first field becomes 1 * 7 - 3 = 4 in one and
    // 101 * 7 - 3 = 704 in the other.
    std::vector<TypeParam> list{testfill::Filled<TypeParam>(0), testfill::Filled<TypeParam>(100)};
    std::string text = JsonParser::Encode(list);
    ASSERT_EQ(text.front(), '[');
    // Searching the whole text works because the filler's own strings hold neither a colon nor a
    // comma.
    EXPECT_EQ(text.find(": "), std::string::npos);
    EXPECT_EQ(text.find(", "), std::string::npos);

    auto back = JsonParser::DecodeList<TypeParam>(JsonParser::EncodeToBytes(list));
    // These two stop the test on failure, since the lines below dereference the list and index its
    // first two records.
    ASSERT_TRUE(back.has_value());
    ASSERT_EQ(back->size(), 2u);
    // Re-encoding the decoded records gives the same text: every field came back.
    EXPECT_EQ(JsonParser::Encode(*back), text);
    // The two records differ, so order was kept.
    EXPECT_NE(JsonParser::Encode((*back)[0]), JsonParser::Encode((*back)[1]));
    EXPECT_EQ(JsonParser::Encode((*back)[0]), JsonParser::Encode(list[0]));
}

// Compares texts, not fields: if a null came back as an empty string, the second encoding would
// show "" where the first shows null.
TYPED_TEST(RecordRoundTrip, AbsentTextsTravelAsNull) {
    TypeParam rec{};
    std::string text = JsonParser::Encode(rec);
    auto back = JsonParser::Decode<TypeParam>(text);
    EXPECT_EQ(JsonParser::Encode(back), text);
}

// ---- the written form ----------------------------------------------------------------

TEST(JsonParserWrite, ListOfItemsIsCompactInListOrder) {
    // The ids run 3 then 1, so a writer that sorted its rows would fail here.
    std::vector<DBTItem> items{DBTItem(3, 10), DBTItem(1, 2)};
    EXPECT_EQ(JsonParser::Encode(items), R"([{"item_id":3,"count":10},{"item_id":1,"count":2}])");
    auto bytes = JsonParser::EncodeToBytes(items);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), JsonParser::Encode(items));
}

TEST(JsonParserWrite, PropertiesFollowTheFieldsInDeclarationOrder) {
    // Derived properties follow the stored fields: equipSlot repeats slot 4, and rarity 3 gives
    // MaxLevel 30. Changing the order of members changes the text and fails this test.
    DBTEquipment e;
    e.equipment_uid = 5;
    e.equipment_id = 7;
    e.rarity = 3;
    e.lv = 1;
    e.slot = 4;
    EXPECT_EQ(JsonParser::Encode(e),
              R"({"equipment_uid":5,"equipment_id":7,"rarity":3,"lv":1,"enchant1_id":0,"enchant2_id":0,)"
              R"("enchant3_id":0,"enchant4_id":0,"enchant5_id":0,"slot":4,"equipSlot":4,"CanMerge":true,"MaxLevel":30})");

    DBTUser u;
    u.user_id = 1;
    // Set but empty, unlike user_key and nickname, which stay unset. The text must keep "" and
    // null apart.
    u.local_token = "";
    u.free_gem = 12;
    std::string text = JsonParser::Encode(u);
    EXPECT_NE(text.find(R"("user_key":null,"token":null,"local_token":"","nickname":null)"), std::string::npos) << text;
    // The closing brace in the pattern proves that the derived members come last. TotalGems is 12
    // from free_gem alone, and the empty local_token still asks for an id check.
    EXPECT_NE(text.find(R"("check_ut":0,"TotalGems":12,"IsNeedIdCheck":true})"), std::string::npos) << text;
}

TEST(JsonParserWrite, NestedColoursAreObjects) {
    DBTAvatar a;
    a.color_hair = DBTAvatarColor(1, 2, 3);
    std::string text = JsonParser::Encode(a);
    EXPECT_NE(text.find(R"("color_hair":{"r":1,"g":2,"b":3})"), std::string::npos) << text;
    // IsEquipHeadVisible is the opposite of head_eq_hide, so the default false is written together
    // with true.
    EXPECT_NE(text.find(R"("head_eq_hide":false,"IsEquipHeadVisible":true})"), std::string::npos) << text;
}

TEST(JsonParserWrite, TextsEscapeQuotesBackslashesAndControlsOnly) {
    DBMItem it;
    // Mixes characters that need an escape with a slash and a three-byte UTF-8 character, which
    // must both pass through unchanged.
    it.name_key = std::string("a\"b\\c\n\t\x01\x1f/\xE6\x97\xA5");
    std::string text = JsonParser::Encode(it);
    // The expected text is two literals joined: a raw one, where backslashes stand for themselves,
    // and an ordinary one, because \xE6 would not become a byte inside a raw literal.
    EXPECT_NE(text.find(R"("name_key":"a\"b\\c\n\t\u0001\u001f/)"
                        "\xE6\x97\xA5\""),
              std::string::npos)
        << text;
    EXPECT_EQ(JsonParser::Decode<DBMItem>(text).name_key, it.name_key);
}

TEST(JsonParserWrite, SixtyFourBitIntegersAreExact) {
    DBTEquipment e;
    // This value is 2^63 - 1, which a double cannot hold: a detour through floating point would
    // round it up to 2^63. The comma in the pattern below rules out extra digits.
    e.equipment_uid = std::numeric_limits<int64_t>::max();
    std::string text = JsonParser::Encode(e);
    EXPECT_NE(text.find("\"equipment_uid\":9223372036854775807,"), std::string::npos);
    EXPECT_EQ(JsonParser::Decode<DBTEquipment>(text).equipment_uid, std::numeric_limits<int64_t>::max());
    // The lowest value needs its own check, since its magnitude 2^63 does not fit a positive
    // int64_t and code that reads the digits first and negates afterwards would overflow.
    e.equipment_uid = std::numeric_limits<int64_t>::min();
    EXPECT_EQ(JsonParser::Decode<DBTEquipment>(JsonParser::Encode(e)).equipment_uid,
              std::numeric_limits<int64_t>::min());
}

// ---- reading rules -------------------------------------------------------------------

struct BytesRecord {
    int32_t id = 0;
    // Optional, so that a null member can be told from an empty array.
    std::optional<std::vector<uint8_t>> data;
    // The codec finds the members through this list, and its order is the order in which they are
    // written.
    static constexpr auto JsonFields() {
        return std::make_tuple(JSON_FIELD(BytesRecord, id), JSON_FIELD(BytesRecord, data));
    }
};

TEST(JsonParserRead, MembersTheRecordLacksAreSkippedAndMissingFieldsKeepDefaults) {
    // The unknown member nests an object, an array and a null, so skipping has to pass over the
    // whole value. A reader that stopped at the first closing brace would lose count.
    auto a = JsonParser::Decode<DBTItem>(std::string(R"({"item_id":4,"extra":{"x":[1,{"y":null}]},"more":"z","count":9})"));
    EXPECT_EQ(a.item_id, 4);
    EXPECT_EQ(a.count, 9);
    auto b = JsonParser::Decode<DBTItem>(std::string(R"({"count":9})"));
    EXPECT_EQ(b.item_id, 0);
    EXPECT_EQ(b.count, 9);
    auto c = JsonParser::Decode<DBMArea>(std::string(R"({"area_id":2})"));
    EXPECT_FALSE(c.name_key.has_value());
}

TEST(JsonParserRead, NamesMatchExactlyFirstThenIgnoringCase) {
    auto a = JsonParser::Decode<DBTItem>(std::string(R"({"ITEM_ID":4,"Count":9})"));
    EXPECT_EQ(a.item_id, 4);
    EXPECT_EQ(a.count, 9);
    // Members apply in document order: a later member overrides an earlier one.
    auto b = JsonParser::Decode<DBTItem>(std::string(R"({"item_id":1,"Item_Id":2})"));
    EXPECT_EQ(b.item_id, 2);
    // The engine utility matches names exactly only.
    auto c = EngineJson::FromJson<SystemSetting>(R"({"VolumeSE":0.25,"volumeBGM":0.75})");
    // Stays at the 0 of a fresh record, not the 0.5 that Init sets, because "VolumeSE" differs in
    // case from the field.
    EXPECT_EQ(c.volumeSE, 0.0f);
    EXPECT_EQ(c.volumeBGM, 0.75f);
}

TEST(JsonParserRead, NullGivesNoValue) {
    auto a = JsonParser::Decode<DBMItem>(std::string(R"({"item_id":1,"name_key":null,"icon_key":"x"})"));
    EXPECT_FALSE(a.name_key.has_value());
    EXPECT_EQ(a.icon_key, "x");
    // A null list gives no list at all, which callers can tell from an empty one.
    EXPECT_FALSE(JsonParser::DecodeList<DBTItem>(std::string("null")).has_value());
    EXPECT_FALSE(JsonParser::Decode<std::optional<TextMap>>(std::string(" null ")).has_value());
    // A plain record has no way to express "no value", so null throws here, while the optional map
    // above accepts it.
    EXPECT_THROW(JsonParser::Decode<DBTItem>(std::string("null")), JsonError);
    auto b = JsonParser::Decode<BytesRecord>(std::string(R"({"id":1,"data":null})"));
    EXPECT_FALSE(b.data.has_value());
}

TEST(JsonParserRead, ByteArraysTravelAsOneBase64String) {
    BytesRecord r;
    r.id = 3;
    r.data = std::vector<uint8_t>{0, 1, 2, 250, 255};
    std::string text = JsonParser::Encode(r);
    // Worked through: bytes 0, 1, 2 give "AAEC", and the remaining 250, 255 give "+v8" with one
    // "=" of padding.
    EXPECT_EQ(text, R"({"id":3,"data":"AAEC+v8="})");
    EXPECT_EQ(JsonParser::Decode<BytesRecord>(text).data, r.data);
    // The star is outside the Base64 alphabet. The bad text surfaces as JsonError, like other
    // malformed input.
    EXPECT_THROW(JsonParser::Decode<BytesRecord>(std::string(R"({"data":"A*B="})")), JsonError);
}

TEST(JsonParserRead, TrailingWhiteSpaceAndZerosAreAcceptedOtherTextIsNot) {
    std::string doc = R"([{"item_id":1,"count":2}])";
    std::vector<uint8_t> bytes(doc.begin(), doc.end());
    // Zero bytes after the end of the document must be ignored, not reported as stray text.
    for (int i = 0; i < 16; ++i) bytes.push_back(0);
    auto a = JsonParser::DecodeList<DBTItem>(bytes);
    ASSERT_TRUE(a);
    ASSERT_EQ(a->size(), 1u);
    EXPECT_EQ((*a)[0].count, 2);
    EXPECT_NO_THROW(JsonParser::DecodeList<DBTItem>(doc + " \r\n\t"));
    // The explicit length 4 matters: built from a plain C string, the text would end at the first
    // zero and the case would test a lone line feed.
    EXPECT_NO_THROW(JsonParser::DecodeList<DBTItem>(doc + std::string("\n\0\0 ", 4)));
    EXPECT_THROW(JsonParser::DecodeList<DBTItem>(doc + "x"), JsonError);
    EXPECT_THROW(JsonParser::DecodeList<DBTItem>(doc + "[]"), JsonError);
    // Zeros are tolerated after the document, not before it. The length 1 keeps the zero byte,
    // which would otherwise vanish and leave a valid document.
    EXPECT_THROW(JsonParser::DecodeList<DBTItem>(std::string("\0", 1) + doc), JsonError);
}

TEST(JsonParserRead, MalformedOrWrongShapeThrowsAndLeavesTheCallersDataAlone) {
    // Holds a recognisable item 7 that must still be there after each failed decode.
    std::optional<std::vector<DBTItem>> mine = std::vector<DBTItem>{DBTItem(7, 7)};
    struct Case {
        const char* json;
    };
    // Some cases fail late: the first row has a complete item before the cut, so a decoder that
    // handed out items as it went would be caught. Others sit one step outside the 32-bit range,
    // such as 2147483648.
    const Case cases[] = {
        {R"([{"item_id":1,"count":2},{"item_id":2)"},  // cut off
        {R"([{"item_id":1,"count":2})"},               // no closing bracket
        {R"({"item_id":1})"},                          // object where an array is expected
        {R"([{"item_id":"one"}])"},                    // text that is not a number
        {R"([{"item_id":2147483648}])"},               // does not fit 32 bits
        {R"([{"item_id":-2147483649}])"},
        {R"([{"item_id":1.5}])"},
        {R"([{"item_id":[1]}])"},
        {R"([{"item_id":null}])"},
        {R"([{"item_id":true}])"},
        {R"([1])"},
        {""},
        {"   "},
    };
    for (const auto& c : cases) {
        // Adds the JSON text to a failure message, since the cases share the same assertions.
        SCOPED_TRACE(c.json);
        // The exception leaves the right-hand side before the assignment runs, so the old list
        // survives.
        EXPECT_THROW(mine = JsonParser::DecodeList<DBTItem>(std::string(c.json)), JsonError);
        ASSERT_TRUE(mine);
        ASSERT_EQ(mine->size(), 1u);
        EXPECT_EQ((*mine)[0].item_id, 7);
    }
    // A 64-bit field takes the whole 64-bit range and no more.
    EXPECT_THROW(JsonParser::Decode<DBTEquipment>(std::string(R"({"equipment_uid":9223372036854775808})")), JsonError);
}

TEST(JsonParserRead, NumbersInLenientForms) {
    // An integral number in floating form and a numeric text are accepted.
    auto a = JsonParser::Decode<DBTItem>(std::string(R"({"item_id":2.0,"count":"12"})"));
    EXPECT_EQ(a.item_id, 2);
    EXPECT_EQ(a.count, 12);
    // A number is taken as a flag, though the table above refuses true for an integer field.
    auto b = JsonParser::Decode<DBTAvatar>(std::string(R"({"head_eq_hide":1})"));
    EXPECT_TRUE(b.head_eq_hide);
}

TEST(JsonParserRead, WritablePropertiesApplyAfterTheirFieldReadOnlyOnesAreSkipped) {
    // Members apply in document order: crafted becomes 2, then IsCrafted true stores 1 over it.
    auto craft = JsonParser::Decode<DBTCraft>(std::string(R"({"craft_id":1,"crafted":2,"IsCrafted":true})"));
    EXPECT_EQ(craft.crafted, 1);
    craft = JsonParser::Decode<DBTCraft>(std::string(R"({"crafted":2,"IsCrafted":false})"));
    EXPECT_EQ(craft.crafted, 0);
    // The later member wins again: not visible turns head_eq_hide from false to true.
    auto avatar = JsonParser::Decode<DBTAvatar>(std::string(R"({"head_eq_hide":false,"IsEquipHeadVisible":false})"));
    EXPECT_TRUE(avatar.head_eq_hide);
    auto user = JsonParser::Decode<DBTUser>(std::string(R"({"free_gem":3,"TotalGems":99,"IsNeedIdCheck":false})"));
    EXPECT_EQ(user.free_gem, 3);
    // equipSlot 5 and MaxLevel 1 are read-only here, so slot keeps the 2 from its own member.
    auto eq = JsonParser::Decode<DBTEquipment>(std::string(R"({"slot":2,"equipSlot":5,"MaxLevel":1})"));
    EXPECT_EQ(eq.slot, 2);
}

TEST(JsonParserRead, ByteFormReplacesInvalidUtf8) {
    // 0xFF can never occur in UTF-8, and 0xC3 needs a continuation byte that "(" is not. Each
    // turns into one replacement character (EF BF BD), and the bracket after it is kept.
    std::string doc = "{\"item_id\":1,\"name_key\":\"a\xFF\xC3(b\"}";
    std::vector<uint8_t> bytes(doc.begin(), doc.end());
    auto it = JsonParser::Decode<DBMItem>(bytes);
    EXPECT_EQ(it.name_key, std::string("a\xEF\xBF\xBD\xEF\xBF\xBD(b"));
}

TEST(JsonParserRead, TextMapsKeepTheLastOfRepeatedMembers) {
    auto m = JsonParser::Decode<TextMap>(std::string(R"({"a":"1","b":"x\u00e9","a":"2","n":null})"));
    // Four members leave three names. The count also proves that "n" is present, which reading
    // m["n"] could not if indexing adds missing names.
    EXPECT_EQ(m.size(), 3u);
    EXPECT_EQ(m["a"], "2");
    EXPECT_EQ(m["b"], "x\xC3\xA9");
    // A map holds plain strings, so null becomes empty text here, unlike in an optional field.
    EXPECT_EQ(m["n"], "");
    EXPECT_THROW(JsonParser::Decode<TextMap>(std::string(R"(["a"])")), JsonError);
}

// ---- the engine utility: public fields only ------------------------------------------

TEST(EngineJsonCodec, SettingsRecordHoldsNestedSettingAndNoConstant) {
    SaveData d;
    // Runs before the assignments below so that it cannot reset them. It also takes the language
    // from DataPlatform: the expected 1 is the default language 0 plus 1.
    d.Init();
    d.isAdTracking = true;
    d.touVerion = 3;
    d.utLastReview = 1700000000123LL;
    std::string text = EngineJson::ToJson(d);
    // The full literal fixes the member order, the nested object and the short form 0.5. Renaming
    // or moving a field changes the text and would leave older saves without a match for it.
    EXPECT_EQ(text,
              R"({"version":"1.0.0","isAgreeTermsOfUse":false,"isCheckedPrivacySettings":false,"isAdTracking":true,)"
              R"("isAnalyticsTracking":false,"touVerion":3,"systemSetting":{"volumeSE":0.5,"volumeBGM":0.5,)"
              R"("isGuideOn":true,"language":1},"utLastReview":1700000000123})");
    EXPECT_EQ(EngineJson::FromJson<SaveData>(text), d);
}

TEST(EngineJsonCodec, SuspendedRunRoundTripAndMissingMembers) {
    QuitSaveData q;
    q.version = QuitSaveData::Version;
    q.isExist = true;
    q.areaId = 4;
    q.stageNo = 3;
    // Has no exact binary form, so the text shows whether the writer picks the short decimal
    // 123.456 over a long expansion.
    q.timeInArea = 123.456;
    q.skills = {101, 204, 305};
    std::string text = EngineJson::ToJson(q);
    EXPECT_NE(text.find(R"("timeInArea":123.456,)"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("skills":[101,204,305]})"), std::string::npos) << text;
    EXPECT_EQ(EngineJson::FromJson<QuitSaveData>(text), q);

    // A document without a version still decodes, but its empty version makes IsValildVersion
    // refuse it.
    auto partial = EngineJson::FromJson<QuitSaveData>(R"({"areaId":2})");
    EXPECT_EQ(partial.areaId, 2);
    EXPECT_EQ(partial.version, "");
    EXPECT_FALSE(partial.IsValildVersion());
    EXPECT_TRUE(partial.skills.empty());
}

}  // namespace
