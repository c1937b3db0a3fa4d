/*
 * Keeps an avatar row holding the uids of the worn pieces, and turns it into slots on those
 * pieces, parts on screen and the numbers of a run. The editing methods take a copy with
 * GetAvatar, change it and write it back with Upsert, so nothing is stored without that last step.
 * SetEquipment and UnsetEquipment record a worn piece twice, in the avatar row and as a slot on
 * the piece. The two must agree, because SetPlayerAvatar dresses from the row while
 * GetPlayerStatus reads the slots of the pieces.
 */
#include "models/avatar_model.h"

#include <algorithm>

#include "datastore/db_model.h"
#include "models/equipment_model.h"
#include "models/null_reference_error.h"

namespace {

using Slot = DBTEquipment::EquipSlot;
using Type = DBMEquipment::EquipType;

// The avatar field that holds the piece of a slot; null for None and values outside 1..6.
int64_t* SlotField(DBTAvatar& a, Slot slot) {
    // The pointer leads into the record passed in, so it lives no longer than that record. A write
    // through it reaches the store only when the caller upserts the record.
    switch (slot) {
        case Slot::Weapon1: return &a.weapon1_equip_uid;
        case Slot::Weapon2: return &a.weapon2_equip_uid;
        case Slot::Head: return &a.head_equip_uid;
        case Slot::Body: return &a.body_equip_uid;
        case Slot::Accessory1: return &a.ex1_equip_uid;
        case Slot::Accessory2: return &a.ex2_equip_uid;
        default: return nullptr;
    }
}

// Folds a null character and a character without a renderer into one null, so callers need a
// single test.
IAvatarMaterial* MaterialOf(IPlayerAction* chara) { return chara ? chara->charaAvatar() : nullptr; }

std::string AssetOf(const DBMEquipment& m) { return m.asset_name.value_or(std::string()); }

}  // namespace

DBTAvatarCache& AvatarModel::m_DBTAvatarCache() const { return DBModel::Instance().dbTAvatarCache(); }

DBTAvatar AvatarModel::GetAvatar() const {
    auto a = m_DBTAvatarCache().GetFirst();
    if (!a) throw NullReferenceError("No avatar registration");
    return *a;
}

// Only Weapon1, Accessory1 and Body are filled here; owned pieces of other types stay unworn. The
// pieces must already be in the equipment model, since the row is written even when the loop finds
// none.
void AvatarModel::Initialization() {
    auto& equip = EquipmentModel::Instance();
    DBTAvatar a;
    a.avatar_id = 1;
    a.head_id = 0;
    for (const auto& e : equip.GetEquipments()) {
        auto m = equip.GetMasterEquipment(e.equipment_id);
        // Without a master row the type is unknown, so the piece is passed over.
        if (!m) continue;
        switch (m->equipType()) {
            case Type::Weapon:
                equip.SetEquipSlot(e.equipment_uid, Slot::Weapon1);
                a.weapon1_equip_uid = e.equipment_uid;
                break;
            case Type::Muffler:
                equip.SetEquipSlot(e.equipment_uid, Slot::Accessory1);
                a.ex1_equip_uid = e.equipment_uid;
                break;
            case Type::Body:
                equip.SetEquipSlot(e.equipment_uid, Slot::Body);
                a.body_equip_uid = e.equipment_uid;
                break;
            default: break;
        }
    }
    a.color_hair = DBTAvatarColor::ColorDefHair;
    a.color_skin_l = DBTAvatarColor::ColorDefSkinLight;
    a.color_skin_d = DBTAvatarColor::ColorDefSkinDark;
    a.color_eye = DBTAvatarColor::ColorDefEye;
    a.head_eq_hide = false;
    m_DBTAvatarCache().Upsert(a);
}

// A weapon takes the first empty hand and gets None when both are full. Head and body give their
// slot even when it is occupied, because SetEquipment takes the old piece off.
DBTEquipment::EquipSlot AvatarModel::GetEquipableSlot(const DBTEquipment& equipment) const {
    auto m = EquipmentModel::Instance().GetMasterEquipment(equipment.equipment_id);
    // The raw number is tested before the switch, whose default branch treats what is left as an
    // accessory. Without this test a type of 7 would be offered an accessory slot instead of None.
    if (!m || m->equip_type < 1 || m->equip_type > 6) return Slot::None;
    const DBTAvatar a = GetAvatar();
    switch (m->equipType()) {
        case Type::Weapon:
            if (a.weapon1_equip_uid == 0) return Slot::Weapon1;
            if (a.weapon2_equip_uid == 0) return Slot::Weapon2;
            return Slot::None;
        case Type::Head: return Slot::Head;
        case Type::Body: return Slot::Body;
        default: return FindAccessorySlot(a, m->equipType());
    }
}

DBTEquipment::EquipSlot AvatarModel::FindAccessorySlot(const DBTAvatar& avatar, DBMEquipment::EquipType type) const {
    auto& equip = EquipmentModel::Instance();
    // The renderer has one layer for cloaks and one for mufflers, so a second piece of the same
    // type is sent to the slot of the first and replaces it. With a muffler in ex1 and ex2 empty,
    // a new muffler gets Accessory1 and a cloak gets Accessory2.
    if (type == Type::Cloak || type == Type::Muffler) {
        if (avatar.ex1_equip_uid > 0 && equip.GetEquipType(avatar.ex1_equip_uid) == type) return Slot::Accessory1;
        if (avatar.ex2_equip_uid > 0 && equip.GetEquipType(avatar.ex2_equip_uid) == type) return Slot::Accessory2;
    }
    // Other accessory types are not matched by type, so two of one type can be worn together while
    // a slot is free.
    if (avatar.ex1_equip_uid == 0) return Slot::Accessory1;
    if (avatar.ex2_equip_uid == 0) return Slot::Accessory2;
    return Slot::None;
}

void AvatarModel::SetEquipment(DBTEquipment::EquipSlot slot, int64_t equipment_uid) {
    // Read first, because it throws when there is no avatar, and at this point no piece has been
    // touched.
    DBTAvatar a = GetAvatar();
    auto& equip = EquipmentModel::Instance();
    if (int64_t* field = SlotField(a, slot)) {
        const int64_t old = *field;
        *field = equipment_uid;
        // The old piece is released before the new one is marked further down. If uid 7 is put
        // again into the slot it already has, it is unset and then set, and ends up worn; the
        // other order would leave it marked as not worn.
        if (old > 0) equip.UnsetEquipSlot(old);
    }
    equip.SetEquipSlot(equipment_uid, slot);
    m_DBTAvatarCache().Upsert(a);
}

void AvatarModel::UnsetEquipment(DBTEquipment::EquipSlot slot) {
    DBTAvatar a = GetAvatar();
    // The uid has to be read before the field is cleared, as it is the only link to the piece. An
    // empty slot, or None, changes no piece and the row is written back as it was.
    if (int64_t* field = SlotField(a, slot); field && *field > 0) {
        EquipmentModel::Instance().UnsetEquipSlot(*field);
        *field = 0;
    }
    m_DBTAvatarCache().Upsert(a);
}

void AvatarModel::SetAvatarSetting(const DBTAvatar& avatar) {
    // Only the five look fields are copied onto a freshly read row, so outdated equipment uids in
    // the argument cannot overwrite what is worn now.
    DBTAvatar a = GetAvatar();
    a.head_id = avatar.head_id;
    a.color_hair = avatar.color_hair;
    a.color_skin_l = avatar.color_skin_l;
    a.color_skin_d = avatar.color_skin_d;
    a.color_eye = avatar.color_eye;
    m_DBTAvatarCache().Upsert(a);
}

void AvatarModel::ShowPart(IAvatarMaterial& mat, AvatarPartType type, const std::string& assetName) {
    // Each type has its own loader, and the renderer picks the layer from the loaded part.
    // SetAvatarPart ignores an absent part, so a failed load leaves the layer showing what it had.
    switch (type) {
        case AvatarPartType::HeadExt: mat.SetAvatarPart(mat.HeadExtLoadFromAsset(assetName)); break;
        case AvatarPartType::Body: mat.SetAvatarPart(mat.BodyLoadFromAsset(assetName)); break;
        case AvatarPartType::Cloak: mat.SetAvatarPart(mat.CloakLoadFromAsset(assetName)); break;
        case AvatarPartType::Muffler: mat.SetAvatarPart(mat.MufflerLoadFromAsset(assetName)); break;
        case AvatarPartType::Head: break;  // the head comes from the hair id, not a name
    }
}

void AvatarModel::SetHeadEquipVisible(IPlayerAction* chara, bool visible) {
    DBTAvatar a = GetAvatar();
    a.IsEquipHeadVisible(visible);
    // Saved before the early returns, so the choice is kept even with no head piece worn or no
    // character on screen.
    m_DBTAvatarCache().Upsert(a);
    if (a.head_equip_uid <= 0) return;
    IAvatarMaterial* mat = MaterialOf(chara);
    if (!mat) return;
    // Hiding means drawing the default head part, not emptying the layer. When the piece should be
    // visible but its record or master row is missing, the method returns and the layer stays as
    // it is.
    std::string part = DefaultHeadEquip;
    if (visible) {
        auto& equip = EquipmentModel::Instance();
        auto e = equip.GetEquipment(a.head_equip_uid);
        if (!e) return;
        auto m = equip.GetMasterEquipment(e->equipment_id);
        if (!m) return;
        part = AssetOf(*m);
    }
    ShowPart(*mat, AvatarPartType::HeadExt, part);
}

void AvatarModel::SetPlayerAvatar(IPlayerAction* chara) {
    IAvatarMaterial* mat = MaterialOf(chara);
    if (!mat) return;
    const DBTAvatar a = GetAvatar();
    mat->SetAvatarPart(mat->HeadLoadFromAsset(a.head_id));
    // Cloak and muffler share the two accessory slots, so no single slot tells that one of them is
    // bare. Both layers are reset here and the worn accessories are drawn over them below;
    // resetting afterwards would cover worn pieces.
    ShowPart(*mat, AvatarPartType::Cloak, DefaultCloak);
    ShowPart(*mat, AvatarPartType::Muffler, DefaultMuffler);
    // An empty hand is cleared explicitly, otherwise a weapon from an earlier dressing would stay
    // attached.
    if (a.weapon1_equip_uid > 0) SetPlayerEquipFromUid(chara, a.weapon1_equip_uid);
    else chara->UnsetWeapon(Slot::Weapon1);
    if (a.weapon2_equip_uid > 0) SetPlayerEquipFromUid(chara, a.weapon2_equip_uid);
    else chara->UnsetWeapon(Slot::Weapon2);
    if (a.body_equip_uid > 0) SetPlayerEquipFromUid(chara, a.body_equip_uid);
    else ShowPart(*mat, AvatarPartType::Body, DefaultBody);
    if (a.head_equip_uid > 0) SetPlayerEquipFromUid(chara, a.head_equip_uid);
    else ShowPart(*mat, AvatarPartType::HeadExt, DefaultHeadEquip);
    if (a.ex1_equip_uid > 0) SetPlayerEquipFromUid(chara, a.ex1_equip_uid);
    if (a.ex2_equip_uid > 0) SetPlayerEquipFromUid(chara, a.ex2_equip_uid);
    SetPlayerAvatarColors(chara, a);
}

void AvatarModel::SetPlayerEquipFromUid(IPlayerAction* chara, int64_t equipment_uid) {
    // Slot::None makes SetPlayerEquipment use the slot stored on the piece. A uid without a piece
    // changes nothing on the character.
    if (auto e = EquipmentModel::Instance().GetEquipment(equipment_uid)) SetPlayerEquipment(chara, *e, Slot::None);
}

void AvatarModel::SetPlayerEquipment(IPlayerAction* chara, const DBTEquipment& equipment, DBTEquipment::EquipSlot slot) {
    IAvatarMaterial* mat = MaterialOf(chara);
    if (!mat) return;
    auto m = EquipmentModel::Instance().GetMasterEquipment(equipment.equipment_id);
    if (!m) return;
    switch (m->equipType()) {
        case Type::Weapon:
            // A slot given by the caller wins over the stored one, so a weapon can be shown in a
            // hand its record does not name.
            chara->SetWeaponFromAsset(AssetOf(*m), slot == Slot::None ? equipment.equipSlot() : slot);
            break;
        case Type::Head:
            // The hidden setting is honoured here too, so changing the head piece does not reveal
            // it. This is the one case that reads the avatar row, and so throws when there is
            // none.
            ShowPart(*mat, AvatarPartType::HeadExt, GetAvatar().IsEquipHeadVisible() ? AssetOf(*m) : DefaultHeadEquip);
            break;
        case Type::Body: ShowPart(*mat, AvatarPartType::Body, AssetOf(*m)); break;
        case Type::Cloak: ShowPart(*mat, AvatarPartType::Cloak, AssetOf(*m)); break;
        case Type::Muffler: ShowPart(*mat, AvatarPartType::Muffler, AssetOf(*m)); break;
        default: break;
    }
}

void AvatarModel::UnsetPlayerEquipment(IPlayerAction* chara, const DBTEquipment& equipment) {
    IAvatarMaterial* mat = MaterialOf(chara);
    if (!mat) return;
    switch (EquipmentModel::Instance().GetEquipType(equipment)) {
        // The hand to clear comes from the piece passed in, so its slot must still name that hand
        // when this is called.
        case Type::Weapon: chara->UnsetWeapon(equipment.equipSlot()); break;
        case Type::Head: ShowPart(*mat, AvatarPartType::HeadExt, DefaultHeadEquip); break;
        case Type::Body: ShowPart(*mat, AvatarPartType::Body, DefaultBody); break;
        case Type::Cloak: ShowPart(*mat, AvatarPartType::Cloak, DefaultCloak); break;
        case Type::Muffler: ShowPart(*mat, AvatarPartType::Muffler, DefaultMuffler); break;
        default: break;
    }
}

void AvatarModel::SetPlayerAvatarColors(IPlayerAction* chara, const DBTAvatar& avatar) {
    IAvatarMaterial* mat = MaterialOf(chara);
    if (!mat) return;
    mat->colorHair(avatar.color_hair.ToColor(mat->colorHair()));
    mat->colorSkinLight(avatar.color_skin_l.ToColor(mat->colorSkinLight()));
    mat->colorSkinDark(avatar.color_skin_d.ToColor(mat->colorSkinDark()));
    mat->colorEye(avatar.color_eye.ToColor(mat->colorEye()));
}

// Adds to what the status already holds, so enchantments of one type stack: two AttackPercent
// values of 5 and 3 give 8. Applying the same piece twice to one status would count it twice. Ids
// below 1 are ignored.
void AvatarModel::SetEnchantBuff(int32_t enchent_id, PlayerStatus& status) const {
    if (enchent_id < 1) return;
    auto m = EquipmentModel::Instance().GetMasterEnchant(enchent_id);
    if (!m) return;
    using ET = DBMEnchant::EnchantType;
    switch (m->enchantType()) {
        case ET::AttackValue: status.buff_attack += m->value1; break;
        case ET::AttackPercent: status.buff_attack_percent += m->value1; break;
        case ET::RangePercent: status.buff_range_percent += m->value1; break;
        // Defense enchantments go into the life buffs, just as the defense of pieces goes into
        // life_equip in GetPlayerStatus.
        case ET::DefenseValue: status.buff_life += m->value1; break;
        case ET::DefensePercent: status.buff_life_percent += m->value1; break;
        case ET::EvasionPercent: status.buff_evasion_percent += m->value1; break;
        case ET::SpeedPercent: status.buff_speed_percent += m->value1; break;
        default: break;
    }
}

PlayerStatus AvatarModel::GetPlayerStatus(int32_t lv) const {
    PlayerStatus s = PlayerStatus::Initialize();
    const int32_t level = std::clamp(lv, DBMPlayerLv::MinPlayerLv, DBMPlayerLv::MaxPlayerLv);
    auto& equip = EquipmentModel::Instance();
    for (const auto& e : equip.GetEquipedEquipments()) {
        switch (e.equipSlot()) {
            case Slot::Weapon2:
                // When no weapon status is found, the weapon keeps the value from Initialize.
                if (auto w = equip.GetWeaponStatus(e.equipment_id, e.lv)) s.weapon2 = *w;
                break;
            case Slot::Weapon1:
                if (auto w = equip.GetWeaponStatus(e.equipment_id, e.lv)) s.weapon1 = *w;
                break;
            default: s.life_equip += equip.GetEquipDefense(e.equipment_id, e.lv); break;
        }
        // Outside the switch, so the five enchantments of a weapon count as well as those of other
        // pieces.
        for (int32_t id : {e.enchant1_id, e.enchant2_id, e.enchant3_id, e.enchant4_id, e.enchant5_id})
            SetEnchantBuff(id, s);
    }
    auto& levels = DBModel::Instance().dbMPlayerLvCache();
    if (auto rec = levels.Find(level)) {
        // Here and in LevelupPlayerStatus the status already carries equipment and buffs, so
        // SetStatus must not reset them.
        s.SetStatus(*rec);
        // Has to come after SetStatus, which could otherwise overwrite the zero. In a table ending
        // at level 50, a status at 50 finds no row 51 and gets 0.
        if (!levels.Find(level + 1)) s.next_exp = 0;
    }
    return s;
}

PlayerStatus AvatarModel::LevelupPlayerStatus(PlayerStatus& status) const {
    // Raises one level per call, in the caller's own object; experience for several levels needs
    // repeated calls while IsLevelUp holds.
    if (status.IsLevelUp()) {
        auto& levels = DBModel::Instance().dbMPlayerLvCache();
        if (auto rec = levels.Find(status.lv + 1)) {
            status.SetStatus(*rec);
            // Relies on SetStatus having moved status.lv to the new level: going from 4 to 5, the
            // first lookup asks for 5 and this one for 6.
            if (!levels.Find(status.lv + 1)) status.next_exp = 0;
        } else {
            status.next_exp = 0;
        }
    }
    return status;
}
