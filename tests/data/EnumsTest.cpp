/*
 * Checks the enum helpers that turn enumerators into names and numbers and back, over a list of
 * enum types and at chosen values. ForEachEnum calls a generic lambda once for each type in
 * AllEnums, so one test body covers all the types listed there. Other tests pin exact numbers,
 * counts and gaps, and the last repeats a few conversions at compile time.
 */
#include "data/Enums.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <tuple>

namespace {

using AllEnums =
    std::tuple<eUnitTeam, eUnitType, eUnitAtkType, eUnitAtkSpd, eUnitSkill, eUnitState, eBaseState,
               eSkillName, eProjectileType, eBattleState, eBonusAbilityType, eUnitName, eBonusAbility,
               eDungeonType, ePointType, ePriceType, eBattleSettingType, eCashShopType, ePaymentType,
               RewardType, eItemDBType, eMainState, eTITLESTATE, eInitMode, eUI_Type, eUI_InfoType,
               eTopUIType, PopupType, PopResult, PopUpUI, eLanguage, TextType, eResolutionType, ScalePolicy,
               PlayMode, UIState, DrawAniState, eEtcType, eEffect, eSound>;

// Expands to one call of `f` per index, in tuple order. The argument is a value-initialised enum
// that serves to pass the type: 0 need not be a declared value, as with ePaymentType, so callers
// should not use it.
template <class F, std::size_t... I>
void ForEachEnum(F&& f, std::index_sequence<I...>) {
    (f(std::tuple_element_t<I, AllEnums>{}), ...);
}

// The form the tests call. It makes the indexes for the whole tuple and passes them to the
// overload above. An enum that is not in AllEnums is not visited, so a new one has to be added
// there.
template <class F>
void ForEachEnum(F&& f) {
    ForEachEnum(f, std::make_index_sequence<std::tuple_size_v<AllEnums>>{});
}

std::string Lowered(std::string_view s) {
    std::string out(s);
    // Handles ASCII letters by arithmetic, so the result doesn't depend on the locale.
    for (char& c : out) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return out;
}

// Swaps the case of each ASCII letter: "Tower_fall_01" becomes "tOWER_FALL_01". Lowering alone
// would leave a name such as "zh_cn" unchanged and test nothing.
std::string Flipped(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        else if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return out;
}

}  // namespace

TEST(EnumsTest, EveryValueRoundTripsByNameAndNumber) {
    // A failed ASSERT inside the lambda returns from the lambda alone, so the remaining enums are
    // still checked.
    ForEachEnum([]<class E>(E) {
        SCOPED_TRACE(std::string(EnumTypeName<E>()));
        // Guards against an empty value list, for which the loop below would pass without checking
        // anything.
        ASSERT_GT(EnumCount<E>(), 1u);
        std::set<std::string_view> names;
        std::set<std::int32_t> numbers;
        for (E v : EnumValues<E>()) {
            const std::string_view name = EnumName(v);
            // Without a name the lookups below mean nothing, so this enum is given up here and the
            // number is printed to find the value.
            ASSERT_FALSE(name.empty()) << EnumToInt(v);
            // insert reports false in `second` when the entry was already there, which exposes two
            // values that share a name. The next line does the same for numbers.
            EXPECT_TRUE(names.insert(name).second) << "duplicate name " << name;
            EXPECT_TRUE(numbers.insert(EnumToInt(v)).second) << "duplicate value " << EnumToInt(v);
            EXPECT_EQ(EnumFromName<E>(name), v) << name;
            EXPECT_EQ(ParseEnum<E>(name), v) << name;
            EXPECT_EQ(EnumFromValue<E>(EnumToInt(v)), v) << name;
            // Names must be bare identifiers. A blank, a tab or '=' would show that part of a
            // declaration such as "X = 5" had been taken in.
            EXPECT_EQ(name.find_first_of(" =\t"), std::string_view::npos) << name;
        }
        EXPECT_EQ(names.size(), EnumCount<E>());
    });
}

TEST(EnumsTest, NameOfEveryEnumerationIsItsDeclaredName) {
    EXPECT_EQ(EnumTypeName<eUnitName>(), "eUnitName");
    EXPECT_EQ(EnumTypeName<PopUpUI>(), "PopUpUI");
    EXPECT_EQ(EnumTypeName<eUI_InfoType>(), "eUI_InfoType");
    EXPECT_EQ(EnumTypeName<eTITLESTATE>(), "eTITLESTATE");
}

TEST(EnumsTest, NamesDifferingOnlyInCaseOrBlanksAreRejected) {
    ForEachEnum([]<class E>(E) {
        SCOPED_TRACE(std::string(EnumTypeName<E>()));
        for (E v : EnumValues<E>()) {
            const std::string_view name = EnumName(v);
            const std::string flipped = Flipped(name);
            // A name without letters flips to itself and would rightly be found, so it is skipped.
            if (flipped != name) {
                EXPECT_FALSE(EnumFromName<E>(flipped).has_value()) << flipped;
            }
            EXPECT_FALSE(EnumFromName<E>(" " + std::string(name)).has_value()) << name;
            EXPECT_FALSE(EnumFromName<E>(std::string(name) + " ").has_value()) << name;
        }
        EXPECT_FALSE(EnumFromName<E>("").has_value());
    });
    // Lower-case codes are the language's real names; upper case is not.
    EXPECT_EQ(EnumFromName<eLanguage>("zh_cn"), eLanguage::zh_cn);
    EXPECT_FALSE(EnumFromName<eLanguage>("ZH_CN").has_value());
    EXPECT_FALSE(EnumFromName<eUnitName>(Lowered("PEASANT")).has_value());
    // This enum spells its enumerator "None", so the upper-case form used by other enums must not
    // match.
    EXPECT_FALSE(EnumFromName<eMainState>("NONE").has_value());
}

TEST(EnumsTest, ParseEnumReportsTheEnumerationAndTheText) {
    try {
        // The text differs from a declared name in case alone. Where EnumFromName returns an empty
        // optional, ParseEnum throws and keeps both the enum's name and the rejected text.
        ParseEnum<eUnitName>("Peasant");
        FAIL() << "no error";
    } catch (const EnumNameError& e) {
        EXPECT_STREQ(e.what(), "unknown eUnitName name 'Peasant'");
        EXPECT_EQ(e.enumName(), "eUnitName");
        EXPECT_EQ(e.text(), "Peasant");
    }
    // Caught here as std::runtime_error, so callers that handle that base type also see the error.
    EXPECT_THROW(ParseEnum<eSound>(""), std::runtime_error);
    // Digits are not read as a number: text has to be an enumerator's name.
    EXPECT_THROW(ParseEnum<eDungeonType>("4"), EnumNameError);
}

TEST(EnumsTest, UndeclaredValuesHaveNoName) {
    // 9 lies in a gap, since the declared states include 8 and 17 but nothing between them. An
    // undeclared value gives an empty name, and EnumFromValue gives an empty optional.
    EXPECT_EQ(EnumName(static_cast<eUnitState>(9)), "");
    // Ally numbers end at 29 and enemy numbers run from 500 to 530, so 30, 499 and 531 are the
    // nearest values outside both ranges.
    EXPECT_EQ(EnumName(static_cast<eUnitName>(30)), "");
    EXPECT_EQ(EnumName(static_cast<eUnitName>(499)), "");
    EXPECT_EQ(EnumName(static_cast<eUnitName>(531)), "");
    EXPECT_EQ(EnumName(static_cast<PopupType>(1)), "");
    EXPECT_FALSE(EnumFromValue<eUnitState>(9).has_value());
    EXPECT_FALSE(EnumFromValue<ePaymentType>(0).has_value());
    // 77 sounds are numbered from 0, so 76 is the last valid one and 77 the first past the end.
    EXPECT_FALSE(EnumFromValue<eSound>(77).has_value());
    EXPECT_FALSE(EnumFromValue<eSound>(-1).has_value());
}

TEST(EnumsTest, CountsAndOrderFollowTheDeclarations) {
    // 0 to 29 are 30 values and 500 to 530 are 31, which makes 61. A new enumerator changes these
    // counts on purpose: this test then has to be updated with it.
    EXPECT_EQ(EnumCount<eUnitName>(), 61u);
    EXPECT_EQ(EnumCount<eSound>(), 77u);
    EXPECT_EQ(EnumCount<eEffect>(), 30u);
    EXPECT_EQ(EnumCount<PopUpUI>(), 21u);
    EXPECT_EQ(EnumCount<eLanguage>(), 16u);
    EXPECT_EQ(EnumCount<TextType>(), 17u);
    EXPECT_EQ(EnumCount<eBonusAbility>(), 22u);
    EXPECT_EQ(EnumCount<eUnitState>(), 10u);
    // Lists given in order number from 0 (or their first value) without gaps.
    ForEachEnum([]<class E>(E) {
        // For the enums not named here the body is discarded at compile time. They are left out
        // because numbering without gaps from 0 is not required of them.
        if constexpr (std::is_same_v<E, eSound> || std::is_same_v<E, eEffect> || std::is_same_v<E, PopUpUI> ||
                      std::is_same_v<E, eLanguage> || std::is_same_v<E, TextType> ||
                      std::is_same_v<E, eBonusAbility>) {
            SCOPED_TRACE(std::string(EnumTypeName<E>()));
            std::int32_t expected = 0;
            for (E v : EnumValues<E>()) EXPECT_EQ(EnumToInt(v), expected++) << EnumName(v);
        }
    });
    const auto units = EnumValues<eUnitName>();
    EXPECT_EQ(units.front(), eUnitName::NONE);
    EXPECT_EQ(units[29], eUnitName::ALLIANCE_MAX);
    EXPECT_EQ(units[30], eUnitName::SKELETONPAWN);
    EXPECT_EQ(units.back(), eUnitName::FROSTTOWER);
    // From position 30 on, position and number differ by 470: position 30 is 500 and position 60
    // is 530. The position in EnumValues is therefore no substitute for the number.
    for (std::size_t i = 30; i < units.size(); ++i) EXPECT_EQ(EnumToInt(units[i]), 500 + int(i - 30));
}

// One pinned number. `value` is the literal expected and `actual` comes from the enumerator; the
// two strings are used only to label a failure.
struct SpotValue {
    std::string_view enumName;
    std::string_view name;
    std::int32_t value;
    std::int32_t actual;
};

TEST(EnumsTest, ValuesOtherCodeReliesOn) {
    // The numbers are written out by hand, so inserting or moving an enumerator shows up here even
    // though names and round trips would still agree.
    const SpotValue cases[] = {
        {"eUnitName", "PEASANT", 1, EnumToInt(eUnitName::PEASANT)},
        {"eUnitName", "DESTROYER", 28, EnumToInt(eUnitName::DESTROYER)},
        {"eUnitName", "ALLIANCE_MAX", 29, EnumToInt(eUnitName::ALLIANCE_MAX)},
        {"eUnitName", "SKELETONPAWN", 500, EnumToInt(eUnitName::SKELETONPAWN)},
        {"eUnitName", "UNDEADKING", 527, EnumToInt(eUnitName::UNDEADKING)},
        {"eUnitName", "CANNONTOWER", 528, EnumToInt(eUnitName::CANNONTOWER)},
        {"eUnitName", "COBRATOWER", 529, EnumToInt(eUnitName::COBRATOWER)},
        {"eUnitName", "FROSTTOWER", 530, EnumToInt(eUnitName::FROSTTOWER)},
        {"eUnitState", "ATTACK_LOOP", 17, EnumToInt(eUnitState::ATTACK_LOOP)},
        {"eUnitState", "LOSE", 8, EnumToInt(eUnitState::LOSE)},
        {"eSound", "BGM_Lobby", 2, EnumToInt(eSound::BGM_Lobby)},
        {"eSound", "Recharge_lvup", 58, EnumToInt(eSound::Recharge_lvup)},
        {"eSound", "Common_button", 62, EnumToInt(eSound::Common_button)},
        {"eSound", "Reset_bonusability", 69, EnumToInt(eSound::Reset_bonusability)},
        {"eSound", "Tower_fall_01", 76, EnumToInt(eSound::Tower_fall_01)},
        {"eEffect", "FROSTTOWER_Skill", 29, EnumToInt(eEffect::FROSTTOWER_Skill)},
        {"eEffect", "HPDrain", 20, EnumToInt(eEffect::HPDrain)},
        {"PopUpUI", "UNLOCKINFOPOP", 7, EnumToInt(PopUpUI::UNLOCKINFOPOP)},
        {"PopUpUI", "COINJEWELSHOPPOP", 12, EnumToInt(PopUpUI::COINJEWELSHOPPOP)},
        {"PopUpUI", "ENDLESSUNLOCKPOP", 13, EnumToInt(PopUpUI::ENDLESSUNLOCKPOP)},
        {"PopUpUI", "GDPRPOP", 20, EnumToInt(PopUpUI::GDPRPOP)},
        {"eBonusAbility", "SHOCK_3", 20, EnumToInt(eBonusAbility::SHOCK_3)},
        {"eBonusAbility", "MAX", 21, EnumToInt(eBonusAbility::MAX)},
        {"eLanguage", "vi", 14, EnumToInt(eLanguage::vi)},
        {"eLanguage", "MAX", 15, EnumToInt(eLanguage::MAX)},
        {"TextType", "IntroText", 15, EnumToInt(TextType::IntroText)},
        {"PopupType", "THREECHOICE", 16, EnumToInt(PopupType::THREECHOICE)},
        {"ePaymentType", "ADS", 2, EnumToInt(ePaymentType::ADS)},
        {"eUI_InfoType", "INTROTALKUI", 15, EnumToInt(eUI_InfoType::INTROTALKUI)},
        {"eTITLESTATE", "END", 11, EnumToInt(eTITLESTATE::END)},
        {"eProjectileType", "CANNON_BULLLET", 8, EnumToInt(eProjectileType::CANNON_BULLLET)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.enumName) + "::" + std::string(c.name));
        EXPECT_EQ(c.actual, c.value);
    }
    EXPECT_EQ(EnumName(eUnitName::UNDEADKING), "UNDEADKING");
    EXPECT_EQ(EnumName(eSound::Tower_fall_01), "Tower_fall_01");
    EXPECT_EQ(EnumName(eUnitState::ATTACK_LOOP), "ATTACK_LOOP");
    EXPECT_EQ(EnumName(eMainState::None), "None");
    EXPECT_EQ(EnumName(PlayMode::once), "once");
}

TEST(EnumsTest, ConversionsWorkAtCompileTime) {
    // These are settled while compiling, so a helper that stops being constexpr breaks the build
    // and not the test run.
    static_assert(EnumName(eUnitState::ATTACK_LOOP) == "ATTACK_LOOP");
    static_assert(EnumFromName<eUnitName>("FROSTTOWER") == eUnitName::FROSTTOWER);
    static_assert(!EnumFromName<eUnitName>("frosttower").has_value());
    static_assert(EnumValues<eEffect>().size() == 30);
    SUCCEED();
}
