#include "datastore/data_platform.h"

#include "engine/resources/resource_store.h"
#include "shell/app_text.h"
#include "shell/app_time.h"
#include "shell/crypt_util.h"
#include "shell/time_util.h"

namespace {

std::string RealEncrypt(const std::string& key, const std::string& json, std::string& iv) {
    return CryptUtil::EncryptAESBase64(key, json, iv);
}
std::string RealDecrypt(const std::string& base64, const std::string& key, const std::string& iv) {
    return CryptUtil::DecryptAESBase64(base64, key, iv);
}
std::optional<std::string> ResourceText(const std::string& path) {
    return engine::ResourceStore::Shared().LoadText(path);
}
int64_t ClockUnixTime() { return AppTime::UnixTime(); }
// A stored time outside the calendar's range (a damaged record) is on no day at all,
// so the record's derived flags read false instead of stopping an export.
bool LocalSameDay(int64_t a, int64_t b) {
    try {
        return TimeUtil::IsSameDay(a, b);
    } catch (const std::exception&) {
        return false;
    }
}
// The text store's language (creating the store, with the device language, on first use).
int TextLanguage() { return static_cast<int>(AppText::Instance().language()); }
int DeviceTextLanguage() { return static_cast<int>(AppText::DeviceLanguage()); }

}  // namespace

DataCipher::EncryptFn DataCipher::Encrypt = RealEncrypt;
DataCipher::DecryptFn DataCipher::Decrypt = RealDecrypt;

std::function<std::optional<std::string>(const std::string&)> DataPlatform::LoadText = ResourceText;
std::function<int64_t()> DataPlatform::UnixTime = ClockUnixTime;
std::function<bool(int64_t, int64_t)> DataPlatform::IsSameDay = LocalSameDay;
std::function<int()> DataPlatform::CurrentLanguage = TextLanguage;
std::function<int()> DataPlatform::DeviceLanguage = DeviceTextLanguage;

void DataPlatform::Reset() {
    DataCipher::Encrypt = RealEncrypt;
    DataCipher::Decrypt = RealDecrypt;
    LoadText = ResourceText;
    UnixTime = ClockUnixTime;
    IsSameDay = LocalSameDay;
    CurrentLanguage = TextLanguage;
    DeviceLanguage = DeviceTextLanguage;
}
