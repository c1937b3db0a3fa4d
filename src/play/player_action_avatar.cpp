// The dressing side of the player: the avatar renderer it forwards to (any component on the
// character or under it that is an IAvatarMaterial, found once) and the weapon slots.
#include <exception>

#include "engine/core/game_object.h"
#include "engine/core/template.h"
#include "play/player_action.h"

IAvatarMaterial* PlayerAction::avatar() const {
    if (!IsCheckAvatarMaterial || !m_CharaAvatar) {
        IsCheckAvatarMaterial = true;
        m_CharaAvatar = nullptr;
        for (engine::Component* c : gameObject()->GetComponentsInChildren<engine::Component>(true)) {
            if (c == this) continue;
            if (dynamic_cast<IAvatarMaterial*>(c)) {
                m_CharaAvatar = c;
                break;
            }
        }
    }
    return dynamic_cast<IAvatarMaterial*>(m_CharaAvatar.get());
}

IAvatarMaterial* PlayerAction::charaAvatar() { return avatar(); }

std::shared_ptr<AvatarParts> PlayerAction::HeadLoadFromAsset(int32_t headId) {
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

// Weapons: a plain mount of the weapon template beside the player (under the same parent);
// the companion weapon's own behaviour comes with its template.
void PlayerAction::SetWeaponFromAsset(const std::string& assetName, DBTEquipment::EquipSlot slot) {
    UnsetWeapon(slot);
    engine::GameObject* weapon = nullptr;
    try {
        weapon = engine::Instantiate("Prefabs/Weapons/" + assetName, transform()->parent());
    } catch (const std::exception&) {
        weapon = nullptr;  // a weapon that cannot be loaded only clears the slot
    }
    if (!weapon) return;
    if (slot == DBTEquipment::EquipSlot::Weapon1) m_RightWeapon = weapon;
    else m_LeftWeapon = weapon;
}

void PlayerAction::UnsetWeapon(DBTEquipment::EquipSlot slot) {
    engine::Handle<engine::GameObject>& h = slot == DBTEquipment::EquipSlot::Weapon1 ? m_RightWeapon : m_LeftWeapon;
    if (engine::GameObject* g = h.get()) engine::Destroy(g);
    h.reset();
}

engine::GameObject* PlayerAction::weaponObject(DBTEquipment::EquipSlot slot) const {
    return slot == DBTEquipment::EquipSlot::Weapon1 ? m_RightWeapon.get() : m_LeftWeapon.get();
}
