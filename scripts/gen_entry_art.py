#!/usr/bin/env python3
"""Writes the stage entry, army and result screens: their pictures and their templates.

  resources/MultipleSprite/EntryResult/EntryResult.json   stars, slot frames, badges, check marks, reward
      lines, the "x2" and "new" marks, the versus emblem, the enemy fortresses of the endless layout
      ("c_1_rs" .. "c_3_rs", one per difficulty), the bonus ability icons ("BAIcon_...") and the empty
      slot picture ("CommonIcon_33")
  resources/UI/WorldMap/StageInfoEnter.json, resources/UI/WorldMap/MonListIcon.json
  resources/UI/Unit/ArmyUnitInfoUI.json, UnitListIcon.json, SkillListIcon.json
  resources/UI/Result/Result_Clear.json
  resources/UI/Popup/ENDLESSUNLOCKPOP.json, resources/UI/Popup/UNLOCKINFOPOP.json

The screens use the common look of UI/Common (parchment panels, gold and green buttons, the title
ribbon) and this sheet for their own pieces. Buttons are named after the code's handler fields, so the
script commands reach them by path (for example STAGEINFOENTER/m_btnStart). Edit this script and run it
again; the outputs are not hand-edited.
"""
import json
import math
import os

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), ".."))
RES = os.path.join(ROOT, "resources")
SHEET = "MultipleSprite/EntryResult/EntryResult"
COMMON = "MultipleSprite/UiCommon"
BATTLE = "MultipleSprite/UiBattle/UiBattle"
FACES = "MultipleSprite/UnitIconFace/UnitIconFace"

INK = "#3B2A1A"
CREAM = "#FFF4D6"


def r(v):
    return round(v, 3)


def lin(x0, y0, x1, y1, stops):
    return {"linear": [r(x0), r(y0), r(x1), r(y1)], "stops": [[s, c] for s, c in stops]}


def rad(cx, cy, radius, stops):
    return {"radial": [r(cx), r(cy), r(radius)], "stops": [[s, c] for s, c in stops]}


def star_points(cx, cy, ro, ri, n=5, turn=0.0):
    pts = []
    for i in range(2 * n):
        a = math.pi / 2 + turn + i * math.pi / n
        rr = ro if i % 2 == 0 else ri
        pts.append([r(cx + rr * math.cos(a)), r(cy + rr * math.sin(a))])
    return pts


def write_json(path, data):
    full = os.path.join(RES, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8") as f:
        json.dump(data, f, indent=1, ensure_ascii=False)
        f.write("\n")


# ---------------------------------------------------------------------------------------------------
# Sprites

def sprite(name, w, h, shapes, border=None, pivot=(0.5, 0.5)):
    s = {"name": name, "size": [w, h], "pivot": list(pivot), "shapes": shapes}
    if border:
        s["border"] = border
    return s


def bolt(cx, cy, s, fill):
    pts = [(0.1, 1.0), (-0.45, -0.05), (-0.02, -0.05), (-0.15, -1.0), (0.45, 0.15), (0.02, 0.15), (0.25, 1.0)]
    return {"polygon": [[r(cx + x * s), r(cy + y * s)] for x, y in pts], "fill": fill, "stroke": "#5A3A00",
            "strokeWidth": r(0.08 * s)}


def gem_back(back):
    return [{"circle": [32, 32, 30], "fill": rad(26, 40, 36, [(0, back[0]), (1, back[1])]), "stroke": "#2A1A0C",
             "strokeWidth": 3}]


def bonus_icons():
    white = "#FFFFFF"
    icons = {
        "BAIcon_ATKUP": (("#FF9B7A", "#A8321F"),
                         [{"polygon": [[30, 12], [34, 12], [34, 44], [32, 52], [30, 44]], "fill": white, "stroke": "#2A1A0C",
                           "strokeWidth": 2},
                          {"rect": [23, 14, 18, 5], "radius": 2, "fill": "#F6DC7A", "stroke": "#2A1A0C", "strokeWidth": 2}]),
        "BAIcon_HPUP": (("#FF9FB0", "#B0233D"),
                        [{"polygon": [[32, 14], [14, 32], [14, 40], [20, 48], [27, 48], [32, 42], [37, 48], [44, 48], [50, 40],
                                      [50, 32]], "fill": white, "stroke": "#2A1A0C", "strokeWidth": 2}]),
        "BAIcon_MOVESPDUP": (("#A8F0A0", "#2F7A2A"),
                             [{"polygon": [[14, 24], [34, 24], [34, 16], [50, 32], [34, 48], [34, 40], [14, 40]], "fill": white,
                               "stroke": "#2A1A0C", "strokeWidth": 2}]),
        "BAIcon_DECCOOLDOWN": (("#A8D8FF", "#2A5FA0"),
                               [{"polygon": [[20, 50], [44, 50], [34, 32], [44, 14], [20, 14], [30, 32]], "fill": white,
                                 "stroke": "#2A1A0C", "strokeWidth": 2}]),
        "BAIcon_DECENERGYCOSTY": (("#FFF3A8", "#B88A10"), [bolt(32, 32, 20, white)]),
        "BAIcon_HPDRAIN": (("#E8A0FF", "#6A2090"),
                           [{"polygon": [[32, 52], [20, 30], [22, 20], [32, 13], [42, 20], [44, 30]], "fill": "#E23A4A",
                             "stroke": "#2A1A0C", "strokeWidth": 2}]),
        "BAIcon_BOMB": (("#C8C8C8", "#3A3A3A"),
                        [{"circle": [30, 28, 14], "fill": "#20202A", "stroke": white, "strokeWidth": 2},
                         {"line": [[38, 38], [44, 48]], "stroke": "#F6DC7A", "strokeWidth": 3},
                         {"circle": [45, 50, 4], "fill": "#FF8A2A"}]),
        "BAIcon_SHOCK": (("#FFE08A", "#B85A10"),
                         [{"line": [[16, 44], [28, 36], [24, 28], [38, 22], [34, 14], [48, 20]], "stroke": white,
                           "strokeWidth": 4}]),
        "CommonIcon_12": (("#E0E0E0", "#707070"), [{"polygon": star_points(32, 32, 16, 7), "fill": white}]),
    }
    return [sprite(name, 64, 64, gem_back(back) + shapes) for name, (back, shapes) in icons.items()]


def fortress(name, body, trim, flag):
    shapes = [
        {"ellipse": [100, 14, 84, 12], "fill": "#00000050"},
        {"rect": [30, 16, 140, 110], "fill": lin(0, 126, 0, 16, [(0, body[0]), (1, body[1])]), "stroke": "#1A0E08",
         "strokeWidth": 4},
        {"rect": [18, 16, 40, 150], "fill": lin(0, 166, 0, 16, [(0, body[0]), (1, body[1])]), "stroke": "#1A0E08",
         "strokeWidth": 4},
        {"rect": [142, 16, 40, 150], "fill": lin(0, 166, 0, 16, [(0, body[0]), (1, body[1])]), "stroke": "#1A0E08",
         "strokeWidth": 4},
        {"polygon": [[12, 166], [38, 200], [64, 166]], "fill": trim, "stroke": "#1A0E08", "strokeWidth": 3},
        {"polygon": [[136, 166], [162, 200], [188, 166]], "fill": trim, "stroke": "#1A0E08", "strokeWidth": 3},
        {"rect": [78, 16, 44, 58], "radius": 20, "fill": "#1A0E08"},
        {"rect": [84, 22, 32, 46], "radius": 14, "fill": "#3A2412"},
        {"line": [[38, 200], [38, 226]], "stroke": "#1A0E08", "strokeWidth": 3},
        {"polygon": [[38, 226], [62, 218], [38, 210]], "fill": flag},
        {"line": [[162, 200], [162, 226]], "stroke": "#1A0E08", "strokeWidth": 3},
        {"polygon": [[162, 226], [186, 218], [162, 210]], "fill": flag},
        {"circle": [100, 98, 14], "fill": flag, "stroke": "#1A0E08", "strokeWidth": 3},
    ]
    for x in range(40, 170, 22):
        shapes.append({"rect": [x, 126, 12, 12], "fill": body[1], "stroke": "#1A0E08", "strokeWidth": 3})
    for x in (30, 150):
        shapes.append({"rect": [x, 110, 12, 20], "radius": 5, "fill": "#FFB84A"})
    return sprite(name, 200, 230, shapes)


def sheet_sprites():
    gold = [(0, "#FFF3A0"), (0.5, "#FFC83A"), (1, "#D98A10")]
    out = [
        sprite("StarOn", 100, 100, [
            {"polygon": star_points(50, 48, 48, 21), "fill": "#5A3A0060"},
            {"polygon": star_points(50, 52, 46, 20), "fill": lin(0, 98, 0, 6, gold), "stroke": "#7A4A08", "strokeWidth": 4},
            {"polygon": star_points(44, 62, 14, 6), "fill": "#FFFFFF", "opacity": 0.55}]),
        sprite("StarOff", 100, 100, [
            {"polygon": star_points(50, 52, 46, 20), "fill": "#3A2A1C90", "stroke": "#6B4E34", "strokeWidth": 4}]),
        sprite("Glow", 200, 200, [{"circle": [100, 100, 98], "fill": rad(100, 100, 98, [(0, "#FFF3B0C0"), (1, "#FFF3B000")])}]),
        sprite("UnitSlot", 96, 96, [
            {"rect": [2, 0, 92, 92], "radius": 14, "fill": "#00000050"},
            {"rect": [2, 4, 92, 90], "radius": 14, "fill": lin(0, 94, 0, 4, [(0, "#F3D58A"), (0.5, "#C99238"), (1, "#8C5A1E")]),
             "stroke": "#3C2410", "strokeWidth": 3},
            {"rect": [9, 11, 78, 76], "radius": 9, "fill": lin(0, 87, 0, 11, [(0, "#6A8FB8"), (1, "#2C4464")]),
             "stroke": "#2A1A0C", "strokeWidth": 2}], border=[22, 22, 22, 22]),
        sprite("SkillSlot", 96, 96, [
            {"circle": [48, 46, 45], "fill": "#00000050"},
            {"circle": [48, 49, 45], "fill": lin(0, 94, 0, 4, [(0, "#F3D58A"), (0.5, "#C99238"), (1, "#8C5A1E")]),
             "stroke": "#3C2410", "strokeWidth": 3},
            {"circle": [48, 49, 37], "fill": lin(0, 86, 0, 12, [(0, "#7A5AA8"), (1, "#3A2464")]), "stroke": "#2A1A0C",
             "strokeWidth": 2}]),
        sprite("CommonIcon_33", 64, 64, [
            {"rect": [4, 4, 56, 56], "radius": 12, "fill": "#00000030", "stroke": "#F3E3BC80", "strokeWidth": 3},
            {"rect": [28, 16, 8, 32], "radius": 3, "fill": "#F3E3BCC0"},
            {"rect": [16, 28, 32, 8], "radius": 3, "fill": "#F3E3BCC0"}]),
        sprite("BossBadge", 72, 34, [
            {"polygon": [[0, 17], [10, 0], [62, 0], [72, 17], [62, 34], [10, 34]], "fill": lin(0, 34, 0, 0, [(0, "#E8483A"), (1, "#8A1410")]),
             "stroke": "#3A0804", "strokeWidth": 2.5}]),
        sprite("CheckMark", 44, 44, [
            {"circle": [22, 22, 20], "fill": lin(0, 42, 0, 2, [(0, "#9BE07A"), (1, "#2C6A22")]), "stroke": "#173812", "strokeWidth": 3},
            {"line": [[12, 23], [19, 15], [32, 30]], "stroke": "#FFFFFF", "strokeWidth": 5}]),
        sprite("InfoButton", 40, 40, [
            {"circle": [20, 20, 18], "fill": lin(0, 38, 0, 2, [(0, "#9ED8F5"), (1, "#1D4F86")]), "stroke": "#0E2A4A", "strokeWidth": 2.5},
            {"rect": [17, 8, 6, 16], "radius": 2, "fill": "#FFFFFF"},
            {"circle": [20, 30, 3.5], "fill": "#FFFFFF"}]),
        sprite("UpgradeButton", 40, 40, [
            {"circle": [20, 20, 18], "fill": lin(0, 38, 0, 2, [(0, "#9BE07A"), (1, "#2C6A22")]), "stroke": "#173812", "strokeWidth": 2.5},
            {"polygon": [[20, 32], [30, 20], [24, 20], [24, 9], [16, 9], [16, 20], [10, 20]], "fill": "#FFFFFF"}]),
        sprite("InsetWood", 96, 96, [
            {"rect": [0, 0, 96, 96], "radius": 14, "fill": lin(0, 96, 0, 0, [(0, "#3E2514"), (1, "#5A3820")]), "stroke": "#C99238",
             "strokeWidth": 2.5},
            {"rect": [4, 84, 88, 8], "radius": 4, "fill": "#00000040"}], border=[24, 24, 24, 24]),
        sprite("InsetParchment", 96, 96, [
            {"rect": [0, 0, 96, 96], "radius": 12, "fill": "#E6CE98", "stroke": "#A0783C", "strokeWidth": 2.5},
            {"rect": [3, 82, 90, 10], "radius": 5, "fill": "#A0783C30"}], border=[20, 20, 20, 20]),
        sprite("Tab", 160, 56, [
            {"rect": [2, 0, 156, 54], "radius": 16, "fill": lin(0, 54, 0, 0, [(0, "#F6DC7A"), (1, "#B7802C")]), "stroke": "#3C2410",
             "strokeWidth": 3},
            {"rect": [10, 38, 140, 8], "radius": 4, "fill": "#FFFFFF40"}], border=[24, 18, 24, 18]),
        sprite("TabShade", 160, 56, [{"rect": [2, 0, 156, 54], "radius": 16, "fill": "#2A1A0CA0"}], border=[24, 18, 24, 18]),
        sprite("NoticeDot", 24, 24, [{"circle": [12, 12, 10], "fill": "#E8483A", "stroke": "#FFFFFF", "strokeWidth": 2.5}]),
        sprite("RewardLine", 320, 48, [
            {"polygon": [[0, 24], [18, 0], [302, 0], [320, 24], [302, 48], [18, 48]],
             "fill": lin(0, 48, 0, 0, [(0, "#7A4A20"), (1, "#4A2C17")]), "stroke": "#E0B040", "strokeWidth": 2.5},
            {"rect": [20, 36, 280, 5], "radius": 2, "fill": "#FFFFFF25"}], border=[30, 16, 30, 16]),
        sprite("X2Mark", 56, 40, [
            {"rect": [1, 1, 54, 38], "radius": 12, "fill": lin(0, 40, 0, 0, [(0, "#FFB84A"), (1, "#D2480E")]), "stroke": "#5A1A00",
             "strokeWidth": 2.5}]),
        sprite("NewMark", 84, 48, [
            {"polygon": star_points(42, 24, 40, 26, n=10), "fill": lin(0, 48, 0, 0, [(0, "#FF6A4A"), (1, "#B01410")]),
             "stroke": "#FFFFFF", "strokeWidth": 2}]),
        sprite("VsMark", 120, 120, [
            {"circle": [60, 60, 56], "fill": rad(52, 72, 64, [(0, "#FFE08A"), (1, "#B0321A")]), "stroke": "#3A0804", "strokeWidth": 4}]
            + [shape for sign in (-1, 1) for shape in (
                {"polygon": [[r(60 + sign * (-34)), 22], [r(60 + sign * (-26)), 16], [r(60 + sign * 34), 92],
                             [r(60 + sign * 30), 104], [r(60 + sign * 22), 98]], "fill": "#F4F8FF", "stroke": "#2A1A0C",
                 "strokeWidth": 3},
                {"line": [[r(60 + sign * (-36)), 36], [r(60 + sign * (-18)), 22]], "stroke": "#E0B040", "strokeWidth": 6})]),
        sprite("Lock", 48, 56, [
            {"rect": [12, 26, 24, 24], "radius": 12, "fill": "none", "stroke": "#D8D8D8", "strokeWidth": 6},
            {"rect": [6, 2, 36, 30], "radius": 6, "fill": lin(0, 32, 0, 2, [(0, "#F6DC7A"), (1, "#9C7420")]), "stroke": "#3C2410",
             "strokeWidth": 2.5},
            {"circle": [24, 18, 4], "fill": "#3C2410"}]),
        sprite("AdIcon", 48, 40, [
            {"rect": [2, 6, 44, 32], "radius": 6, "fill": "#2A1A0C", "stroke": "#FFFFFF", "strokeWidth": 2.5},
            {"polygon": [[19, 14], [33, 22], [19, 30]], "fill": "#FFFFFF"},
            {"line": [[16, 6], [10, 0]], "stroke": "#FFFFFF", "strokeWidth": 2.5},
            {"line": [[32, 6], [38, 0]], "stroke": "#FFFFFF", "strokeWidth": 2.5}]),
        sprite("Arrow", 48, 64, [
            {"polygon": [[44, 32], [10, 60], [10, 4]], "fill": lin(0, 60, 0, 4, [(0, "#F6DC7A"), (1, "#B7802C")]),
             "stroke": "#3C2410", "strokeWidth": 3}]),
        sprite("Rays", 400, 400, [
            {"polygon": [[200, 200], [r(200 + 200 * math.cos(math.radians(a - 7))), r(200 + 200 * math.sin(math.radians(a - 7)))],
                         [r(200 + 200 * math.cos(math.radians(a + 7))), r(200 + 200 * math.sin(math.radians(a + 7)))]],
             "fill": rad(200, 200, 200, [(0, "#FFF3B070"), (1, "#FFF3B000")])} for a in range(0, 360, 30)]),
        fortress("c_1_rs", ("#8A7A6A", "#4A3E34"), "#6E1C18", "#E8483A"),
        fortress("c_2_rs", ("#6A5A7A", "#2E2440"), "#3A1A5A", "#B060E8"),
        fortress("c_3_rs", ("#7A3A2A", "#2A0E08"), "#1A0604", "#FF8A2A"),
    ]
    return out + bonus_icons()


# ---------------------------------------------------------------------------------------------------
# Templates

def rect(size=None, anchor=None, position=None, pivot=None):
    c = {"type": "Rect"}
    if anchor:
        c["anchor"] = anchor
    if pivot:
        c["pivot"] = list(pivot)
    if size is not None:
        c["size"] = list(size)
    if position is not None:
        c["position"] = list(position)
    return c


def image(spr, sheet=SHEET, sliced=False, color=None, raycast=None):
    c = {"type": "Image"}
    if spr:
        c["sheet"] = sheet
        c["sprite"] = spr
    if sliced:
        c["imageType"] = "sliced"
    if color:
        c["color"] = color
    if raycast is not None:
        c["raycastTarget"] = raycast
    return c


def text(value="", size=24, color=INK, bold=False, align=None, best=False):
    c = {"type": "Text", "text": value, "fontSize": size, "color": color}
    if bold:
        c["bold"] = True
    if align:
        c["alignment"] = align
    if best:
        c["bestFit"] = True
    return c


def button(handler):
    return {"type": "Button", "handler": handler}


def node(name, *components, children=None, active=None, prefab=None, scale=None):
    n = {"name": name}
    if prefab:
        n["prefab"] = prefab
    if active is not None:
        n["active"] = active
    if scale is not None:
        n["scale"] = scale
    n["components"] = list(components)
    if children:
        n["children"] = children
    return n


def label_node(name, value, size, color=INK, bold=True, box=(-20, -8), pos=(0, 3)):
    return node(name, rect(box, "stretch", pos), text(value, size, color, bold, best=True))


def ribbon(name, text_name, width, position, anchor="top"):
    return node(name, rect((width, 64), anchor, position), image("TitleRibbon", COMMON, sliced=True),
                children=[node(text_name, rect((-96, -12), "stretch", (0, 5)), text("", 28, CREAM, True, best=True))])


def close_button(handler="TouchBtnClose"):
    return node("m_btnClose", rect(None, "topRight", (-34, -34)), button(handler), prefab="UI/Common/CloseButton")


def screen(name, children):
    return {"name": name, "components": [rect((0, 0), "stretch")], "children": children}


def star_row(prefix, gap, size, y, with_slots=True):
    out = []
    for i in range(3):
        x = (i - 1) * gap
        lift = 14 if i == 1 else 0
        if with_slots:
            out.append(node("StarSlot%d" % i, rect((size, size), None, (x, y + lift)), image("StarOff", raycast=False)))
        out.append(node("%s%d" % (prefix, i), rect((size, size), None, (x, y + lift)), image("StarOn", raycast=False)))
    return out


def slot(name, handler, kind, x, y, size=88):
    frame = "UnitSlot" if kind == "unit" else "SkillSlot"
    return node(name, rect((size, size), None, (x, y)), image(frame), button(handler),
                children=[node("Icon", rect((size - 18, size - 18), None, (0, 2)), image("CommonIcon_33", raycast=False))])


def stage_info_enter():
    general = node("m_objGeneralStage", rect((0, 0), "stretch"), children=[
        node("m_Txt_Difficult", rect((220, 32), "top", (0, -88)), text("", 26, "#7A2A10", True, best=True)),
        node("Stars", rect((320, 80), "top", (0, -142)), children=star_row("m_aStar", 88, 66, -6)),
        node("EnemyBox", rect((-64, 124), "topStretch", (0, -246)), image("InsetWood", sliced=True, raycast=False), children=[
            node("m_tEnemy", rect((260, 30), "top", (0, 2)), image("TitleRibbon", COMMON, sliced=True, raycast=False), children=[
                node("Text", rect((-40, -4), "stretch", (0, 3)), text("", 20, CREAM, True, best=True))]),
            node("m_monListTr", rect((0, 90), "middleStretch", (0, -10))),
        ]),
    ])
    endless = node("m_objEndlessStage", rect((0, 0), "stretch"), active=False, children=[
        node("BestBox", rect((330, 210), "top", (-230, -184)), image("InsetParchment", sliced=True, raycast=False), children=[
            node("Caption", rect((260, 30), "top", (0, 6)), image("TitleRibbon", COMMON, sliced=True, raycast=False), children=[
                node("Text", rect((-40, -4), "stretch", (0, 3)), text("", 20, CREAM, True, best=True))]),
            node("Star", rect((90, 90), None, (0, 14)), image("StarOn", raycast=False)),
            node("m_tBestScore", rect((-20, 44), "bottomStretch", (0, 34)), text("", 34, "#7A2A10", True, best=True)),
        ]),
        node("m_iVsText", rect((96, 96), "top", (0, -184)), image("VsMark", raycast=False)),
        node("EnemyBox", rect((330, 210), "top", (230, -184)), image("InsetWood", sliced=True, raycast=False), children=[
            node("m_iEndlessEnemyBase", rect((120, 138), None, (0, 6)), image("c_1_rs", raycast=False)),
            node("m_tEndlessEnemy", rect((260, 30), "top", (0, 6)), image("TitleRibbon", COMMON, sliced=True, raycast=False),
                 children=[node("Text", rect((-40, -4), "stretch", (0, 3)), text("", 20, CREAM, True, best=True))]),
            node("m_tEndlessDifficulty", rect((-20, 34), "bottomStretch", (0, 24)), text("", 24, "#FFD24A", True, best=True)),
        ]),
    ])
    party = [slot("PartySlot%d" % i, "TouchEmptyUnitSlot", "unit", -300 + i * 92, 0) for i in range(6)]
    skills = [slot("SkillSlot%d" % i, "TouchEmptySkillSlot", "skill", 276 + i * 92, 0) for i in range(2)]
    army = node("ArmyBox", rect((-64, 146), "bottomStretch", (0, 90)), image("InsetParchment", sliced=True, raycast=False), children=[
        node("m_tYourArmy", rect((300, 30), "top", (-230, -6)), text("", 22, INK, True, best=True)),
        node("Slots", rect((0, 96), "middleStretch", (0, -14)), children=party + skills),
    ])
    panel = node("Panel", rect((940, 486), None, (0, -6)), image("PanelParchment", COMMON, sliced=True), children=[
        node("m_rTransTopBack", rect((-300, 64), "topStretch", (0, -6)), image("TitleRibbon", COMMON, sliced=True), children=[
            node("m_stageTitle", rect((-96, -12), "stretch", (0, 5)), text("", 30, CREAM, True, best=True))]),
        general, endless, army,
        node("m_btnArmy", rect((170, 58), "bottomLeft", (120, -36)), button("TouchBtnArmyUnit"), prefab="UI/Common/ButtonWood",
             children=[node("Label", text("", 24, CREAM, True, best=True))]),
        close_button(),
    ])
    start = node("m_btnStart", rect((240, 64), None, (0, -284)), button("TouchBtnStart"), prefab="UI/Common/ButtonGreen",
                 children=[node("Label", active=False), label_node("m_tStart", "", 30, "#FFFFFF")])
    return screen("StageInfoEnter", [panel, start])


def mon_list_icon():
    return {"name": "MonListIcon", "components": [rect((72, 72)), image("UnitSlot", raycast=False)], "children": [
        node("m_Img_MonUnit", rect((60, 60), None, (0, 2)), image("ORCWARRIOR", FACES, raycast=False)),
        node("m_Obj_isBoss", rect((60, 26), "bottom", (0, -6)), image("BossBadge", raycast=False), active=False, children=[
            node("Text", rect((-8, -2), "stretch", (0, 1)), text("", 16, "#FFFFFF", True, best=True))]),
    ]}


def army_unit_info():
    tabs = node("m_TabList", rect((400, 50), "topLeft", (250, -70)), children=[
        node("m_Btns_Tab%d" % i, rect((176, 48), None, (-92 + 184 * i, 0)), image("Tab", sliced=True), button("TouchBtnTab"),
             children=[node("m_tText", rect((-20, -6), "stretch", (0, 3)), text("", 24, INK, True, best=True)),
                       node("m_Unselect", rect((0, 0), "stretch"), image("TabShade", sliced=True, raycast=False)),
                       node("m_Notice", rect((22, 22), "topRight", (-6, -6)), image("NoticeDot", raycast=False), active=False)])
        for i in range(2)])
    contents = node("ListBox", rect((-56, 244), "topStretch", (0, -218)), image("InsetWood", sliced=True, raycast=False), children=[
        node("m_Contents0", rect((-110, -16), "stretch")),
        node("m_Contents1", rect((-110, -16), "stretch"), active=False),
        node("m_btnPrev", rect((40, 56), "left", (26, 0)), image("Arrow"), button("TouchBtnPrevPage"), scale=[-1, 1, 1]),
        node("m_btnNext", rect((40, 56), "right", (-26, 0)), image("Arrow"), button("TouchBtnNextPage")),
        node("m_tPage", rect((120, 24), "bottom", (0, -14)), text("", 18, "#F3E3BC", True)),
    ])
    def caption():
        return [node("Caption", rect((230, 30), "left", (135, 24)), text("", 22, INK, True, best=True)),
                node("m_tHint", rect((230, 56), "left", (135, -18)), text("", 16, "#6B4226", False, best=True))]
    party = node("m_BattleSettingObjs0", rect((-56, 112), "bottomStretch", (0, 72)),
                 image("InsetParchment", sliced=True, raycast=False), children=caption()
                 + [slot("PartySlot%d" % i, "TouchReleaseEmptyUnitSlot", "unit", -150 + i * 96, 0, 90) for i in range(6)])
    skills = node("m_BattleSettingObjs1", rect((-56, 112), "bottomStretch", (0, 72)),
                  image("InsetParchment", sliced=True, raycast=False), active=False, children=caption()
                  + [slot("SkillSlot%d" % i, "TouchReleaseEmptySkillSlot", "skill", 20 + i * 110, 0, 90) for i in range(2)])
    panel = node("Panel", rect((960, 466), None, (0, 0)), image("PanelParchment", COMMON, sliced=True), children=[
        ribbon("TitleBg", "m_tArmy", 340, (0, -6)),
        tabs, contents, party, skills,
        node("m_Btn_Ok", rect((220, 60), "bottom", (0, -34)), button("TouchBtnOk"), prefab="UI/Common/ButtonGreen",
             children=[node("Label", text("OK", 28, "#FFFFFF", True, best=True))]),
        close_button(),
    ])
    return screen("ArmyUnitInfoUI", [panel])


def unit_list_icon():
    markers = [node("m_objBonusAbility%d" % k, rect((26, 26), "topRight", (-6, -8 - 26 * k)), active=False, children=[
        node("m_iBonusAbilityIcon%d" % k, rect((26, 26)), image("CommonIcon_12", raycast=False))]) for k in range(3)]
    return {"name": "UnitListIcon", "components": [rect((104, 112)), image("UnitSlot", sliced=True), button("TouchBtnObj")],
            "children": [
                node("m_Img_Unit", rect((80, 80), None, (-4, 8)), image("PEASANT", FACES, raycast=False)),
                node("CostBack", rect((56, 24), "topLeft", (30, -14)), image("InsetWood", sliced=True, raycast=False), children=[
                    node("Energy", rect((20, 20), "left", (10, 0)), image("IconEnergy", BATTLE, raycast=False)),
                    node("m_Txt_Cost", rect((34, 22), "right", (-18, 1)), text("", 17, "#FFE08A", True, best=True))]),
                node("LevBack", rect((-12, 24), "bottomStretch", (0, 16)), image("InsetWood", sliced=True, raycast=False), children=[
                    node("m_tUnitLev", rect((-8, -2), "stretch", (0, 1)), text("", 17, "#FFFFFF", True, best=True))]),
                node("m_Btn_Info", rect((30, 30), "bottomRight", (-6, 40)), image("InfoButton"), button("TouchBtnInfo")),
            ] + markers + [
                node("m_checkUIObj", rect((38, 38), "topLeft", (14, -44)), image("CheckMark", raycast=False), active=False),
            ]}


def skill_list_icon():
    return {"name": "SkillListIcon", "components": [rect((384, 106)), image("InsetParchment", sliced=True), button("TouchBtnObj")],
            "children": [
                node("IconBack", rect((84, 84), "left", (52, 2)), image("SkillSlot", raycast=False), children=[
                    node("m_Img_Skill", rect((66, 66), None, (0, 2)), image("WHIRLWIND", BATTLE, raycast=False)),
                    node("LevBack", rect((64, 22), "bottom", (0, -4)), image("InsetWood", sliced=True, raycast=False)),
                    node("m_Txts_SkillInfo0", rect((60, 20), "bottom", (0, -3)), text("", 16, "#FFFFFF", True, best=True))]),
                node("m_Txts_SkillInfo1", rect((220, 26), "topLeft", (212, -17)), text("", 21, INK, True, "middleLeft", best=True)),
                node("m_Txts_SkillInfo2", rect((270, 66), "bottomLeft", (237, 40)), text("", 15, "#4A3420", False, "upperLeft", best=True)),
                node("m_Btn_Upgrade", rect((30, 30), "topRight", (-20, -19)), image("UpgradeButton"), button("TouchBtnUpgrade")),
                node("m_checkUIObj", rect((34, 34), "topLeft", (16, -16)), image("CheckMark", raycast=False), active=False),
            ]}


def result_clear():
    lines = []
    for i in range(3):
        y = 50 - i * 50
        lines.append(node("m_iLines%d" % i, rect((360, 46), None, (-200, y)), image("RewardLine", sliced=True, raycast=False),
                          active=False, children=[
            node("StarIcon", rect((36, 36), "left", (28, 0)), image("StarOn", raycast=False)),
            node("PointIcon", rect((32, 32), "left", (78, 0)), image("IconCoin", COMMON, raycast=False)),
            node("m_tRewardsCnt%d" % i, rect((150, 34), "left", (180, 1)), text("", 24, "#FFFFFF", True, "middleLeft", best=True)),
            node("m_objRewardDobule%d" % i, rect((50, 34), "right", (-38, 0)), image("X2Mark", raycast=False), active=False, children=[
                node("Text", rect((0, 0), "stretch", (0, 1)), text("x2", 20, "#FFFFFF", True))]),
        ]))
    stage_lines = []
    for i, (name, count) in enumerate((("m_tStageReward", "m_tStageRewardCnt"), ("m_tBoosterActiveSelf", "m_tBoosterAddCnt"))):
        y = 50 - i * 50
        stage_lines.append(node("StageLine%d" % i, rect((360, 46), None, (200, y)), image("RewardLine", sliced=True, raycast=False), children=[
            node(name, rect((190, 34), "left", (115, 1)), text("", 20, "#FFFFFF", True, "middleLeft", best=True)),
            node("PointIcon", rect((28, 28), "left", (228, 0)), image("IconCoin", COMMON, raycast=False)),
            node(count, rect((76, 34), "left", (286, 1)), text("", 22, "#FFE08A", True, "middleLeft", best=True)),
            node("m_objStageRewardDouble%d" % i, rect((50, 34), "right", (-30, 0)), image("X2Mark", raycast=False), active=False,
                 children=[node("Text", rect((0, 0), "stretch", (0, 1)), text("x2", 20, "#FFFFFF", True))]),
        ]))
    # Low enough that the title ribbon standing on the panel's top edge clears the top bar.
    panel = node("Panel", rect((940, 500), None, (0, -28)), image("PanelParchment", COMMON, sliced=True), children=[
        ribbon("TitleBg", "m_tClear", 480, (0, -6)),
        node("m_objClearStar", rect((360, 110), "top", (0, -122)), children=[
            node("Rays", rect((300, 300), None, (0, -10)), image("Rays", raycast=False))] + star_row("m_iClearStars", 104, 88, -4)),
        node("m_objTitle", rect((420, 54), "top", (0, -100)), active=False, children=[
            node("m_tTitle", rect((0, 0), "stretch"), text("", 40, "#7A2A10", True, best=True))]),
        node("m_objElapse", rect((420, 34), "top", (0, -150)), active=False, children=[
            node("Caption", rect((200, 34), "left", (100, 0)), text("", 22, "#6B4226", True, "middleRight", best=True)),
            node("m_tElapseTime", rect((180, 34), "right", (-90, 0)), text("", 26, INK, True, "middleLeft"))]),
        node("Rewards", rect((-60, 206), "topStretch", (0, -283)), image("InsetWood", sliced=True, raycast=False), children=[
            node("m_objAchivement", rect((360, 30), "top", (-200, -8)), children=[
                node("m_tAchivement", rect((0, 0), "stretch"), text("", 20, "#F3E3BC", True, best=True))]),
            node("Lines", rect((0, -40), "stretch", (0, -20)), children=lines + stage_lines),
            node("m_objScore", rect((360, 160), None, (-200, -18)), active=False, children=[
                node("m_tCurScore", rect((300, 66), "top", (0, -6)), text("", 24, "#FFFFFF", True, best=True)),
                node("m_tBestScore", rect((300, 66), "bottom", (0, 40)), text("", 24, "#FFE08A", True, best=True)),
                node("m_objNew", rect((78, 44), "bottom", (150, 60)), image("NewMark", raycast=False), active=False, children=[
                    node("Text", rect((-10, -6), "stretch", (0, 1)), text("", 18, "#FFFFFF", True, best=True))]),
            ]),
        ]),
        node("m_objTimeLeft", rect((360, 36), "bottomLeft", (270, 100)), children=[
            node("m_tTimeText", rect((170, 36), "left", (85, 0)), text("", 22, "#6B4226", True, "middleRight", best=True)),
            node("m_tTimeLeft", rect((140, 36), "right", (-70, 0)), text("", 26, INK, True, "middleLeft"))]),
        node("m_btnRewardAd", rect((330, 72), "bottomRight", (-190, 48)), button("OnClickRewardDouble"), prefab="UI/Common/ButtonGold",
             children=[node("Label", active=False),
                       node("AdIcon", rect((44, 36), "left", (40, 2)), image("AdIcon", raycast=False)),
                       node("m_tRewardAd", rect((230, 28), "right", (-126, 14)), text("", 22, INK, True, best=True)),
                       node("m_tWatchAds", rect((230, 34), "right", (-126, -14)), text("", 15, "#5A3A10", True, best=True)),
                       node("m_btnRewardAdLockObj", rect((0, 0), "stretch"), image("TabShade", sliced=True, raycast=False), children=[
                           node("Lock", rect((36, 42), "left", (40, 4)), image("Lock", raycast=False))])]),
        node("m_btnOk", rect((220, 66), "bottomLeft", (150, 50)), button("OnButtonClickOk"), prefab="UI/Common/ButtonGreen",
             children=[node("Label", text("OK", 30, "#FFFFFF", True, best=True))]),
    ])
    return screen("Result_Clear", [panel])


def notice_popup(name, picture_children):
    """An unlock notice: the parchment panel of the common popups, a ribbon title, a picture, a text and
    the popup's OK (and optional second) button."""
    return {"name": name, "components": [rect((0, 0), "stretch")], "children": [
        node("Panel", rect((560, 400)), image("PanelParchment", COMMON, sliced=True), children=[
            node("Rays", rect((320, 320), "top", (0, -150)), image("Rays", raycast=False)),
            ribbon("TitleBg", "TitleName", 480, (0, -6)),
            node("Picture", rect((140, 140), "top", (0, -150)), children=picture_children),
            node("Info", rect((-80, 76), "bottomStretch", (0, 130)), text("", 22, INK, True, best=True)),
            node("btn_OK", rect((190, 60), "bottom", (-105, 30)), button("TouchOkButton"), prefab="UI/Common/ButtonGreen",
                 children=[node("Label", text("OK", 26, "#FFFFFF", True, best=True))]),
            node("btn_Shop", rect((190, 60), "bottom", (105, 30)), button("TouchYesButton"), prefab="UI/Common/ButtonGold",
                 children=[node("Label", text("", 26, INK, True, best=True))]),
        ])]}


def main():
    write_json(SHEET + ".json", {"sprites": sheet_sprites()})
    write_json("UI/WorldMap/StageInfoEnter.json", stage_info_enter())
    write_json("UI/WorldMap/MonListIcon.json", mon_list_icon())
    write_json("UI/Unit/ArmyUnitInfoUI.json", army_unit_info())
    write_json("UI/Unit/UnitListIcon.json", unit_list_icon())
    write_json("UI/Unit/SkillListIcon.json", skill_list_icon())
    write_json("UI/Result/Result_Clear.json", result_clear())
    write_json("UI/Popup/ENDLESSUNLOCKPOP.json", notice_popup("ENDLESSUNLOCKPOP", [
        node("Base", rect((118, 136), None, (0, 0)), image("c_1_rs", raycast=False)),
        node("Vs", rect((56, 56), "bottomRight", (0, 10)), image("VsMark", raycast=False))]))
    write_json("UI/Popup/UNLOCKINFOPOP.json", notice_popup("UNLOCKINFOPOP", [
        node("Frame", rect((130, 130)), image("UnitSlot", sliced=True, raycast=False)),
        node("Icon", rect((104, 104), None, (0, 3)), image("PEASANT", FACES, raycast=False))]))


if __name__ == "__main__":
    main()
