#!/usr/bin/env python3
"""Writes the game's own adverts: the full-screen house advert panel and the small house card of the quit
question, their pictures and their templates.

  resources/MultipleSprite/HouseAd/HouseAd.json   the painted backdrop of the panel ("AdBackdrop": the
      lane between the keep and the enemy fortress at dusk), the tip's picture frame ("TipFrame"), the
      countdown dial ("CountBack", "CountRing" filled as the seconds run, "CountDone" once they have),
      the advert badge ("AdTag") and the card's parchment strip ("CardBg")
  resources/UI/HouseAd/HOUSEADPANEL.json   the panel: a tip (a unit's face or a skill's icon, its name
      and a line about it), the countdown and the close button "btn_Close"
  resources/UI/HouseAd/HouseCard.json      the card: a face, a name and a tip on one strip

The panel uses the common look of UI/Common (wood and parchment panels, the title ribbon, the green and
red buttons) and the unit face and battle skill sheets for the tips. Edit this script and run it again;
the outputs are not hand-edited.
"""
import importlib.util
import math
import os

_spec = importlib.util.spec_from_file_location("entry_art", os.path.join(os.path.dirname(__file__), "gen_entry_art.py"))
E = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(E)

rect, image, text, button, node, write_json, sprite = E.rect, E.image, E.text, E.button, E.node, E.write_json, E.sprite
lin, rad, r = E.lin, E.rad, E.r
COMMON, FACES, INK, CREAM = E.COMMON, E.FACES, E.INK, E.CREAM
SHEET = "MultipleSprite/HouseAd/HouseAd"


def img(spr, sliced=False, raycast=False, **extra):
    c = image(spr, SHEET, sliced, None, raycast)
    c.update(extra)
    return c


# ---------------------------------------------------------------------------------------------------
# Sprites

def hills(y0, amp, waves, phase, color, width=320):
    pts = [[0, 0]]
    for i in range(0, 33):
        x = width * i / 32
        pts.append([r(x), r(y0 + amp * math.sin(phase + waves * math.pi * 2 * i / 32))])
    pts.append([width, 0])
    return {"polygon": pts, "fill": color}


def keep(x, base, scale, color, edge):
    """A small castle silhouette standing on `base`, its middle at `x`."""
    s = scale
    shapes = [{"rect": [r(x - 22 * s), base, r(44 * s), r(34 * s)], "fill": color, "stroke": edge, "strokeWidth": 1.2}]
    for dx in (-22, 10):
        shapes.append({"rect": [r(x + dx * s), base, r(12 * s), r(50 * s)], "fill": color, "stroke": edge, "strokeWidth": 1.2})
        shapes.append({"polygon": [[r(x + (dx - 2) * s), r(base + 50 * s)], [r(x + (dx + 6) * s), r(base + 62 * s)],
                                   [r(x + (dx + 14) * s), r(base + 50 * s)]], "fill": edge})
    shapes.append({"rect": [r(x - 5 * s), base, r(10 * s), r(16 * s)], "radius": r(5 * s), "fill": edge})
    return shapes


def backdrop():
    shapes = [
        {"rect": [0, 0, 320, 180], "fill": lin(0, 180, 0, 40, [(0, "#2A3A78"), (0.55, "#C8648A"), (1, "#FFC27A")])},
        {"circle": [236, 78, 26], "fill": rad(236, 78, 26, [(0, "#FFF6C8"), (1, "#FFD27A")])},
        {"circle": [236, 78, 44], "fill": rad(236, 78, 44, [(0, "#FFE6A040"), (1, "#FFE6A000")])},
        hills(70, 10, 1.5, 0.4, "#6A4A7A"),
        hills(54, 8, 2.2, 1.6, "#3E5A4A"),
    ]
    shapes += keep(46, 56, 0.9, "#4A3A4A", "#2A1A2A")
    shapes += keep(276, 52, 0.8, "#5A2A2A", "#2A0E0E")
    shapes += [
        {"polygon": [[0, 0], [0, 26], [110, 40], [210, 40], [320, 26], [320, 0]], "fill": lin(0, 40, 0, 0, [(0, "#7A9A4A"), (1, "#3A5A22")])},
        {"polygon": [[60, 0], [140, 40], [180, 40], [260, 0]], "fill": lin(0, 40, 0, 0, [(0, "#C8A46A"), (1, "#8A6A3A")])},
    ]
    for i, (x, y) in enumerate([(30, 150), (70, 166), (120, 140), (160, 170), (196, 150), (290, 160), (16, 120)]):
        shapes.append({"circle": [x, y, 1.2 + (i % 3) * 0.5], "fill": "#FFFFFFB0"})
    return sprite("AdBackdrop", 320, 180, shapes)


def sheet_sprites():
    gold = [(0, "#F3D58A"), (0.5, "#C99238"), (1, "#8C5A1E")]
    return [
        backdrop(),
        sprite("TipFrame", 128, 128, [
            {"rect": [2, 0, 124, 124], "radius": 20, "fill": "#00000050"},
            {"rect": [2, 4, 124, 122], "radius": 20, "fill": lin(0, 126, 0, 4, gold), "stroke": "#3C2410", "strokeWidth": 3},
            {"rect": [12, 14, 104, 102], "radius": 14, "fill": rad(64, 80, 80, [(0, "#8FB8E0"), (1, "#2C4464")]),
             "stroke": "#2A1A0C", "strokeWidth": 2.5},
            {"rect": [16, 100, 96, 10], "radius": 5, "fill": "#FFFFFF30"}], border=[30, 30, 30, 30]),
        sprite("CountBack", 128, 128, [
            {"circle": [64, 62, 62], "fill": "#00000060"},
            {"circle": [64, 66, 60], "fill": lin(0, 126, 0, 6, [(0, "#5A3820"), (1, "#2A180C")]), "stroke": "#C99238",
             "strokeWidth": 4},
            {"circle": [64, 66, 44], "fill": lin(0, 110, 0, 22, [(0, "#FFF4D6"), (1, "#E6CE98")]), "stroke": "#8C5A1E",
             "strokeWidth": 3}]),
        sprite("CountRing", 128, 128, [
            {"circle": [64, 66, 52], "fill": "none", "stroke": "#FFC730", "strokeWidth": 12},
            {"circle": [64, 66, 52], "fill": "none", "stroke": "#FFF3A080", "strokeWidth": 4}]),
        sprite("CountDone", 128, 128, [
            {"circle": [64, 66, 52], "fill": "none", "stroke": "#5CC040", "strokeWidth": 12},
            {"line": [[42, 66], [58, 50], [88, 82]], "stroke": "#2C6A22", "strokeWidth": 12}]),
        sprite("AdTag", 96, 40, [
            {"rect": [1, 0, 94, 38], "radius": 12, "fill": "#00000040"},
            {"rect": [1, 3, 94, 36], "radius": 12, "fill": lin(0, 39, 0, 3, [(0, "#FFE08A"), (1, "#D98A10")]),
             "stroke": "#5A3A00", "strokeWidth": 2.5}], border=[16, 14, 16, 14]),
        sprite("CardBg", 256, 96, [
            {"rect": [0, 0, 256, 96], "radius": 16, "fill": lin(0, 96, 0, 0, [(0, "#FFF4D6"), (1, "#E6CE98")]), "stroke": "#C99238",
             "strokeWidth": 3},
            {"rect": [6, 6, 244, 84], "radius": 12, "fill": "none", "stroke": "#A0783C80", "strokeWidth": 1.5},
            {"polygon": [[0, 70], [26, 96], [0, 96]], "fill": "#C99238"}], border=[30, 30, 30, 30]),
    ]


# ---------------------------------------------------------------------------------------------------
# Templates

def lbl(name, size, anchor, pos, fs, color=INK, bold=True, align=None):
    return node(name, rect(size, anchor, pos), text("", fs, color, bold, align, best=True))


def panel():
    tip = node("Tip", rect((560, 392), "left", (316, -14)), image("InsetParchment", E.SHEET, sliced=True, raycast=False), children=[
        node("m_iTipFrame", rect((176, 176), "top", (0, -110)), img("TipFrame", sliced=True), children=[
            node("m_iTipIcon", rect((136, 136), None, (0, 2)), image("PEASANT", FACES, raycast=False, color=None)
                 | {"preserveAspect": True})]),
        lbl("m_tTipTitle", (-40, 40), "topStretch", (0, -222), 30, "#7A2A10"),
        lbl("m_tTipBody", (-56, 116), "bottomStretch", (0, 74), 24, INK, False),
    ])
    dial = node("Countdown", rect((300, 392), "right", (-176, -14)), children=[
        node("m_iCountBack", rect((180, 180), "top", (0, -110)), img("CountBack"), children=[
            node("m_iCountRing", rect((180, 180), None, (0, 0)),
                 img("CountRing", imageType="filled", fillMethod="radial360", fillOrigin=2, fillAmount=1)),
            node("m_iCountDone", rect((180, 180), None, (0, 0)), img("CountDone"), active=False),
            lbl("m_tCountdown", (110, 70), None, (0, 2), 56, "#7A2A10"),
        ]),
        lbl("m_tCaption", (-10, 70), "topStretch", (0, -250), 26, CREAM),
        lbl("m_tWarning", (-10, 64), "topStretch", (0, -320), 20, "#FFB0A0", False),
    ])
    frame = node("Frame", rect((940, 520), None, (0, -10)), image("PanelWood", COMMON, sliced=True), children=[
        node("TitleBg", rect((420, 64), "top", (0, -6)), image("TitleRibbon", COMMON, sliced=True, raycast=False), children=[
            node("m_tHeader", rect((-96, -12), "stretch", (0, 5)), text("", 28, CREAM, True, best=True))]),
        node("m_objTag", rect((150, 40), "topLeft", (97, -40)), img("AdTag", sliced=True), children=[
            node("m_tTag", rect((-20, -6), "stretch", (0, 2)), text("", 20, INK, True, best=True))]),
        tip, dial,
        node("btn_Close", rect((300, 64), "bottomRight", (-176, 40)), button("TouchCloseButton"), prefab="UI/Common/ButtonRed",
             children=[node("Label", rect((-24, -8), "stretch", (0, 3)), text("", 24, "#FFFFFF", True, best=True))]),
    ])
    return {"name": "HOUSEADPANEL", "components": [rect((0, 0), "stretch"), img("AdBackdrop", raycast=True)],
            "children": [node("Shade", rect((0, 0), "stretch"), image("ScreenBackdrop", COMMON, raycast=False, color="#00000060")),
                         frame]}


def card():
    return {"name": "HouseCard", "components": [rect((600, 150)), img("CardBg", sliced=True)], "children": [
        node("m_iFrame", rect((116, 116), "left", (72, 0)), img("TipFrame", sliced=True), children=[
            node("m_iIcon", rect((90, 90), None, (0, 2)), image("ARCHER", FACES, raycast=False) | {"preserveAspect": True})]),
        node("m_objTag", rect((120, 30), "topRight", (-72, -24)), img("AdTag", sliced=True), children=[
            node("m_tTag", rect((-16, -4), "stretch", (0, 1)), text("", 16, INK, True, best=True))]),
        lbl("m_tTitle", (240, 34), "topLeft", (266, -30), 24, "#7A2A10", True, "middleLeft"),
        lbl("m_tBody", (440, 84), "bottomLeft", (366, 52), 17, INK, False, "middleLeft"),
    ]}


def main():
    write_json(SHEET + ".json", {"sprites": sheet_sprites()})
    write_json("UI/HouseAd/HOUSEADPANEL.json", panel())
    write_json("UI/HouseAd/HouseCard.json", card())


if __name__ == "__main__":
    main()
