#!/usr/bin/env python3
"""Writes the layouts of the shop, time-bonus, start-buff and small home popups and panels.

Each layout is described below as a tree of objects; a component field written as "@name"
names the object called `name` found first under the component's own object, else anywhere
under the root, and is written out as its path from the root ("." for the root itself).
Every popup follows the screens' popup rules: an inactive full-screen root carrying the
popup component, its CanvasGroup and its UIReactionController, a dark `Backdrop` and the
centred `Panel`. Deterministic; run it again after changing a layout here.
Usage: python3 scripts/make_shop_layouts.py
"""

import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "assets", "Layouts", "Popups")

INK = [0.2, 0.19, 0.29, 1]
WHITE = [1, 1, 1, 1]


def obj(name, comps, children=(), active=True):
    o = {"name": name}
    if not active:
        o["active"] = False
    o["components"] = list(comps)
    if children:
        o["children"] = list(children)
    return o


def rt(amin, amax, pos=(0, 0), size=(0, 0), pivot=None):
    c = {"type": "RectTransform", "anchorMin": list(amin), "anchorMax": list(amax)}
    if pivot:
        c["pivot"] = list(pivot)
    c["anchoredPosition"] = list(pos)
    c["sizeDelta"] = list(size)
    return c


def centre(pos=(0, 0), size=(100, 100)):
    return rt((0.5, 0.5), (0.5, 0.5), pos, size)


def top_row(y, height, inset=48):
    """A full-width strip whose top edge sits `y` below the parent's top."""
    return rt((0, 1), (1, 1), (0, -y), (-inset, height), pivot=(0.5, 1))


def image(sprite=None, color=None, sliced=False, raycast=None, aspect=False):
    c = {"type": "Image"}
    if sprite:
        c["sprite"] = "Images/" + sprite
    if sliced:
        c["imageType"] = 1
    if color:
        c["color"] = color
    if raycast is False:
        c["raycastTarget"] = False
    if aspect:
        c["preserveAspect"] = True
    return c


def text(size=28, align=4, color=INK, wrap=True):
    c = {"type": "Text", "raycastTarget": False, "text": "", "fontSize": size, "alignment": align, "color": color}
    if not wrap:
        c["horizontalOverflow"] = 1
    return c


def label(name, rect, size=28, align=4, color=INK):
    return obj(name, [rect, text(size, align, color)])


def button(name, rect, sprite="sysImages/button_green", caption=True, sub=False, icon=None, font=30,
           comp="UISoundButton", active=True):
    comps = [rect, image(sprite, sliced=True), {"type": "CanvasGroup"}]
    b = {"type": comp, "m_ReactionController": "."}
    children = []
    if icon:
        children.append(obj("Icon", [rt((0, 0.5), (0, 0.5), (44, 0), (52, 52)), image(icon, raycast=False, aspect=True)]))
        b["m_Icon"] = "@Icon"
    if caption:
        left = 84 if icon else 16
        if sub:
            children.append(obj("Caption", [rt((0, 0.5), (1, 1), (left / 2 - 8, 2), (-left - 16, -4)), text(font, 4, WHITE)]))
            children.append(obj("SubCaption", [rt((0, 0), (1, 0.5), (left / 2 - 8, 6), (-left - 16, -4)), text(font - 4, 4, WHITE)]))
            b["m_SubCaption"] = "@SubCaption"
        else:
            children.append(obj("Caption", [rt((0, 0), (1, 1), (left / 2 - 8, 3), (-left - 16, -12)), text(font, 4, WHITE)]))
        b["m_Caption"] = "@Caption"
    comps.append(b)
    return obj(name, comps, children, active)


def close_button(name="btnClose"):
    return obj(name, [rt((1, 1), (1, 1), (-30, -30), (72, 72)), image("sysImages/close"),
                      {"type": "UISoundButton", "m_ReactionController": "."}])


def reward_panel(name, rect, active=True, font=22, icon=96):
    return obj(name, [rect, image("sysImages/panel", sliced=True, raycast=False),
                      {"type": "RewardPanel", "m_ImgIcon": "@imgIcon", "m_BGRarity": "@" + name,
                       "imgRarity": "@imgRarity", "txtCount": "@txtCount"}],
               [obj("imgIcon", [centre((0, 4), (icon, icon)), image("itemIcons/box", raycast=False, aspect=True)]),
                obj("imgRarity", [rt((0, 1), (0, 1), (16, -16), (32, 32)), image("sysImages/rarity1", raycast=False)]),
                obj("txtCount", [rt((0, 0), (1, 0), (0, 0), (-8, font + 20), pivot=(0.5, 0)), text(font, 8, WHITE)])], active)


def scroll(name, rect, content_children, vertical=True, spacing=12, padding=12, grid=None):
    layout = ({"type": "VerticalLayoutGroup", "paddingLeft": 10, "paddingRight": 10, "paddingTop": padding,
               "paddingBottom": padding, "spacing": spacing, "childAlignment": 1}
              if grid is None else
              {"type": "GridLayoutGroup", "cellSize": grid, "spacing": [spacing, spacing], "paddingLeft": padding,
               "paddingRight": padding, "paddingTop": padding, "paddingBottom": padding, "childAlignment": 1})
    return obj(name, [rect, image("sysImages/frame", sliced=True, color=[0.93, 0.92, 0.88, 1]),
                      {"type": "UIScrollRect", "content": "@Content", "viewport": "@Viewport", "horizontal": False,
                       "vertical": vertical, "movementType": 1, "m_ReactionController": "."}],
               [obj("Viewport", [rt((0, 0), (1, 1), (0, -4), (-8, -8), pivot=(0.5, 1)), {"type": "RectMask"}],
                    [obj("Content", [rt((0, 1), (1, 1), (0, 0), (0, 0), pivot=(0.5, 1)), layout,
                                     {"type": "ContentSizeFitter", "verticalFit": 2}], content_children)])])


def popup(name, comp, panel_size, panel_children, extra_root=(), backdrop=True):
    root_comps = [rt((0, 0), (1, 1)), {"type": "CanvasGroup"}, {"type": "UIReactionController"},
                  dict({"type": name, "m_CanvasGroup": ".", "m_ReactionController": "."}, **comp)]
    children = []
    if backdrop:
        children.append(obj("Backdrop", [rt((0, 0), (1, 1)), image(color=[0, 0, 0, 0.6])]))
    children.append(obj("Panel", [centre((0, 0), panel_size), image("sysImages/panel", sliced=True)], panel_children))
    children.extend(extra_root)
    return obj(name, root_comps, children, active=False)


def caption_label(name="lblCaption", y=24):
    return label(name, top_row(y, 80, 140), 36)


# ------------------------------------------------------------ the layouts

def time_bonus_popup():
    return popup("TimeBonusPopup", {"btnClose": "@btnClose", "pnlReward": "@pnlReward", "txtMessage": "@txtMessage",
                                    "imgStars": ["@imgStar%d" % i for i in range(4)]},
                 (560, 460), [
                     label("txtMessage", top_row(70, 100, 96), 34),
                     reward_panel("pnlReward", centre((0, -50), (160, 160)), font=28, icon=128),
                     obj("Stars", [centre((0, -50), (10, 10))], [
                         obj("imgStar%d" % i, [centre((x, y), (40, 40)), image("sysImages/star", raycast=False)])
                         for i, (x, y) in enumerate([(-130, 60), (125, 80), (-110, -70), (135, -55)])]),
                     close_button()])


def time_bonus_ad_confirm_popup():
    return popup("TimeBonusAdConfirmPopup",
                 {"btnClose": "@btnClose", "btnAdPlay": "@btnAdPlay", "pnlReward": "@pnlReward",
                  "lblMsgAdUse": "@lblMsgAdUse", "lblMsgObtained": "@lblMsgObtained", "pnlRewardPlus": "@pnlRewardPlus"},
                 (580, 760), [
                     label("lblMsgObtained", top_row(60, 70, 120), 32),
                     reward_panel("pnlReward", centre((0, 170), (140, 140)), font=26, icon=112),
                     label("lblMsgAdUse", top_row(370, 90, 80), 28),
                     reward_panel("pnlRewardPlus", centre((0, -140), (140, 140)), font=26, icon=112),
                     button("btnAdPlay", rt((0.5, 0), (0.5, 0), (0, 80), (340, 92)), "sysImages/button_green",
                            icon="sysImages/icon_ad"),
                     close_button()])


def stamina_popup():
    return popup("StaminaPopup",
                 {"lblCaption": "@lblCaption", "lblMesage": "@lblMesage", "btnAdPlay": "@btnAdPlay",
                  "btnGemUse": "@btnGemUse", "btnClose": "@btnClose"},
                 (580, 580), [
                     caption_label(),
                     obj("imgStamina", [centre((0, 90), (110, 110)), image("sysImages/stamina", raycast=False, aspect=True)]),
                     label("lblMesage", top_row(250, 110, 80), 28),
                     button("btnAdPlay", rt((0.5, 0), (0.5, 0), (0, 80), (340, 92)), "sysImages/button_green",
                            icon="sysImages/icon_ad"),
                     button("btnGemUse", rt((0.5, 0), (0.5, 0), (0, 80), (340, 92)), "sysImages/button_blue",
                            icon="itemIcons/gem"),
                     close_button()])


def buff_row(i, name, icon):
    return obj("Buff%d" % i, [rt((0, 1), (1, 1), (0, -150 - 96 * i), (-80, 84), pivot=(0.5, 1)),
                              image("sysImages/panel_dark", sliced=True, raycast=False)], [
        obj("imgIcon", [rt((0, 0.5), (0, 0.5), (52, 0), (60, 60)), image(icon, raycast=False, aspect=True)]),
        label(name, rt((0, 0), (1, 1), (40, 0), (-120, -8)), 30, 3, WHITE),
        obj("imgSelect%d" % i, [rt((0, 0), (1, 1), (0, 0), (12, 12)), image("sysImages/buff_frame", sliced=True, raycast=False)],
            active=False)])


def start_buff_popup():
    rows = [("txtAdBuffCoinUp", "sysImages/coin"), ("txtAdBuffExpUp", "sysImages/exp"),
            ("txtAdBuffLifeUp", "sysImages/heart"), ("txtAdBuffAttackUp", "equipIcons/sword_iron")]
    comp = {"lblAdBuff": "@lblAdBuff", "btnAdPlay": "@btnAdPlay", "btnGemUse": "@btnGemUse", "btnDecide": "@btnDecide",
            "btnClose": "@btnClose", "imgSelects": ["@imgSelect%d" % i for i in range(4)]}
    for n, _ in rows:
        comp[n] = "@" + n
    return popup("StartBuffPopup", comp, (580, 900), [
        label("lblAdBuff", top_row(40, 100, 120), 28),
    ] + [buff_row(i, n, icon) for i, (n, icon) in enumerate(rows)] + [
        button("btnAdPlay", rt((0.5, 0), (0.5, 0), (0, 186), (360, 92)), "sysImages/button_green", icon="sysImages/icon_ad"),
        button("btnGemUse", rt((0.5, 0), (0.5, 0), (0, 186), (360, 92)), "sysImages/button_blue", icon="itemIcons/gem"),
        button("btnDecide", rt((0.5, 0), (0.5, 0), (0, 74), (360, 88)), "sysImages/button_gray"),
        close_button()])


def loot_box_popup():
    return popup("LootBoxPopup",
                 {"btnClose": "@btnClose", "pnlReward": "@pnlReward", "pnlRewardInfo": "@pnlRewardInfo",
                  "pnlResult": "@pnlResult", "m_lootBoxChest": "@imgChest",
                  "imgCoins": ["@imgCoin%d" % i for i in range(6)]},
                 (580, 860), [
                     obj("imgChest", [centre((0, -40), (240, 240)), image("sysImages/lootbox_gold", raycast=False, aspect=True),
                                      {"type": "Animator", "controller": "Animations/loot_box_chest"},
                                      {"type": "LootBoxChest"}]),
                 ] + [obj("imgCoin%d" % i, [centre((x, y), (48, 48)), image("sysImages/coin", raycast=False)], active=False)
                      for i, (x, y) in enumerate([(-200, 60), (-150, 170), (-60, 220), (70, 230), (160, 160), (210, 40)])] + [
                     obj("pnlResult", [centre((0, 200), (200, 200)), {"type": "CanvasGroup"},
                                       {"type": "UIAlphaPanel", "m_CanvasGroup": "@pnlResult"}], [
                         reward_panel("pnlReward", centre((0, 0), (170, 170)), font=28, icon=136)]),
                     obj("pnlRewardInfo", [rt((0, 0), (1, 0), (0, 40), (-60, 200), pivot=(0.5, 0)),
                                           image("sysImages/panel_dark", sliced=True, raycast=False),
                                           {"type": "LootBoxRewardPanel", "txtName": "@txtName", "txtInfo": "@txtInfo"}], [
                         label("txtName", top_row(12, 56, 32), 30, 4, WHITE),
                         label("txtInfo", top_row(72, 116, 32), 24, 4, WHITE)]),
                     close_button()])


def loot_box_row():
    return obj("pnlLootBoxBase", [centre((0, 0), (540, 250)), image("sysImages/panel_dark", sliced=True), {"type": "CanvasGroup"},
                                  {"type": "LootBoxPanel", "m_CanvasGroup": "@pnlLootBoxBase", "txtName": "@txtName",
                                   "txtInfo": "@txtInfo", "imgBox": "@imgBox", "txtAdRestTime": "@txtAdRestTime",
                                   "btnDrawGem": "@btnDrawGem", "btnDrawAd": "@btnDrawAd", "btnDrawKey": "@btnDrawKey"}], [
        obj("imgBox", [rt((0, 0.5), (0, 0.5), (100, 10), (160, 160)), image("sysImages/lootbox_silver", raycast=False, aspect=True)]),
        label("txtName", rt((0, 1), (1, 1), (100, -14), (-232, 50), pivot=(0.5, 1)), 32, 3, WHITE),
        label("txtInfo", rt((0, 1), (1, 1), (100, -66), (-232, 70), pivot=(0.5, 1)), 22, 0, WHITE),
        label("txtAdRestTime", rt((0, 0), (0, 0), (100, 22), (180, 36), pivot=(0.5, 0)), 22, 4, [1, 0.85, 0.4, 1]),
        button("btnDrawAd", rt((1, 0), (1, 0), (-130, 20), (230, 96), pivot=(0.5, 0)), "sysImages/button_green",
               sub=True, icon="sysImages/icon_ad", comp="UISubCaptionButton", font=28),
        button("btnDrawKey", rt((1, 0), (1, 0), (-130, 20), (230, 96), pivot=(0.5, 0)), "sysImages/button_yellow",
               sub=True, icon="itemIcons/key_silver", comp="UISubCaptionButton", font=28),
        button("btnDrawGem", rt((1, 0), (1, 0), (-130, 20), (230, 96), pivot=(0.5, 0)), "sysImages/button_blue",
               sub=True, icon="itemIcons/gem", comp="UISubCaptionButton", font=28)], active=False)


def loot_box_list_panel():
    return obj("LootBoxListPanel", [rt((0, 0), (1, 1)), {"type": "CanvasGroup"}, {"type": "UIReactionController"},
                                    {"type": "LootBoxListPanel", "m_CanvasGroup": ".", "pnlLootBoxBase": "@pnlLootBoxBase",
                                     "scrBoxes": "@scrBoxes"}], [
        scroll("scrBoxes", rt((0, 0), (1, 1), (0, 0), (-40, -40)), [loot_box_row()], spacing=16)])


def purchase_panel():
    return obj("PurchasePanel", [centre((0, 0), (560, 300)), image("sysImages/panel", sliced=True), {"type": "CanvasGroup"},
                                 {"type": "UIReactionController"},
                                 {"type": "PurchasePanel", "m_CanvasGroup": ".", "txtTitle": "@txtTitle", "txtInfo": "@txtInfo",
                                  "txtSysMessage": "@txtSysMessage", "btnBuyRemoveAd": "@btnBuyRemoveAd",
                                  "btnRestore": "@btnRestore"}], [
        label("txtTitle", top_row(16, 56, 48), 32),
        label("txtInfo", top_row(76, 90, 48), 24),
        label("txtSysMessage", top_row(170, 40, 48), 22, 4, [0.75, 0.2, 0.2, 1]),
        button("btnBuyRemoveAd", rt((0.5, 0), (0.5, 0), (-110, 20), (240, 84), pivot=(0.5, 0)), "sysImages/button_green",
               sub=True, comp="UISubCaptionButton", font=28),
        button("btnRestore", rt((0.5, 0), (0.5, 0), (140, 20), (200, 84), pivot=(0.5, 0)), "sysImages/button_gray", font=26)])


def time_bonus_panel():
    return obj("TimeBonusPanel", [centre((0, 0), (220, 220)), {"type": "UIReactionController"},
                                  {"type": "TimeBonusPanel", "txtTimeBonus": "@txtTimeBonus", "btnTimeBonus": "@btnTimeBonus"}], [
        obj("btnTimeBonus", [centre((0, 20), (150, 150)), image("sysImages/icon_present", aspect=True), {"type": "CanvasGroup"},
                             {"type": "UISoundButton", "m_ReactionController": "."}]),
        obj("Plate", [rt((0, 0), (1, 0), (0, 0), (0, 54), pivot=(0.5, 0)), image("sysImages/panel_dark", sliced=True, raycast=False)], [
            label("txtTimeBonus", rt((0, 0), (1, 1), (0, 0), (-12, -6)), 24, 4, WHITE)])])


def hint_popup():
    root_comps_extra = {"rtAction": "@rtAction", "imgHintPanel": "@imgHintPanel", "imgHintArrow": "@imgHintArrow",
                        "lblMesasge": "@lblMesasge", "pnlPopupArea": "@pnlPopupArea", "uiCanvas": "."}
    return obj("HintPopup", [rt((0, 0), (1, 1)), {"type": "CanvasGroup"}, {"type": "UIReactionController"},
                             dict({"type": "HintPopup", "m_CanvasGroup": ".", "m_ReactionController": "."}, **root_comps_extra)], [
        obj("pnlPopupArea", [rt((0, 0), (1, 1)), image(color=[0, 0, 0, 0.25]),
                             {"type": "UIClickablePanel", "m_ReactionController": "."}]),
        obj("rtAction", [rt((0.5, 0.5), (0.5, 0.5), (0, 0), (420, 190), pivot=(0.5, 0))], [
            obj("imgHintPanel", [rt((0, 0), (1, 0), (0, 38), (0, 150), pivot=(0.5, 0)),
                                 image("sysImages/panel", sliced=True, raycast=False)], [
                label("lblMesasge", rt((0, 0), (1, 1), (0, 0), (-36, -28)), 26, 4)]),
            obj("imgHintArrow", [rt((0.5, 0), (0.5, 0), (0, 0), (44, 44), pivot=(0.5, 0)),
                                 image("sysImages/balloon_tail", raycast=False)])])], active=False)


def area_drop_popup():
    return popup("AreaDropPopup", {"btnClose": "@btnClose", "lblCaption": "@lblCaption", "scrDrops": "@scrDrops",
                                   "pnlRewardBase": "@pnlRewardBase"},
                 (600, 760), [
                     caption_label(),
                     scroll("scrDrops", rt((0, 0), (1, 1), (0, -40), (-48, -150)),
                            [reward_panel("pnlRewardBase", centre((0, 0), (112, 112)), active=False, icon=88)],
                            grid=[112, 112], spacing=14, padding=16),
                     close_button()])


def review_popup():
    return popup("ReviewPopup", {"lblMessage": "@lblMessage", "btnGood": "@btnGood", "btnBad": "@btnBad",
                                 "btnClose": "@btnClose"},
                 (580, 620), [
                     obj("Stars", [top_row(40, 60, 200)], [
                         obj("imgStar%d" % i, [centre((-120 + 60 * i, 0), (52, 52)), image("sysImages/star", raycast=False)])
                         for i in range(5)]),
                     label("lblMessage", top_row(120, 130, 80), 28),
                     button("btnGood", rt((0.5, 0), (0.5, 0), (0, 244), (380, 84)), "sysImages/button_green"),
                     button("btnBad", rt((0.5, 0), (0.5, 0), (0, 148), (380, 84)), "sysImages/button_blue"),
                     button("btnClose", rt((0.5, 0), (0.5, 0), (0, 56), (380, 76)), "sysImages/button_gray", font=26)])


def credit_popup():
    return popup("CreditPopup", {"btnClose": "@btnClose", "lblCaption": "@lblCaption", "lblCredits": "@lblCredits"},
                 (580, 760), [
                     caption_label(),
                     label("lblCredits", rt((0, 0), (1, 1), (0, -30), (-80, -200)), 26),
                     obj("btnClose", [rt((1, 1), (1, 1), (-30, -30), (72, 72)), image("sysImages/close"),
                                      {"type": "UIButton", "m_ReactionController": "."}])])


LAYOUTS = {
    "TimeBonusPopup": time_bonus_popup,
    "TimeBonusAdConfirmPopup": time_bonus_ad_confirm_popup,
    "StaminaPopup": stamina_popup,
    "StartBuffPopup": start_buff_popup,
    "LootBoxPopup": loot_box_popup,
    "LootBoxListPanel": loot_box_list_panel,
    "PurchasePanel": purchase_panel,
    "TimeBonusPanel": time_bonus_panel,
    "HintPopup": hint_popup,
    "AreaDropPopup": area_drop_popup,
    "ReviewPopup": review_popup,
    "CreditPopup": credit_popup,
}


# ------------------------------------------------------------ references and writing

def paths(node, prefix, out):
    out.append((node["name"], prefix, node))
    for c in node.get("children", []):
        paths(c, (prefix + "/" if prefix else "") + c["name"], out)


def find(node_path, node, name):
    found = []
    paths(node, node_path, found)
    for n, p, _ in found:
        if n == name:
            return p if p else "."
    return None


def resolve(root):
    def walk(node, path):
        for comp in node["components"]:
            for key, value in list(comp.items()):
                comp[key] = fix(value, node, path)
        for c in node.get("children", []):
            walk(c, (path + "/" if path else "") + c["name"])

    def fix(value, node, path):
        if isinstance(value, list):
            return [fix(v, node, path) for v in value]
        if isinstance(value, str) and value.startswith("@"):
            name = value[1:]
            p = find(path, node, name) or find("", root, name)
            if p is None:
                raise SystemExit("no object named %s" % name)
            return p
        return value

    walk(root, "")
    return root


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, build in LAYOUTS.items():
        root = resolve(build())
        with open(os.path.join(OUT, name + ".json"), "w") as f:
            json.dump(root, f, indent=1, ensure_ascii=False)
            f.write("\n")
        print("Layouts/Popups/" + name)


if __name__ == "__main__":
    main()
