#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

// Every enumeration of the game, and the conversion of their values to and from names.
//
// Tables and the saved player data store enumeration values by name, exactly as declared here (case
// matters), so each enumeration carries one table of (value, name) built from its own declaration by
// LH_ENUM: a value cannot be added without its name. The values are 32-bit and fixed: they are also
// compared, packed into keys and stored as numbers.

template <class E>
struct EnumTraits;

template <class E>
concept GameEnum = requires {
    EnumTraits<E>::kTypeName;
    EnumTraits<E>::kEntries;
};

template <class E>
struct EnumEntry {
    E value;
    std::string_view name;
};

// A name is rejected when the enumeration has no value of exactly that name.
class EnumNameError : public std::runtime_error {
  public:
    EnumNameError(std::string_view enumName, std::string_view text);

    const std::string& enumName() const { return m_sEnumName; }
    const std::string& text() const { return m_sText; }

  private:
    std::string m_sEnumName;
    std::string m_sText;
};

namespace enum_detail {

// Lets one declaration item such as `ATTACK_LOOP = 17` also serve as the expression naming the value:
// `(Item<E>)E::ATTACK_LOOP = 17` yields the value and drops the initialiser.
template <class E>
struct Item {
    E value;
    constexpr Item(E v) : value(v) {}
    constexpr Item operator=(std::int32_t) const { return *this; }
};

template <class E>
constexpr EnumEntry<E> MakeEntry(Item<E> item, std::string_view declared) {
    return {item.value, declared.substr(0, declared.find_first_of(" =\t\n"))};
}

template <class E>
constexpr std::array<E, EnumTraits<E>::kEntries.size()> ValuesOf() {
    std::array<E, EnumTraits<E>::kEntries.size()> values{};
    for (std::size_t i = 0; i < values.size(); ++i) values[i] = EnumTraits<E>::kEntries[i].value;
    return values;
}

template <class E>
inline constexpr auto kValues = ValuesOf<E>();

[[noreturn]] void ThrowUnknownName(std::string_view enumName, std::string_view text);

}  // namespace enum_detail

// Name of the enumeration itself, e.g. "eUnitName".
template <GameEnum E>
constexpr std::string_view EnumTypeName() {
    return EnumTraits<E>::kTypeName;
}

// Declared name of a value; empty for a value the enumeration does not declare.
template <GameEnum E>
constexpr std::string_view EnumName(E v) {
    for (const auto& entry : EnumTraits<E>::kEntries)
        if (entry.value == v) return entry.name;
    return {};
}

// The value of exactly this name; nothing for any other text (no case folding, no trimming).
template <GameEnum E>
constexpr std::optional<E> EnumFromName(std::string_view name) {
    for (const auto& entry : EnumTraits<E>::kEntries)
        if (entry.name == name) return entry.value;
    return std::nullopt;
}

// As EnumFromName, but an unknown name is an error naming the enumeration and the text.
template <GameEnum E>
E ParseEnum(std::string_view name) {
    if (auto v = EnumFromName<E>(name)) return *v;
    enum_detail::ThrowUnknownName(EnumTypeName<E>(), name);
}

// The declared value with this number; nothing for a number the enumeration does not declare.
template <GameEnum E>
constexpr std::optional<E> EnumFromValue(std::int32_t number) {
    for (const auto& entry : EnumTraits<E>::kEntries)
        if (static_cast<std::int32_t>(entry.value) == number) return entry.value;
    return std::nullopt;
}

// Every declared value, in declaration order.
template <GameEnum E>
constexpr std::span<const E> EnumValues() {
    return enum_detail::kValues<E>;
}

// Every declared (value, name) pair, in declaration order.
template <GameEnum E>
constexpr std::span<const EnumEntry<E>> EnumEntries() {
    return EnumTraits<E>::kEntries;
}

template <GameEnum E>
constexpr std::size_t EnumCount() {
    return EnumTraits<E>::kEntries.size();
}

template <GameEnum E>
constexpr std::int32_t EnumToInt(E v) {
    return static_cast<std::int32_t>(v);
}

// Applies M(E, item) to every item. Each item costs one rescan; the nesting below gives over 300, far more
// than the longest list (eSound, 77 items).
#define LH_ENUM_PARENS ()
#define LH_ENUM_EXPAND(...) LH_ENUM_EXPAND4(LH_ENUM_EXPAND4(LH_ENUM_EXPAND4(LH_ENUM_EXPAND4(__VA_ARGS__))))
#define LH_ENUM_EXPAND4(...) LH_ENUM_EXPAND3(LH_ENUM_EXPAND3(LH_ENUM_EXPAND3(LH_ENUM_EXPAND3(__VA_ARGS__))))
#define LH_ENUM_EXPAND3(...) LH_ENUM_EXPAND2(LH_ENUM_EXPAND2(LH_ENUM_EXPAND2(LH_ENUM_EXPAND2(__VA_ARGS__))))
#define LH_ENUM_EXPAND2(...) LH_ENUM_EXPAND1(LH_ENUM_EXPAND1(LH_ENUM_EXPAND1(LH_ENUM_EXPAND1(__VA_ARGS__))))
#define LH_ENUM_EXPAND1(...) __VA_ARGS__
#define LH_ENUM_FOR_EACH(M, E, ...) __VA_OPT__(LH_ENUM_EXPAND(LH_ENUM_FOR_EACH_STEP(M, E, __VA_ARGS__)))
#define LH_ENUM_FOR_EACH_STEP(M, E, item, ...) \
    M(E, item) __VA_OPT__(LH_ENUM_FOR_EACH_AGAIN LH_ENUM_PARENS(M, E, __VA_ARGS__))
#define LH_ENUM_FOR_EACH_AGAIN() LH_ENUM_FOR_EACH_STEP
#define LH_ENUM_ENTRY(E, item) ::enum_detail::MakeEntry<E>((::enum_detail::Item<E>)E::item, #item),

// Declares `enum class NAME : std::int32_t { items }` and its name table.
#define LH_ENUM(NAME, ...)                                                                        \
    enum class NAME : std::int32_t { __VA_ARGS__ };                                               \
    template <>                                                                                   \
    struct EnumTraits<NAME> {                                                                     \
        static constexpr std::string_view kTypeName = #NAME;                                      \
        static constexpr std::array kEntries{LH_ENUM_FOR_EACH(LH_ENUM_ENTRY, NAME, __VA_ARGS__)}; \
    }

// clang-format off

// ---- Units and combat ----

LH_ENUM(eUnitTeam, ALLIANCE = 0, ENEMY = 1);

LH_ENUM(eUnitType, NORMAL = 0, HEAL = 1, BUFF = 2, PASS = 3, TOWER = 4);

LH_ENUM(eUnitAtkType, NONE = 0, MELEE = 1, MELEEWIDE = 2, RANGED = 3, RANGEDWIDE = 4);

LH_ENUM(eUnitAtkSpd, NONE = 0, VERYSLOW = 1, SLOW = 2, NORMAL = 3, FAST = 4, VERYFAST = 5);

LH_ENUM(eUnitSkill, NONE = 0, POISON = 1, STUN = 2, KNOCKBACK = 3, POWERUP = 4, SLOW = 5, HEAL = 6, BOOM = 7,
        HASTE = 8);

// ATTACK_LOOP is 17, not 9: the animation controllers use 17 for the looping attack clip.
LH_ENUM(eUnitState, IDLE = 0, ATTACK = 1, WALK = 2, HURT = 3, DIE = 4, VICTORY = 5, STUN = 6, KNOCKBACK = 7,
        LOSE = 8, ATTACK_LOOP = 17);

LH_ENUM(eBaseState, IDLE = 0, FALL = 1);

LH_ENUM(eSkillName, NONE = 0, WHIRLWIND = 1, SNOWSTORM = 2, GIANTIZER = 3, CONTAMINATION = 4, LIGHTNING = 5);

// CANNON_BULLLET is spelled with three L: the name is stored in the tables as it is.
LH_ENUM(eProjectileType, ARROW_SMALL = 0, ARROW_LARGE = 1, SHAMAN_BALL = 2, ICE_BALL_SMALL = 3,
        ICE_BALL_LARGE = 4, ELECTRO_BALL = 5, MAGIC_BALL_SMALL = 6, MAGIC_BALL_LARGE = 7, CANNON_BULLLET = 8);

LH_ENUM(eBattleState, INIT = 0, START = 1, PLAY = 2, PAUSE = 3, RESUME = 4, WIN = 5, LOSE = 6, GAMEOVER = 7,
        CONTINUE = 8);

LH_ENUM(eBonusAbilityType, NONE = 0, UNITSTAT = 1, COOLDOWN = 2, COST = 3, DRAIN = 4, BOOM = 5, SHOCK = 6);

// Allies 1..28 closed by ALLIANCE_MAX; enemies and towers from 500, so a table index of 500 or more is an
// enemy.
LH_ENUM(eUnitName,
        NONE = 0,
        PEASANT = 1, GUARD, SWORDMAN, ARCHER, ASSASSIN, KNIGHT, MAGE, HEALER, SPEARMAN, WARLORD,
        THIEF, RANGER, WIZARD, ELVENKNIGHT, ELVENSPEARMAN, RIFLEMAN, HAMMERMAN, IRONKNIGHT, HUNTRESS,
        ARCANEMASTER, BLOODYDANCER, WARLOCK, CENTURION, WINDSNIPER, ARCANELORD, BLOODYACROBAT, ARCHWARLOCK,
        DESTROYER,
        ALLIANCE_MAX = 29,
        SKELETONPAWN = 500, GOBLINGUARD, ORCWARRIOR, SKELETONARCHER, GOBLINTHIEF, UNDEADKNIGHT, ORCMAGE,
        ORCSHAMAN, ORCSPEARMAN, UNDEADWARLORD, UNDEADTHIEF, ORCRANGER, UNDEADWIZARD, MUMMY, ORCTWOHANDED,
        UNDEADRIFLEMAN, ORCHEAVYARMED, GOBLINGUARDBIG, ORCWARRIORBIG, UNDEADKNIGHTBIG, UNDEADWIZARDBIG,
        MUMMYBIG, ORCTWOHANDEDBIG, HEADCRACKED, ORCZOMBIE, PUPPETKILLER, UNDEADPRIEST, UNDEADKING,
        CANNONTOWER, COBRATOWER, FROSTTOWER);

// The drawable abilities are 1 to 20; MAX closes them.
LH_ENUM(eBonusAbility, NONE = 0, ATK_UP_1 = 1, ATK_UP_2 = 2, ATK_UP_3 = 3, HP_UP_1 = 4, HP_UP_2 = 5,
        HP_UP_3 = 6, MOVE_SPD_UP_1 = 7, MOVE_SPD_UP_2 = 8, MOVE_SPD_UP_3 = 9, DEC_COOLDOWN_1 = 10,
        DEC_COOLDOWN_2 = 11, DEC_COOLDOWN_3 = 12, DEC_ENERGY_COST = 13, HP_DRAIN_1 = 14, HP_DRAIN_2 = 15,
        HP_DRAIN_3 = 16, BOMB = 17, SHOCK_1 = 18, SHOCK_2 = 19, SHOCK_3 = 20, MAX = 21);

// ---- Progress, goods and unlocks ----

// The difficulty of a stage.
LH_ENUM(eDungeonType, NONE = 0, NORMAL = 1, HARD = 2, HELL = 3);

// A currency.
LH_ENUM(ePointType, NONE = 0, JEWEL = 1, COIN = 2, MAX = 3);

// The price curve of a unit or skill.
LH_ENUM(ePriceType, NONE = 0, COMMON = 1, SPECIAL = 2);

// The kind of an army-setup entry; also the shop categories.
LH_ENUM(eBattleSettingType, UNIT = 0, UNIT_HERO = 1, SKILL = 2, ETC = 3);

// The tab of the coin and jewel shop.
LH_ENUM(eCashShopType, JEWELSHOP = 0, COINSHOP = 1);

// How a coin and jewel shop row is paid; there is no value 0.
LH_ENUM(ePaymentType, JEWEL = 1, ADS = 2);

// What a rewarded advert pays.
LH_ENUM(RewardType, GetDia = 0, GetRewardDouble = 1);

// The kind of an item record.
LH_ENUM(eItemDBType, NONE = 0, MONEY = 1);

// ---- Application shell and screens ----

LH_ENUM(eMainState, None = 0, INIT = 1, TITLE = 2, INTRO = 3, MENU = 4, GAME = 5, GAMEEND = 6, GAMECLEAR = 7);

// The steps of the title sequence.
LH_ENUM(eTITLESTATE, None = 0, INIT = 1, GDPR = 2, LOGO = 3, GAMEAGREE = 4, RESOURCEDOWN = 5,
        LOADTABLEDATA = 6, USERUNITLIST = 7, USERINFOSKILL = 8, USERINFORESULT = 9, MOVEMENU = 10, END = 11);

// The logo scene: showing the logo, then faded out.
LH_ENUM(eInitMode, Logo = 0, End = 1);

// Screen families.
LH_ENUM(eUI_Type, TITLEUI = 0, MENUUI = 1, GAMEUI = 2);

LH_ENUM(eUI_InfoType, TITLEUI = 0, INGAMEUI = 1, LOBBY_MENU = 2, NORMALWORLD = 3, ENDLESSMODE = 4,
        STAGEINFOENTER = 5, ARMYUNITINFOUI = 6, UNITINFOUI = 7, SKILLINFOUI = 8, BONUSABILITIESUI = 9,
        RESULT_CLEAR = 10, SHOPUI = 11, CASHSHOPUI = 12, ETCINFOUI = 13, OPTIONUI = 14, INTROTALKUI = 15,
        MAX = 16);

// Which top bar a screen shows.
LH_ENUM(eTopUIType, NONE = 0, GOODS = 1, LOBBY = 2, BASIC = 3);

// Flag values: a popup's effective type is chosen from the bits that are set.
LH_ENUM(PopupType, NONE = 0, NOTICE = 2, CHOICE = 4, WARNING = 8, THREECHOICE = 16);

// The back key and a popup's back button answer DISAGREE.
LH_ENUM(PopResult, OK = 0, YES = 1, NO = 2, CLOSE = 3, DISAGREE = 4, MAX = 5);

LH_ENUM(PopUpUI,
        NORMALPOP = 0, BIGPOP, GLOVALPOPUP, AGREEPOP, LOGOPOP, UNITINFOPOP, SHOPLISTITEMPOP, UNLOCKINFOPOP,
        DRAWPOP, BONUSABILITYPOP, BONUSABILITIESRATESPOP, DAIRYBONUSPOP, COINJEWELSHOPPOP, ENDLESSUNLOCKPOP,
        LANGUAGEPOP, HOWTOPLAYPOP, APPLICATIONQUITPOP, CROSSBANNERPOPUP, LOCALCROSSBANNERPOPUP,
        MOREGAMEPOPUP, GDPRPOP);

// The names are the language codes of the text files.
LH_ENUM(eLanguage, en = 0, ko = 1, ja = 2, zh_cn = 3, zh_tw = 4, pt_br = 5, es = 6, id = 7, fr = 8, de = 9,
        it = 10, ru = 11, th = 12, tr = 13, vi = 14, MAX = 15);

// The text tables of a language file.
LH_ENUM(TextType, UnitNameText = 0, CommonUIText = 1, MainLobbyText = 2, StageText = 3, UnitInfoText = 4,
        ToastText = 5, ButtonSkillText = 6, BattleText = 7, BattleResultText = 8, UpgradeText = 9,
        ShopText = 10, DailyText = 11, OptionText = 12, ExText = 13, EtcPopupText = 14, IntroText = 15,
        MAX = 16);

// Screen shape: at least 2.085 times as wide as high is the wide layout.
LH_ENUM(eResolutionType, Resolution18_9 = 0, Resolution4_3 = 1);

// How the battle camera fits the reference size to the screen.
LH_ENUM(ScalePolicy, SHOW_ALL = 0, EXACT_FIT = 1, FIXED_WIDTH = 2, FIXED_HEIGHT = 3, NO_BORDER = 4,
        STRETCH = 5);

// How a tween run ends: once, restarting at once, or restarting after its delay again.
LH_ENUM(PlayMode, once = 0, Loop = 1, DelayWithLoop = 2);

// ---- Lobby screens ----

// The stage clear result screen's steps.
LH_ENUM(UIState, None = 0, GetRewardItem = 1, End = 2);

// The bonus ability draw animation of the unit information screen.
LH_ENUM(DrawAniState, NONE = 0, EffStart = 1, EffEnd = 2);

// The page of the base and recharge upgrade screen.
LH_ENUM(eEtcType, BASE = 0, RECHARGE = 1);

// ---- Presentation ----

// The pooled visual effects.
LH_ENUM(eEffect,
        Hit_B = 0, Hit_R, Summons_00, Summons_01, Ghost, Base_Hit_L, Base_Hit_R, Haste, Poison, Slow, Stun,
        Shaman_Heal, Ice_hit_S, Ice_hit_L, Warlock_ball_hit, Magic_hit_L, Magic_hit_S, RIFLEMAN_Shot,
        Tower_Die_00, Tower_Die_01, HPDrain, Whirlwind, Snowstorm, Giantizer, Contamination, Lightning,
        CANNONTOWER_Ready, CANNONTOWER_Hit, COBRATOWER_Skill, FROSTTOWER_Skill);

// Every music track and sound effect; the names are the sound resources' names.
LH_ENUM(eSound,
        NONE = 0, BGM_Endless, BGM_Lobby, BGM_lose, BGM_StageCh1, BGM_StageCh2, BGM_StageCh3, BGM_StageCh4,
        BGM_StageCh5, BGM_win, Base_fall, Buff_haste, Buff_powerup, Buttonskill_contamination,
        Buttonskill_lightning, Buttonskill_snowstorm, Buttonskill_whirlwind_hit_01,
        Buttonskill_whirlwind_hit_02, Buttonskill_whirlwind_hit_03, Buttonskill_whirlwind_move,
        Heal_apply_01, Heal_shoot_01, Melee_daggercut_01, Melee_daggercut_02, Melee_daggercut_03,
        Melee_daggerstab_01, Melee_daggerstab_02, Melee_greataxe_01, Melee_greataxe_02, Melee_greatsword_01,
        Melee_greatsword_02, Melee_hammer_01, Melee_hammer_02, Melee_mace_01, Melee_mace_02, Melee_mace_03,
        Melee_smallaxe_01, Melee_smallaxe_02, Melee_spear_01, Melee_spear_02, Melee_sword_01,
        Melee_sword_02, Melee_sword_03, Range_bowshoot_01, Range_bowshoot_02, Range_bowstring_01,
        Range_greatbowshoot_01, Range_greatmagic_01, Range_greatmagicexpld_01, Range_lightning_01,
        Range_lightningexpld_01, Range_magic_01, Range_magic_02, Range_magicexpld_01, Range_riflereload_01,
        Range_rifleshoot_01, Range_rifleshoot_02, Range_rifleshoot_03, Recharge_lvup, Summons_alliance,
        Summons_boss, Summons_enemy, Common_button, Common_button_cannot, Common_select, Popup_getcharacter,
        Result_getstar, Result_getstar_short, Stage_pagemove, Reset_bonusability, Melee_cobraattack_01,
        Melee_frostattack_01, Range_cannonexpld_01, Range_cannonreload_01, Range_cannonshoot_01,
        Boss_die_01, Tower_fall_01);

// clang-format on
