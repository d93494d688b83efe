#!/usr/bin/env python3
"""Writes the lobby's pictures and layouts:

  resources/MultipleSprite/Lobby/LobbyBg.json   the lobby scenery (world units): far sky, hills, ground,
      trees, fence, banner
  resources/MultipleSprite/Lobby/LobbyUi.json   the lobby's controls: stage cards, stars, locks, arrows,
      bar icons, the gift box, the daily calendar cells
  resources/UI/LobbyUI.json, resources/UI/WorldMap/{WorldMapUI,StageObj,EndlessModeUI}.json,
  resources/UI/Popup/DAIRYBONUSPOP.json         the lobby screens and the daily bonus popup
  resources/2_UIMain.json                      only its "MenuUI/TopUI" and "MenuUI/BotUI" subtrees

Controls are named by the fields that hold them and buttons by their handlers, so scripts and code find
them by name. Edit this script, not its output.
"""
import json
import math
import os

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), ".."))
RES = os.path.join(ROOT, "resources")
UI_SHEET = "MultipleSprite/Lobby/LobbyUi"
COMMON = "MultipleSprite/UiCommon"
GAME_SERVICE = "MultipleSprite/GameService/GameServiceUi"

PALETTE = {
    "woodDeep": "#2E1A0C", "woodDark": "#4A2C17", "wood": "#6B4226", "woodLight": "#8B5A2B",
    "gold": "#E0B040", "goldLight": "#F6DC7A", "goldDark": "#9C7420",
    "parchmentLight": "#FBF0D2", "parchment": "#F3E3BC", "parchmentDark": "#D9C08A", "ink": "#3B2A1A",
    "green": "#4E8A3A", "greenLight": "#8CCB62", "greenDark": "#2F5A22",
    "red": "#A8322D", "redLight": "#D9634F", "redDark": "#6E1C18",
    "sky": "#3C8FD0", "skyLight": "#9ED8F5", "skyDark": "#1D4F86", "steel": "#9AA6B2", "steelDark": "#4C5560",
}


def r(v):
    return round(v, 3)


def lin(x0, y0, x1, y1, stops):
    return {"linear": [r(x0), r(y0), r(x1), r(y1)], "stops": [[s, c] for s, c in stops]}


def rad(cx, cy, radius, stops):
    return {"radial": [r(cx), r(cy), r(radius)], "stops": [[s, c] for s, c in stops]}


def rect(x, y, w, h, fill=None, radius=None, stroke=None, width=None, opacity=None):
    s = {"rect": [r(x), r(y), r(w), r(h)]}
    if radius:
        s["radius"] = r(radius)
    return style(s, fill, stroke, width, opacity)


def circle(cx, cy, rr, fill=None, stroke=None, width=None, opacity=None):
    return style({"circle": [r(cx), r(cy), r(rr)]}, fill, stroke, width, opacity)


def ellipse(cx, cy, rx, ry, fill=None, stroke=None, width=None, opacity=None):
    return style({"ellipse": [r(cx), r(cy), r(rx), r(ry)]}, fill, stroke, width, opacity)


def poly(points, fill=None, stroke=None, width=None, opacity=None):
    return style({"polygon": [[r(x), r(y)] for x, y in points]}, fill, stroke, width, opacity)


def line(points, stroke, width=1, opacity=None):
    return style({"line": [[r(x), r(y)] for x, y in points]}, None, stroke, width, opacity)


def style(s, fill, stroke, width, opacity):
    if fill is not None:
        s["fill"] = fill
    if stroke is not None:
        s["stroke"] = stroke
        if width is not None:
            s["strokeWidth"] = r(width)
    elif fill is None:
        s["fill"] = "none"
    if opacity is not None:
        s["opacity"] = opacity
    return s


def sprite(name, w, h, shapes, pivot=None, border=None):
    s = {"name": name, "size": [r(w), r(h)]}
    if pivot:
        s["pivot"] = pivot
    if border:
        s["border"] = border
    s["shapes"] = shapes
    return s


def star_points(cx, cy, outer, inner, n=5, turn=90):
    pts = []
    for i in range(n * 2):
        a = math.radians(turn + i * 180 / n)
        rr = outer if i % 2 == 0 else inner
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return pts


def write_json(path, data):
    full = os.path.join(RES, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8") as f:
        json.dump(data, f, indent=1, ensure_ascii=False)
        f.write("\n")


# ---------------------------------------------------------------------------------------------------
# Scenery (world units)

def scenery_sheet():
    sprites = []
    w, h = 20.48, 12.8
    far = [rect(0, 0, w, h, lin(0, h, 0, 0, [[0, "#4F97DA"], [0.55, "#A9D6F2"], [1, "#E8F4F6"]]))]
    far.append(circle(15.2, 9.6, 1.9, rad(15.2, 9.6, 1.9, [[0, "#FFFBE0"], [0.5, "#FFF0B0"], [1, "#FFF0B000"]])))
    far.append(circle(15.2, 9.6, 0.75, "#FFF6CF"))
    for cx, cy, s in [(3.5, 10.4, 1.0), (8.4, 11.2, 0.7), (12.2, 9.9, 0.85), (18.4, 11.3, 0.6), (6.0, 8.6, 0.55)]:
        for dx, dy, rr in [(-0.9, 0, 0.55), (-0.2, 0.25, 0.75), (0.6, 0.05, 0.6), (1.2, -0.1, 0.4)]:
            far.append(ellipse(cx + dx * s * 1.4, cy + dy * s, rr * s * 1.5, rr * s, "#FFFFFFD0"))
    ridge = [(0, 4.6)]
    for i, (x, y) in enumerate([(1.4, 6.6), (2.6, 5.8), (4.2, 7.6), (5.6, 6.2), (7.4, 8.1), (9.0, 6.4),
                                (10.6, 7.2), (12.0, 6.0), (13.8, 7.8), (15.4, 6.5), (17.2, 7.3), (19.0, 6.1)]):
        ridge.append((x, y))
    ridge += [(w, 5.4), (w, 3.0), (0, 3.0)]
    far.append(poly(ridge, lin(0, 8, 0, 3, [[0, "#8FA8C8"], [1, "#B8CCDC"]])))
    for x, y in [(4.2, 7.6), (7.4, 8.1), (13.8, 7.8)]:
        far.append(poly([(x - 0.55, y - 0.55), (x, y), (x + 0.6, y - 0.6), (x + 0.2, y - 0.45), (x - 0.1, y - 0.6)],
                        "#F4F8FB"))
    far.append(poly([(0, 3.8), (3, 4.6), (6.5, 4.0), (10, 4.9), (14, 4.1), (17.5, 4.8), (w, 4.2), (w, 0), (0, 0)],
                    lin(0, 5, 0, 0, [[0, "#7FA77A"], [1, "#5E8A5C"]])))
    sprites.append(sprite("Far", w, h, far))

    hw, hh = 12.6, 3.4
    hills = [poly([(0, 1.2), (1.6, 2.5), (3.4, 2.9), (5.2, 2.2), (7.0, 3.1), (8.8, 2.6), (10.6, 3.2), (hw, 2.4),
                   (hw, 0), (0, 0)], lin(0, 3.2, 0, 0, [[0, "#7DB35F"], [1, "#4F8A3E"]]))]
    for x, y, s in [(1.0, 2.0, 0.8), (2.2, 2.5, 1.0), (6.4, 2.7, 0.9), (9.5, 2.8, 1.1), (11.4, 2.5, 0.8)]:
        hills.append(poly([(x - 0.32 * s, y - 0.2), (x, y + 0.9 * s), (x + 0.32 * s, y - 0.2)], "#3F6E36"))
        hills.append(poly([(x - 0.24 * s, y + 0.15), (x, y + 1.05 * s), (x + 0.24 * s, y + 0.15)], "#4C8241"))
    sprites.append(sprite("Hills", hw, hh, hills))

    gw, gh = 12.6, 2.8
    ground = [rect(0, 0, gw, gh, lin(0, gh, 0, 0, [[0, "#6DB04E"], [0.35, "#5B9A41"], [1, "#3D6E2C"]]))]
    ground.append(poly([(0, 1.0), (gw, 1.05), (gw, 1.72), (0, 1.8)], lin(0, 1.8, 0, 1.0, [[0, "#D8B57A"], [1, "#B48A55"]])))
    ground.append(line([(0, 1.8), (gw, 1.72)], "#8C6A3E", 0.04))
    ground.append(line([(0, 1.0), (gw, 1.05)], "#8C6A3E", 0.04))
    for i in range(26):
        x = 0.25 + i * 0.48
        y = 1.95 + (i * 37 % 5) * 0.14
        ground.append(poly([(x, y), (x + 0.05, y + 0.22), (x + 0.1, y)], "#86C766"))
        ground.append(poly([(x + 0.12, 0.45 + (i * 13 % 4) * 0.1), (x + 0.17, 0.65 + (i * 13 % 4) * 0.1),
                            (x + 0.22, 0.45 + (i * 13 % 4) * 0.1)], "#4E8A3A"))
    for x, y in [(1.3, 1.35), (4.1, 1.45), (7.7, 1.3), (10.2, 1.4)]:
        ground.append(ellipse(x, y, 0.16, 0.07, "#A27A49"))
    for x, y, c in [(2.8, 2.0, "#F4E27A"), (5.6, 2.3, "#FFFFFF"), (8.9, 1.9, "#E58FB0"), (11.7, 2.2, "#F4E27A")]:
        ground.append(circle(x, y, 0.06, c))
    sprites.append(sprite("Ground", gw, gh, ground))

    tw, th = 1.6, 2.4
    sprites.append(sprite("Tree", tw, th, [
        ellipse(0.8, 0.08, 0.55, 0.08, "#00000040"),
        rect(0.68, 0.05, 0.24, 0.9, lin(0, 0, 0.3, 0, [[0, "#6B4226"], [1, "#4A2C17"]]), 0.05),
        circle(0.8, 1.45, 0.62, rad(0.65, 1.6, 0.8, [[0, "#6FB44E"], [1, "#3A6E2E"]])),
        circle(0.42, 1.15, 0.42, rad(0.35, 1.25, 0.5, [[0, "#68AC49"], [1, "#386A2C"]])),
        circle(1.18, 1.18, 0.44, rad(1.1, 1.3, 0.5, [[0, "#68AC49"], [1, "#386A2C"]])),
        circle(0.8, 1.9, 0.38, rad(0.72, 2.0, 0.45, [[0, "#7DC25A"], [1, "#44803A"]])),
    ], pivot=[0.5, 0.0]))

    fw, fh = 3.2, 0.7
    fence = []
    for i in range(7):
        x = 0.1 + i * 0.5
        fence.append(poly([(x, 0), (x + 0.14, 0), (x + 0.14, 0.56), (x + 0.07, 0.66), (x, 0.56)], "#A7773F", "#5B3A1C", 0.02))
    fence.append(rect(0, 0.34, fw, 0.09, "#8B5A2B", None, "#5B3A1C", 0.02))
    fence.append(rect(0, 0.14, fw, 0.09, "#8B5A2B", None, "#5B3A1C", 0.02))
    sprites.append(sprite("Fence", fw, fh, fence, pivot=[0.5, 0.0]))

    sprites.append(sprite("Banner", 0.9, 2.0, [
        rect(0.1, 0, 0.07, 2.0, "#5B3A1C"),
        circle(0.135, 1.98, 0.07, "@gold"),
        poly([(0.17, 1.9), (0.85, 1.82), (0.78, 1.45), (0.85, 1.1), (0.17, 1.15)], lin(0, 1.9, 0, 1.1, [[0, "#3C8FD0"], [1, "#1D4F86"]]), "#F6DC7A", 0.03),
        poly(star_points(0.48, 1.5, 0.16, 0.07), "#F6DC7A"),
    ], pivot=[0.5, 0.0]))
    return {"palette": {"gold": "#E0B040"}, "sprites": sprites}


# ---------------------------------------------------------------------------------------------------
# Controls (canvas units)

def card(name, w, h, glow):
    shapes = []
    if glow:
        shapes.append(rect(0, 0, w, h, rad(w / 2, h / 2, w * 0.75, [[0, "#FFE79A"], [0.7, "#F6C64A80"], [1, "#F6C64A00"]]), 26))
    pad = 13 if glow else 2
    x0, y0, ww, hh = pad, pad, w - 2 * pad, h - 2 * pad
    shapes += [
        rect(x0 + 2, y0 - 3, ww, hh, "#00000055", 14),
        rect(x0, y0, ww, hh, lin(0, y0 + hh, 0, y0, [[0, "@woodLight"], [1, "@woodDark"]]), 14, "@woodDeep", 2.5),
        rect(x0 + 6, y0 + 6, ww - 12, hh - 12, lin(0, y0 + hh, 0, y0, [[0, "@parchmentLight"], [0.7, "@parchment"], [1, "@parchmentDark"]]), 10),
        rect(x0 + 6, y0 + 6, ww - 12, hh - 12, None, 10, "@gold" if glow else "#A0783C80", 3 if glow else 2),
        rect(x0 + 12, y0 + 8, ww - 24, 30, "#5B3A1C22", 8),
    ]
    return sprite(name, w, h, shapes)


def round_button(name, size, fill_top, fill_bottom):
    c = size / 2
    return sprite(name, size, size, [
        circle(c + 1.5, c - 2.5, c - 3, "#00000066"),
        circle(c, c, c - 3, lin(0, size, 0, 0, [[0, fill_top], [1, fill_bottom]]), "@woodDeep", 2.5),
        circle(c, c, c - 8, None, "@gold", 2),
        ellipse(c, c + c * 0.45, c * 0.55, c * 0.2, "#FFFFFF30"),
    ])


def icon_gear(n, s):
    c = s / 2
    pts = []
    for i in range(16):
        a = math.radians(i * 22.5)
        rr = s * 0.42 if i % 2 == 0 else s * 0.32
        pts.append((c + rr * math.cos(a), c + rr * math.sin(a)))
    return sprite(n, s, s, [poly(pts, lin(0, s, 0, 0, [[0, "@goldLight"], [1, "@goldDark"]]), "@woodDeep", 2),
                            circle(c, c, s * 0.13, "@woodDark")])


def ui_sheet():
    sp = []
    sp.append(card("BG_1", 102, 120, False))
    sp.append(card("BG_14", 128, 141, True))
    sp.append(sprite("StarOn", 30, 30, [
        poly(star_points(15, 14, 14, 6.2), lin(0, 28, 0, 2, [[0, "#FFF1A8"], [0.5, "#F6C232"], [1, "#C8871A"]]), "#6E4510", 1.6),
        poly(star_points(13, 17, 5, 2.2), "#FFFFFF90")]))
    sp.append(sprite("StarOff", 30, 30, [poly(star_points(15, 14, 14, 6.2), "#5B3A1C55", "#5B3A1C99", 1.4)]))
    sp.append(sprite("Padlock", 40, 48, [
        rect(9, 22, 22, 22, None, 11, "@steelDark", 5),
        rect(4, 2, 32, 26, lin(0, 28, 0, 2, [[0, "@goldLight"], [1, "@goldDark"]]), 6, "@woodDeep", 2),
        circle(20, 17, 4, "@woodDeep"), rect(18.5, 8, 3, 8, "@woodDeep", 1)]))
    sp.append(sprite("LockCover", 102, 120, [rect(2, 2, 98, 116, "#1A0E06A8", 14), rect(2, 2, 98, 116, None, 14, "#00000080", 2)]))
    sp.append(sprite("Check", 44, 44, [
        circle(22, 22, 19, lin(0, 42, 0, 2, [[0, "@greenLight"], [1, "@greenDark"]]), "#1E3A14", 2.5),
        line([(12, 23), (19, 15), (32, 30)], "#FFFFFF", 5)]))
    for name, flip in (("ArrowLeft", -1), ("ArrowRight", 1)):
        pts = [(10, 28), (34, 28), (34, 10), (58, 42), (34, 74), (34, 56), (10, 56)]
        if flip < 0:
            pts = [(64 - x, y) for x, y in pts]
        sp.append(sprite(name, 64, 84, [
            poly([(x + 2, y - 3) for x, y in pts], "#00000060"),
            poly(pts, lin(0, 74, 0, 10, [[0, "@goldLight"], [0.5, "@gold"], [1, "@goldDark"]]), "@woodDeep", 2.5)]))
    sp.append(sprite("UnlockBadge", 60, 60, [
        circle(30, 30, 27, rad(24, 36, 30, [[0, "#FFF6D0"], [1, "#E8C77A"]]), "@goldDark", 3),
        circle(30, 30, 22, None, "@gold", 1.5)]))
    sp.append(sprite("Ribbon", 120, 26, [
        poly([(0, 2), (10, 13), (0, 24), (120, 24), (110, 13), (120, 2)], lin(0, 24, 0, 2, [[0, "@redLight"], [1, "@redDark"]]), "#3E0E0B", 1.5)]))
    sp.append(sprite("DiffButton", 170, 52, [
        rect(2, 0, 166, 48, "#00000055", 22),
        rect(0, 4, 170, 48, lin(0, 52, 0, 4, [[0, "@parchmentLight"], [1, "@parchmentDark"]]), 22, "@woodDark", 2.5),
        rect(8, 10, 154, 36, None, 16, "#A0783C90", 1.5)], border=[26, 20, 26, 20]))
    sp.append(sprite("DiffLock", 170, 52, [rect(0, 4, 170, 48, "#1A0E06A0", 22)], border=[26, 20, 26, 20]))
    sp.append(sprite("ScoreFrame", 240, 90, [
        rect(2, 0, 236, 86, "#00000050", 18),
        rect(0, 4, 240, 86, lin(0, 90, 0, 4, [[0, "#5B3A1C"], [1, "#2E1A0C"]]), 18, "@gold", 3)], border=[24, 24, 24, 24]))
    sp.append(round_button("RoundWood", 64, "@woodLight", "@woodDark"))
    sp.append(round_button("RoundGold", 64, "@goldLight", "@goldDark"))
    sp.append(sprite("SquareWood", 104, 84, [
        rect(3, 0, 100, 80, "#00000066", 16),
        rect(0, 4, 104, 80, lin(0, 84, 0, 4, [[0, "@woodLight"], [1, "@woodDark"]]), 16, "@woodDeep", 2.5),
        rect(6, 10, 92, 68, None, 12, "@gold", 2)], border=[24, 24, 24, 24]))
    # bar icons
    s = 44
    sp.append(sprite("IconBack", s, s, [poly([(6, 22), (22, 38), (22, 28), (38, 28), (38, 16), (22, 16), (22, 6)],
                                            lin(0, 38, 0, 6, [[0, "@goldLight"], [1, "@goldDark"]]), "@woodDeep", 2)]))
    sp.append(icon_gear("IconGear", s))
    sp.append(sprite("IconMore", s, s, [rect(6 + (i % 2) * 18, 6 + (i // 2) * 18, 14, 14, "@goldLight" if i % 3 else "@gold", 3, "@woodDeep", 1.5) for i in range(4)]))
    sp.append(sprite("IconSocial", s, s, [
        poly([(6, 12), (6, 36), (38, 36), (38, 12), (18, 12), (10, 5), (12, 12)], "@skyLight", "@woodDeep", 2),
        circle(14, 24, 2.6, "@skyDark"), circle(22, 24, 2.6, "@skyDark"), circle(30, 24, 2.6, "@skyDark")]))
    sp.append(sprite("IconGameCenter", s, s, [
        rect(4, 12, 36, 20, lin(0, 32, 0, 12, [[0, "#B8C4D0"], [1, "#6C7884"]]), 10, "@woodDeep", 2),
        rect(11, 20, 10, 4, "@woodDeep", 1), rect(14, 17, 4, 10, "@woodDeep", 1),
        circle(29, 24, 2.5, "@redLight"), circle(34, 20, 2.5, "@greenLight")]))
    sp.append(sprite("IconTrophy", s, s, [
        poly([(10, 38), (34, 38), (32, 22), (26, 16), (18, 16), (12, 22)], lin(0, 38, 0, 16, [[0, "@goldLight"], [1, "@goldDark"]]), "@woodDeep", 2),
        rect(19, 8, 6, 9, "@goldDark"), rect(12, 4, 20, 5, "@wood", 1.5, "@woodDeep", 1.5)]))
    sp.append(sprite("IconLeader", s, s, [
        rect(4, 4, 11, 20, "@steel", 2, "@woodDeep", 1.5), rect(16.5, 4, 11, 32, "@goldLight", 2, "@woodDeep", 1.5),
        rect(29, 4, 11, 14, "#D49A5A", 2, "@woodDeep", 1.5)]))
    sp.append(sprite("IconPlus", 30, 30, [circle(15, 15, 13, lin(0, 28, 0, 2, [[0, "@greenLight"], [1, "@greenDark"]]), "#1E3A14", 2),
                                          rect(8, 13, 14, 4, "#FFFFFF", 1.5), rect(13, 8, 4, 14, "#FFFFFF", 1.5)]))
    sp.append(sprite("IconAd", s, s, [
        rect(3, 9, 38, 26, lin(0, 35, 0, 9, [[0, "#E86A5A"], [1, "#9E2A22"]]), 7, "@woodDeep", 2),
        poly([(18, 15), (18, 29), (30, 22)], "#FFFFFF")]))
    sp.append(sprite("GiftBox", 56, 56, [
        ellipse(28, 5, 20, 4, "#00000050"),
        rect(8, 6, 40, 28, lin(0, 34, 0, 6, [[0, "#E05A4A"], [1, "#9A2620"]]), 4, "#4A0E0A", 2),
        rect(5, 32, 46, 11, lin(0, 43, 0, 32, [[0, "#EE6E5C"], [1, "#B23A2E"]]), 3, "#4A0E0A", 2),
        rect(24, 6, 8, 37, lin(0, 43, 0, 6, [[0, "@goldLight"], [1, "@goldDark"]])),
        ellipse(20, 48, 8, 5, None, "@gold", 3.5), ellipse(36, 48, 8, 5, None, "@gold", 3.5), circle(28, 45, 3.5, "@goldLight")]))
    sp.append(sprite("GiftGlow", 96, 96, [circle(48, 48, 46, rad(48, 48, 46, [[0, "#FFF2B0E0"], [0.5, "#FFD86A60"], [1, "#FFD86A00"]]))]))
    sp.append(sprite("IconArmy", 56, 56, [
        poly([(10, 20), (10, 38), (18, 50), (38, 50), (46, 38), (46, 20), (40, 20), (40, 34), (16, 34), (16, 20)], lin(0, 50, 0, 20, [[0, "#D0D8E0"], [1, "#7C8894"]]), "@woodDeep", 2),
        rect(26, 8, 4, 30, "@steelDark"), poly([(28, 50), (24, 56), (32, 56)], "@redLight"),
        rect(14, 6, 28, 6, "@wood", 2, "@woodDeep", 1.5)]))
    sp.append(sprite("IconShop", 56, 56, [
        rect(8, 8, 40, 22, lin(0, 30, 0, 8, [[0, "@woodLight"], [1, "@woodDark"]]), 3, "@woodDeep", 2),
        poly([(8, 30), (12, 44), (44, 44), (48, 30)], lin(0, 44, 0, 30, [[0, "#A9743E"], [1, "#6B4226"]]), "@woodDeep", 2),
        rect(6, 28, 44, 5, "@gold", 1.5, "@woodDeep", 1.2), rect(24, 18, 8, 12, "@goldLight", 1.5, "@woodDeep", 1.2),
        circle(20, 47, 4, "@goldLight", "@goldDark", 1.2), circle(33, 48, 4, "@goldLight", "@goldDark", 1.2)]))
    sp.append(sprite("IconDaily", 56, 56, [
        rect(8, 6, 40, 40, "@parchmentLight", 5, "@woodDeep", 2), rect(8, 34, 40, 12, lin(0, 46, 0, 34, [[0, "@redLight"], [1, "@red"]]), 4, "@woodDeep", 2),
        rect(16, 42, 4, 10, "@steelDark", 1.5), rect(36, 42, 4, 10, "@steelDark", 1.5),
        poly(star_points(28, 19, 10, 4.3), lin(0, 29, 0, 9, [[0, "#FFF1A8"], [1, "#C8871A"]]), "#6E4510", 1.2)]))
    sp.append(sprite("IconSword", 56, 56, [
        poly([(10, 8), (14, 6), (46, 40), (48, 48), (40, 46)], lin(0, 48, 0, 6, [[0, "#F0F4F8"], [1, "#8C98A4"]]), "@woodDeep", 1.8),
        rect(8, 14, 14, 5, "@goldDark", 2), poly([(8, 6), (12, 2), (16, 6), (12, 10)], "@gold")]))
    sp.append(sprite("IconSkullGate", 56, 56, [
        poly([(6, 4), (6, 36), (28, 52), (50, 36), (50, 4)], lin(0, 52, 0, 4, [[0, "#7A6E86"], [1, "#3C3444"]]), "#1A1420", 2),
        ellipse(28, 26, 11, 12, "#EDE6D6", "#2A2228", 1.5), circle(24, 28, 3, "#2A2228"), circle(32, 28, 3, "#2A2228"),
        rect(22, 14, 12, 5, "#EDE6D6", 1, "#2A2228", 1)]))
    # daily calendar
    sp.append(sprite("DayCell", 120, 134, [
        rect(3, 0, 116, 130, "#00000040", 14),
        rect(0, 4, 118, 130, lin(0, 134, 0, 4, [[0, "@parchmentLight"], [1, "@parchmentDark"]]), 14, "@woodDark", 2.5),
        rect(0, 100, 118, 34, lin(0, 134, 0, 100, [[0, "@woodLight"], [1, "@wood"]]), 12),
        line([(4, 100), (114, 100)], "@gold", 2)], border=[20, 40, 20, 40]))
    sp.append(sprite("DayToday", 136, 150, [
        rect(0, 0, 136, 150, rad(68, 75, 95, [[0, "#FFE79A"], [0.6, "#F6C64AB0"], [1, "#F6C64A00"]]), 26),
        rect(7, 7, 122, 136, None, 16, "@goldLight", 4)]))
    sp.append(sprite("Stamp", 84, 84, [
        circle(42, 42, 36, "#A8322D30", "#A8322DD0", 5), circle(42, 42, 28, None, "#A8322DB0", 2),
        line([(24, 44), (37, 30), (62, 56)], "#A8322DE0", 8)]))
    return {"palette": PALETTE, "sprites": sp}


# ---------------------------------------------------------------------------------------------------
# Layout helpers

def node(name, rect_=None, *components, children=None, prefab=None, active=None):
    n = {"name": name}
    if prefab:
        n["prefab"] = prefab
    if active is not None:
        n["active"] = active
    comps = []
    if rect_ is not None:
        comps.append(dict({"type": "Rect"}, **rect_))
    comps += [c for c in components if c]
    if comps:
        n["components"] = comps
    if children:
        n["children"] = children
    return n


def R(size=None, pos=None, anchor=None, pivot=None):
    d = {}
    if anchor:
        d["anchor"] = anchor
    if pivot:
        d["pivot"] = pivot
    if size is not None:
        d["size"] = size
    if pos is not None:
        d["position"] = pos
    return d


def img(sprite_name, sheet=UI_SHEET, **kw):
    d = {"type": "Image", "sheet": sheet, "sprite": sprite_name}
    d.update(kw)
    return d


def txt(text="", size=24, color="#3B2A1A", align=None, bold=False, best=True):
    d = {"type": "Text", "text": text, "fontSize": size, "color": color}
    if align:
        d["alignment"] = align
    if bold:
        d["bold"] = True
    if best:
        d["bestFit"] = True
    return d


def btn(handler):
    return {"type": "Button", "handler": handler}


def label(name, size_, pos, text="", font=24, color="#3B2A1A", anchor=None, bold=True, align=None):
    return node(name, R(size_, pos, anchor), txt(text, font, color, align, bold))


def icon_button(handler, pos, icon, caption_name=None, anchor=None, bg="RoundWood", size=64, icon_size=40,
                caption_color="#FFF4D6", extra=None):
    children = [node("Icon", R([icon_size, icon_size], [0, 2 if caption_name else 0]), img(icon, raycastTarget=False, preserveAspect=True))]
    if caption_name:
        children.append(label(caption_name, [size + 40, 22], [0, -size / 2 - 4], "", 17, caption_color))
    if extra:
        children += extra
    return node(handler, R([size, size], pos, anchor), img(bg), btn(handler), children=children)


def stretch(name, *components, children=None):
    return node(name, R([0, 0], None, "stretch"), *components, children=children)


# ---------------------------------------------------------------------------------------------------
# Bars of the shared interface

def top_bar():
    left = node("m_objLeft", R([360, 72], [92, 4], "left", [0, 0.5]), children=[
        node("TouchBtnGiftBox", R([64, 64], [36, 0], "left"), img("RoundGold", color="#FFFFFF00"), btn("TouchBtnGiftBox"), children=[
            node("GiftGlow", R([96, 96], [0, 0]), img("GiftGlow", raycastTarget=False)),
            node("m_iGiftBox", R([54, 54], [0, 2]), img("GiftBox", raycastTarget=False)),
        ]),
        node("m_tGiftBox", R([112, 30], [74, 0], "left", [0, 0.5]), txt("", 22, "#FFF4D6", "middleLeft", True)),
        node("OnButtonAD", R([130, 50], [261, 0], "left"), img("ButtonGreen", COMMON, imageType="sliced"), btn("OnButtonAD"), children=[
            node("Icon", R([34, 34], [-46, 2]), img("IconAd", raycastTarget=False)),
            label("m_tWatchAds", [80, 36], [18, 3], "", 20, "#FFFFFF"),
        ]),
    ])
    right = node("m_objRight", R([200, 72], [-420, 4], "right", [1, 0.5]), children=[
        icon_button("TouchBtnGameCenter", [-30, 0], "IconGameCenter", size=54, icon_size=36, anchor="right", extra=[
            node("m_objSignedIn", R([18, 18], [17, 17]), img("SignedInDot", GAME_SERVICE, raycastTarget=False))]),
        icon_button("TouchBtnAchivement", [-92, 0], "IconTrophy", size=54, icon_size=34, anchor="right"),
        icon_button("TouchBtnLeaderBoard", [-150, 0], "IconLeader", size=54, icon_size=34, anchor="right"),
        # Signs the game service's profile in or out; shown with the two buttons above, under the bar.
        node("TouchBtnSignIn", R([176, 36], [-90, -54], "right"), img("ButtonWood", COMMON, imageType="sliced"), btn("TouchBtnSignIn"), children=[
            label("m_tSignIn", [156, 26], [0, 1], "", 17, "#F6DC7A")]),
        # Under the jewel balance, in the lobby layout only (other screens put their close button there).
        node("JewelShopTag", R([150, 24], [385, -24], "bottomRight", [1, 0.5]), img("ToastBg", COMMON, imageType="sliced"), children=[
            label("m_tJewelShop", [140, 20], [0, 0], "", 16, "#F6DC7A")]),
    ])

    def goods(name, pos, icon, extra_children):
        return node(name, R([180, 44], pos, "right", [1, 0.5]),
                    img("FrameGold", COMMON, imageType="sliced", color="#FFFFFFC0"), children=[
                        node("Icon", R([40, 40], [20, 0], "left"), img(icon, COMMON, preserveAspect=True)),
                        node("Text", R([-88, 0], [10, 0], "stretch"), txt("0", 24, "#F6DC7A", "middleRight", True, False)),
                        node("OnButtonShop", R([32, 32], [-4, 0], "right", [1, 0.5]), img("IconPlus"), btn("OnButtonShop")),
                    ] + extra_children)

    return node("TopUI", R([0, 72], None, "topStretch", [0.5, 1]), img("BarTop", COMMON, imageType="sliced"), children=[
        icon_button("OnButtonBack", [46, 4], "IconBack", anchor="left", size=58, icon_size=36),
        left,
        right,
        goods("Jewel", [-20, 4], "IconJewel", []),
        goods("Coin", [-220, 4], "IconCoin", []),
        node("m_tGameVersion", R([200, 20], [16, -14], "bottomLeft", [0, 0.5]), txt("", 15, "#FFFFFFB0", "middleLeft", False)),
    ])


def bot_bar():
    def square(handler, pos, icon, caption):
        return node(handler, R([98, 84], pos), img("SquareWood", imageType="sliced"), btn(handler), children=[
            node("Icon", R([50, 50], [0, 10]), img(icon, raycastTarget=False, preserveAspect=True)),
            label(caption, [88, 24], [0, -26], "", 18, "#FFF4D6"),
        ])

    endless = node("OnButtonClickEndless", R([200, 70], [-326, 4], "right"), img("ButtonWood", COMMON, imageType="sliced"), btn("OnButtonClickEndless"), children=[
        node("Icon", R([46, 46], [-70, 3]), img("IconSkullGate", raycastTarget=False)),
        label("m_tEndlessMode", [134, 46], [24, 3], "", 21, "#F6DC7A"),
        node("m_objEndlessLock", R([0, 0], None, "stretch"), img("DiffLock", imageType="sliced"), children=[
            # Beside the label, which stays readable.
            node("Padlock", R([30, 36], [-56, -4]), img("Padlock", raycastTarget=False)),
        ]),
    ])
    play = node("OnButtonClickPlay", R([200, 80], [-116, 6], "right"), img("ButtonGold", COMMON, imageType="sliced"), btn("OnButtonClickPlay"), children=[
        node("Icon", R([50, 50], [-70, 3]), img("IconSword", raycastTarget=False)),
        label("m_tStageMode", [126, 50], [26, 4], "", 26, "#3B2A1A"),
    ])
    return node("BotUI", R([0, 96], None, "bottomStretch", [0.5, 0]), img("BarBottom", COMMON, imageType="sliced"), children=[
        icon_button("OnButtonOption", [52, 8], "IconGear", "m_tOption", "left", size=56, icon_size=38),
        icon_button("OnButtonClickMoreGame", [128, 8], "IconMore", None, "left", size=52, icon_size=30),
        icon_button("OnButtonClickSocial", [196, 8], "IconSocial", None, "left", size=52, icon_size=30),
        square("OnButtonClickArmy", [-212, 2], "IconArmy", "m_tArmy"),
        square("OnButtonClickShop", [-106, 2], "IconShop", "m_tUpgrade"),
        square("OnButtonClickDaily", [0, 2], "IconDaily", "m_tDailyText"),
        endless,
        play,
        node("CompleteBadge", R([120, 26], [-128, 52], "right"), img("Ribbon"), active=False, children=[
            label("m_tCompleteStage", [96, 22], [0, 1], "", 16, "#FFFFFF")]),
    ])


def patch_ui_main():
    path = os.path.join(RES, "2_UIMain.json")
    with open(path, encoding="utf-8") as f:
        root = json.load(f)
    menu = next(c for c in root["children"] if c["name"] == "MenuUI")
    kids = [c for c in menu["children"] if c["name"] not in ("TopUI", "BotUI")]
    menu["children"] = [top_bar(), bot_bar()] + kids
    with open(path, "w", encoding="utf-8") as f:
        json.dump(root, f, indent=2, ensure_ascii=False)
        f.write("\n")


# ---------------------------------------------------------------------------------------------------
# Screens

def difficulty_button(name, pos, width=170):
    return node(name, R([width, 52], pos), img("DiffButton", imageType="sliced"), btn("TouchBtnSelect"), children=[
        label("m_tDifficulty", [width - 44, 34], [6, 3], "", 22, "#3B2A1A"),
        node("m_pChkObj", R([36, 36], [-width / 2 + 8, 6]), img("Check", raycastTarget=False)),
        node("m_pLockObj", R([0, 0], None, "stretch"), img("DiffLock", imageType="sliced", raycastTarget=False), children=[
            node("Padlock", R([28, 34], [0, 3]), img("Padlock", raycastTarget=False))]),
    ])


def panel(name, size, pos, sprite_name="PanelParchment", children=None):
    return node(name, R(size, pos), img(sprite_name, COMMON, imageType="sliced"), children=children)


def title_ribbon(text_name, width, pos):
    return node("TitleBg", R([width, 64], pos), img("TitleRibbon", COMMON, imageType="sliced"), children=[
        node(text_name, R([-96, -14], [0, 5], "stretch"), txt("", 30, "#FFF4D6", None, True))])


def world_map():
    return node("WorldMapUI", R([0, 0], None, "stretch"), children=[
        node("m_imgWorldBg", R([0, 0], None, "stretch"), img("far", "MultipleSprite/BattleBg/BattleBgWorld_1", raycastTarget=False)),
        panel("Board", [500, 410], [40, -24], "PanelWood"),
        title_ribbon("m_Txt_Title", 360, [40, 205]),
        node("Stages", R([448, 354], [40, -24])),
        node("TouchBtnLeft", R([64, 84], [-248, -24]), img("ArrowLeft"), btn("TouchBtnLeft")),
        node("TouchBtnRight", R([64, 84], [328, -24]), img("ArrowRight"), btn("TouchBtnRight")),
        panel("DifficultyPanel", [206, 262], [-388, -4], children=[
            label("m_tDifficulty", [170, 34], [0, 96], "", 24, "#5B3A1C"),
            difficulty_button("NORMAL", [0, 42]),
            difficulty_button("HARD", [0, -18]),
            difficulty_button("HELL", [0, -78]),
        ]),
        node("OnButtonPlay", R([200, 76], [400, -218]), img("ButtonGold", COMMON, imageType="sliced"), btn("OnButtonPlay"), children=[
            label("m_tStart", [176, 58], [0, 4], "", 38, "#3B2A1A")]),
        node("OnButtonClose", R([56, 56], [284, 170]), img("IconClose", COMMON, preserveAspect=True), btn("OnButtonClose")),
    ])


def stage_obj():
    stars = []
    for k in range(3):
        x = (k - 1) * 28
        y = -38 + (6 if k == 1 else 0)
        stars.append(node("StarSlot%d" % k, R([26, 26], [x, y]), img("StarOff", raycastTarget=False)))
        stars.append(node("Star%d" % k, R([28, 28], [x, y]), img("StarOn", raycastTarget=False)))
    return node("StageObj", R([102, 120]), img("BG_1"), btn("TouchBtnEnter"), children=[
        label("m_Txt_StageNum", [70, 46], [0, 14], "", 38, "#5B3A1C"),
        node("Stars", R([90, 40], [0, 0]), children=stars),
        node("m_pLockObj", R([0, 0], None, "stretch"), img("LockCover", raycastTarget=False), active=False, children=[
            node("Padlock", R([40, 48], [0, 4]), img("Padlock", raycastTarget=False))]),
        node("m_Obj_UnlockItem", R([46, 46], [34, 42]), img("UnlockBadge", raycastTarget=False), active=False, children=[
            node("m_Img_UnlockIcon", R([38, 38], [0, 1]), img("PEASANT", "MultipleSprite/UnitIconFace/UnitIconFace", raycastTarget=False)),
            # Across the card between its number and its stars, clear of both.
            node("UnlockRibbon", R([90, 20], [-34, -56]), img("Ribbon", raycastTarget=False), children=[
                label("m_tUnlockText", [74, 16], [0, 1], "", 13, "#FFFFFF")]),
        ]),
    ])


def endless_mode():
    return node("EndlessModeUI", R([0, 0], None, "stretch"), children=[
        node("Backdrop", R([0, 0], None, "stretch"), img("far", "MultipleSprite/BattleBg/BattleBgWorld_5", raycastTarget=False)),
        panel("Board", [760, 430], [0, -24], children=[
            node("GatePanel", R([250, 300], [-220, 10]), img("PanelWood", COMMON, imageType="sliced"), children=[
                node("m_iBaseImg", R([190, 200], [0, 18]), img("CastleEnemyInfinite_1", "MultipleSprite/Battle/BattleUnits", preserveAspect=True, raycastTarget=False)),
                node("GateRibbon", R([210, 40], [0, -112]), img("TitleRibbon", COMMON, imageType="sliced"), children=[
                    label("m_tMonsterGate", [170, 30], [0, 3], "", 22, "#FFF4D6")]),
            ]),
            label("m_tBestScoreText", [280, 34], [150, 128], "", 26, "#5B3A1C"),
            node("ScoreFrame", R([250, 84], [150, 70]), img("ScoreFrame", imageType="sliced"), children=[
                label("m_tBestScore", [220, 64], [0, 3], "0", 46, "#F6DC7A")]),
            label("m_tDifficulty", [280, 30], [150, 4], "", 22, "#5B3A1C"),
            node("Difficulty", R([450, 56], [150, -46]), children=[
                difficulty_button("NORMAL", [-150, 0], 140), difficulty_button("HARD", [0, 0], 140), difficulty_button("HELL", [150, 0], 140)]),
            node("m_objUnlockItem", R([330, 64], [150, -118]), active=False, children=[
                node("Badge", R([60, 60], [-130, 0]), img("UnlockBadge", raycastTarget=False), children=[
                    node("m_iUnlockIcon", R([48, 48], [0, 1]), img("PEASANT", "MultipleSprite/UnitIconFace/UnitIconFace", raycastTarget=False))]),
                node("m_tUnlockInfo", R([250, 60], [40, 0]), txt("", 22, "#5B3A1C", "middleLeft", True)),
            ]),
        ]),
        title_ribbon("m_tTitle", 380, [0, 205]),
        node("TouchBtnPlay", R([210, 76], [0, -262]), img("ButtonGold", COMMON, imageType="sliced"), btn("TouchBtnPlay"), children=[
            label("m_tStart", [180, 56], [0, 4], "", 34, "#3B2A1A")]),
        node("TouchBtnClose", R([56, 56], [372, 176]), img("IconClose", COMMON, preserveAspect=True), btn("TouchBtnClose")),
    ])


def lobby_ui():
    # The lobby screen lets the scenery show through; the bars frame it.
    return node("LobbyUI", R([0, 0], None, "stretch"))


def daily_popup():
    days = []
    for i in range(10):
        x = (i % 5 - 2) * 128
        y = 70 - (i // 5) * 142
        days.append(node("Day%02d" % (i + 1), R([118, 134], [x, y]), children=[
            node("m_objToday", R([136, 150], [0, 0]), img("DayToday", raycastTarget=False), active=False),
            node("Cell", R([118, 134], [0, 0]), img("DayCell", imageType="sliced", raycastTarget=False)),
            label("m_tDay", [104, 28], [0, 48], "", 20, "#FFF4D6"),
            node("m_iGoods", R([48, 48], [0, 6]), img("IconCoin", COMMON, preserveAspect=True, raycastTarget=False)),
            label("m_tAmount", [104, 30], [0, -40], "", 24, "#5B3A1C"),
            node("m_objClaimed", R([84, 84], [10, -6]), img("Stamp", raycastTarget=False), active=False),
        ]))
    return node("DAIRYBONUSPOP", R([0, 0], None, "stretch"), children=[
        panel("Panel", [720, 520], [0, 0], children=[
            node("TitleBg", R([380, 64], [0, -6], "top"), img("TitleRibbon", COMMON, imageType="sliced"), children=[
                node("m_tTitle", R([-96, -14], [0, 5], "stretch"), txt("", 30, "#FFF4D6", None, True))]),
            node("Days", R([640, 290], [0, 56]), children=days),
            label("m_tReward", [560, 36], [0, -116], "", 28, "#A8322D"),
            label("m_tInfo", [600, 30], [0, -150], "", 20, "#5B3A1C", None, False),
            node("TouchOkButton", R([200, 64], [0, 20], "bottom", [0.5, 0]), img("ButtonGreen", COMMON, imageType="sliced"), btn("TouchOkButton"), children=[
                node("Label", R([-24, -8], [0, 3], "stretch"), txt("OK", 28, "#FFFFFF", None, True))]),
            node("TouchBackButton", R([56, 56], [-14, -14], "topRight"), img("IconClose", COMMON, preserveAspect=True), btn("TouchBackButton")),
        ]),
    ])


def main():
    write_json("MultipleSprite/Lobby/LobbyBg.json", scenery_sheet())
    write_json("MultipleSprite/Lobby/LobbyUi.json", ui_sheet())
    write_json("UI/LobbyUI.json", lobby_ui())
    write_json("UI/WorldMap/WorldMapUI.json", world_map())
    write_json("UI/WorldMap/StageObj.json", stage_obj())
    write_json("UI/WorldMap/EndlessModeUI.json", endless_mode())
    write_json("UI/Popup/DAIRYBONUSPOP.json", daily_popup())
    patch_ui_main()


if __name__ == "__main__":
    main()
