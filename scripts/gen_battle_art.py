#!/usr/bin/env python3
"""Writes the battle screen's pictures as vector sprite sheets:

  resources/MultipleSprite/BattleBg/BattleBgWorld_{1..5}.json  "far" (the far background, seen by the
      far camera) and "ground" (one tile of the field's ground, drawn tiled and turned a quarter turn,
      so its own x runs down from the field's top edge and its own y along the field)
  resources/MultipleSprite/UnitIconFace/UnitIconFace.json       one face per unit kind, named by the
      kind, made from the head, hat and torso of the kind's own battle template
  resources/MultipleSprite/UiBattle/UiBattle.json               the battle screen's controls and one icon
      per battle skill, named by the skill

Run it again after changing a unit template's head, hat or colours; the outputs are not hand-edited.
"""
import json
import math
import os

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), ".."))
RES = os.path.join(ROOT, "resources")


def write(path, sprites):
    full = os.path.join(RES, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8") as f:
        json.dump({"sprites": sprites}, f, indent=1)
        f.write("\n")


def r(v):
    return round(v, 4)


def lin(x0, y0, x1, y1, stops):
    return {"linear": [r(x0), r(y0), r(x1), r(y1)], "stops": [[s, c] for s, c in stops]}


def rad(cx, cy, radius, stops):
    return {"radial": [r(cx), r(cy), r(radius)], "stops": [[s, c] for s, c in stops]}


# ---------------------------------------------------------------------------------------------------
# Backgrounds

WORLDS = {
    # sky top, sky bottom, far mountains, near hills, tree, grass, road, dirt top, dirt deep, sun
    1: dict(sky=("#5FA8E8", "#CBE8F7"), mount="#8DA9C4", hill=("#6FA35A", "#4F8344"), tree="#2F5E33",
            grass="#5DA844", road=("#C9A46A", "#A9834F"), dirt=("#7A5736", "#3E2A1A"), sun="#FFF3C4"),
    2: dict(sky=("#E9A35B", "#F8DDA8"), mount="#C88F62", hill=("#D9B070", "#B98C4E"), tree="#7C6A3A",
            grass="#C6A85A", road=("#E2C28A", "#C7A46C"), dirt=("#A3784A", "#5C3F24"), sun="#FFF0C0"),
    3: dict(sky=("#7FA9D6", "#E4EEF7"), mount="#B8C8DC", hill=("#E8EEF5", "#C6D3E2"), tree="#3E5C6B",
            grass="#E9F1F8", road=("#D3DCE6", "#AEBBCA"), dirt=("#6F7E8E", "#35404C"), sun="#FFFFFF"),
    4: dict(sky=("#3A3159", "#8E7BA8"), mount="#51466E", hill=("#4C6A4B", "#34503A"), tree="#1E2F26",
            grass="#5F7E45", road=("#8D7D5E", "#6C5C41"), dirt=("#4A3B2E", "#221A14"), sun="#E8E2FF"),
    5: dict(sky=("#5A1F1A", "#D5683A"), mount="#6B2C22", hill=("#4B2A24", "#33201C"), tree="#1C1210",
            grass="#6A4A3A", road=("#8E6B55", "#6D4E3D"), dirt=("#4A2E22", "#1E120D"), sun="#FFD08A"),
}

FAR_W, FAR_H = 20.48, 12.8
# Where the hills meet the field: the field's ground covers the far picture's lower part on screen.
HORIZON = 6.2


def far_sprite(p, seed):
    shapes = [{"rect": [0, 0, FAR_W, FAR_H], "fill": lin(0, FAR_H, 0, 4.0, [(0, p["sky"][0]), (1, p["sky"][1])])}]
    shapes.append({"circle": [r(FAR_W * 0.72), 10.6, 0.9], "fill": rad(FAR_W * 0.72, 10.6, 0.9, [(0, p["sun"]), (1, p["sun"] + "00")])})
    shapes.append({"circle": [r(FAR_W * 0.72), 10.6, 0.55], "fill": p["sun"]})
    # Clouds: a few soft ellipse clusters.
    for i, (cx, cy) in enumerate(((3.2, 10.9), (9.0, 11.6), (15.5, 10.4), (18.8, 11.8))):
        for dx, dy, rx, ry in ((0, 0, 1.1, 0.38), (0.7, 0.18, 0.7, 0.35), (-0.7, 0.1, 0.6, 0.28)):
            shapes.append({"ellipse": [r(cx + dx), r(cy + dy), rx, ry], "fill": "#FFFFFF", "opacity": 0.55})
    # Far mountains: one jagged ridge.
    horizon = HORIZON
    ridge = [[0, horizon]]
    x = 0.0
    k = seed
    while x < FAR_W:
        k = (k * 1103515245 + 12345) & 0x7FFFFFFF
        peak = horizon + 2.0 + (k % 1000) / 1000.0 * 2.0
        ridge.append([r(x + 0.9), r(peak)])
        ridge.append([r(x + 1.9), r(horizon + 1.5 + (k % 97) / 97.0 * 0.5)])
        x += 1.9
    ridge.append([FAR_W, horizon])
    shapes.append({"polygon": ridge, "fill": lin(0, horizon + 4, 0, horizon, [(0, p["mount"]), (1, p["sky"][1])])})
    # Near hills: overlapping ellipses, darker at the foot.
    for i, cx in enumerate((1.5, 5.5, 9.8, 13.9, 18.2)):
        ry = 1.2 + 0.4 * ((i * 7) % 3)
        shapes.append({"ellipse": [cx, horizon, 2.8, r(ry)], "fill": lin(0, horizon + ry, 0, horizon, [(0, p["hill"][0]), (1, p["hill"][1])])})
    # A line of distant trees along the hills' foot.
    for i in range(40):
        tx = 0.25 + i * 0.52
        h = 0.55 + ((i * 37) % 11) / 11.0 * 0.45
        shapes.append({"polygon": [[r(tx - 0.2), horizon + 0.3], [r(tx), r(horizon + 0.3 + h)], [r(tx + 0.2), horizon + 0.3]], "fill": p["tree"]})
    shapes.append({"rect": [0, 0, FAR_W, horizon + 0.4], "fill": p["hill"][1]})
    return {"name": "far", "size": [FAR_W, FAR_H], "pivot": [0.5, 0.5], "shapes": shapes}


GROUND_DEPTH, GROUND_LEN = 10.24, 5.12


def ground_sprite(p):
    # Own axes: x is the depth below the field's top edge, y the length along the field.
    d, l = GROUND_DEPTH, GROUND_LEN
    shapes = [{"rect": [0, 0, d, l], "fill": lin(0.3, 0, d, 0, [(0, p["dirt"][0]), (1, p["dirt"][1])])}]
    # The road the units walk on, between 0.35 and 1.55 below the edge.
    shapes.append({"rect": [0.35, 0, 1.2, l], "fill": lin(0.35, 0, 1.55, 0, [(0, p["road"][0]), (1, p["road"][1])])})
    shapes.append({"rect": [1.5, 0, 0.08, l], "fill": "#00000030"})
    # Grass along the top edge, with tufts reaching up to the edge itself.
    shapes.append({"rect": [0.12, 0, 0.26, l], "fill": p["grass"]})
    for i in range(16):
        y = i * l / 16
        shapes.append({"polygon": [[0.3, r(y)], [0.0, r(y + 0.16)], [0.3, r(y + 0.32)]], "fill": p["grass"]})
    # Stones in the dirt.
    for i in range(9):
        x = 2.0 + (i * 53 % 70) / 10.0
        y = (i * 0.61) % l
        shapes.append({"ellipse": [r(x), r(y + 0.3), 0.14, 0.22], "fill": "#FFFFFF", "opacity": 0.12})
    return {"name": "ground", "size": [d, l], "pivot": [0, 0], "shapes": shapes}


# ---------------------------------------------------------------------------------------------------
# Unit faces

def load(path):
    with open(os.path.join(RES, path + ".json"), encoding="utf-8") as f:
        return json.load(f)


UNIT_SPRITES = {s["name"]: s for s in load("MultipleSprite/Battle/BattleUnits")["sprites"]}


def merged(template):
    """The template's tree with its prefab laid under it (fields, sprite components, children by name)."""
    if "prefab" in template:
        base = merged(load(template["prefab"]))
    else:
        base = {"children": []}
    node = dict(base)
    for key, value in template.items():
        if key in ("children", "components", "prefab"):
            continue
        node[key] = value
    comps = {c.get("type"): dict(c) for c in base.get("components", [])}
    for c in template.get("components", []):
        comps.setdefault(c.get("type"), {}).update(c)
    node["components"] = list(comps.values())
    children = [dict(c) for c in base.get("children", [])]
    for child in template.get("children", []):
        at = next((i for i, c in enumerate(children) if c.get("name") == child.get("name")), None)
        if at is None:
            children.append(merged(child))
        else:
            sub = dict(child)
            sub.setdefault("children", [])
            children[at] = merged_over(children[at], sub)
    node["children"] = children
    return node


def merged_over(base, over):
    node = dict(base)
    for key, value in over.items():
        if key in ("children", "components"):
            continue
        node[key] = value
    comps = {c.get("type"): dict(c) for c in base.get("components", [])}
    for c in over.get("components", []):
        comps.setdefault(c.get("type"), {}).update(c)
    node["components"] = list(comps.values())
    children = [dict(c) for c in base.get("children", [])]
    for child in over.get("children", []):
        at = next((i for i, c in enumerate(children) if c.get("name") == child.get("name")), None)
        if at is None:
            children.append(child)
        else:
            children[at] = merged_over(children[at], child)
    node["children"] = children
    return node


def parse_color(text):
    text = text.lstrip("#")
    v = [int(text[i:i + 2], 16) for i in range(0, len(text), 2)]
    if len(v) == 3:
        v.append(255)
    return v


def fmt(c):
    return "#%02X%02X%02X%02X" % tuple(max(0, min(255, int(round(x)))) for x in c)


def tinted(color, tint):
    if tint is None:
        return color
    a, b = parse_color(color), parse_color(tint)
    return fmt([a[i] * b[i] / 255.0 for i in range(4)])


def paint(value, tint, place, scale):
    if isinstance(value, str):
        return value if value == "none" else tinted(value, tint)
    out = {"stops": [[s, tinted(c, tint)] for s, c in value["stops"]]}
    if "linear" in value:
        x0, y0, x1, y1 = value["linear"]
        a, b = place(x0, y0), place(x1, y1)
        out["linear"] = [r(a[0]), r(a[1]), r(b[0]), r(b[1])]
    else:
        cx, cy, rr = value["radial"]
        c = place(cx, cy)
        out["radial"] = [r(c[0]), r(c[1]), r(rr * scale)]
    return out


def placed_shapes(sprite, tint, origin, scale):
    """The sprite's shapes with its pivot at `origin` (icon units), scaled by `scale`."""
    sx, sy = sprite["size"]
    px, py = sprite.get("pivot", [0.5, 0.5])

    def place(x, y):
        return (origin[0] + (x - px * sx) * scale, origin[1] + (y - py * sy) * scale)

    out = []
    for shape in sprite["shapes"]:
        s = {}
        if "rect" in shape:
            x, y, w, h = shape["rect"]
            a = place(x, y)
            s["rect"] = [r(a[0]), r(a[1]), r(w * scale), r(h * scale)]
            if "radius" in shape:
                s["radius"] = r(shape["radius"] * scale)
        elif "circle" in shape:
            x, y, rr = shape["circle"]
            a = place(x, y)
            s["circle"] = [r(a[0]), r(a[1]), r(rr * scale)]
        elif "ellipse" in shape:
            x, y, rx, ry = shape["ellipse"]
            a = place(x, y)
            s["ellipse"] = [r(a[0]), r(a[1]), r(rx * scale), r(ry * scale)]
        elif "polygon" in shape or "line" in shape:
            key = "polygon" if "polygon" in shape else "line"
            s[key] = [[r(q[0]), r(q[1])] for q in (place(x, y) for x, y in shape[key])]
        for key in ("fill", "stroke"):
            if key in shape:
                s[key] = paint(shape[key], tint, place, scale)
        if "strokeWidth" in shape:
            s["strokeWidth"] = r(max(shape["strokeWidth"] * scale, 0.02))
        if "opacity" in shape:
            s["opacity"] = shape["opacity"]
        out.append(s)
    return out


def sprite_of(node):
    for c in node.get("components", []):
        if c.get("type") == "Sprite" and c.get("sprite") in UNIT_SPRITES:
            return UNIT_SPRITES[c["sprite"]], c.get("color")
    return None, None


def child(node, name):
    return next((c for c in node.get("children", []) if c.get("name") == name), None)


def face_sprite(name):
    tree = merged(load("Battle/Unit/" + name))
    body = child(tree, "Body")
    shapes = [{"circle": [0.5, 0.5, 0.48], "fill": rad(0.5, 0.62, 0.6, [(0, "#FFF4DC"), (1, "#B9A27E")])}]
    if body is None:
        # A tower: its whole picture, fitted to the icon.
        head = child(tree, "Head")
        sprite, tint = sprite_of(head) if head else (None, None)
        if sprite:
            scale = 0.8 / max(sprite["size"])
            px, py = sprite.get("pivot", [0.5, 0.5])
            origin = (0.5 + (px - 0.5) * sprite["size"][0] * scale, 0.5 + (py - 0.5) * sprite["size"][1] * scale)
            shapes += placed_shapes(sprite, tint, origin, scale)
        return {"name": name, "size": [1, 1], "pivot": [0.5, 0.5], "shapes": shapes}
    head = child(body, "Head")
    torso, torso_tint = sprite_of(body)
    head_sprite, head_tint = sprite_of(head)
    hat = child(head, "Hat") if head else None
    hat_sprite, hat_tint = sprite_of(hat) if hat and hat.get("active", True) else (None, None)
    scale = 1.5
    head_at = (0.5, 0.5)
    if torso:
        # Only the shoulders show: the torso's top, held inside the icon's lower edge.
        w = min(torso["size"][0] * scale * 1.1, 0.64)
        # The torso's own main colour (its first solid fill), under the template's tint when it has one.
        base = next((sh["fill"] for sh in torso["shapes"] if isinstance(sh.get("fill"), str) and sh["fill"] != "none"),
                    "#FFFFFF")
        shapes.append({"rect": [r(0.5 - w / 2), 0.04, r(w), 0.3], "radius": 0.12,
                       "fill": tinted(base, torso_tint), "stroke": "#2A1C12", "strokeWidth": 0.03})
    if head_sprite:
        shapes += placed_shapes(head_sprite, head_tint, head_at, scale)
    if hat_sprite:
        hp = hat.get("position", [0, 0])
        shapes += placed_shapes(hat_sprite, hat_tint, (head_at[0] + hp[0] * scale, head_at[1] + hp[1] * scale), scale)
    return {"name": name, "size": [1, 1], "pivot": [0.5, 0.5], "shapes": shapes}


# ---------------------------------------------------------------------------------------------------
# Battle screen controls (canvas units)

def bolt(cx, cy, s, fill):
    pts = [(0.1, 1.0), (-0.45, -0.05), (-0.02, -0.05), (-0.15, -1.0), (0.45, 0.15), (0.02, 0.15), (0.25, 1.0)]
    return {"polygon": [[r(cx + x * s), r(cy + y * s)] for x, y in pts], "fill": fill, "stroke": "#5A3A00", "strokeWidth": r(0.08 * s)}


def ui_sprites():
    out = []
    out.append({"name": "SlotFrame", "size": [120, 132], "pivot": [0.5, 0.5], "border": [18, 18, 18, 18],
                "shapes": [{"rect": [2, 2, 116, 128], "radius": 16, "fill": lin(0, 130, 0, 2, [(0, "#F3D58A"), (0.45, "#C99238"), (1, "#8C5A1E")]),
                            "stroke": "#3C2410", "strokeWidth": 4},
                           {"rect": [10, 34, 100, 88], "radius": 10, "fill": lin(0, 122, 0, 34, [(0, "#5C7FA8"), (1, "#2C4464")]),
                            "stroke": "#2A1A0C", "strokeWidth": 2}]})
    out.append({"name": "SlotEmpty", "size": [120, 132], "pivot": [0.5, 0.5],
                "shapes": [{"rect": [2, 2, 116, 128], "radius": 16, "fill": "#2A2622C0", "stroke": "#5A5048", "strokeWidth": 3}]})
    out.append({"name": "SlotShade", "size": [100, 100], "pivot": [0.5, 0.5],
                "shapes": [{"rect": [0, 0, 100, 100], "radius": 10, "fill": "#101018B8"}]})
    out.append({"name": "SlotGrey", "size": [120, 132], "pivot": [0.5, 0.5],
                "shapes": [{"rect": [2, 2, 116, 128], "radius": 16, "fill": "#30303090"}]})
    out.append({"name": "IconEnergy", "size": [40, 40], "pivot": [0.5, 0.5], "shapes": [bolt(20, 20, 18, lin(0, 38, 0, 2, [(0, "#FFF59A"), (1, "#F2A100")]))]})
    out.append({"name": "GaugeBack", "size": [300, 44], "pivot": [0.5, 0.5], "border": [22, 14, 22, 14],
                "shapes": [{"rect": [1, 1, 298, 42], "radius": 20, "fill": "#1B1712E0", "stroke": "#C99238", "strokeWidth": 3}]})
    out.append({"name": "GaugeFill", "size": [100, 30], "pivot": [0, 0.5],
                "shapes": [{"rect": [0, 0, 100, 30], "fill": lin(0, 30, 0, 0, [(0, "#FFF3A0"), (0.5, "#FFC83A"), (1, "#E08A00")])}]})
    out.append({"name": "RechargeFrame", "size": [140, 132], "pivot": [0.5, 0.5], "border": [18, 18, 18, 18],
                "shapes": [{"rect": [2, 2, 136, 128], "radius": 18, "fill": lin(0, 130, 0, 2, [(0, "#9BE07A"), (0.5, "#4FA53A"), (1, "#2C6A22")]),
                            "stroke": "#173812", "strokeWidth": 4},
                           bolt(70, 80, 34, lin(0, 114, 0, 46, [(0, "#FFF59A"), (1, "#F2A100")])),
                           {"circle": [112, 106, 10], "fill": "#FFFFFF", "opacity": 0.35}]})
    out.append({"name": "TimerBack", "size": [180, 54], "pivot": [0.5, 0.5], "border": [24, 16, 24, 16],
                "shapes": [{"rect": [1, 1, 178, 52], "radius": 22, "fill": "#1B1712D0", "stroke": "#E8C878", "strokeWidth": 3}]})
    out.append({"name": "RoundButton", "size": [64, 64], "pivot": [0.5, 0.5],
                "shapes": [{"circle": [32, 32, 30], "fill": rad(26, 40, 34, [(0, "#FFE7A8"), (1, "#B7802C")]), "stroke": "#3C2410", "strokeWidth": 3}]})
    out.append({"name": "IconPause", "size": [64, 64], "pivot": [0.5, 0.5],
                "shapes": [{"rect": [20, 18, 9, 28], "radius": 2, "fill": "#3C2410"}, {"rect": [35, 18, 9, 28], "radius": 2, "fill": "#3C2410"}]})
    out.append({"name": "PillButton", "size": [96, 64], "pivot": [0.5, 0.5], "border": [30, 30, 30, 30],
                "shapes": [{"rect": [2, 2, 92, 60], "radius": 28, "fill": lin(0, 62, 0, 2, [(0, "#FFE7A8"), (1, "#B7802C")]),
                            "stroke": "#3C2410", "strokeWidth": 3}]})
    out.append({"name": "IconSpeed1", "size": [64, 64], "pivot": [0.5, 0.5],
                "shapes": [{"polygon": [[20, 16], [46, 32], [20, 48]], "fill": "#3C2410"}]})
    out.append({"name": "IconSpeed", "size": [64, 64], "pivot": [0.5, 0.5],
                "shapes": [{"polygon": [[14, 18], [32, 32], [14, 46]], "fill": "#3C2410"}, {"polygon": [[32, 18], [50, 32], [32, 46]], "fill": "#3C2410"}]})
    out.append({"name": "RoundShade", "size": [64, 64], "pivot": [0.5, 0.5],
                "shapes": [{"circle": [32, 32, 32], "fill": "#101018B8"}]})
    sword = [(-0.06, -0.2), (0.06, -0.2), (0.06, 0.62), (0, 0.72), (-0.06, 0.62)]
    title = []
    for sign in (-1, 1):
        t = math.radians(35 * sign)
        def rot(x, y):
            return [r(75 + (x * math.cos(t) - y * math.sin(t)) * 100), r(70 + (x * math.sin(t) + y * math.cos(t)) * 100)]
        title.append({"polygon": [rot(x, y) for x, y in sword], "fill": lin(0, 140, 0, 0, [(0, "#FFFFFF"), (1, "#A9B7C6")]),
                      "stroke": "#2A1A0C", "strokeWidth": 3})
        title.append({"polygon": [rot(-0.2, -0.2), rot(0.2, -0.2), rot(0.2, -0.14), rot(-0.2, -0.14)], "fill": "#E8B84A",
                      "stroke": "#2A1A0C", "strokeWidth": 3})
        title.append({"polygon": [rot(-0.035, -0.45), rot(0.035, -0.45), rot(0.035, -0.2), rot(-0.035, -0.2)], "fill": "#7A4A20",
                      "stroke": "#2A1A0C", "strokeWidth": 2})
    out.append({"name": "BannerTitle", "size": [150, 150], "pivot": [0.5, 0.5], "shapes": title})
    def star(cx, cy, ro, ri):
        pts = []
        for i in range(10):
            a = math.pi / 2 + i * math.pi / 5
            rr = ro if i % 2 == 0 else ri
            pts.append([r(cx + rr * math.cos(a)), r(cy + rr * math.sin(a))])
        return pts
    # A ribbon with notched tails folded behind the band: square ends, so it reads as a banner and
    # never as a double arrow. The medallion sits on the band's top edge, the title goes on the band.
    def ribbon(light, dark, tail, line):
        left_tail = [[0, 14], [84, 14], [84, 70], [0, 70], [26, 42]]
        right_tail = [[520 - x, y] for x, y in left_tail]
        fold_l = [[60, 14], [84, 14], [84, 4]]
        fold_r = [[520 - x, y] for x, y in fold_l]
        return [{"polygon": left_tail, "fill": tail, "stroke": line, "strokeWidth": 4},
                {"polygon": right_tail, "fill": tail, "stroke": line, "strokeWidth": 4},
                {"polygon": fold_l, "fill": line}, {"polygon": fold_r, "fill": line},
                {"rect": [60, 4, 400, 76], "radius": 6, "fill": lin(0, 80, 0, 4, [(0, light), (1, dark)]),
                 "stroke": line, "strokeWidth": 4},
                {"rect": [72, 12, 376, 4], "fill": line + "60"}, {"rect": [72, 68, 376, 4], "fill": "#FFFFFF50"}]
    out.append({"name": "BannerWin", "size": [520, 160], "pivot": [0.5, 0.5],
                "shapes": ribbon("#FFD75A", "#C98A1E", "#A86A12", "#5A3A00") + [
                           {"circle": [260, 112, 44], "fill": rad(250, 125, 50, [(0, "#FFF6C8"), (1, "#E2A52C")]), "stroke": "#5A3A00", "strokeWidth": 5},
                           {"polygon": star(260, 112, 32, 13), "fill": "#FFFFFF", "stroke": "#B07A10", "strokeWidth": 3}]})
    out.append({"name": "BannerLose", "size": [520, 160], "pivot": [0.5, 0.5],
                "shapes": ribbon("#5C6E86", "#2C3848", "#1F2834", "#0E141C") + [
                           {"circle": [260, 112, 44], "fill": rad(250, 125, 50, [(0, "#C8D2DE"), (1, "#6A7A8E")]), "stroke": "#0E141C", "strokeWidth": 5},
                           {"polygon": [[236, 132], [284, 132], [278, 96], [260, 84], [242, 96]], "fill": "#E8EEF4", "stroke": "#0E141C", "strokeWidth": 3},
                           {"polygon": [[256, 132], [264, 132], [262, 104], [258, 104]], "fill": "#0E141C"}]})
    out.append({"name": "BannerGameOver", "size": [520, 160], "pivot": [0.5, 0.5],
                "shapes": ribbon("#A8443A", "#4A1410", "#3A0E0A", "#1A0604") + [
                           {"circle": [260, 118, 38], "fill": "#E8E2D6", "stroke": "#1A0604", "strokeWidth": 4},
                           {"rect": [240, 78, 40, 22], "radius": 6, "fill": "#E8E2D6", "stroke": "#1A0604", "strokeWidth": 4},
                           {"circle": [247, 120, 9], "fill": "#1A0604"}, {"circle": [273, 120, 9], "fill": "#1A0604"}]})
    for name, fill, line in (("StarEarned", rad(50, 55, 50, [(0, "#FFF6C8"), (1, "#F2B01E")]), "#7A4A00"),
                             ("StarEmpty", "#3A3026C0", "#1A140E")):
        out.append({"name": name, "size": [100, 100], "pivot": [0.5, 0.5],
                    "shapes": [{"polygon": star(50, 52, 46, 20), "fill": fill, "stroke": line, "strokeWidth": 5}]})
    out.append({"name": "TutorialArrow", "size": [48, 64], "pivot": [0.5, 0.5],
                "shapes": [{"polygon": [[24, 2], [46, 28], [32, 28], [32, 62], [16, 62], [16, 28], [2, 28]],
                            "fill": lin(0, 62, 0, 2, [(0, "#FFF39A"), (1, "#F2A100")]), "stroke": "#5A3A00", "strokeWidth": 3}]})
    # Opaque on purpose: the bar is as wide as the screen, and an opaque picture is copied, not blended.
    out.append({"name": "BarShade", "size": [100, 100], "pivot": [0.5, 0.5],
                "shapes": [{"rect": [0, 0, 100, 100], "fill": lin(0, 100, 0, 0, [(0, "#4A3523"), (0.08, "#2E2016"), (1, "#1E140C")])},
                           {"rect": [0, 96, 100, 4], "fill": "#C99238"}]})
    rays = []
    for i in range(16):
        a0 = i * math.pi / 8
        rays.append({"polygon": [[380, 180], [r(380 + 380 * math.cos(a0 - 0.08)), r(180 + 180 * math.sin(a0 - 0.08))],
                                 [r(380 + 380 * math.cos(a0 + 0.08)), r(180 + 180 * math.sin(a0 + 0.08))]],
                     "fill": "#FFF2B060"})
    out.append({"name": "StartFlash", "size": [760, 360], "pivot": [0.5, 0.5],
                "shapes": [{"ellipse": [380, 180, 380, 180], "fill": rad(380, 180, 380, [(0, "#FFFBE0F0"), (0.35, "#FFD86080"), (1, "#FFB00000")])}] + rays})
    out.append({"name": "BannerBg", "size": [640, 120], "pivot": [0.5, 0.5], "border": [60, 20, 60, 20],
                "shapes": [{"polygon": [[0, 60], [40, 0], [600, 0], [640, 60], [600, 120], [40, 120]], "fill": lin(0, 120, 0, 0, [(0, "#B3231Cf0"), (1, "#5C0E0Af0")]),
                            "stroke": "#F3D58A", "strokeWidth": 4}]})
    return out


def skill_icons():
    def icon(name, back, shapes):
        return {"name": name, "size": [100, 100], "pivot": [0.5, 0.5],
                "shapes": [{"circle": [50, 50, 47], "fill": rad(40, 62, 60, [(0, back[0]), (1, back[1])]),
                            "stroke": "#2A1A0C", "strokeWidth": 4}] + shapes}
    swirl = []
    for i in range(3):
        k = 1 - i * 0.27
        swirl.append({"ellipse": [50, r(30 + i * 16), r(30 * k), 6], "fill": "none", "stroke": "#F4FBFF", "strokeWidth": 5})
    flake = []
    for a in range(0, 180, 60):
        t = math.radians(a)
        flake.append({"line": [[r(50 - 30 * math.cos(t)), r(50 - 30 * math.sin(t))], [r(50 + 30 * math.cos(t)), r(50 + 30 * math.sin(t))]],
                      "stroke": "#FFFFFF", "strokeWidth": 6})
    flake.append({"circle": [50, 50, 7], "fill": "#FFFFFF"})
    giant = [{"polygon": [[50, 84], [28, 40], [72, 40]], "fill": "#FFD24A", "stroke": "#5A3A00", "strokeWidth": 3},
             {"rect": [40, 16, 20, 26], "fill": "#FFD24A", "stroke": "#5A3A00", "strokeWidth": 3}]
    poison = [{"circle": [50, 44, 22], "fill": "#B6F05A", "stroke": "#2D4A10", "strokeWidth": 3},
              {"circle": [42, 48, 6], "fill": "#2D4A10"}, {"circle": [58, 48, 6], "fill": "#2D4A10"},
              {"rect": [40, 16, 20, 12], "radius": 3, "fill": "#B6F05A", "stroke": "#2D4A10", "strokeWidth": 3}]
    return [icon("WHIRLWIND", ("#9FD8FF", "#2F6FA8"), swirl),
            icon("SNOWSTORM", ("#D8ECFF", "#5C7FB8"), flake),
            icon("GIANTIZER", ("#FFB37A", "#A8461F"), giant),
            icon("CONTAMINATION", ("#C7A3E8", "#4E2A72"), poison),
            icon("LIGHTNING", ("#FFF3A8", "#8A6A10"), [bolt(50, 50, 34, "#FFFFFF")])]


def main():
    for world in range(1, 6):
        p = WORLDS[world]
        write("MultipleSprite/BattleBg/BattleBgWorld_%d.json" % world, [far_sprite(p, world * 7919), ground_sprite(p)])
    units = sorted(n[:-5] for n in os.listdir(os.path.join(RES, "Battle/Unit")) if n.endswith(".json"))
    write("MultipleSprite/UnitIconFace/UnitIconFace.json", [face_sprite(n) for n in units])
    write("MultipleSprite/UiBattle/UiBattle.json", ui_sprites() + skill_icons())


if __name__ == "__main__":
    main()
