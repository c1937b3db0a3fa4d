#pragma once
// The stored cipher envelope: the initialisation-vector text and the Base64
// cipher text. Written and read with the engine's JSON utility.
#include <string>
#include <tuple>

#include "datastore/json_codec.h"

struct CryptData {
    std::string iv;
    std::string encrypt;

    static constexpr auto JsonFields() {
        return std::make_tuple(JSON_FIELD(CryptData, iv), JSON_FIELD(CryptData, encrypt));
    }

    std::string ToJsonText() const;
    // Throws JsonError when the text is not an envelope or lacks "iv" or "encrypt".
    static CryptData FromJsonText(const std::string& text);

    bool operator==(const CryptData&) const = default;
};

// Enciphers a record's engine-JSON text into the text of an envelope, and back.
// Uses the data store's cipher slots (DataCipher).
class RecordCrypt {
public:
    static std::string EncryptText(const std::string& encryptKey, const std::string& plainJson);
    static std::string DecryptText(const std::string& encryptKey, const std::string& envelopeText);

    template <class T>
    static std::string Encrypt(const std::string& encryptKey, const T& record);
    template <class T>
    static T Decrypt(const std::string& encryptKey, const std::string& envelopeText);
};

#include "datastore/engine_json.h"

template <class T>
std::string RecordCrypt::Encrypt(const std::string& encryptKey, const T& record) {
    return EncryptText(encryptKey, EngineJson::ToJson(record));
}
template <class T>
T RecordCrypt::Decrypt(const std::string& encryptKey, const std::string& envelopeText) {
    return EngineJson::FromJson<T>(DecryptText(encryptKey, envelopeText));
}
