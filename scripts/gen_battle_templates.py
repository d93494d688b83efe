#!/usr/bin/env python3
"""Writes the battle's unit, projectile, base and health-bar templates, their animator controllers and the
battle sprite sheet from the shipped unit table (attack clip length = atkAnimLength).

Each unit kind gets the component its attack needs: MELEE and MELEEWIDE kinds are UnitMelee (their clip
calls SetDamageMelee or SetDamageMeleeWide), the gunners are UnitGun (SetDamageGunRange), HEAL kinds are
UnitHealer and fire SHAMAN_BALL, every other RANGED or RANGEDWIDE kind is UnitRanged and fires the
projectile type named in PROJECTILE (ShotProjectile)."""
import json, math, os, sys

ROOT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources")
SHEET = "MultipleSprite/Battle/BattleUnits"

def write(path, doc):
    full = os.path.join(ROOT, path + ".json")
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")

OUT = "#2A1C12"
def r(x, y, w, h, fill, radius=None, stroke=OUT, sw=0.025):
    s = {"rect": [x, y, w, h], "fill": fill}
    if radius: s["radius"] = radius
    if stroke: s["stroke"] = stroke; s["strokeWidth"] = sw
    return s
def poly(pts, fill, stroke=OUT, sw=0.025):
    s = {"polygon": pts, "fill": fill}
    if stroke: s["stroke"] = stroke; s["strokeWidth"] = sw
    return s
def circ(cx, cy, rad, fill, stroke=OUT, sw=0.025):
    s = {"circle": [cx, cy, rad], "fill": fill}
    if stroke: s["stroke"] = stroke; s["strokeWidth"] = sw
    return s
def sprite(name, size, pivot, shapes):
    return {"name": name, "size": size, "pivot": pivot, "shapes": shapes}

W = "#FFFFFF"
steel = {"linear": [0, 0, 0.12, 0], "stops": [[0, "#E8EDF2"], [1, "#9AA3AD"]]}
wood = "#7A5230"
# ---- unit parts ----
# Every kind gets its own torso, head, hat, arms and legs with its colours painted in (no renderer tint):
# the battle tints whole units for poison, slow and hits and then resets them to white, which would wash
# out a tinted part.
def shade(c, k):
    """The colour c lightened (k > 0) or darkened (k < 0) by the fraction |k|; keeps an alpha suffix."""
    c = c.lstrip("#")
    a = c[6:] if len(c) == 8 else ""
    rgb = [int(c[i:i + 2], 16) for i in (0, 2, 4)]
    out = [round(v + (255 - v) * k) if k > 0 else round(v * (1 + k)) for v in rgb]
    return "#" + "".join("%02X" % max(0, min(255, v)) for v in out) + a

def vgrad(y0, y1, top, bottom):
    return {"linear": [0, y1, 0, y0], "stops": [[0, top], [1, bottom]]}

def part(name, box, shapes, joint=(0.0, 0.0)):
    """A sprite drawn in the part's own coordinates: `box` = (x0, y0, x1, y1) bounds the drawing and
    `joint` is the point that lands on the part's node; the sprite's size and pivot follow from both."""
    x0, y0, x1, y1 = box
    w, h = x1 - x0, y1 - y0
    px, py = (joint[0] - x0) / w, (joint[1] - y0) / h
    def mv(p):
        return [round(p[0] - x0, 4), round(p[1] - y0, 4)]
    def paint(f):
        if isinstance(f, dict):
            g = dict(f)
            if "linear" in g:
                a, b, c, d = g["linear"]; g["linear"] = mv([a, b]) + mv([c, d])
            else:
                a, b, c = g["radial"]; g["radial"] = mv([a, b]) + [c]
            return g
        return f
    out = []
    for s in shapes:
        s = dict(s)
        if "rect" in s:
            x, y, rw, rh = s["rect"]; s["rect"] = mv([x, y]) + [round(rw, 4), round(rh, 4)]
        elif "circle" in s:
            x, y, rr = s["circle"]; s["circle"] = mv([x, y]) + [round(rr, 4)]
        elif "ellipse" in s:
            x, y, rx, ry = s["ellipse"]; s["ellipse"] = mv([x, y]) + [round(rx, 4), round(ry, 4)]
        elif "polygon" in s:
            s["polygon"] = [mv(p) for p in s["polygon"]]
        elif "line" in s:
            s["line"] = [mv(p) for p in s["line"]]
        for k in ("fill", "stroke"):
            if k in s: s[k] = paint(s[k])
        out.append(s)
    return sprite(name, [round(w, 4), round(h, 4)], [round(px, 4), round(py, 4)], out)

def ell(cx, cy, rx, ry, fill, stroke=OUT, sw=0.025):
    s = {"ellipse": [cx, cy, rx, ry], "fill": fill}
    if stroke: s["stroke"] = stroke; s["strokeWidth"] = sw
    return s
def ln(pts, col, sw=0.02):
    return {"line": pts, "stroke": col, "strokeWidth": sw}
def glow(cx, cy, rr, col):
    return {"circle": [cx, cy, rr], "fill": {"radial": [cx, cy, rr], "stops": [[0, col], [0.35, col[:7] + "A0"], [1, col[:7] + "00"]]}}

RACE_SKIN = {"human": "#F1C7A0", "elf": "#F6DCBE", "skeleton": "#EAE4CE", "goblin": "#86B84A", "orc": "#6C9A44",
             "undead": "#A8A2BC", "mummy": "#D8C89C", "zombie": "#8FA57A", "puppet": "#E6DCCB"}

def head_shapes(race, hair, eye):
    """A head of the race facing right, drawn around its centre (the head node)."""
    sk = RACE_SKIN[race]; dk = shade(sk, -0.25)
    s = []
    if race in ("human", "elf", "puppet"):
        if race == "elf":
            s.append(poly([[-0.1, 0.02], [-0.28, 0.12], [-0.08, 0.1]], sk))
        s.append(circ(0, 0, 0.18, vgrad(-0.18, 0.18, shade(sk, 0.15), dk)))
        s.append(ell(-0.07, -0.01, 0.035, 0.05, dk, None))                     # ear
        if hair:
            s.append(poly([[-0.19, 0.0], [-0.17, 0.11], [-0.08, 0.18], [0.06, 0.19], [0.16, 0.12], [0.18, 0.06],
                           [0.06, 0.08], [-0.04, 0.05], [-0.1, -0.06], [-0.17, -0.1]], hair))
        s.append(ell(0.09, 0.02, 0.04, 0.045, "#FFFFFF", OUT, 0.012))
        s.append(circ(0.105, 0.018, 0.022, eye or "#1A1410", None))
        s.append(poly([[0.16, 0.0], [0.205, -0.04], [0.16, -0.05]], dk, None))       # nose
        s.append(ln([[0.08, -0.1], [0.14, -0.09]], shade(sk, -0.5), 0.015))
        if race == "puppet":
            s.append(ln([[-0.02, 0.12], [0.02, -0.16]], "#5A2A2A", 0.012))
            for y in (0.08, 0.0, -0.08): s.append(ln([[-0.03, y], [0.04, y - 0.01]], "#5A2A2A", 0.01))
            s.append(ln([[0.05, -0.07], [0.15, -0.12]], "#8A1A1A", 0.018))
    elif race == "goblin":
        s.append(poly([[-0.08, 0.04], [-0.34, 0.14], [-0.1, -0.04]], shade(sk, -0.1)))
        s.append(circ(0, -0.01, 0.16, vgrad(-0.17, 0.15, shade(sk, 0.15), dk)))
        s.append(poly([[0.06, 0.05], [0.3, 0.12], [0.1, -0.02]], sk))               # front ear
        s.append(poly([[0.12, 0.0], [0.27, -0.07], [0.12, -0.07]], shade(sk, -0.1)))   # long nose
        s.append(ell(0.07, 0.04, 0.04, 0.035, "#F4E25A", OUT, 0.012))
        s.append(circ(0.085, 0.04, 0.015, "#1A1410", None))
        s.append(ln([[0.0, 0.09], [0.11, 0.07]], shade(sk, -0.5), 0.02))
        s.append(poly([[0.03, -0.11], [0.14, -0.1], [0.12, -0.13], [0.09, -0.11], [0.06, -0.135]], "#FFF8E0", OUT, 0.01))
    elif race == "orc":
        s.append(r(-0.2, -0.17, 0.4, 0.35, vgrad(-0.17, 0.18, shade(sk, 0.12), dk), 0.15))
        s.append(ell(-0.1, 0.0, 0.04, 0.06, dk, None))
        s.append(r(-0.02, -0.2, 0.24, 0.14, shade(sk, -0.12), 0.06))                 # jaw
        s.append(poly([[0.04, -0.08], [0.07, 0.0], [0.1, -0.08]], "#F4EEDC", OUT, 0.01))
        s.append(poly([[0.14, -0.08], [0.17, 0.01], [0.2, -0.08]], "#F4EEDC", OUT, 0.01))
        s.append(poly([[0.02, 0.08], [0.2, 0.06], [0.2, 0.03], [0.04, 0.04]], shade(sk, -0.55), None))   # brow
        s.append(circ(0.12, 0.01, 0.022, eye or "#E0402A", None))
        s.append(poly([[0.18, 0.0], [0.23, -0.04], [0.19, -0.06]], dk, None))
        if hair:
            s.append(poly([[-0.16, 0.14], [-0.05, 0.22], [0.08, 0.2], [0.04, 0.16], [-0.12, 0.1]], hair))
    elif race in ("skeleton", "undead"):
        eyec = eye or ("#1A1410" if race == "skeleton" else "#7CF0FF")
        s.append(circ(0, 0.02, 0.17, vgrad(-0.15, 0.19, shade(sk, 0.12), shade(sk, -0.2))))
        s.append(r(0.0, -0.18, 0.16, 0.11, shade(sk, -0.08), 0.04))                   # jaw
        for x in (0.03, 0.07, 0.11): s.append(ln([[x, -0.1], [x, -0.15]], "#3A3028", 0.012))
        s.append(ell(0.09, 0.02, 0.045, 0.05, "#1A1410", None))
        s.append(poly([[0.15, -0.03], [0.17, -0.07], [0.13, -0.07]], "#1A1410", None))
        if race == "undead":
            s.append(glow(0.09, 0.02, 0.07, eyec + "FF"))
        s.append(circ(0.095, 0.02, 0.016, eyec if race == "undead" else "#3A3028", None))
        s.append(ln([[-0.06, 0.17], [-0.02, 0.1], [-0.05, 0.05]], "#6A6050", 0.012))
    elif race == "mummy":
        s.append(circ(0, 0.0, 0.18, vgrad(-0.18, 0.18, shade(sk, 0.1), shade(sk, -0.2))))
        for i, y in enumerate((-0.12, -0.06, 0.0, 0.06, 0.12)):
            s.append(ln([[-0.17, y + 0.03 * (i % 2)], [0.17, y - 0.02]], shade(sk, -0.35), 0.014))
        s.append(r(0.02, 0.0, 0.16, 0.06, "#2A2018", 0.02, None))
        s.append(glow(0.1, 0.03, 0.06, "#FFD34AFF"))
        s.append(circ(0.1, 0.03, 0.015, "#FFF2A0", None))
        s.append(poly([[-0.15, -0.1], [-0.3, -0.2], [-0.26, -0.14], [-0.14, -0.05]], shade(sk, -0.1)))   # loose strip
    elif race == "zombie":
        s.append(circ(0, 0, 0.18, vgrad(-0.18, 0.18, shade(sk, 0.1), shade(sk, -0.25))))
        s.append(poly([[-0.14, 0.11], [-0.04, 0.18], [0.04, 0.12], [-0.06, 0.08]], "#C98A8A", OUT, 0.012))  # brain
        s.append(ell(0.09, 0.03, 0.05, 0.055, "#F4F0C0", OUT, 0.012))
        s.append(circ(0.1, 0.02, 0.016, "#1A1410", None))
        s.append(ln([[-0.04, -0.02], [0.0, -0.14]], "#3A2A2A", 0.012))
        for y in (-0.05, -0.09): s.append(ln([[-0.04, y], [0.02, y - 0.01]], "#3A2A2A", 0.01))
        s.append(poly([[0.06, -0.1], [0.17, -0.08], [0.15, -0.13], [0.07, -0.14]], "#3A1A1A", None))
        s.append(r(0.09, -0.115, 0.025, 0.03, "#F4EEDC", None, None))
    return s

def hat_shapes(hat, c, c2):
    """Head gear, in head coordinates (the hat node sits 0.12 above the head's centre)."""
    if hat == "helmet":
        return [poly([[-0.21, -0.02], [-0.2, 0.1], [-0.1, 0.2], [0.08, 0.2], [0.19, 0.1], [0.2, -0.02], [0.14, -0.02], [0.13, 0.04], [-0.13, 0.04]],
                     vgrad(-0.02, 0.2, shade(c, 0.4), shade(c, -0.3))),
                r(-0.21, -0.02, 0.42, 0.05, shade(c, -0.2), 0.02),
                r(0.13, -0.16, 0.035, 0.2, shade(c, -0.1), 0.015),
                ln([[-0.06, 0.17], [0.1, 0.16]], "#FFFFFF90", 0.02)]
    if hat == "plume":
        return hat_shapes("helmet", c, c2) + [poly([[-0.02, 0.19], [-0.16, 0.34], [-0.3, 0.3], [-0.2, 0.24], [-0.12, 0.17]], c2)]
    if hat == "greathelm":
        return [r(-0.2, -0.2, 0.4, 0.4, vgrad(-0.2, 0.2, shade(c, 0.35), shade(c, -0.35)), 0.1),
                r(0.05, -0.05, 0.15, 0.035, "#1A1410", None, None), r(0.05, -0.12, 0.15, 0.02, "#1A1410", None, None),
                r(-0.02, 0.12, 0.04, 0.1, c2, 0.02), ln([[-0.12, 0.14], [0.06, 0.15]], "#FFFFFF90", 0.02)]
    if hat == "hood":
        return [poly([[-0.25, -0.3], [-0.24, 0.04], [-0.1, 0.2], [0.06, 0.22], [0.2, 0.12], [0.24, 0.0], [0.16, -0.02], [0.1, 0.08], [-0.02, 0.1],
                      [-0.12, 0.0], [-0.14, -0.3]], vgrad(-0.3, 0.22, shade(c, 0.15), shade(c, -0.3))),
                ln([[0.16, -0.02], [0.1, 0.08], [-0.02, 0.1]], shade(c, -0.5), 0.02)]
    if hat == "wizard":
        return [poly([[-0.22, 0.0], [0.22, 0.0], [0.06, 0.3], [-0.14, 0.52], [-0.06, 0.28]], vgrad(0, 0.5, shade(c, 0.2), shade(c, -0.25))),
                ell(0, 0.0, 0.27, 0.05, shade(c, -0.15)), r(-0.2, 0.03, 0.4, 0.05, c2, 0.02, None),
                poly(star_pts(5, 0.05, 0.02, -0.14, 0.53), "#FFE27A", OUT, 0.01)]
    if hat == "horned":
        return [r(-0.2, -0.02, 0.4, 0.18, vgrad(-0.02, 0.16, shade(c, 0.3), shade(c, -0.3)), 0.09),
                r(-0.2, -0.03, 0.4, 0.05, shade(c, -0.25), 0.02),
                poly([[-0.16, 0.08], [-0.34, 0.18], [-0.32, 0.38], [-0.26, 0.2], [-0.12, 0.14]], "#F0E6CC"),
                poly([[0.14, 0.08], [0.3, 0.16], [0.34, 0.36], [0.24, 0.2], [0.1, 0.14]], "#F0E6CC")]
    if hat == "crown":
        return [poly([[-0.17, -0.02], [0.17, -0.02], [0.2, 0.2], [0.1, 0.09], [0.0, 0.24], [-0.1, 0.09], [-0.2, 0.2]],
                     vgrad(-0.02, 0.24, "#FFE98A", "#C08A1E")),
                circ(0.0, 0.05, 0.03, c2, OUT, 0.01), circ(-0.12, 0.04, 0.02, "#4FC3F7", None), circ(0.12, 0.04, 0.02, "#4FC3F7", None)]
    if hat == "bandana":
        return [poly([[-0.18, 0.06], [-0.14, 0.15], [0.15, 0.15], [0.18, 0.07]], c),
                poly([[-0.17, 0.1], [-0.32, 0.04], [-0.3, 0.14]], shade(c, -0.15)),
                poly([[-0.17, 0.08], [-0.3, -0.04], [-0.24, -0.04]], shade(c, -0.15)),
                ln([[-0.14, 0.11], [0.16, 0.11]], shade(c, 0.3), 0.015)]
    if hat == "cap":
        return [poly([[-0.19, -0.04], [-0.12, 0.12], [0.08, 0.14], [0.19, 0.0], [0.3, -0.04]], vgrad(-0.04, 0.14, shade(c, 0.2), shade(c, -0.25)))]
    if hat == "cowl":  # a bone-crested cowl of the undead priests
        return hat_shapes("hood", c, c2) + [poly([[-0.05, 0.2], [0.02, 0.36], [0.08, 0.2]], c2)]
    if hat == "spikes":  # an iron cap with spikes
        return [r(-0.2, -0.02, 0.4, 0.15, vgrad(-0.02, 0.13, shade(c, 0.3), shade(c, -0.3)), 0.07)] + \
               [poly([[x - 0.04, 0.12], [x, 0.26], [x + 0.04, 0.12]], shade(c, 0.2)) for x in (-0.12, 0.0, 0.12)]
    sys.exit("unknown hat " + hat)

def star_pts(n, r0, r1, cx, cy):
    import math
    pts = []
    for i in range(2 * n):
        a = math.pi / 2 + i * math.pi / n
        rr = r0 if i % 2 == 0 else r1
        pts.append([round(cx + rr * math.cos(a), 4), round(cy + rr * math.sin(a), 4)])
    return pts

def torso_shapes(outfit, c, trim, race, big):
    """The body from the hips (0, 0) up to the shoulders (0.52), facing right. Clothed bodies start with
    a plain fill of the main colour under the shaded one: the unit icons take a body's colour from its
    first plain fill."""
    s = torso_layers(outfit, c, trim, race, big)
    if outfit != "bones":
        s.insert(0, {k: v for k, v in s[0].items() if k not in ("stroke", "strokeWidth", "fill")} | {"fill": c})
    return s

def torso_layers(outfit, c, trim, race, big):
    sk = RACE_SKIN[race]
    wide = 0.26 if big else 0.23
    if outfit == "bones":
        s = [r(-0.03, 0.02, 0.06, 0.48, sk, 0.02)]
        for i, y in enumerate((0.42, 0.34, 0.26, 0.18)):
            w = 0.18 - 0.02 * i
            s.append({"line": [[-w, y - 0.04], [-w * 0.6, y + 0.02], [w * 0.6, y + 0.02], [w, y - 0.04]], "stroke": OUT, "strokeWidth": 0.06})
            s.append({"line": [[-w, y - 0.04], [-w * 0.6, y + 0.02], [w * 0.6, y + 0.02], [w, y - 0.04]], "stroke": sk, "strokeWidth": 0.035})
        s.append(ell(0, 0.03, 0.15, 0.06, sk))
        s.append(r(-0.2, 0.44, 0.4, 0.06, sk, 0.03))
        if c: s.insert(0, poly([[-0.2, 0.5], [0.2, 0.5], [0.24, -0.02], [0.1, 0.04], [0.0, -0.05], [-0.12, 0.04], [-0.24, -0.02]], c + "C0"))
        return s
    body = vgrad(0, 0.52, shade(c, 0.2), shade(c, -0.25))
    if outfit == "robe":
        s = [poly([[-0.2, 0.52], [0.2, 0.52], [0.27, -0.28], [0.12, -0.25], [0.0, -0.29], [-0.13, -0.25], [-0.27, -0.28]], vgrad(-0.28, 0.52, shade(c, 0.15), shade(c, -0.35))),
             poly([[0.02, 0.5], [0.08, 0.5], [0.13, -0.26], [0.05, -0.27]], trim, None),
             poly([[-0.27, -0.28], [-0.13, -0.25], [0.0, -0.29], [0.12, -0.25], [0.27, -0.28], [0.26, -0.22], [-0.26, -0.22]], trim, None),
             r(-0.21, 0.08, 0.42, 0.06, shade(trim, -0.2), 0.02),
             poly([[-0.06, 0.52], [0.1, 0.52], [0.02, 0.4]], shade(c, -0.45), None)]
        return s
    s = [r(-wide, 0.0, 2 * wide, 0.52, body, 0.12)]
    if outfit == "tunic":
        s += [poly([[-0.03, 0.52], [0.12, 0.52], [0.05, 0.38]], shade(c, -0.45), None),
              r(-wide + 0.01, 0.07, 2 * wide - 0.02, 0.07, trim, 0.02), r(0.08, 0.065, 0.07, 0.08, "#E0B848", 0.015, OUT, 0.012)]
    elif outfit == "leather":
        s += [poly([[-0.2, 0.46], [-0.12, 0.5], [0.2, 0.1], [0.12, 0.06]], shade(trim, -0.1), OUT, 0.015),
              r(-wide + 0.01, 0.07, 2 * wide - 0.02, 0.07, trim, 0.02), circ(0.04, 0.29, 0.025, "#C8CCD2", OUT, 0.01)]
    elif outfit in ("armor", "heavy"):
        steelc = trim
        s = [r(-wide, 0.0, 2 * wide, 0.52, body, 0.12),
             r(-wide + 0.03, 0.12, 2 * wide - 0.06, 0.4, vgrad(0.12, 0.52, shade(steelc, 0.45), shade(steelc, -0.3)), 0.1),
             ln([[-0.02, 0.46], [0.1, 0.4]], "#FFFFFFA0", 0.025),
             poly([[-0.08, 0.12], [0.1, 0.12], [0.08, 0.0], [0.01, -0.06], [-0.06, 0.0]], c),
             r(-wide + 0.01, 0.08, 2 * wide - 0.02, 0.06, shade(c, -0.4), 0.02)]
        if outfit == "heavy":
            s += [ell(-0.16, 0.46, 0.14, 0.1, vgrad(0.36, 0.56, shade(steelc, 0.4), shade(steelc, -0.3))),
                  ell(0.17, 0.46, 0.14, 0.1, vgrad(0.36, 0.56, shade(steelc, 0.4), shade(steelc, -0.3)))]
            for x in (-0.2, 0.0, 0.2): s.append(circ(x, 0.49, 0.015, "#E8E0C8", None))
    elif outfit == "rags":
        s = [poly([[-wide, 0.5], [wide, 0.5], [wide + 0.02, 0.06], [0.16, -0.04], [0.08, 0.06], [-0.02, -0.06], [-0.1, 0.05], [-0.18, -0.05], [-wide - 0.02, 0.06]],
                  body)]
        if race == "mummy":
            for i, y in enumerate((0.42, 0.32, 0.22, 0.12)):
                s.append(ln([[-wide + 0.02, y + 0.03 * (i % 2)], [wide - 0.02, y - 0.03]], shade(c, -0.35), 0.016))
        else:
            s += [ln([[0.05, 0.45], [0.1, 0.3], [0.04, 0.2]], shade(c, -0.45), 0.015), r(-0.12, 0.18, 0.07, 0.07, shade(c, 0.3), 0.01, OUT, 0.012)]
        s.append(r(-wide + 0.02, 0.1, 2 * wide - 0.04, 0.05, shade(trim, -0.1), 0.02))
    else:
        sys.exit("unknown outfit " + outfit)
    return s

def arm_shapes(sleeve, hand, armored, bones, big):
    """An arm hanging from the shoulder joint (0, 0) to the hand at 0.32 below."""
    w = 0.13 if big else 0.11
    if bones:
        return [r(-0.025, -0.3, 0.05, 0.3, hand, 0.02), circ(0, -0.15, 0.03, hand, OUT, 0.015), circ(0, -0.32, 0.05, hand)]
    s = [r(-w / 2, -0.3, w, 0.34, vgrad(-0.3, 0.04, shade(sleeve, 0.15), shade(sleeve, -0.25)), w / 2)]
    if armored:
        s.append(ell(0, -0.02, w * 0.75, 0.07, vgrad(-0.09, 0.05, shade(armored, 0.4), shade(armored, -0.25))))
        s.append(r(-w / 2 - 0.005, -0.26, w + 0.01, 0.07, shade(armored, -0.1), 0.02))
    s.append(circ(0, -0.32, 0.055 if not big else 0.065, hand))
    return s

def leg_shapes(trouser, boot, bones, robe):
    """A leg from the hip joint (0, 0) down to the sole at 0.42 below."""
    if bones:
        return [r(-0.025, -0.38, 0.05, 0.38, trouser, 0.02), circ(0, -0.2, 0.03, trouser, OUT, 0.015), r(-0.06, -0.42, 0.13, 0.05, trouser, 0.02)]
    s = [r(-0.075, -0.34, 0.15, 0.36, vgrad(-0.34, 0.02, shade(trouser, 0.1), shade(trouser, -0.3)), 0.06)]
    s.append(r(-0.085, -0.42, 0.2, 0.13, vgrad(-0.42, -0.29, shade(boot, 0.2), shade(boot, -0.3)), 0.045))
    s.append(r(-0.085, -0.33, 0.17, 0.03, shade(boot, 0.35), 0.01, None))
    return s

def cape_shape(c):
    return [poly([[-0.18, 0.52], [0.06, 0.52], [-0.02, -0.1], [-0.16, -0.26], [-0.3, -0.18], [-0.34, -0.02]], vgrad(-0.26, 0.52, shade(c, 0.1), shade(c, -0.4)))]

def shield_shapes(c, trim):
    return [poly([[-0.16, 0.12], [0.16, 0.12], [0.15, -0.12], [0.0, -0.28], [-0.15, -0.12]], vgrad(-0.28, 0.12, shade(c, 0.3), shade(c, -0.3)), OUT, 0.03),
            poly([[-0.12, 0.09], [0.12, 0.09], [0.11, -0.1], [0.0, -0.22], [-0.11, -0.1]], "none", trim, 0.025),
            r(-0.02, -0.2, 0.04, 0.28, trim, None, None), r(-0.11, -0.03, 0.22, 0.04, trim, None, None)]

def aura_shapes(c):
    return [{"ellipse": [0, 0.7, 0.62, 0.85], "fill": {"radial": [0, 0.7, 0.85], "stops": [[0, c + "70"], [0.6, c + "30"], [1, c + "00"]]}}]
# ---- looks ----
# kind: race, outfit, body colour, trim / armour colour, head gear, gear colour, gear accent, weapon,
#       trouser colour, boot colour, scale, extras (cape, shield, boss aura), hair colour
STEEL = "#A9B4C0"; IRON = "#6E767F"; GOLD = "#D9A93A"; BRONZE = "#B07A3A"; BONEC = "#EAE4CE"
def L(race, outfit, main, trim, hat, hatc, hatc2, weapon, legs, boots, scale=1.0, hair="#5A3A22", cape=None, shield=None, aura=None, eye=None):
    return dict(race=race, outfit=outfit, main=main, trim=trim, hat=hat, hatc=hatc, hatc2=hatc2, weapon=weapon, legs=legs,
                boots=boots, scale=scale, hair=hair, cape=cape, shield=shield, aura=aura, eye=eye)
LOOK = {
 # the player's army: humans and elves, brighter and cleaner the dearer they are
 "PEASANT": L("human", "tunic", "#A67C52", "#5A3A22", "bandana", "#B03A2E", None, "WeaponAxe", "#6B4E31", "#3B2A1E", hair="#7A4A22"),
 "GUARD": L("human", "armor", "#4F78B0", STEEL, "helmet", STEEL, None, "WeaponSpear", "#3C4C66", "#3B2A1E", shield=("#4F78B0", "#E8D27A")),
 "SWORDMAN": L("human", "leather", "#3F6FB8", "#6B4A2A", "helmet", STEEL, None, "WeaponSword", "#34445E", "#3B2A1E"),
 "ARCHER": L("human", "leather", "#4E8A4A", "#6B4A2A", "hood", "#3F7A3A", None, "WeaponBow", "#3B4A32", "#4A3322"),
 "ASSASSIN": L("human", "leather", "#3A3848", "#24222C", "hood", "#2A2834", None, "WeaponDagger", "#25232E", "#1A1820", eye="#C0392B"),
 "KNIGHT": L("human", "armor", "#3A6FB0", STEEL, "plume", STEEL, "#C0392B", "WeaponSword", "#5E6670", "#3C4048", 1.05, shield=("#3A6FB0", GOLD)),
 "MAGE": L("human", "robe", "#5A3FA8", GOLD, "wizard", "#4B3A8C", GOLD, "WeaponStaff", "#35295E", "#2A1E44", hair="#D8D0C0"),
 "HEALER": L("human", "robe", "#F2ECDC", "#5FB86A", "hood", "#E6DEC8", None, "WeaponStaffHeal", "#BBAE92", "#8A7A5A", hair="#E8C46A"),
 "SPEARMAN": L("human", "armor", "#6C8FC4", STEEL, "helmet", STEEL, None, "WeaponSpear", "#3C4C66", "#3B2A1E"),
 "WARLORD": L("human", "heavy", "#A33A2E", "#8A8F96", "horned", "#6B5A48", None, "WeaponGreatSword", "#4A2420", "#2A1A14", 1.2, hair="#8A3A1A", cape="#A33A2E"),
 "THIEF": L("human", "leather", "#5C4A3A", "#3A2E24", "bandana", "#3E5A3A", None, "WeaponDagger", "#3A2E24", "#2A201A"),
 "RANGER": L("human", "leather", "#3F6E3A", "#6B4A2A", "hood", "#2F5A2C", None, "WeaponLongBow", "#2E4A2A", "#4A3322", cape="#2F5A2C"),
 "WIZARD": L("human", "robe", "#2F5FA0", "#BFE8FF", "wizard", "#2A5590", "#BFE8FF", "WeaponStaffIce", "#253E66", "#1A2A44", hair="#E8E8F0"),
 "ELVENKNIGHT": L("elf", "armor", "#5FA85A", "#D8E4C8", "plume", "#D8E4C8", "#5FA85A", "WeaponElvenSword", "#3E6A3A", "#5A4A2A", 1.05, hair="#F2D27A", cape="#3E8A3A"),
 "ELVENSPEARMAN": L("elf", "armor", "#4E9A52", "#D8E4C8", "helmet", "#D8E4C8", None, "WeaponGlaive", "#3E6A3A", "#5A4A2A", 1.05, hair="#F2D27A"),
 "RIFLEMAN": L("human", "leather", "#6E6A4E", "#4A3A24", "cap", "#4E5A3A", None, "WeaponGun", "#44422F", "#2A2418"),
 "HAMMERMAN": L("human", "heavy", "#8A6E4E", "#8A8F96", "spikes", IRON, None, "WeaponHammer", "#54432F", "#2A201A", 1.1, hair="#B0602A"),
 "IRONKNIGHT": L("human", "heavy", "#5E6670", "#8E98A4", "greathelm", IRON, "#C0392B", "WeaponMace", "#4F565E", "#2E3238", 1.15, shield=("#5E6670", "#C9CED4")),
 "HUNTRESS": L("elf", "leather", "#8A4E6A", "#5A3345", "hood", "#7A3E5A", None, "WeaponBow", "#5A3345", "#3A2230", hair="#E8B04A"),
 "ARCANEMASTER": L("human", "robe", "#7A2F8C", "#FFE27A", "wizard", "#6A2A7C", "#FFE27A", "WeaponStaffStorm", "#4E1F5A", "#2E1236", 1.05, hair="#D8D0C0"),
 "BLOODYDANCER": L("human", "leather", "#A8242E", "#5E141A", "bandana", "#1A1A1A", None, "WeaponTwinBlades", "#5E141A", "#2A0A0E", hair="#1A1410"),
 "WARLOCK": L("human", "robe", "#3A2448", "#B46CF0", "hood", "#2A1838", None, "WeaponStaffStorm", "#241630", "#140C1C", eye="#B46CF0"),
 "CENTURION": L("human", "heavy", "#B0302A", GOLD, "plume", GOLD, "#C0392B", "WeaponGreatSword", "#7A5E26", "#4A3418", 1.2, cape="#B0302A", shield=("#B0302A", GOLD)),
 "WINDSNIPER": L("elf", "leather", "#5FB7A8", "#2E6A60", "hood", "#3E8A7C", None, "WeaponLongBow", "#2E6A60", "#1E4A42", hair="#F4F0E0", cape="#8FE0D0"),
 "ARCANELORD": L("human", "robe", "#5A2F9C", GOLD, "crown", GOLD, "#C0392B", "WeaponStaffStorm", "#3A1E66", "#24123E", 1.2, hair="#F0F0F0", cape="#3A1E66"),
 "BLOODYACROBAT": L("human", "leather", "#C23A3A", "#6E1F1F", "bandana", "#F2D15C", None, "WeaponTwinBlades", "#6E1F1F", "#3A0E0E", hair="#F2D15C"),
 "ARCHWARLOCK": L("human", "robe", "#2A1838", "#E05AF0", "wizard", "#201030", "#E05AF0", "WeaponStaffStorm", "#1A0E24", "#0E0814", 1.05, eye="#E05AF0"),
 "DESTROYER": L("human", "heavy", "#4A4A52", "#7C7F88", "horned", "#3A3A40", None, "WeaponGreatAxe", "#2A2A30", "#18181C", 1.25, hair="#1A1410", cape="#6A1A1A"),
 # the enemies, by race
 "SKELETONPAWN": L("skeleton", "bones", None, None, None, None, None, "WeaponRustySword", BONEC, BONEC),
 "SKELETONARCHER": L("skeleton", "bones", "#5A4A3A", None, "hood", "#4A3E34", None, "WeaponBow", BONEC, BONEC),
 "GOBLINGUARD": L("goblin", "leather", "#6E5A3A", "#4A3C26", "helmet", "#8A7A5A", None, "WeaponSpear", "#4A3C26", "#2A2016", 0.9, shield=("#6E5A3A", "#A08A5A")),
 "GOBLINTHIEF": L("goblin", "rags", "#5A4A3A", "#3A2E24", "bandana", "#7A2A2A", None, "WeaponDagger", "#3A2E24", "#2A2016", 0.9),
 "ORCWARRIOR": L("orc", "leather", "#6E4A32", "#3E2A1C", "horned", "#5A4A3A", None, "WeaponAxe", "#3E2A1C", "#241810", 1.05, hair="#1A1410"),
 "ORCMAGE": L("orc", "robe", "#8A3A2E", "#E0A040", "wizard", "#6A2A22", "#E0A040", "WeaponStaff", "#4E211A", "#2A120E", hair=None),
 "ORCSHAMAN": L("orc", "robe", "#8A6A3A", "#7FE08A", "horned", "#6A5030", None, "WeaponStaffHeal", "#4E3C21", "#2A2012", hair=None),
 "ORCSPEARMAN": L("orc", "armor", "#6E4A32", "#8A8F96", "helmet", "#7C8590", None, "WeaponSpear", "#3E2A1C", "#241810", 1.05),
 "ORCRANGER": L("orc", "leather", "#5A6E32", "#3A4A1E", "hood", "#4A5A2A", None, "WeaponBow", "#3A4A1E", "#241810"),
 "ORCTWOHANDED": L("orc", "rags", "#6E3A2A", "#3E1F16", "spikes", "#5E5A54", None, "WeaponGreatAxe", "#3E1F16", "#241810", 1.1),
 "ORCHEAVYARMED": L("orc", "heavy", "#5E4A3A", "#7C8590", "greathelm", "#6E767F", "#8A2A1A", "WeaponMace", "#4F565E", "#2E3238", 1.15, shield=("#5E4A3A", "#9AA3AD")),
 "UNDEADKNIGHT": L("undead", "armor", "#4E466E", "#6E6A7C", "helmet", "#5E5A6C", None, "WeaponRustySword", "#3E3848", "#24202C", 1.05, shield=("#3E3858", "#8A82A0")),
 "UNDEADWARLORD": L("undead", "heavy", "#4A3E5E", "#6E6A7C", "horned", "#3E3848", None, "WeaponGreatSword", "#2E2640", "#1A1624", 1.15, cape="#3A2A4A"),
 "UNDEADTHIEF": L("undead", "rags", "#3E3848", "#25222E", "hood", "#2E2A38", None, "WeaponDagger", "#25222E", "#16141C"),
 "UNDEADWIZARD": L("undead", "robe", "#3E2A5E", "#7CF0FF", "wizard", "#2E1E4A", "#7CF0FF", "WeaponStaffIce", "#261A3A", "#16101E"),
 "UNDEADRIFLEMAN": L("undead", "leather", "#4E4A3A", "#2E2C22", "cap", "#3A3828", None, "WeaponGun", "#2E2C22", "#1A1812"),
 "MUMMY": L("mummy", "rags", "#D8C89C", "#A8986C", None, None, None, "WeaponClaw", "#C8B88C", "#A8986C"),
 # bosses: bigger, heavier gear and a glow of their own
 "GOBLINGUARDBIG": L("goblin", "armor", "#6E5A3A", "#9AA3AD", "spikes", "#8A7A5A", None, "WeaponSpear", "#4A3C26", "#2A2016", 1.4, shield=("#7A2A2A", "#E0B040"), aura="#E0B040"),
 "ORCWARRIORBIG": L("orc", "heavy", "#6E4A32", "#8A8F96", "horned", "#5A4A3A", None, "WeaponGreatAxe", "#3E2A1C", "#241810", 1.45, hair="#1A1410", cape="#7A2A1A", aura="#E0502A"),
 "UNDEADKNIGHTBIG": L("undead", "heavy", "#4E466E", "#7E7A8C", "plume", "#5E5A6C", "#7CF0FF", "WeaponGreatSword", "#3E3848", "#24202C", 1.45, cape="#2A2440", aura="#7CF0FF"),
 "UNDEADWIZARDBIG": L("undead", "robe", "#3E2A5E", "#7CF0FF", "wizard", "#2E1E4A", "#7CF0FF", "WeaponStaffIce", "#261A3A", "#16101E", 1.4, cape="#2E1E4A", aura="#5FB7F0"),
 "MUMMYBIG": L("mummy", "rags", "#D8C89C", GOLD, "crown", GOLD, "#2A8AC0", "WeaponClaw", "#C8B88C", "#A8986C", 1.45, aura="#F2D15C"),
 "ORCTWOHANDEDBIG": L("orc", "heavy", "#6E3A2A", "#5E5A54", "spikes", "#5E5A54", None, "WeaponGreatAxe", "#3E1F16", "#241810", 1.5, cape="#4A1A10", aura="#E0502A"),
 "HEADCRACKED": L("zombie", "heavy", "#4A4A52", "#6A6E60", "horned", "#4A4A40", None, "WeaponHammer", "#2A2A30", "#18181C", 1.5, aura="#8AE05A"),
 "ORCZOMBIE": L("zombie", "rags", "#5E6E4A", "#3A4A2E", None, None, None, "WeaponClaw", "#3A4A2E", "#24301C", 1.5, aura="#8AE05A"),
 "PUPPETKILLER": L("puppet", "leather", "#2A2A36", "#8A1A1A", "hood", "#1E1E28", None, "WeaponTwinBlades", "#1A1A22", "#0E0E14", 1.3, eye="#C0392B", aura="#C0392B"),
 "UNDEADPRIEST": L("undead", "robe", "#D8D0C0", "#6A2A8A", "cowl", "#C8C0B0", BONEC, "WeaponStaffBone", "#8A8270", "#4A4438", 1.35, aura="#B46CF0"),
 "UNDEADKING": L("undead", "heavy", "#4A2E5E", GOLD, "crown", GOLD, "#7CF0FF", "WeaponGreatSword", "#2A1A3A", "#18101E", 1.6, cape="#6A1A2A", aura="#B46CF0"),
}
SND = {"WeaponSword": "Melee_sword_01", "WeaponGreatSword": "Melee_greatsword_01", "WeaponDagger": "Melee_daggercut_01",
       "WeaponAxe": "Melee_smallaxe_01", "WeaponGreatAxe": "Melee_greataxe_01", "WeaponSpear": "Melee_spear_01",
       "WeaponHammer": "Melee_hammer_01", "WeaponMace": "Melee_mace_01", "WeaponBow": "Range_bowshoot_01",
       "WeaponStaff": "Range_magic_01", "WeaponGun": "Range_rifleshoot_01", "WeaponClaw": "Melee_daggerstab_01"}
# Weapons drawn apart from the twelve sound classes sound like the class they belong to.
WEAPON_CLASS = {"WeaponRustySword": "WeaponSword", "WeaponElvenSword": "WeaponSword", "WeaponTwinBlades": "WeaponDagger",
                "WeaponGlaive": "WeaponSpear", "WeaponLongBow": "WeaponBow", "WeaponStaffHeal": "WeaponStaff",
                "WeaponStaffIce": "WeaponStaff", "WeaponStaffStorm": "WeaponStaff", "WeaponStaffBone": "WeaponStaff"}
# ---- weapons (drawn pointing up from the grip, the hand's point) ----
def blade(x0, x1, y0, y1, tip, c0="#F4F7FA", c1="#8E98A4"):
    m = (x0 + x1) / 2
    return [poly([[x0, y0], [x1, y0], [x1, y1], [m, tip], [x0, y1]], {"linear": [x0, 0, x1, 0], "stops": [[0, c0], [0.5, c0], [0.51, c1], [1, c1]]}, OUT, 0.018),
            ln([[m, y0 + 0.02], [m, y1]], "#FFFFFF80", 0.012)]
def hilt(cx, guard_w, grip_h, guard_c="#C9952E", grip_c="#4A2C17"):
    return [r(cx - 0.022, -0.02, 0.044, grip_h, grip_c, 0.015), circ(cx, -0.03, 0.03, guard_c, OUT, 0.012),
            r(cx - guard_w / 2, grip_h - 0.02, guard_w, 0.045, vgrad(grip_h - 0.02, grip_h + 0.025, shade(guard_c, 0.3), shade(guard_c, -0.3)), 0.015, OUT, 0.015)]
def orb(cx, cy, rr, core, edge):
    return [glow(cx, cy, rr * 2.0, edge + "FF"), {"circle": [cx, cy, rr], "fill": {"radial": [cx - rr * 0.3, cy + rr * 0.3, rr * 1.2], "stops": [[0, "#FFFFFF"], [0.3, core], [1, edge]]},
            "stroke": OUT, "strokeWidth": 0.015}]
def staff(head):
    return [r(-0.022, -0.12, 0.044, 0.98, vgrad(-0.12, 0.86, "#9A6A3A", "#5A3A1E"), 0.02, OUT, 0.015),
            r(-0.03, 0.1, 0.06, 0.05, GOLD, 0.01, OUT, 0.01)] + head
WOODG = vgrad(0, 1, "#9A6A3A", "#5A3A1E")
weapon_parts = [
    part("WeaponSword", (-0.08, -0.07, 0.08, 0.74), hilt(0, 0.15, 0.11) + blade(-0.035, 0.035, 0.13, 0.62, 0.74)),
    part("WeaponRustySword", (-0.08, -0.07, 0.08, 0.7), hilt(0, 0.13, 0.1, "#6A5A4A", "#3A2A1E") +
         [poly([[-0.035, 0.12], [0.035, 0.12], [0.04, 0.4], [0.02, 0.44], [0.04, 0.5], [0.03, 0.6], [0.0, 0.68], [-0.035, 0.6]],
               {"linear": [-0.04, 0, 0.04, 0], "stops": [[0, "#B8AE9A"], [1, "#7A6A58"]]}, OUT, 0.018),
          circ(0.01, 0.3, 0.015, "#8A5A2A", None), circ(-0.01, 0.5, 0.012, "#8A5A2A", None)]),
    part("WeaponElvenSword", (-0.1, -0.07, 0.1, 0.8), hilt(0, 0.19, 0.11, "#E8D27A", "#3E6A3A") +
         [poly([[-0.03, 0.13], [0.03, 0.13], [0.05, 0.45], [0.02, 0.7], [0.0, 0.8], [-0.02, 0.6], [-0.04, 0.35]],
               {"linear": [-0.04, 0, 0.05, 0], "stops": [[0, "#F8FFF4"], [1, "#9AC8A0"]]}, OUT, 0.018), glow(0, 0.6, 0.08, "#C8FFD0FF")]),
    part("WeaponGreatSword", (-0.13, -0.08, 0.13, 1.04), hilt(0, 0.24, 0.15) + blade(-0.055, 0.055, 0.17, 0.88, 1.02) +
         [r(-0.015, 0.2, 0.03, 0.6, "#6E7884", 0.01, None)]),
    part("WeaponDagger", (-0.06, -0.06, 0.06, 0.38), hilt(0, 0.1, 0.08, "#8A8F96") + blade(-0.025, 0.025, 0.1, 0.3, 0.38)),
    part("WeaponTwinBlades", (-0.06, -0.06, 0.28, 0.46), hilt(0, 0.1, 0.08, "#B02A2A") +
         [poly([[-0.025, 0.1], [0.03, 0.1], [0.12, 0.3], [0.2, 0.44], [0.06, 0.34], [-0.02, 0.22]],
               {"linear": [0, 0.1, 0.2, 0.44], "stops": [[0, "#F4F7FA"], [1, "#B8C2CC"]]}, OUT, 0.016),
          poly([[0.02, 0.0], [0.26, 0.1], [0.26, 0.13], [0.02, 0.05]], "#C8D0D8", OUT, 0.012)]),
    part("WeaponAxe", (-0.05, -0.06, 0.32, 0.72), [r(-0.025, -0.05, 0.05, 0.76, WOODG, 0.02, OUT, 0.015),
         poly([[0.02, 0.44], [0.24, 0.36], [0.3, 0.5], [0.24, 0.7], [0.02, 0.62]], {"linear": [0.02, 0, 0.3, 0], "stops": [[0, "#8A939C"], [1, "#F0F4F8"]]}, OUT, 0.02),
         ln([[0.26, 0.4], [0.29, 0.5], [0.25, 0.66]], "#FFFFFF", 0.015)]),
    part("WeaponGreatAxe", (-0.24, -0.06, 0.38, 0.98), [r(-0.03, -0.05, 0.06, 1.02, WOODG, 0.02, OUT, 0.015),
         poly([[0.03, 0.6], [0.28, 0.46], [0.37, 0.7], [0.28, 0.96], [0.03, 0.84]], {"linear": [0.03, 0, 0.37, 0], "stops": [[0, "#7A838C"], [1, "#E8EDF2"]]}, OUT, 0.022),
         poly([[-0.03, 0.64], [-0.18, 0.56], [-0.23, 0.72], [-0.18, 0.9], [-0.03, 0.82]], {"linear": [-0.23, 0, -0.03, 0], "stops": [[0, "#E8EDF2"], [1, "#7A838C"]]}, OUT, 0.022),
         poly([[-0.03, 0.98], [0.0, 1.0], [0.03, 0.98], [0.03, 0.9], [-0.03, 0.9]], "#8A8F96", OUT, 0.012)]),
    part("WeaponSpear", (-0.07, -0.06, 0.07, 1.22), [r(-0.02, -0.05, 0.04, 1.06, WOODG, 0.015, OUT, 0.012),
         r(-0.03, 0.96, 0.06, 0.05, "#8A8F96", 0.01, OUT, 0.01)] + blade(-0.055, 0.055, 1.0, 1.06, 1.22) +
         [poly([[0.02, 0.94], [0.07, 0.86], [0.02, 0.9]], "#C0392B", None)]),
    part("WeaponGlaive", (-0.08, -0.06, 0.16, 1.26), [r(-0.02, -0.05, 0.04, 1.04, vgrad(0, 1, "#E8D8A8", "#8A7A4A"), 0.015, OUT, 0.012),
         poly([[-0.03, 0.96], [0.04, 0.96], [0.15, 1.1], [0.0, 1.26], [0.03, 1.1]], {"linear": [-0.03, 0, 0.15, 0], "stops": [[0, "#F8FFF4"], [1, "#9AC8A0"]]}, OUT, 0.016)]),
    part("WeaponHammer", (-0.2, -0.06, 0.2, 0.84), [r(-0.025, -0.05, 0.05, 0.7, WOODG, 0.02, OUT, 0.015),
         r(-0.19, 0.56, 0.38, 0.26, vgrad(0.56, 0.82, "#B8C0C8", "#5E666E"), 0.04, OUT, 0.025),
         r(-0.2, 0.64, 0.4, 0.06, "#4A5058", 0.01, None), ln([[-0.14, 0.78], [0.12, 0.78]], "#FFFFFF90", 0.015)]),
    part("WeaponMace", (-0.14, -0.06, 0.14, 0.68), [r(-0.02, -0.05, 0.04, 0.52, WOODG, 0.015, OUT, 0.012)] +
         [poly([[0.0, 0.5], [0.13 * math.cos(a), 0.5 + 0.13 * math.sin(a)], [0.0, 0.5]], "#6E767F", OUT, 0.015) for a in []] +
         [poly(star_pts(6, 0.13, 0.08, 0.0, 0.52), "#8A929A", OUT, 0.018), circ(0, 0.52, 0.075, vgrad(0.44, 0.6, "#D0D6DC", "#6E767F"), OUT, 0.015)]),
    part("WeaponBow", (-0.14, -0.42, 0.12, 0.42), [
         {"line": [[0.0, 0.4], [-0.08, 0.3], [-0.12, 0.1], [-0.12, -0.1], [-0.08, -0.3], [0.0, -0.4]], "stroke": OUT, "strokeWidth": 0.065},
         {"line": [[0.0, 0.4], [-0.08, 0.3], [-0.12, 0.1], [-0.12, -0.1], [-0.08, -0.3], [0.0, -0.4]], "stroke": "#9A6A3A", "strokeWidth": 0.04},
         ln([[0.0, 0.4], [0.0, -0.4]], "#F0EAD8", 0.012), r(-0.14, -0.06, 0.05, 0.12, "#4A2C17", 0.015, None),
         ln([[-0.1, 0.0], [0.1, 0.0]], "#6A4A2A", 0.015), poly([[0.08, -0.025], [0.12, 0.0], [0.08, 0.025]], "#B8C2CC", None)]),
    part("WeaponLongBow", (-0.18, -0.56, 0.14, 0.56), [
         {"line": [[0.0, 0.54], [-0.1, 0.42], [-0.16, 0.14], [-0.16, -0.14], [-0.1, -0.42], [0.0, -0.54]], "stroke": OUT, "strokeWidth": 0.07},
         {"line": [[0.0, 0.54], [-0.1, 0.42], [-0.16, 0.14], [-0.16, -0.14], [-0.1, -0.42], [0.0, -0.54]], "stroke": "#D8B060", "strokeWidth": 0.045},
         ln([[0.0, 0.54], [0.0, -0.54]], "#F0EAD8", 0.012), r(-0.18, -0.07, 0.05, 0.14, "#2E4A2A", 0.015, None),
         ln([[-0.12, 0.0], [0.12, 0.0]], "#6A4A2A", 0.015), poly([[0.1, -0.03], [0.14, 0.0], [0.1, 0.03]], "#B8C2CC", None)]),
    part("WeaponStaff", (-0.16, -0.14, 0.16, 1.06), staff(orb(0, 0.9, 0.07, "#F0C8FF", "#A040C8"))),
    part("WeaponStaffHeal", (-0.16, -0.14, 0.16, 1.08), staff([poly([[-0.08, 0.82], [0.0, 0.98], [0.08, 0.82], [0.0, 0.86]], "#E8D27A", OUT, 0.012)] +
         orb(0, 0.92, 0.06, "#D8FFE0", "#3FB85A") + [r(-0.012, 0.88, 0.024, 0.08, "#FFFFFF", None, None), r(-0.04, 0.91, 0.08, 0.024, "#FFFFFF", None, None)])),
    part("WeaponStaffIce", (-0.16, -0.14, 0.16, 1.12), staff([glow(0, 0.92, 0.14, "#9AD8FF" + "FF")] +
         [poly([[0.0, 0.8], [0.07, 0.92], [0.0, 1.1], [-0.07, 0.92]], {"linear": [0, 0.8, 0, 1.1], "stops": [[0, "#5FB7F0"], [1, "#F0FAFF"]]}, OUT, 0.015)])),
    part("WeaponStaffStorm", (-0.18, -0.14, 0.18, 1.08), staff([{"line": [[-0.07, 0.8], [-0.1, 0.92], [-0.04, 1.0]], "stroke": "#5A3A1E", "strokeWidth": 0.03},
         {"line": [[0.07, 0.8], [0.1, 0.92], [0.04, 1.0]], "stroke": "#5A3A1E", "strokeWidth": 0.03}] + orb(0, 0.91, 0.065, "#FFF8C0", "#8A4FE0"))),
    part("WeaponStaffBone", (-0.16, -0.14, 0.16, 1.1), [r(-0.022, -0.12, 0.044, 0.92, vgrad(-0.12, 0.8, "#EAE4CE", "#A89E84"), 0.02, OUT, 0.015)] +
         [glow(0, 0.92, 0.16, "#B46CF0" + "FF")] + [circ(0, 0.92, 0.1, vgrad(0.82, 1.02, "#F4F0E0", "#B8AE94")),
         circ(0.03, 0.93, 0.025, "#B46CF0", None), circ(-0.03, 0.93, 0.025, "#B46CF0", None), r(-0.04, 0.83, 0.08, 0.04, "#8A8270", 0.01, None)]),
    part("WeaponGun", (-0.08, -0.1, 0.68, 0.1), [r(-0.07, -0.06, 0.22, 0.1, vgrad(-0.06, 0.04, "#9A6A3A", "#5A3A1E"), 0.04, OUT, 0.015),
         r(0.1, -0.015, 0.56, 0.055, vgrad(-0.015, 0.04, "#8A929A", "#3C4048"), 0.015, OUT, 0.012),
         r(0.56, -0.03, 0.04, 0.08, "#3C4048", 0.01, None), r(0.14, -0.08, 0.03, 0.06, "#3C4048", None, None)]),
    part("WeaponClaw", (-0.06, -0.06, 0.22, 0.32), [poly([[0.0, 0.02], [0.04, 0.18], [0.1, 0.3], [0.06, 0.12]], "#F0EAD8", OUT, 0.012),
         poly([[0.02, 0.0], [0.12, 0.12], [0.21, 0.2], [0.1, 0.04]], "#F0EAD8", OUT, 0.012),
         poly([[0.02, -0.03], [0.14, 0.0], [0.2, 0.02], [0.1, -0.05]], "#F0EAD8", OUT, 0.012)]),
]
# ---- each kind's parts ----
BOSSES = {n for n, k in LOOK.items() if k["aura"]}
MELEE_FX = {"WeaponSpear", "WeaponGlaive"}  # thrusts: a straight streak instead of an arc
kind_parts = []
for kind, k in LOOK.items():
    race, big = k["race"], k["scale"] >= 1.15
    sk = RACE_SKIN[race]
    bones = race == "skeleton"
    armored = k["trim"] if k["outfit"] in ("armor", "heavy") else None
    sleeve = sk if bones else (k["main"] if k["outfit"] != "rags" or race != "mummy" else sk)
    kind_parts += [
        part(kind + "_Torso", (-0.4, -0.32, 0.4, 0.6), torso_shapes(k["outfit"], k["main"], k["trim"] or k["main"], race, big)),
        part(kind + "_Head", (-0.36, -0.25, 0.34, 0.25), head_shapes(race, k["hair"], k["eye"])),
        part(kind + "_Arm", (-0.1, -0.4, 0.1, 0.1), arm_shapes(sleeve, sk, armored, bones, big)),
        part(kind + "_ArmBack", (-0.1, -0.4, 0.1, 0.1), arm_shapes(shade(sleeve, -0.22), shade(sk, -0.22), armored and shade(armored, -0.22), bones, big)),
        part(kind + "_Leg", (-0.1, -0.44, 0.13, 0.04), leg_shapes(k["legs"], k["boots"], bones, k["outfit"] == "robe")),
        part(kind + "_LegBack", (-0.1, -0.44, 0.13, 0.04), leg_shapes(shade(k["legs"], -0.22), shade(k["boots"], -0.22), bones, k["outfit"] == "robe")),
    ]
    if k["hat"]:
        kind_parts.append(part(kind + "_Hat", (-0.4, -0.36, 0.4, 0.62), hat_shapes(k["hat"], k["hatc"], k["hatc2"] or k["hatc"]), (0.0, 0.12)))
    if k["cape"]:
        kind_parts.append(part(kind + "_Cape", (-0.38, -0.3, 0.1, 0.56), cape_shape(k["cape"])))
    if k["shield"]:
        kind_parts.append(part(kind + "_Shield", (-0.2, -0.32, 0.2, 0.16), shield_shapes(*k["shield"])))
    if k["aura"]:
        kind_parts.append(part(kind + "_Aura", (-0.64, -0.2, 0.64, 1.6), aura_shapes(k["aura"])))
# The blow's trail: an arc for swings, a streak for thrusts, a glow for spells; white so a unit's tint
# shows through it.
fx_parts = [
    part("FxSlash", (-0.1, -0.5, 0.6, 0.6), [{"polygon": [[round(0.5 * math.cos(a), 4), round(0.5 * math.sin(a), 4)] for a in [math.radians(d) for d in range(100, -71, -17)]] +
                                                          [[round(0.36 * math.cos(a), 4), round(0.36 * math.sin(a) + 0.02, 4)] for a in [math.radians(d) for d in range(-60, 91, 15)]],
                                              "fill": {"linear": [0.0, 0.5, 0.3, -0.4], "stops": [[0, "#FFFFFF00"], [0.5, "#FFFFFFC0"], [1, "#FFFFFFF0"]]}}]),
    part("FxThrust", (-0.1, -0.1, 0.7, 0.1), [{"polygon": [[0.0, 0.0], [0.5, 0.06], [0.7, 0.0], [0.5, -0.06]],
                                               "fill": {"linear": [0, 0, 0.7, 0], "stops": [[0, "#FFFFFF00"], [1, "#FFFFFFF0"]]}}]),
    part("FxCast", (-0.3, -0.3, 0.3, 0.3), [glow(0, 0, 0.3, "#FFFFFFFF"), {"polygon": star_pts(4, 0.28, 0.05, 0, 0), "fill": "#FFFFFFE0"}]),
]
sprites = [sprite("Shadow", [0.9, 0.18], [0.5, 0.5], [{"ellipse": [0.45, 0.09, 0.45, 0.09], "fill": {"radial": [0.45, 0.09, 0.45], "stops": [[0, "#00000070"], [0.7, "#00000040"], [1, "#00000000"]]}}])]
sprites += weapon_parts + kind_parts + fx_parts
# ---- towers: a base of their own and a head that aims and strikes ----
def tower_base(name, stone0, stone1, mortar, extra):
    stone = vgrad(0, 1.4, stone0, stone1)
    s = [poly([[-0.5, 0.0], [0.5, 0.0], [0.42, 1.3], [-0.42, 1.3]], stone, OUT, 0.04)] + \
        [ln([[-0.48 + 0.006 * i, 0.22 * i], [0.48 - 0.006 * i, 0.22 * i]], mortar, 0.014) for i in range(1, 6)] + \
        [r(-0.55, 1.22, 1.1, 0.22, vgrad(1.22, 1.44, shade(stone0, 0.1), stone1), 0.04, OUT, 0.03)] + extra
    return part(name, (-0.6, 0.0, 0.6, 1.6), s)
def coil():
    """The cobra's body wound round its pillar: bands that pass in front, rising to the head."""
    out = []
    for i, y in enumerate((0.3, 0.62, 0.94)):
        band = [[-0.5, y - 0.05], [-0.25, y - 0.12], [0.1, y - 0.1], [0.44, y + 0.02], [0.44, y + 0.14], [0.1, y + 0.02], [-0.25, y + 0.0], [-0.5, y + 0.07]]
        out.append(poly([[round(px, 3), round(py, 3)] for px, py in band], vgrad(y - 0.12, y + 0.14, "#9AD06A", "#3E7A2A"), OUT, 0.02))
        out += [ln([[x, y - 0.09 + 0.08 * (x + 0.5)], [x + 0.05, y - 0.02 + 0.08 * (x + 0.5)]], "#2E5A22", 0.012) for x in (-0.3, -0.1, 0.1, 0.3)]
    return out
tower_parts = [
    tower_base("TowerBaseCannon", "#A8A092", "#5E584F", "#4E483F",
               [r(-0.12, 0.0, 0.24, 0.4, "#4A2C17", 0.12, OUT, 0.025), r(-0.04, 0.7, 0.08, 0.25, "#1A1410", 0.03, None),
                r(-0.3, 0.3, 0.1, 0.18, "#2A2420", 0.03, None), r(0.2, 0.3, 0.1, 0.18, "#2A2420", 0.03, None)] +
               [circ(x, 1.05, 0.06, "#3C4048", OUT, 0.015) for x in (-0.3, 0.3)] + [circ(0, 1.08, 0.05, "#3C4048", OUT, 0.015)]),
    tower_base("TowerBaseCobra", "#8A9A72", "#4A5A3A", "#3A4A2A",
               coil() + [ell(-0.28, 0.1, 0.14, 0.07, "#5E8A3A"), ell(0.3, 0.08, 0.11, 0.055, "#5E8A3A"),
                         r(-0.1, 0.0, 0.2, 0.32, "#1E2A16", 0.1, OUT, 0.02)]),
    tower_base("TowerBaseFrost", "#B8D4E8", "#5A7A94", "#4A6A84",
               [poly([[-0.5, 0.0], [-0.44, 0.5], [-0.34, 0.0]], {"linear": [0, 0, 0, 0.5], "stops": [[0, "#5FB7F0"], [1, "#F0FAFF"]]}, OUT, 0.02),
                poly([[0.32, 0.0], [0.46, 0.62], [0.52, 0.0]], {"linear": [0, 0, 0, 0.62], "stops": [[0, "#5FB7F0"], [1, "#F0FAFF"]]}, OUT, 0.02),
                poly([[-0.55, 1.44], [-0.45, 1.3], [-0.3, 1.44], [-0.2, 1.32], [0.0, 1.44], [0.15, 1.3], [0.3, 1.44], [0.45, 1.32], [0.55, 1.44]], "#F0FAFF", None),
                glow(0.0, 0.8, 0.2, "#9AD8FFFF"), poly([[0, 0.66], [0.08, 0.8], [0, 0.94], [-0.08, 0.8]], "#E6F7FF", OUT, 0.015)]),
    # the cannon: its barrel points forward from the trunnion, on a wooden carriage
    part("TowerCannon", (-0.35, -0.3, 0.78, 0.24), joint=(0.0, -0.28), shapes=[
        r(-0.3, -0.28, 0.56, 0.14, vgrad(-0.28, -0.14, "#8A5A30", "#4A2C17"), 0.04, OUT, 0.02),
        circ(-0.16, -0.2, 0.1, "#5A3A1E", OUT, 0.02), circ(-0.16, -0.2, 0.03, "#C9952E", None),
        circ(0.14, -0.2, 0.1, "#5A3A1E", OUT, 0.02), circ(0.14, -0.2, 0.03, "#C9952E", None),
        poly([[-0.28, -0.16], [0.62, -0.09], [0.62, 0.11], [-0.28, 0.18]], vgrad(-0.16, 0.18, "#6E7580", "#22262C"), OUT, 0.025),
        ell(-0.3, 0.01, 0.06, 0.14, "#3C4048"), r(0.6, -0.13, 0.1, 0.28, "#3C4048", 0.03, OUT, 0.02),
        r(0.3, -0.13, 0.05, 0.25, "#C9952E", None, OUT, 0.012), r(-0.05, -0.15, 0.05, 0.31, "#C9952E", None, OUT, 0.012),
        ln([[-0.2, 0.12], [0.55, 0.07]], "#FFFFFF50", 0.02), circ(0.0, 0.0, 0.05, "#2C3036", None)]),
    # the cobra: a hooded head rearing up, fangs out
    part("TowerCobra", (-0.3, -0.2, 0.6, 0.72), [
        poly([[-0.12, -0.15], [-0.2, 0.2], [-0.12, 0.45], [0.08, 0.5], [0.08, 0.2], [0.1, -0.15]], vgrad(-0.15, 0.5, "#8AC25A", "#3E7A2A"), OUT, 0.025),
        ell(-0.02, 0.38, 0.24, 0.3, vgrad(0.08, 0.68, "#6FA848", "#2E5A22")),
        ell(0.0, 0.34, 0.12, 0.22, vgrad(0.12, 0.56, "#F2E08A", "#C0A040"), None),
        poly([[0.02, 0.5], [0.3, 0.56], [0.48, 0.5], [0.5, 0.42], [0.3, 0.38], [0.04, 0.4]], vgrad(0.38, 0.56, "#8AC25A", "#4E8A3A"), OUT, 0.022),
        ell(0.28, 0.52, 0.04, 0.03, "#F2D15C", OUT, 0.01), ell(0.29, 0.52, 0.01, 0.025, "#1A1410", None),
        poly([[0.4, 0.42], [0.42, 0.34], [0.44, 0.42]], "#FFFFFF", OUT, 0.008), poly([[0.32, 0.4], [0.34, 0.33], [0.36, 0.4]], "#FFFFFF", OUT, 0.008),
        ln([[0.5, 0.46], [0.58, 0.46], [0.6, 0.5]], "#D02A2A", 0.015), ln([[0.58, 0.46], [0.6, 0.42]], "#D02A2A", 0.015)]),
    # the frost spire: a crystal that hangs over its base in a cold glow
    part("TowerFrost", (-0.4, -0.2, 0.4, 0.95), [glow(0, 0.36, 0.42, "#9AD8FFFF"),
        poly([[0, -0.05], [0.16, 0.3], [0, 0.92], [-0.16, 0.3]], {"linear": [-0.16, 0, 0.16, 0.4], "stops": [[0, "#2F7FC8"], [0.5, "#BFE8FF"], [1, "#F4FCFF"]]}, OUT, 0.02),
        poly([[-0.12, 0.0], [-0.04, 0.2], [-0.18, 0.56], [-0.3, 0.22]], {"linear": [-0.3, 0, 0, 0.5], "stops": [[0, "#5FB7F0"], [1, "#E6F7FF"]]}, OUT, 0.018),
        poly([[0.12, 0.0], [0.3, 0.2], [0.2, 0.5], [0.04, 0.2]], {"linear": [0.3, 0, 0, 0.5], "stops": [[0, "#5FB7F0"], [1, "#E6F7FF"]]}, OUT, 0.018),
        ln([[0.0, 0.05], [0.0, 0.8]], "#FFFFFFA0", 0.02), circ(-0.06, 0.6, 0.02, "#FFFFFF", None)]),
]
# ---- projectiles, drawn flying right around their centre ----
def comet(name, rr, core, mid, edge, tail, extra=()):
    """A glowing ball trailing a tapering tail of its own colour."""
    return part(name, (-rr * 5.2, -rr * 2.2, rr * 2.2, rr * 2.2), [
        {"polygon": [[0, rr * 0.95], [-rr * 2.2, rr * 0.7], [-rr * 5.0, 0], [-rr * 2.2, -rr * 0.7], [0, -rr * 0.95]],
         "fill": {"linear": [-rr * 5.0, 0, 0, 0], "stops": [[0, tail + "00"], [1, tail + "B0"]]}},
        glow(0, 0, rr * 2.1, edge + "C0"),
        {"circle": [0, 0, rr], "fill": {"radial": [rr * 0.25, rr * 0.3, rr * 1.1], "stops": [[0, "#FFFFFF"], [0.35, core], [0.8, mid], [1, edge]]}}] + list(extra))
def arrow(name, length, shaft, head, fletch, glowc=None):
    s = []
    if glowc:
        s.append({"polygon": [[length * 0.5, 0.05], [-length * 0.9, 0.02], [-length * 0.9, -0.02], [length * 0.5, -0.05]],
                  "fill": {"linear": [-length * 0.9, 0, length * 0.5, 0], "stops": [[0, glowc + "00"], [1, glowc + "90"]]}})
    s += [poly([[-length * 0.5, 0.065], [-length * 0.5 + 0.1, 0.018], [-length * 0.5 + 0.16, 0.018], [-length * 0.5 + 0.08, 0.075]], fletch, OUT, 0.008),
          poly([[-length * 0.5, -0.065], [-length * 0.5 + 0.1, -0.018], [-length * 0.5 + 0.16, -0.018], [-length * 0.5 + 0.08, -0.075]], fletch, OUT, 0.008),
          r(-length * 0.5, -0.014, length - 0.1, 0.028, shaft, 0.01, OUT, 0.008),
          poly([[length * 0.5 - 0.13, 0.05], [length * 0.5, 0.0], [length * 0.5 - 0.13, -0.05], [length * 0.5 - 0.1, 0.0]], head, OUT, 0.01)]
    if glowc:
        s.append(glow(length * 0.5 - 0.05, 0, 0.1, glowc + "FF"))
    return part(name, (-length * 0.9, -0.12, length * 0.5 + 0.06, 0.12), s)
proj_parts = [
    arrow("ArrowSmall", 0.5, "#9A6A3A", {"linear": [0, 0.05, 0, -0.05], "stops": [[0, "#E8EDF2"], [1, "#8A939C"]]}, "#F0EAD8"),
    arrow("ArrowLarge", 0.72, "#D8B060", {"linear": [0, 0.05, 0, -0.05], "stops": [[0, "#FFFFFF"], [1, "#9AC8E0"]]}, "#5FB7A8", "#BFF4FF"),
    comet("BallShaman", 0.11, "#E8FFE8", "#7FE08A", "#2FA04A", "#7FE08A",
          [r(-0.012, -0.05, 0.024, 0.1, "#FFFFFF", None, None), r(-0.05, -0.012, 0.1, 0.024, "#FFFFFF", None, None)]),
    comet("BallIceSmall", 0.1, "#F0FAFF", "#9AD8FF", "#2F7FC8", "#BFE8FF",
          [poly([[0.0, 0.13], [0.04, 0.0], [0.0, -0.13], [-0.04, 0.0]], "#F4FCFFC0", None)]),
    comet("BallIceLarge", 0.16, "#F0FAFF", "#9AD8FF", "#2F7FC8", "#BFE8FF",
          [poly([[0.0, 0.2], [0.06, 0.0], [0.0, -0.2], [-0.06, 0.0]], "#F4FCFFC0", None), poly([[0.2, 0.0], [0.0, 0.05], [-0.2, 0.0], [0.0, -0.05]], "#F4FCFFA0", None)]),
    comet("BallElectro", 0.12, "#FFFFE0", "#D8A8FF", "#8A4FE0", "#B46CF0",
          [ln([[-0.2, 0.1], [-0.08, 0.02], [-0.14, -0.02], [0.0, -0.1]], "#FFF27A", 0.02), ln([[0.16, 0.14], [0.06, 0.04], [0.12, 0.0], [0.2, -0.12]], "#FFF27A", 0.018)]),
    comet("BallMagicSmall", 0.1, "#FFF0FF", "#E07CF0", "#A02FC0", "#E07CF0"),
    comet("BallMagicLarge", 0.16, "#FFF0FF", "#C05AE0", "#5A1A90", "#C05AE0",
          [poly(star_pts(4, 0.09, 0.025, 0, 0), "#FFFFFFD0", None)]),
    part("CannonBall", (-0.7, -0.2, 0.18, 0.2), [
        {"polygon": [[0, 0.13], [-0.3, 0.1], [-0.68, 0.0], [-0.3, -0.1], [0, -0.13]], "fill": {"linear": [-0.68, 0, 0, 0], "stops": [[0, "#B8B0A400"], [1, "#B8B0A4A0"]]}},
        circ(-0.32, 0.03, 0.07, "#D8D2C880", None), circ(-0.48, -0.02, 0.05, "#D8D2C860", None),
        circ(0, 0, 0.13, {"radial": [-0.04, 0.05, 0.16], "stops": [[0, "#8A929A"], [0.5, "#3C4048"], [1, "#16181C"]]}, OUT, 0.02),
        circ(-0.04, 0.05, 0.03, "#FFFFFF70", None), glow(-0.14, 0, 0.08, "#FFB060FF")]),
]
# ---- bases ----
def flag(name, pole, cloth, mark, emblem):
    """A swallow-tailed banner on a pole with a finial, waving right, with its side's mark."""
    s = [r(0.0, 0.0, 0.045, 0.86, vgrad(0, 0.86, shade(pole, 0.3), pole), 0.015, OUT, 0.01), circ(0.022, 0.87, 0.035, mark, OUT, 0.01),
         poly([[0.045, 0.84], [0.3, 0.8], [0.58, 0.84], [0.46, 0.7], [0.58, 0.56], [0.3, 0.58], [0.045, 0.54]],
              {"linear": [0.045, 0, 0.58, 0], "stops": [[0, shade(cloth, -0.2)], [0.5, shade(cloth, 0.15)], [1, shade(cloth, -0.1)]]}, OUT, 0.012),
         ln([[0.06, 0.8], [0.3, 0.765], [0.52, 0.8]], shade(cloth, 0.4), 0.012)]
    if emblem == "star":
        s.append(poly(star_pts(5, 0.07, 0.03, 0.25, 0.69), mark, None))
    elif emblem == "skull":
        s += [circ(0.25, 0.7, 0.055, mark, None), r(0.22, 0.62, 0.06, 0.04, mark, 0.01, None),
              circ(0.232, 0.7, 0.015, cloth, None), circ(0.268, 0.7, 0.015, cloth, None)]
    else:
        s.append(poly([[0.25, 0.79], [0.3, 0.69], [0.25, 0.59], [0.2, 0.69]], mark, None))
    return sprite(name, [0.6, 0.9], [0.05, 0.0], s)
def bricks(x, y, w, h, col, rows):
    """Mortar lines over a wall face, offset every other row."""
    out, step = [], h / rows
    for i in range(1, rows):
        out.append(ln([[x + 0.02, y + i * step], [x + w - 0.02, y + i * step]], col, 0.012))
    for i in range(rows):
        off = 0.12 if i % 2 else 0.0
        xx = x + 0.1 + off
        while xx < x + w - 0.05:
            out.append(ln([[xx, y + i * step], [xx, y + (i + 1) * step]], col, 0.012))
            xx += 0.24
    return out

def merlons(x, y, w, stone, n):
    gap = w / (2 * n - 1)
    return [r(x + 2 * i * gap, y, gap, 0.16, stone, 0.02, OUT, 0.025) for i in range(n)]

def tower(x, y, w, h, stone, mortar, roof, window, spiky=False, roof_h=0.6):
    s = [r(x, y, w, h, stone, None, OUT, 0.04)] + bricks(x, y, w, h, mortar, max(3, int(h / 0.22)))
    s += [r(x - 0.04, y + h - 0.04, w + 0.08, 0.08, shade_of(stone), 0.02, OUT, 0.025)]
    if roof:
        if spiky:
            s.append(poly([[x - 0.08, y + h], [x + w * 0.2, y + h + roof_h * 0.6], [x + w * 0.35, y + h + roof_h * 0.35], [x + w / 2, y + h + roof_h],
                           [x + w * 0.65, y + h + roof_h * 0.35], [x + w * 0.8, y + h + roof_h * 0.6], [x + w + 0.08, y + h]], roof, OUT, 0.035))
        else:
            s.append(poly([[x - 0.08, y + h], [x + w / 2, y + h + roof_h], [x + w + 0.08, y + h]], roof, OUT, 0.035))
            s.append(ln([[x + w / 2 - 0.02, y + h + roof_h - 0.05], [x + 0.05, y + h + 0.04]], "#FFFFFF50", 0.025))
    else:
        s += merlons(x - 0.04, y + h + 0.04, w + 0.08, stone, 3)
    s.append(r(x + w / 2 - 0.08, y + h * 0.55, 0.16, 0.28, window, 0.08, OUT, 0.02))
    return s

def shade_of(fill):
    return fill["stops"][-1][1] if isinstance(fill, dict) else fill

def castle_sprite(name, lv, pal, spiky=False, emblem=None):
    """A base; every level adds to it: walls, side towers, banners, a keep, gilded roofs."""
    stone = {"linear": [0, 3.6, 0, 0], "stops": [[0, pal["stone0"]], [1, pal["stone1"]]]}
    mortar, roof, win, door = pal["mortar"], pal["roof"], pal["window"], pal["door"]
    W = 3.2
    s = []
    th = 2.2 + 0.1 * lv  # the main towers rise with the level
    if lv >= 3:  # outer towers
        s += tower(0.0, 0.0, 0.5, 1.6 + 0.06 * lv, stone, mortar, roof if lv >= 5 else None, win, spiky, 0.45)
        s += tower(W - 0.5, 0.0, 0.5, 1.6 + 0.06 * lv, stone, mortar, roof if lv >= 5 else None, win, spiky, 0.45)
    if lv >= 6:  # the keep behind the gate
        s += tower(1.2, 1.2, 0.8, th - 1.4, stone, mortar, roof, win, spiky, 0.7)  # its spire just under the towers
    s += [r(0.55, 0.0, 2.1, 1.7 + 0.05 * lv, stone, None, OUT, 0.04)] + bricks(0.55, 0.0, 2.1, 1.7 + 0.05 * lv, mortar, 7)
    s += merlons(0.55, 1.7 + 0.05 * lv, 2.1, stone, 6)
    s += tower(0.35, 0.0, 0.7, th, stone, mortar, roof if lv >= 2 else None, win, spiky)
    s += tower(W - 1.05, 0.0, 0.7, th, stone, mortar, roof if lv >= 2 else None, win, spiky)
    # gate
    s += [r(1.22, 0.0, 0.76, 1.1, "#1A1410", 0.38, OUT, 0.04), r(1.28, 0.0, 0.64, 1.02, door, 0.32, None)]
    for x in (1.42, 1.6, 1.78):
        s.append(ln([[x, 0.02], [x, 0.95]], shade(door, -0.35), 0.02))
    s.append(ln([[1.3, 0.5], [1.9, 0.5]], "#5A5A5A", 0.04))
    s.append(poly([[1.12, 1.1], [1.6, 1.32], [2.08, 1.1], [2.0, 1.06], [1.6, 1.24], [1.2, 1.06]], shade_of(stone), OUT, 0.02))
    if lv >= 2:  # banners on the wall
        for x in (0.6, 2.42):
            s.append(r(x - 0.03, 1.15, 0.24, 0.04, "#5A3A1E", 0.01, OUT, 0.01))
            s.append(poly([[x, 1.15], [x + 0.18, 1.15], [x + 0.18, 0.5], [x + 0.09, 0.6], [x, 0.5]], pal["banner"], OUT, 0.02))
            if lv >= 4: s.append(circ(x + 0.09, 0.9, 0.05, pal["trim"], OUT, 0.01))
            if lv >= 5: s.append(ln([[x + 0.02, 1.1], [x + 0.02, 0.56]], pal["trim"], 0.02))
    if emblem:
        s += emblem
    elif lv >= 7:
        s += [circ(1.6, 1.5, 0.14, pal["trim"], OUT, 0.025), poly(star_pts(5, 0.1, 0.04, 1.6, 1.5), pal["banner"], None)]
    top = th + (0.6 if lv >= 2 else 0.2)
    return sprite(name, [W, round(top + 0.05, 3)], [0.5, 0.0], s), top

ALLY_PAL = dict(stone0="#E2DCCB", stone1="#9A9384", mortar="#8A8272", roof="#3A6FB0", window="#2A3A56", door="#6A4424", banner="#3A6FB0", trim="#E5B83A")
ENEMY_PAL = dict(stone0="#7A6E7C", stone1="#3A3240", mortar="#2A242E", roof="#8A2222", window="#F08A3A", door="#3A2418", banner="#8A2222", trim="#C0A060")
ENDLESS_PAL = dict(stone0="#5A4A78", stone1="#1E1630", mortar="#150F22", roof="#5A2A9A", window="#C08CFF", door="#1E1228", banner="#6A2FA0", trim="#7CF0FF")
SKULL = [circ(1.6, 1.5, 0.16, "#EAE4CE", OUT, 0.025), r(1.5, 1.3, 0.2, 0.12, "#EAE4CE", 0.04, OUT, 0.02),
         circ(1.54, 1.52, 0.045, "#F08A3A", None), circ(1.66, 1.52, 0.045, "#F08A3A", None)]
RUNE = [glow(1.6, 1.52, 0.3, "#C08CFFFF"), poly([[1.6, 1.74], [1.75, 1.52], [1.6, 1.3], [1.45, 1.52]], {"linear": [1.6, 1.3, 1.6, 1.74], "stops": [[0, "#6A2FA0"], [1, "#F0E0FF"]]}, OUT, 0.02)]
base_sprites, base_top = [], {}
for lv in range(1, 8):
    spr, top = castle_sprite("CastleAlliance_%d" % lv, lv, ALLY_PAL)
    base_sprites.append(spr); base_top["CastleAlliance_%d" % lv] = top
for lv in range(1, 6):
    spr, top = castle_sprite("CastleEnemy_%d" % lv, lv + 1, ENEMY_PAL, True, SKULL)
    base_sprites.append(spr); base_top["CastleEnemy_%d" % lv] = top
for d in range(1, 4):
    spr, top = castle_sprite("CastleEnemyInfinite_%d" % d, 4 + d, ENDLESS_PAL, True, RUNE)
    base_sprites.append(spr); base_top["CastleEnemyInfinite_%d" % d] = top
sprites += base_sprites + tower_parts + proj_parts + [
    # The first level of each under its plain name, for views that show "a base" (the showcase).
    dict(base_sprites[0], name="CastleAlliance"), dict(base_sprites[7], name="CastleEnemy"), dict(base_sprites[12], name="CastleEnemyInfinite"),
    flag("FlagAlliance", "#7A5230", "#3A6FB0", "#E5B83A", "star"),
    flag("FlagEnemy", "#2A1E1E", "#A83232", "#EAE4CE", "skull"),
    flag("FlagEnemyInfinite", "#140E1C", "#6A2FA0", "#7CF0FF", "rune"),
    dict(tower_parts[0], name="TowerBase"),
    sprite("HpBarFrame", [1.0, 0.14], [0.5, 0.5], [r(0.0, 0.0, 1.0, 0.14, "#1E1A16", 0.05, "#0A0806", 0.015)]),
    sprite("HpFillAlliance", [0.94, 0.08], [0.0, 0.5], [r(0.0, 0.0, 0.94, 0.08, "#57C84D", 0.03, None)]),
    sprite("HpFillEnemy", [0.94, 0.08], [0.0, 0.5], [r(0.0, 0.0, 0.94, 0.08, "#D9473A", 0.03, None)]),
    sprite("HpBarBaseFrame", [2.2, 0.26], [0.5, 0.5], [r(0.0, 0.0, 2.2, 0.26, "#1E1A16", 0.08, "#C9A24A", 0.025)]),
    sprite("HpBaseFillAlliance", [2.1, 0.16], [0.0, 0.5], [r(0.0, 0.0, 2.1, 0.16, {"linear": [0, 0.16, 0, 0], "stops": [[0, "#8BE07E"], [1, "#3F9E36"]]}, 0.05, None)]),
    sprite("HpBaseFillEnemy", [2.1, 0.16], [0.0, 0.5], [r(0.0, 0.0, 2.1, 0.16, {"linear": [0, 0.16, 0, 0], "stops": [[0, "#F0806F"], [1, "#B3302A"]]}, 0.05, None)]),
]
write(SHEET, {"sprites": sprites})

# Kinds whose RANGED attack is an instant shot down the lane rather than a projectile.
GUN_KINDS = {"RIFLEMAN", "UNDEADRIFLEMAN"}
# The projectile each remaining RANGED / RANGEDWIDE kind fires; healers always fire SHAMAN_BALL.
PROJECTILE = {
    "ARCHER": "ARROW_SMALL", "SKELETONARCHER": "ARROW_SMALL", "HUNTRESS": "ARROW_SMALL", "ORCRANGER": "ARROW_SMALL",
    "RANGER": "ARROW_LARGE", "WINDSNIPER": "ARROW_LARGE",
    "WIZARD": "ICE_BALL_SMALL", "UNDEADWIZARD": "ICE_BALL_SMALL", "UNDEADWIZARDBIG": "ICE_BALL_LARGE",
    "ARCANEMASTER": "ELECTRO_BALL", "ARCANELORD": "ELECTRO_BALL", "WARLOCK": "ELECTRO_BALL",
    "MAGE": "MAGIC_BALL_SMALL", "ORCMAGE": "MAGIC_BALL_SMALL", "ARCHWARLOCK": "MAGIC_BALL_LARGE",
    "CANNONTOWER": "CANNON_BULLLET",
}
# type: (component, sprite, speed, collider size); the heal ball touches nothing and has no collider.
PROJECTILE_LOOK = {
    "ARROW_SMALL": ("ProjectileNormal", "ArrowSmall", 10.0, [0.4, 0.3]),
    "ARROW_LARGE": ("ProjectileNormal", "ArrowLarge", 12.0, [0.6, 0.3]),
    "SHAMAN_BALL": ("ProjectileHeal", "BallShaman", 6.0, None),
    "ICE_BALL_SMALL": ("ProjectileNormal", "BallIceSmall", 7.0, [0.28, 0.3]),
    "ICE_BALL_LARGE": ("ProjectileNormal", "BallIceLarge", 6.5, [0.44, 0.44]),
    "ELECTRO_BALL": ("ProjectileNormal", "BallElectro", 7.5, [0.34, 0.34]),
    "MAGIC_BALL_SMALL": ("ProjectileNormal", "BallMagicSmall", 7.0, [0.28, 0.3]),
    "MAGIC_BALL_LARGE": ("ProjectileNormal", "BallMagicLarge", 6.5, [0.46, 0.46]),
    "CANNON_BULLLET": ("ProjectileNormal", "CannonBall", 9.0, [0.3, 0.5]),
}
PROJECTILE_TYPES = ["ARROW_SMALL", "ARROW_LARGE", "SHAMAN_BALL", "ICE_BALL_SMALL", "ICE_BALL_LARGE",
                    "ELECTRO_BALL", "MAGIC_BALL_SMALL", "MAGIC_BALL_LARGE", "CANNON_BULLLET"]

def attack_of(row):
    """The unit component of a kind and the events its attack clip calls at the hit frame."""
    name, atk = row["name"], row["atkType"]
    if row["type"] == "HEAL":
        if atk != "RANGED":
            sys.exit("%s: a healer must have the RANGED attack type, not %s" % (name, atk))
        return "UnitHealer", [("ShotProjectile", "SHAMAN_BALL")]
    if atk == "MELEE":
        return "UnitMelee", [("SetDamageMelee", None)]
    if atk == "MELEEWIDE":
        return "UnitMelee", [("SetDamageMeleeWide", None)]
    if atk not in ("RANGED", "RANGEDWIDE"):
        sys.exit("%s: unknown attack type %s" % (name, atk))
    if name in GUN_KINDS:
        if atk != "RANGED":
            sys.exit("%s: a gunner shoots one target; its attack type must be RANGED, not %s" % (name, atk))
        return "UnitGun", [("SetDamageGunRange", None)]
    if name not in PROJECTILE:
        sys.exit("%s: a %s kind needs a projectile type in PROJECTILE" % (name, atk))
    if PROJECTILE[name] == "SHAMAN_BALL":
        sys.exit("%s: SHAMAN_BALL heals; a damaging kind cannot fire it" % name)
    return "UnitRanged", [("ShotProjectile", PROJECTILE[name])]

TOWER = {"CANNONTOWER": ("TowerCannon", [0.1, 1.45], "Range_cannonshoot_01"),
         "COBRATOWER": ("TowerCobra", [0.05, 1.45], "Melee_cobraattack_01"),
         "FROSTTOWER": ("TowerFrost", [0.0, 1.5], "Melee_frostattack_01")}
TOWER_BASE = {"CANNONTOWER": "TowerBaseCannon", "COBRATOWER": "TowerBaseCobra", "FROSTTOWER": "TowerBaseFrost"}

units = json.load(open(os.path.join(ROOT, "JsonData/UnitTableData.json")))

def sprite_comp(name, order, color=None):
    c = {"type": "Sprite", "sheet": SHEET, "sprite": name, "order": order}
    if color: c["color"] = color
    return c

def track(path, prop, keys, interp="smooth"):
    return {"path": path, "property": prop, "interpolation": interp, "keys": keys}

PARTS = ["Body", "Body/Head", "Body/Head/Hat", "Body/ArmL", "Body/ArmR", "Body/ArmR/Weapon", "LegL", "LegR", "Shadow"]

def hit_events(hit, events):
    out = []
    for name, arg in events:
        e = {"time": hit, "name": name}
        if arg: e["string"] = arg
        out.append(e)
    return out

def walk_upper(race):
    """How a race carries itself on the march: the dead reach ahead, goblins scurry hunched, skeletons
    rattle their skulls; everyone else swings the arms and leans into the step."""
    if race in ("mummy", "zombie"):
        arms = [track("Body/ArmL", "rotation", [[0, 70], [0.3, 82], [0.6, 70]]), track("Body/ArmR", "rotation", [[0, 80], [0.3, 70], [0.6, 80]])]
    else:
        arms = [track("Body/ArmL", "rotation", [[0, -15], [0.3, 15], [0.6, -15]]), track("Body/ArmR", "rotation", [[0, 12], [0.3, -12], [0.6, 12]])]
    lean = {"goblin": (-12, -15), "mummy": (-6, -9), "zombie": (-7, -11)}.get(race, (-4, -6))
    head = [[0, 8], [0.15, -6], [0.3, 8], [0.45, -6], [0.6, 8]] if race == "skeleton" else [[0, 3], [0.15, 0], [0.3, 3], [0.45, 0], [0.6, 3]]
    return arms + [track("Body", "rotation", [[0, lean[0]], [0.15, lean[1]], [0.3, lean[0]], [0.45, lean[1]], [0.6, lean[0]]]),
                   track("Body/Head", "rotation", head)]

def soldier_clips(L, ranged, events, sound, paths, fx, boss, grip, race):
    t = lambda f: round(L * f, 4)
    hit = t(0.6 if ranged else 0.55)
    wind = t(0.5 if ranged else 0.4)
    # The arm and the weapon in its hand, turned together (degrees, at rest, wind-up, hit and rest again).
    # A swing raises the blade behind the head and brings it down in front; a thrust draws the point
    # back and drives it level into the enemy; shooters hold the bow upright, the gun level and the
    # staff pointed ahead.
    arm, held = {"swing": ([0, -140, 45, 0], [0, 180, 210, 360]),
                 "thrust": ([0, -60, 70, 0], [0, -30, -160, 0]),
                 "aim": ([0, 80, 70, 0], [0, -80, -70, 0]),
                 "cast": ([0, 80, 70, 0], [0, -125, -115, 0])}[grip]
    swing = [[0, arm[0]], [wind, arm[1]], [hit, arm[2]], [L, arm[3]]]
    # The blow reads from the whole body: a lean back on the wind-up, a step into the hit, the off arm
    # thrown back for balance; a shot recoils instead.
    lunge = [[0, [0, 0.38]], [wind, [-0.04, 0.39]], [hit, [-0.05, 0.38]], [L, [0, 0.38]]] if ranged else \
            [[0, [0, 0.38]], [wind, [-0.05, 0.4]], [hit, [0.1, 0.35]], [L, [0, 0.38]]]
    attack_tracks = [track("Body/ArmR", "rotation", swing),
                     track("Body/ArmR/Weapon", "rotation", [[0, held[0]], [wind, held[1]], [hit, held[2]], [L, held[3]]]),
                     track("Body", "rotation", [[0, 0], [wind, 6], [hit, -8], [L, 0]]),
                     track("Body", "position", lunge),
                     track("Body/ArmL", "rotation", [[0, 0], [wind, 20], [hit, -35], [L, 0]]),
                     track("Body/Head", "rotation", [[0, 0], [wind, 6], [hit, -6], [L, 0]]),
                     track("LegL", "rotation", [[0, 0], [wind, -8], [hit, -22], [L, 0]]),
                     track("LegR", "rotation", [[0, 0], [wind, 8], [hit, 26], [L, 0]])]
    if fx:
        attack_tracks += [track("Swing", "active", [[0, False], [wind, True], [L, False]], "step"),
                          track("Swing", "scale", [[0, [0.4, 0.4]], [wind, [0.4, 0.4]], [hit, [1.1, 1.1]], [L, [1.3, 1.3]]], "linear"),
                          track("Swing", "alpha", [[0, 0], [wind, 0], [hit, 1], [L, 0]], "linear")]
    attack_events = [{"time": t(0.5), "name": "PlaySoundRandom", "string": sound}] + hit_events(hit, events)
    die_tracks = [track("Body", "rotation", [[0, 0], [0.45, 85]]), track("Body", "position", [[0, [0, 0.38]], [0.45, [-0.1, 0.18]]]),
                  track("Body/Head", "rotation", [[0, 0], [0.3, 20], [0.45, 5]]),
                  track("Body/ArmR", "rotation", [[0, 0], [0.25, -60], [0.45, 30]]),
                  track("Body/ArmL", "rotation", [[0, 0], [0.25, -40], [0.45, 20]]),
                  track("LegL", "rotation", [[0, 0], [0.45, 40]]), track("LegR", "rotation", [[0, 0], [0.45, 25]])]
    die_tracks += [track(p, "alpha", [[0, 1], [0.6, 1], [1.0, 0]], "linear") for p in paths]
    idle = [track("Body", "position", [[0, [0, 0.38]], [0.5, [0, 0.40]], [1.0, [0, 0.38]]]),
            track("Body/Head", "rotation", [[0, 0], [0.5, -3], [1.0, 0]]),
            track("Body/ArmR", "rotation", [[0, 0], [0.5, 5], [1.0, 0]]),
            track("Body/ArmL", "rotation", [[0, 0], [0.5, -5], [1.0, 0]])]
    if boss:
        idle.append(track("Aura", "scale", [[0, [1, 1]], [0.5, [1.1, 1.06]], [1.0, [1, 1]]]))
    return [
        {"name": "idle", "state": 0, "length": 1.0, "loop": True, "tracks": idle},
        {"name": "attack", "state": 1, "length": L, "loop": False, "tracks": attack_tracks, "events": attack_events},
        {"name": "walk", "state": 2, "length": 0.6, "loop": True, "tracks": [
            track("LegL", "rotation", [[0, 25], [0.3, -25], [0.6, 25]]),
            track("LegR", "rotation", [[0, -25], [0.3, 25], [0.6, -25]])] + walk_upper(race) + [
            track("Body", "position", [[0, [0, 0.38]], [0.15, [0, 0.41]], [0.3, [0, 0.38]], [0.45, [0, 0.41]], [0.6, [0, 0.38]]])]},
        {"name": "hurt", "state": 3, "length": 0.5, "loop": True, "tracks": [
            track("Body", "rotation", [[0, 12], [0.25, 16], [0.5, 12]]),
            track("Body", "position", [[0, [-0.05, 0.37]], [0.25, [-0.08, 0.36]], [0.5, [-0.05, 0.37]]]),
            track("Body/Head", "rotation", [[0, 10], [0.25, 16], [0.5, 10]]),
            track("Body/ArmR", "rotation", [[0, -30], [0.25, -40], [0.5, -30]]),
            track("Body/ArmL", "rotation", [[0, -50], [0.25, -60], [0.5, -50]])]},
        {"name": "die", "state": 4, "length": 1.0, "loop": False, "tracks": die_tracks},
        {"name": "victory", "state": 5, "length": 0.8, "loop": True, "tracks": [
            track("Body/ArmL", "rotation", [[0, 0], [0.2, -160], [0.6, -160], [0.8, 0]]),
            track("Body/ArmR", "rotation", [[0, 0], [0.2, -150], [0.6, -150], [0.8, 0]]),
            track("Body/Head", "rotation", [[0, 0], [0.2, 10], [0.6, 10], [0.8, 0]]),
            track("LegL", "rotation", [[0, 0], [0.3, -12], [0.6, 0], [0.8, 0]]),
            track("LegR", "rotation", [[0, 0], [0.3, 12], [0.6, 0], [0.8, 0]]),
            track("Body", "position", [[0, [0, 0.38]], [0.3, [0, 0.55]], [0.6, [0, 0.38]], [0.8, [0, 0.38]]])]},
        {"name": "attack_loop", "state": 17, "length": L, "loop": True, "tracks": attack_tracks,
         "events": [e for e in attack_events if e["name"].startswith("PlaySound")]},
    ]

def tower_clips(L, hit, sound, effect):
    hit_at = round(L * 0.6, 4)
    events = [{"time": round(L * 0.3, 4), "name": "PlaySound", "string": sound}]
    if effect: events.append({"time": round(L * 0.3, 4), "name": effect[0], "string": effect[1]})
    events += hit_events(hit_at, hit)
    head = track("Head", "scale", [[0, [1, 1]], [round(L * 0.5, 4), [1.15, 0.85]], [hit_at, [0.9, 1.1]], [L, [1, 1]]])
    return [
        {"name": "idle", "state": 0, "length": 1.6, "loop": True, "tracks": [track("Head", "position", [[0, TPOS], [0.8, [TPOS[0], TPOS[1] + 0.04]], [1.6, TPOS]])]},
        {"name": "attack", "state": 1, "length": L, "loop": False, "tracks": [head], "events": events},
        {"name": "walk", "state": 2, "length": 1.0, "loop": True, "tracks": []},
        {"name": "hurt", "state": 3, "length": 0.5, "loop": True, "tracks": [track("Tower", "rotation", [[0, 3], [0.25, -3], [0.5, 3]])]},
        {"name": "die", "state": 4, "length": 1.2, "loop": False, "tracks": [
            track("Tower", "position", [[0, [0, 0]], [1.2, [0, -0.6]]]),
            track("Tower", "alpha", [[0, 1], [0.7, 1], [1.2, 0]], "linear"), track("Head", "alpha", [[0, 1], [0.7, 1], [1.2, 0]], "linear"),
            track("Shadow", "alpha", [[0, 1], [1.2, 0]], "linear")]},
        {"name": "victory", "state": 5, "length": 1.0, "loop": True, "tracks": []},
        {"name": "attack_loop", "state": 17, "length": L, "loop": True, "tracks": [head], "events": events[:1]},
    ]

# ---- shared rigs ----
write("Battle/Unit/Common/Soldier", {
    "name": "Soldier",
    "components": [{"type": "BoxCollider2D", "size": [0.6, 1.25], "offset": [0, 0.62], "isTrigger": True},
                   {"type": "SortingGroup", "sortingLayer": "Unit"}],
    "children": [
        {"name": "Shadow", "position": [0, 0.02], "components": [sprite_comp("Shadow", 0)]},
        {"name": "LegL", "position": [-0.08, 0.42], "components": [sprite_comp("SWORDMAN_LegBack", 10)]},
        {"name": "LegR", "position": [0.08, 0.42], "components": [sprite_comp("SWORDMAN_Leg", 20)]},
        {"name": "Body", "position": [0, 0.38], "components": [sprite_comp("SWORDMAN_Torso", 30)], "children": [
            {"name": "ArmL", "position": [-0.19, 0.46], "components": [sprite_comp("SWORDMAN_ArmBack", 15)]},
            {"name": "Head", "position": [0.02, 0.7], "components": [sprite_comp("SWORDMAN_Head", 40)], "children": [
                {"name": "Hat", "position": [0, 0.12], "components": [sprite_comp("SWORDMAN_Hat", 45)]}]},
            {"name": "ArmR", "position": [0.19, 0.46], "components": [sprite_comp("SWORDMAN_Arm", 70)], "children": [
                {"name": "Weapon", "position": [0, -0.32], "components": [sprite_comp("WeaponSword", 60)]}]}]},
        {"name": "trAtkCheckPos", "position": [0.3, 0.6]},
        {"name": "trShotPos", "position": [0.45, 0.78]},
        {"name": "trHpBarPos", "position": [0, 1.38]}]})
TPOS = [0.0, 1.45]
write("Battle/Unit/Common/Tower", {
    "name": "Tower",
    "components": [{"type": "BoxCollider2D", "size": [1.0, 1.8], "offset": [0, 0.9], "isTrigger": True},
                   {"type": "SortingGroup", "sortingLayer": "Unit"}],
    "children": [
        {"name": "Shadow", "position": [0, 0.02], "scale": [1.4, 1.4], "components": [sprite_comp("Shadow", 0)]},
        {"name": "Tower", "components": [sprite_comp("TowerBase", 1)]},
        {"name": "Head", "position": TPOS, "components": [sprite_comp("TowerCannon", 2)]},
        {"name": "trAtkCheckPos", "position": [0.5, 0.7]},
        # Low on the tower: a shot must cross the bodies of every spawn line, the lowest 0.5 below.
        {"name": "trShotPos", "position": [0.6, 0.55]},
        {"name": "trHpBarPos", "position": [0, 2.1]}]})

melee_kinds = ("MELEE", "MELEEWIDE")
TOWER_EFFECT = {"COBRATOWER": ("SetAttackEffect", "COBRATOWER_Skill"), "FROSTTOWER": ("SetAttackEffect", "FROSTTOWER_Skill"),
                "CANNONTOWER": ("ShotEffectPlayNormal", "CANNONTOWER_Ready")}
for row in units:
    name = row["name"]
    if name == "NONE":
        continue
    L = float(row["atkAnimLength"])
    if name in TOWER:
        head, pos, sound = TOWER[name]
        TPOS = pos
        kind, events = attack_of(row)
        write("Anim/Units/" + name, {"parameter": "state", "entry": 0, "clips": tower_clips(L, events, sound, TOWER_EFFECT.get(name))})
        write("Battle/Unit/" + name, {"prefab": "Battle/Unit/Common/Tower", "name": name,
            "components": [{"type": kind}, {"type": "Animator", "controller": "Anim/Units/" + name}],
            "children": [{"name": "Tower", "components": [sprite_comp(TOWER_BASE[name], 1)]},
                         {"name": "Head", "position": pos, "components": [sprite_comp(head, 2)]}]})
        continue
    k = LOOK[name]
    weapon = k["weapon"]
    ranged = row["atkType"] not in melee_kinds
    kind, events = attack_of(row)
    extras = {"Cape": k["cape"], "Shield": k["shield"], "Aura": k["aura"]}
    wclass = WEAPON_CLASS.get(weapon, weapon)
    grip = ("cast" if wclass == "WeaponStaff" else "aim") if ranged else ("thrust" if weapon in MELEE_FX else "swing")
    fx = None if ranged and "Staff" not in weapon else ("FxCast" if ranged else ("FxThrust" if weapon in MELEE_FX else "FxSlash"))
    paths = PARTS + [p for p, on in (("Body/Cape", k["cape"]), ("Body/ArmL/Shield", k["shield"]), ("Aura", k["aura"])) if on]
    write("Anim/Units/" + name, {"parameter": "state", "entry": 0,
                                "clips": soldier_clips(L, ranged, events, SND[WEAPON_CLASS.get(weapon, weapon)], paths, fx, name in BOSSES, grip, k["race"])})
    head_children = [{"name": "Hat", "active": k["hat"] is not None, "components": [sprite_comp(name + "_Hat" if k["hat"] else "Shadow", 45)]}]
    arm_l = {"name": "ArmL", "components": [sprite_comp(name + "_ArmBack", 15)]}
    if k["shield"]:
        arm_l["children"] = [{"name": "Shield", "position": [0, -0.3], "components": [sprite_comp(name + "_Shield", 50)]}]
    body = [arm_l,
            {"name": "Head", "components": [sprite_comp(name + "_Head", 40)], "children": head_children},
            {"name": "ArmR", "components": [sprite_comp(name + "_Arm", 70)], "children": [
                {"name": "Weapon", "components": [sprite_comp(weapon, 60)]}]}]
    if k["cape"]:
        body.insert(0, {"name": "Cape", "components": [sprite_comp(name + "_Cape", 5)]})
    children = [{"name": "LegL", "components": [sprite_comp(name + "_LegBack", 10)]},
                {"name": "LegR", "components": [sprite_comp(name + "_Leg", 20)]},
                {"name": "Body", "components": [sprite_comp(name + "_Torso", 30)], "children": body}]
    if k["aura"]:
        children.insert(0, {"name": "Aura", "components": [sprite_comp(name + "_Aura", 1)]})
    if fx:
        at = [1.08, 1.34] if fx == "FxCast" else ([0.2, 0.72] if fx == "FxSlash" else [0.3, 0.62])
        children.append({"name": "Swing", "active": False, "position": at, "components": [sprite_comp(fx, 80)]})
    doc = {"prefab": "Battle/Unit/Common/Soldier", "name": name, "scale": k["scale"],
           "components": [{"type": kind}, {"type": "Animator", "controller": "Anim/Units/" + name}],
           "children": children}
    write("Battle/Unit/" + name, doc)

# ---- projectiles ----
for ptype in PROJECTILE_TYPES:
    comp, look, speed, box = PROJECTILE_LOOK[ptype]
    comps = [{"type": comp, "speed": speed}, {"type": "SortingGroup", "sortingLayer": "Unit", "order": 50}]
    if box:
        comps.append({"type": "BoxCollider2D", "size": box, "isTrigger": True})
    write("Battle/Projectile/" + ptype, {"name": ptype, "components": comps,
                                          "children": [{"name": "Art", "components": [sprite_comp(look, 0)]}]})

# ---- bases ----
def base_clips():
    return [
        {"name": "idle", "state": 0, "length": 2.0, "loop": True,
         "tracks": [track("Castle/Art/Flag", "rotation", [[0, -4], [1.0, 4], [2.0, -4]])]},
        {"name": "fall", "state": 1, "length": 2.0, "loop": False,
         "tracks": [track("Castle/Art", "position", [[0, [0, 0]], [2.0, [0, -1.4]]]),
                    track("Castle/Art", "rotation", [[0, 0], [0.8, 4], [2.0, -3]]),
                    track("Castle/Art", "alpha", [[0, 1], [1.3, 1], [2.0, 0]], "linear"),
                    track("Castle/Art/Flag", "alpha", [[0, 1], [1.0, 0]], "linear")],
         "events": [{"time": 0.0, "name": "setShake"}, {"time": 0.05, "name": "PlayFallSound"},
                    {"time": 0.6, "name": "setShake"}, {"time": 1.2, "name": "setShake"},
                    {"time": 2.0, "name": "FallAniEnd"}]},
    ]
write("Anim/Bases/Base", {"parameter": "state", "entry": 0, "clips": base_clips()})
def flag_at(castle, flip):
    """The flag on the top of the left main tower (the right one when drawn mirrored)."""
    return [0.9 if flip else -0.9, round(base_top[castle] - 0.06, 3)]
def base_rig(name, kind, castle, flag, flip):
    return {"name": name,
            "components": [{"type": kind}, {"type": "BoxCollider2D", "size": [2.2, 3.2], "offset": [0, 1.1], "isTrigger": True},
                           {"type": "Animator", "controller": "Anim/Bases/Base"}],
            "children": [
                {"name": "Castle", "position": [0, -0.6], "children": [
                    {"name": "Art", "components": [{"type": "Sprite", "sheet": SHEET, "sprite": castle, "sortingLayer": "Base", "flipX": flip}],
                     "children": [{"name": "Flag", "position": flag_at(castle, flip),
                                   "components": [{"type": "Sprite", "sheet": SHEET, "sprite": flag, "sortingLayer": "Base", "order": 1, "flipX": flip}]}]}]},
                # Over the towers, low enough to stay clear of the speed and pause buttons when the
                # camera stands at the enemy end of a wide screen.
                {"name": "trHpBarPos", "position": [0, 3.0]}]}
write("Battle/Base/Common/AllianceBase", base_rig("AllianceBase", "BaseAlliance", "CastleAlliance_1", "FlagAlliance", False))
write("Battle/Base/Common/EnemyBase", base_rig("EnemyBase", "BaseEnemy", "CastleEnemy_1", "FlagEnemy", True))
write("Battle/Base/Common/EnemyBaseInfinite", base_rig("EnemyBaseInfinite", "BaseEnemyInfinite", "CastleEnemyInfinite_1", "FlagEnemyInfinite", True))
bases = json.load(open(os.path.join(ROOT, "JsonData/BaseTableData.json")))
for b in bases:
    i = b["BaseIndex"]
    write("Battle/Base/AllianceBase_%d" % i, {"prefab": "Battle/Base/Common/AllianceBase", "name": "AllianceBase_%d" % i,
                                              "scale": round(0.9 + 0.05 * i, 3), "children": [{"name": "Castle", "children": [{"name": "Art", "components": [{"type": "Sprite", "sprite": "CastleAlliance_%d" % min(i, 7)}], "children": [{"name": "Flag", "position": flag_at("CastleAlliance_%d" % min(i, 7), False)}]}]}]})
stages = json.load(open(os.path.join(ROOT, "JsonData/StageTableData.json")))
for lv in sorted({s["EnemyBaseLv"] for s in stages if "EnemyBaseLv" in s}):
    write("Battle/Base/EnemyBase_%d" % lv, {"prefab": "Battle/Base/Common/EnemyBase", "name": "EnemyBase_%d" % lv,
                                            "scale": round(0.95 + 0.05 * lv, 3), "children": [{"name": "Castle", "children": [{"name": "Art", "components": [{"type": "Sprite", "sprite": "CastleEnemy_%d" % min(lv, 5)}], "children": [{"name": "Flag", "position": flag_at("CastleEnemy_%d" % min(lv, 5), True)}]}]}]})
for d in (1, 2, 3):
    write("Battle/Base/EnemyBaseInfinite_%d" % d, {"prefab": "Battle/Base/Common/EnemyBaseInfinite",
                                                   "name": "EnemyBaseInfinite_%d" % d, "scale": round(1.0 + 0.05 * d, 3),
                                                   "children": [{"name": "Castle", "children": [{"name": "Art", "components": [{"type": "Sprite", "sprite": "CastleEnemyInfinite_%d" % d}], "children": [{"name": "Flag", "position": flag_at("CastleEnemyInfinite_%d" % d, True)}]}]}]})

# ---- health bars ----
write("Battle/HpBar/HpBarUnit", {"name": "HpBarUnit",
    "components": [{"type": "HpBarUnit", "sheet": SHEET, "fillAlliance": "HpFillAlliance", "fillEnemy": "HpFillEnemy"},
                   {"type": "SortingGroup", "sortingLayer": "Unit", "order": 100}],
    "children": [{"name": "Fill", "position": [-0.47, 0], "components": [sprite_comp("HpFillAlliance", 1)]},
                 {"name": "Frame", "components": [sprite_comp("HpBarFrame", 0)]}]})
write("Battle/HpBar/HpBarBase", {"name": "HpBarBase",
    "components": [{"type": "HpBarBase", "sheet": SHEET, "fillAlliance": "HpBaseFillAlliance", "fillEnemy": "HpBaseFillEnemy"},
                   {"type": "SortingGroup", "sortingLayer": "Foreground"}],
    "children": [{"name": "Fill", "position": [-1.05, 0], "components": [sprite_comp("HpBaseFillAlliance", 1)]},
                 {"name": "Frame", "components": [sprite_comp("HpBarBaseFrame", 0)]}]})
print("ok")
