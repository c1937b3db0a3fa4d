#pragma once
// The application model. For now it holds only the class-level members that the
// data store and the outside services need before any model exists: the data
// directory and the two cipher keys.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

// A key override that cannot serve as a cipher key, or a keys file that cannot be
// used. The message never contains the key itself.
class AppKeyError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class AppModel {
public:
    // The application's package identifier; its hash seeds the key builder, so
    // changing it changes both built keys (and makes every save, stored setting
    // and master table enciphered with the old key unreadable).
    static constexpr const char* PackageIdentifier = "com.blockrun.game";
    // Length of both keys (an AES-256 key of single-byte characters).
    static constexpr int EncryptKeyLength = 32;
    // Name of the data directory's folder under the platform's data home.
    static constexpr const char* DataFolderName = "blockrun";
    // Optional keys file inside the data directory ({"app_key": ..., "net_key": ...}).
    static constexpr const char* KeysFileName = "keys.json";
    static constexpr const char* AppKeyEnv = "BLOCKRUN_APP_KEY";
    static constexpr const char* NetKeyEnv = "BLOCKRUN_NET_KEY";

    // The alphabets the keys are drawn from (61 and 62 characters, each character once).
    static const std::string KeyCode;
    static const std::string NetKeyCode;

    // The keys once built or overridden; empty until first use.
    static std::string s_EncryptKey;
    static std::string s_NetEncryptKey;

    // 32-bit FNV-1a over the UTF-8 bytes of `text`, read as a signed number.
    static int32_t HashCode(const std::string& text);

    // The key builder: 32 characters of `keyCode`, each at an index drawn in
    // [0, length of KeyCode) from an XORandom stream seeded with the hash of
    // PackageIdentifier. The same text in every run.
    static std::string GetEncryptKey(const std::string& keyCode);

    // The application key (master tables, save file, stored records) and the key
    // for enciphered server answers: the override when one was set, otherwise the
    // builder's value; built once and then cached.
    static const std::string& EncryptKey();
    static const std::string& NetEncryptKey();

    // Replaces the keys the game uses. A given key must be exactly 32 printable
    // ASCII characters, otherwise AppKeyError is thrown and neither key changes;
    // nullopt means the builder's value. Call it at start, before anything reads a
    // key: data enciphered with one key cannot be read with another.
    static void SetKeyOverrides(std::optional<std::string> appKey, std::optional<std::string> netKey);

    // Fills the overrides from the environment (BLOCKRUN_APP_KEY, BLOCKRUN_NET_KEY)
    // and from the keys file in the data directory; the environment wins key by
    // key. A missing file is fine; an unreadable or malformed file, or a key of the
    // wrong form, throws AppKeyError. A keys file that others may read is used but
    // reported on the debug log.
    static void LoadKeyOverrides();

    // Sets the data directory (made absolute), creating it (mode 0700) when it is
    // missing; an empty path goes back to the default. Throws std::runtime_error
    // when the folder cannot be created or the path names something else.
    static void SetDataDirectory(const std::string& path);
    // $XDG_DATA_HOME/blockrun when XDG_DATA_HOME is an absolute path, otherwise
    // ~/.local/share/blockrun.
    static std::string DefaultDataDirectory();
    // The data directory, always ending with "/"; computed at every call.
    static std::string DataPath();

private:
    static std::string s_DataDirectory;
};
