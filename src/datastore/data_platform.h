#pragma once
// The few platform services the data store needs, as replaceable slots so the
// store can be built and tested on its own. The application wires them to the
// cipher utility, the resource store, the application clock and the text store
// by default; tests swap in stand-ins and call Reset() afterwards.
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

class DataStoreNotConfigured : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// AES-256-CBC with Base64 cipher text, as the cipher utility provides it.
class DataCipher {
public:
    // (encryptKey, plain text, out iv) -> Base64 cipher text; fills a fresh 16-character iv.
    using EncryptFn = std::function<std::string(const std::string&, const std::string&, std::string&)>;
    // (Base64 cipher text, encryptKey, iv) -> plain text without zero characters at its ends.
    using DecryptFn = std::function<std::string(const std::string&, const std::string&, const std::string&)>;

    static EncryptFn Encrypt;  // default: CryptUtil::EncryptAESBase64
    static DecryptFn Decrypt;  // default: CryptUtil::DecryptAESBase64
};

class DataPlatform {
public:
    // Text resource by resource path (no extension); empty when there is none.
    static std::function<std::optional<std::string>(const std::string&)> LoadText;  // default: the shared resource store
    // Current unix time in seconds (the application clock).
    static std::function<int64_t()> UnixTime;  // default: AppTime::UnixTime
    // Whether two unix times fall on the same local calendar day.
    static std::function<bool(int64_t, int64_t)> IsSameDay;  // default: TimeUtil::IsSameDay
    // The text store's current language and the device language (AppRes.Language values).
    static std::function<int()> CurrentLanguage;  // default: AppText's language
    static std::function<int()> DeviceLanguage;   // default: AppText::DeviceLanguage

    // Puts every slot back to its default.
    static void Reset();
};
