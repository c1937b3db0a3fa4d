#pragma once
// The player's avatar record (the piece worn in each of the six slots, head
// equipment shown or hidden, hair shape and four colours), the dressing of a
// character on screen, and the status a run starts with.
#include <cstdint>
#include <string>

#include "datastore/dbm_equipment.h"
#include "datastore/dbt_avatar.h"
#include "datastore/dbt_equipment.h"
#include "engine/reactive/observable.h"
#include "models/character_services.h"
#include "models/player_status.h"
#include "shell/singleton_base.h"

class AvatarModel : public SingletonBase<AvatarModel> {
public:
    // Default parts shown where no piece is worn.
    static constexpr const char* DefaultCloak = "equip_c000";
    static constexpr const char* DefaultMuffler = "equip_m000";
    static constexpr const char* DefaultBody = "equip_b000";
    static constexpr const char* DefaultHeadEquip = "equip_h000";

    // A copy of the avatar record; NullReferenceError "No avatar registration"
    // when there is none.
    DBTAvatar GetAvatar() const;
    // The first avatar, wearing the starting pieces by their types.
    void Initialization();

    // The slot a piece would go to; None when no slot is free.
    DBTEquipment::EquipSlot GetEquipableSlot(const DBTEquipment& equipment) const;
    DBTEquipment::EquipSlot FindAccessorySlot(const DBTAvatar& avatar, DBMEquipment::EquipType type) const;
    void SetEquipment(DBTEquipment::EquipSlot slot, int64_t equipment_uid);
    void UnsetEquipment(DBTEquipment::EquipSlot slot);
    // Takes the hair shape and the colours of `avatar`.
    void SetAvatarSetting(const DBTAvatar& avatar);

    // Dressing a character; a null character, or one without an avatar
    // renderer, is left alone.
    void SetHeadEquipVisible(IPlayerAction* chara, bool visible);
    void SetPlayerAvatar(IPlayerAction* chara);
    void SetPlayerEquipFromUid(IPlayerAction* chara, int64_t equipment_uid);
    void SetPlayerEquipment(IPlayerAction* chara, const DBTEquipment& equipment, DBTEquipment::EquipSlot slot);
    void UnsetPlayerEquipment(IPlayerAction* chara, const DBTEquipment& equipment);
    void SetPlayerAvatarColors(IPlayerAction* chara, const DBTAvatar& avatar);

    // The status at `lv` (clamped to the level table's range) with the worn
    // pieces and their enchantments. At the top level next_exp is 0: there is
    // no further level to reach.
    PlayerStatus GetPlayerStatus(int32_t lv) const;
    void SetEnchantBuff(int32_t enchent_id, PlayerStatus& status) const;
    // One level up when the experience completes the level and the table has
    // the next level; at the top level next_exp becomes 0 so that the level-up
    // is not asked for again. Gives a copy of the status.
    PlayerStatus LevelupPlayerStatus(PlayerStatus& status) const;

    engine::rx::Observable<DBTAvatar> onChangeAvatarSetting() const { return m_SubjectAvatraSetting.AsObservable(); }

private:
    friend class SingletonBase<AvatarModel>;
    AvatarModel() = default;
    DBTAvatarCache& m_DBTAvatarCache() const;
    // Loads the named part of `type` and puts it on the renderer.
    static void ShowPart(IAvatarMaterial& mat, AvatarPartType type, const std::string& assetName);

    engine::rx::Subject<DBTAvatar> m_SubjectAvatraSetting;
};
