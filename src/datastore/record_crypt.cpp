// Enciphering of the settings and suspended-run records through the cipher slots.
#include "datastore/crypt_data.h"
#include "datastore/data_platform.h"

// The envelope carries the iv next to the cipher text, because decryption needs both back together
// with the same key.
std::string RecordCrypt::EncryptText(const std::string& encryptKey, const std::string& plainJson) {
    CryptData envelope;
    envelope.encrypt = DataCipher::Encrypt(encryptKey, plainJson, envelope.iv);
    return envelope.ToJsonText();
}

std::string RecordCrypt::DecryptText(const std::string& encryptKey, const std::string& envelopeText) {
    CryptData envelope = CryptData::FromJsonText(envelopeText);
    return DataCipher::Decrypt(envelope.encrypt, encryptKey, envelope.iv);
}

// Works in two stages so that cause tells an unreadable envelope from a failed decryption. On
// success cause is left untouched.
std::optional<std::string> RecordCrypt::TryDecryptText(const std::string& encryptKey,
                                                       const std::string& envelopeText, std::string& cause) {
    CryptData envelope;
    try {
        envelope = CryptData::FromJsonText(envelopeText);
    } catch (const std::exception&) {
        cause = NotAnEnvelope;
        return std::nullopt;
    }
    try {
        return DataCipher::Decrypt(envelope.encrypt, encryptKey, envelope.iv);
    } catch (const DataStoreNotConfigured&) {
        // Handlers are tried in order, so this one stays ahead of the general one: a missing
        // configuration must reach the caller and not pass for a wrong key.
        throw;
    } catch (const std::exception&) {
        cause = WrongKeyOrDamaged;
        return std::nullopt;
    }
}
