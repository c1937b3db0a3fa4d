"""The enemies' behaviours and attacks: the components that scripts/make_enemy_art.py adds to each
enemy template (a behaviour family, an attack driver or composable actions) and the weapon
hitbox a melee enemy carries under its model.

Each entry names the family (the behaviour component on the template's root) with its values,
and optionally:
  "shoot":  an EnemyAIAttackShoot driver (the shot is Prefabs/Enemies/Shots/shot_<kind>, written
            by scripts/make_combat_prefabs.py);
  "melee":  an EnemyAIAttackWeapon driver with its weapon hitbox;
  "actions": the AIAction components of an EnemyAICustom, in component order.
Distances are world units, times seconds. Muzzles and hitboxes are given as fractions of the
enemy's capsule (width, height) in front of the enemy (pictures face left, so "front" is -x in
the model's frame), above the hover height of spirits and flyers.
"""

SHOT = "Prefabs/Enemies/Shots/shot_"

# Weapon hitbox: reach (how far ahead of the capsule's front its centre lies), height as a
# fraction of the capsule, box (w, h) in units, trail width and colour.
CLAW = {"reach": 0.12, "y": 0.5, "box": (0.26, 0.26), "trail": 0.16, "color": [1, 1, 1, 0.8]}

BEHAVIOURS = {
    "enemy_slime": {"family": ("EnemyAIProwler", {})},
    "enemy_slime_magma": {"family": ("EnemyAIProwler", {})},
    "enemy_mushroom": {"family": ("EnemyAIWalker", {"m_DistanceToHunting": 2.0, "m_DistanceToIdle": 3.5})},
    "enemy_rabbit": {"family": ("EnemyAIEscaper", {"m_DistanceToHunting": 2.5, "m_DistanceToIdle": 4.0})},
    "enemy_boar": {
        "family": ("EnemyAIHunter", {"m_DistanceToHunting": 2.5, "m_DistanceToIdle": 4.5}),
        "melee": {"m_DistanceAttackRange": 1.3, "m_AttackCoolTime": 2.5, "m_PreAttackTime": 0.5,
                  "m_InAttackTime": 0.6, "m_PostAttackTime": 0.5, "m_DashMoveInAttack": 3.0,
                  "weapon": dict(CLAW, reach=0.1, y=0.35, box=(0.24, 0.22), color=[1, 0.95, 0.85, 0.7])},
    },
    "enemy_bat": {"family": ("EnemyAIFlyer", {"m_DistanceToHunting": 2.2, "m_DistanceToIdle": 4.0,
                                              "m_WaitCoolTime": 1.5})},
    "enemy_crow": {"family": ("EnemyAIFlyer", {"m_DistanceToHunting": 2.5, "m_DistanceToIdle": 4.5,
                                               "m_WaitCoolTime": 1.2})},
    "enemy_flower": {
        "family": ("EnemyAIFixed", {"m_DistanceToHunting": 4.0, "m_DistanceToIdle": 5.5}),
        "shoot": {"m_DistanceAttackRange": 0, "m_AttackCoolTime": 2.5, "m_PreAttackTime": 0.4,
                  "m_InAttackTime": 0.2, "m_PostAttackTime": 0.3, "m_ShootCombo": 1, "m_ShootDelay": 0,
                  "shot": "seed", "muzzle": (0.55, 0.8)},
    },
    "enemy_hornet": {
        "family": ("EnemyAIFlyChaser", {"m_DistanceToHunting": 2.5, "m_DistanceToIdle": 4.5}),
        "melee": {"m_DistanceAttackRange": 0.7, "m_AttackCoolTime": 2.0, "m_PreAttackTime": 0.35,
                  "m_InAttackTime": 0.3, "m_PostAttackTime": 0.4, "m_DashMoveInAttack": 2.0,
                  "weapon": dict(CLAW, reach=0.08, y=0.45, box=(0.2, 0.2), color=[1, 0.9, 0.4, 0.7])},
    },
    "enemy_gargoyle": {
        "family": ("EnemyAIFlyChaser", {"m_DistanceToHunting": 3.0, "m_DistanceToIdle": 5.0}),
        "melee": {"m_DistanceAttackRange": 0.8, "m_AttackCoolTime": 2.2, "m_PreAttackTime": 0.4,
                  "m_InAttackTime": 0.35, "m_PostAttackTime": 0.45, "m_DashMoveInAttack": 1.6,
                  "weapon": dict(CLAW, reach=0.1, y=0.45, box=(0.28, 0.28), color=[1, 0.6, 0.55, 0.7])},
    },
    "enemy_wisp": {
        "family": ("EnemyAITelepoter", {"m_DistanceToHunting": 3.5, "m_DistanceToIdle": 5.0, "m_CoolTime": 3.0,
                                        "m_WarpRange": 2.5}),
        "shoot": {"m_DistanceAttackRange": 0, "m_AttackCoolTime": 2.5, "m_PreAttackTime": 0.5,
                  "m_InAttackTime": 0.2, "m_PostAttackTime": 0.3, "m_ShootCombo": 1, "m_ShootDelay": 0,
                  "shot": "wisp", "muzzle": (0.4, 0.5)},
    },
    "enemy_ghost": {
        "family": ("EnemyAITelepoter", {"m_DistanceToHunting": 3.5, "m_DistanceToIdle": 5.0, "m_CoolTime": 2.5,
                                        "m_WarpRange": 2.5}),
        "shoot": {"m_DistanceAttackRange": 0, "m_AttackCoolTime": 2.5, "m_PreAttackTime": 0.5,
                  "m_InAttackTime": 0.2, "m_PostAttackTime": 0.3, "m_ShootCombo": 2, "m_ShootDelay": 0,
                  "m_SpreadAngle": 12, "shot": "ghost", "muzzle": (0.45, 0.5)},
    },
    "enemy_skeleton": {
        "family": ("EnemyAIWalker", {"m_DistanceToHunting": 2.5, "m_DistanceToIdle": 4.0}),
        "melee": {"m_DistanceAttackRange": 0.8, "m_AttackCoolTime": 2.0, "m_PreAttackTime": 0.45,
                  "m_InAttackTime": 0.35, "m_PostAttackTime": 0.5, "m_DashMoveInAttack": 1.4,
                  "weapon": dict(CLAW, reach=0.14, y=0.5, box=(0.3, 0.3), color=[0.92, 0.95, 1, 0.75])},
    },
    "enemy_goblin": {
        "family": ("EnemyAICustom", {}),
        "actions": [
            ("AIActionMoveSearcher", {"m_PriorityOrder": 0, "m_ActiveTime": 0.6, "m_DistanceToAction": 0.7}),
            ("AIActionAttackWeapon", {"m_PriorityOrder": 10, "m_DistanceToAction": 0.7, "m_ActiveTime": 1.2,
                                      "m_CoolTime": 1.5, "m_PreAttackTime": 0.4, "m_InAttackTime": 0.3,
                                      "m_DashMoveInAttack": 1.2, "weapon": True}),
        ],
        "weapon": dict(CLAW, reach=0.12, y=0.55, box=(0.28, 0.3), color=[0.85, 0.7, 0.45, 0.7]),
    },
    "enemy_knight": {
        "family": ("EnemyAICustom", {}),
        "actions": [
            ("AIActionMoveSearcher", {"m_PriorityOrder": 0, "m_ActiveTime": 0.8, "m_DistanceToAction": 0.8}),
            ("AIActionAttackWeapon", {"m_PriorityOrder": 10, "m_DistanceToAction": 0.8, "m_ActiveTime": 1.4,
                                      "m_CoolTime": 1.0, "m_PreAttackTime": 0.5, "m_InAttackTime": 0.35,
                                      "m_DashMoveInAttack": 1.6, "weapon": True}),
            ("AIActionIdle", {"m_PriorityOrder": 5, "m_ActiveTime": 0.8, "m_CoolTime": 3.0}),
        ],
        "weapon": dict(CLAW, reach=0.16, y=0.5, box=(0.34, 0.3), color=[0.92, 0.95, 1, 0.8], trail=0.12),
    },
    "enemy_cannon": {
        "family": ("EnemyAIFixed", {"m_DistanceToHunting": 4.5, "m_DistanceToIdle": 6.0}),
        "shoot": {"m_DistanceAttackRange": 0, "m_AttackCoolTime": 3.0, "m_PreAttackTime": 0.6,
                  "m_InAttackTime": 0.2, "m_PostAttackTime": 0.4, "m_ShootCombo": 3, "m_ShootDelay": 0,
                  "m_SpreadAngle": 12, "shot": "cannon", "muzzle": (0.75, 0.85)},
    },
    "boss_king_slime": {
        "family": ("EnemyAICustom", {}),
        "actions": [
            ("AIActionMoveSearcher", {"m_PriorityOrder": 0, "m_ActiveTime": 1.0, "m_DistanceToAction": 0.5}),
            ("AIActionIdle", {"m_PriorityOrder": 10, "m_ActiveTime": 1.0, "m_CoolTime": 4.0}),
            ("AIActionStamp", {"m_PriorityOrder": 20, "m_VelocityJump": 5.5}),
        ],
    },
    "boss_giant_boar": {
        "family": ("EnemyAIHunter", {"m_DistanceToHunting": 4.0, "m_DistanceToIdle": 7.0}),
        "melee": {"m_DistanceAttackRange": 2.0, "m_AttackCoolTime": 2.5, "m_PreAttackTime": 0.7,
                  "m_InAttackTime": 1.0, "m_PostAttackTime": 0.8, "m_DashMoveInAttack": 3.5,
                  "weapon": dict(CLAW, reach=0.15, y=0.35, box=(0.45, 0.4), color=[1, 0.95, 0.85, 0.7], trail=0.2)},
    },
    "boss_treant": {
        "family": ("EnemyAIFixed", {"m_DistanceToHunting": 6.0, "m_DistanceToIdle": 8.0}),
        "shoot": {"m_DistanceAttackRange": 0, "m_AttackCoolTime": 2.5, "m_PreAttackTime": 0.8,
                  "m_InAttackTime": 0.3, "m_PostAttackTime": 0.6, "m_ShootCombo": 5, "m_ShootDelay": 0,
                  "m_SpreadAngle": 25, "shot": "acorn", "muzzle": (0.5, 0.75)},
    },
    "boss_queen_hornet": {
        "family": ("EnemyAIFlyChaser", {"m_DistanceToHunting": 5.0, "m_DistanceToIdle": 8.0}),
        "shoot": {"m_DistanceAttackRange": 3.5, "m_AttackCoolTime": 2.5, "m_PreAttackTime": 0.5,
                  "m_InAttackTime": 0.3, "m_PostAttackTime": 0.5, "m_ShootCombo": 3, "m_ShootDelay": 0.1,
                  "m_SpreadAngle": 8, "shot": "stinger", "muzzle": (0.5, 0.45)},
    },
    "boss_hornet_knight": {
        "family": ("EnemyAIFlyChaser", {"m_DistanceToHunting": 5.0, "m_DistanceToIdle": 8.0}),
        "melee": {"m_DistanceAttackRange": 1.1, "m_AttackCoolTime": 1.8, "m_PreAttackTime": 0.5,
                  "m_InAttackTime": 0.4, "m_PostAttackTime": 0.5, "m_DashMoveInAttack": 2.5,
                  "weapon": dict(CLAW, reach=0.25, y=0.3, box=(0.5, 0.2), color=[0.92, 0.95, 1, 0.8], trail=0.12)},
    },
    "boss_shadow_mage": {
        "family": ("EnemyAITelepoter", {"m_DistanceToHunting": 5.0, "m_DistanceToIdle": 8.0, "m_CoolTime": 2.5,
                                        "m_WarpRange": 3.0}),
        "shoot": {"m_DistanceAttackRange": 0, "m_AttackCoolTime": 2.5, "m_PreAttackTime": 0.6,
                  "m_InAttackTime": 0.3, "m_PostAttackTime": 0.4, "m_ShootCombo": 4, "m_ShootDelay": 0,
                  "m_SpreadAngle": 20, "shot": "shadow", "muzzle": (0.6, 0.55)},
    },
    "boss_golem": {
        "family": ("EnemyAIWalker", {"m_DistanceToHunting": 4.0, "m_DistanceToIdle": 7.0}),
        "melee": {"m_DistanceAttackRange": 1.4, "m_AttackCoolTime": 2.2, "m_PreAttackTime": 0.8,
                  "m_InAttackTime": 0.4, "m_PostAttackTime": 0.8, "m_DashMoveInAttack": 1.0,
                  "weapon": dict(CLAW, reach=0.2, y=0.4, box=(0.5, 0.5), color=[0.85, 0.85, 0.8, 0.7], trail=0.25)},
    },
    "boss_frost_wyvern": {"family": ("EnemyAIFlyer", {"m_DistanceToHunting": 5.0, "m_DistanceToIdle": 8.0,
                                                      "m_WaitCoolTime": 1.5})},
    "boss_demon_knight": {
        "family": ("EnemyAICustom", {}),
        "actions": [
            ("AIActionMoveSearcher", {"m_PriorityOrder": 0, "m_ActiveTime": 0.8, "m_DistanceToAction": 1.2}),
            ("AIActionAttackShoot", {"m_PriorityOrder": 5, "m_DistanceToAction": 3.0, "m_ActiveTime": 1.2,
                                     "m_CoolTime": 3.0, "m_PreAttackTime": 0.5, "m_InAttackTime": 0.5,
                                     "m_ShootCombo": 3, "m_ShootDelay": 0.15, "m_SpreadAngle": 6,
                                     "m_DistanceYToShot": 1.0, "shot": "dark", "muzzle": (0.6, 0.6)}),
            ("AIActionAttackWeapon", {"m_PriorityOrder": 10, "m_DistanceToAction": 1.2, "m_ActiveTime": 1.6,
                                      "m_CoolTime": 1.0, "m_PreAttackTime": 0.5, "m_InAttackTime": 0.4,
                                      "m_DashMoveInAttack": 2.0, "weapon": True}),
        ],
        "weapon": dict(CLAW, reach=0.2, y=0.5, box=(0.55, 0.5), color=[1, 0.45, 0.45, 0.8], trail=0.25),
    },
    "boss_fire_drake": {
        "family": ("EnemyAIFlyChaser", {"m_DistanceToHunting": 5.5, "m_DistanceToIdle": 8.0}),
        "shoot": {"m_DistanceAttackRange": 4.0, "m_AttackCoolTime": 2.2, "m_PreAttackTime": 0.6,
                  "m_InAttackTime": 0.3, "m_PostAttackTime": 0.5, "m_ShootCombo": 2, "m_ShootDelay": 0,
                  "m_SpreadAngle": 10, "shot": "fire", "muzzle": (0.6, 0.5)},
    },
    "boss_sky_lord": {
        "family": ("EnemyAICustom", {}),
        "actions": [
            ("AIActionMoveSearcher", {"m_PriorityOrder": 0, "m_ActiveTime": 0.8, "m_DistanceToAction": 1.0}),
            ("AIActionAttackShoot", {"m_PriorityOrder": 10, "m_DistanceToAction": 1.5, "m_ActiveTime": 1.0,
                                     "m_CoolTime": 2.5, "m_PreAttackTime": 0.5, "m_InAttackTime": 0.5,
                                     "m_ShootCombo": 5, "m_ShootDelay": 0.12, "m_SpreadAngle": 15,
                                     "m_DistanceYToShot": 1.0, "shot": "star", "muzzle": (0.6, 0.6)}),
            ("AIActionStamp", {"m_PriorityOrder": 20, "m_VelocityJump": 6.0}),
        ],
    },
}


def r3(v):
    return round(v, 3)


def _muzzle(frac, cap, hover):
    # The shooters' offset is in the picture's frame: pictures face left, so ahead is -x.
    cw, ch = cap
    return [r3(-cw * frac[0]), r3(hover + ch * frac[1])]


def _weapon_child(w, cap):
    """The hitbox under the model (whose origin is at the hover height): on "AttackHit", a trigger
    box centred `reach` ahead of the capsule's front, the trail at its front edge."""
    cw, ch = cap
    bw, bh = w["box"]
    color = w["color"]
    return {"name": "Weapon", "layer": "AttackHit", "position": [r3(-(cw * 0.5 + w["reach"])), r3(ch * w["y"])],
            "components": [
                {"type": "BoxCollider2D", "enabled": False, "isTrigger": True, "size": [r3(bw), r3(bh)]},
                {"type": "EnemyWeapon", "m_Trail": "Model/Weapon/Trail", "m_TrailStartWidth": w["trail"]},
            ], "children": [
                {"name": "Trail", "position": [r3(-bw * 0.5), 0], "components": [
                    {"type": "TrailRenderer", "time": 0.25, "startWidth": w["trail"], "endWidth": 0,
                     "startColor": color, "endColor": [color[0], color[1], color[2], 0], "emitting": False,
                     "sortingOrder": 25}]},
            ]}


def _shoot_fields(entry, cap, hover):
    out = {k: v for k, v in entry.items() if k.startswith("m_")}
    out["m_EnemyShotBase"] = SHOT + entry["shot"]
    out["m_ShootOffset"] = _muzzle(entry["muzzle"], cap, hover)
    return out


def parts(name, cap, hover):
    """(components for the root, children for the model, hold bones) of one enemy."""
    b = BEHAVIOURS[name]
    family, values = b["family"]
    comps = [dict({"type": family}, **values)]
    model_children = []
    hold = []
    if "shoot" in b:
        comps[0]["m_EnemyAIAttack"] = "."
        comps.append(dict({"type": "EnemyAIAttackShoot"}, **_shoot_fields(b["shoot"], cap, hover)))
    if "melee" in b:
        m = b["melee"]
        comps[0]["m_EnemyAIAttack"] = "."
        fields = {k: v for k, v in m.items() if k.startswith("m_")}
        comps.append(dict({"type": "EnemyAIAttackWeapon", "m_Weapon": "Model/Weapon"}, **fields))
        model_children.append(_weapon_child(m["weapon"], cap))
    for kind, entry in b.get("actions", []):
        fields = {k: v for k, v in entry.items() if k.startswith("m_")}
        comp = dict({"type": kind}, **fields)
        if entry.get("weapon"):
            comp["m_Weapon"] = "Model/Weapon"
        if "shot" in entry:
            comp.update(_shoot_fields(entry, cap, hover))
        comps.append(comp)
    if "weapon" in b:
        model_children.append(_weapon_child(b["weapon"], cap))
    if model_children:
        hold.append("Model/Weapon")
    return comps, model_children, hold
