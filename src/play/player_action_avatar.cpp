// The dressing side of the player: the avatar renderer it forwards to (any component on the
// character or under it that is an IAvatarMaterial, found once) and the weapon slots.
#include <exception>

#include "engine/core/game_object.h"
#include "engine/core/template.h"
#include "play/combat/weapon.h"
#include "play/player_action.h"

// The component is kept in a handle and reused only while that handle is alive. A renderer that
// was not found, or has since been destroyed, is looked for again on the next call, so one added
// later is still picked up.
IAvatarMaterial* PlayerAction::avatar() const {
    if (!IsCheckAvatarMaterial || !m_CharaAvatar) {
        IsCheckAvatarMaterial = true;
        m_CharaAvatar = nullptr;
        for (engine::Component* c : gameObject()->GetComponentsInChildren<engine::Component>(true)) {
            // Were the player itself taken as the renderer, the forwarders below would call back
            // into themselves without end.
            if (c == this) continue;
            if (dynamic_cast<IAvatarMaterial*>(c)) {
                m_CharaAvatar = c;
                break;
            }
        }
    }
    // The handle holds a plain component, so the interface has to be cast back out; an empty
    // handle casts to null, and that is the case the forwarders test for.
    return dynamic_cast<IAvatarMaterial*>(m_CharaAvatar.get());
}

IAvatarMaterial* PlayerAction::charaAvatar() { return avatar(); }

std::shared_ptr<AvatarParts> PlayerAction::HeadLoadFromAsset(int32_t headId) {
    // Null means either that there is no renderer or whatever the renderer itself returned; the
    // other part loaders follow the same pattern.
    IAvatarMaterial* a = avatar();
    return a ? a->HeadLoadFromAsset(headId) : nullptr;
}
std::shared_ptr<AvatarParts> PlayerAction::HeadExtLoadFromAsset(const std::string& assetName) {
    IAvatarMaterial* a = avatar();
    return a ? a->HeadExtLoadFromAsset(assetName) : nullptr;
}
std::shared_ptr<AvatarParts> PlayerAction::BodyLoadFromAsset(const std::string& assetName) {
    IAvatarMaterial* a = avatar();
    return a ? a->BodyLoadFromAsset(assetName) : nullptr;
}
std::shared_ptr<AvatarParts> PlayerAction::CloakLoadFromAsset(const std::string& assetName) {
    IAvatarMaterial* a = avatar();
    return a ? a->CloakLoadFromAsset(assetName) : nullptr;
}
std::shared_ptr<AvatarParts> PlayerAction::MufflerLoadFromAsset(const std::string& assetName) {
    IAvatarMaterial* a = avatar();
    return a ? a->MufflerLoadFromAsset(assetName) : nullptr;
}
void PlayerAction::SetAvatarPart(std::shared_ptr<AvatarParts> part) {
    if (IAvatarMaterial* a = avatar()) a->SetAvatarPart(std::move(part));
}
DataColor PlayerAction::colorHair() const {
    IAvatarMaterial* a = avatar();
    // Without a renderer the getters answer with a default DataColor and the setters drop the
    // value, so a colour set before the renderer exists is not remembered.
    return a ? a->colorHair() : DataColor{};
}
void PlayerAction::colorHair(const DataColor& color) {
    if (IAvatarMaterial* a = avatar()) a->colorHair(color);
}
DataColor PlayerAction::colorSkinLight() const {
    IAvatarMaterial* a = avatar();
    return a ? a->colorSkinLight() : DataColor{};
}
void PlayerAction::colorSkinLight(const DataColor& color) {
    if (IAvatarMaterial* a = avatar()) a->colorSkinLight(color);
}
DataColor PlayerAction::colorSkinDark() const {
    IAvatarMaterial* a = avatar();
    return a ? a->colorSkinDark() : DataColor{};
}
void PlayerAction::colorSkinDark(const DataColor& color) {
    if (IAvatarMaterial* a = avatar()) a->colorSkinDark(color);
}
DataColor PlayerAction::colorEye() const {
    IAvatarMaterial* a = avatar();
    return a ? a->colorEye() : DataColor{};
}
void PlayerAction::colorEye(const DataColor& color) {
    if (IAvatarMaterial* a = avatar()) a->colorEye(color);
}

// Weapons: the companion weapon of "Prefabs/Weapons/<name>" mounted in the slot; a template that
// cannot be loaded (or carries no Weapon) only clears the slot.
void PlayerAction::SetWeaponFromAsset(const std::string& assetName, DBTEquipment::EquipSlot slot) {
    Weapon* weapon = nullptr;
    try {
        // Only exceptions derived from std::exception end as an empty slot; others reach the
        // caller.
        weapon = Weapon::LoadFromAsset(assetName);
    } catch (const std::exception&) {
        weapon = nullptr;
    }
    // Reached after a failed load too, so the old weapon is removed instead of staying mounted.
    SetWeapon(weapon, slot);
}

void PlayerAction::UnsetWeapon(DBTEquipment::EquipSlot slot) { SetWeapon(nullptr, slot); }

engine::GameObject* PlayerAction::weaponObject(DBTEquipment::EquipSlot slot) const {
    // Any slot other than Weapon1 counts as the left hand, the same split SetWeapon makes.
    Weapon* w = slot == DBTEquipment::EquipSlot::Weapon1 ? rightWeapon() : leftWeapon();
    return w ? w->gameObject() : nullptr;
}
