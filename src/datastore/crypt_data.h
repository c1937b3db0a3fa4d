#pragma once
// The stored cipher envelope: the initialisation-vector text and the Base64
// cipher text. Written and read with the engine's JSON utility.
#include <optional>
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

    // Why a stored record could not be read, fit for the log: it quotes nothing of
    // the record (decoders' messages may quote the bytes they stopped at).
    static constexpr const char* NotAnEnvelope = "damaged data (not an enciphered record)";
    // A wrong key mostly fails the cipher's padding check; when its garbage ends
    // in valid padding the text does not decode. Neither tells a wrong key from
    // damage.
    static constexpr const char* WrongKeyOrDamaged = "wrong key or damaged data";

    // Decrypt without throwing: empty, with `cause` set to one of the texts above,
    // when the record cannot be read. A cipher that is not set up still throws.
    template <class T>
    static std::optional<T> TryDecrypt(const std::string& encryptKey, const std::string& envelopeText,
                                       std::string& cause);

private:
    // The plain text of an envelope, or empty with `cause` set (see TryDecrypt).
    static std::optional<std::string> TryDecryptText(const std::string& encryptKey, const std::string& envelopeText,
                                                     std::string& cause);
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
template <class T>
std::optional<T> RecordCrypt::TryDecrypt(const std::string& encryptKey, const std::string& envelopeText,
                                         std::string& cause) {
    std::optional<std::string> plain = TryDecryptText(encryptKey, envelopeText, cause);
    if (!plain) return std::nullopt;
    try {
        return EngineJson::FromJson<T>(*plain);
    } catch (const std::exception&) {
        cause = WrongKeyOrDamaged;
        return std::nullopt;
    }
}
