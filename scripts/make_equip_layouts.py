#!/usr/bin/env python3
"""Writes the layouts of the equipment popups (detail, purge, merge, crafting list, craft and
material selector) into assets/Layouts/Popups/.

Each layout follows the popup rules of docs/screens.md: an inactive full-screen root carrying the
popup component, its CanvasGroup and its UIReactionController, a dark Backdrop and a centred
nine-slice Panel. References are written as "$suffix" and resolved to the one object path of the
layout that ends with that suffix ("$." is the root), so the trees below stay readable.

Run from the repository root: python3 scripts/make_equip_layouts.py
"""
import json
import os
import sys

OUT = os.path.join("assets", "Layouts", "Popups")
DARK = [0.2, 0.19, 0.29, 1]
WHITE = [1, 1, 1, 1]
LIGHT_FRAME = [0.93, 0.92, 0.88, 1]
SYS = "Images/sysImages/"

# Text anchors.
UPPER_LEFT, UPPER_CENTER, MIDDLE_LEFT, MIDDLE_CENTER, MIDDLE_RIGHT, LOWER_CENTER = 0, 1, 3, 4, 5, 7


def rt(amin, amax, pos, size, pivot=None):
    c = {"type": "RectTransform", "anchorMin": amin, "anchorMax": amax, "anchoredPosition": pos, "sizeDelta": size}
    if pivot is not None:
        c["pivot"] = pivot
    return c


def center(pos, size):
    return rt([0.5, 0.5], [0.5, 0.5], pos, size)


def top(pos_y, height, inset=-64, x=0):
    """Stretched across the parent's width, hanging from its top edge."""
    return rt([0, 1], [1, 1], [x, pos_y], [inset, height], [0.5, 1])


def top_at(x, y, size, pivot=(0.5, 0.5)):
    """Placed from the parent's top-left corner."""
    return rt([0, 1], [0, 1], [x, y], size, list(pivot))


def fill(inset=0, pos=(0, 0)):
    return rt([0, 0], [1, 1], list(pos), [inset, inset])


def image(sprite=None, sliced=False, color=None, raycast=True, preserve=False, enabled=True):
    c = {"type": "Image"}
    if sprite:
        c["sprite"] = sprite
    if sliced:
        c["imageType"] = 1
    if color:
        c["color"] = color
    if not raycast:
        c["raycastTarget"] = False
    if preserve:
        c["preserveAspect"] = True
    if not enabled:
        c["enabled"] = False
    return c


def text(size, align=MIDDLE_CENTER, color=DARK):
    return {"type": "Text", "raycastTarget": False, "text": "", "fontSize": size, "alignment": align, "color": color}


def node(name, comps, children=(), active=True):
    n = {"name": name}
    if not active:
        n["active"] = False
    n["components"] = comps
    if children:
        n["children"] = list(children)
    return n


def label(name, transform, size, align=MIDDLE_CENTER, color=DARK):
    return node(name, [transform, text(size, align, color)])


def caption(size=30, color=WHITE):
    return node("Caption", [fill(-20, (0, 3)), text(size, MIDDLE_CENTER, color)])


def button(name, transform, sprite, kind="UISoundButton", extra=None, children=(), caption_size=30, active=True):
    comp = {"type": kind, "m_ReactionController": "$."}
    comp.update(extra or {})
    kids = list(children)
    if caption_size:
        kids.insert(0, caption(caption_size))
    return node(name, [transform, image(SYS + sprite, sliced=True), {"type": "CanvasGroup"}, comp], kids, active)


def close_button():
    return node("btnClose", [rt([1, 1], [1, 1], [-30, -30], [72, 72]), image(SYS + "close"),
                             {"type": "UISoundButton", "m_ReactionController": "$."}])


def icon_panel(name, transform, kind="IconPanel", icon=96, extra_children=(), extra=None, bg=SYS + "panel"):
    comp = {"type": kind, "m_ImgIcon": "$%s/imgIcon" % name, "m_BGRarity": "$%s" % name,
            "imgRarity": "$%s/imgRarity" % name}
    comp.update(extra or {})
    kids = [
        node("imgIcon", [center([0, 0], [icon, icon]), image("Images/itemIcons/box", raycast=False, preserve=True)]),
        node("imgRarity", [rt([0, 1], [0, 1], [16, -16], [32, 32]), image(SYS + "rarity1", raycast=False)]),
    ]
    kids.extend(extra_children)
    return node(name, [transform, image(bg, sliced=True, raycast=False), comp], kids)


def equip_button(name, size=(120, 168)):
    """The equipment button of the inventory: icon on its rarity, level, attack or defence."""
    return node(name, [center([0, 0], list(size)), image(SYS + "button", sliced=True),
                       {"type": "EquipButton", "m_ReactionController": "$.", "imgSelect": "$%s/imgSelect" % name,
                        "pnlIcon": "$%s/pnlIcon" % name, "imgLockIcon": "$%s/imgLockIcon" % name,
                        "txtLv": "$%s/txtLv" % name, "txtStatus": "$%s/txtStatus" % name}],
                [icon_panel_named("pnlIcon", name, rt([0.5, 1], [0.5, 1], [0, -8], [104, 104], [0.5, 1])),
                 label("txtLv", rt([0, 0], [1, 0], [0, 28], [-8, 28], [0.5, 0]), 20),
                 label("txtStatus", rt([0, 0], [1, 0], [0, 4], [-8, 28], [0.5, 0]), 20),
                 node("imgLockIcon", [rt([0.5, 1], [0.5, 1], [0, -60], [48, 48]),
                                      image(SYS + "lock", raycast=False, enabled=False)]),
                 node("imgSelect", [fill(), image(SYS + "frame", sliced=True, color=[1, 0.8, 0.2, 1], raycast=False,
                                                  enabled=False)])], active=False)


def icon_panel_named(name, owner, transform, icon=96):
    """An icon panel whose references name its owner too (several panels share a name)."""
    base = "%s/%s" % (owner, name)
    return node(name, [transform, image(SYS + "panel", sliced=True, raycast=False),
                       {"type": "IconPanel", "m_ImgIcon": "$%s/imgIcon" % base, "m_BGRarity": "$%s" % base,
                        "imgRarity": "$%s/imgRarity" % base}],
                [node("imgIcon", [center([0, 0], [icon, icon]), image("Images/itemIcons/box", raycast=False,
                                                                        preserve=True)]),
                 node("imgRarity", [rt([0, 1], [0, 1], [16, -16], [32, 32]), image(SYS + "rarity1", raycast=False)])])


def material_cell(name, kind, size=(124, 150), icon_box=92, count_size=20):
    """A material: the icon on its background at the top, the count on the dark cell below."""
    w, h = size
    return node(name, [center([0, 0], [w, h]), image(SYS + "panel_dark", sliced=True, raycast=False),
                       {"type": "CanvasGroup"},
                       {"type": kind, "m_ImgIcon": "$%s/Icon/imgIcon" % name, "m_BGRarity": "$%s/Icon" % name,
                        "imgRarity": "$%s/Icon/imgRarity" % name, "txtCount": "$%s/txtCount" % name}],
                [node("Icon", [rt([0.5, 1], [0.5, 1], [0, -6], [icon_box + 8, icon_box + 8], [0.5, 1]),
                               image(SYS + "panel", sliced=True, raycast=False)],
                      [node("imgIcon", [center([0, 0], [icon_box, icon_box]),
                                        image("Images/itemIcons/box", raycast=False, preserve=True)]),
                       node("imgRarity", [rt([0, 1], [0, 1], [14, -14], [28, 28]),
                                          image(SYS + "rarity1", raycast=False)])]),
                 label("txtCount", rt([0, 0], [1, 0], [0, 4], [-8, 34], [0.5, 0]), count_size, MIDDLE_CENTER, WHITE)],
                active=False)


def caption_value(name, transform, cap_size=20, value_size=28, horizontal=False, color=WHITE, bg=True, split=0.5):
    comp = {"type": "CaptionValuePanel", "m_Caption": "$%s/Caption" % name, "m_ValueText": "$%s/Value" % name}
    if horizontal:
        kids = [label("Caption", rt([0, 0], [split, 1], [0, 0], [-8, 0]), cap_size, MIDDLE_CENTER, color),
                label("Value", rt([split, 0], [1, 1], [0, 0], [-8, 0]), value_size, MIDDLE_CENTER, color)]
    else:
        kids = [label("Caption", rt([0, 1], [1, 1], [0, -4], [-8, 28], [0.5, 1]), cap_size, MIDDLE_CENTER, color),
                label("Value", rt([0, 0], [1, 0], [0, 2], [-8, 40], [0.5, 0]), value_size, MIDDLE_CENTER, color)]
    comps = [transform]
    if bg:
        comps.append(image(SYS + "panel_dark", sliced=True, raycast=False))
    comps.append(comp)
    return node(name, comps, kids)


def burst(name, transform, sprite, spots):
    """A burst of images (coins, stars) around the object's centre."""
    kids = [node("img%d" % i, [center(list(p), [s, s]), image(sprite, raycast=False, preserve=True)])
            for i, (p, s) in enumerate(spots)]
    return node(name, [transform, {"type": "CanvasGroup"}, {"type": "UIBurstEffect", "m_CanvasGroup": "$%s" % name}],
                kids, active=False)


def ring(radius, size, count=6):
    import math
    return [((round(radius * math.cos(2 * math.pi * i / count)), round(radius * math.sin(2 * math.pi * i / count))),
             size if i % 2 == 0 else size * 3 // 4) for i in range(count)]


def scroll(name, transform, content_group, children, frame=True):
    comps = [transform]
    if frame:
        comps.append(image(SYS + "frame", sliced=True, color=LIGHT_FRAME))
    comps.append({"type": "UIScrollRect", "content": "$%s/Viewport/Content" % name, "viewport": "$%s/Viewport" % name,
                  "horizontal": False, "vertical": True, "movementType": 1, "m_ReactionController": "$."})
    return node(name, comps, [
        node("Viewport", [rt([0, 0], [1, 1], [0, -4], [-8, -8], [0.5, 1]), {"type": "RectMask"}], [
            node("Content", [rt([0, 1], [1, 1], [0, 0], [0, 0], [0.5, 1]), content_group,
                             {"type": "ContentSizeFitter", "verticalFit": 2}], children)])])


def grid4():
    return {"type": "GridLayoutGroup", "paddingLeft": 12, "paddingRight": 12, "paddingTop": 12, "paddingBottom": 12,
            "spacing": [12, 12], "childAlignment": 1, "cellSize": [120, 168], "constraint": 1, "constraintCount": 4}


def hrow(spacing=10):
    return {"type": "HorizontalLayoutGroup", "spacing": spacing, "childAlignment": 4}


def popup(name, component, panel_size, panel_children):
    comp = {"type": name, "m_CanvasGroup": "$.", "m_ReactionController": "$."}
    comp.update(component)
    return {"name": name, "active": False,
            "components": [rt([0, 0], [1, 1], [0, 0], [0, 0]), {"type": "CanvasGroup"},
                           {"type": "UIReactionController"}, comp],
            "children": [node("Backdrop", [fill(), image(color=[0, 0, 0, 0.6])]),
                         node("Panel", [center([0, 0], panel_size), image(SYS + "panel", sliced=True)],
                              panel_children)]}


# --- the layouts -----------------------------------------------------------------------------

def detail_popup():
    enchants = [label("txtEnchant%d" % (i + 1), center([0, 0], [500, 28]), 20, MIDDLE_LEFT) for i in range(5)]
    return popup("EquipDetailPopup", {
        "txtEquipName": "$txtEquipName", "txtRarity": "$txtRarity", "txtLevel": "$txtLevel", "txtInfo": "$txtInfo",
        "lblEnchant": "$lblEnchant", "lblMaterial": "$lblMaterial", "txtEnhanceCoins": "$txtEnhanceCoins",
        "pnlIcon": "$Panel/pnlIcon", "pnlStatBasic": "$pnlStatBasic", "pnlStatRange": "$pnlStatRange",
        "pnlStatWait": "$pnlStatWait",
        "listEnchants": ["$Enchants/txtEnchant%d" % (i + 1) for i in range(5)],
        "pnlMatItemBase": "$pnlMatItemBase", "coinEffect": "$coinEffect", "btnPurge": "$btnPurge",
        "btnEquip": "$btnEquip", "btnUnset": "$btnUnset", "btnEnhance": "$btnEnhance", "btnClose": "$btnClose",
    }, [600, 1040], [
        label("txtEquipName", top(-28, 56, -150), 34),
        icon_panel("pnlIcon", top_at(130, -190, [170, 170]), icon=150),
        label("txtRarity", top_at(240, -108, [320, 40], (0, 1)), 28, MIDDLE_LEFT),
        label("txtLevel", top_at(240, -150, [320, 38], (0, 1)), 26, MIDDLE_LEFT),
        node("Stats", [top_at(240, -194, [330, 84], (0, 1)), hrow(8)], [
            caption_value("pnlStatBasic", center([0, 0], [104, 84])),
            caption_value("pnlStatRange", center([0, 0], [104, 84])),
            caption_value("pnlStatWait", center([0, 0], [104, 84])),
        ]),
        label("txtInfo", top(-294, 100), 22, UPPER_LEFT),
        label("lblEnchant", top(-398, 38), 26, MIDDLE_LEFT),
        node("Enchants", [top(-440, 164, -48), image(SYS + "frame", sliced=True, color=LIGHT_FRAME),
                          {"type": "VerticalLayoutGroup", "paddingLeft": 12, "paddingRight": 12, "paddingTop": 8,
                           "paddingBottom": 8, "spacing": 2, "childAlignment": 0}], enchants),
        label("lblMaterial", top(-614, 38), 26, MIDDLE_LEFT),
        node("Materials", [top(-656, 150, -48), hrow(10)], [material_cell("pnlMatItemBase", "MaterialItemPanel")]),
        node("Cost", [top(-818, 56, -48), hrow(8)], [
            node("imgCoin", [center([0, 0], [48, 48]), image("Images/itemIcons/coin", raycast=False, preserve=True)]),
            label("txtEnhanceCoins", center([0, 0], [200, 52]), 32, MIDDLE_LEFT),
        ]),
        node("Buttons", [rt([0, 0], [1, 0], [0, 36], [-40, 92], [0.5, 0]), hrow(14)], [
            button("btnPurge", center([0, 0], [176, 88]), "button_red", caption_size=28),
            button("btnEquip", center([0, 0], [176, 88]), "button_blue", caption_size=28),
            button("btnUnset", center([0, 0], [176, 88]), "button_blue", caption_size=28),
            button("btnEnhance", center([0, 0], [176, 88]), "button_green", caption_size=28),
        ]),
        burst("coinEffect", rt([0.5, 0], [0.5, 0], [0, 200], [10, 10]), "Images/itemIcons/coin", ring(90, 56)),
        close_button(),
    ])


def purge_popup():
    return popup("EquipPurgePopup", {
        "pnlIcon": "$Panel/pnlIcon", "lblCaption": "$lblCaption", "lblMessage": "$lblMessage",
        "lblMaterial": "$lblMaterial", "pnlMatItemBase": "$pnlMatItemBase", "btnDecide": "$btnDecide",
        "btnClose": "$btnClose",
    }, [560, 720], [
        label("lblCaption", top(-28, 56, -150), 34),
        icon_panel("pnlIcon", rt([0.5, 1], [0.5, 1], [0, -100], [150, 150], [0.5, 1]), icon=130),
        label("lblMessage", top(-266, 84), 24),
        label("lblMaterial", top(-360, 38), 26, MIDDLE_LEFT),
        node("Materials", [top(-404, 150, -40), hrow(10)], [material_cell("pnlMatItemBase", "MaterialItemPanel")]),
        button("btnDecide", rt([0.5, 0], [0.5, 0], [0, 80], [280, 88]), "button_red"),
        close_button(),
    ])


def merge_popup():
    return popup("EquipMergePopup", {
        "lblCaption": "$lblCaption", "pnlMainEquip": "$pnlMainEquip", "pnlSubEquip": "$pnlSubEquip",
        "scrEquips": "$scrEquips", "lblNoMerge": "$lblNoMerge", "starEffect": "$Panel/starEffect",
        "pnlResult": "$pnlResult", "pnlMerged": "$pnlMerged", "btnEquipBase": "$btnEquipBase",
        "btnDecide": "$btnDecide", "btnClose": "$btnClose",
    }, [600, 1040], [
        label("lblCaption", top(-28, 56, -150), 34),
        node("Picks", [top(-96, 170, -48), image(SYS + "frame", sliced=True, color=LIGHT_FRAME)], [
            icon_panel("pnlMainEquip", center([-120, 0], [136, 136]), icon=120),
            node("imgJoin", [center([0, 0], [56, 56]), image(SYS + "arrow_left", raycast=False, preserve=True)]),
            icon_panel("pnlSubEquip", center([120, 0], [136, 136]), icon=120),
        ]),
        scroll("scrEquips", rt([0, 0], [1, 1], [0, -40], [-48, -460]), grid4(), [equip_button("btnEquipBase")]),
        label("lblNoMerge", rt([0, 0], [1, 1], [0, -40], [-100, -560]), 26),
        button("btnDecide", rt([0.5, 0], [0.5, 0], [0, 80], [300, 88]), "button_green", active=False),
        burst("starEffect", rt([0.5, 1], [0.5, 1], [0, -181], [10, 10]), SYS + "star", ring(110, 60, 8)),
        node("pnlResult", [fill(), image(SYS + "panel_dark", sliced=True, color=[0.12, 0.1, 0.18, 0.92]),
                           {"type": "CanvasGroup"}, {"type": "UIAlphaPanel", "m_CanvasGroup": "$pnlResult"}], [
            node("imgShine", [center([0, 40], [320, 320]), image(SYS + "star", raycast=False, preserve=True,
                                                                  color=[1, 0.9, 0.5, 0.5])]),
            icon_panel("pnlMerged", center([0, 40], [200, 200]), icon=180),
        ], active=False),
        close_button(),
    ])


def craft_button(name, transform, with_caption=False, lock=True):
    # With a caption the icon moves up so the caption has the bottom of the button to itself.
    icon_at = center([0, 14], [86, 86]) if with_caption else center([0, 0], [110, 110])
    kids = [icon_panel_named("pnlIcon", name, icon_at, icon=76 if with_caption else 96),
            node("imgSelect", [fill(), image(SYS + "frame", sliced=True, color=[1, 0.8, 0.2, 1], raycast=False,
                                             enabled=False)])]
    extra = {"pnlIcon": "$%s/pnlIcon" % name, "imgNewIcon": "$%s/imgNewIcon" % name,
             "imgSelect": "$%s/imgSelect" % name}
    if lock:
        kids.append(node("imgLockIcon", [center([0, 0], [64, 64]), image(SYS + "lock", raycast=False)]))
        extra["imgLockIcon"] = "$%s/imgLockIcon" % name
    if with_caption:
        kids.append(node("Caption", [rt([0, 0], [1, 0], [0, 6], [-8, 34], [0.5, 0]),
                                     text(22, MIDDLE_CENTER, DARK)]))
        extra["m_Caption"] = "$%s/Caption" % name
    kids.append(node("imgNewIcon", [rt([1, 1], [1, 1], [-10, -10], [28, 28]), image(SYS + "badge", raycast=False)]))
    return node(name, [transform, image(SYS + "button", sliced=True), {"type": "CanvasGroup"},
                       dict({"type": "EquipCraftButton", "m_ReactionController": "$."}, **extra)], kids)


def craft_row():
    base = "pnlEquipCraftBase"
    return node(base, [center([0, 0], [548, 206]), image(SYS + "panel_dark", sliced=True), {"type": "CanvasGroup"},
                       {"type": "EquipCraftPanel", "m_CanvasGroup": "$%s" % base, "btnCraft": "$btnCraft",
                        "txtEquipName": "$%s/txtEquipName" % base, "pnlMaterials": "$pnlMaterials",
                        "materials": "$pnlMaterials/materials", "pnlUnlockItem": "$pnlUnlockItem",
                        "txtUnlockItem": "$txtUnlockItem", "pnlCraftMaterialBase": "$pnlCraftMaterialBase",
                        "pnlComplete": "$pnlComplete", "btnComplete": "$btnComplete",
                        "pnlCraftTime": "$%s/pnlComplete/pnlCraftTime" % base, "pnlTimeReduce": "$pnlTimeReduce",
                        "btnAdPlay": "$btnAdPlay", "btnGemUse": "$btnGemUse",
                        "starEffect": "$%s/starEffect" % base}], [
        craft_button("btnCraft", top_at(82, -103, [140, 140])),
        label("txtEquipName", top_at(166, -12, [370, 36], (0, 1)), 24, MIDDLE_LEFT, WHITE),
        node("pnlMaterials", [rt([0, 0], [1, 1], [83, -22], [-182, -56]), {"type": "UIPanel"}], [
            node("materials", [fill(), hrow(8), {"type": "UIPanel"}],
                 [material_cell("pnlCraftMaterialBase", "EquipCraftMaterialPanel", (112, 140), 80, 20)]),
            node("pnlUnlockItem", [rt([0, 0.5], [0, 0.5], [56, 0], [100, 100]),
                                   image(SYS + "panel", sliced=True, raycast=False),
                                   {"type": "RewardPanel", "m_ImgIcon": "$pnlUnlockItem/imgIcon",
                                    "m_BGRarity": "$pnlUnlockItem", "imgRarity": "$pnlUnlockItem/imgRarity",
                                    "txtCount": "$pnlUnlockItem/txtCount"}], [
                node("imgIcon", [center([0, 0], [88, 88]), image("Images/itemIcons/recipe", raycast=False,
                                                                    preserve=True)]),
                node("imgRarity", [rt([0, 1], [0, 1], [14, -14], [28, 28]), image(SYS + "rarity1", raycast=False)]),
                label("txtCount", rt([0, 0], [1, 0], [0, 0], [-8, 28], [0.5, 0]), 18, MIDDLE_CENTER, WHITE),
                node("imgLock", [rt([1, 0], [1, 0], [-6, 6], [36, 36]), image(SYS + "lock", raycast=False)]),
            ]),
            label("txtUnlockItem", rt([0, 0], [1, 1], [66, 0], [-140, -8]), 24, MIDDLE_LEFT, WHITE),
        ]),
        node("pnlComplete", [rt([0, 0], [1, 1], [83, -22], [-182, -56]), {"type": "UIPanel"}], [
            craft_button("btnComplete", rt([0, 0.5], [0, 0.5], [66, 0], [128, 136]), with_caption=True, lock=False),
            caption_value("pnlCraftTime", rt([0, 1], [1, 1], [69, -6], [-138, 48], [0.5, 1]), 20, 22,
                          horizontal=True, split=0.42),
            node("pnlTimeReduce", [rt([0, 0], [1, 0], [69, 6], [-138, 70], [0.5, 0]), {"type": "UIPanel"}, hrow(8)], [
                button("btnAdPlay", center([0, 0], [110, 66]), "button_blue", caption_size=0, children=[
                    node("imgIcon", [rt([0, 0.5], [0, 0.5], [22, 0], [32, 32]),
                                     image(SYS + "icon_ad", raycast=False, preserve=True)]),
                    node("Caption", [rt([0, 0], [1, 1], [19, 2], [-42, -8]), text(16, MIDDLE_CENTER, WHITE)])]),
                button("btnGemUse", center([0, 0], [110, 66]), "button_yellow", caption_size=0, children=[
                    node("imgIcon", [rt([0, 0.5], [0, 0.5], [22, 0], [32, 32]),
                                     image("Images/itemIcons/gem", raycast=False, preserve=True)]),
                    node("Caption", [rt([0, 0], [1, 1], [18, 2], [-44, -8]), text(26, MIDDLE_CENTER, WHITE)])]),
            ]),
        ]),
        burst("starEffect", top_at(230, -103, [10, 10]), SYS + "star", ring(70, 44, 6)),
    ], active=False)


def craft_list_popup():
    tabs = []
    for name in ("btnWeapon", "btnHead", "btnBody", "btnAccessory"):
        tabs.append(node(name, [center([0, 0], [130, 72]), image(SYS + "button_gray", sliced=True),
                                {"type": "NoticeTabButton", "m_ReactionController": "$tabEquipCraft",
                                 "m_Caption": "$%s/Caption" % name, "m_NoticeIcon": "$%s/imgNotice" % name,
                                 "m_NormalButton": SYS + "button_gray", "m_SpriteButtonDown": SYS + "button_yellow",
                                 "m_IsSelected": name == "btnWeapon", "m_ButtonDownY": 4}], [
            node("Caption", [fill(-12, (0, 2)), text(24, MIDDLE_CENTER, WHITE)]),
            node("imgNotice", [rt([1, 1], [1, 1], [-8, -8], [26, 26]), image(SYS + "badge", raycast=False)])]))
    return popup("EquipCraftListPopup", {
        "lblCaption": "$lblCaption", "scrCraft": "$scrCraft", "pnlEquipCraftBase": "$pnlEquipCraftBase",
        "tabEquipCraft": "$tabEquipCraft", "btnClose": "$Panel/btnClose", "pnlResult": "$Panel/pnlResult",
        "pnlCrafted": "$pnlCrafted",
    }, [620, 1060], [
        label("lblCaption", top(-28, 56, -150), 34),
        node("tabEquipCraft", [top(-100, 72, -40), hrow(8),
                               {"type": "UITabGroup", "m_ReactionController": "$.",
                                "m_TabButtons": ["$btnWeapon", "$btnHead", "$btnBody", "$btnAccessory"]}], tabs),
        scroll("scrCraft", rt([0, 0], [1, 1], [0, -100], [-40, -240]),
               {"type": "VerticalLayoutGroup", "paddingLeft": 8, "paddingRight": 8, "paddingTop": 10,
                "paddingBottom": 10, "spacing": 10, "childAlignment": 1}, [craft_row()]),
        node("pnlResult", [fill(), image(SYS + "panel_dark", sliced=True, color=[0.12, 0.1, 0.18, 0.92]),
                           {"type": "CanvasGroup"}, {"type": "UIAlphaPanel", "m_CanvasGroup": "$Panel/pnlResult"}], [
            node("imgShine", [center([0, 40], [320, 320]), image(SYS + "star", raycast=False, preserve=True,
                                                                  color=[1, 0.9, 0.5, 0.5])]),
            icon_panel("pnlCrafted", center([0, 40], [200, 200]), icon=180),
        ], active=False),
        close_button(),
    ])


def craft_popup():
    return popup("EquipCraftPopup", {
        "lblCaption": "$lblCaption", "lblMaterial": "$lblMaterial", "lblMessage": "$lblMessage",
        "pnlCraftEquip": "$pnlCraftEquip", "pnlCraftTime": "$Panel/pnlCraftTime",
        "pnlCraftMatItemBase": "$pnlCraftMatItemBase", "btnCraftMatEquipBase": "$btnCraftMatEquipBase",
        "btnClose": "$btnClose", "btnDecide": "$btnDecide",
    }, [580, 900], [
        label("lblCaption", top(-28, 56, -150), 32),
        icon_panel("pnlCraftEquip", rt([0.5, 1], [0.5, 1], [0, -100], [170, 170], [0.5, 1]), icon=150),
        caption_value("pnlCraftTime", rt([0.5, 1], [0.5, 1], [0, -286], [320, 48], [0.5, 1]), 24, 28,
                      horizontal=True),
        label("lblMaterial", top(-348, 38), 26, MIDDLE_LEFT),
        node("Materials", [top(-390, 196, -40), image(SYS + "frame", sliced=True, color=LIGHT_FRAME), hrow(10)], [
            material_cell("pnlCraftMatItemBase", "EquipCraftMaterialPanel", (120, 160), 92, 20),
            equip_button("btnCraftMatEquipBase"),
        ]),
        label("lblMessage", top(-600, 76), 24),
        button("btnDecide", rt([0.5, 0], [0.5, 0], [0, 80], [300, 88]), "button_green"),
        close_button(),
    ])


def craft_material_popup():
    return popup("EquipCraftMaterialPopup", {
        "lblCaption": "$lblCaption", "lblNoEquip": "$lblNoEquip", "btnEquipBase": "$btnEquipBase",
        "scrEquips": "$scrEquips", "btnClose": "$btnClose",
    }, [580, 820], [
        label("lblCaption", top(-28, 84, -150), 28),
        scroll("scrEquips", rt([0, 0], [1, 1], [0, -50], [-40, -180]), grid4(), [equip_button("btnEquipBase")]),
        label("lblNoEquip", rt([0, 0], [1, 1], [0, -50], [-100, -300]), 26),
        close_button(),
    ])


# --- reference resolution and output ---------------------------------------------------------

def paths(n, prefix, out):
    for c in n.get("children", []):
        p = c["name"] if not prefix else prefix + "/" + c["name"]
        out.append(p)
        paths(c, p, out)
    return out


PROBLEMS = []


def check_heights(n, where=""):
    """Every text of a fixed height has room for one line of its font (about 1.4 times its size)."""
    here = where + "/" + n["name"]
    t = next((c for c in n["components"] if c["type"] == "Text"), None)
    r = n["components"][0]
    if t and r["anchorMin"][1] == r["anchorMax"][1] and r["sizeDelta"][1] < t["fontSize"] * 1.4:
        PROBLEMS.append("%s: height %s is too small for font %s" % (here, r["sizeDelta"][1], t["fontSize"]))
    for c in n.get("children", []):
        check_heights(c, here)


def resolve(root):
    all_paths = paths(root, "", [])

    def one(ref):
        if ref == "$.":
            return "."
        suffix = ref[1:]
        hits = [p for p in all_paths if p == suffix or p.endswith("/" + suffix)]
        if len(hits) != 1:
            sys.exit("%s: reference %s matches %s" % (root["name"], ref, hits or "nothing"))
        return hits[0]

    def walk(n):
        for comp in n["components"]:
            for k, v in list(comp.items()):
                if isinstance(v, str) and v.startswith("$"):
                    comp[k] = one(v)
                elif isinstance(v, list) and v and all(isinstance(x, str) and x.startswith("$") for x in v):
                    comp[k] = [one(x) for x in v]
        for c in n.get("children", []):
            walk(c)

    walk(root)
    return root


def dump(n, indent=0):
    """The layout files' own style: one component a line, children nested."""
    pad = " " * indent
    head = '%s{ "name": %s,' % (pad, json.dumps(n["name"], ensure_ascii=False))
    lines = [head]
    if n.get("active") is False:
        lines.append('%s  "active": false,' % pad)
    comps = ",\n".join("%s    %s" % (pad, json.dumps(c, ensure_ascii=False)) for c in n["components"])
    if "children" in n:
        lines.append('%s  "components": [\n%s ],' % (pad, comps))
        kids = ",\n".join(dump(c, indent + 4) for c in n["children"])
        lines.append('%s  "children": [\n%s ] }' % (pad, kids))
    else:
        lines.append('%s  "components": [\n%s ] }' % (pad, comps))
    return "\n".join(lines)


def main():
    layouts = [detail_popup(), purge_popup(), merge_popup(), craft_list_popup(), craft_popup(),
               craft_material_popup()]
    for layout in layouts:
        check_heights(layout)
        resolve(layout)
        path = os.path.join(OUT, layout["name"] + ".json")
        with open(path, "w", encoding="utf-8") as f:
            f.write(dump(layout) + "\n")
        json.load(open(path, encoding="utf-8"))
        print("wrote", path)
    if PROBLEMS:
        sys.exit("\n".join(PROBLEMS))


if __name__ == "__main__":
    main()
