/*
 * Loads avatar parts, each described by a JSON file that leads to a picture and a colour map.
 * LoadFromAsset checks the type and name, builds the path and goes through the shared
 * LoadedAssets, with Parse turning the text into a part. Loading, Release and IsLoaded depend on
 * the same key made from store root and path. A failure on the way is logged and gives null,
 * leaving the choice of a substitute to the caller.
 */
#include "play/avatar_parts.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/debug_log.h"
#include "engine/resources/loaded_assets.h"
#include "engine/resources/resource_store.h"
#include "engine/resources/sprite_deck_loader.h"

namespace {

// The root is part of the key so that the same path in two stores gives two entries. The line
// break marks where the root ends; without it, root "a" with path "bc" and root "ab" with path "c"
// would share a key.
std::string AssetKey(const engine::ResourceStore& store, const std::string& path) {
    return "avatar:" + store.Root() + '\n' + path;
}

// A plain file name: no folders, no dots-only names, nothing the store would refuse.
bool IsPlainName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (char c : name)
        if (c == '/' || c == '\\' || c == '\0') return false;
    return true;
}

// Takes two or three numbers, and a missing z becomes 0: [1, 2] gives (1, 2, 0). Anything else
// gives nullopt, which Parse reports as an error.
std::optional<engine::Vector3> ReadVector(const nlohmann::json& v) {
    if (!v.is_array() || v.size() < 2 || v.size() > 3) return std::nullopt;
    for (const auto& n : v)
        if (!n.is_number()) return std::nullopt;
    return engine::Vector3{v[0].get<float>(), v[1].get<float>(), v.size() == 3 ? v[2].get<float>() : 0.0f};
}

}  // namespace

// These names are also the folder names in PathOf and the words Parse accepts for "partType", so
// changing one changes which files are found and read.
const char* AvatarPartTypeName(AvatarPartType type) {
    switch (type) {
        case AvatarPartType::Head: return "Head";
        case AvatarPartType::Body: return "Body";
        case AvatarPartType::HeadExt: return "HeadExt";
        case AvatarPartType::Cloak: return "Cloak";
        case AvatarPartType::Muffler: return "Muffler";
    }
    return "";
}

bool IsAvatarPartType(int value) { return value >= 0 && value < AvatarPartCount; }

std::string AvatarPartsAsset::PathOf(AvatarPartType type, const std::string& assetName) {
    return std::string(AvatarPartsPath) + AvatarPartTypeName(type) + "/" + assetName;
}

std::string AvatarPartsAsset::HeadAssetName(int32_t headId) {
    char buf[32];
    // Pads to at least three digits: 7 gives avatar_h007 and 1234 gives avatar_h1234. Even the
    // longest 32-bit number fits the buffer.
    std::snprintf(buf, sizeof buf, "avatar_h%03d", static_cast<int>(headId));
    return buf;
}

// The head default is the same asset as HeadAssetName(0). A value outside the enum gives an empty
// name, which LoadFromAsset would refuse.
const char* AvatarPartsAsset::DefaultAssetName(AvatarPartType type) {
    switch (type) {
        case AvatarPartType::Head: return "avatar_h000";
        case AvatarPartType::Body: return "equip_b000";
        case AvatarPartType::HeadExt: return "equip_h000";
        case AvatarPartType::Cloak: return "equip_c000";
        case AvatarPartType::Muffler: return "equip_m000";
    }
    return "";
}

// Reading is strict: one unknown field or wrong value rejects the whole part, with the reason in
// error when the caller passed one. The result is not marked as loaded; LoadFromAsset does that
// afterwards.
std::shared_ptr<AvatarPartsAsset> AvatarPartsAsset::Parse(const std::string& path, const std::string& json,
                                                          engine::ResourceStore& store, std::string* error) {
    auto fail = [&](const std::string& why) -> std::shared_ptr<AvatarPartsAsset> {
        if (error) *error = why;
        return nullptr;
    };
    // With exceptions turned off, broken JSON comes back as a discarded value, which the next line
    // tests.
    nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return fail("not a JSON object");
    auto part = std::make_shared<AvatarPartsAsset>();
    part->assetPath = path;
    // Defaults for a file that names no pictures: the picture shares the part's own path, and the
    // colour map adds "_map", as in Avatars/Cloak/equip_c000_map.
    part->texturePath = path;
    part->colorMapPath = path + "_map";
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const std::string& key = it.key();
        const nlohmann::json& v = it.value();
        if (key == "partType") {
            // Starting at -1 makes a value that is neither an integer nor a known name fail the
            // range check below.
            int t = -1;
            if (v.is_number_integer()) t = v.get<int>();
            if (v.is_string())
                for (int i = 0; i < AvatarPartCount; ++i)
                    if (v.get<std::string>() == AvatarPartTypeName(static_cast<AvatarPartType>(i))) t = i;
            if (!IsAvatarPartType(t)) return fail("partType is not a part type");
            part->type = static_cast<AvatarPartType>(t);
        } else if (key == "texture" || key == "texColorMap") {
            if (!v.is_string() || !engine::ResourceStore::IsAcceptablePath(v.get<std::string>()))
                return fail(key + " is not a resource path");
            (key == "texture" ? part->texturePath : part->colorMapPath) = v.get<std::string>();
        } else if (key == "isHideHair" || key == "isUseBack" || key == "isUseFront") {
            if (!v.is_boolean()) return fail(key + " is not true or false");
            bool b = v.get<bool>();
            (key == "isHideHair" ? part->isHideHair : key == "isUseBack" ? part->isUseBack : part->isUseFront) = b;
        } else if (key == "yPosHideHair") {
            if (!v.is_number()) return fail(key + " is not a number");
            part->yPosHideHair = v.get<float>();
        } else if (key == "posBack" || key == "posFront") {
            auto p = ReadVector(v);
            if (!p) return fail(key + " is not a vector");
            (key == "posBack" ? part->posBack : part->posFront) = *p;
        } else {
            return fail("unknown field " + key);
        }
    }
    // Pictures are loaded after the loop because fields may come in any order and can still change
    // the paths. A file with a bad field is rejected before any picture is loaded.
    part->texture = engine::LoadTexture(part->texturePath, store);
    if (!part->texture) return fail("picture " + part->texturePath + " is missing");
    part->texColorMap = engine::LoadTexture(part->colorMapPath, store);
    if (!part->texColorMap) return fail("colour map " + part->colorMapPath + " is missing");
    return part;
}

std::shared_ptr<AvatarPartsAsset> AvatarPartsAsset::LoadFromAsset(AvatarPartType type, const std::string& assetName) {
    return LoadFromAsset(type, assetName, engine::ResourceStore::Shared());
}

std::shared_ptr<AvatarPartsAsset> AvatarPartsAsset::LoadFromAsset(AvatarPartType type, const std::string& assetName,
                                                                  engine::ResourceStore& store) {
    if (!IsAvatarPartType(static_cast<int>(type))) {
        engine::DebugLogError("avatar part of an unknown type " + std::to_string(static_cast<int>(type)));
        return nullptr;
    }
    const std::string path = PathOf(type, assetName);
    // The name is checked before the store is asked, so it cannot lead out of its type's folder.
    if (!IsPlainName(assetName)) {
        engine::DebugLogError("avatar part name refused: " + path);
        return nullptr;
    }
    auto part = engine::LoadedAssets::Shared().Load<AvatarPartsAsset>(
        AssetKey(store, path), [&](const std::string&) -> std::shared_ptr<AvatarPartsAsset> {
            auto text = store.LoadText(path);
            if (!text) {
                engine::DebugLogError("avatar part missing: " + path);
                return nullptr;
            }
            std::string why;
            auto p = Parse(path, *text, store, &why);
            if (!p) {
                engine::DebugLogError("avatar part unusable: " + path + ": " + why);
                return nullptr;
            }
            // The type in the file must agree with the folder. Since SetAvatarPart picks the slot
            // by the part's type, a body part filed under Cloak would otherwise land in the body
            // slot.
            if (p->type != type) {
                engine::DebugLogError("avatar part " + path + " is a " + AvatarPartTypeName(p->type) + " part");
                return nullptr;
            }
            p->isLoadFromAsset = true;
            // Release needs this key to find the entry again, and does nothing for a part without
            // one.
            p->assetKey = AssetKey(store, path);
            return p;
        });
    return part;
}

// The caller must hold its own reference during the call, because the paths are read after the
// entry is released. ReplaceSlot does so by overwriting its pointer only afterwards.
void AvatarPartsAsset::Release(const AvatarPartsAsset& part) {
    if (!part.isLoadFromAsset || part.assetKey.empty()) return;
    engine::LoadedAssets::Shared().Release(part.assetKey);
    engine::ReleaseTexture(part.texturePath);
    engine::ReleaseTexture(part.colorMapPath);
}

bool AvatarPartsAsset::IsLoaded(AvatarPartType type, const std::string& assetName) {
    return IsLoaded(type, assetName, engine::ResourceStore::Shared());
}

bool AvatarPartsAsset::IsLoaded(AvatarPartType type, const std::string& assetName, const engine::ResourceStore& store) {
    // Builds the key exactly as LoadFromAsset does, so the answer concerns this store's root only.
    return engine::LoadedAssets::Shared().IsLoaded(AssetKey(store, PathOf(type, assetName)));
}
