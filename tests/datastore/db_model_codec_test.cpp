// The save file's own reader and writer must agree with the general JSON
// reader and writer on every document, the game's plain form and any other.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "datastore/db_local_storage.h"
#include "datastore/json_parser.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes B(const std::string& s) { return Bytes(s.begin(), s.end()); }

// Mixes the states a table can have: JSON bytes, arbitrary bytes, empty bytes and no value. A
// codec that confuses an empty table with an absent one has both to trip over.
DBLocalStorage SampleDoc() {
    DBLocalStorage d;
    d.version = 538972422;
    // This is 2^53 + 1, which a double cannot represent, so a codec that passed the counter
    // through floating point would lose the last unit.
    d.inc_t_equipment = 9007199254740993LL;
    d.t_user = B(R"([{"user_id":1,"nickname":"a\"b"}])");
    d.t_equipment = B("[]");
    d.t_item = Bytes{0, 1, 2, 250, 255};  // any bytes, every Base64 tail length below
    // One byte encodes to "eA==" and the two bytes below to "eHk=", covering both padding lengths.
    d.t_avatar = B("x");
    d.t_area = B("xy");
    d.t_present = std::nullopt;
    d.t_skill = Bytes{};
    return d;
}

// Compares two documents by the text the general writer gives for them, so one assertion covers
// all the members it writes.
void ExpectSame(const DBLocalStorage& a, const DBLocalStorage& b) {
    EXPECT_EQ(JsonParser::Encode(a), JsonParser::Encode(b));
}

std::string Text(const Bytes& b) { return std::string(b.begin(), b.end()); }

}  // namespace

TEST(SaveFileCodec, WritesExactlyWhatTheGeneralWriterWrites) {
    DBLocalStorage empty;
    for (const DBLocalStorage& d : {SampleDoc(), empty}) EXPECT_EQ(Text(d.ToBytes()), JsonParser::Encode(d));
    DBLocalStorage negative = SampleDoc();
    negative.version = -5;
    // The magnitude of INT64_MIN does not fit in int64_t, so a writer that negates the number
    // before printing its digits would fail here.
    negative.inc_t_equipment = INT64_MIN;
    EXPECT_EQ(Text(negative.ToBytes()), JsonParser::Encode(negative));

    CryptDB env;
    env.iv = "0123456789abcdef";
    env.encrypt = Bytes{1, 2, 3, 4, 5, 6, 7};
    EXPECT_EQ(Text(env.ToBytes()), JsonParser::Encode(env));
    CryptDB none;
    EXPECT_EQ(Text(none.ToBytes()), JsonParser::Encode(none));
    CryptDB odd;
    // A quote, a backslash and a newline each need an escape in a JSON string.
    odd.iv = "q\"\\\n";
    EXPECT_EQ(Text(odd.ToBytes()), JsonParser::Encode(odd));
}

TEST(SaveFileCodec, ReadsEveryDocumentAsTheGeneralReaderDoes) {
    const std::string plain = JsonParser::Encode(SampleDoc());
    // Valid and doubtful forms are mixed, with no expected outcome stored per case. As an example
    // of the values, "AAEC+v8=" is the five bytes 0, 1, 2, 250, 255 from SampleDoc, and "W10=" is
    // the text "[]".
    const std::vector<std::pair<const char*, std::string>> docs = {
        {"the plain form", plain},
        {"trailing zero bytes", plain + std::string(16, '\0')},
        {"white space around", " \n\t" + plain + " \r\n"},
        {"members in another order", R"({"t_item":"AAEC+v8=","inc_t_equipment":7,"version":538972422})"},
        {"an escaped slash in Base64", R"({"version":1,"t_item":"AAEC+v8\/"})"},
        {"a member name in other letter case", R"({"Version":538972422,"T_USER":"W10="})"},
        {"an unknown member", R"({"version":3,"extra":[1,{"a":2}],"t_user":"W10="})"},
        {"a repeated member", R"({"version":3,"version":4})"},
        {"a number as a decimal", R"({"version":538972422.0,"inc_t_equipment":1e2})"},
        {"a number as a text", R"({"version":"538972422"})"},
        {"a table set to null", R"({"version":2,"t_user":null})"},
        {"an empty object", "{}"},
        {"Base64 with line breaks", "{\"t_item\":\"AAEC\\n+v8=\"}"},
        {"a non-ASCII text", "{\"version\":1,\"t_user\":\"\xC3\xA9\"}"},
    };
    for (const auto& [name, text] : docs) {
        SCOPED_TRACE(name);
        // The general reader acts as the judge: whether it accepts or throws sets what is demanded
        // of FromBytes for the same text.
        bool generalThrew = false;
        DBLocalStorage general;
        try {
            general = JsonParser::Decode<DBLocalStorage>(text);
        } catch (const std::exception&) {
            generalThrew = true;
        }
        if (generalThrew) {
            // Only the fact of a refusal must agree; the exception types may differ.
            EXPECT_ANY_THROW(DBLocalStorage::FromBytes(text));
        } else {
            ExpectSame(DBLocalStorage::FromBytes(text), general);
        }
    }
}

TEST(SaveFileCodec, RefusesWhatTheGeneralReaderRefuses) {
    // Covers structure as well as range: 4294967296 is 2^32, too large for any 32-bit integer, and
    // the twenty nines exceed the int64_t maximum of 9223372036854775807.
    const std::vector<std::pair<const char*, std::string>> bad = {
        {"no document", ""},
        {"zero bytes only", std::string(4, '\0')},
        {"an array", "[]"},
        {"null", "null"},
        {"cut short", R"({"version":538972422,"t_user":"W10)"},
        {"a version too large", R"({"version":4294967296})"},
        {"a counter too large", R"({"inc_t_equipment":99999999999999999999})"},
        {"a table that is not Base64", R"({"t_user":"*!*"})"},
        {"a table that is a number", R"({"t_user":5})"},
        {"text after the object", R"({"version":1} x)"},
        {"a leading zero", R"({"version":0123})"},
    };
    for (const auto& [name, text] : bad) {
        SCOPED_TRACE(name);
        // Confirms the premise first. If the general reader accepted a case, the entry would be
        // wrong for this list, and the message says so.
        EXPECT_ANY_THROW(JsonParser::Decode<DBLocalStorage>(text)) << "the cases are meant to be refused";
        EXPECT_ANY_THROW(DBLocalStorage::FromBytes(text));
    }
}

TEST(SaveFileCodec, ReadsTheEnvelopeAsTheGeneralReaderDoes) {
    // Every text here must be readable, since Decode below runs without a guard and an exception
    // would fail the test. "AQIDBAUGBw==" holds the bytes 1 to 7.
    const std::vector<std::string> envs = {
        R"({"iv":"0123456789abcdef","encrypt":"AQIDBAUGBw=="})",
        R"({"encrypt":"AQIDBAUGBw==","iv":"0123456789abcdef"})",
        R"({"iv":"ab\"c","encrypt":null})",
        R"({"IV":"x"})",
        R"({"iv":null})",
        "{}",
    };
    for (const std::string& text : envs) {
        SCOPED_TRACE(text);
        CryptDB general = JsonParser::Decode<CryptDB>(text);
        CryptDB fast = CryptDB::FromBytes(text);
        EXPECT_EQ(JsonParser::Encode(fast), JsonParser::Encode(general));
    }
    EXPECT_ANY_THROW(CryptDB::FromBytes("not json"));
    // The iv alone is readable, but a bad encrypt member must still refuse the whole envelope.
    EXPECT_ANY_THROW(CryptDB::FromBytes(R"({"iv":"a","encrypt":"**"})"));
}
