#pragma once
// The engine's JSON utility: a record's public fields only, by exact name, in
// declaration order. Used for the cipher envelope and the settings and
// suspended-run records. A text without value is written as "".
#include <string>

#include "datastore/json_codec.h"

class EngineJson {
public:
    template <class T>
    static std::string ToJson(const T& obj) {
        return jsoncodec::EncodeValue(obj, jsoncodec::kEngineOptions);
    }
    // Members missing from the text keep the record's defaults; a document
    // that is null throws.
    template <class T>
    static T FromJson(const std::string& json) {
        return jsoncodec::DecodeValue<T>(json, jsoncodec::kEngineOptions);
    }
};
