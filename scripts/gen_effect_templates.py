#!/usr/bin/env python3
"""Writes the battle's 30 effect templates "Effect/{eEffect}", their animator controllers and the effect
sprite sheet. Each effect is a controller on the root (its kind, own play time and offset) and a child
"Particle" whose pieces an animator clip throws out, spins, drops or fades. Run from anywhere; the
resource folder is the first argument or ../resources."""
import json, math, os, sys

ROOT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources")
SHEET = "Effect/Common/EffectSprites"

def write(path, doc):
    full = os.path.join(ROOT, path + ".json")
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")

W = "#FFFFFF"
def r4(v):
    return round(v, 4)
def soft(cx, cy, r):
    return {"radial": [cx, cy, r], "stops": [[0, "#FFFFFFFF"], [0.5, "#FFFFFFB0"], [1, "#FFFFFF00"]]}
def sprite(name, size, pivot, shapes):
    return {"name": name, "size": size, "pivot": pivot, "shapes": shapes}
def star(n, r0, r1, c=0.5):
    pts = []
    for i in range(2 * n):
        a = math.pi / 2 + i * math.pi / n
        r = r0 if i % 2 == 0 else r1
        pts.append([round(c + r * math.cos(a), 4), round(c + r * math.sin(a), 4)])
    return pts

sprites = [
    sprite("Dot", [0.4, 0.4], [0.5, 0.5], [{"circle": [0.2, 0.2, 0.2], "fill": soft(0.2, 0.2, 0.2)}]),
    sprite("Spark", [0.3, 0.3], [0.5, 0.5], [{"circle": [0.15, 0.15, 0.15], "fill": soft(0.15, 0.15, 0.15), "opacity": 0.6},
                                             {"polygon": [[0.15, 0.0], [0.19, 0.11], [0.3, 0.15], [0.19, 0.19], [0.15, 0.3], [0.11, 0.19], [0.0, 0.15], [0.11, 0.11]], "fill": W}]),
    # A spark in flight: long along x, laid along its direction by the piece's rotation.
    sprite("Streak", [0.5, 0.12], [0.5, 0.5], [{"polygon": [[0.0, 0.06], [0.36, 0.11], [0.5, 0.06], [0.36, 0.01]],
                                                "fill": {"linear": [0, 0.06, 0.5, 0.06], "stops": [[0, "#FFFFFF00"], [0.7, "#FFFFFFD0"], [1, "#FFFFFF"]]}}]),
    # The flash at the heart of a burst.
    sprite("Glow", [1.0, 1.0], [0.5, 0.5], [{"circle": [0.5, 0.5, 0.5], "fill": {"radial": [0.5, 0.5, 0.5], "stops": [[0, "#FFFFFFFF"], [0.25, "#FFFFFFC0"], [0.6, "#FFFFFF40"], [1, "#FFFFFF00"]]}},
                                            {"polygon": star(4, 0.48, 0.06), "fill": "#FFFFFFB0"}]),
    sprite("Ring", [1.0, 1.0], [0.5, 0.5], [{"circle": [0.5, 0.5, 0.45], "stroke": "#FFFFFF40", "strokeWidth": 0.14},
                                            {"circle": [0.5, 0.5, 0.45], "stroke": W, "strokeWidth": 0.05}]),
    sprite("Star", [1.0, 1.0], [0.5, 0.5], [{"polygon": star(5, 0.48, 0.2), "fill": W}]),
    sprite("Cross", [0.4, 0.4], [0.5, 0.5], [{"rect": [0.14, 0.0, 0.12, 0.4], "fill": W, "radius": 0.03}, {"rect": [0.0, 0.14, 0.4, 0.12], "fill": W, "radius": 0.03}]),
    sprite("Flake", [0.4, 0.4], [0.5, 0.5], [{"circle": [0.2, 0.2, 0.2], "fill": soft(0.2, 0.2, 0.2), "opacity": 0.45}, {"line": [[0.2, 0.0], [0.2, 0.4]], "stroke": W, "strokeWidth": 0.05},
                                             {"line": [[0.03, 0.1], [0.37, 0.3]], "stroke": W, "strokeWidth": 0.05},
                                             {"line": [[0.03, 0.3], [0.37, 0.1]], "stroke": W, "strokeWidth": 0.05}]),
    sprite("Shard", [0.2, 0.5], [0.5, 0.5], [{"polygon": [[0.1, 0.0], [0.2, 0.3], [0.1, 0.5], [0.0, 0.3]], "fill": {"linear": [0.1, 0.0, 0.1, 0.5], "stops": [[0, "#9AD8FF"], [1, "#FFFFFF"]]}}]),
    sprite("Bolt", [0.8, 6.0], [0.5, 0.0], [{"ellipse": [0.45, 3.0, 0.4, 3.0], "fill": {"radial": [0.45, 3.0, 3.0], "stops": [[0, "#FFFFFF70"], [0.3, "#FFFFFF30"], [1, "#FFFFFF00"]]}},
                                            {"polygon": [[0.5, 6.0], [0.15, 3.6], [0.45, 3.5], [0.1, 1.4], [0.4, 1.35], [0.3, 0.0], [0.8, 2.0], [0.5, 2.05], [0.75, 3.9], [0.5, 4.0], [0.8, 6.0]], "fill": W, "stroke": "#FFFFFF80", "strokeWidth": 0.08}]),
    sprite("Fog", [10.24, 1.6], [0.0, 0.0], [{"ellipse": [5.12, 0.5, 5.12, 0.55], "fill": {"radial": [5.12, 0.5, 5.12], "stops": [[0, "#FFFFFFA0"], [1, "#FFFFFF00"]]}}]
                                             + [{"circle": [0.6 + 1.25 * i, 0.4 + 0.25 * (i % 3), 0.45], "fill": soft(0.6 + 1.25 * i, 0.4 + 0.25 * (i % 3), 0.45)} for i in range(8)]),
    sprite("Swirl", [1.6, 3.0], [0.5, 0.0], [{"line": [[0.8 + 0.7 * (1 - t / 12) * math.cos(t * 1.3), round(0.1 + t * 0.22, 3)] for t in range(13)], "stroke": "#FFFFFF50", "strokeWidth": 0.3},
                                             {"line": [[0.8 + 0.7 * (1 - t / 12) * math.cos(t * 1.3), round(0.1 + t * 0.22, 3)] for t in range(13)], "stroke": W, "strokeWidth": 0.12},
                                             {"line": [[0.8 - 0.55 * (1 - t / 12) * math.cos(t * 1.3), round(0.25 + t * 0.2, 3)] for t in range(13)], "stroke": "#FFFFFFA0", "strokeWidth": 0.09}]),
    # A whirlwind's funnel: a translucent cone narrowing to the ground, rings of wind round it that
    # widen as they rise, and a streak of dust spiralling up its side.
    sprite("Funnel", [1.8, 3.2], [0.5, 0.0],
           [{"polygon": [[0.78, 0.05], [1.02, 0.05], [1.75, 3.1], [0.05, 3.1]],
             "fill": {"linear": [0.9, 0.0, 0.9, 3.1], "stops": [[0, "#FFFFFF30"], [0.6, "#FFFFFF60"], [1, "#FFFFFF20"]]}}]
           + [{"ellipse": [r4(0.9 + 0.06 * math.sin(k * 1.7)), r4(0.15 + k * 0.27), r4(0.14 + k * 0.068), r4(0.05 + k * 0.012)],
               "stroke": "#FFFFFF" + ("D0" if k % 2 else "80"), "strokeWidth": r4(0.05 + 0.004 * k)} for k in range(11)]
           + [{"line": [[r4(0.9 + (0.12 + t * 0.065) * math.cos(t * 1.1)), r4(0.12 + t * 0.26)] for t in range(12)],
               "stroke": "#E8DCC0B0", "strokeWidth": 0.07}]),
    sprite("Ghost", [0.6, 0.8], [0.5, 0.0], [{"ellipse": [0.3, 0.45, 0.3, 0.38], "fill": {"radial": [0.3, 0.45, 0.4], "stops": [[0, "#FFFFFF60"], [1, "#FFFFFF00"]]}},
                                             {"polygon": [[0.0, 0.0], [0.1, 0.08], [0.2, 0.0], [0.3, 0.08], [0.4, 0.0], [0.5, 0.08], [0.6, 0.0], [0.6, 0.5], [0.5, 0.72], [0.3, 0.8], [0.1, 0.72], [0.0, 0.5]], "fill": "#FFFFFFC0"},
                                             {"circle": [0.2, 0.5, 0.05], "fill": "#20202080"}, {"circle": [0.4, 0.5, 0.05], "fill": "#20202080"}]),
    sprite("Chevron", [0.4, 0.3], [0.5, 0.5], [{"ellipse": [0.2, 0.15, 0.2, 0.15], "fill": soft(0.2, 0.15, 0.2), "opacity": 0.5}, {"polygon": [[0.0, 0.0], [0.2, 0.2], [0.4, 0.0], [0.4, 0.1], [0.2, 0.3], [0.0, 0.1]], "fill": W}]),
    sprite("Drop", [0.2, 0.3], [0.5, 0.5], [{"circle": [0.1, 0.1, 0.1], "fill": soft(0.1, 0.1, 0.1), "opacity": 0.5},
                                           {"polygon": [[0.1, 0.3], [0.2, 0.1], [0.15, 0.02], [0.05, 0.02], [0.0, 0.1]], "fill": W},
                                           {"circle": [0.07, 0.1, 0.025], "fill": "#FFFFFFC0"}]),
    sprite("Smoke", [0.8, 0.8], [0.5, 0.5], [{"circle": [0.4, 0.4, 0.4], "fill": soft(0.4, 0.4, 0.4)},
                                             {"circle": [0.3, 0.46, 0.2], "fill": soft(0.3, 0.46, 0.2), "opacity": 0.7},
                                             {"circle": [0.52, 0.36, 0.18], "fill": soft(0.52, 0.36, 0.18), "opacity": 0.6}]),
    sprite("Flash", [0.6, 0.4], [0.0, 0.5], [{"polygon": [[0.0, 0.2], [0.25, 0.32], [0.6, 0.2], [0.25, 0.08]], "fill": W}]),
]

def placed(shapes, origin, at, k, angle=0.0):
    """`shapes` of a sprite whose centre is `origin`, scaled by k, turned by `angle` degrees and centred
    on `at`: one piece of a sprite that draws several."""
    ca, sa = math.cos(math.radians(angle)), math.sin(math.radians(angle))
    def pt(p):
        x, y = (p[0] - origin[0]) * k, (p[1] - origin[1]) * k
        return [r4(at[0] + x * ca - y * sa), r4(at[1] + x * sa + y * ca)]
    out = []
    for shape in shapes:
        s = dict(shape)
        if "circle" in s:
            c = s["circle"]
            s["circle"] = pt(c[:2]) + [r4(c[2] * k)]
        if "polygon" in s:
            s["polygon"] = [pt(p) for p in s["polygon"]]
        if "line" in s:
            s["line"] = [pt(p) for p in s["line"]]
        if "strokeWidth" in s:
            s["strokeWidth"] = r4(s["strokeWidth"] * k)
        fill = s.get("fill")
        if isinstance(fill, dict):
            fill = dict(fill)
            if "radial" in fill:
                g = fill["radial"]
                fill["radial"] = pt(g[:2]) + [r4(g[2] * k)]
            if "linear" in fill:
                g = fill["linear"]
                fill["linear"] = pt(g[:2]) + pt(g[2:])
            s["fill"] = fill
        out.append(s)
    return out

def shapes_of(name):
    return next(sp for sp in sprites if sp["name"] == name)

def spray_sprite(name, piece_name, count, radius, size, start=90.0, aligned=False, quarter=False):
    """One sprite of `count` pieces laid on a circle round its centre, as far out as a burst throws them:
    a burst that scales and fades this one part looks like its pieces flying out, at a fraction of the
    cost of keying every piece. `aligned` turns each piece along its direction (streaks)."""
    base = shapes_of(piece_name)
    origin = [base["size"][0] * base["pivot"][0], base["size"][1] * base["pivot"][1]]
    extent = radius + max(base["size"]) * size
    side = r4(2 * extent)
    shapes = []
    for i in range(count):
        a = start + 360.0 * ((i + 0.25) if quarter else i) / count
        rr = radius if aligned else radius * (0.75 + 0.25 * ((i * 7) % 5) / 4)
        at = [extent + rr * math.cos(math.radians(a)), extent + rr * math.sin(math.radians(a))]
        shapes += placed(base["shapes"], origin, at, size, a if aligned else 0.0)
    sprites.append(sprite(name, [side, side], [0.5, 0.5], shapes))

def tint_color(text, tint):
    """The colour `text` ("#RRGGBB" or "#RRGGBBAA") as a renderer of colour `tint` ("#RRGGBB") draws it."""
    c = [int(text[i:i + 2], 16) for i in range(1, len(text), 2)]
    t = [int(tint[i:i + 2], 16) for i in range(1, 7, 2)]
    out = "#" + "".join("%02X" % round(c[i] * t[i] / 255) for i in range(3))
    return out + ("%02X" % c[3] if len(c) > 3 else "")

def tinted(shapes, tint):
    """`shapes` with every colour drawn in `tint`, for pieces of several colours baked into one sprite."""
    def paint(p):
        if isinstance(p, str):
            return tint_color(p, tint)
        p = dict(p)
        p["stops"] = [[o, tint_color(c, tint)] for o, c in p["stops"]]
        return p
    out = []
    for shape in shapes:
        s = dict(shape)
        for key in ("fill", "stroke"):
            if key in s:
                s[key] = paint(s[key])
        out.append(s)
    return out

def composed_sprite(name, parts):
    """One sprite of several drawn over each other, first to last, round one centre: (sprite, tint,
    scale) each. A part that then moves, scales and fades as one keys two values where its pieces keyed
    two each."""
    bases = [(shapes_of(n), tint, k) for n, tint, k in parts]
    half = max(max(b["size"][0] * max(b["pivot"][0], 1 - b["pivot"][0]), b["size"][1] * max(b["pivot"][1], 1 - b["pivot"][1])) * k
               for b, _, k in bases)
    shapes = []
    for b, tint, k in bases:
        origin = [b["size"][0] * b["pivot"][0], b["size"][1] * b["pivot"][1]]
        shapes += tinted(placed(b["shapes"], origin, [half, half], k), tint)
    side = r4(2 * half)
    sprites.append(sprite(name, [side, side], [0.5, 0.5], shapes))

# The hits' sprays, drawn whole, and each hit's two parts (see hit_burst): the flash with the streaks
# shot out of it, at the flash's size, which is where they had got to when it died; the ring with the
# sparks thrown out inside it.
spray_sprite("SparkSpray", "Spark", 6, 0.42, 0.75)
spray_sprite("StreakSpray", "Streak", 5, 0.4, 0.85, aligned=True, quarter=True)
HIT_COLORS = {"Hit_B": ("#8FD3FF", "#CFEFFF"), "Hit_R": ("#FF8A7A", "#FFD0C8")}
for hit, (color, flash_color) in HIT_COLORS.items():
    composed_sprite(hit + "_Flash", [("Glow", flash_color, 1.0), ("StreakSpray", "#FFFFFF", 1.0)])
    composed_sprite(hit + "_Burst", [("Ring", flash_color, 1.0), ("SparkSpray", color, 1.0)])
write(SHEET, {"sprites": sprites})

def track(path, prop, keys, interp="linear"):
    return {"path": path, "property": prop, "interpolation": interp, "keys": keys}

def piece(name, sprite_name, color, order, pos=(0, 0), scale=1.0, active=True, rotation=None):
    c = {"type": "Sprite", "sheet": SHEET, "sprite": sprite_name, "order": order, "color": color, "sortingLayer": "Effect"}
    node = {"name": name, "position": [pos[0], pos[1]], "components": [c]}
    if rotation is not None: node["rotation"] = rotation
    if scale != 1.0: node["scale"] = [scale, scale]
    if not active: node["active"] = False
    return node

def burst(sprite_name, color, count, radius, length, size=1.0, rise=0.0, spread=360.0, start=90.0, spin=0.0, grow=0.3, ring=None, loop=False,
          flash=None, streaks=None):
    """Pieces thrown out from the centre to `radius` over the clip, shrinking and fading; an optional
    ring that widens behind them, a flash (colour, size) that blooms and dies in the first third, and
    streaks (colour, count) shot straight out along their own direction, quicker than the pieces."""
    children, tracks = [], []
    if flash:
        fc, fs = flash
        children.append(piece("Flash", "Glow", fc, 1, scale=r4(fs * 0.4)))
        tracks.append(track("Flash", "scale", [[0, [r4(fs * 0.4), r4(fs * 0.4)]], [r4(length * 0.15), [fs, fs]], [r4(length * 0.4), [r4(fs * 1.1), r4(fs * 1.1)]]], "smooth"))
        tracks.append(track("Flash", "alpha", [[0, 1], [r4(length * 0.15), 1], [r4(length * 0.4), 0]]))
    if streaks:
        sc, sn = streaks
        for i in range(sn):
            a = start + (spread * (i + 0.5) / sn if spread < 360 else 360.0 * (i + 0.25) / sn)
            rad_ = math.radians(a)
            p = "S%d" % i
            end = [r4(radius * 1.2 * math.cos(rad_)), r4(radius * 1.2 * math.sin(rad_) + rise * 0.5)]
            children.append(piece(p, "Streak", sc, 5, rotation=r4(a)))
            tracks.append(track(p, "position", [[0, [0, 0]], [r4(length * 0.6), end]], "smooth"))
            tracks.append(track(p, "scale", [[0, [1.2, 1.0]], [r4(length * 0.6), [0.3, 0.5]]]))
            tracks.append(track(p, "alpha", [[0, 1], [r4(length * 0.3), 1], [r4(length * 0.6), 0]]))
    for i in range(count):
        a = math.radians(start + (spread * (i + 0.5) / count if spread < 360 else 360.0 * i / count))
        rr = radius * (0.75 + 0.25 * ((i * 7) % 5) / 4)
        end = [r4(rr * math.cos(a)), r4(rr * math.sin(a) + rise)]
        p = "P%d" % i
        children.append(piece(p, sprite_name, color, 2 + i % 3, scale=size))
        tracks.append(track(p, "position", [[0, [0, 0]], [length, end]], "smooth"))
        tracks.append(track(p, "scale", [[0, [size, size]], [length, [r4(size * grow), r4(size * grow)]]]))
        tracks.append(track(p, "alpha", [[0, 1], [r4(length * 0.6), 1], [length, 0]]))
        if spin:
            tracks.append(track(p, "rotation", [[0, 0], [length, spin]]))
    if ring:
        rc, rs = ring
        children.insert(0, piece("Ring", "Ring", rc, 1, scale=0.2))
        tracks.append(track("Ring", "scale", [[0, [0.2, 0.2]], [length, [rs, rs]]], "smooth"))
        tracks.append(track("Ring", "alpha", [[0, 1], [length, 0]]))
    return children, [{"name": "play", "state": 0, "length": length, "loop": loop, "tracks": tracks}]

def hit_burst(hit, length, flash=0.9):
    """The hit of a blow, played hundreds of times at once in a crowded fight, so kept to two parts of
    two keyed values each: a flash that blooms and dies in the first third with streaks shot out of it
    ("{hit}_Flash"), and over it a ring that widens with sparks thrown out inside it ("{hit}_Burst"),
    fading after them."""
    children = [piece("Flash", hit + "_Flash", "#FFFFFF", 1, scale=r4(flash * 0.4)),
                piece("Burst", hit + "_Burst", "#FFFFFF", 2, scale=0.25)]
    tracks = [track("Flash", "scale", [[0, [r4(flash * 0.4), r4(flash * 0.4)]], [r4(length * 0.15), [flash, flash]], [r4(length * 0.4), [r4(flash * 1.1), r4(flash * 1.1)]]], "smooth"),
              track("Flash", "alpha", [[0, 1], [r4(length * 0.15), 1], [r4(length * 0.4), 0]]),
              track("Burst", "scale", [[0, [0.25, 0.25]], [length, [1.0, 1.0]]], "smooth"),
              track("Burst", "alpha", [[0, 1], [r4(length * 0.4), 1], [length, 0]])]
    return children, [{"name": "play", "state": 0, "length": length, "loop": False, "tracks": tracks}]

def orbit(sprite_name, color, count, radius, length, size=0.6, height=0.0):
    """Pieces circling a point for as long as the effect lasts (marks on a unit), at one steady alpha
    (0.8): marks loop on every afflicted unit of a crowded field, and the circling alone reads as the
    mark, so a pulse of its own per piece would double the tracks for little to see."""
    children, tracks = [], []
    steps = 8
    for i in range(count):
        p = "P%d" % i
        keys = []
        for s in range(steps + 1):
            a = 2 * math.pi * (s / steps + i / count)
            keys.append([r4(length * s / steps), [r4(radius * math.cos(a)), r4(height + 0.25 * radius * math.sin(a))]])
        children.append(piece(p, sprite_name, color + "CC", 2 + i, scale=size))
        tracks.append(track(p, "position", keys))
    return children, [{"name": "play", "state": 0, "length": length, "loop": True, "tracks": tracks}]

def rain(sprite_name, color, count, width, top, bottom, length, size=1.0, drift=0.0):
    """Pieces falling through a box of `width` from `top` to `bottom` and starting again at the top,
    each on its own phase, drifting sideways as they fall."""
    children, tracks = [], []
    for i in range(count):
        # Places and phases from two unrelated low-discrepancy sequences: spread evenly, yet with no
        # line through them (the same step for both drew the storm as one diagonal row).
        x = r4(-width / 2 + width * ((i * 0.6180340) % 1.0))
        phase = round((i * 0.7548777 + 0.31) % 1.0, 4)
        p = "P%d" % i
        k = r4(size * (0.6 + 0.7 * ((i * 0.5698403) % 1.0)))
        children.append(piece(p, sprite_name, color, 2 + i % 3, pos=(x, top), scale=k))
        y0 = r4(top - (top - bottom) * phase)
        x0 = r4(x + drift * phase)
        if phase == 0:
            keys = [[0, [x, top]], [length, [r4(x + drift), bottom]]]
        else:
            t1 = r4(length * (1 - phase))
            keys = [[0, [x0, y0]], [t1, [r4(x + drift), bottom]], [r4(t1 + 0.001), [x, top]], [length, [x0, y0]]]
        tracks.append(track(p, "position", keys))
        tracks.append(track(p, "rotation", [[0, 0], [length, 180]]))
    return children, [{"name": "play", "state": 0, "length": length, "loop": True, "tracks": tracks}]

def effect(name, kind, play_time, children, clips, fix=(0, 0), collider=None):
    write("Effect/Anim/" + name, {"parameter": "state", "entry": 0, "clips": clips})
    root = [{"type": kind, "playTime": play_time, "fixPos": [fix[0], fix[1]]}]
    if collider:
        size, offset = collider
        root.append({"type": "BoxCollider2D", "size": size, "offset": offset, "isTrigger": True})
    write("Effect/" + name, {"name": name, "components": root, "children": [{
        "name": "Particle",
        "components": [{"type": "EffectParticle"}, {"type": "SortingGroup", "sortingLayer": "Effect"},
                       {"type": "Animator", "controller": "Effect/Anim/" + name}],
        "children": children}]})

N, F, FO, UB = "ParticleNormal", "ParticleFollow", "ParticleFollowObj", "ParticleUnitBuff"
# Hits: a short spray where the blow lands, blue on enemies, red on the player's units.
effect("Hit_B", N, 0.35, *hit_burst("Hit_B", 0.3), fix=(0, 0.6))
effect("Hit_R", N, 0.35, *hit_burst("Hit_R", 0.3), fix=(0, 0.6))
# Summons: a rising ring of light at the spawn line, gold for the player, violet for the enemy.
effect("Summons_00", N, 0.8, *burst("Dot", "#FFE08A", 10, 0.7, 0.7, 0.8, rise=0.9, ring=("#FFF2C0", 1.8), flash=("#FFF2C0", 1.8)), fix=(0, 0.3))
effect("Summons_01", N, 0.8, *burst("Dot", "#C58CFF", 10, 0.7, 0.7, 0.8, rise=0.9, ring=("#E4CCFF", 1.8), flash=("#E4CCFF", 1.8)), fix=(0, 0.3))
# A soul leaving a fallen unit.
effect("Ghost", N, 1.2, [piece("Soul", "Ghost", "#E8F0FF", 3)],
       [{"name": "play", "state": 0, "length": 1.2, "loop": False, "tracks": [
           track("Soul", "position", [[0, [0, 0.3]], [1.2, [0.15, 1.6]]], "smooth"),
           track("Soul", "alpha", [[0, 0], [0.2, 0.9], [0.8, 0.9], [1.2, 0]])]}])
# Stones flying off a struck base, to either side.
effect("Base_Hit_L", N, 0.5, *burst("Smoke", "#B8AE9A", 7, 1.0, 0.45, 0.7, spread=140, start=110, rise=0.3, flash=("#FFE6C0", 1.1), streaks=("#E8DCC8", 4)), fix=(0, 1.5))
effect("Base_Hit_R", N, 0.5, *burst("Smoke", "#B8AE9A", 7, 1.0, 0.45, 0.7, spread=140, start=-70, rise=0.3, flash=("#FFE6C0", 1.1), streaks=("#E8DCC8", 4)), fix=(0, 1.5))
# Marks that stay on a unit while its effect runs.
effect("Haste", UB, 0, *orbit("Chevron", "#FFE45C", 3, 0.35, 0.6, height=0.3))
effect("Poison", UB, 0, *orbit("Drop", "#62E86A", 3, 0.3, 1.2, height=1.1))
effect("Slow", UB, 0, *orbit("Flake", "#B9C9FF", 3, 0.35, 1.6, height=0.2))
effect("Stun", F, 1.0, *orbit("Star", "#FFE45C", 3, 0.28, 0.8, size=0.25, height=0.1))
effect("Shaman_Heal", F, 0.9, *burst("Cross", "#7CF08A", 6, 0.5, 0.8, 0.8, rise=0.9, spread=120, start=30, flash=("#B8FFC0", 1.2)), fix=(0, 0.5))
# Projectile impacts.
effect("Ice_hit_S", N, 0.5, *burst("Shard", "#BFE8FF", 6, 0.5, 0.45, 0.8, spin=90, ring=("#E6F7FF", 1.0), flash=("#E6F7FF", 0.9), streaks=("#E6F7FF", 4)))
effect("Ice_hit_L", N, 0.7, *burst("Shard", "#BFE8FF", 10, 1.0, 0.6, 1.2, spin=120, ring=("#E6F7FF", 2.0), flash=("#E6F7FF", 1.6), streaks=("#E6F7FF", 6)))
effect("Warlock_ball_hit", N, 0.5, *burst("Spark", "#B77CFF", 8, 0.7, 0.45, 1.0, ring=("#E0C8FF", 1.4), flash=("#E0C8FF", 1.2), streaks=("#F0E0FF", 5)))
effect("Magic_hit_L", N, 0.7, *burst("Star", "#7FB4FF", 8, 1.0, 0.6, 0.35, spin=180, ring=("#D0E4FF", 2.0), flash=("#D0E4FF", 1.8), streaks=("#FFFFFF", 6)))
effect("Magic_hit_S", N, 0.5, *burst("Star", "#7FB4FF", 6, 0.5, 0.45, 0.25, spin=180, ring=("#D0E4FF", 1.0), flash=("#D0E4FF", 1.0), streaks=("#FFFFFF", 4)))
effect("RIFLEMAN_Shot", N, 0.2, [piece("Glow", "Glow", "#FFD080", 2, pos=(0.1, 0), scale=0.5), piece("Muzzle", "Flash", "#FFE9A8", 3)],
       [{"name": "play", "state": 0, "length": 0.2, "loop": False, "tracks": [
           track("Glow", "scale", [[0, [0.3, 0.3]], [0.06, [0.7, 0.7]], [0.2, [0.9, 0.9]]]),
           track("Glow", "alpha", [[0, 1], [0.06, 1], [0.2, 0]]),
           track("Muzzle", "scale", [[0, [0.6, 0.6]], [0.08, [1.2, 1.0]], [0.2, [0.8, 0.4]]]),
           track("Muzzle", "alpha", [[0, 1], [0.2, 0]])]}])
# A fallen base: smoke and debris (00), a big flash and shock ring (01).
effect("Tower_Die_00", N, 2.2, *burst("Smoke", "#6E6A64", 14, 2.2, 2.0, 1.6, rise=1.5, grow=1.8), fix=(0, 1.0))
effect("Tower_Die_01", N, 1.2, *burst("Spark", "#FFC46B", 12, 2.5, 1.0, 1.6, ring=("#FFE6B0", 5.0), flash=("#FFE6B0", 4.5), streaks=("#FFD08A", 10)), fix=(0, 1.2))
effect("HPDrain", F, 0.8, *burst("Dot", "#FF5A6E", 6, 0.6, 0.7, 0.6, rise=0.8, grow=0.1, flash=("#FF8A9A", 0.8)), fix=(0, 0.6))
# Player skills.
def whirlwind():
    """The funnel sways and turns its rings; dust puffs circle its foot, thrown out and drawn in."""
    children = [piece("Funnel", "Funnel", "#EEF6FF", 3)]
    tracks = [track("Funnel", "scale", [[0, [1, 1]], [0.25, [-0.92, 1.02]], [0.5, [1, 1]]]),
              track("Funnel", "rotation", [[0, -3], [0.25, 3], [0.5, -3]], "smooth")]
    steps, puffs = 8, 5
    for i in range(puffs):
        p = "Dust%d" % i
        keys = []
        for k in range(steps + 1):
            a = 2 * math.pi * (k / steps + i / puffs)
            rr = 0.55 + 0.15 * ((i * 3) % puffs) / puffs
            keys.append([r4(0.5 * k / steps), [r4(rr * math.cos(a)), r4(0.15 + 0.12 * math.sin(a))]])
        children.append(piece(p, "Smoke", "#CDBF9E", 2 if i % 2 else 4, scale=0.7 + 0.1 * (i % 3)))
        tracks.append(track(p, "position", keys))
        tracks.append(track(p, "alpha", [[0, 0.55], [0.25, 0.85], [0.5, 0.55]]))
    return children, [{"name": "play", "state": 0, "length": 0.5, "loop": True, "tracks": tracks}]

effect("Whirlwind", "ParticleWhirlwind", 0, *whirlwind(), collider=([1.2, 3.0], [0, 1.5]))
effect("Snowstorm", FO, 5.0, *rain("Flake", "#F2F8FF", 56, 20.0, 5.5, -4.0, 3.2, drift=-1.2))
effect("Giantizer", F, 1.2, *burst("Chevron", "#FFB347", 5, 0.6, 1.0, 1.0, rise=1.2, spread=60, start=60, grow=0.8, ring=("#FFD9A0", 1.6), flash=("#FFD9A0", 1.6)), fix=(0, 0.3))
effect("Contamination", N, 3.0, [piece("Fog", "Fog", "#9A4FB0", 1, pos=(0, -0.3))] + burst("Drop", "#B46CF0", 8, 0.6, 3.0, 1.0, rise=1.2, spread=60, start=60)[0],
       [{"name": "play", "state": 0, "length": 3.0, "loop": False, "tracks": [
           track("Fog", "alpha", [[0, 0], [0.4, 0.9], [2.4, 0.9], [3.0, 0]])]
         + burst("Drop", "#B46CF0", 8, 0.6, 3.0, 1.0, rise=1.2, spread=60, start=60)[1][0]["tracks"]}])
effect("Lightning", N, 0.45, [piece("Bolt", "Bolt", "#FFF6B0", 3), piece("Glow", "Glow", "#FFF6B0", 2, pos=(0, 0.2), scale=1.5)],
       [{"name": "play", "state": 0, "length": 0.45, "loop": False, "tracks": [
           track("Bolt", "alpha", [[0, 1], [0.08, 0.3], [0.14, 1], [0.45, 0]], "step"),
           track("Glow", "scale", [[0, [0.5, 0.5]], [0.45, [2.0, 2.0]]]),
           track("Glow", "alpha", [[0, 1], [0.45, 0]])]}])
# Towers.
effect("CANNONTOWER_Ready", N, 0.4, *burst("Smoke", "#D8D2C8", 5, 0.5, 0.35, 0.5, spread=80, start=-40, rise=0.2, flash=("#FFD08A", 0.7)), fix=(0.9, 1.65))
effect("CANNONTOWER_Hit", N, 0.6, *burst("Smoke", "#FFB060", 9, 0.9, 0.55, 0.9, rise=0.4, ring=("#FFE0B0", 1.8), flash=("#FFE0B0", 1.8), streaks=("#FFB060", 6)))
effect("COBRATOWER_Skill", N, 2.0, *burst("Drop", "#7BDC5A", 10, 1.6, 1.0, 1.2, spread=90, start=135, rise=0.4, grow=0.6, flash=("#B8F0A0", 0.8)), fix=(-0.5, 1.5))
effect("FROSTTOWER_Skill", N, 2.0, *burst("Shard", "#BFE8FF", 10, 1.6, 1.0, 1.2, spread=90, start=135, spin=180, flash=("#E6F7FF", 0.8), streaks=("#E6F7FF", 5)), fix=(-0.5, 1.5))
print("ok")
