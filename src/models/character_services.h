#pragma once
// What the avatar model needs of a character on screen: its layered avatar
// renderer and its companion weapons. The player character (and the home
// screen's walking avatar) implements these; the avatar model touches nothing
// else of it, and leaves a character without an avatar renderer alone.
#include <cstdint>
#include <memory>
#include <string>

#include "datastore/data_color.h"
#include "datastore/dbt_equipment.h"

// The layers of the avatar renderer.
enum class AvatarPartType : int32_t { Head = 0, Body = 1, HeadExt = 2, Cloak = 3, Muffler = 4 };

// One loaded avatar part (its texture and colour map belong to the renderer).
class AvatarParts {
public:
    virtual ~AvatarParts() = default;
    virtual AvatarPartType partType() const = 0;
};

// The layered avatar renderer of a character.
class IAvatarMaterial {
public:
    virtual ~IAvatarMaterial() = default;
    // The Head part "avatar_h{0:000}" of `headId` from "Avatars/Head/".
    virtual std::shared_ptr<AvatarParts> HeadLoadFromAsset(int32_t headId) = 0;
    // The named part from "Avatars/<part type>/<assetName>".
    virtual std::shared_ptr<AvatarParts> HeadExtLoadFromAsset(const std::string& assetName) = 0;
    virtual std::shared_ptr<AvatarParts> BodyLoadFromAsset(const std::string& assetName) = 0;
    virtual std::shared_ptr<AvatarParts> CloakLoadFromAsset(const std::string& assetName) = 0;
    virtual std::shared_ptr<AvatarParts> MufflerLoadFromAsset(const std::string& assetName) = 0;
    // Puts the part into the layer of its type (an absent part is ignored).
    virtual void SetAvatarPart(std::shared_ptr<AvatarParts> part) = 0;

    virtual DataColor colorHair() const = 0;
    virtual void colorHair(const DataColor& color) = 0;
    virtual DataColor colorSkinLight() const = 0;
    virtual void colorSkinLight(const DataColor& color) = 0;
    virtual DataColor colorSkinDark() const = 0;
    virtual void colorSkinDark(const DataColor& color) = 0;
    virtual DataColor colorEye() const = 0;
    virtual void colorEye(const DataColor& color) = 0;
};

// The player character's controller, as far as dressing it goes.
class IPlayerAction {
public:
    virtual ~IPlayerAction() = default;
    // The character's avatar renderer; null when it has none.
    virtual IAvatarMaterial* charaAvatar() = 0;
    // Loads the weapon template "Prefabs/Weapons/" + assetName and attaches it:
    // Weapon1 replaces the forward weapon, any other slot the rear one. A weapon
    // that cannot be loaded only clears the slot.
    virtual void SetWeaponFromAsset(const std::string& assetName, DBTEquipment::EquipSlot slot) = 0;
    // Removes the weapon of that slot.
    virtual void UnsetWeapon(DBTEquipment::EquipSlot slot) = 0;
};
