#pragma once
// The plain walking figure of the home screen: it walks along the floor to the place of each tab
// page and turns to the side it is told. It takes no avatar dressing and holds no weapons; it stands
// in for the player character wherever a scene holds no other home character.
#include <string>

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "screens/home/home_character.h"
#include "shell/follower_camera_2d.h"

class HomeWalker : public engine::Component, public IHomeCharacter, public IPlayerAction {
public:
    // World units per second.
    float m_WalkSpeed = 2.5f;
    engine::Handle<FollowerCamera2D> m_FollowCamera;

    static void DeclareFields(engine::FieldList& f);

    void SetRemoteMove(float posTargetX, bool stopDirRight) override;
    bool IsPause() const override { return m_IsPause; }
    void IsPause(bool pause) override { m_IsPause = pause; }
    IPlayerAction* avatarCharacter() override { return this; }
    FollowerCamera2D* followCamera() override;

    // IPlayerAction: no layered renderer and no weapons on this figure.
    IAvatarMaterial* charaAvatar() override { return nullptr; }
    void SetWeaponFromAsset(const std::string&, DBTEquipment::EquipSlot) override {}
    void UnsetWeapon(DBTEquipment::EquipSlot) override {}

    float targetX() const { return m_TargetX; }
    bool IsWalking() const { return m_IsWalking; }
    // Facing is a mirror along x: a negative scale faces right.
    bool IsFacingRight() const;

    void Update() override;

private:
    void Face(bool right);

    float m_TargetX = 0.0f;
    bool m_StopDirRight = true;
    bool m_IsWalking = false;
    bool m_IsPause = false;
};
