#!/usr/bin/env python3
"""Writes the shell's pictures as vector sprite sheets:

  resources/MultipleSprite/Shell/Logo.json     "Logo" (the keep on its shield over crossed swords, with
      the banner lettering "Lanehold"), "Emblem" (the shield alone), "CheckBox" and "CheckMark"
  resources/MultipleSprite/Shell/ShellBg.json  "IntroDusk" (the valley below the keep at dusk, behind the
      intro story)

The lettering is drawn with strokes, not a font, so the logo looks the same on every machine. Edit this
script, not its output.
"""
import json
import math
import os

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), ".."))
RES = os.path.join(ROOT, "resources")


def write(path, sprites, palette=None):
    full = os.path.join(RES, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    sheet = {"sprites": sprites}
    if palette:
        sheet = {"palette": palette, "sprites": sprites}
    with open(full, "w", encoding="utf-8") as f:
        json.dump(sheet, f, indent=1)
        f.write("\n")


def r(v):
    return round(v, 3)


def pts(points, dx=0.0, dy=0.0, s=1.0):
    return [[r(x * s + dx), r(y * s + dy)] for x, y in points]


def lin(x0, y0, x1, y1, stops):
    return {"linear": [r(x0), r(y0), r(x1), r(y1)], "stops": [[a, c] for a, c in stops]}


def rad(cx, cy, radius, stops):
    return {"radial": [r(cx), r(cy), r(radius)], "stops": [[a, c] for a, c in stops]}


PALETTE = {
    "ink": "#23150B", "gold": "#E2B23F", "goldLight": "#FFE59A", "goldDeep": "#9C6B1C",
    "blue": "#2C5C92", "blueDeep": "#15304F", "stone": "#D9CBB0", "stoneDark": "#9C8A6C",
    "red": "#B8332A", "redDeep": "#7A1D17", "steel": "#C9D2DA", "steelDark": "#6F7C88",
    "road": "#C79A5A", "parchment": "#F3E2BC",
}

# ---------------------------------------------------------------------------------------------------
# The shield with the keep


def shield_outline(cx, cy, w, h, n=24):
    """A heater shield: a straight top, sides that curve into a point at the bottom."""
    top = cy + h * 0.5
    straight = h * 0.42
    out = [(cx - w / 2, top), (cx + w / 2, top), (cx + w / 2, top - straight)]
    # The right side curves from the end of its straight part into the point: a quarter ellipse
    # pulled towards the point, so the shield stays broad and ends sharp.
    rest = h - straight
    for i in range(1, n + 1):
        a = (math.pi / 2) * i / n
        x = cx + (w / 2) * math.cos(a) ** 1.35
        y = top - straight - rest * math.sin(a) ** 1.1
        out.append((x, y))
    right = out[1:]
    for x, y in reversed(right[:-1]):
        out.append((2 * cx - x, y))
    return out[:1] + out[1:]


def crenels(x, y, w, count, size):
    shapes = []
    step = w / (count * 2 - 1)
    for i in range(count):
        shapes.append({"rect": [r(x + i * 2 * step), r(y), r(step), r(size)], "fill": "@stone",
                       "stroke": "@ink", "strokeWidth": 2.5})
    return shapes


def keep(cx, base, scale):
    s = scale
    shapes = []
    # The road (the lane the keep holds) runs out of the gate and widens towards the viewer.
    shapes.append({"polygon": pts([(-22, 0), (22, 0), (70, -78), (-70, -78)], cx, base, s),
                   "fill": lin(cx, base, cx, base - 78 * s, [(0, "#E0B978"), (1, "@road")]),
                   "stroke": "@ink", "strokeWidth": 2.5})
    shapes.append({"line": pts([(0, -8), (0, -20)], cx, base, s), "stroke": "#FFF2C8", "strokeWidth": 3})
    shapes.append({"line": pts([(0, -32), (0, -48)], cx, base, s), "stroke": "#FFF2C8", "strokeWidth": 3.5})
    shapes.append({"line": pts([(0, -60), (0, -76)], cx, base, s), "stroke": "#FFF2C8", "strokeWidth": 4})
    wall = lin(cx, base, cx, base + 150 * s, [(0, "@stoneDark"), (1, "@stone")])
    # Side towers, then the wall, then the great tower.
    for side in (-1, 1):
        tx = cx + side * 78 * s
        shapes.append({"rect": [r(tx - 24 * s), r(base), r(48 * s), r(118 * s)], "fill": wall,
                       "stroke": "@ink", "strokeWidth": 3})
        shapes += crenels(tx - 26 * s, base + 118 * s, 52 * s, 3, 12 * s)
        shapes.append({"rect": [r(tx - 6 * s), r(base + 70 * s), r(12 * s), r(22 * s)], "radius": r(6 * s),
                       "fill": "@ink"})
        # Pennants.
        shapes.append({"line": pts([(0, 130), (0, 168)], tx, base, s), "stroke": "@ink", "strokeWidth": 3})
        shapes.append({"polygon": pts([(0, 166), (side * 34, 157), (0, 148)], tx, base, s), "fill": "@red",
                       "stroke": "@redDeep", "strokeWidth": 2})
    shapes.append({"rect": [r(cx - 56 * s), r(base), r(112 * s), r(84 * s)], "fill": wall, "stroke": "@ink",
                   "strokeWidth": 3})
    shapes += crenels(cx - 58 * s, base + 84 * s, 116 * s, 5, 11 * s)
    shapes.append({"rect": [r(cx - 32 * s), r(base + 60 * s), r(64 * s), r(92 * s)], "fill": wall,
                   "stroke": "@ink", "strokeWidth": 3})
    shapes += crenels(cx - 34 * s, base + 152 * s, 68 * s, 3, 13 * s)
    shapes.append({"rect": [r(cx - 7 * s), r(base + 112 * s), r(14 * s), r(24 * s)], "radius": r(7 * s),
                   "fill": "@ink"})
    # The gate: an arch with its portcullis.
    arch = [(-20, 0), (-20, 34)] + [(20 * math.cos(a), 34 + 20 * math.sin(a))
                                    for a in [math.pi * (1 - i / 12) for i in range(13)]] + [(20, 0)]
    shapes.append({"polygon": pts(arch, cx, base, s), "fill": "#3A2414", "stroke": "@ink", "strokeWidth": 3})
    for gx in (-10, 0, 10):
        shapes.append({"line": pts([(gx, 2), (gx, 50)], cx, base, s), "stroke": "#8C6A3C", "strokeWidth": 2.5})
    shapes.append({"line": pts([(-18, 22), (18, 22)], cx, base, s), "stroke": "#8C6A3C", "strokeWidth": 2.5})
    return shapes


def sword(x0, y0, x1, y1, width):
    dx, dy = x1 - x0, y1 - y0
    length = math.hypot(dx, dy)
    ux, uy = dx / length, dy / length
    nx, ny = -uy, ux
    blade_end = 0.78
    bx, by = x0 + dx * blade_end, y0 + dy * blade_end
    w = width / 2
    blade = [(x0, y0), (bx + nx * w, by + ny * w), (bx - nx * w, by - ny * w)]
    guard = [(bx + nx * w * 3.4, by + ny * w * 3.4), (bx - nx * w * 3.4, by - ny * w * 3.4)]
    shapes = [
        {"polygon": pts(blade), "fill": lin(x0, y0, bx, by, [(0, "#FFFFFF"), (1, "@steel")]), "stroke": "@ink",
         "strokeWidth": 2.5},
        {"line": pts([(x0 + dx * 0.1, y0 + dy * 0.1), (bx, by)]), "stroke": "@steelDark", "strokeWidth": 1.5},
        {"line": pts(guard), "stroke": "@ink", "strokeWidth": width * 0.9},
        {"line": pts(guard), "stroke": "@gold", "strokeWidth": width * 0.55},
        {"line": pts([(bx, by), (x1, y1)]), "stroke": "@ink", "strokeWidth": width * 0.8},
        {"line": pts([(bx, by), (x1, y1)]), "stroke": "#7A4A22", "strokeWidth": width * 0.45},
        {"circle": [r(x1 + ux * 6), r(y1 + uy * 6), r(width * 0.6)], "fill": "@gold", "stroke": "@ink",
         "strokeWidth": 2},
    ]
    return shapes


def emblem(cx, cy, w, h, with_swords=True):
    shapes = []
    if with_swords:
        shapes += sword(cx + w * 0.55, cy - h * 0.55, cx - w * 0.86, cy + h * 0.66, 26)
        shapes += sword(cx - w * 0.55, cy - h * 0.55, cx + w * 0.86, cy + h * 0.66, 26)
    outline = shield_outline(cx, cy, w, h)
    shapes.append({"polygon": pts(outline, 0, -6), "fill": "#00000040"})
    shapes.append({"polygon": pts(outline), "fill": lin(cx, cy + h / 2, cx, cy - h / 2,
                                                         [(0, "@blue"), (1, "@blueDeep")]),
                   "stroke": "@ink", "strokeWidth": 5})
    inner = shield_outline(cx, cy + 2, w - 26, h - 30)
    shapes.append({"polygon": pts(inner), "fill": "none", "stroke": "@gold", "strokeWidth": 6})
    shapes.append({"polygon": pts(inner), "fill": rad(cx, cy + h * 0.2, w * 0.6,
                                                      [(0, "#FFFFFF30"), (1, "#FFFFFF00")])})
    shapes += keep(cx, cy - h * 0.16, w / 320)
    # A star over the keep: the one lane that never fell.
    star = []
    for i in range(10):
        a = math.pi / 2 + i * math.pi / 5
        rr = 14 if i % 2 == 0 else 6
        star.append((math.cos(a) * rr, math.sin(a) * rr))
    shapes.append({"polygon": pts(star, cx, cy + h * 0.36), "fill": "@goldLight", "stroke": "@goldDeep",
                   "strokeWidth": 1.5})
    return shapes


# ---------------------------------------------------------------------------------------------------
# Lettering: strokes on a 100 x 140 cell per letter


def letter(ch):
    if ch == "L":
        return [[(10, 140), (10, 0), (80, 0)]], 84
    if ch == "A":
        return [[(0, 0), (45, 140), (90, 0)], [(20, 50), (70, 50)]], 92
    if ch == "N":
        return [[(8, 0), (8, 140), (80, 0), (80, 140)]], 90
    if ch == "E":
        return [[(78, 140), (8, 140), (8, 0), (78, 0)], [(8, 72), (62, 72)]], 84
    if ch == "H":
        return [[(8, 0), (8, 140)], [(80, 0), (80, 140)], [(8, 70), (80, 70)]], 90
    if ch == "O":
        ring = [(46 + 40 * math.cos(a), 70 + 68 * math.sin(a)) for a in
                [2 * math.pi * i / 36 for i in range(37)]]
        return [ring], 94
    if ch == "D":
        arc = [(30 + 50 * math.cos(a), 70 + 70 * math.sin(a)) for a in
               [math.pi / 2 - math.pi * i / 18 for i in range(19)]]
        return [[(8, 0), (8, 140), (30, 140)] + arc[1:-1] + [(30, 0), (8, 0), (8, 12)]], 90
    raise ValueError(ch)


def lettering(text, cx, base, height, arc):
    """The word centred on cx, each letter lifted along a gentle arc (the banner's curve)."""
    s = height / 140
    cells = [letter(c) for c in text]
    gap = 14
    total = sum(w for _, w in cells) + gap * (len(cells) - 1)
    x = cx - total * s / 2
    layers = [("@ink", 40), ("@goldDeep", 30), ("@gold", 21)]
    strokes = []
    for (lines, w) in cells:
        mid = x + w * s / 2
        t = (mid - cx) / (total * s / 2)
        lift = arc * (1 - t * t)
        strokes.append([pts(line, x, base + lift, s) for line in lines])
        x += (w + gap) * s
    shapes = []
    for colour, width in layers:
        for lines in strokes:
            for line in lines:
                shapes.append({"line": line, "stroke": colour, "strokeWidth": r(width * s * 1.0)})
    for lines in strokes:
        for line in lines:
            shapes.append({"line": [[p[0] - 2 * s, p[1] + 3 * s] for p in line], "stroke": "@goldLight",
                           "strokeWidth": r(4 * s), "opacity": 0.8})
    return shapes


def banner(cx, cy, w, h, arc):
    """A ribbon bent into an arc, with folded tails behind its ends."""
    n = 24
    top, bottom = [], []
    for i in range(n + 1):
        t = i / n
        x = cx - w / 2 + w * t
        u = (x - cx) / (w / 2)
        lift = arc * (1 - u * u)
        top.append((x, cy + h / 2 + lift))
        bottom.append((x, cy - h / 2 + lift))
    shapes = []
    for side in (-1, 1):
        ex = cx + side * w / 2
        tail = [(ex - side * 30, cy + h / 2 - 18), (ex + side * 70, cy + h / 2 - 30),
                (ex + side * 44, cy - 8 - 30), (ex + side * 72, cy - h / 2 - 34), (ex - side * 30, cy - h / 2 - 22)]
        shapes.append({"polygon": pts(tail), "fill": "@redDeep", "stroke": "@ink", "strokeWidth": 4})
        fold = [(ex - side * 30, cy - h / 2 - 22), (ex, cy - h / 2), (ex, cy - h / 2 - 26)]
        shapes.append({"polygon": pts(fold), "fill": "#4E110D", "stroke": "@ink", "strokeWidth": 3})
    body = top + list(reversed(bottom))
    shapes.append({"polygon": pts(body), "fill": lin(cx, cy + h / 2 + arc, cx, cy - h / 2,
                                                     [(0, "#D44A3C"), (0.55, "@red"), (1, "@redDeep")]),
                   "stroke": "@ink", "strokeWidth": 5})
    shapes.append({"line": pts([(x, y - 9) for x, y in top]), "stroke": "@gold", "strokeWidth": 4})
    shapes.append({"line": pts([(x, y + 9) for x, y in bottom]), "stroke": "@gold", "strokeWidth": 4})
    return shapes


def logo():
    W, H = 720, 560
    shapes = []
    shapes += emblem(W / 2, 340, 320, 340)
    shapes += banner(W / 2, 118, 600, 112, 26)
    shapes += lettering("LANEHOLD", W / 2, 84, 70, 26)
    return {"name": "Logo", "size": [W, H], "shapes": shapes}


def emblem_sprite():
    W, H = 360, 400
    return {"name": "Emblem", "size": [W, H], "shapes": emblem(W / 2, H / 2, 300, 330, with_swords=False)}


def checkbox():
    return [
        {"name": "CheckBox", "size": [40, 40], "shapes": [
            {"rect": [2, 2, 36, 36], "radius": 7, "fill": "@parchment", "stroke": "@ink", "strokeWidth": 3}]},
        {"name": "CheckMark", "size": [40, 40], "shapes": [
            {"line": [[9, 21], [17, 11], [33, 33]], "stroke": "@ink", "strokeWidth": 7},
            {"line": [[9, 21], [17, 11], [33, 33]], "stroke": "#3E8E3A", "strokeWidth": 4}]},
    ]


# ---------------------------------------------------------------------------------------------------
# The intro's backdrop


def intro_dusk():
    W, H = 1024, 640
    shapes = [
        {"rect": [0, 0, W, H], "fill": lin(0, H, 0, 0, [(0, "#1C2240"), (0.55, "#6A3F5E"), (1, "#E08A4E")])},
        {"circle": [760, 250, 70], "fill": rad(760, 250, 70, [(0, "#FFE3A0"), (1, "#F2A65A")])},
        {"circle": [760, 250, 150], "fill": rad(760, 250, 150, [(0, "#FFD09040"), (1, "#FFD09000")])},
    ]
    for (x, y, rr) in [(120, 560, 2), (260, 600, 1.5), (420, 540, 1.8), (610, 590, 1.4), (900, 560, 2),
                       (980, 610, 1.2), (60, 480, 1.3), (330, 500, 1.1)]:
        shapes.append({"circle": [x, y, rr], "fill": "#FFF6DA"})
    far = [(0, 200), (90, 270), (180, 230), (300, 320), (420, 250), (520, 300), (650, 230), (780, 290),
           (900, 240), (1024, 280), (1024, 0), (0, 0)]
    shapes.append({"polygon": pts(far), "fill": "#4A3556"})
    near = [(0, 150), (160, 190), (330, 150), (520, 200), (700, 160), (860, 190), (1024, 150), (1024, 0), (0, 0)]
    shapes.append({"polygon": pts(near), "fill": "#2B2236"})
    # The keep on its hill, dark against the dusk, its windows lit.
    shapes.append({"polygon": pts([(180, 150), (260, 250), (420, 262), (500, 160)]), "fill": "#241B2C"})
    for tx, tw, th in [(270, 40, 100), (300, 90, 70), (360, 44, 120), (330, 30, 150)]:
        shapes.append({"rect": [tx, 240, tw, th], "fill": "#1B1422"})
        for i in range(max(2, int(tw // 14))):
            shapes.append({"rect": [tx + i * 14, 240 + th, 8, 9], "fill": "#1B1422"})
    for wx, wy in [(342, 350), (372, 318), (286, 300), (316, 280), (380, 270)]:
        shapes.append({"rect": [wx, wy, 6, 9], "radius": 2, "fill": "#FFC766"})
    # The road down into the valley.
    shapes.append({"polygon": pts([(330, 170), (350, 170), (560, 0), (450, 0)]), "fill": "#3C2E3A"})
    # Watch fires in the valley: the enemy's.
    for fx, fy in [(700, 90), (760, 70), (820, 100), (880, 80), (940, 110)]:
        shapes.append({"circle": [fx, fy, 10], "fill": rad(fx, fy, 10, [(0, "#FFB347"), (1, "#FF6A2A00")])})
        shapes.append({"circle": [fx, fy, 2.5], "fill": "#FFE0A0"})
    return {"name": "IntroDusk", "size": [W, H], "shapes": shapes}


def main():
    write("MultipleSprite/Shell/Logo.json", [logo(), emblem_sprite()] + checkbox(), PALETTE)
    write("MultipleSprite/Shell/ShellBg.json", [intro_dusk()], PALETTE)


if __name__ == "__main__":
    main()
