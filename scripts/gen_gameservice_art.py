#!/usr/bin/env python3
"""Writes the art and the layouts of the game service's own screens:

  resources/MultipleSprite/GameService/GameServiceUi.json   medals, rank badges, list rows, the progress
      bar, the profile icon and the signed-in mark
  resources/UI/GameService/ACHIEVEMENTUI.json    every achievement, one row each, a page at a time
  resources/UI/GameService/LEADERBOARDUI.json    one tab per board, the best runs of the chosen board

Both lie over the whole lobby (a dim backdrop that takes every touch, then a parchment panel), in the
look of the game's other screens. Buttons are named by their handlers, so a script taps
Canvas/ACHIEVEMENTUI/OnBtnClose. Edit this script, not its output.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
# The shapes and the layout helpers of the shell's screens, so these screens are built the same way.
from gen_shell_screens_art import (IMG, INK, CREAM, GOLD_TEXT, R, STRETCH, TXT, button, circle, ellipse,  # noqa: E402
                                   label, lin, node, poly, rad, rect, write_json)

COMMON = "MultipleSprite/UiCommon"
SHEET = "MultipleSprite/GameService/GameServiceUi"
SHELL = "MultipleSprite/ShellScreens/ShellUi"

INK_SOFT = "#4A3422"
BROWN = "#6B4226"


# ---------------------------------------------------------------------------------------------------
# Sprites


def star(cx, cy, outer, inner, points=5):
    return [(cx + (outer if k % 2 == 0 else inner) * math.cos(math.pi / 2 + k * math.pi / points),
             cy + (outer if k % 2 == 0 else inner) * math.sin(math.pi / 2 + k * math.pi / points)) for k in range(points * 2)]


def trophy(gold_light, gold_dark, edge):
    """A cup on a stand, drawn in a 64 x 64 box."""
    return [
        # handles
        ellipse(18, 40, 8, 9, "none", stroke=gold_dark, strokeWidth=3.5),
        ellipse(46, 40, 8, 9, "none", stroke=gold_dark, strokeWidth=3.5),
        # cup
        poly([(18, 52), (46, 52), (44, 36), (38, 28), (26, 28), (20, 36)],
             lin(0, 52, 0, 28, [(0, gold_light), (1, gold_dark)]), stroke=edge, strokeWidth=2),
        rect(29, 18, 6, 11, gold_dark, stroke=edge, strokeWidth=1.5),
        rect(21, 12, 22, 7, lin(0, 19, 0, 12, [(0, gold_light), (1, gold_dark)]), radius=2, stroke=edge, strokeWidth=1.5),
        poly(star(32, 41, 6, 2.6), "#FFFFFFB0"),
    ]


def sprites():
    sp = []
    # Medals: a round badge with a cup; the locked one grey with a padlock.
    sp.append({"name": "MedalGold", "size": [64, 64], "shapes": [
        circle(32, 32, 30, rad(32, 40, 34, [(0, "#FFF3B8"), (0.6, "#E7B84A"), (1, "#A8741C")]), stroke="#6E4A10", strokeWidth=2.5),
        circle(32, 32, 24, "none", stroke="#FFF4D680", strokeWidth=1.5)] + trophy("#FFF6C8", "#C8901A", "#6E4A10")})
    sp.append({"name": "MedalLocked", "size": [64, 64], "shapes": [
        circle(32, 32, 30, lin(0, 62, 0, 2, [(0, "#A09A92"), (1, "#5E5852")]), stroke="#3B3632", strokeWidth=2.5),
        circle(32, 32, 24, "none", stroke="#FFFFFF30", strokeWidth=1.5),
        ellipse(32, 38, 9, 10, "none", stroke="#3B3632", strokeWidth=4),
        rect(20, 14, 24, 22, lin(0, 36, 0, 14, [(0, "#D8D2C8"), (1, "#8E8880")]), radius=4, stroke="#3B3632", strokeWidth=2),
        circle(32, 27, 3.2, "#3B3632"), rect(30.5, 18, 3, 8, "#3B3632", radius=1)]})
    # List rows: a light parchment strip with a brown edge and a faint top light.
    sp.append({"name": "RowBg", "size": [200, 56], "border": [16, 16, 16, 16], "shapes": [
        rect(1, 1, 198, 54, lin(0, 55, 0, 1, [(0, "#FBF0D2"), (1, "#EAD7AA")]), radius=12, stroke="#B08A58", strokeWidth=2),
        rect(10, 40, 180, 8, "#FFFFFF", radius=4, opacity=0.35)]})
    sp.append({"name": "HeadBg", "size": [200, 40], "border": [14, 14, 14, 14], "shapes": [
        rect(1, 1, 198, 38, lin(0, 39, 0, 1, [(0, "#8B5A2B"), (1, "#5A3418")]), radius=10, stroke="#3A200C", strokeWidth=2)]})
    # Rank badges.
    for name, light, dark, edge in (("RankGold", "#FFF0A0", "#D09A22", "#6E4A10"), ("RankSilver", "#F4F6F8", "#9AA4AE", "#4A525A"),
                                    ("RankBronze", "#F2C090", "#A8642C", "#5A3010"), ("RankPlain", "#E8D6B0", "#B89868", "#6B4226")):
        shapes = [circle(24, 24, 22, lin(0, 46, 0, 2, [(0, light), (1, dark)]), stroke=edge, strokeWidth=2.5)]
        if name != "RankPlain":
            shapes.append(poly(star(24, 24, 21, 16, 12), "none", stroke="#FFFFFF60", strokeWidth=1.5))
        sp.append({"name": name, "size": [48, 48], "shapes": shapes})
    # The progress bar: a dark groove and a green fill (drawn filled from the left).
    sp.append({"name": "ProgressBack", "size": [160, 22], "border": [10, 10, 10, 10], "shapes": [
        rect(0, 0, 160, 22, "#4A2C17", radius=10), rect(2, 2, 156, 18, "#2E1A0C", radius=8)]})
    sp.append({"name": "ProgressFill", "size": [160, 22], "shapes": [
        rect(2, 2, 156, 18, lin(0, 20, 0, 2, [(0, "#A8E07A"), (1, "#3C7A2A")]), radius=8),
        rect(6, 12, 148, 5, "#FFFFFF", radius=2, opacity=0.3)]})
    # The profile: a badge with a head and shoulders.
    sp.append({"name": "IconProfile", "size": [64, 64], "shapes": [
        circle(32, 32, 30, lin(0, 64, 0, 0, [(0, "#8B5A2B"), (1, "#4A2C17")]), stroke="#E0B040", strokeWidth=2.5),
        circle(32, 40, 10, CREAM),
        poly([(14, 14), (16, 22), (24, 28), (40, 28), (48, 22), (50, 14)], CREAM)]})
    # The signed-in mark on the game service button.
    sp.append({"name": "SignedInDot", "size": [20, 20], "shapes": [
        circle(10, 10, 8.5, lin(0, 18, 0, 2, [(0, "#A8E07A"), (1, "#3C7A2A")]), stroke="#FFFFFF", strokeWidth=2)]})
    sp.append({"name": "Dim", "size": [16, 16], "shapes": [rect(0, 0, 16, 16, "#0C0806C8")]})
    return sp


# ---------------------------------------------------------------------------------------------------
# Layouts


def filled(sprite):
    """An image that draws only the part given by its fill amount, from the left."""
    c = IMG(sprite, SHEET)
    c["imageType"] = "filled"
    c["fillMethod"] = "horizontal"
    return c


def sprite_node(name, sprite, pos, size, sheet=SHEET, active=True):
    n = node(name, [R(size, pos), IMG(sprite, sheet, aspect=True)])
    if not active:
        n["active"] = False
    return n


PANEL = (960, 560)


def frame(root, title_width=420):
    """The backdrop, the panel, its title ribbon and close button, and the profile line."""
    w, h = PANEL
    top = h / 2
    return [
        node("Dim", [STRETCH(), IMG("Dim", SHEET, ray=True)]),
        node("Panel", [R(PANEL), IMG("PanelParchment", sliced=True, ray=True)]),
        node("TitleBg", [R((title_width, 64), (0, top - 4)), IMG("TitleRibbon", sliced=True)], [
            label("m_tTitle", (title_width - 96, 52), (0, 5), 28, CREAM, bold=True)]),
        node("OnBtnClose", [R((56, 56), (w / 2 - 26, top - 22)), {"type": "Button", "handler": "OnBtnClose"}], prefab="UI/Common/CloseButton"),
        # The profile: who is signed in, and the button that signs in or out.
        node("Profile", [R((900, 56), (0, top - 70))], [
            sprite_node("IconProfile", "IconProfile", (-424, 0), (46, 46)),
            sprite_node("m_objSignedIn", "SignedInDot", (-408, -16), (18, 18)),
            label("m_tProfile", (330, 44), (-225, 0), 22, INK, "middleLeft", bold=True),
            label("m_tHint", (280, 48), (80, 0), 16, BROWN, "middleRight"),
            button("OnBtnSignIn", "UI/Common/ButtonGreen", (200, 52), (340, 0), "m_tSignIn", 22),
        ]),
        node("Divider", [R((900, 12), (0, top - 106)), IMG("Divider", sliced=True)]),
    ]


def achievements_layout():
    w, h = PANEL
    top = h / 2
    ch = frame("ACHIEVEMENTUI")
    ch.append(label("m_tCount", (420, 28), (-240, top - 126), 20, BROWN, "middleLeft", bold=True))
    rows = []
    y0, step = top - 172, 52
    for i in range(7):
        y = y0 - i * step
        rows.append(node("Row%d" % i, [R((900, 48), (0, y))], [
            node("Bg", [STRETCH(), IMG("RowBg", SHEET, sliced=True)]),
            sprite_node("MedalGold", "MedalGold", (-420, 0), (44, 44)),
            sprite_node("MedalLocked", "MedalLocked", (-420, 0), (44, 44), active=False),
            label("m_tName", (330, 26), (-222, 10), 20, INK, "middleLeft", bold=True),
            label("m_tDesc", (540, 22), (-116, -12), 16, INK_SOFT, "middleLeft"),
            label("m_tState", (250, 40), (300, 0), 18, "#2E6B21", "middleRight", bold=True),
            node("Progress", [R((240, 40), (300, 0))], [
                node("Back", [R((180, 18), (-30, -8)), IMG("ProgressBack", SHEET, sliced=True)]),
                node("m_iFill", [R((180, 18), (-30, -8)), filled("ProgressFill")]),
                label("m_tProgress", (240, 20), (0, 11), 16, BROWN, "middleRight", bold=True),
            ], active=False),
        ]))
    ch.append(node("Rows", [R((900, 7 * step))], rows))
    ch.append(node("OnBtnPrev", [R((52, 52), (-w / 2 + 48, -top + 40)), IMG("ArrowLeft", SHELL, ray=True),
                                 {"type": "Button", "handler": "OnBtnPrev"}], active=False))
    ch.append(node("OnBtnNext", [R((52, 52), (w / 2 - 48, -top + 40)), IMG("ArrowRight", SHELL, ray=True),
                                 {"type": "Button", "handler": "OnBtnNext"}], active=False))
    ch.append(label("m_tPage", (240, 30), (0, -top + 40), 18, BROWN, bold=True))
    return node("ACHIEVEMENTUI", [STRETCH()], ch)


def leaderboards_layout():
    w, h = PANEL
    top = h / 2
    ch = frame("LEADERBOARDUI")
    tabs = []
    for i, diff in enumerate(("NORMAL", "HARD", "HELL")):
        tabs.append(node("Tab" + diff, [R((200, 50), (-220 + i * 220, 0)), {"type": "Button", "handler": "OnBtnTab"}], [
            node("Label", [STRETCH(), {"type": "Text", "text": ""}], active=False),
            node("Selected", [R((214, 62)), IMG("FrameGold", sliced=True)], active=False),
            node("m_tTab", [STRETCH((-20, -6), (0, 2)), TXT(22, GOLD_TEXT, bold=True, best=True)]),
        ], prefab="UI/Common/ButtonWood"))
    ch.append(node("Tabs", [R((660, 50), (0, top - 141))], tabs))
    ch.append(label("m_tBoard", (860, 28), (0, top - 181), 22, INK, bold=True))
    cols = {"rank": -390, "player": -150, "score": 150, "date": 330}
    head_y = top - 208
    ch.append(node("Head", [R((900, 30), (0, head_y)), IMG("HeadBg", SHEET, sliced=True)], [
        label("m_tRankHead", (90, 24), (cols["rank"], 0), 17, GOLD_TEXT, bold=True),
        label("m_tPlayerHead", (300, 24), (cols["player"], 0), 17, GOLD_TEXT, bold=True),
        label("m_tScoreHead", (220, 24), (cols["score"], 0), 17, GOLD_TEXT, bold=True),
        label("m_tDateHead", (220, 24), (cols["date"], 0), 17, GOLD_TEXT, bold=True),
    ]))
    rows = []
    y0, step = head_y - 31, 29
    for i in range(10):
        y = y0 - i * step
        rows.append(node("Row%d" % i, [R((900, 27), (0, y))], [
            node("Bg", [STRETCH(), IMG("RowBg", SHEET, sliced=True)]),
            sprite_node("RankGold", "RankGold", (cols["rank"], 0), (25, 25)),
            sprite_node("RankSilver", "RankSilver", (cols["rank"], 0), (25, 25), active=False),
            sprite_node("RankBronze", "RankBronze", (cols["rank"], 0), (25, 25), active=False),
            sprite_node("RankPlain", "RankPlain", (cols["rank"], 0), (25, 25), active=False),
            label("m_tRank", (40, 22), (cols["rank"], 0), 16, INK, bold=True),
            label("m_tPlayer", (300, 24), (cols["player"], 0), 18, INK, bold=True),
            label("m_tScore", (220, 24), (cols["score"], 0), 20, "#8A5A10", bold=True),
            label("m_tDate", (220, 24), (cols["date"], 0), 17, INK_SOFT),
        ]))
    ch.append(node("Rows", [R((900, 10 * step))], rows))
    ch.append(label("m_tEmpty", (760, 60), (0, head_y - 120), 22, BROWN, bold=True))
    return node("LEADERBOARDUI", [STRETCH()], ch)


def main():
    write_json(SHEET + ".json", {"sprites": sprites()})
    write_json("UI/GameService/ACHIEVEMENTUI.json", achievements_layout())
    write_json("UI/GameService/LEADERBOARDUI.json", leaderboards_layout())


if __name__ == "__main__":
    main()
