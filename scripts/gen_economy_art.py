#!/usr/bin/env python3
"""Writes the shop, information, upgrade, coin-and-jewel and bonus ability screens: their pictures and
their templates.

  resources/MultipleSprite/Economy/Economy.json   currency icons ("CommonIcon_40" jewel, "CommonIcon_31"
      coin), the recharge icon "CommonIcon_22", the padlocks "CommonIcon_50"/"CommonIcon_51", the price
      buttons "CommonBtn_6" (open) and "CommonBtn_5" (top level or locked), stat icons, level bars, the
      base at each level ("A_1_rs" .. "A_7_rs"), coin and jewel piles and the one-shot effect pieces
  resources/UI/Shop/*, UI/Unit/UnitInfoUI, UI/Skill/SkillInfoUI, UI/CoinJewelShop/*, UI/BonusAbility/*
  resources/UI/Popup/{SHOPLISTITEMPOP,BONUSABILITYPOP,BONUSABILITIESRATESPOP,COINJEWELSHOPPOP}.json

The screens share the look of the stage entry and army screens (their helpers and sheet are reused from
gen_entry_art.py). Edit this script and run it again; the outputs are not hand-edited.
"""
import importlib.util
import os

_spec = importlib.util.spec_from_file_location("entry_art", os.path.join(os.path.dirname(__file__), "gen_entry_art.py"))
E = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(E)

rect, image, text, button, node, ribbon, close_button, screen = (E.rect, E.image, E.text, E.button, E.node, E.ribbon,
                                                                 E.close_button, E.screen)
lin, rad, sprite, write_json, star_points = E.lin, E.rad, E.sprite, E.write_json, E.star_points
ENTRY, COMMON, BATTLE, FACES, INK, CREAM = E.SHEET, E.COMMON, E.BATTLE, E.FACES, E.INK, E.CREAM
SHEET = "MultipleSprite/Economy/Economy"
GOLD = "#FFC730"
GREEN = "#2E7A1E"


def img(spr, sliced=False, color=None, raycast=False):
    return image(spr, SHEET, sliced, color, raycast)


# ---------------------------------------------------------------------------------------------------
# Sprites

def coin(cx, cy, rr):
    return [{"circle": [cx, cy, rr], "fill": lin(0, cy + rr, 0, cy - rr, [(0, "#FFF3A0"), (0.5, "#FFC83A"), (1, "#B8730C")]),
             "stroke": "#6A4006", "strokeWidth": max(1.5, rr * 0.12)},
            {"circle": [cx, cy, rr * 0.66], "fill": "none", "stroke": "#C98A12", "strokeWidth": max(1, rr * 0.1)},
            {"rect": [cx - rr * 0.12, cy - rr * 0.4, rr * 0.24, rr * 0.8], "radius": rr * 0.1, "fill": "#FFF3C0"}]


def jewel(cx, cy, s):
    pts = [[cx, cy - s], [cx + s * 0.9, cy + s * 0.25], [cx + s * 0.55, cy + s * 0.8], [cx - s * 0.55, cy + s * 0.8],
           [cx - s * 0.9, cy + s * 0.25]]
    pts = [[E.r(x), E.r(y)] for x, y in pts]
    return [{"polygon": pts, "fill": lin(0, cy + s, 0, cy - s, [(0, "#D8F6FF"), (0.45, "#38B8F0"), (1, "#1A3A9A")]),
             "stroke": "#0C1E50", "strokeWidth": max(1.5, s * 0.1)},
            {"polygon": [[E.r(cx), E.r(cy + s * 0.7)], [E.r(cx + s * 0.45), E.r(cy + s * 0.25)], [E.r(cx - s * 0.45), E.r(cy + s * 0.25)]],
             "fill": "#FFFFFF", "opacity": 0.45}]


def padlock(open_):
    shackle = {"rect": [14, 26, 20, 22] if not open_ else [22, 30, 20, 22], "radius": 10, "fill": "none", "stroke": "#D8D8D8",
               "strokeWidth": 5}
    return [shackle, {"rect": [8, 4, 32, 26], "radius": 6,
                      "fill": lin(0, 30, 0, 4, [(0, "#F6DC7A"), (1, "#9C7420")]) if not open_ else lin(0, 30, 0, 4, [(0, "#B0E890"), (1, "#3C7A28")]),
                      "stroke": "#3C2410", "strokeWidth": 2.5},
            {"circle": [24, 17, 3.5], "fill": "#3C2410"}]


def price_button(name, top, bottom, edge):
    return sprite(name, 120, 48, [
        {"rect": [1, 0, 118, 46], "radius": 14, "fill": "#00000040"},
        {"rect": [1, 3, 118, 44], "radius": 14, "fill": lin(0, 47, 0, 3, [(0, top), (1, bottom)]), "stroke": edge, "strokeWidth": 2.5},
        {"rect": [8, 32, 104, 8], "radius": 4, "fill": "#FFFFFF40"}], border=[20, 18, 20, 18])


def base_keep(level):
    """The player's keep: one more tier and banner per level, stone turning to marble and gold trim."""
    stone = [("#A89A88", "#6A5E50"), ("#B0A490", "#6E6254"), ("#BAB0A0", "#747060"), ("#C6C0B4", "#7C7A70"),
             ("#D6D2C8", "#8A8880"), ("#E6E2DA", "#9A9890"), ("#F2EEE6", "#ACA69A")][level - 1]
    trim = ["#7A4A20", "#8A5A24", "#A06A1E", "#B87E1A", "#C99238", "#D9A22A", "#F0C030"][level - 1]
    body = lin(0, 180, 0, 20, [(0, stone[0]), (1, stone[1])])
    h = 70 + level * 10
    shapes = [{"ellipse": [100, 12, 90, 10], "fill": "#00000050"},
              {"rect": [40, 14, 120, h], "fill": body, "stroke": "#2A1A0C", "strokeWidth": 3}]
    for x in range(40, 160, 20):
        shapes.append({"rect": [x + 2, 14 + h, 14, 12], "fill": body, "stroke": "#2A1A0C", "strokeWidth": 2.5})
    towers = 1 + (level >= 3) + (level >= 5)
    xs = {1: [100], 2: [55, 145], 3: [55, 100, 145]}[towers]
    for x in xs:
        th = h + 30 + (20 if x == 100 else 0)
        shapes.append({"rect": [x - 16, 14, 32, th], "fill": body, "stroke": "#2A1A0C", "strokeWidth": 3})
        shapes.append({"polygon": [[x - 22, 14 + th], [x, 14 + th + 28 + level * 2], [x + 22, 14 + th]], "fill": trim,
                       "stroke": "#2A1A0C", "strokeWidth": 2.5})
        shapes.append({"line": [[x, 14 + th + 28 + level * 2], [x, 14 + th + 46 + level * 2]], "stroke": "#2A1A0C", "strokeWidth": 2})
        shapes.append({"polygon": [[x, 14 + th + 46 + level * 2], [x + 18, 14 + th + 40 + level * 2], [x, 14 + th + 34 + level * 2]],
                       "fill": "#3A7AE0"})
    shapes += [{"rect": [84, 14, 32, 40], "radius": 14, "fill": "#2A1A0C"},
               {"rect": [89, 18, 22, 32], "radius": 10, "fill": "#5A3820"}]
    for k in range(level):
        shapes.append({"polygon": star_points(62 + k * 12.7, 14 + h - 14, 5, 2.2), "fill": "#FFE060", "stroke": "#5A3A00",
                       "strokeWidth": 1})
    return sprite("A_%d_rs" % level, 200, 250, shapes, pivot=(0.5, 0.0))


def pile(name, coins, jewels):
    shapes = [{"ellipse": [60, 14, 52, 9], "fill": "#00000040"}]
    for i, (x, y) in enumerate(coins):
        shapes += coin(x, y, 15)
    for x, y, s in jewels:
        shapes += jewel(x, y, s)
    return sprite(name, 120, 100, shapes)


def sheet_sprites():
    out = [
        sprite("CommonIcon_31", 48, 48, coin(24, 24, 21)),
        sprite("CommonIcon_40", 48, 48, jewel(24, 25, 21)),
        sprite("CommonIcon_22", 64, 64, [
            {"circle": [32, 32, 29], "fill": rad(26, 40, 34, [(0, "#FFF3A8"), (1, "#C07A10")]), "stroke": "#5A3A00", "strokeWidth": 3},
            {"circle": [32, 32, 21], "fill": "none", "stroke": "#FFFFFF", "strokeWidth": 3, "opacity": 0.7},
            {"polygon": [[50, 40], [56, 28], [44, 30]], "fill": "#FFFFFF"},
            E.bolt(32, 32, 15, "#FFFFFF")]),
        sprite("CommonIcon_50", 48, 56, padlock(False)),
        sprite("CommonIcon_51", 48, 56, padlock(True)),
        price_button("CommonBtn_6", "#7A4424", "#3E2010", "#E0B040"),
        price_button("CommonBtn_5", "#B8B0A8", "#6E6660", "#33302C"),
        price_button("CommonBtn_Green", "#9BE07A", "#2C7A22", "#173812"),
        sprite("StatHp", 40, 40, [
            {"polygon": [[20, 6], [4, 22], [4, 28], [10, 35], [16, 35], [20, 30], [24, 35], [30, 35], [36, 28], [36, 22]],
             "fill": lin(0, 36, 0, 4, [(0, "#FF8090"), (1, "#B0182C")]), "stroke": "#3A0810", "strokeWidth": 2}]),
        sprite("StatAtk", 40, 40, [
            {"polygon": [[8, 8], [12, 4], [34, 26], [34, 34], [26, 34], [4, 12]], "fill": lin(0, 4, 40, 36, [(0, "#FFFFFF"), (1, "#90A0B8")]),
             "stroke": "#1A2230", "strokeWidth": 2},
             {"rect": [24, 4, 6, 16], "radius": 2, "fill": "#C99238", "stroke": "#3C2410", "strokeWidth": 1.5}]),
        sprite("StatEnergy", 40, 40, [{"circle": [20, 20, 17], "fill": "#2A1A0C"}, E.bolt(20, 20, 13, "#FFE060")]),
        sprite("BarBack", 64, 20, [{"rect": [0, 0, 64, 20], "radius": 9, "fill": "#2A1A0C", "stroke": "#C99238", "strokeWidth": 2}],
               border=[10, 9, 10, 9]),
        sprite("BarFill", 64, 20, [{"rect": [2, 2, 60, 16], "radius": 7, "fill": lin(0, 18, 0, 2, [(0, "#A8F08A"), (1, "#2C7A22")])},
                                   {"rect": [6, 11, 52, 4], "radius": 2, "fill": "#FFFFFF50"}], border=[10, 9, 10, 9]),
        sprite("NextArrow", 56, 48, [
            {"polygon": [[4, 16], [30, 16], [30, 4], [52, 24], [30, 44], [30, 32], [4, 32]],
             "fill": lin(0, 44, 0, 4, [(0, "#9BE07A"), (1, "#2C6A22")]), "stroke": "#173812", "strokeWidth": 2.5}]),
        sprite("BonusLock", 96, 96, [{"rect": [0, 0, 96, 96], "radius": 12, "fill": "#1A0E08C0"}], border=[20, 20, 20, 20]),
        sprite("FxRing", 128, 128, [{"circle": [64, 64, 56], "fill": "none", "stroke": "#FFF3B0", "strokeWidth": 10, "opacity": 0.9},
                                    {"circle": [64, 64, 44], "fill": rad(64, 64, 44, [(0, "#FFF3B000"), (1, "#FFE08A90")])}]),
        sprite("FxStar", 64, 64, [{"polygon": star_points(32, 32, 30, 9, n=4), "fill": rad(32, 32, 30, [(0, "#FFFFFF"), (1, "#FFD24A")])}]),
        sprite("FxArrowUp", 64, 80, [{"polygon": [[32, 78], [60, 44], [42, 44], [42, 4], [22, 4], [22, 44], [4, 44]],
                                      "fill": lin(0, 4, 0, 78, [(0, "#2C7A2200"), (0.4, "#6CD05A"), (1, "#E8FFB0")])}]),
        sprite("FxSwirl", 128, 128, [{"polygon": star_points(64, 64, 60, 20, n=8), "fill": rad(64, 64, 60, [(0, "#E8B0FFF0"), (1, "#7A30C000")])}]),
        pile("CoinPile1", [(60, 34)], []),
        pile("CoinPile2", [(44, 30), (76, 30), (60, 50)], []),
        pile("CoinPile3", [(30, 28), (60, 26), (90, 28), (45, 48), (75, 48), (60, 68)], []),
        pile("CoinPile4", [(24, 26), (48, 24), (72, 24), (96, 26), (36, 46), (60, 44), (84, 46), (48, 66), (72, 66), (60, 84)], []),
        pile("JewelPile1", [], [(60, 46, 30)]),
    ]
    out += [base_keep(level) for level in range(1, 8)]
    return out


# ---------------------------------------------------------------------------------------------------
# Pieces

def lbl(name, size, pos, value="", fs=20, color=INK, bold=True, align=None, anchor=None, best=True):
    return node(name, rect(size, anchor, pos), text(value, fs, color, bold, align, best))


def price_btn(name, handler, size, pos, anchor=None, with_label=True):
    """A price button: a caption on the left, then the currency icon and the amount."""
    w, h = size
    icon = h - 12
    start = w * 0.42 if with_label else w * 0.18
    amount_left = start + icon + 6
    kids = [node("m_iPointIcon", rect((icon, icon), "left", (start + icon / 2, 1)), img("CommonIcon_31")),
            lbl("m_tPrice", (w - 8 - amount_left, h - 8), (amount_left + (w - 8 - amount_left) / 2, 2), "", int(h * 0.5), "#FFFFFF",
                anchor="left", align="middleLeft")]
    if with_label:
        kids.insert(0, lbl("m_tBuy", (start - 14, h - 8), (8 + (start - 14) / 2, 2), "", int(h * 0.42), INK, anchor="left"))
    comps = [rect(size, anchor, pos), img("CommonBtn_6", sliced=True, raycast=True)]
    if handler:
        comps.append(button(handler))
    return node(name, *comps, children=kids)


def tabs(count, width, pos):
    return node("m_TabList", rect((count * (width + 8), 50), "topLeft", pos), children=[
        node("m_Btns_Tab%d" % i, rect((width, 48), None, (-(count - 1) * (width + 8) / 2 + (width + 8) * i, 0)), image("Tab", ENTRY, sliced=True),
             button("TouchBtnTab"),
             children=[lbl("m_tText", (-20, -6), (0, 3), "", 22, INK, anchor="stretch"),
                       node("m_Unselect", rect((0, 0), "stretch"), image("TabShade", ENTRY, sliced=True, raycast=False))])
        for i in range(count)])


def pager(name="ListBox", size=(-56, 350), pos=(0, -311), contents=4):
    return node(name, rect(size, "topStretch", pos), image("InsetWood", ENTRY, sliced=True, raycast=False), children=[
        node("m_Contents%d" % i, rect((-110, -24), "stretch", (0, 6)), active=(i == 0)) for i in range(contents)] + [
        node("m_btnPrev", rect((40, 56), "left", (26, 0)), image("Arrow", ENTRY), button("TouchBtnPrevPage"), scale=[-1, 1, 1]),
        node("m_btnNext", rect((40, 56), "right", (-26, 0)), image("Arrow", ENTRY), button("TouchBtnNextPage")),
        lbl("m_tPage", (120, 22), (0, 12), "", 16, "#F3E3BC", anchor="bottom")])


def face_frame(name, size, pos, anchor=None, kid="m_Img_Unit"):
    return node(name, rect((size, size), anchor, pos), image("UnitSlot", ENTRY, sliced=True, raycast=False), children=[
        node(kid, rect((size - 18, size - 18), None, (0, 2)), image("PEASANT", FACES, raycast=False))])


def stat_line(name, icon, size, pos, fs=17, anchor="topLeft", color=INK):
    return node(name, rect(size, anchor, pos), children=[
        node("Icon", rect((22, 22), "left", (11, 0)), img(icon)),
        lbl("m_tText", (size[0] - 28, size[1]), (14, 0), "", fs, color, align="middleLeft")])


# ---------------------------------------------------------------------------------------------------
# Shop

def shop_unit_item():
    return {"name": "ShopUnitListItem", "components": [rect((190, 164)), image("InsetParchment", ENTRY, sliced=True), button("TouchBtnItem")],
            "children": [
                lbl("m_tName", (-16, 24), (0, -17), "", 17, INK, anchor="topStretch"),
                face_frame("Face", 66, (42, -65), "topLeft"),
                node("m_objLock", rect((30, 36), "topLeft", (42, -66)), image("Lock", ENTRY, raycast=False), active=False),
                node("CostBack", rect((44, 20), "topLeft", (30, -100)), image("InsetWood", ENTRY, sliced=True, raycast=False), children=[
                    node("Energy", rect((14, 14), "left", (10, 0)), image("IconEnergy", BATTLE, raycast=False)),
                    lbl("m_tCost", (24, 18), (-13, 1), "", 14, "#FFE08A", anchor="right")]),
                lbl("m_tLevel", (104, 20), (132, -42), "", 15, "#6B4226", anchor="topLeft"),
                node("m_objStats2", rect((104, 44), "topLeft", (132, -78)), children=[
                    lbl("m_tCurStats", (64, 44), (-20, 0), "", 12, INK, False, "middleLeft"),
                    node("Arrow", rect((12, 12), None, (14, 0)), img("NextArrow")),
                    lbl("m_tNextStats", (30, 44), (37, 0), "", 12, GREEN, True, "middleLeft")]),
                lbl("m_tStats", (104, 44), (132, -78), "", 12, INK, False, "middleLeft", anchor="topLeft"),
                lbl("m_tUnlock", (104, 56), (132, -84), "", 12, "#8A2A10", anchor="topLeft"),
                price_btn("m_objPrice", None, (172, 34), (0, 22), "bottom"),
            ]}


def shop_skill_item():
    return {"name": "ShopSkillListItem", "components": [rect((390, 104)), image("InsetParchment", ENTRY, sliced=True), button("TouchBtnItem")],
            "children": [
                node("IconBack", rect((80, 80), "left", (48, 0)), image("SkillSlot", ENTRY, raycast=False), children=[
                    node("m_Img_Skill", rect((62, 62), None, (0, 2)), image("WHIRLWIND", BATTLE, raycast=False))]),
                node("m_objLock", rect((34, 40), "left", (48, 0)), image("Lock", ENTRY, raycast=False), active=False),
                lbl("m_tName", (160, 26), (178, -18), "", 19, INK, align="middleLeft", anchor="topLeft"),
                lbl("m_tLevel", (80, 24), (-60, -18), "", 17, "#6B4226", anchor="topRight"),
                lbl("m_tInfo", (296, 46), (240, 0), "", 13, "#4A3420", False, "upperLeft", anchor="left"),
                lbl("m_tUnlock", (290, 44), (240, 0), "", 14, "#8A2A10", True, "middleLeft", anchor="left"),
                price_btn("m_objPrice", None, (200, 30), (-110, 19), "bottomRight"),
            ]}


def shop_etc_item():
    return {"name": "ShopEtcListItem", "components": [rect((390, 300)), image("InsetParchment", ENTRY, sliced=True), button("TouchBtnItem")],
            "children": [
                node("m_iIcon0", rect((130, 162), "top", (0, -104)), img("A_1_rs")),
                node("m_iIcon1", rect((110, 110), "top", (0, -100)), img("CommonIcon_22")),
                lbl("m_tName", (-40, 30), (0, -22), "", 24, INK, anchor="topStretch"),
                lbl("m_tLevel", (120, 26), (0, -196), "", 20, "#6B4226", anchor="top"),
                lbl("m_tCur", (150, 28), (-90, -228), "", 17, INK, anchor="top"),
                node("Arrow", rect((26, 22), "top", (0, -228)), img("NextArrow")),
                lbl("m_tNext", (150, 28), (90, -228), "", 17, GREEN, anchor="top"),
                lbl("m_tStatus", (-30, 28), (0, -228), "", 18, INK, anchor="topStretch"),
                price_btn("m_objPrice", None, (230, 40), (0, 28), "bottom"),
            ]}


def shop_ui():
    panel = node("Panel", rect((980, 510), None, (0, -22)), image("PanelParchment", COMMON, sliced=True), children=[
        ribbon("TitleBg", "m_tTitle", 340, (0, -6)),
        tabs(4, 176, (404, -88)),
        pager(),
        close_button(),
    ])
    return screen("UnitSkillShopUI", [panel])


# ---------------------------------------------------------------------------------------------------
# Information screens

def bonus_obj(i):
    return node("m_BonusAbilityObj%d" % i, rect((300, 44), "top", (0, -44 - 50 * i)), image("InsetWood", ENTRY, sliced=True, raycast=False), children=[
        node("m_iIcon", rect((36, 36), "left", (24, 0)), image("CommonIcon_12", ENTRY, raycast=False)),
        lbl("m_tText", (180, 36), (138, 1), "", 17, "#FFFFFF", align="middleLeft", anchor="left"),
        node("m_btnLock", rect((34, 40), "right", (-24, 0)), img("CommonIcon_51", raycast=True), button("TouchBtnLock"))])


def unit_info_ui():
    left = node("Left", rect((300, 410), "left", (175, -32)), children=[
        node("m_trFigure", rect((200, 200), "top", (0, -112)), children=[
            node("Rays", rect((260, 260)), image("Rays", ENTRY, raycast=False)),
            face_frame("Face", 180, (0, 0), None, "m_Img_Unit")]),
        lbl("m_tName", (-10, 36), (0, -232), "", 26, INK, anchor="topStretch"),
        node("LevelBar", rect((220, 20), "top", (0, -268)), img("BarBack", sliced=True), children=[
            node("m_iLevelFill", rect((0, 0), "stretch"), img("BarFill", sliced=True))]),
        node("Cost", rect((220, 30), "top", (0, -302)), children=[
            node("Icon", rect((26, 26), "left", (13, 0)), img("StatEnergy")),
            lbl("m_tCost", (80, 28), (70, 0), "", 18, INK, anchor="left", align="middleLeft"),
            lbl("m_tAtkType", (150, 28), (-75, 0), "", 15, "#6B4226", anchor="right", align="middleRight")]),
    ])
    info = node("Info", rect((330, 410), None, (-10, -32)), image("InsetParchment", ENTRY, sliced=True, raycast=False), children=[
        stat_line("m_tStats", "StatHp", (300, 30), (165, -26), 17),
        stat_line("m_tNextLv", "StatAtk", (300, 30), (165, -58), 15),
        node("Divider", rect((-30, 6), "topStretch", (0, -84)), image("Divider", COMMON, raycast=False)),
        lbl("m_tSkillTitle", (-30, 28), (0, -106), "", 20, "#7A2A10", anchor="topStretch"),
        lbl("m_tSkillName", (-30, 26), (0, -136), "", 18, INK, anchor="topStretch"),
        lbl("m_tSkillInfo", (-30, 120), (0, -212), "", 15, "#4A3420", False, "upperCenter", anchor="topStretch"),
        price_btn("m_btnBuy", "TouchBtnBuy", (260, 56), (0, 44), "bottom"),
    ])
    bonus = node("Bonus", rect((320, 410), "right", (-175, -32)), image("InsetParchment", ENTRY, sliced=True, raycast=False), children=[
        lbl("m_tBonusTitle", (-30, 30), (0, -20), "", 20, "#7A2A10", anchor="topStretch"),
        node("Slots", rect((300, 170), "top", (0, -130)), children=[bonus_obj(i) for i in range(3)]),
        node("m_btnDraw", rect((160, 50), "top", (-72, -262)), img("CommonBtn_Green", sliced=True, raycast=True), button("TouchBtnDrawBonus"),
             children=[lbl("m_tDraw", (100, 24), (0, 11), "", 17, "#FFFFFF"),
                       node("Jewel", rect((20, 20), None, (-24, -11)), img("CommonIcon_40")),
                       lbl("m_tDrawPrice", (50, 20), (12, -11), "", 15, "#FFFFFF")]),
        node("m_btnOpenBuyPop", rect((130, 50), "top", (82, -262)), img("CommonBtn_6", sliced=True, raycast=True), button("TouchBtnOpenBuyPop"),
             children=[lbl("m_tOpen", (-16, -8), (0, 2), "", 17, INK, anchor="stretch")]),
        node("m_btnRate", rect((200, 40), "top", (0, -324)), image("ButtonWood", COMMON, sliced=True, raycast=True),
             button("TouchBtnBonusAbilitiesRate"), children=[lbl("m_tRate", (-20, -6), (0, 2), "", 17, CREAM, anchor="stretch")]),
        node("m_objBonusLock", rect((-10, -10), "stretch"), img("BonusLock", sliced=True, raycast=True), children=[
            node("Lock", rect((48, 56), None, (0, 30)), image("Lock", ENTRY, raycast=False)),
            lbl("m_tLockInfo", (-30, 60), (0, -30), "", 18, "#FFFFFF", anchor="middleStretch")]),
    ])
    panel = node("Panel", rect((1000, 510), None, (0, -22)), image("PanelParchment", COMMON, sliced=True), children=[
        ribbon("TitleBg", "m_tTitle", 340, (0, -6)), left, info, bonus, close_button()])
    return screen("UnitInfoUI", [panel])


def skill_info_item(name):
    return node(name, rect((300, 300), None, (0, 37)), image("InsetParchment", ENTRY, sliced=True, raycast=False), children=[
        node("IconBack", rect((110, 110), "top", (0, -70)), image("SkillSlot", ENTRY, raycast=False), children=[
            node("m_iIcon", rect((86, 86), None, (0, 2)), image("WHIRLWIND", BATTLE, raycast=False))]),
        lbl("m_tName", (-30, 30), (0, -146), "", 22, INK, anchor="topStretch"),
        lbl("m_tLevel", (-30, 26), (0, -176), "", 19, "#6B4226", anchor="topStretch"),
        lbl("m_tInfo", (-30, 100), (0, -240), "", 15, "#4A3420", False, "upperCenter", anchor="topStretch")])


def etc_info_item(name):
    return node(name, rect((300, 300), None, (0, 37)), image("InsetParchment", ENTRY, sliced=True, raycast=False), children=[
        # Both pictures sit between the name and the level line, clear of either.
        node("m_iIcon0", rect((120, 140), "top", (0, -104)), img("A_1_rs")),
        node("m_iIcon1", rect((110, 110), "top", (0, -104)), img("CommonIcon_22")),
        lbl("m_tName", (-30, 30), (0, -22), "", 22, INK, anchor="topStretch"),
        lbl("m_tLevel", (-30, 26), (0, -186), "", 19, "#6B4226", anchor="topStretch"),
        lbl("m_tInfo", (-30, 60), (0, -236), "", 18, INK, True, anchor="topStretch")])


def two_panel_screen(name, item):
    panel = node("Panel", rect((760, 510), None, (0, -22)), image("PanelParchment", COMMON, sliced=True), children=[
        ribbon("TitleBg", "m_tTitle", 380, (0, -6)),
        node("Items", rect((0, 0), "stretch", (0, -40)), children=[
            item("m_Item0"), node("m_objArrow", rect((46, 40), None, (-5, 37)), img("NextArrow")), item("m_Item1")]),
        price_btn("m_btnBuy", "TouchBtnBuy", (310, 58), (0, 46), "bottom"),
        close_button(),
    ])
    return screen(name, [panel])


# ---------------------------------------------------------------------------------------------------
# Coin and jewel shop

def cash_item():
    return {"name": "CashShopListItem", "components": [rect((208, 270)), image("InsetWood", ENTRY, sliced=True)], "children": [
        node("Rays", rect((190, 190), "top", (0, -96)), image("Rays", ENTRY, raycast=False)),
        node("m_iPile", rect((150, 125), "top", (0, -96)), img("CoinPile1")),
        lbl("m_tAmount", (-20, 32), (0, -176), "", 24, CREAM, anchor="topStretch"),
        lbl("m_tBonus", (-20, 24), (0, -204), "", 17, "#FFB84A", anchor="topStretch"),
        node("m_btnBuy", rect((196, 46), "bottom", (0, 34)), img("CommonBtn_6", sliced=True, raycast=True), button("TouchBtnBuy"), children=[
            node("m_iPointIcon", rect((26, 26), "left", (28, 1)), img("CommonIcon_40")),
            node("m_iAdIcon", rect((32, 28), "left", (28, 1)), image("AdIcon", ENTRY, raycast=False)),
            lbl("m_tPrice", (148, 36), (-80, 2), "", 18, "#FFFFFF", anchor="right")]),
    ]}


def cash_shop_ui():
    panel = node("Panel", rect((980, 500), None, (0, -22)), image("PanelParchment", COMMON, sliced=True), children=[
        ribbon("TitleBg", "m_tTitle", 380, (0, -6)),
        tabs(2, 200, (236, -88)),
        node("ListBox", rect((-56, 320), "topStretch", (0, -304)), image("InsetParchment", ENTRY, sliced=True, raycast=False), children=[
            node("m_Contents", rect((-30, -20), "stretch"))]),
        close_button(),
    ])
    return screen("CoinJewelShopUI", [panel])


# ---------------------------------------------------------------------------------------------------
# Bonus abilities

def bonus_ability_icon():
    return {"name": "BonusAbilityIcon", "components": [rect((560, 76)), image("InsetWood", ENTRY, sliced=True, raycast=False)], "children": [
        node("m_iIcon", rect((56, 56), "left", (40, 0)), image("CommonIcon_12", ENTRY, raycast=False)),
        lbl("m_tText", (300, 60), (236, 0), "", 17, "#FFFFFF", align="middleLeft", anchor="left"),
        node("m_objRate", rect((110, 40), "right", (-70, 0)), children=[lbl("m_tRate", (110, 40), (0, 0), "", 18, "#FFE08A")]),
        node("m_objDrawBtn", rect((120, 54), "right", (-126, 0)), img("CommonBtn_Green", sliced=True, raycast=True), button("TouchBtnChange"), children=[
            lbl("m_tChange", (100, 22), (0, 11), "", 16, "#FFFFFF"),
            node("Jewel", rect((20, 20), None, (-22, -11)), img("CommonIcon_40")),
            lbl("m_tPrice", (50, 20), (12, -11), "", 15, "#FFFFFF"),
            node("m_objDrawLock", rect((0, 0), "stretch"), image("TabShade", ENTRY, sliced=True, raycast=False), active=False)]),
        node("m_objLockBtn", rect((40, 46), "right", (-32, 0)), img("CommonIcon_51", raycast=True), button("TouchBtnLock"), active=False, children=[
            node("m_iLock", rect((0, 0), "stretch"), img("CommonIcon_51"))]),
    ]}


def rate_entry():
    # Five rows of 86 (lobby/BonusAbilityPop.cpp kRatePitchY) fit the 440 of the list's holder.
    return {"name": "BonusAbilityRate", "components": [rect((234, 84)), image("InsetParchment", ENTRY, sliced=True, raycast=False)], "children": [
        node("m_iIcon", rect((48, 48), "left", (32, 0)), image("CommonIcon_12", ENTRY, raycast=False)),
        lbl("m_tText", (174, 56), (145, 14), "", 13, INK, False, "middleLeft", anchor="left"),
        lbl("m_tRate", (166, 28), (144, -28), "", 12, "#8A2A10", True, "middleLeft", anchor="left")]}


def rates_body(width, height):
    return [ribbon("TitleBg", "m_tTitle", 380, (0, -6)),
            node("m_trContent", rect((width - 40, height - 100), "top", (0, -(height - 100) / 2 - 76)), image("InsetWood", ENTRY, sliced=True, raycast=False))]


def rates_ui():
    panel = node("Panel", rect((1000, 540), None, (0, -22)), image("PanelParchment", COMMON, sliced=True),
                 children=rates_body(1000, 540) + [close_button("TouchBtnRelease")])
    return screen("BonusAbilitiesRateUI", [panel])


def rates_pop():
    return {"name": "BONUSABILITIESRATESPOP", "components": [rect((0, 0), "stretch")], "children": [
        node("Panel", rect((1000, 540)), image("PanelParchment", COMMON, sliced=True),
             children=rates_body(1000, 540) + [close_button("TouchBackButton")])]}


def bonus_pop():
    return {"name": "BONUSABILITYPOP", "components": [rect((0, 0), "stretch")], "children": [
        node("Panel", rect((640, 440)), image("PanelParchment", COMMON, sliced=True), children=[
            ribbon("TitleBg", "m_tTitle", 400, (0, -6)),
            lbl("m_tUnit", (-40, 30), (0, -82), "", 22, "#7A2A10", anchor="topStretch"),
            node("m_trContent", rect((560, 250), "top", (0, -230))),
            node("m_btnRates", rect((220, 50), "bottom", (0, 40)), image("ButtonWood", COMMON, sliced=True), button("TouchBtnRates"),
                 children=[lbl("m_tRates", (-20, -6), (0, 2), "", 20, CREAM, anchor="stretch")]),
            close_button("TouchBackButton")])]}


# ---------------------------------------------------------------------------------------------------
# Popups

def shop_item_pop():
    return {"name": "SHOPLISTITEMPOP", "components": [rect((0, 0), "stretch")], "children": [
        node("Panel", rect((580, 420)), image("PanelParchment", COMMON, sliced=True), children=[
            node("Rays", rect((320, 320), "top", (0, -150)), image("Rays", ENTRY, raycast=False)),
            ribbon("TitleBg", "m_tTitle", 500, (0, -6)),
            node("m_trIcon", rect((150, 150), "top", (0, -160)), children=[
                node("m_objFace", rect((130, 130)), image("UnitSlot", ENTRY, sliced=True, raycast=False), children=[
                    node("m_iFace", rect((108, 108), None, (0, 2)), image("PEASANT", FACES, raycast=False))]),
                node("m_objSkill", rect((120, 120)), image("SkillSlot", ENTRY, raycast=False), children=[
                    node("m_iSkill", rect((80, 80), None, (0, 17)), image("WHIRLWIND", BATTLE, raycast=False), scale=[1.2, 1.2, 1])]),
                node("m_iBase", rect((120, 150)), img("A_1_rs")),
                node("m_iRecharge", rect((110, 110)), img("CommonIcon_22"))]),
            lbl("m_tInfo", (-70, 76), (0, 130), "", 22, INK, anchor="bottomStretch"),
            node("btn_OK", rect((200, 60), "bottom", (0, 30)), button("TouchOkButton"), prefab="UI/Common/ButtonGreen",
                 children=[node("Label", text("OK", 26, "#FFFFFF", True, best=True))]),
            node("btn_Yes", rect((210, 60), "bottom", (-115, 30)), button("TouchYesButton"), prefab="UI/Common/ButtonGold",
                 children=[node("Label", text("", 24, INK, True, best=True))]),
            node("btn_No", rect((210, 60), "bottom", (115, 30)), button("TouchNoButton"), prefab="UI/Common/ButtonWood",
                 children=[node("Label", text("", 24, CREAM, True, best=True))]),
            close_button("TouchBtnCancel")])]}


def coin_jewel_pop():
    return {"name": "COINJEWELSHOPPOP", "components": [rect((0, 0), "stretch")], "children": [
        node("Panel", rect((520, 400)), image("PanelParchment", COMMON, sliced=True), children=[
            node("Rays", rect((320, 320), "top", (0, -150)), image("Rays", ENTRY, raycast=False)),
            ribbon("TitleBg", "m_tTitle", 440, (0, -6)),
            node("m_iPile", rect((170, 142), "top", (0, -164)), img("CoinPile3")),
            lbl("m_tAmount", (-60, 40), (0, 152), "", 30, INK, anchor="bottomStretch"),
            lbl("m_tBonus", (-60, 28), (0, 118), "", 20, "#C0481A", anchor="bottomStretch"),
            node("btn_OK", rect((200, 60), "bottom", (0, 34)), button("TouchOkButton"), prefab="UI/Common/ButtonGreen",
                 children=[node("Label", text("OK", 26, "#FFFFFF", True, best=True))])])]}


def main():
    write_json(SHEET + ".json", {"sprites": sheet_sprites()})
    write_json("UI/Shop/UnitSkillShopUI.json", shop_ui())
    write_json("UI/Shop/ShopUnitListItem.json", shop_unit_item())
    write_json("UI/Shop/ShopSkillListItem.json", shop_skill_item())
    write_json("UI/Shop/ShopEtcListItem.json", shop_etc_item())
    write_json("UI/Shop/ETCInfoUI.json", two_panel_screen("ETCInfoUI", etc_info_item))
    write_json("UI/Unit/UnitInfoUI.json", unit_info_ui())
    write_json("UI/Skill/SkillInfoUI.json", two_panel_screen("SkillInfoUI", skill_info_item))
    write_json("UI/CoinJewelShop/CoinJewelShopUI.json", cash_shop_ui())
    write_json("UI/CoinJewelShop/CashShopListItem.json", cash_item())
    write_json("UI/BonusAbility/BonusAbilitiesRateUI.json", rates_ui())
    write_json("UI/BonusAbility/BonusAbilityIcon.json", bonus_ability_icon())
    write_json("UI/BonusAbility/BonusAbilityRate.json", rate_entry())
    write_json("UI/Popup/SHOPLISTITEMPOP.json", shop_item_pop())
    write_json("UI/Popup/BONUSABILITYPOP.json", bonus_pop())
    write_json("UI/Popup/BONUSABILITIESRATESPOP.json", rates_pop())
    write_json("UI/Popup/COINJEWELSHOPPOP.json", coin_jewel_pop())


if __name__ == "__main__":
    main()
