#!/usr/bin/env python3
"""Writes the battle's unit, projectile, base and health-bar templates, their animator controllers and the
battle sprite sheet from the shipped unit table (attack clip length = atkAnimLength).

Each unit kind gets the component its attack needs: MELEE and MELEEWIDE kinds are UnitMelee (their clip
calls SetDamageMelee or SetDamageMeleeWide), the gunners are UnitGun (SetDamageGunRange), HEAL kinds are
UnitHealer and fire SHAMAN_BALL, every other RANGED or RANGEDWIDE kind is UnitRanged and fires the
projectile type named in PROJECTILE (ShotProjectile)."""
import json, os, sys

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
sprites = [
    sprite("Shadow", [0.9, 0.18], [0.5, 0.5], [{"ellipse": [0.45, 0.09, 0.45, 0.09], "fill": "#00000050"}]),
    sprite("Leg", [0.15, 0.40], [0.5, 1.0], [r(0.0, 0.06, 0.15, 0.34, W, 0.06), r(-0.01, 0.0, 0.19, 0.09, "#3B2A1E", 0.04)]),
    sprite("Torso", [0.46, 0.52], [0.5, 0.0], [r(0.0, 0.0, 0.46, 0.52, W, 0.13), r(0.02, 0.08, 0.42, 0.06, "#00000030", None, None)]),
    sprite("Head", [0.38, 0.38], [0.5, 0.5], [circ(0.19, 0.19, 0.18, W), circ(0.25, 0.22, 0.03, "#1A1410", None), circ(0.33, 0.22, 0.028, "#1A1410", None)]),
    sprite("Skull", [0.38, 0.38], [0.5, 0.5], [circ(0.19, 0.2, 0.18, W), circ(0.24, 0.2, 0.05, "#1A1410", None), circ(0.33, 0.2, 0.045, "#1A1410", None), r(0.22, 0.04, 0.12, 0.06, "#1A1410", 0.02, None)]),
    sprite("Arm", [0.11, 0.36], [0.5, 1.0], [r(0.0, 0.04, 0.11, 0.32, W, 0.05), circ(0.055, 0.05, 0.06, W)]),
    sprite("HatHelmet", [0.44, 0.26], [0.5, 0.3], [r(0.02, 0.04, 0.40, 0.22, steel, 0.11), r(0.18, 0.0, 0.06, 0.26, "#7C8590", None, None)]),
    sprite("HatHood", [0.46, 0.34], [0.5, 0.4], [poly([[0.0, 0.02], [0.23, 0.34], [0.46, 0.02], [0.36, 0.12], [0.1, 0.12]], "#3E3A46")]),
    sprite("HatWizard", [0.5, 0.5], [0.5, 0.15], [poly([[0.0, 0.05], [0.5, 0.05], [0.3, 0.5]], "#4B3A8C"), r(0.0, 0.0, 0.5, 0.08, "#4B3A8C", 0.03), circ(0.3, 0.5, 0.04, "#F2D15C", None)]),
    sprite("HatHorned", [0.6, 0.3], [0.5, 0.3], [r(0.1, 0.04, 0.40, 0.2, "#6B5A48", 0.1), poly([[0.1, 0.12], [0.0, 0.3], [0.16, 0.18]], "#E8E0C8"), poly([[0.5, 0.12], [0.6, 0.3], [0.44, 0.18]], "#E8E0C8")]),
    sprite("HatCrown", [0.4, 0.22], [0.5, 0.2], [poly([[0.0, 0.0], [0.4, 0.0], [0.4, 0.2], [0.3, 0.1], [0.2, 0.22], [0.1, 0.1], [0.0, 0.2]], "#E5B83A"), circ(0.2, 0.06, 0.03, "#C0392B", None)]),
    sprite("HatBandana", [0.42, 0.14], [0.5, 0.5], [r(0.0, 0.0, 0.42, 0.1, "#B03A2E", 0.04), poly([[0.0, 0.05], [-0.1, 0.0], [-0.08, 0.12]], "#B03A2E")]),
    sprite("WeaponSword", [0.14, 0.72], [0.5, 0.1], [r(0.05, 0.0, 0.04, 0.1, "#4A2C17", None), r(0.0, 0.09, 0.14, 0.04, "#B8892E", 0.01), poly([[0.04, 0.13], [0.1, 0.13], [0.1, 0.62], [0.07, 0.72], [0.04, 0.62]], steel)]),
    sprite("WeaponGreatSword", [0.2, 1.0], [0.5, 0.08], [r(0.08, 0.0, 0.05, 0.12, "#4A2C17", None), r(0.0, 0.11, 0.2, 0.05, "#B8892E", 0.02), poly([[0.05, 0.16], [0.15, 0.16], [0.15, 0.88], [0.1, 1.0], [0.05, 0.88]], steel)]),
    sprite("WeaponDagger", [0.1, 0.36], [0.5, 0.12], [r(0.035, 0.0, 0.03, 0.08, "#4A2C17", None), r(0.0, 0.07, 0.1, 0.03, "#8A8F96", None), poly([[0.03, 0.1], [0.07, 0.1], [0.05, 0.36]], steel)]),
    sprite("WeaponAxe", [0.34, 0.7], [0.2, 0.05], [r(0.05, 0.0, 0.05, 0.7, wood, 0.02), poly([[0.1, 0.46], [0.34, 0.38], [0.34, 0.68], [0.1, 0.62]], steel)]),
    sprite("WeaponGreatAxe", [0.5, 0.95], [0.25, 0.05], [r(0.1, 0.0, 0.06, 0.95, wood, 0.02), poly([[0.16, 0.6], [0.5, 0.48], [0.5, 0.92], [0.16, 0.84]], steel), poly([[0.1, 0.62], [0.0, 0.56], [0.0, 0.84], [0.1, 0.8]], steel)]),
    sprite("WeaponSpear", [0.14, 1.2], [0.5, 0.04], [r(0.05, 0.0, 0.04, 1.0, wood, 0.015), poly([[0.02, 1.0], [0.12, 1.0], [0.07, 1.2]], steel)]),
    sprite("WeaponHammer", [0.34, 0.8], [0.5, 0.05], [r(0.145, 0.0, 0.05, 0.62, wood, 0.02), r(0.0, 0.58, 0.34, 0.22, "#8A8F96", 0.04)]),
    sprite("WeaponMace", [0.22, 0.62], [0.5, 0.05], [r(0.09, 0.0, 0.04, 0.46, wood, 0.015), circ(0.11, 0.5, 0.1, "#8A8F96"), circ(0.11, 0.62, 0.025, "#8A8F96", None)]),
    sprite("WeaponBow", [0.3, 0.8], [0.3, 0.5], [{"line": [[0.3, 0.0], [0.1, 0.2], [0.05, 0.4], [0.1, 0.6], [0.3, 0.8]], "stroke": wood, "strokeWidth": 0.05}, {"line": [[0.3, 0.0], [0.3, 0.8]], "stroke": "#E8E0C8", "strokeWidth": 0.012}]),
    sprite("WeaponStaff", [0.16, 1.0], [0.5, 0.05], [r(0.06, 0.0, 0.04, 0.86, wood, 0.015), {"circle": [0.08, 0.9, 0.08], "fill": {"radial": [0.08, 0.9, 0.08], "stops": [[0, "#FFFFFF"], [1, "#5FB7F0"]]}, "stroke": OUT, "strokeWidth": 0.015}]),
    sprite("WeaponGun", [0.7, 0.18], [0.1, 0.5], [r(0.0, 0.0, 0.24, 0.14, wood, 0.04), r(0.2, 0.06, 0.5, 0.07, "#4C5159", 0.02)]),
    sprite("WeaponClaw", [0.26, 0.3], [0.2, 0.3], [poly([[0.0, 0.3], [0.26, 0.0], [0.08, 0.26]], "#E8E0C8"), poly([[0.02, 0.2], [0.24, 0.06], [0.06, 0.12]], "#E8E0C8")]),
]
def castle(name, stone0, stone1, roof, door, glow=None):
    stone = {"linear": [0, 3.0, 0, 0], "stops": [[0, stone0], [1, stone1]]}
    s = [r(0.0, 0.0, 0.7, 2.7, stone, None, OUT, 0.05), r(1.9, 0.0, 0.7, 2.7, stone, None, OUT, 0.05), r(0.35, 0.0, 1.9, 2.0, stone, None, OUT, 0.05)]
    for x in (0.0, 0.24, 0.48, 1.9, 2.14, 2.38):
        s.append(r(x, 2.7, 0.22, 0.2, stone, None, OUT, 0.03))
    for x in (0.55, 0.95, 1.35, 1.75):
        s.append(r(x, 2.0, 0.26, 0.18, stone, None, OUT, 0.03))
    s.append(poly([[-0.06, 2.9], [0.35, 3.5], [0.76, 2.9]], roof, OUT, 0.04))
    s.append(poly([[1.84, 2.9], [2.25, 3.5], [2.66, 2.9]], roof, OUT, 0.04))
    s.append(r(0.95, 0.0, 0.7, 1.0, door, 0.33, OUT, 0.04))
    for (x, y) in ((0.22, 1.7), (2.12, 1.7), (1.2, 1.4)):
        s.append(r(x, y, 0.22, 0.36, glow or "#1F1A16", 0.1, None))
    return sprite(name, [2.6, 3.5], [0.5, 0.0], s)
sprites += [
    castle("CastleAlliance", "#CFC8B8", "#8E877A", "#3A6FB0", "#5A3A1E"),
    castle("CastleEnemy", "#6E6470", "#3B3440", "#A83232", "#2A1E1E", "#E0703A"),
    castle("CastleEnemyInfinite", "#4A3E5E", "#1E1828", "#6A2FA0", "#140E1C", "#B46CF0"),
    sprite("FlagAlliance", [0.6, 0.9], [0.05, 0.0], [r(0.0, 0.0, 0.04, 0.9, wood, None), poly([[0.04, 0.9], [0.6, 0.76], [0.04, 0.6]], "#3A6FB0")]),
    sprite("FlagEnemy", [0.6, 0.9], [0.05, 0.0], [r(0.0, 0.0, 0.04, 0.9, "#2A1E1E", None), poly([[0.04, 0.9], [0.6, 0.76], [0.04, 0.6]], "#A83232")]),
    sprite("FlagEnemyInfinite", [0.6, 0.9], [0.05, 0.0], [r(0.0, 0.0, 0.04, 0.9, "#140E1C", None), poly([[0.04, 0.9], [0.6, 0.76], [0.04, 0.6]], "#6A2FA0")]),
    sprite("TowerBase", [1.1, 1.5], [0.5, 0.0], [r(0.1, 0.0, 0.9, 1.3, {"linear": [0, 1.3, 0, 0], "stops": [[0, "#8E877A"], [1, "#5E584F"]]}, 0.05, OUT, 0.04), r(0.0, 1.25, 1.1, 0.25, "#6E675C", 0.04, OUT, 0.03)]),
    sprite("TowerCannon", [0.9, 0.36], [0.25, 0.5], [r(0.0, 0.05, 0.9, 0.26, "#3C4048", 0.12, OUT, 0.03), circ(0.2, 0.18, 0.17, "#2C3036")]),
    sprite("TowerCobra", [0.7, 0.7], [0.3, 0.2], [poly([[0.0, 0.0], [0.2, 0.5], [0.45, 0.7], [0.7, 0.55], [0.45, 0.45], [0.3, 0.1]], "#4E8A3A"), circ(0.56, 0.58, 0.04, "#F2D15C", None)]),
    sprite("TowerFrost", [0.5, 0.8], [0.5, 0.0], [poly([[0.25, 0.0], [0.5, 0.35], [0.25, 0.8], [0.0, 0.35]], {"linear": [0.25, 0.0, 0.25, 0.8], "stops": [[0, "#5FB7F0"], [1, "#E6F7FF"]]})]),
    # projectiles, drawn flying right
    sprite("ArrowSmall", [0.5, 0.1], [0.5, 0.5], [r(0.0, 0.035, 0.42, 0.03, wood, None, None), poly([[0.4, 0.0], [0.5, 0.05], [0.4, 0.1]], "#8A8F96", None), poly([[0.0, 0.0], [0.08, 0.05], [0.0, 0.1]], "#E8E0C8", None)]),
    sprite("ArrowLarge", [0.72, 0.14], [0.5, 0.5], [r(0.0, 0.05, 0.6, 0.04, wood, None, None), poly([[0.56, 0.0], [0.72, 0.07], [0.56, 0.14]], "#B8C2CC", OUT, 0.012), poly([[0.0, 0.0], [0.12, 0.07], [0.0, 0.14]], "#C23A3A", None)]),
    sprite("BallShaman", [0.3, 0.3], [0.5, 0.5], [{"circle": [0.15, 0.15, 0.15], "fill": {"radial": [0.15, 0.15, 0.15], "stops": [[0, "#FFFFFF"], [1, "#7FE08A"]]}}]),
    sprite("BallIceSmall", [0.28, 0.28], [0.5, 0.5], [{"circle": [0.14, 0.14, 0.14], "fill": {"radial": [0.14, 0.14, 0.14], "stops": [[0, "#FFFFFF"], [1, "#5FB7F0"]]}}]),
    sprite("BallIceLarge", [0.44, 0.44], [0.5, 0.5], [{"circle": [0.22, 0.22, 0.22], "fill": {"radial": [0.22, 0.22, 0.22], "stops": [[0, "#FFFFFF"], [1, "#2F7FC8"]]}}]),
    sprite("BallElectro", [0.34, 0.34], [0.5, 0.5], [{"circle": [0.17, 0.17, 0.17], "fill": {"radial": [0.17, 0.17, 0.17], "stops": [[0, "#FFFFE0"], [1, "#B46CF0"]]}}, poly([[0.1, 0.3], [0.2, 0.16], [0.14, 0.16], [0.24, 0.04], [0.16, 0.2], [0.22, 0.2]], "#FFF27A", None)]),
    sprite("BallMagicSmall", [0.28, 0.28], [0.5, 0.5], [{"circle": [0.14, 0.14, 0.14], "fill": {"radial": [0.14, 0.14, 0.14], "stops": [[0, "#FFF0FF"], [1, "#C04FD8"]]}}]),
    sprite("BallMagicLarge", [0.46, 0.46], [0.5, 0.5], [{"circle": [0.23, 0.23, 0.23], "fill": {"radial": [0.23, 0.23, 0.23], "stops": [[0, "#FFF0FF"], [1, "#6A2FA0"]]}}]),
    sprite("CannonBall", [0.3, 0.3], [0.5, 0.5], [circ(0.15, 0.15, 0.14, "#2C3036"), circ(0.1, 0.2, 0.04, "#6E7580", None)]),
    sprite("HpBarFrame", [1.0, 0.14], [0.5, 0.5], [r(0.0, 0.0, 1.0, 0.14, "#1E1A16", 0.05, "#0A0806", 0.015)]),
    sprite("HpFillAlliance", [0.94, 0.08], [0.0, 0.5], [r(0.0, 0.0, 0.94, 0.08, "#57C84D", 0.03, None)]),
    sprite("HpFillEnemy", [0.94, 0.08], [0.0, 0.5], [r(0.0, 0.0, 0.94, 0.08, "#D9473A", 0.03, None)]),
    sprite("HpBarBaseFrame", [2.2, 0.26], [0.5, 0.5], [r(0.0, 0.0, 2.2, 0.26, "#1E1A16", 0.08, "#C9A24A", 0.025)]),
    sprite("HpBaseFillAlliance", [2.1, 0.16], [0.0, 0.5], [r(0.0, 0.0, 2.1, 0.16, {"linear": [0, 0.16, 0, 0], "stops": [[0, "#8BE07E"], [1, "#3F9E36"]]}, 0.05, None)]),
    sprite("HpBaseFillEnemy", [2.1, 0.16], [0.0, 0.5], [r(0.0, 0.0, 2.1, 0.16, {"linear": [0, 0.16, 0, 0], "stops": [[0, "#F0806F"], [1, "#B3302A"]]}, 0.05, None)]),
]
write(SHEET, {"sprites": sprites})

# ---- looks ----
# kind: (head sprite, hat, weapon, body colour, skin colour, leg colour, scale, sound)
SND = {"WeaponSword": "Melee_sword_01", "WeaponGreatSword": "Melee_greatsword_01", "WeaponDagger": "Melee_daggercut_01",
       "WeaponAxe": "Melee_smallaxe_01", "WeaponGreatAxe": "Melee_greataxe_01", "WeaponSpear": "Melee_spear_01",
       "WeaponHammer": "Melee_hammer_01", "WeaponMace": "Melee_mace_01", "WeaponBow": "Range_bowshoot_01",
       "WeaponStaff": "Range_magic_01", "WeaponGun": "Range_rifleshoot_01", "WeaponClaw": "Melee_daggerstab_01"}
SKIN = "#F1C7A0"; BONE = "#E8E2CC"; GOB = "#7FB046"; ORC = "#5E8F3E"; UND = "#9A93AE"; MUM = "#D2C196"; ZOM = "#93A57C"
LOOK = {
 "PEASANT": ("Head", "HatBandana", "WeaponAxe", "#A07850", SKIN, "#6B4E31", 1.0),
 "GUARD": ("Head", "HatHelmet", "WeaponSpear", "#4F78B0", SKIN, "#3C4C66", 1.0),
 "SWORDMAN": ("Head", "HatHelmet", "WeaponSword", "#3F6FB8", SKIN, "#34445E", 1.0),
 "ARCHER": ("Head", "HatHood", "WeaponBow", "#4E8A4A", SKIN, "#3B4A32", 1.0),
 "ASSASSIN": ("Head", "HatHood", "WeaponDagger", "#3A3848", SKIN, "#25232E", 1.0),
 "KNIGHT": ("Head", "HatHelmet", "WeaponSword", "#B8C2CC", SKIN, "#7C8590", 1.05),
 "MAGE": ("Head", "HatWizard", "WeaponStaff", "#4B3A8C", SKIN, "#35295E", 1.0),
 "HEALER": ("Head", "HatHood", "WeaponStaff", "#EDE6D6", SKIN, "#BBAE92", 1.0),
 "SPEARMAN": ("Head", "HatHelmet", "WeaponSpear", "#6C8FC4", SKIN, "#3C4C66", 1.0),
 "WARLORD": ("Head", "HatHorned", "WeaponGreatSword", "#A33A2E", SKIN, "#4A2420", 1.2),
 "THIEF": ("Head", "HatBandana", "WeaponDagger", "#5C4A3A", SKIN, "#3A2E24", 1.0),
 "RANGER": ("Head", "HatHood", "WeaponBow", "#3F6E3A", SKIN, "#2E4A2A", 1.0),
 "WIZARD": ("Head", "HatWizard", "WeaponStaff", "#2F5FA0", SKIN, "#253E66", 1.0),
 "ELVENKNIGHT": ("Head", "HatHelmet", "WeaponSword", "#6FB86A", "#F4D8B8", "#3E6A3A", 1.05),
 "ELVENSPEARMAN": ("Head", "HatHelmet", "WeaponSpear", "#5EA85A", "#F4D8B8", "#3E6A3A", 1.05),
 "RIFLEMAN": ("Head", "HatBandana", "WeaponGun", "#6E6A4E", SKIN, "#44422F", 1.0),
 "HAMMERMAN": ("Head", "HatHelmet", "WeaponHammer", "#8A6E4E", SKIN, "#54432F", 1.1),
 "IRONKNIGHT": ("Head", "HatHelmet", "WeaponMace", "#7C8590", SKIN, "#4F565E", 1.15),
 "HUNTRESS": ("Head", "HatHood", "WeaponBow", "#8A4E6A", SKIN, "#5A3345", 1.0),
 "ARCANEMASTER": ("Head", "HatWizard", "WeaponStaff", "#7A2F8C", SKIN, "#4E1F5A", 1.05),
 "BLOODYDANCER": ("Head", "HatBandana", "WeaponDagger", "#A8242E", SKIN, "#5E141A", 1.0),
 "WARLOCK": ("Head", "HatHood", "WeaponStaff", "#3A2448", SKIN, "#241630", 1.0),
 "CENTURION": ("Head", "HatHelmet", "WeaponGreatSword", "#C9A24A", SKIN, "#7A5E26", 1.2),
 "WINDSNIPER": ("Head", "HatHood", "WeaponBow", "#5FB7A8", SKIN, "#2E6A60", 1.0),
 "ARCANELORD": ("Head", "HatCrown", "WeaponStaff", "#5A2F9C", SKIN, "#3A1E66", 1.2),
 "BLOODYACROBAT": ("Head", "HatBandana", "WeaponDagger", "#C23A3A", SKIN, "#6E1F1F", 1.0),
 "ARCHWARLOCK": ("Head", "HatWizard", "WeaponStaff", "#2A1838", SKIN, "#1A0E24", 1.05),
 "DESTROYER": ("Head", "HatHorned", "WeaponGreatAxe", "#4A4A52", SKIN, "#2A2A30", 1.25),
 "SKELETONPAWN": ("Skull", None, "WeaponSword", BONE, BONE, BONE, 1.0),
 "GOBLINGUARD": ("Head", "HatHelmet", "WeaponSpear", "#6E5A3A", GOB, "#4A3C26", 0.9),
 "ORCWARRIOR": ("Head", "HatHorned", "WeaponAxe", "#6E4A32", ORC, "#3E2A1C", 1.05),
 "SKELETONARCHER": ("Skull", "HatHood", "WeaponBow", BONE, BONE, BONE, 1.0),
 "GOBLINTHIEF": ("Head", "HatBandana", "WeaponDagger", "#5A4A3A", GOB, "#3A2E24", 0.9),
 "UNDEADKNIGHT": ("Skull", "HatHelmet", "WeaponSword", "#5E566E", UND, "#3E3848", 1.05),
 "ORCMAGE": ("Head", "HatWizard", "WeaponStaff", "#8A3A2E", ORC, "#4E211A", 1.0),
 "ORCSHAMAN": ("Head", "HatHorned", "WeaponStaff", "#8A6A3A", ORC, "#4E3C21", 1.0),
 "ORCSPEARMAN": ("Head", "HatHelmet", "WeaponSpear", "#6E4A32", ORC, "#3E2A1C", 1.05),
 "UNDEADWARLORD": ("Skull", "HatHorned", "WeaponGreatSword", "#4A3E5E", UND, "#2E2640", 1.15),
 "UNDEADTHIEF": ("Skull", "HatHood", "WeaponDagger", "#3E3848", UND, "#25222E", 1.0),
 "ORCRANGER": ("Head", "HatHood", "WeaponBow", "#5A6E32", ORC, "#3A4A1E", 1.0),
 "UNDEADWIZARD": ("Skull", "HatWizard", "WeaponStaff", "#3E2A5E", UND, "#261A3A", 1.0),
 "MUMMY": ("Head", None, "WeaponClaw", MUM, MUM, MUM, 1.0),
 "ORCTWOHANDED": ("Head", "HatHorned", "WeaponGreatAxe", "#6E3A2A", ORC, "#3E1F16", 1.1),
 "UNDEADRIFLEMAN": ("Skull", "HatBandana", "WeaponGun", "#4E4A3A", UND, "#2E2C22", 1.0),
 "ORCHEAVYARMED": ("Head", "HatHelmet", "WeaponMace", "#7C8590", ORC, "#4F565E", 1.15),
 "GOBLINGUARDBIG": ("Head", "HatHelmet", "WeaponSpear", "#6E5A3A", GOB, "#4A3C26", 1.4),
 "ORCWARRIORBIG": ("Head", "HatHorned", "WeaponGreatAxe", "#6E4A32", ORC, "#3E2A1C", 1.45),
 "UNDEADKNIGHTBIG": ("Skull", "HatHelmet", "WeaponGreatSword", "#5E566E", UND, "#3E3848", 1.45),
 "UNDEADWIZARDBIG": ("Skull", "HatWizard", "WeaponStaff", "#3E2A5E", UND, "#261A3A", 1.4),
 "MUMMYBIG": ("Head", "HatCrown", "WeaponClaw", MUM, MUM, MUM, 1.45),
 "ORCTWOHANDEDBIG": ("Head", "HatHorned", "WeaponGreatAxe", "#6E3A2A", ORC, "#3E1F16", 1.5),
 "HEADCRACKED": ("Skull", "HatHorned", "WeaponHammer", "#4A4A52", ZOM, "#2A2A30", 1.5),
 "ORCZOMBIE": ("Head", None, "WeaponClaw", "#5E6E4A", ZOM, "#3A4A2E", 1.5),
 "PUPPETKILLER": ("Head", "HatHood", "WeaponDagger", "#2A2A36", "#D8D0C0", "#1A1A22", 1.3),
 "UNDEADPRIEST": ("Skull", "HatHood", "WeaponStaff", "#D8D0C0", UND, "#8A8270", 1.35),
 "UNDEADKING": ("Skull", "HatCrown", "WeaponGreatSword", "#4A2E5E", UND, "#2A1A3A", 1.6),
}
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

def soldier_clips(L, ranged, events, sound):
    hit = round(L * (0.6 if ranged else 0.55), 4)
    swing = [[0, 0], [round(L * 0.5, 4), 80], [hit, 70], [L, 0]] if ranged else \
            [[0, 0], [round(L * 0.4, 4), -140], [hit, 45], [L, 0]]
    attack_tracks = [track("Body/ArmR", "rotation", swing),
                     track("Body", "rotation", [[0, 0], [round(L * 0.4, 4), 6], [hit, -8], [L, 0]])]
    attack_events = [{"time": round(L * 0.5, 4), "name": "PlaySoundRandom", "string": sound}] + hit_events(hit, events)
    die_tracks = [track("Body", "rotation", [[0, 0], [0.45, 85]]), track("Body", "position", [[0, [0, 0.38]], [0.45, [-0.1, 0.18]]])]
    die_tracks += [track(p, "alpha", [[0, 1], [0.6, 1], [1.0, 0]], "linear") for p in PARTS]
    return [
        {"name": "idle", "state": 0, "length": 1.0, "loop": True,
         "tracks": [track("Body", "position", [[0, [0, 0.38]], [0.5, [0, 0.40]], [1.0, [0, 0.38]]])]},
        {"name": "attack", "state": 1, "length": L, "loop": False, "tracks": attack_tracks, "events": attack_events},
        {"name": "walk", "state": 2, "length": 0.6, "loop": True, "tracks": [
            track("LegL", "rotation", [[0, 25], [0.3, -25], [0.6, 25]]),
            track("LegR", "rotation", [[0, -25], [0.3, 25], [0.6, -25]]),
            track("Body/ArmL", "rotation", [[0, -15], [0.3, 15], [0.6, -15]]),
            track("Body", "position", [[0, [0, 0.38]], [0.15, [0, 0.41]], [0.3, [0, 0.38]], [0.45, [0, 0.41]], [0.6, [0, 0.38]]])]},
        {"name": "hurt", "state": 3, "length": 0.5, "loop": True,
         "tracks": [track("Body", "rotation", [[0, 12], [0.25, 16], [0.5, 12]])]},
        {"name": "die", "state": 4, "length": 1.0, "loop": False, "tracks": die_tracks},
        {"name": "victory", "state": 5, "length": 0.8, "loop": True, "tracks": [
            track("Body/ArmL", "rotation", [[0, 0], [0.2, -160], [0.6, -160], [0.8, 0]]),
            track("Body/ArmR", "rotation", [[0, 0], [0.2, -150], [0.6, -150], [0.8, 0]]),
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
        {"name": "LegL", "position": [-0.08, 0.42], "components": [sprite_comp("Leg", 1)]},
        {"name": "LegR", "position": [0.08, 0.42], "components": [sprite_comp("Leg", 3)]},
        {"name": "Body", "position": [0, 0.38], "components": [sprite_comp("Torso", 4)], "children": [
            {"name": "ArmL", "position": [-0.19, 0.46], "components": [sprite_comp("Arm", 2)]},
            {"name": "Head", "position": [0.02, 0.7], "components": [sprite_comp("Head", 5)], "children": [
                {"name": "Hat", "position": [0, 0.12], "components": [sprite_comp("HatHelmet", 6)]}]},
            {"name": "ArmR", "position": [0.19, 0.46], "components": [sprite_comp("Arm", 8)], "children": [
                {"name": "Weapon", "position": [0, -0.32], "components": [sprite_comp("WeaponSword", 7)]}]}]},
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
            "children": [{"name": "Head", "position": pos, "components": [sprite_comp(head, 2)]}]})
        continue
    headSprite, hat, weapon, body, skin, legs, scale = LOOK[name]
    ranged = row["atkType"] not in melee_kinds
    kind, events = attack_of(row)
    write("Anim/Units/" + name, {"parameter": "state", "entry": 0,
                                "clips": soldier_clips(L, ranged, events, SND[weapon])})
    head_children = [{"name": "Hat", "active": hat is not None, "components": [sprite_comp(hat or "HatHelmet", 6)]}]
    doc = {"prefab": "Battle/Unit/Common/Soldier", "name": name, "scale": scale,
           "components": [{"type": kind}, {"type": "Animator", "controller": "Anim/Units/" + name}],
           "children": [
               {"name": "LegL", "components": [sprite_comp("Leg", 1, legs)]},
               {"name": "LegR", "components": [sprite_comp("Leg", 3, legs)]},
               {"name": "Body", "components": [sprite_comp("Torso", 4, body)], "children": [
                   {"name": "ArmL", "components": [sprite_comp("Arm", 2, skin)]},
                   {"name": "Head", "components": [sprite_comp(headSprite, 5, skin)], "children": head_children},
                   {"name": "ArmR", "components": [sprite_comp("Arm", 8, skin)], "children": [
                       {"name": "Weapon", "components": [sprite_comp(weapon, 7)]}]}]}]}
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
def base_rig(name, kind, castle, flag, flip):
    return {"name": name,
            "components": [{"type": kind}, {"type": "BoxCollider2D", "size": [2.2, 3.2], "offset": [0, 1.1], "isTrigger": True},
                           {"type": "Animator", "controller": "Anim/Bases/Base"}],
            "children": [
                {"name": "Castle", "position": [0, -0.6], "children": [
                    {"name": "Art", "components": [{"type": "Sprite", "sheet": SHEET, "sprite": castle, "sortingLayer": "Base", "flipX": flip}],
                     "children": [{"name": "Flag", "position": [0.35 if not flip else -0.35, 3.45],
                                   "components": [{"type": "Sprite", "sheet": SHEET, "sprite": flag, "sortingLayer": "Base", "order": 1, "flipX": flip}]}]}]},
                {"name": "trHpBarPos", "position": [0, 3.6]}]}
write("Battle/Base/Common/AllianceBase", base_rig("AllianceBase", "BaseAlliance", "CastleAlliance", "FlagAlliance", False))
write("Battle/Base/Common/EnemyBase", base_rig("EnemyBase", "BaseEnemy", "CastleEnemy", "FlagEnemy", True))
write("Battle/Base/Common/EnemyBaseInfinite", base_rig("EnemyBaseInfinite", "BaseEnemyInfinite", "CastleEnemyInfinite", "FlagEnemyInfinite", True))
bases = json.load(open(os.path.join(ROOT, "JsonData/BaseTableData.json")))
for b in bases:
    i = b["BaseIndex"]
    write("Battle/Base/AllianceBase_%d" % i, {"prefab": "Battle/Base/Common/AllianceBase", "name": "AllianceBase_%d" % i,
                                              "scale": round(0.9 + 0.05 * i, 3)})
stages = json.load(open(os.path.join(ROOT, "JsonData/StageTableData.json")))
for lv in sorted({s["EnemyBaseLv"] for s in stages if "EnemyBaseLv" in s}):
    write("Battle/Base/EnemyBase_%d" % lv, {"prefab": "Battle/Base/Common/EnemyBase", "name": "EnemyBase_%d" % lv,
                                            "scale": round(0.95 + 0.05 * lv, 3)})
for d in (1, 2, 3):
    write("Battle/Base/EnemyBaseInfinite_%d" % d, {"prefab": "Battle/Base/Common/EnemyBaseInfinite",
                                                   "name": "EnemyBaseInfinite_%d" % d, "scale": round(1.0 + 0.05 * d, 3)})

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
