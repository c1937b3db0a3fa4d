#pragma once
// The gateway between the data store's records and JSON text: compact output,
// fields in declaration order followed by readable properties, texts without
// value as null, byte arrays as Base64; reading applies members in document
// order, matches names exactly and then ignoring case, skips unknown members.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "datastore/json_codec.h"

class JsonParser {
public:
    template <class T>
    static std::string Encode(const T& obj) {
        return jsoncodec::EncodeValue(obj, jsoncodec::kParserOptions);
    }
    template <class T>
    static std::vector<uint8_t> EncodeToBytes(const T& obj) {
        std::string text = Encode(obj);
        return std::vector<uint8_t>(text.begin(), text.end());
    }

    // One T; a document that is null throws unless T is a std::optional.
    template <class T>
    static T Decode(const std::string& json) {
        return jsoncodec::DecodeValue<T>(json, jsoncodec::kParserOptions);
    }
    template <class T>
    static T Decode(const std::vector<uint8_t>& buff) {
        return jsoncodec::DecodeValue<T>(AsText(buff), jsoncodec::kParserOptions);
    }

    // A JSON array of T; the document null gives no list.
    template <class T>
    static std::optional<std::vector<T>> DecodeList(const std::string& json) {
        return jsoncodec::DecodeValue<std::optional<std::vector<T>>>(json, jsoncodec::kParserOptions);
    }
    template <class T>
    static std::optional<std::vector<T>> DecodeList(const std::vector<uint8_t>& buff) {
        return jsoncodec::DecodeValue<std::optional<std::vector<T>>>(AsText(buff), jsoncodec::kParserOptions);
    }

private:
    static std::string_view AsText(const std::vector<uint8_t>& buff) {
        return std::string_view(reinterpret_cast<const char*>(buff.data()), buff.size());
    }
};
