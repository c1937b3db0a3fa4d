// Reading of the enciphered master resources: Base64 text of a cipher envelope
// whose content deciphers with the application key to the table's JSON array.
#include <string>

#include "datastore/base64.h"
#include "datastore/cache_master.h"
#include "datastore/crypt_data.h"
#include "datastore/data_platform.h"
#include "datastore/engine_json.h"

namespace cache_detail {

std::optional<std::string> DecryptMasterResource(const std::string& path, const std::string& enckey) {
    std::optional<std::string> resource = DataPlatform::LoadText(path);
    if (!resource) return std::nullopt;
    std::vector<uint8_t> bytes = Base64::Decode(*resource);
    std::string envelopeText(bytes.begin(), bytes.end());
    resource.reset();
    CryptData envelope = CryptData::FromJsonText(envelopeText);
    return DataCipher::Decrypt(envelope.encrypt, enckey, envelope.iv);
}

std::optional<std::string> LoadMasterResource(const std::string& path) { return DataPlatform::LoadText(path); }

}  // namespace cache_detail
