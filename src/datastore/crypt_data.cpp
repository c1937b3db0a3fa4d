/*
 * Converts a cipher envelope to and from JSON text; a field present but empty is refused like an
 * absent one.
 */
#include "datastore/crypt_data.h"

#include "datastore/engine_json.h"

std::string CryptData::ToJsonText() const { return EngineJson::ToJson(*this); }

CryptData CryptData::FromJsonText(const std::string& text) {
    CryptData d = EngineJson::FromJson<CryptData>(text);
    if (d.iv.empty() || d.encrypt.empty()) throw JsonError("cipher envelope lacks \"iv\" or \"encrypt\"");
    return d;
}
