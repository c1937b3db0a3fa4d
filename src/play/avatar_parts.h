#pragma once
// One avatar part: the picture of one layer of the character (a head with its
// hair style, body clothing, head equipment, a cloak or a muffler) and its
// colour map, which says which pixels take the hair, skin and eye tints.
//
// A part is a data asset "Avatars/<part type>/<name>.json" beside its two
// pictures:
//   { "partType": "Head",                    Head, Body, HeadExt, Cloak, Muffler (or 0..4)
//     "texture": "Avatars/Head/avatar_h003",  picture (default: the asset's own path)
//     "texColorMap": "Avatars/Head/avatar_h003_map",  colour map (default: path + "_map")
//     "isHideHair": false, "yPosHideHair": 0,  head equipment: hides the hair
//     "posBack": [x, y], "isUseBack": true,    head: the back hair and where it hangs
//     "posFront": [x, y], "isUseFront": false } head: the front hair
// Every part's picture has one common size, and so has every colour map.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/vector_math.h"
#include "engine/render/texture.h"
#include "models/character_services.h"

namespace engine {
class ResourceStore;
}

// The number of layers (AvatarPartType values 0..4).
inline constexpr int AvatarPartCount = 5;

// The folder name of a part type ("Head", "Body", "HeadExt", "Cloak", "Muffler"); "" out of range.
const char* AvatarPartTypeName(AvatarPartType type);
// Whether `value` is one of the five layers.
bool IsAvatarPartType(int value);

class AvatarPartsAsset final : public AvatarParts {
public:
    AvatarPartType partType() const override { return type; }

    AvatarPartType type = AvatarPartType::Head;
    std::shared_ptr<engine::Texture> texture;
    std::shared_ptr<engine::Texture> texColorMap;
    bool isHideHair = false;
    float yPosHideHair = 0.0f;
    engine::Vector3 posBack;
    bool isUseBack = true;
    engine::Vector3 posFront;
    bool isUseFront = false;
    bool isLoadFromAsset = false;

    // Where it came from (empty for a part made in code).
    std::string assetPath;
    std::string texturePath;
    std::string colorMapPath;
    std::string assetKey;  // the store's key while loaded from it

    // The part of `assetName` in the folder of `type`, loaded once and kept
    // until released; isLoadFromAsset is set. Null (and the path logged) when
    // the name is not a plain file name, the asset is missing or malformed,
    // or a picture is missing. Not a part of another type either.
    static std::shared_ptr<AvatarPartsAsset> LoadFromAsset(AvatarPartType type, const std::string& assetName);
    static std::shared_ptr<AvatarPartsAsset> LoadFromAsset(AvatarPartType type, const std::string& assetName,
                                                           engine::ResourceStore& store);
    // Reads a part from its description text (pictures through the store);
    // null with the reason in `error` when it is malformed or a picture is missing.
    static std::shared_ptr<AvatarPartsAsset> Parse(const std::string& path, const std::string& json,
                                                   engine::ResourceStore& store, std::string* error = nullptr);
    // Forgets a loaded part (and its pictures) in the resource store; parts
    // not loaded from it are left alone.
    static void Release(const AvatarPartsAsset& part);
    // Whether the part of `assetName` is currently held by the store.
    static bool IsLoaded(AvatarPartType type, const std::string& assetName);
    static bool IsLoaded(AvatarPartType type, const std::string& assetName, const engine::ResourceStore& store);

    // "Avatars/<type>/<assetName>".
    static std::string PathOf(AvatarPartType type, const std::string& assetName);
    // "avatar_h" and the head number with at least three digits ("avatar_h007", "avatar_h1234").
    static std::string HeadAssetName(int32_t headId);
    // The part shown in a slot with nothing chosen: head 0, the plain body,
    // no head equipment, no cloak, no muffler.
    static const char* DefaultAssetName(AvatarPartType type);

    static constexpr const char* AvatarPartsPath = "Avatars/";
};
