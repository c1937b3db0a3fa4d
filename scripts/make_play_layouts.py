#!/usr/bin/env python3
"""Writes the play scene's layouts: the head-up display with the pause menu and the five
popups of a run (result, continue, retire or suspend, tutorial question, skill choice).

Built with the same object helpers as the shop layouts (a component field written as "@name"
is written out as the path of the object called `name`). Deterministic; run it again after
changing a layout here.
Usage: python3 scripts/make_play_layouts.py
"""

import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from make_shop_layouts import (INK, WHITE, button, centre, close_button, image, label, obj, popup,  # noqa: E402
                               resolve, reward_panel, rt, scroll, text, top_row)

OUT = os.path.join(HERE, "..", "assets", "Layouts", "Play")

SHADOW = [0.1, 0.09, 0.16, 0.55]


def icon_button(name, rect, sprite, icon, icon_size=56, controller="@PlayView"):
    return obj(name, [rect, image(sprite, sliced=True), {"type": "CanvasGroup"},
                      {"type": "UISoundButton", "m_ReactionController": controller, "m_Icon": "@Icon"}],
               [obj("Icon", [centre((0, 2), (icon_size, icon_size)), image(icon, raycast=False, aspect=True)])])


def gauge(name, rect, fill_color, font=20, active=True, value=True):
    children = [obj("Back", [rt((0, 0), (1, 1)), image("sysImages/gauge_back", sliced=True, raycast=False)]),
                obj("imgGauge", [rt((0, 0), (1, 1), (0, 0), (-8, -8)),
                                 dict(image("sysImages/gauge_fill", raycast=False, color=fill_color),
                                      imageType=2, fillMethod=0, fillAmount=1)])]
    comp = {"type": "GaugePanel", "m_CanvasGroup": "@" + name, "imgGauge": "@imgGauge"}
    if value:
        children.append(obj("txtValue", [rt((0, 0), (1, 1), (0, 1), (-16, 0)), text(font, 4, WHITE, wrap=False)]))
        comp["txtValue"] = "@txtValue"
    return obj(name, [rect, {"type": "CanvasGroup"}, comp], children, active)


def counter(name, rect, icon, comp_type="CountingPanel", extra=None):
    comp = {"type": comp_type, "m_CanvasGroup": "@" + name, "txtValue": "@txtValue"}
    if extra:
        comp.update(extra)
    return obj(name, [rect, image("sysImages/panel_dark", sliced=True, raycast=False, color=SHADOW),
                      {"type": "CanvasGroup"}, comp],
               [obj("imgIcon", [rt((0, 0.5), (0, 0.5), (26, 0), (40, 40)), image(icon, raycast=False, aspect=True)]),
                obj("txtValue", [rt((0, 0), (1, 1), (22, 1), (-60, 0)), text(26, 5, WHITE, wrap=False)])])


def guide_panel(name, y, caption_icon):
    return obj(name, [rt((0.5, 0), (0.5, 0), (0, y), (120, 120)), {"type": "GuidePanel", "m_TransIcon": "@" + name + "Icon"}],
               [obj(name + "Icon", [centre((-100, 0), (96, 96))], [
                   obj("Arrow", [centre((0, 0), (96, 96)), image("sysImages/touch_arrow", raycast=False,
                                                                  color=[1, 1, 1, 0.55], aspect=True)]),
                   obj("Mark", [centre((0, -4), (40, 40)), image(caption_icon, raycast=False, color=[1, 1, 1, 0.8],
                                                                  aspect=True)])])])


def hint_side(name, hint, action, x):
    return obj(name, [rt((0, 0), (1, 1))], [
        obj(hint, [centre((x, 40), (80, 80)), image(raycast=False, aspect=True)]),
        obj(action, [centre((-x, 40), (80, 80)), image(raycast=False, aspect=True)])])


def play_view():
    comp = {"type": "PlayView", "m_ReactionController": "@PlayView"}
    for n in ["btnPause", "tfMenu", "txtPause", "txtAreaStage", "btnConfig", "btnHelp", "btnExit", "btnBack",
              "guide", "pnlGuideJump", "pnlGuideTurn", "pnlGuideWallJump", "pnlGuideDown", "pnlGuideRoll",
              "pnlGuideDownFlip", "guideMouse", "guidePhone", "guideNavi", "pnlTutorial", "pnlPlayerLife",
              "pnlPlayerExp", "txtLv", "pnlBossLife", "pnlChest", "pnlCoins", "pnlSkills", "imgSkillBase",
              "pnlMinimap"]:
        comp[n] = "@" + n
    hud = [
        # Life with the level and experience under it, top left.
        obj("imgHeart", [rt((0, 1), (0, 1), (40, -44), (48, 48)), image("sysImages/heart", raycast=False, aspect=True)]),
        gauge("pnlPlayerLife", rt((0, 1), (0, 1), (70, -44), (250, 38), pivot=(0, 0.5)), [0.93, 0.33, 0.36, 1]),
        obj("txtLv", [rt((0, 1), (0, 1), (24, -92), (96, 36), pivot=(0, 0.5)), text(24, 3, WHITE, wrap=False)]),
        gauge("pnlPlayerExp", rt((0, 1), (0, 1), (120, -92), (200, 18), pivot=(0, 0.5)), [0.45, 0.78, 0.98, 1],
              value=False),
        # Coins and pick-ups, left of the pause button.
        counter("pnlCoins", rt((1, 1), (1, 1), (-116, -44), (150, 52), pivot=(1, 0.5)), "sysImages/coin"),
        counter("pnlChest", rt((1, 1), (1, 1), (-116, -104), (150, 52), pivot=(1, 0.5)), "sysImages/lootbox_gold",
                "ChestPanel"),
        # The boss gauge takes the minimap's place on a boss stage.
        gauge("pnlBossLife", rt((0.5, 1), (0.5, 1), (0, -150), (420, 30)), [0.75, 0.35, 0.85, 1], active=False),
        obj("pnlMinimap", [rt((1, 1), (1, 1), (-20, -140), (180, 180), pivot=(1, 1)),
                           image("sysImages/frame", sliced=True, raycast=False, color=[0.1, 0.09, 0.16, 0.8]),
                           {"type": "UIPanel"}],
            # A dark base under the map, so the stage behind the display does not show through.
            [obj("imgMapBase", [rt((0, 0), (1, 1), (0, 0), (-8, -8)),
                                image("sysImages/white", raycast=False, color=[0.1, 0.09, 0.16, 0.72])]),
             obj("Mask", [rt((0, 0), (1, 1), (0, 0), (-8, -8)), {"type": "RectMask"}], [
                obj("imgMinimap", [rt((0.5, 0.5), (0.5, 0.5), (0, 0), (4, 4)),
                                   image(raycast=False, color=[1, 1, 1, 1]), {"type": "Minimap"}])]),
             obj("imgPlayerDot", [centre((0, 0), (10, 10)), image("sysImages/white", raycast=False,
                                                                  color=[1, 0.45, 0.35, 1])])]),
        icon_button("btnPause", rt((1, 1), (1, 1), (-54, -58), (84, 84)), "sysImages/button_gray",
                    "sysImages/icon_pause"),
    ]
    navi = obj("guideNavi", [centre((0, 40), (10, 10))], [
        obj("Arrow", [centre((150, 0), (64, 64)), image("sysImages/arrow_right", raycast=False,
                                                          color=[1, 1, 1, 0.75], aspect=True)])], active=False)
    guide = obj("guide", [rt((0, 0), (1, 1))], [
        obj("guidePhone", [rt((0, 0), (1, 1))], [
            guide_panel("pnlGuideJump", 300, "sysImages/arrow_up"),
            guide_panel("pnlGuideTurn", 300, "sysImages/arrow_left"),
            guide_panel("pnlGuideRoll", 300, "sysImages/arrow_down"),
            guide_panel("pnlGuideWallJump", 300, "sysImages/arrow_up"),
            guide_panel("pnlGuideDown", 300, "sysImages/arrow_down"),
            guide_panel("pnlGuideDownFlip", 300, "sysImages/arrow_down")]),
        obj("guideMouse", [rt((0, 0), (1, 1))], active=False)])
    tutorial = obj("pnlTutorial", [rt((0.5, 0), (0.5, 0), (0, 520), (560, 230)),
                                   image("sysImages/panel_dark", sliced=True, raycast=False, color=[0.1, 0.09, 0.16, 0.7]),
                                   {"type": "TutorialPanel", "imgRightHint": "@imgRightHint", "imgLeftHint": "@imgLeftHint",
                                    "imgRightAction": "@imgRightAction", "imgLeftAction": "@imgLeftAction",
                                    "lblTutorial": "@lblTutorial", "tfRight": "@tfRight", "tfLeft": "@tfLeft"}],
                   [hint_side("tfRight", "imgRightHint", "imgRightAction", 180),
                    hint_side("tfLeft", "imgLeftHint", "imgLeftAction", -180),
                    obj("lblTutorial", [rt((0, 0), (1, 0), (0, 14), (-40, 90), pivot=(0.5, 0)), text(24, 4, WHITE)])],
                   active=False)
    skills = obj("pnlSkills", [rt((0.5, 0), (0.5, 0), (0, 150), (600, 150)),
                               image("sysImages/panel_dark", sliced=True, raycast=False, color=SHADOW),
                               {"type": "GridLayoutGroup", "cellSize": [64, 64], "spacing": [8, 8], "paddingLeft": 12,
                                "paddingRight": 12, "paddingTop": 10, "paddingBottom": 10, "childAlignment": 1},
                               {"type": "UIPanel"}],
                 [obj("imgSkillBase", [rt((0, 1), (0, 1), (0, 0), (64, 64)), image("sysImages/icon_skill", raycast=False,
                                                                                    aspect=True)], active=False)],
                 active=False)
    menu = obj("tfMenu", [centre((0, -110), (360, 360)), image("sysImages/panel", sliced=True)], [
        icon_button("btnConfig", centre((-80, 80), (130, 130)), "sysImages/button_blue", "sysImages/tab_settings", 72),
        icon_button("btnHelp", centre((80, 80), (130, 130)), "sysImages/button_blue", "sysImages/icon_help", 72),
        icon_button("btnExit", centre((-80, -80), (130, 130)), "sysImages/button_red", "sysImages/icon_home", 72),
        icon_button("btnBack", centre((80, -80), (130, 130)), "sysImages/button_green", "sysImages/arrow_right", 72)],
        active=False)
    pause_info = [
        obj("txtPause", [rt((0, 1), (1, 1), (0, -280), (-80, 100), pivot=(0.5, 1)), text(52, 4, WHITE, wrap=False)],
            active=False),
        obj("txtAreaStage", [rt((0, 1), (1, 1), (0, -380), (-80, 50), pivot=(0.5, 1)), text(30, 4, WHITE, wrap=False)],
            active=False)]
    view = obj("PlayView", [rt((0, 0), (1, 1)), {"type": "UIReactionController"}, comp],
               [navi, guide, tutorial] + hud + [skills] + pause_info + [menu])
    return obj("PlayCanvas", [{"type": "Canvas", "sortingOrder": 0}], [view])


def result_effect(name, pos, sprite, size, color, count, distance):
    """A burst of copies of its hidden piece image (ResultEffect), drawn over the panel."""
    return obj(name, [centre(pos, (10, 10)),
                      {"type": "ResultEffect", "m_Piece": "@Piece", "m_Count": count, "m_Distance": distance}], [
        obj("Piece", [centre((0, 0), size), image(sprite, raycast=False, color=color, aspect=True)], active=False)])


def result_popup():
    comp = {n: "@" + n for n in ["lblMessage", "scrTreasure", "pnlRewardBase", "lblNoTreasure", "txtCoin", "btnOk",
                                 "btnAdPlay", "lblMsgAdUse", "imgBadgeCoin", "lblAreaStage", "txtCapStageTime",
                                 "txtCapAreaTime", "txtStageTime", "txtAreaTime", "pnlTimeResult"]}
    comp["m_Effects"] = ["@effStarsLeft", "@effStarsRight", "@effCoins"]
    times = obj("pnlTimeResult", [top_row(30, 190, 60), {"type": "CanvasGroup"},
                                  {"type": "UIAlphaPanel", "m_CanvasGroup": "@pnlTimeResult"}], [
        label("lblAreaStage", top_row(0, 56, 0), 32),
        label("txtCapStageTime", rt((0, 1), (0.5, 1), (-6, -70), (-20, 50), pivot=(0.5, 1)), 26, 5),
        label("txtStageTime", rt((0.5, 1), (1, 1), (6, -70), (-20, 50), pivot=(0.5, 1)), 30, 3),
        label("txtCapAreaTime", rt((0, 1), (0.5, 1), (-6, -126), (-20, 50), pivot=(0.5, 1)), 26, 5),
        label("txtAreaTime", rt((0.5, 1), (1, 1), (6, -126), (-20, 50), pivot=(0.5, 1)), 30, 3)])
    treasures = scroll("scrTreasure", top_row(290, 250, 60), [
        reward_panel("pnlRewardBase", rt((0, 1), (0, 1), (0, 0), (96, 96)), active=False)], grid=[96, 96])
    coin = obj("Coins", [top_row(556, 64, 200), image("sysImages/panel_dark", sliced=True, raycast=False, color=SHADOW)], [
        obj("imgCoin", [rt((0, 0.5), (0, 0.5), (34, 0), (44, 44)), image("sysImages/coin", raycast=False, aspect=True)]),
        obj("txtCoin", [rt((0, 0), (1, 1), (20, 1), (-80, 0)), text(32, 5, WHITE, wrap=False)]),
        obj("imgBadgeCoin", [rt((1, 1), (1, 1), (4, 4), (34, 34)), image("sysImages/badge", raycast=False)])])
    return popup("ResultPopup", comp, (600, 920), [
        times,
        label("lblMessage", top_row(236, 50, 60), 30),
        treasures,
        label("lblNoTreasure", top_row(390, 50, 80), 26),
        coin,
        label("lblMsgAdUse", top_row(630, 80, 60), 26),
        button("btnAdPlay", rt((0.5, 0), (0.5, 0), (-140, 70), (250, 92)), "sysImages/button_yellow",
               icon="sysImages/icon_ad", font=28),
        button("btnOk", rt((0.5, 0), (0.5, 0), (140, 70), (250, 92)), "sysImages/button_green"),
        # The clear's bursts: stars at both ends of the times, coins over the coin row.
        result_effect("effStarsLeft", (-215, 380), "sysImages/star", (40, 40), [1, 0.85, 0.3, 1], 10, 120),
        result_effect("effStarsRight", (215, 380), "sysImages/star", (40, 40), [1, 0.95, 0.6, 1], 10, 120),
        result_effect("effCoins", (0, -128), "sysImages/coin", (34, 34), [1, 1, 1, 1], 12, 170)])


def continue_popup():
    comp = {n: "@" + n for n in ["lblMessage", "lblHint", "btnAdPlay", "btnGemUse", "btnClose"]}
    return popup("ContinuePopup", comp, (580, 520), [
        obj("imgHeart", [centre((0, 150), (100, 100)), image("sysImages/heart", raycast=False, aspect=True)]),
        label("lblMessage", top_row(190, 110, 80), 28),
        label("lblHint", top_row(300, 40, 80), 22),
        button("btnAdPlay", rt((0.5, 0), (0.5, 0), (0, 80), (340, 92)), "sysImages/button_green",
               icon="sysImages/icon_ad"),
        button("btnGemUse", rt((0.5, 0), (0.5, 0), (0, 80), (340, 92)), "sysImages/button_blue", icon="itemIcons/gem"),
        close_button()])


def retire_confirm_popup():
    comp = {n: "@" + n for n in ["lblMessage", "btnRetire", "btnSuspend", "btnClose"]}
    return popup("RetireConfirmPopup", comp, (580, 440), [
        label("lblMessage", top_row(80, 130, 80), 28),
        button("btnSuspend", rt((0.5, 0), (0.5, 0), (-130, 80), (240, 92)), "sysImages/button_blue", font=28),
        button("btnRetire", rt((0.5, 0), (0.5, 0), (130, 80), (240, 92)), "sysImages/button_red", font=28),
        close_button()])


def tutorial_confirm_popup():
    comp = {n: "@" + n for n in ["lblTutorial", "btnOk", "btnSkip"]}
    return popup("TutorialConfirmPopup", comp, (580, 460), [
        label("lblTutorial", top_row(50, 200, 70), 28),
        button("btnSkip", rt((0.5, 0), (0.5, 0), (-130, 80), (240, 92)), "sysImages/button_gray", font=28),
        button("btnOk", rt((0.5, 0), (0.5, 0), (130, 80), (240, 92)), "sysImages/button_green", font=28)])


def skill_column(i, x, panel):
    btn = obj("btnSkill%d" % i, [centre((x, 130), (176, 200)), image("sysImages/button_blue", sliced=True),
                                 {"type": "CanvasGroup"},
                                 {"type": "UISoundButton", "m_ReactionController": ".", "m_Icon": "@SkillIcon%d" % i,
                                  "m_Caption": "@SkillName%d" % i}], [
        obj("SkillIcon%d" % i, [centre((0, 30), (96, 96)), image("sysImages/icon_skill", raycast=False, aspect=True)]),
        obj("SkillName%d" % i, [rt((0, 0), (1, 0), (0, 10), (-16, 64), pivot=(0.5, 0)), text(22, 4, WHITE)])])
    info = obj(panel, [centre((x, -100), (176, 230)), image("sysImages/frame", sliced=True, raycast=False,
                                                              color=[0.93, 0.92, 0.88, 1]),
                       {"type": "CanvasGroup"}, {"type": "UIAlphaPanel", "m_CanvasGroup": "@" + panel}], [
        obj("txtSkill%dInfo" % i, [rt((0, 0), (1, 1), (0, 0), (-16, -16)), text(20, 1, INK)])])
    return [btn, info]


def skill_popup():
    comp = {n: "@" + n for n in ["lblMessage", "btnSkill1", "btnSkill2", "btnSkill3", "txtSkill1Info", "txtSkill2Info",
                                 "txtSkill3Info", "pnlSkillInfoLeft", "pnlSkillInfoCenter", "pnlSkillInfoRight",
                                 "btnSkillInfo"]}
    cols = []
    for i, (x, panel) in enumerate([(-192, "pnlSkillInfoLeft"), (0, "pnlSkillInfoCenter"), (192, "pnlSkillInfoRight")]):
        cols += skill_column(i + 1, x, panel)
    return popup("SkillPopup", comp, (620, 720), [
        label("lblMessage", top_row(30, 100, 120), 30),
        obj("btnSkillInfo", [rt((1, 1), (1, 1), (-50, -50), (64, 64)), image("sysImages/icon_help"),
                             {"type": "UISoundButton", "m_ReactionController": "."}])] + cols)


LAYOUTS = {
    "PlayView": play_view,
    "ResultPopup": result_popup,
    "ContinuePopup": continue_popup,
    "RetireConfirmPopup": retire_confirm_popup,
    "TutorialConfirmPopup": tutorial_confirm_popup,
    "SkillPopup": skill_popup,
}


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, build in LAYOUTS.items():
        root = resolve(build())
        with open(os.path.join(OUT, name + ".json"), "w") as f:
            json.dump(root, f, indent=1, ensure_ascii=False)
            f.write("\n")
        print("Layouts/Play/" + name)


if __name__ == "__main__":
    main()
