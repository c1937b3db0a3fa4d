#include "datastore/data_platform.h"

#include <ctime>

namespace {

std::string EncryptNotConfigured(const std::string&, const std::string&, std::string&) {
    throw DataStoreNotConfigured("data store cipher is not configured");
}
std::string DecryptNotConfigured(const std::string&, const std::string&, const std::string&) {
    throw DataStoreNotConfigured("data store cipher is not configured");
}
std::optional<std::string> LoadNotConfigured(const std::string&) {
    throw DataStoreNotConfigured("data store resource loader is not configured");
}
int64_t SystemUnixTime() { return static_cast<int64_t>(std::time(nullptr)); }
bool SystemSameDay(int64_t a, int64_t b) {
    std::time_t ta = static_cast<std::time_t>(a), tb = static_cast<std::time_t>(b);
    std::tm la{}, lb{};
    localtime_r(&ta, &la);
    localtime_r(&tb, &lb);
    return la.tm_year == lb.tm_year && la.tm_mon == lb.tm_mon && la.tm_mday == lb.tm_mday;
}
int English() { return 0; }

}  // namespace

DataCipher::EncryptFn DataCipher::Encrypt = EncryptNotConfigured;
DataCipher::DecryptFn DataCipher::Decrypt = DecryptNotConfigured;

std::function<std::optional<std::string>(const std::string&)> DataPlatform::LoadText = LoadNotConfigured;
std::function<int64_t()> DataPlatform::UnixTime = SystemUnixTime;
std::function<bool(int64_t, int64_t)> DataPlatform::IsSameDay = SystemSameDay;
std::function<int()> DataPlatform::CurrentLanguage = English;
std::function<int()> DataPlatform::DeviceLanguage = English;

void DataPlatform::Reset() {
    DataCipher::Encrypt = EncryptNotConfigured;
    DataCipher::Decrypt = DecryptNotConfigured;
    LoadText = LoadNotConfigured;
    UnixTime = SystemUnixTime;
    IsSameDay = SystemSameDay;
    CurrentLanguage = English;
    DeviceLanguage = English;
}
