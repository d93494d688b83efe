#!/usr/bin/env python3
"""Writes the art and the layouts of the shell's own screens:

  resources/MultipleSprite/Intro/IntroArt.json        the four pictures of the intro story (the keep at
      dusk, the horde in the valley under the enemy fortress, the muster before the keep, the fight on
      the old bridge), each 1536 x 768 canvas units so that it covers every window shape uncut at the
      centre
  resources/MultipleSprite/ShellScreens/ShellUi.json  the options' icons and switches, the page arrows
      and the how-to-play pictures
  resources/UI/Intro/IntroTalkUI.json, resources/UI/Option/OptionUI.json,
  resources/UI/Popup/LANGUAGEPOP.json, resources/UI/Popup/HOWTOPLAYPOP.json   the layouts

Buttons sit directly under a screen's or popup's root and are named by their handlers, so a script taps
them as <root>/OPTIONUI/OnBtnBgm. Edit this script, not its output.
"""
import json
import math
import os
import random

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), ".."))
RES = os.path.join(ROOT, "resources")

COMMON = "MultipleSprite/UiCommon"
SHELL = "MultipleSprite/ShellScreens/ShellUi"
INTRO = "MultipleSprite/Intro/IntroArt"
BATTLE_UI = "MultipleSprite/UiBattle/UiBattle"
FACES = "MultipleSprite/UnitIconFace/UnitIconFace"
GAME_SERVICE = "MultipleSprite/GameService/GameServiceUi"

INK = "#3B2A1A"
CREAM = "#FFF4D6"
GOLD_TEXT = "#F6DC7A"


def r(v):
    return round(v, 2)


def lin(x0, y0, x1, y1, stops):
    return {"linear": [r(x0), r(y0), r(x1), r(y1)], "stops": [[s, c] for s, c in stops]}


def rad(cx, cy, radius, stops):
    return {"radial": [r(cx), r(cy), r(radius)], "stops": [[s, c] for s, c in stops]}


def poly(points, fill, **extra):
    shape = {"polygon": [[r(x), r(y)] for x, y in points], "fill": fill}
    shape.update(extra)
    return shape


def rect(x, y, w, h, fill, **extra):
    shape = {"rect": [r(x), r(y), r(w), r(h)], "fill": fill}
    shape.update(extra)
    return shape


def circle(x, y, radius, fill, **extra):
    shape = {"circle": [r(x), r(y), r(radius)], "fill": fill}
    shape.update(extra)
    return shape


def ellipse(x, y, rx, ry, fill, **extra):
    shape = {"ellipse": [r(x), r(y), r(rx), r(ry)], "fill": fill}
    shape.update(extra)
    return shape


def line(points, stroke, width, **extra):
    shape = {"line": [[r(x), r(y)] for x, y in points], "stroke": stroke, "strokeWidth": width}
    shape.update(extra)
    return shape


def glow(x, y, radius, colour):
    return circle(x, y, radius, rad(x, y, radius, [(0, colour + "C0"), (1, colour + "00")]))


def write_json(path, data):
    full = os.path.join(RES, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8") as f:
        json.dump(data, f, indent=1, ensure_ascii=False)
        f.write("\n")


# ---------------------------------------------------------------------------------------------------
# Pieces of the pictures

W, H = 1536, 768


def sky(top, bottom, horizon=300):
    return [rect(0, 0, W, H, lin(0, H, 0, horizon, [(0, top), (1, bottom)]))]


def stars(rng, count, below=460):
    return [circle(rng.uniform(0, W), rng.uniform(below, H), rng.uniform(0.8, 2.2), "#FFFFFF",
                   opacity=r(rng.uniform(0.35, 0.9))) for _ in range(count)]


def ridge(rng, base, height, colour, step=70, jag=0.5):
    pts = [(0, 0), (0, base)]
    x = 0
    while x < W:
        pts.append((x + step * 0.5, base + height * rng.uniform(jag, 1.0)))
        pts.append((x + step, base + height * rng.uniform(0.1, jag)))
        x += step
    pts += [(W, base), (W, 0)]
    return poly(pts, colour)


def hills(base, amp, colour, phase=0.0, waves=3.0):
    pts = [(0, 0)]
    for i in range(65):
        x = W * i / 64
        pts.append((x, base + amp * math.sin(phase + waves * math.pi * i / 64) + amp * 0.4 * math.sin(phase * 2 + 7.3 * i / 64)))
    pts.append((W, 0))
    return poly(pts, colour)


def tower(x, y, w, h, stone, dark, roof, window="#FFD66B", lit=True):
    shapes = [rect(x, y, w, h, lin(x, 0, x + w, 0, [(0, stone), (1, dark)]))]
    # Crenellations.
    n = max(3, int(w / 14))
    for i in range(n):
        if i % 2 == 0:
            shapes.append(rect(x + i * w / n, y + h, w / n, 12, stone))
    if roof:
        shapes.append(poly([(x - 8, y + h + 12), (x + w / 2, y + h + 12 + w * 1.1), (x + w + 8, y + h + 12)],
                           lin(x, 0, x + w, 0, [(0, roof), (1, "#00000060")])))
        shapes.append(line([(x + w / 2, y + h + 12 + w * 1.1), (x + w / 2, y + h + 40 + w * 1.1)], "#2E1A0C", 3))
        shapes.append(poly([(x + w / 2, y + h + 40 + w * 1.1), (x + w / 2 + 26, y + h + 33 + w * 1.1),
                            (x + w / 2, y + h + 26 + w * 1.1)], "#C8402F"))
    for k in range(int(h / 60)):
        wy = y + 30 + k * 60
        shapes.append(rect(x + w / 2 - 6, wy, 12, 22, window if lit else "#1A1410", radius=6))
        if lit:
            shapes.append(glow(x + w / 2, wy + 11, 26, window))
    return shapes


def keep(cx, base, scale, lit=True, stone=("#9A968E", "#5D5A55"), roof="#3C5FA0"):
    s = scale
    light, dark = stone
    shapes = []
    # Curtain wall with a gate.
    shapes.append(rect(cx - 260 * s, base, 520 * s, 120 * s, lin(0, base + 120 * s, 0, base, [(0, light), (1, dark)])))
    for i in range(26):
        if i % 2 == 0:
            shapes.append(rect(cx - 260 * s + i * 20 * s, base + 120 * s, 20 * s, 14 * s, light))
    shapes.append(rect(cx - 40 * s, base, 80 * s, 80 * s, "#2A1C12", radius=40 * s))
    for i in range(5):
        shapes.append(line([(cx - 40 * s + (i + 0.5) * 16 * s, base), (cx - 40 * s + (i + 0.5) * 16 * s, base + 70 * s)], "#6B4226", 3 * s))
    # Keep and towers.
    shapes += tower(cx - 90 * s, base + 120 * s, 180 * s, 170 * s, light, dark, roof, lit=lit)
    shapes += tower(cx - 300 * s, base, 80 * s, 200 * s, light, dark, roof, lit=lit)
    shapes += tower(cx + 220 * s, base, 80 * s, 200 * s, light, dark, roof, lit=lit)
    # Banners on the wall.
    for bx in (cx - 170 * s, cx + 150 * s):
        shapes.append(rect(bx, base + 30 * s, 28 * s, 70 * s, "#2F4F8F"))
        shapes.append(poly([(bx, base + 30 * s), (bx + 14 * s, base + 16 * s), (bx + 28 * s, base + 30 * s)], "#2F4F8F"))
        shapes.append(circle(bx + 14 * s, base + 70 * s, 8 * s, "#E0B040"))
    return shapes


def figure(x, y, s, body, head, weapon="spear", shield=None, helmet=None, flip=False):
    """One soldier standing on (x, y), about 90 s tall."""
    d = -1 if flip else 1
    shapes = [
        rect(x - 10 * s, y, 8 * s, 30 * s, "#1E1410"),
        rect(x + 2 * s, y, 8 * s, 30 * s, "#1E1410"),
        poly([(x - 16 * s, y + 28 * s), (x + 16 * s, y + 28 * s), (x + 12 * s, y + 66 * s), (x - 12 * s, y + 66 * s)], body),
        circle(x, y + 78 * s, 12 * s, head),
    ]
    if helmet:
        shapes.append(poly([(x - 13 * s, y + 80 * s), (x, y + 96 * s), (x + 13 * s, y + 80 * s)], helmet))
    if weapon == "spear":
        shapes.append(line([(x + d * 18 * s, y + 10 * s), (x + d * 22 * s, y + 120 * s)], "#4A2C17", 3 * s))
        shapes.append(poly([(x + d * 18 * s, y + 118 * s), (x + d * 22 * s, y + 134 * s), (x + d * 26 * s, y + 118 * s)], "#C9CED6"))
    elif weapon == "sword":
        shapes.append(line([(x + d * 16 * s, y + 46 * s), (x + d * 40 * s, y + 92 * s)], "#D8DDE4", 4 * s))
    elif weapon == "axe":
        shapes.append(line([(x + d * 16 * s, y + 40 * s), (x + d * 30 * s, y + 98 * s)], "#4A2C17", 4 * s))
        shapes.append(ellipse(x + d * 32 * s, y + 94 * s, 10 * s, 14 * s, "#8E949C"))
    elif weapon == "torch":
        shapes.append(line([(x + d * 16 * s, y + 40 * s), (x + d * 20 * s, y + 100 * s)], "#4A2C17", 4 * s))
        shapes.append(glow(x + d * 20 * s, y + 104 * s, 34 * s, "#FF8A2A"))
        shapes.append(ellipse(x + d * 20 * s, y + 106 * s, 6 * s, 10 * s, "#FFD66B"))
    elif weapon == "banner":
        shapes.append(line([(x + d * 16 * s, y + 10 * s), (x + d * 16 * s, y + 150 * s)], "#4A2C17", 3 * s))
        shapes.append(poly([(x + d * 16 * s, y + 150 * s), (x + d * 60 * s, y + 140 * s), (x + d * 16 * s, y + 112 * s)], shield or body))
    if shield:
        shapes.append(ellipse(x - d * 12 * s, y + 46 * s, 12 * s, 18 * s, shield, stroke="#E0B040", strokeWidth=2 * s))
    return shapes


ALLY = dict(body="#3C5FA0", head="#E8C9A0", helmet="#C9CED6", shield="#2F4F8F")
ALLY_RED = dict(body="#A8322D", head="#E8C9A0", helmet="#C9CED6", shield="#6E1C18")
SKELETON = dict(body="#3A3540", head="#E9E4D6", helmet=None, shield="#4C4452")
ORC = dict(body="#4E3A2A", head="#6E9A48", helmet="#3A3A3A", shield="#5A3A22")


def crowd(rng, x0, x1, y, s, kinds, count, weapons, flip=False, rows=3):
    shapes = []
    for row in reversed(range(rows)):
        ry = y + row * 26 * s
        rs = s * (1 - row * 0.12)
        xs = sorted(rng.uniform(x0, x1) for _ in range(count))
        for x in xs:
            kind = rng.choice(kinds)
            shapes += figure(x, ry, rs, kind["body"], kind["head"], rng.choice(weapons), kind["shield"] if rng.random() < 0.5 else None,
                             kind["helmet"], flip)
    return shapes


def panel_keep():
    rng = random.Random(3)
    s = sky("#0E1838", "#E8884A", 260)
    s += stars(rng, 90, 470)
    s.append(circle(1230, 640, 46, "#FFF3D0"))
    s.append(glow(1230, 640, 120, "#FFF3D0"))
    s.append(ridge(rng, 360, 150, "#2C3350"))
    s.append(hills(350, 24, "#1F2A2E", 0.6))
    s += keep(768, 360, 0.56)
    # Torches along the wall.
    for tx in (660, 712, 824, 876):
        s.append(glow(tx, 436, 26, "#FF9A3A"))
        s.append(circle(tx, 436, 4, "#FFE08A"))
    s.append(hills(300, 40, "#18201F", 2.1, 2.0))
    # The road winding up to the gate.
    s.append(poly([(743, 360), (793, 360), (1100, 0), (420, 0)], lin(0, 360, 0, 0, [(0, "#6A5138"), (1, "#3E2C1C")])))
    s.append(hills(150, 30, "#101614", 4.0, 1.5))
    return {"name": "IntroKeep", "size": [W, H], "shapes": s}


def panel_horde():
    rng = random.Random(11)
    s = sky("#120A1E", "#6A2C3A", 300)
    s += stars(rng, 40, 520)
    s.append(circle(300, 620, 38, "#F2D8C8", opacity=0.9))
    s.append(glow(300, 620, 110, "#E05A4A"))
    s.append(ridge(rng, 400, 180, "#24152A", 90, 0.6))
    # The enemy fortress on its crag: black spikes with red windows.
    fx = 1120
    s.append(poly([(fx - 220, 400), (fx - 120, 500), (fx + 120, 510), (fx + 240, 400)], "#140C14"))
    for dx, h, w in ((-130, 110, 44), (-60, 160, 52), (20, 200, 60), (110, 150, 50), (170, 100, 40)):
        x = fx + dx
        s.append(rect(x - w / 2, 480, w, h, "#1A0F1A"))
        s.append(poly([(x - w / 2 - 8, 480 + h), (x, 480 + h + w * 1.5), (x + w / 2 + 8, 480 + h)], "#0E080E"))
        for k in range(int(h / 50)):
            s.append(rect(x - 4, 500 + k * 50, 8, 16, "#FF4A2A", radius=3))
            s.append(glow(x, 508 + k * 50, 18, "#FF3A1A"))
    s.append(hills(400, 20, "#1C1020", 1.3))
    # Torches and the horde marching down the valley.
    s.append(hills(370, 16, "#2A1826", 0.2, 2))
    s += crowd(rng, 80, 1460, 372, 0.42, [SKELETON, ORC], 30, ["spear", "axe", "torch", "spear", "banner"], True, 2)
    s.append(hills(320, 14, "#1A0F16", 2.5, 2))
    s += crowd(rng, 120, 1420, 290, 0.7, [SKELETON, ORC, ORC], 16, ["spear", "axe", "torch", "sword"], True, 2)
    s.append(rect(0, 0, W, 300, lin(0, 300, 0, 0, [(0, "#0A060A00"), (1, "#0A060AFF")])))
    return {"name": "IntroHorde", "size": [W, H], "shapes": s}


def panel_muster():
    rng = random.Random(5)
    s = sky("#4C86C8", "#F6D9A0", 300)
    s.append(circle(380, 560, 60, "#FFF6D8"))
    s.append(glow(380, 560, 160, "#FFF0C0"))
    for cx, cy in ((200, 660), (760, 700), (1200, 640)):
        for dx, dy, rx, ry in ((0, 0, 90, 26), (60, 12, 60, 22), (-60, 8, 50, 20)):
            s.append(ellipse(cx + dx, cy + dy, rx, ry, "#FFFFFF", opacity=0.7))
    s.append(ridge(rng, 440, 110, "#8DA0B8"))
    s += keep(1040, 440, 0.42, lit=False, stone=("#B8B2A6", "#77726A"))
    s.append(hills(440, 12, "#6FA35A", 0.4))
    s.append(rect(0, 0, W, 440, lin(0, 440, 0, 0, [(0, "#6FA35A"), (1, "#3F6F34")])))
    # Three ranks of the keep's soldiers, banners raised, and the lord on the left.
    s += crowd(rng, 480, 1400, 410, 0.45, [ALLY, ALLY_RED], 22, ["spear", "spear", "banner", "sword"], False, 1)
    s += crowd(rng, 460, 1420, 355, 0.6, [ALLY, ALLY, ALLY_RED], 16, ["spear", "sword", "banner"], False, 1)
    s += crowd(rng, 440, 1440, 290, 0.78, [ALLY, ALLY_RED], 12, ["spear", "sword", "axe"], False, 1)
    s.append(poly([(596, 436), (644, 436), (668, 318), (572, 318)], "#8E3A9E", opacity=0.85))
    s += figure(620, 314, 1.25, "#6B2C7A", "#E8C9A0", "sword", "#E0B040", "#E0B040")
    return {"name": "IntroMuster", "size": [W, H], "shapes": s}


def panel_bridge():
    rng = random.Random(8)
    s = sky("#2A1A2A", "#D86A3A", 320)
    s.append(ridge(rng, 420, 140, "#3A2430"))
    # Smoke and fires behind.
    for x in (250, 620, 1010, 1320):
        s.append(ellipse(x, 560, 170, 60, rad(x, 560, 170, [(0, "#2A2028B0"), (1, "#2A202800")])))
        s.append(glow(x, 450, 110, "#FF7A2A"))
    # The river.
    s.append(rect(0, 0, W, 330, lin(0, 330, 0, 0, [(0, "#2E4F6A"), (1, "#13222E")])))
    for i in range(20):
        y = 20 + i * 15
        s.append(line([(rng.uniform(0, W - 200), y), (rng.uniform(200, W), y)], "#9EC8E8", 1.5, opacity=0.25))
    # The arched stone bridge.
    s.append(rect(0, 340, W, 56, lin(0, 396, 0, 340, [(0, "#8E887E"), (1, "#5A554E")])))
    for ax in (120, 520, 920, 1320):
        s.append(ellipse(ax + 100, 280, 120, 70, "#1A1418"))
        s.append(rect(ax + 10, 200, 180, 80, "#1A1418"))
    for i in range(40):
        s.append(rect(i * 40, 396, 28, 14, "#8E887E"))
    s.append(rect(0, 330, W, 12, "#5A554E"))
    # The two sides meet in the middle.
    s += crowd(rng, 280, 740, 400, 0.72, [ALLY, ALLY_RED], 14, ["sword", "spear", "banner"], False, 2)
    s += crowd(rng, 800, 1280, 400, 0.72, [SKELETON, ORC], 14, ["axe", "spear", "torch"], True, 2)
    for i in range(12):
        x = rng.uniform(300, 1200)
        y = rng.uniform(560, 680)
        s.append(line([(x, y), (x + 46, y - 14)], "#E9E4D6", 2, opacity=0.8))
    s.append(glow(770, 470, 80, "#FFE08A"))
    return {"name": "IntroBridge", "size": [W, H], "shapes": s}


# ---------------------------------------------------------------------------------------------------
# Interface sprites


def icon(name, shapes, size=64):
    return {"name": name, "size": [size, size], "shapes": shapes}


def badge(colour="#6B4226"):
    return [circle(32, 32, 30, lin(0, 64, 0, 0, [(0, "#8B5A2B"), (1, "#4A2C17")]), stroke="#E0B040", strokeWidth=2.5)]


def shell_sprites():
    sp = []
    sp.append(icon("IconMusic", badge() + [
        line([(26, 20), (26, 48), (46, 52), (46, 24)], CREAM, 4),
        ellipse(21, 20, 7, 5, CREAM), ellipse(41, 24, 7, 5, CREAM)]))
    sp.append(icon("IconSound", badge() + [
        poly([(16, 26), (24, 26), (34, 16), (34, 48), (24, 38), (16, 38)], CREAM),
        line([(40, 24), (44, 32), (40, 40)], CREAM, 3), line([(45, 18), (51, 32), (45, 46)], CREAM, 3)]))
    sp.append(icon("IconBell", badge() + [
        poly([(20, 22), (44, 22), (40, 30), (40, 40), (32, 48), (24, 40), (24, 30)], CREAM),
        rect(16, 18, 32, 5, CREAM, radius=2), circle(32, 14, 4, CREAM)]))
    sp.append(icon("IconGlobe", badge() + [
        circle(32, 32, 16, "none", stroke=CREAM, strokeWidth=3), ellipse(32, 32, 7, 16, "none", stroke=CREAM, strokeWidth=2.5),
        line([(16, 32), (48, 32)], CREAM, 2.5), line([(19, 40), (45, 40)], CREAM, 2), line([(19, 24), (45, 24)], CREAM, 2)]))
    sp.append(icon("IconBook", badge() + [
        poly([(14, 20), (31, 16), (31, 46), (14, 50)], CREAM), poly([(33, 16), (50, 20), (50, 50), (33, 46)], "#F3E3BC"),
        line([(18, 28), (27, 26)], INK, 1.5), line([(18, 34), (27, 32)], INK, 1.5), line([(37, 26), (46, 28)], INK, 1.5)]))
    sp.append(icon("IconCloud", badge() + [
        circle(24, 30, 9, CREAM), circle(35, 35, 11, CREAM), circle(43, 28, 8, CREAM), rect(18, 20, 30, 12, CREAM, radius=6),
        line([(32, 18), (32, 30)], "#4E8A3A", 3), poly([(27, 26), (32, 33), (37, 26)], "#4E8A3A")]))
    sp.append(icon("IconShield", badge() + [
        poly([(32, 50), (18, 42), (18, 20), (32, 14), (46, 20), (46, 42)], CREAM),
        line([(25, 32), (30, 27), (40, 38)], "#4E8A3A", 3.5)]))
    sp.append(icon("IconHelp", badge() + [
        line([(25, 40), (25, 44), (32, 48), (39, 44), (39, 38), (32, 33), (32, 27)], CREAM, 4.5), circle(32, 18, 3.5, CREAM)]))
    sp.append(icon("IconInfo", badge() + [rect(29, 14, 6, 22, CREAM, radius=2), circle(32, 45, 4, CREAM)]))
    # Switches: a pill track with its knob; the label goes on the free side.
    for name, track, knob_x in (("SwitchOn", ("#8CCB62", "#2F5A22"), 108), ("SwitchOff", ("#8B7A66", "#4A3A2C"), 32)):
        sp.append({"name": name, "size": [140, 56], "border": [28, 28, 28, 28], "shapes": [
            rect(2, 4, 136, 48, lin(0, 52, 0, 4, [(0, track[0]), (1, track[1])]), radius=24, stroke="#2E1A0C", strokeWidth=2.5),
            rect(8, 30, 124, 14, "#FFFFFF", radius=7, opacity=0.18),
            circle(knob_x, 28, 19, lin(0, 47, 0, 9, [(0, "#FFFFFF"), (1, "#D9C08A")]), stroke="#6B4226", strokeWidth=2)]})
    for name, pts in (("ArrowLeft", [(40, 16), (20, 32), (40, 48)]), ("ArrowRight", [(24, 16), (44, 32), (24, 48)])):
        sp.append(icon(name, [
            circle(32, 32, 30, lin(0, 62, 0, 2, [(0, "#F6DC7A"), (1, "#9C7420")]), stroke="#4A2C17", strokeWidth=2.5),
            line(pts, "#4A2C17", 7)]))
    star = [(32 + 28 * math.cos(math.pi / 2 + k * math.pi / 5) * (1 if k % 2 == 0 else 0.45),
             32 + 28 * math.sin(math.pi / 2 + k * math.pi / 5) * (1 if k % 2 == 0 else 0.45)) for k in range(10)]
    sp.append(icon("Star", [poly(star, lin(0, 60, 0, 4, [(0, "#FFF3A0"), (1, "#E09A20")]), stroke="#8A5A10", strokeWidth=2)]))
    sp.append(icon("StarEmpty", [poly(star, "#5A4A3A", stroke="#3B2A1A", strokeWidth=2)]))
    sp.append(icon("Clock", [circle(32, 32, 28, CREAM, stroke=INK, strokeWidth=3), line([(32, 32), (32, 50)], INK, 3),
                            line([(32, 32), (44, 26)], INK, 3), circle(32, 32, 3, INK)]))
    sp.append(icon("ArrowUp", [poly([(32, 60), (10, 34), (24, 34), (24, 4), (40, 4), (40, 34), (54, 34)],
                                    lin(0, 60, 0, 4, [(0, "#8CCB62"), (1, "#2F5A22")]), stroke="#1E3A14", strokeWidth=2)]))
    sp.append(icon("Crown", [poly([(6, 14), (6, 46), (20, 30), (32, 54), (44, 30), (58, 46), (58, 14)],
                                  lin(0, 54, 0, 14, [(0, "#FFE08A"), (1, "#C8901A")]), stroke="#6E4A10", strokeWidth=2),
                             circle(32, 24, 5, "#A8322D"), circle(16, 22, 3.5, "#3C8FD0"), circle(48, 22, 3.5, "#3C8FD0")]))
    sp.append(icon("Dice", [rect(6, 6, 52, 52, CREAM, radius=10, stroke=INK, strokeWidth=3)] +
                   [circle(x, y, 5, "#6B2C7A") for x, y in ((20, 20), (44, 44), (32, 32), (20, 44), (44, 20))]))
    # The how-to-play field: a strip of ground with the keep on the left and the enemy gate on the right.
    field = [rect(0, 0, 600, 180, lin(0, 180, 0, 60, [(0, "#7EC0E8"), (1, "#DDEFF8")])),
             ellipse(150, 60, 150, 34, "#8DB870"), ellipse(445, 60, 155, 40, "#7AA65E"),
             rect(0, 0, 600, 60, lin(0, 60, 0, 0, [(0, "#C9A46A"), (1, "#8A6A40")])),
             rect(0, 48, 600, 10, "#5DA844")]
    # Keep.
    field += [rect(20, 50, 70, 80, "#9A968E"), rect(10, 50, 22, 100, "#8A867E"), rect(78, 50, 22, 100, "#8A867E"),
              poly([(6, 150), (21, 176), (36, 150)], "#3C5FA0"), poly([(74, 150), (89, 176), (104, 150)], "#3C5FA0"),
              rect(45, 50, 20, 30, "#2A1C12", radius=10)]
    # Enemy gate.
    field += [rect(510, 50, 70, 90, "#3A3034"), rect(500, 50, 20, 110, "#2C2428"), rect(570, 50, 20, 110, "#2C2428"),
              poly([(496, 160), (510, 180), (524, 160)], "#1A1014"), poly([(566, 160), (580, 180), (594, 160)], "#1A1014"),
              rect(534, 50, 22, 34, "#FF5A2A", radius=10, opacity=0.8)]
    sp.append({"name": "HowToField", "size": [600, 180], "shapes": field})
    sp.append({"name": "ShadeBottom", "size": [64, 64], "shapes": [
        rect(0, 0, 64, 64, lin(0, 64, 0, 0, [(0, "#0C080600"), (0.6, "#0C0806A0"), (1, "#0C0806E0")]))]})
    sp.append({"name": "HpBar", "size": [120, 16], "border": [6, 6, 6, 6], "shapes": [
        rect(0, 0, 120, 16, "#2E1A0C", radius=6), rect(3, 3, 114, 10, lin(0, 13, 0, 3, [(0, "#8CCB62"), (1, "#2F5A22")]), radius=4)]})
    sp.append({"name": "HpBarEnemy", "size": [120, 16], "border": [6, 6, 6, 6], "shapes": [
        rect(0, 0, 120, 16, "#2E1A0C", radius=6), rect(3, 3, 40, 10, lin(0, 13, 0, 3, [(0, "#F08070"), (1, "#A8322D")]), radius=4)]})
    return sp


# ---------------------------------------------------------------------------------------------------
# Layout helpers


def node(name, comps=None, children=None, **extra):
    n = {"name": name}
    n.update(extra)
    if comps:
        n["components"] = comps
    if children:
        n["children"] = children
    return n


def R(size, pos=(0, 0), anchor=None, pivot=None):
    c = {"type": "Rect", "size": [r(size[0]), r(size[1])], "position": [r(pos[0]), r(pos[1])]}
    if anchor:
        c["anchor"] = anchor
    if pivot:
        c["pivot"] = list(pivot)
    return c


def STRETCH(margin=(0, 0), pos=(0, 0)):
    return {"type": "Rect", "anchor": "stretch", "size": [r(margin[0]), r(margin[1])], "position": [r(pos[0]), r(pos[1])]}


def IMG(sprite=None, sheet=COMMON, sliced=False, color=None, ray=False, aspect=False):
    c = {"type": "Image"}
    if sprite:
        c["sheet"] = sheet
        c["sprite"] = sprite
    if sliced:
        c["imageType"] = "sliced"
    if color:
        c["color"] = color
    if not ray:
        c["raycastTarget"] = False
    if aspect:
        c["preserveAspect"] = True
    return c


def TXT(size=24, color=INK, align="middleCenter", bold=False, text="", best=False):
    c = {"type": "Text", "text": text, "fontSize": size, "color": color, "alignment": align}
    if bold:
        c["bold"] = True
    if best:
        c["bestFit"] = True
    return c


def label(name, size, pos, font=24, color=INK, align="middleCenter", bold=False, anchor=None, pivot=None, best=True):
    return node(name, [R(size, pos, anchor, pivot), TXT(font, color, align, bold, best=best)])


def button(name, prefab, size, pos, text_name, font=24, anchor=None, pivot=None, color=None, handler=None):
    """A common button under a new name whose label is the text `text_name`."""
    comps = [R(size, pos, anchor, pivot), {"type": "Button", "handler": handler or name}]
    if color is None:
        color = {"UI/Common/ButtonWood": GOLD_TEXT, "UI/Common/ButtonGreen": "#FFFFFF"}.get(prefab, INK)
    lab_comps = [STRETCH((-20, -6), (0, 2)), TXT(font, color, bold=True, best=True)]
    n = node(name, comps, [node("Label", lab_comps)], prefab=prefab)
    if text_name:
        # The label the code fills: a text named as the code knows it, in place of the prefab's "Label".
        n["children"] = [node("Label", [STRETCH((0, 0)), {"type": "Text", "text": ""}], active=False),
                         node(text_name, lab_comps)]
    return n


def icon_node(name, sprite, pos, size=52, sheet=SHELL):
    return node(name, [R((size, size), pos), IMG(sprite, sheet, aspect=True)])


def switch(name, pos):
    return node(name, [R((130, 56), pos), IMG(color="#00000000", ray=True), {"type": "Button", "handler": name}], [
        node("On", [STRETCH(), IMG("SwitchOn", SHELL, sliced=True)], [
            label("m_tOn", (80, 44), (-20, 2), 20, "#FFFFFF", bold=True)]),
        node("Off", [STRETCH(), IMG("SwitchOff", SHELL, sliced=True)], [
            label("m_tOff", (80, 44), (20, 2), 20, CREAM, bold=True)]),
    ])


def panel(name, size, pos, sprite="PanelParchment"):
    return node(name, [R(size, pos), IMG(sprite, sliced=True, ray=True)])


def ribbon(name, text_name, width, pos, font=28):
    return node(name, [R((width, 64), pos), IMG("TitleRibbon", sliced=True)], [
        label(text_name, (width - 96, 52), (0, 5), font, CREAM, bold=True, best=True)])


def close_button(name, pos, handler):
    return node(name, [R((56, 56), pos), {"type": "Button", "handler": handler}], prefab="UI/Common/CloseButton")


# ---------------------------------------------------------------------------------------------------
# Screens


def intro_layout():
    children = [node("Ground", [STRETCH(), IMG(color="#0C0806")])]
    for i, name in enumerate(("IntroKeep", "IntroHorde", "IntroMuster", "IntroBridge")):
        children.append(node("Panel%d" % i, [R((W, H)), IMG(name, INTRO)], active=(i == 0)))
    children.append(node("Shade", [{"type": "Rect", "anchor": "bottomStretch", "pivot": [0.5, 0], "size": [0, 330]},
                                   IMG("ShadeBottom", SHELL)]))
    children.append(node("TouchNext", [STRETCH(), IMG(color="#00000000", ray=True), {"type": "Button", "handler": "TouchNext"}]))
    children.append(node("DialogBox", [{"type": "Rect", "anchor": "bottomStretch", "pivot": [0.5, 0], "size": [-80, 212],
                                        "position": [0, 22]}, IMG("PanelParchment", sliced=True)], [
        node("NameTag", [R((300, 58), (36, -2), "topLeft", (0, 0.5)), IMG("TitleRibbon", sliced=True)], [
            label("m_tSpeaker", (240, 46), (0, 4), 24, CREAM, bold=True, best=True)]),
        node("m_tTalk", [STRETCH((-72, -92), (0, -2)), TXT(24, INK, "middleLeft", best=True)]),
        label("m_tNext", (420, 34), (-34, 22), 18, "#8A5A10", "lowerRight", anchor="bottomRight", pivot=(1, 0)),
    ]))
    children.append(button("OnBtnSkip", "UI/Common/ButtonWood", (200, 56), (-24, -24), "m_tSkip", 24, "topRight", (1, 1)))
    return node("IntroTalkUI", [STRETCH()], children)


def option_layout():
    py = -30  # the panel's centre, clear of the top bar
    lx, rx = -240, 240
    ch = [panel("Panel", (960, 520), (0, py)),
          node("ColumnLine", [R((6, 400), (0, py - 10)), IMG(color="#D9C08A")]),
          ribbon("TitleBg", "m_tTitle", 360, (0, py + 226)),
          close_button("OnBtnClose", (452, py + 228), "OnBtnClose")]
    rows = [("IconMusic", "m_tBgm", "OnBtnBgm"), ("IconSound", "m_tSndEff", "OnBtnSndEff"),
            ("IconBell", "m_tPush", "OnBtnPush")]
    y0, step = py + 152, 66
    for i, (ic, text, btn) in enumerate(rows):
        y = y0 - i * step
        ch.append(icon_node("Icon" + btn[5:], ic, (lx - 190, y)))
        ch.append(label(text, (236, 56), (lx - 32, y), 24, INK, "middleLeft", bold=True))
        ch.append(switch(btn, (lx + 160, y)))
    y = y0 - 3 * step
    ch.append(icon_node("IconLanguage", "IconGlobe", (lx - 190, y)))
    ch.append(label("m_tLanguage", (180, 56), (lx - 60, y), 24, INK, "middleLeft", bold=True))
    ch.append(button("OnBtnLanguage", "UI/Common/ButtonGold", (200, 56), (lx + 130, y), "m_tLanguageName", 22, color=INK))
    ch.append(button("OnBtnHowToPlay", "UI/Common/ButtonWood", (400, 58), (lx, y - 76), "m_tHowToPlay", 24))
    ch.append(icon_node("IconHowToPlay", "IconBook", (lx - 168, y - 76), 44))
    # The game service: who is signed in, and the button that signs in or out.
    y -= 146
    ch.append(icon_node("IconGameService", "IconProfile", (lx - 190, y), 52, GAME_SERVICE))
    ch.append(label("m_tGameServiceTitle", (200, 26), (lx - 50, y + 17), 22, INK, "middleLeft", bold=True))
    # Two lines, for a long profile name.
    ch.append(label("m_tGameService", (200, 40), (lx - 50, y - 12), 16, "#6B4226", "upperLeft"))
    ch.append(button("OnBtnSignIn", "UI/Common/ButtonGreen", (166, 52), (lx + 147, y), "m_tSignIn", 20))
    # The right column: cloud save, then help and privacy, then about and version.
    ch.append(icon_node("IconCloud", "IconCloud", (rx - 190, py + 182), 44))
    ch.append(label("m_tCloudTitle", (360, 44), (rx + 20, py + 182), 24, INK, bold=True))
    ch.append(button("OnBtnBackup", "UI/Common/ButtonGreen", (200, 56), (rx - 105, py + 128), "m_tBackup", 22))
    ch.append(button("OnBtnRestore", "UI/Common/ButtonGold", (200, 56), (rx + 105, py + 128), "m_tRestore", 22, color=INK))
    ch.append(label("m_tSaveCloudDate", (410, 36), (rx, py + 82), 20, "#6B4226"))
    ch.append(node("Divider", [R((400, 12), (rx, py + 52)), IMG("Divider", sliced=True)]))
    ch.append(icon_node("IconLinks", "IconShield", (rx - 190, py + 20), 44))
    ch.append(label("m_tLinksTitle", (360, 44), (rx + 20, py + 20), 24, INK, bold=True))
    ch.append(button("OnBtnSupport", "UI/Common/ButtonWood", (200, 54), (rx - 105, py - 36), "m_tSupport", 20))
    ch.append(button("OnBtnPrivacy", "UI/Common/ButtonWood", (200, 54), (rx + 105, py - 36), "m_tPrivacy", 20))
    ch.append(button("OnBtnGDPR", "UI/Common/ButtonWood", (410, 54), (rx, py - 100), "m_tGDPR", 20))
    ch.append(node("Divider2", [R((400, 12), (rx, py - 140)), IMG("Divider", sliced=True)]))
    ch.append(button("OnBtnCredits", "UI/Common/ButtonGold", (200, 54), (rx - 105, py - 190), "m_tCredits", 22, color=INK))
    ch.append(label("m_tVersion", (200, 44), (rx + 105, py - 190), 22, "#6B4226", bold=True))
    ch.append(credits_layout(py))
    return node("OptionUI", [STRETCH()], ch)


def credits_layout(py):
    return node("CreditsPanel", [R((960, 520), (0, py)), IMG("PanelParchment", sliced=True, ray=True)], [
        node("TitleBg", [R((360, 64), (0, 226)), IMG("TitleRibbon", sliced=True)], [
            label("m_tCreditsTitle", (264, 52), (0, 5), 28, CREAM, bold=True, best=True)]),
        close_button("OnBtnCreditsClose", (452, 228), "OnBtnCreditsClose"),
        label("m_tCreditsVersion", (400, 44), (0, 170), 24, "#6B4226", bold=True),
        label("m_tThanks", (860, 50), (0, 124), 22, INK),
        node("Divider", [R((820, 12), (0, 88)), IMG("Divider", sliced=True)]),
        label("m_tFontsTitle", (400, 44), (-225, 60), 24, INK, bold=True),
        label("m_tFonts", (420, 226), (-225, -78), 18, "#4A3422", "upperCenter"),
        label("m_tLibsTitle", (400, 44), (225, 60), 24, INK, bold=True),
        label("m_tLibs", (420, 226), (225, -78), 18, "#4A3422", "upperCenter"),
        label("m_tNotShipped", (860, 50), (0, -218), 17, "#6B4226"),
    ], active=False)


LANGUAGES = ["en", "ko", "ja", "zh_cn", "zh_tw", "pt_br", "es", "id", "fr", "de", "it", "ru", "th", "tr", "vi"]


def language_layout():
    ch = [panel("Panel", (780, 500), (0, 0)),
          ribbon("TitleBg", "m_tTitle", 420, (0, 214)),
          close_button("TouchBackButton", (362, 216), "TouchBackButton"),
          node("Selected", [R((236, 70), (0, 0)), IMG("FrameGold", sliced=True)], active=False)]
    for i, code in enumerate(LANGUAGES):
        col, row = i % 3, i // 3
        pos = (-245 + col * 245, 130 - row * 70)
        n = button("OnBtnLanguage_" + code, "UI/Common/ButtonWood", (220, 56), pos, None, 24, handler="OnBtnLanguage")
        n["children"] = [node("Label", [STRETCH((-16, -6), (0, 2)), TXT(24, GOLD_TEXT, bold=True, best=True)])]
        ch.append(n)
    return node("LANGUAGEPOP", [STRETCH()], ch)


def howto_pages():
    """The pictures of the seven pages, each a group under the picture frame."""
    def face(name, pos, size=70):
        return node("Face" + name, [R((size, size), pos), IMG(name, FACES, aspect=True)])

    def sprite(name, sprite_name, sheet, pos, size, sliced=False):
        return node(name, [R(size, pos), IMG(sprite_name, sheet, sliced=sliced, aspect=not sliced)])

    def field():
        return sprite("Field", "HowToField", SHELL, (0, 0), (600, 180))

    pages = []
    # 1: summon: three summon slots with faces and an energy cost, a knight walking out.
    p = [field()]
    for k, unit in enumerate(("PEASANT", "ARCHER", "KNIGHT")):
        x = -150 + k * 110
        p.append(sprite("Slot%d" % k, "SlotFrame", BATTLE_UI, (x, -20), (90, 99)))
        p.append(face(unit, (x, -10), 64))
        p.append(sprite("Energy%d" % k, "IconEnergy", BATTLE_UI, (x - 30, -58), (26, 26)))
    p.append(face("SWORDMAN", (200, -20), 84))
    p.append(sprite("Arrow", "TutorialArrow", BATTLE_UI, (-40, 60), (34, 46)))
    pages.append(p)
    # 2: energy and recharge.
    p = [field(), sprite("Gauge", "GaugeBack", BATTLE_UI, (-80, 10), (300, 44)),
         node("GaugeFill", [R((190, 30), (-123, 10)), IMG("GaugeFill", BATTLE_UI, sliced=True)]),
         sprite("EnergyIcon", "IconEnergy", BATTLE_UI, (-235, 10), (44, 44)),
         sprite("Recharge", "RechargeFrame", BATTLE_UI, (170, 0), (112, 106)),
         sprite("Up", "ArrowUp", SHELL, (170, 4), (50, 50))]
    pages.append(p)
    # 3: skills.
    p = [field()]
    for k, skill in enumerate(("WHIRLWIND", "SNOWSTORM", "GIANTIZER", "CONTAMINATION", "LIGHTNING")):
        p.append(sprite("Skill%d" % k, skill, BATTLE_UI, (-220 + k * 110, 0), (90, 90)))
    pages.append(p)
    # 4: destroy the enemy base; stars by the time left.
    p = [field(), sprite("BarEnemy", "HpBarEnemy", SHELL, (245, 76), (110, 16)),
         sprite("Timer", "Clock", SHELL, (-150, 20), (70, 70))]
    for k in range(3):
        p.append(sprite("Star%d" % k, "Star", SHELL, (-40 + k * 70, 20 + (12 if k == 1 else 0)), (64, 64)))
    pages.append(p)
    # 5: bosses.
    p = [field(), sprite("BarEnemy", "HpBarEnemy", SHELL, (245, 76), (110, 16)),
         face("UNDEADKING", (120, -10), 120), sprite("Crown", "Crown", SHELL, (120, 62), (54, 54)),
         face("KNIGHT", (-120, -20), 90), face("GUARD", (-190, -24), 80)]
    pages.append(p)
    # 6: upgrades between battles.
    p = [field(), face("KNIGHT", (-120, -6), 110), sprite("Up", "ArrowUp", SHELL, (-20, 0), (60, 60)),
         face("IRONKNIGHT", (90, -6), 120), sprite("Coin", "IconCoin", COMMON, (200, -40), (48, 48))]
    pages.append(p)
    # 7: bonus abilities.
    p = [field(), face("ARCHER", (-110, -6), 110), sprite("Dice", "Dice", SHELL, (20, 0), (60, 60)),
         sprite("Jewel", "IconJewel", COMMON, (110, 0), (48, 48))]
    for k in range(3):
        p.append(sprite("Slot%d" % k, "FrameGold", COMMON, (200, 50 - k * 50), (40, 40), True))
    pages.append(p)
    return pages


def howto_layout():
    ch = [panel("Panel", (780, 520), (0, 0)),
          ribbon("TitleBg", "m_tTitle", 420, (0, 224)),
          close_button("TouchBackButton", (362, 226), "TouchBackButton"),
          node("PictureFrame", [R((620, 200), (0, 86)), IMG("FrameGold", sliced=True)])]
    for i, shapes in enumerate(howto_pages()):
        ch.append(node("Page%d" % i, [R((600, 180), (0, 86))], shapes, active=(i == 0)))
    ch += [label("m_tPageTitle", (620, 40), (0, -40), 26, INK, bold=True, best=True),
           label("m_tPageText", (640, 110), (0, -124), 22, "#4A3422"),
           label("m_tPageNum", (160, 36), (0, -222), 20, "#6B4226", bold=True),
           node("OnBtnPrev", [R((64, 64), (-350, 86)), IMG("ArrowLeft", SHELL, ray=True), {"type": "Button", "handler": "OnBtnPrev"}]),
           node("OnBtnNext", [R((64, 64), (350, 86)), IMG("ArrowRight", SHELL, ray=True), {"type": "Button", "handler": "OnBtnNext"}])]
    return node("HOWTOPLAYPOP", [STRETCH()], ch)


def main():
    write_json(INTRO + ".json", {"sprites": [panel_keep(), panel_horde(), panel_muster(), panel_bridge()]})
    write_json(SHELL + ".json", {"sprites": shell_sprites()})
    write_json("UI/Intro/IntroTalkUI.json", intro_layout())
    write_json("UI/Option/OptionUI.json", option_layout())
    write_json("UI/Popup/LANGUAGEPOP.json", language_layout())
    write_json("UI/Popup/HOWTOPLAYPOP.json", howto_layout())


if __name__ == "__main__":
    main()
