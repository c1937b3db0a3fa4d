#include "datastore/base64.h"

#include "engine/crypto/base64.h"
#include "engine/crypto/crypto_error.h"

// The data store speaks its own error type so its callers need not know the engine's.

std::string Base64::Encode(const std::vector<uint8_t>& bytes) { return engine::Base64::Encode(bytes); }

std::string Base64::Encode(std::string_view bytes) { return engine::Base64::Encode(bytes); }

std::vector<uint8_t> Base64::Decode(std::string_view text) {
    try {
        return engine::Base64::Decode(text);
    } catch (const engine::CryptoError& e) {
        throw Base64Error(e.what());
    }
}
