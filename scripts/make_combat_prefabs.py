#!/usr/bin/env python3
"""Writes the combat templates: the fifteen companion weapons of the equipment table
(assets/Prefabs/Weapons/<asset name>.json), the rod's shot (Prefabs/Weapons/Shots/RodShot), the
enemies' shots (Prefabs/Enemies/Shots/shot_<kind>),
the effect templates (Prefabs/Effects/...) and the weapons' animation controller
(Animations/weapon). The pictures come from scripts/make_combat_art.py.

Deterministic, standard library only. Usage: python3 scripts/make_combat_prefabs.py
"""

import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")
DECK = "Images/Combat/combat/"


def write(rel, data):
    path = os.path.join(ROOT, rel + ".json")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def equipment_weapons():
    with open(os.path.join(ROOT, "Database", "master_src", "dbm_equipment.json")) as f:
        rows = json.load(f)
    return [r for r in rows if r["equip_type"] == 1]


# kind: (weapon type, attack length s, trigger size, trail width, trail colour)
KINDS = {
    "sword": (0, 0.6, [0.34, 0.14], 0.12, [1, 1, 1, 0.7]),
    "spear": (1, 0.7, [0.4, 0.1], 0.08, [0.9, 0.95, 1, 0.7]),
    "rod": (2, 0.5, [0.2, 0.2], 0.06, [0.6, 0.9, 1, 0.7]),
}


def weapon(row):
    icon = row["icon_key"]
    kind = icon.split("_")[0]
    wtype, time_end, size, trail_w, trail_c = KINDS[kind]
    comp = {"type": "Weapon", "m_WeaponType": wtype, "m_TrailRenderer": "Trail",
            "m_TrailStartWidth": trail_w, "m_TimeAttackEnd": time_end}
    if kind == "rod":
        comp["m_PlayerShotBase"] = "Prefabs/Weapons/Shots/RodShot"
        comp["m_ShootOffset"] = [0.18, 0.0]
    return {
        "name": row["asset_name"],
        "layer": "AttackHit",
        "components": [
            {"type": "Rigidbody2D", "bodyType": 1, "gravityScale": 0, "freezeRotation": True},
            {"type": "BoxCollider2D", "isTrigger": True, "size": size},
            comp,
            {"type": "Animator", "controller": "Animations/weapon"},
            {"type": "WeaponAnimation"},
        ],
        "children": [
            {"name": "Model", "scale": [0.75, 0.75, 1], "components": [
                {"type": "SpriteRenderer", "sprite": DECK + "wpn_" + icon, "sortingOrder": 20}]},
            {"name": "Trail", "components": [
                {"type": "TrailRenderer", "time": 0.15, "startWidth": trail_w, "endWidth": 0,
                 "startColor": trail_c, "endColor": [trail_c[0], trail_c[1], trail_c[2], 0],
                 "emitting": False, "sortingOrder": 19}]},
        ],
    }


def rod_shot():
    return {
        "name": "RodShot",
        "layer": "AttackHit",
        "components": [
            {"type": "Rigidbody2D", "bodyType": 1, "gravityScale": 0, "freezeRotation": True},
            {"type": "CircleCollider2D", "isTrigger": True, "radius": 0.08},
            {"type": "PlayerShot", "m_ShotSpeed": 0.6, "m_LifeTime": 1.2, "m_Effect": "Sparkle",
             "m_EffectHit": "HitBurst", "m_ShotImage": "Image"},
        ],
        "children": [
            {"name": "Image", "components": [
                {"type": "SpriteRenderer", "sprite": DECK + "rod_shot", "sortingOrder": 21}]},
            {"name": "Sparkle", "components": [
                {"type": "ParticleSystem", "sprite": "Images/Chara/chara/dust", "loop": True, "rate": 30,
                 "lifetime": 0.25, "speedMin": 0.05, "speedMax": 0.2, "spread": 180, "gravity": [0, 0],
                 "sizeStart": 0.08, "sizeEnd": 0.02, "colorStart": [0.6, 0.9, 1, 0.9],
                 "colorEnd": [0.6, 0.9, 1, 0], "maxParticles": 12, "worldSpace": True, "sortingOrder": 20}]},
            {"name": "HitBurst", "components": [
                {"type": "ParticleSystem", "sprite": DECK + "hit_spark", "playOnAwake": False, "loop": False,
                 "burst": 8, "duration": 0.3, "lifetime": 0.3, "speedMin": 0.6, "speedMax": 1.2,
                 "spread": 360, "gravity": [0, 0], "sizeStart": 0.12, "sizeEnd": 0.02,
                 "colorStart": [1, 1, 1, 1], "colorEnd": [1, 1, 1, 0], "maxParticles": 8,
                 "worldSpace": True, "sortingOrder": 22}]},
        ],
    }


# The enemies' shots: kind (picture "eshot_<kind>"), contact radius, speed (x 10 units/s),
# life time, colour of the flight sparkle.
ENEMY_SHOTS = [
    ("seed", 0.06, 0.25, 2.5, [0.75, 0.9, 0.5, 0.8]),
    ("wisp", 0.07, 0.18, 3.0, [0.5, 0.85, 1, 0.9]),
    ("ghost", 0.07, 0.16, 3.0, [0.8, 0.75, 1, 0.9]),
    ("cannon", 0.08, 0.32, 2.5, [0.85, 0.85, 0.9, 0.6]),
    ("acorn", 0.07, 0.24, 2.5, [0.85, 0.65, 0.4, 0.7]),
    ("stinger", 0.05, 0.4, 2.0, [1, 0.9, 0.4, 0.8]),
    ("shadow", 0.09, 0.2, 3.0, [0.6, 0.4, 0.9, 0.9]),
    ("fire", 0.1, 0.28, 2.5, [1, 0.6, 0.2, 0.9]),
    ("dark", 0.09, 0.26, 2.5, [0.8, 0.2, 0.4, 0.9]),
    ("star", 0.08, 0.3, 2.5, [1, 0.9, 0.5, 0.9]),
]


def enemy_shot(kind, radius, speed, life, sparkle):
    """A straight enemy shot (kinematic, flown by the shot itself) that hurts only the player."""
    return {
        "name": "shot_" + kind,
        "layer": "AttackHit",
        "components": [
            {"type": "Rigidbody2D", "bodyType": 1, "gravityScale": 0, "freezeRotation": True},
            {"type": "CircleCollider2D", "isTrigger": True, "radius": radius},
            {"type": "EnemyShot", "m_ShotSpeed": speed, "m_LifeTime": life, "m_Effect": "Sparkle",
             "m_EffectHit": "HitBurst", "m_ShotImage": "Image"},
        ],
        "children": [
            {"name": "Image", "components": [
                {"type": "SpriteRenderer", "sprite": DECK + "eshot_" + kind, "sortingOrder": 26}]},
            {"name": "Sparkle", "components": [
                {"type": "ParticleSystem", "sprite": "Images/Chara/chara/dust", "loop": True, "rate": 20,
                 "lifetime": 0.25, "speedMin": 0.05, "speedMax": 0.15, "spread": 180, "gravity": [0, 0],
                 "sizeStart": 0.08, "sizeEnd": 0.02, "colorStart": sparkle,
                 "colorEnd": [sparkle[0], sparkle[1], sparkle[2], 0], "maxParticles": 8, "worldSpace": True,
                 "sortingOrder": 25}]},
            {"name": "HitBurst", "components": [
                {"type": "ParticleSystem", "sprite": DECK + "hit_spark", "playOnAwake": False, "loop": False,
                 "burst": 6, "duration": 0.3, "lifetime": 0.3, "speedMin": 0.5, "speedMax": 1.0,
                 "spread": 360, "gravity": [0, 0], "sizeStart": 0.1, "sizeEnd": 0.02,
                 "colorStart": [1, 1, 1, 1], "colorEnd": [1, 1, 1, 0], "maxParticles": 6,
                 "worldSpace": True, "sortingOrder": 27}]},
        ],
    }


def burst(name, sprite, size, count, speed, colour):
    return {
        "name": name,
        "components": [
            {"type": "HitEffect", "m_Effect": "Burst"},
        ],
        "children": [
            {"name": "Burst", "components": [
                {"type": "ParticleSystem", "sprite": DECK + sprite, "playOnAwake": False, "loop": False,
                 "burst": count, "duration": 0.5, "lifetime": 0.5, "speedMin": speed * 0.5,
                 "speedMax": speed, "spread": 360, "gravity": [0, 0], "sizeStart": size,
                 "sizeEnd": size * 0.2, "colorStart": colour, "colorEnd": [colour[0], colour[1], colour[2], 0],
                 "maxParticles": count, "worldSpace": True, "sortingOrder": 30}]},
        ],
    }


def damage_number():
    def picture(name, sprite, y):
        return {"name": name, "position": [0, y, 0], "components": [
            {"type": "SpriteRenderer", "sprite": DECK + sprite, "sortingOrder": 41}]}
    return {
        "name": "DamageEffect",
        "components": [
            {"type": "DamageEffect", "txtDamage": "Text", "imgCritical": "Critical", "imgMiss": "Miss",
             "imgDeath": "Death"},
        ],
        "children": [
            {"name": "Text", "components": [
                {"type": "TextMesh", "text": "0", "fontSize": 48, "characterSize": 0.005, "anchor": 7,
                 "alignment": 1, "color": [1, 1, 1, 1], "sortingOrder": 42}]},
            picture("Critical", "critical", 0.14),
            picture("Miss", "miss", 0.1),
            picture("Death", "death", 0.12),
        ],
    }


def weapon_controller():
    def clip(length, loop, keys):
        return {"length": length, "loop": loop,
                "curves": [{"property": "localScale.y", "path": "Model", "keys": keys},
                           {"property": "localScale.x", "path": "Model", "keys": keys}]}
    return {
        "parameters": [{"name": "ToIdle", "type": "trigger"}, {"name": "ToAttack", "type": "trigger"}],
        "defaultState": "Idle",
        "states": [
            {"name": "Idle", "clip": clip(1.0, True, [[0, 0.75], [0.5, 0.72], [1.0, 0.75]])},
            {"name": "Attack", "clip": clip(0.3, False, [[0, 0.75], [0.1, 0.9], [0.3, 0.75]])},
        ],
        "transitions": [
            {"from": "any", "to": "Idle", "conditions": [{"parameter": "ToIdle"}]},
            {"from": "any", "to": "Attack", "conditions": [{"parameter": "ToAttack"}]},
        ],
    }


def main():
    rows = equipment_weapons()
    for row in rows:
        write("Prefabs/Weapons/" + row["asset_name"], weapon(row))
    write("Prefabs/Weapons/Shots/RodShot", rod_shot())
    write("Prefabs/Effects/HitEffect", burst("HitEffect", "hit_spark", 0.14, 8, 1.4, [1, 1, 1, 1]))
    write("Prefabs/Effects/DyingEffect", burst("DyingEffect", "dying_puff", 0.22, 10, 0.8, [1, 1, 1, 0.9]))
    write("Prefabs/Effects/BossDyingEffect", burst("BossDyingEffect", "boss_burst", 0.4, 16, 1.6, [1, 1, 1, 1]))
    write("Prefabs/Effects/DamageEffect", damage_number())
    write("Animations/weapon", weapon_controller())
    for shot in ENEMY_SHOTS:
        write("Prefabs/Enemies/Shots/shot_" + shot[0], enemy_shot(*shot))
    print("wrote %d weapons, the rod shot, %d enemy shots, 4 effects and Animations/weapon"
          % (len(rows), len(ENEMY_SHOTS)))


if __name__ == "__main__":
    main()
