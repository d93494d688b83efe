#pragma once
#include <array>
#include <bitset>
#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/BonusAbilityTableData.h"
#include "data/Enums.h"
#include "data/TextFormat.h"

// What btnSkillInfoText reads from a player's skill record (the player's SkillData has these fields), so
// that the text layer needs no knowledge of the player's data.
template <class R>
concept ButtonSkillRecord = requires(const R& r) {
    { r.m_eSkillName } -> std::convertible_to<eSkillName>;
    { r.m_fCurValue1 } -> std::convertible_to<float>;
    { r.m_fCurValue2 } -> std::convertible_to<float>;
    { r.m_fCurDuration } -> std::convertible_to<float>;
    { r.m_fCoolTime } -> std::convertible_to<float>;
};

// Every text the player sees: sixteen numbered tables (one per TextType, entries 0 to 127) filled from the
// chosen language's file, the fixed formats and names that are the same in every language, and the
// conversions of game values (unit kinds, attack kinds, skills, bonus abilities, difficulties) into text.
//
// A language file ("LocalTxt/<eLanguage name>/TextData") is a JSON array of {"IDX": int, "Text": string};
// IDX i is entry i & 127 of table i >> 7, so table t owns IDX 128 t to 128 t + 127. IDX values below 0 or
// from 2048 on are ignored, and a later row with the same IDX replaces the earlier text.
//
// Screens ask for "text n of a table": Text(TextType::UpgradeText, 11) or UpgradeText(11). A text the
// language lacks reads as a visible placeholder, "#UpgradeText 11", and is written to the debug log once.
class TextData {
  public:
    static constexpr int TABLE_COUNT = 16;
    static constexpr int ENTRY_COUNT = 128;
    static constexpr std::int64_t IDX_LIMIT = TABLE_COUNT * ENTRY_COUNT;

    // The outcome of loading a language file. On failure the tables are as they were before the load
    // and `error` says what and where (resource path, line and column, or row and key).
    struct LoadResult {
        bool ok = true;
        std::string error;
        explicit operator bool() const { return ok; }
    };

    // The game's texts.
    static TextData& Instance();
    // Back to the start of the program: every table empty.
    static void ResetForTests();

    // A set of tables of its own, for tools that check language files without changing the game's texts.
    TextData() = default;

    // Empties every table but IntroText: the intro keeps its lines until a later file replaces them, so a
    // language whose file lacks some intro lines still shows the previous language's.
    void InitTextData();
    // Places the texts of one language file; `source` names it in error messages and in the debug log.
    // Writes the debug line "LoadTextData". A text that is not such an array, or a row without an integer
    // "IDX" and a string "Text", changes nothing and is reported.
    LoadResult LoadTextData(std::string_view text, std::string_view source = "TextData");
    // InitTextData, then the file of `language` from the resources. The file is read and checked first:
    // a missing or unusable file is reported and leaves the current language's texts in place, so the
    // game never switches to a language it cannot show.
    LoadResult LoadLanguage(eLanguage language);
    // "LocalTxt/en/TextData" for en.
    static std::string LanguageFilePath(eLanguage language);

    // The text, or the placeholder "#<table> <entry>" (logged once per load) when the language lacks it.
    std::string Text(TextType table, std::int32_t entry) const;
    // The text, or nothing; never logs.
    const std::string* Find(TextType table, std::int32_t entry) const;
    bool Has(TextType table, std::int32_t entry) const { return Find(table, entry) != nullptr; }
    // Number of entries the table holds.
    int Count(TextType table) const;

    std::string UnitNameText(std::int32_t entry) const { return Text(TextType::UnitNameText, entry); }
    std::string CommonUIText(std::int32_t entry) const { return Text(TextType::CommonUIText, entry); }
    std::string MainLobbyText(std::int32_t entry) const { return Text(TextType::MainLobbyText, entry); }
    std::string StageText(std::int32_t entry) const { return Text(TextType::StageText, entry); }
    std::string UnitInfoText(std::int32_t entry) const { return Text(TextType::UnitInfoText, entry); }
    std::string ToastText(std::int32_t entry) const { return Text(TextType::ToastText, entry); }
    std::string ButtonSkillText(std::int32_t entry) const { return Text(TextType::ButtonSkillText, entry); }
    std::string BattleText(std::int32_t entry) const { return Text(TextType::BattleText, entry); }
    std::string BattleResultText(std::int32_t entry) const { return Text(TextType::BattleResultText, entry); }
    std::string UpgradeText(std::int32_t entry) const { return Text(TextType::UpgradeText, entry); }
    std::string ShopText(std::int32_t entry) const { return Text(TextType::ShopText, entry); }
    std::string DailyText(std::int32_t entry) const { return Text(TextType::DailyText, entry); }
    std::string OptionText(std::int32_t entry) const { return Text(TextType::OptionText, entry); }
    std::string ExText(std::int32_t entry) const { return Text(TextType::ExText, entry); }
    std::string EtcPopupText(std::int32_t entry) const { return Text(TextType::EtcPopupText, entry); }
    std::string IntroText(std::int32_t entry) const { return Text(TextType::IntroText, entry); }

    // Fills "{0}" placeholders with numbers (general form, or the format after ':') and texts; see
    // TextFormat and NumberFormat. Format(UpgradeText(4), diffText, 12).
    template <class... Args>
    static std::string Format(std::string_view format, const Args&... args) {
        return TextFormat::Format(format, {TextFormat::Arg(args)...});
    }

    // ---- Fixed formats, the same in every language ----

    static constexpr std::array<std::string_view, 20> StatInfoText = {
        "{0} LV {1}",
        "HP  <color=#ffc732>{0}</color> / ATK  <color=#ffc732>{1}</color>",
        "NEXT LV HP  <color=#F90A0A>{0}</color> / ATK  <color=#F90A0A>{1}</color>",
        "Energy cost  <color=#684f48>{0}</color>",
        "Cooldown  <color=#684f48>{0} sec</color>",
        "Count Limit  <color=#684f48>{0}</color>",
        "Atk Type  <color=#684f48>{0}</color>",
        "Atk Spd  <color=#684f48>{0}</color>",
        "Lv {0}",
        "HP : {0}\nATK : {1}",
        "{0}\n{1}",
        "{0} - {1}",
        "{0} / {1}",
        "{0} {1}",
        "{0} & {1}",
        "({0} {1})",
        "{0} {1:#,0}",
        "{0} {1:#,#.##}",
        "{0:#,0} {1}",
        "{0:#,#.##} {1}",
    };

    // English descriptions for places that do not use the language's tables, by eSkillName − 1 (same
    // arguments as the ButtonSkillText descriptions).
    static constexpr std::array<std::string_view, 5> ButtonSkillInfoKey = {
        "Deals <color=#ff4e00>{0}</color> dmg to all enemies & knockbacks them <color=#ff4e00>{1}</color> m. "
        "Cooldown: {2} sec.",
        "Deals <color=#ff4e00>{0}</color> dmg to all enemies & slows them by <color=#ff4e00>{2}</color> % "
        "for "
        "<color=#ff4e00>{1}</color> sec. Cooldown: {3} sec.",
        "Increases ATK of all allies by <color=#ff4e00>{0}</color> % for <color=#ff4e00>{1}</color> sec. "
        "Cooldown: {2} sec.",
        "Poisons all enemies for <color=#ff4e00>{1}</color> sec, dealing <color=#ff4e00>{0}</color> dmg per "
        "sec. Cooldown: {2} sec.",
        "Deals <color=#ff4e00>{0}</color> dmg to all enemies & stuns them for <color=#ff4e00>{1}</color> "
        "sec. "
        "Cooldown: {2} sec.",
    };
    // By eUnitSkill value: {0} chance, then value and duration as the UnitInfoText descriptions take them.
    static constexpr std::array<std::string_view, 9> UnitSkillInfoKey = {
        "None",
        "{0} % chance to poison the target for {2} sec, dealing {1} dmg per sec.",
        "{0} % chance to stun the target for {1} sec.",
        "{0} % chance to knock the target back {1} m.",
        "{0} % chance to increase own ATK by {1} % for {2} sec.",
        "{0} % chance to slow the target by {1} % for {2} sec.",
        "Heals an ally for {0} HP.",
        "None",
        "{0} % chance to increase own speed by {1} % for {2} sec.",
    };
    // By ability kind in eBonusAbility order (ATK, HP, move speed, cooldown, energy cost, drain, bomb,
    // shock). Position 0 also stands for an empty slot, unfilled.
    static constexpr std::array<std::string_view, 8> BonusAbilityInfoKey = {
        "Increases ATK by {0} %.",
        "Increases HP by {0} %.",
        "Increases move speed by {0} %.",
        "Decreases summon cooldown by {0} %.",
        "Decreases energy cost by {0}.",
        "Heals {0} % of the damage dealt.",
        "Explodes on death, dealing {0} % of ATK to enemies within {1} m.",
        "{0} % chance to strike again and stun for {1} sec.",
    };
    // The consent popup shown before the player can pick a language: title 0, body 1, OK label 9 and 10.
    static constexpr std::array<std::string_view, 11> GDPRInfoText = {
        "Your Privacy Matters",
        "We and our partners use your device's advertising identifier to show ads, to measure them and to "
        "understand how the game is played. Tap below to agree. You can change your choice at any time in "
        "Options.",
        "Privacy Policy",
        "Terms of Service",
        "Personalized ads",
        "Non-personalized ads",
        "Learn more",
        "Manage settings",
        "You can withdraw your consent at any time in Options.",
        "Agree",
        "& Continue",
    };

    // Rich-text colour markup of the interface: ColorForm filled with an RRGGBBAA colour and a text.
    static constexpr std::string_view ColorForm = "<color=#{0}>{1}</color>";
    static constexpr std::string_view RedColor = "ff0000ff";
    static constexpr std::string_view YellowColor = "ffc730ff";
    static constexpr std::string_view PurpleColor = "F90A0Aff";

    static constexpr std::string_view GameVersion = "Ver 1.4.9";

    static constexpr std::string_view SpriteBasePath = "Sprite/Base/";
    static constexpr std::string_view MultiSpriteUiMainPath = "MultipleSprite/01_main/UiMain";
    static constexpr std::string_view MultiSpriteCharactersPath = "MultipleSprite/Characters/Alliance";
    static constexpr std::string_view MultiSpriteUiBattlePath = "MultipleSprite/UiBattle/UiBattle";
    static constexpr std::string_view MultiSpriteUnitFacePath = "MultipleSprite/UnitIconFace/UnitIconFace";

    // Names of stored settings, shared by the start-up, sound, options and reminder code.
    static constexpr std::string_view GameAgreeKey = "GameAgreeKey";
    static constexpr std::string_view GDPRAgreeKey = "GDPRAgreeKey";
    static constexpr std::string_view GDPRBtnKey = "GDPRBtnKey";
    static constexpr std::string_view SoundEffectKey = "SoundEffectKey";
    static constexpr std::string_view SoundBGMKey = "SoundBGMKey";
    static constexpr std::string_view PushKey = "PushKey";
    static constexpr std::string_view RunAppCount = "RunAppCount";
    static constexpr std::string_view RateOurGameKey = "RateOurGameKey";
    static constexpr std::string_view PlayIntro = "PlayIntro";
    static constexpr std::string_view FirstRunAppKey = "FirstRunAppKey";
    static constexpr std::string_view PlatformKey = "PlatformKey";
    static constexpr std::string_view RewardAdTime = "RewardAdTime";

    // Countries whose players are asked for consent, as lower-case two-letter codes.
    static constexpr std::array<std::string_view, 27> EU_Country = {
        "gr", "nl", "dk", "de", "lv", "ro", "lu", "lt", "mt", "be", "se", "es", "sk", "si",
        "ie", "ee", "bg", "at", "it", "cz", "hr", "cy", "pt", "pl", "fr", "fi", "hu",
    };

    // ---- Conversions ----

    static std::string ColorText(std::string_view colour, std::string_view text);
    static std::string Red(std::string_view text) { return ColorText(RedColor, text); }
    static std::string Yellow(std::string_view text) { return ColorText(YellowColor, text); }
    static std::string Purple(std::string_view text) { return ColorText(PurpleColor, text); }

    // The language's own name for the language menu; "지원예정" ("coming soon") for any other value.
    static std::string_view supportLanguage(eLanguage language);
    // Whether the lower-cased code contains a consent country's code; false for an empty code.
    static bool check_EU(std::string_view countryCode);
    // The icon sprite of a bonus ability, from the first of "ATK", "HP_UP", "SPD_UP", "COOLDOWN",
    // "ENERGY", "DRAIN", "BOMB", "SHOCK" found in its name; "CommonIcon_12" otherwise.
    static std::string_view BonusAilitySpriteName(std::string_view abilityName);
    static std::string_view BonusAilitySpriteName(eBonusAbility ability) {
        return BonusAilitySpriteName(EnumName(ability));
    }

    // An allied unit's display name (UnitNameText unit − 1); NONE reads UnitInfoText 13. Enemy kinds have
    // no display name and read as their enumeration name.
    std::string UnitNameInfoText(eUnitName unit) const;
    std::string AtkTypeInfoText(eUnitAtkType type) const;
    // Empty for NONE.
    std::string AtkSpdInfoText(eUnitAtkSpd speed) const;
    // Empty for NONE and BOOM.
    std::string UnitSkillName(eUnitSkill skill) const;
    // The description of a unit's own skill on the unit information screen: UnitInfoText 33 to 39 with
    // the chance, value and duration (two decimals) each skill shows; UnitInfoText 13 for NONE, "None" for
    // BOOM.
    std::string UnitSkillInfoText(eUnitSkill skill, float chance, float value, float duration) const;
    // Empty for NONE.
    std::string btnSkillNameText(eSkillName skill) const;
    // A battle skill's description at its level: value1 V, value2 W, duration D, cooldown C filled into
    // ButtonSkillText 5 to 9; "NONE" for NONE.
    std::string btnSkillInfoText(eSkillName skill, float value1, float value2, float duration,
                                 float coolTime) const;
    template <ButtonSkillRecord R>
    std::string btnSkillInfoText(const R& skill) const {
        return btnSkillInfoText(skill.m_eSkillName, skill.m_fCurValue1, skill.m_fCurValue2,
                                skill.m_fCurDuration, skill.m_fCoolTime);
    }
    // A bonus ability's description from its table row (UnitInfoText 48 to 55).
    std::string bonusAbilityInfoText(const BonusAbilityTableData& row) const;
    // StageText 2, 3, 4 for NORMAL, HARD, HELL; empty otherwise.
    std::string set_DiffiText(eDungeonType difficulty) const;

  private:
    using Table = std::array<std::optional<std::string>, ENTRY_COUNT>;
    struct Placed {
        int idx;
        std::string text;
    };

    // Reads every row of a language file into `placed` (IDX within the tables only) without touching
    // the tables.
    static LoadResult Parse(std::string_view text, std::string_view source, std::vector<Placed>& placed);
    void Place(std::vector<Placed>& placed);

    std::array<Table, TABLE_COUNT> m_Tables;
    // Missing entries already written to the log since the last load.
    mutable std::bitset<static_cast<std::size_t>(IDX_LIMIT)> m_ReportedMissing;
};
