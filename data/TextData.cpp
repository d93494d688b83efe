/*
 * Keeps the game's texts in tables addressed by a table type and an entry number, filled from a
 * JSON file whose IDX packs both numbers into one. Loading has two stages: Parse checks the rows
 * into a list, then Place moves them into m_Tables, so a rejected file changes no text. Text reads
 * an entry, or answers with a placeholder and a warning when there is none. The remaining lookups
 * choose the entry for a game value and, where it is a template, fill in the numbers through
 * Format.
 */
#include "data/TextData.h"

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "data/DataError.h"
#include "data/NumberFormat.h"
#include "engine/core/Log.h"
#include "engine/core/ResourceError.h"
#include "engine/core/Resources.h"

namespace {

// Indexed by the number of the eLanguage value in supportLanguage, so the order here must follow
// that enum.
constexpr std::array<std::string_view, 15> kLanguageNames = {
    "ENGLISH",  "한국어",  "日本語",   "中国(简体)", "中國(繁體)", "Português", "Español",    "Indonesia",
    "Français", "Deutsch", "italiano", "русский",    "ไทย",        "Türk",      "tiếng Việt",
};
constexpr std::string_view kLanguageComingSoon = "지원예정";

// An enum variable can hold a number that has no name, so this is tested before the value is used
// as an index into m_Tables.
bool IsTable(TextType table) {
    const int t = static_cast<int>(table);
    return t >= 0 && t < TextData::TABLE_COUNT;
}

bool IsEntry(std::int32_t entry) {
    return entry >= 0 && entry < TextData::ENTRY_COUNT;
}

// Falls back to the number when the value has no name, so that a placeholder still tells which
// table was asked for.
std::string TableName(TextType table) {
    const std::string_view name = EnumName(table);
    return name.empty() ? std::to_string(static_cast<int>(table)) : std::string(name);
}

// The "IDX" of a row as a whole number. Integral values written with a fraction part ("130.0") count;
// numbers too large for 64 bits are clamped, which still places them outside the tables.
std::optional<std::int64_t> ReadIdx(const nlohmann::ordered_json& value) {
    // Tested before is_number_integer, which is true for unsigned values as well; reading a value
    // above the signed maximum as int64 would turn it negative.
    if (value.is_number_unsigned()) {
        const auto u = value.get<std::uint64_t>();
        return u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())
                   ? std::numeric_limits<std::int64_t>::max()
                   : static_cast<std::int64_t>(u);
    }
    if (value.is_number_integer()) return value.get<std::int64_t>();
    if (value.is_number_float()) {
        const double d = value.get<double>();
        // Lets 130.0 through as 130 and turns away 130.5, infinities and NaN.
        if (!std::isfinite(d) || d != std::floor(d)) return std::nullopt;
        // Casting a double outside the int64 range is undefined behaviour. The limit of 9.2e18
        // lies just below 2^63, about 9.223e18, so whatever passes both tests fits.
        if (d >= 9.2e18) return std::numeric_limits<std::int64_t>::max();
        if (d <= -9.2e18) return std::numeric_limits<std::int64_t>::min();
        return static_cast<std::int64_t>(d);
    }
    return std::nullopt;
}

std::string Describe(const nlohmann::ordered_json& value) {
    // The replace handler keeps dump from throwing on invalid UTF-8 while an error message is
    // being built. Text above 40 bytes is cut to 37 plus three dots, which makes 40 again.
    std::string text = value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    if (text.size() > 40) text = text.substr(0, 37) + "...";
    return text;
}

std::string TwoDecimals(float value) {
    return NumberFormat::Apply(value, "F2");
}

}  // namespace

TextData& TextData::Instance() {
    static TextData instance;
    return instance;
}

// Assigns over the one instance, so references to it stay valid, while pointers obtained from Find
// do not.
void TextData::ResetForTests() {
    Instance() = TextData();
}

// Empties every table but IntroText, whose texts stay until a later file overwrites them. The
// record of reported gaps is cleared too, so gaps in the next language are logged afresh.
void TextData::InitTextData() {
    for (int t = 0; t < TABLE_COUNT; ++t) {
        if (t == static_cast<int>(TextType::IntroText)) continue;
        m_Tables[static_cast<std::size_t>(t)].fill(std::nullopt);
    }
    m_ReportedMissing.reset();
}

// Collects the rows in file order without touching m_Tables and stops at the first bad one. After
// a failure `placed` may already hold the rows before it, so the caller must check the result
// before using the list.
TextData::LoadResult TextData::Parse(std::string_view text, std::string_view source,
                                     std::vector<Placed>& placed) {
    const std::string file(source);
    nlohmann::ordered_json root;
    try {
        root = engine::Resources::ParseJson(text, source);
    } catch (const engine::ResourceError& e) {
        engine::Log::Error(e.what());
        return {false, e.what()};
    }
    // Logs the message and also returns it, so each check below can end the parse with a single
    // return.
    const auto fail = [&](std::optional<std::size_t> row, std::string rowKey, std::string key,
                          std::string reason) {
        std::string message = DataError::Format({file, row, std::move(rowKey), std::move(key)}, reason);
        engine::Log::Error(message);
        return LoadResult{false, std::move(message)};
    };
    if (!root.is_array())
        return fail(std::nullopt, {}, {}, "expected an array of {\"IDX\", \"Text\"} objects");

    placed.reserve(root.size());
    for (std::size_t row = 0; row < root.size(); ++row) {
        const nlohmann::ordered_json& item = root[row];
        if (!item.is_object()) return fail(row, {}, {}, "expected an object, got " + Describe(item));
        const auto idxAt = item.find("IDX");
        if (idxAt == item.end()) return fail(row, {}, "IDX", "missing");
        const std::optional<std::int64_t> idx = ReadIdx(*idxAt);
        if (!idx) return fail(row, {}, "IDX", "expected a whole number, got " + Describe(*idxAt));
        const std::string rowKey = "IDX " + std::to_string(*idx);
        const auto textAt = item.find("Text");
        if (textAt == item.end()) return fail(row, rowKey, "Text", "missing");
        if (!textAt->is_string())
            return fail(row, rowKey, "Text", "expected a string, got " + Describe(*textAt));
        // An index outside the tables is skipped and does not fail the file, though its Text has
        // been checked by now like any other. The test must come before the cast to int, which
        // could cut a huge 64-bit value down to one that looks valid.
        if (*idx < 0 || *idx >= IDX_LIMIT) continue;
        placed.push_back({static_cast<int>(*idx), textAt->get<std::string>()});
    }
    return {};
}

// The bits from the seventh up give the table and the low seven bits the entry: IDX 130 is table 1
// (130 / 128), entry 2 (the remainder). The index is not tested here, so the list must come from
// Parse. When an IDX occurs twice, the later row wins. The texts are moved out, which leaves
// `placed` of no further use.
void TextData::Place(std::vector<Placed>& placed) {
    for (Placed& p : placed)
        m_Tables[static_cast<std::size_t>(p.idx >> 7)][static_cast<std::size_t>(p.idx & 127)] =
            std::move(p.text);
    m_ReportedMissing.reset();
}

// Adds to the texts already there: entries that the file does not mention keep their old text,
// unlike in LoadLanguage, which clears the tables first.
TextData::LoadResult TextData::LoadTextData(std::string_view text, std::string_view source) {
    engine::Log::Debug("LoadTextData");
    // Every row is checked before any text is placed, so a bad file leaves the previous texts whole.
    std::vector<Placed> placed;
    LoadResult result = Parse(text, source, placed);
    if (result) Place(placed);
    return result;
}

std::string TextData::LanguageFilePath(eLanguage language) {
    return "LocalTxt/" + std::string(EnumName(language)) + "/TextData";
}

TextData::LoadResult TextData::LoadLanguage(eLanguage language) {
    const std::string path = LanguageFilePath(language);
    std::string text;
    try {
        text = engine::Resources::Instance().ReadText(path);
    } catch (const engine::ResourceError& e) {
        engine::Log::Error(e.what());
        return {false, e.what()};
    }
    engine::Log::Debug("LoadTextData");
    std::vector<Placed> placed;
    LoadResult result = Parse(text, path, placed);
    if (!result) return result;
    // Cleared only now that the file has been read and parsed, so a failed switch leaves the
    // previous language in place. It has to come before Place, or it would wipe the new texts.
    InitTextData();
    Place(placed);
    return result;
}

// Answers nullptr both for a position outside the tables and for an entry that was not filled. An
// entry loaded as an empty string does count as found. The pointer leads into m_Tables, so do not
// hold it across a load or InitTextData.
const std::string* TextData::Find(TextType table, std::int32_t entry) const {
    if (!IsTable(table) || !IsEntry(entry)) return nullptr;
    const std::optional<std::string>& text =
        m_Tables[static_cast<std::size_t>(table)][static_cast<std::size_t>(entry)];
    return text ? &*text : nullptr;
}

// Returns a copy, or a visible placeholder made of "#", the table name and the entry number. A gap
// inside the tables is logged once, until the next load or InitTextData forgets it.
std::string TextData::Text(TextType table, std::int32_t entry) const {
    if (const std::string* text = Find(table, entry)) return *text;
    std::string placeholder = "#" + TableName(table) + " " + std::to_string(entry);
    const bool known = IsTable(table) && IsEntry(entry);
    // One bit for each position, numbered table * ENTRY_COUNT + entry. The 0 for an unknown
    // position is just a filler: the tests of `known` below keep it from being read or set.
    const std::size_t bit =
        known ? static_cast<std::size_t>(static_cast<int>(table) * ENTRY_COUNT + entry) : 0;
    // Positions outside the tables have no bit to remember them by, so they are logged on every
    // call.
    if (!known || !m_ReportedMissing.test(bit)) {
        if (known) m_ReportedMissing.set(bit);
        // Drops the leading "#", which is meant for the screen and not for the log.
        engine::Log::Warning("TextData: the language has no text " + placeholder.substr(1));
    }
    return placeholder;
}

int TextData::Count(TextType table) const {
    if (!IsTable(table)) return 0;
    int count = 0;
    // Counts filled entries, including those whose text is an empty string.
    for (const auto& text : m_Tables[static_cast<std::size_t>(table)])
        if (text) ++count;
    return count;
}

std::string TextData::ColorText(std::string_view colour, std::string_view text) {
    return Format(ColorForm, colour, text);
}

std::string_view TextData::supportLanguage(eLanguage language) {
    const int index = static_cast<int>(language);
    if (index < 0 || index >= static_cast<int>(kLanguageNames.size())) return kLanguageComingSoon;
    return kLanguageNames[static_cast<std::size_t>(index)];
}

// Lowers ASCII letters only, so an EU_Country entry with a capital letter could not match. An
// entry may occur anywhere in the given text, and does not have to be the whole of it.
bool TextData::check_EU(std::string_view countryCode) {
    if (countryCode.empty()) return false;
    std::string lower(countryCode);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    for (std::string_view country : EU_Country)
        if (lower.find(country) != std::string::npos) return true;
    return false;
}

// The first fragment contained in the name decides, in table order. "MOVE_SPD_UP_1" matches
// "SPD_UP", and "HP_DRAIN_1" passes by "HP_UP" and stops at "DRAIN"; shortening "HP_UP" to "HP"
// would give it the wrong icon. A name without any of the fragments gets the common icon.
std::string_view TextData::BonusAilitySpriteName(std::string_view abilityName) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 8> kIcons = {{
        {"ATK", "BAIcon_ATKUP"},
        {"HP_UP", "BAIcon_HPUP"},
        {"SPD_UP", "BAIcon_MOVESPDUP"},
        {"COOLDOWN", "BAIcon_DECCOOLDOWN"},
        {"ENERGY", "BAIcon_DECENERGYCOSTY"},
        {"DRAIN", "BAIcon_HPDRAIN"},
        {"BOMB", "BAIcon_BOMB"},
        {"SHOCK", "BAIcon_SHOCK"},
    }};
    for (const auto& [part, sprite] : kIcons)
        if (abilityName.find(part) != std::string_view::npos) return sprite;
    return "CommonIcon_12";
}

// Unit names are stored one place below the enum value, so a unit with value 5 reads entry 4. This
// holds from PEASANT to DESTROYER; a unit outside that range shows its enum name untranslated.
std::string TextData::UnitNameInfoText(eUnitName unit) const {
    const int value = static_cast<int>(unit);
    if (unit == eUnitName::NONE) return UnitInfoText(13);
    if (value >= static_cast<int>(eUnitName::PEASANT) && value <= static_cast<int>(eUnitName::DESTROYER))
        return UnitNameText(value - 1);
    return std::string(EnumName(unit));
}

// The entries do not follow a regular order (the two wide types are 11 and 12, RANGED is 10), so
// each type is mapped by hand. Other values share entry 13 with the NONE unit and the NONE skill.
std::string TextData::AtkTypeInfoText(eUnitAtkType type) const {
    switch (type) {
        case eUnitAtkType::MELEE:
            return UnitInfoText(9);
        case eUnitAtkType::MELEEWIDE:
            return UnitInfoText(11);
        case eUnitAtkType::RANGED:
            return UnitInfoText(10);
        case eUnitAtkType::RANGEDWIDE:
            return UnitInfoText(12);
        default:
            return UnitInfoText(13);
    }
}

// Note that SLOW is entry 15 and VERYSLOW entry 16, so the entry number does not rise with the
// speed. An unlisted speed gives an empty text, with no placeholder and no warning.
std::string TextData::AtkSpdInfoText(eUnitAtkSpd speed) const {
    switch (speed) {
        case eUnitAtkSpd::VERYSLOW:
            return UnitInfoText(16);
        case eUnitAtkSpd::SLOW:
            return UnitInfoText(15);
        case eUnitAtkSpd::NORMAL:
            return UnitInfoText(17);
        case eUnitAtkSpd::FAST:
            return UnitInfoText(18);
        case eUnitAtkSpd::VERYFAST:
            return UnitInfoText(19);
        default:
            return {};
    }
}

// Names fill entries 26 to 32, and the matching description is seven further on in
// UnitSkillInfoText: POISON is 26 and 33, HASTE 32 and 39. NONE has no name and gives an empty
// text.
std::string TextData::UnitSkillName(eUnitSkill skill) const {
    switch (skill) {
        case eUnitSkill::POISON:
            return UnitInfoText(26);
        case eUnitSkill::STUN:
            return UnitInfoText(27);
        case eUnitSkill::KNOCKBACK:
            return UnitInfoText(28);
        case eUnitSkill::POWERUP:
            return UnitInfoText(29);
        case eUnitSkill::SLOW:
            return UnitInfoText(30);
        case eUnitSkill::HEAL:
            return UnitInfoText(31);
        case eUnitSkill::HASTE:
            return UnitInfoText(32);
        default:
            return {};
    }
}

// The entries are templates, and the arguments are passed in the order their placeholders count
// on, so changing the order here means changing the language files as well. STUN leaves out the
// value, KNOCKBACK the duration, and HEAL passes the value alone. NONE gets a translated text,
// whereas an unlisted skill gets the fixed word "None".
std::string TextData::UnitSkillInfoText(eUnitSkill skill, float chance, float value, float duration) const {
    switch (skill) {
        case eUnitSkill::NONE:
            return UnitInfoText(13);
        case eUnitSkill::POISON:
            return Format(UnitInfoText(33), chance, value, TwoDecimals(duration));
        case eUnitSkill::STUN:
            return Format(UnitInfoText(34), chance, TwoDecimals(duration));
        case eUnitSkill::KNOCKBACK:
            return Format(UnitInfoText(35), chance, value);
        case eUnitSkill::POWERUP:
            return Format(UnitInfoText(36), chance, value, TwoDecimals(duration));
        case eUnitSkill::SLOW:
            return Format(UnitInfoText(37), chance, value, TwoDecimals(duration));
        case eUnitSkill::HEAL:
            return Format(UnitInfoText(38), value);
        case eUnitSkill::HASTE:
            return Format(UnitInfoText(39), chance, value, TwoDecimals(duration));
        default:
            return "None";
    }
}

// Names are entries 0 to 4 and the descriptions in btnSkillInfoText follow at 5 to 9, so a skill's
// two entries differ by five.
std::string TextData::btnSkillNameText(eSkillName skill) const {
    switch (skill) {
        case eSkillName::WHIRLWIND:
            return ButtonSkillText(0);
        case eSkillName::SNOWSTORM:
            return ButtonSkillText(1);
        case eSkillName::GIANTIZER:
            return ButtonSkillText(2);
        case eSkillName::CONTAMINATION:
            return ButtonSkillText(3);
        case eSkillName::LIGHTNING:
            return ButtonSkillText(4);
        default:
            return {};
    }
}

std::string TextData::btnSkillInfoText(eSkillName skill, float value1, float value2, float duration,
                                       float coolTime) const {
    // The argument order differs by skill: SNOWSTORM puts the duration between its two values,
    // WHIRLWIND has no duration, and the other three ignore value2. The cooldown comes last in
    // each. Keep these orders in step with the templates.
    switch (skill) {
        case eSkillName::WHIRLWIND:
            return Format(ButtonSkillText(5), value1, value2, coolTime);
        case eSkillName::SNOWSTORM:
            return Format(ButtonSkillText(6), value1, duration, value2, coolTime);
        case eSkillName::GIANTIZER:
            return Format(ButtonSkillText(7), value1, duration, coolTime);
        case eSkillName::CONTAMINATION:
            return Format(ButtonSkillText(8), value1, duration, coolTime);
        case eSkillName::LIGHTNING:
            return Format(ButtonSkillText(9), value1, duration, coolTime);
        default:
            return "NONE";
    }
}

// The numbered steps of an ability share one template and differ only in the value taken from
// their row, so a further step needs just another case label. Most abilities show
// m_fAbilityValue3; BOMB and SHOCK each show two values.
std::string TextData::bonusAbilityInfoText(const BonusAbilityTableData& row) const {
    switch (row.m_eBonusAbility) {
        case eBonusAbility::ATK_UP_1:
        case eBonusAbility::ATK_UP_2:
        case eBonusAbility::ATK_UP_3:
            return Format(UnitInfoText(48), row.m_fAbilityValue3);
        case eBonusAbility::HP_UP_1:
        case eBonusAbility::HP_UP_2:
        case eBonusAbility::HP_UP_3:
            return Format(UnitInfoText(49), row.m_fAbilityValue3);
        case eBonusAbility::MOVE_SPD_UP_1:
        case eBonusAbility::MOVE_SPD_UP_2:
        case eBonusAbility::MOVE_SPD_UP_3:
            return Format(UnitInfoText(50), row.m_fAbilityValue3);
        case eBonusAbility::DEC_COOLDOWN_1:
        case eBonusAbility::DEC_COOLDOWN_2:
        case eBonusAbility::DEC_COOLDOWN_3:
            return Format(UnitInfoText(51), row.m_fAbilityValue3);
        case eBonusAbility::DEC_ENERGY_COST:
            return Format(UnitInfoText(52), row.m_fAbilityValue3);
        case eBonusAbility::HP_DRAIN_1:
        case eBonusAbility::HP_DRAIN_2:
        case eBonusAbility::HP_DRAIN_3:
            return Format(UnitInfoText(53), row.m_fAbilityValue3);
        case eBonusAbility::BOMB:
            // The third value goes in before the second, in the order the template takes them.
            return Format(UnitInfoText(54), row.m_fAbilityValue3, row.m_fAbilityValue2);
        case eBonusAbility::SHOCK_1:
        case eBonusAbility::SHOCK_2:
        case eBonusAbility::SHOCK_3:
            // Unlike the other abilities, SHOCK takes its numbers from values 0 and 1.
            return Format(UnitInfoText(55), row.m_fAbilityValue0, row.m_fAbilityValue1);
        case eBonusAbility::NONE:
            // An empty slot has no row worth describing; its screens show the slot's opening level instead.
            return std::string(BonusAbilityInfoKey[0]);
        default:
            return "NONE";
    }
}

// Only these three difficulties have a label. Other dungeon types give an empty text and log
// nothing, so the caller must cope with a blank.
std::string TextData::set_DiffiText(eDungeonType difficulty) const {
    switch (difficulty) {
        case eDungeonType::NORMAL:
            return StageText(2);
        case eDungeonType::HARD:
            return StageText(3);
        case eDungeonType::HELL:
            return StageText(4);
        default:
            return {};
    }
}
