/*
 * Checks how TextData loads language files, looks texts up and turns game values into finished
 * sentences. Most tests build JSON with Row and File, load it into the shared TextData instance
 * and read the entries back, while a log sink collects lines in m_Log. Because the instance, the
 * log and AppPaths are shared by the whole program, the fixture resets them around each test.
 * TextDataConversionTest adds numbered texts and templates, so that a result shows which entry and
 * which values were used. The static tests at the end need no loaded texts.
 */
#include "data/TextData.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/AppPaths.h"
#include "engine/core/Log.h"
#include "tests/common/TempDir.h"

namespace {

using engine::Log;

// The text goes into the JSON unescaped, so it must not hold a bare quote or backslash, or the row
// becomes malformed.
std::string Row(int idx, const std::string& text) {
    return "{\"IDX\": " + std::to_string(idx) + ", \"Text\": \"" + text + "\"}";
}

std::string File(const std::vector<std::string>& rows) {
    std::string json = "[";
    for (std::size_t i = 0; i < rows.size(); ++i) json += (i ? ",\n" : "\n") + rows[i];
    return json + "\n]";
}

int Idx(TextType table, int entry) {
    // Each table owns a block of 128 numbers. UpgradeText is table 9, so its entry 11 is 9 * 128 +
    // 11 = 1163, the number that many tests below write out directly.
    return static_cast<int>(table) * 128 + entry;
}

class TextDataTest : public ::testing::Test {
  protected:
    void SetUp() override {
        TextData::ResetForTests();
        Log::ResetForTests();
        Log::SetEnabled(true);
        // The sink captures this fixture, so it must not be called once the fixture is gone;
        // TearDown resets Log while m_Log still exists.
        Log::SetSink([this](engine::LogLevel, std::string_view line) { m_Log.emplace_back(line); });
    }
    void TearDown() override {
        Log::ResetForTests();
        TextData::ResetForTests();
        engine::AppPaths::ResetForTests();
    }

    // Loads a language made of the given (table, entry, text) rows into the game's texts.
    void Load(const std::vector<std::tuple<TextType, int, std::string>>& texts) {
        std::vector<std::string> rows;
        for (const auto& [table, entry, text] : texts) rows.push_back(Row(Idx(table, entry), text));
        // A failed ASSERT returns from this helper only. The calling test is marked as failed but
        // runs on, with its texts not loaded.
        ASSERT_TRUE(texts_.LoadTextData(File(rows)));
    }

    // The reference is bound when the fixture is built, before SetUp resets the texts, so the
    // tests rely on the reset keeping the same instance.
    TextData& texts_ = TextData::Instance();
    std::vector<std::string> m_Log;
};

TEST_F(TextDataTest, IdxPlacesTextsByTableAndEntry) {
    // The rows touch both ends of the range: 0 is entry 0 of table 0, and 2047 is 15 * 128 + 127,
    // the last entry of IntroText. 1163 and 641 fall inside tables 9 and 5.
    ASSERT_TRUE(texts_.LoadTextData(
        File({Row(1163, "eleven"), Row(0, "first"), Row(2047, "last"), Row(128 * 5 + 1, "toast")})));
    EXPECT_EQ(texts_.UpgradeText(11), "eleven");
    EXPECT_EQ(texts_.Text(TextType::UnitNameText, 0), "first");
    EXPECT_EQ(texts_.IntroText(127), "last");
    EXPECT_EQ(texts_.ToastText(1), "toast");
    EXPECT_EQ(texts_.Count(TextType::UpgradeText), 1);
    EXPECT_FALSE(texts_.Has(TextType::UpgradeText, 10));
}

TEST_F(TextDataTest, IdxOutsideTheTablesIsIgnored) {
    // Each bad number guards a different slip. Division rounds toward zero, so -1 / 128 would pick
    // table 0; 2048 is one past the end; 99999999999 does not fit in 32 bits; and
    // 18446744073709551615 would turn into -1 if narrowed to a signed type. 5.0 is written as a
    // fraction but has a whole value, so it counts as entry 5.
    ASSERT_TRUE(texts_.LoadTextData(
        "[{\"IDX\": -1, \"Text\": \"neg\"}, {\"IDX\": 2048, \"Text\": \"over\"}, {\"IDX\": -128, \"Text\": "
        "\"n\"},"
        " {\"IDX\": 99999999999, \"Text\": \"huge\"}, {\"IDX\": 18446744073709551615, \"Text\": \"max\"},"
        " {\"IDX\": 5.0, \"Text\": \"whole\"}]"));
    int total = 0;
    // Summing over the tables shows that no ignored row slipped into a table that the test does
    // not read.
    for (TextType t : EnumValues<TextType>()) total += texts_.Count(t);
    EXPECT_EQ(total, 1);
    EXPECT_EQ(texts_.UnitNameText(5), "whole");
}

TEST_F(TextDataTest, LaterRowWithTheSameIdxReplacesTheEarlier) {
    ASSERT_TRUE(texts_.LoadTextData(File({Row(1163, "old"), Row(1163, "new")})));
    EXPECT_EQ(texts_.UpgradeText(11), "new");
}

TEST_F(TextDataTest, UnusableFileLeavesEveryTableAsItWasAndSaysWhere) {
    // "kept" sits at IDX 1163, the place where most of the bad files below put "x". A loader that
    // stored rows while still reading would overwrite it before reaching the bad one.
    Load({{TextType::UpgradeText, 11, "kept"}, {TextType::IntroText, 0, "intro"}});
    struct Case {
        const char* text;
        const char* where;
    };
    // The cases go from text that cannot be parsed, through a wrong outer type, to single bad
    // rows. A message names the row's IDX only once that has been read: a bad IDX gives "row 0",
    // while a bad Text gives "row 0 (IDX 1163)".
    const std::vector<Case> cases = {
        {"[{\"IDX\": 1163, \"Text\": \"x\"},\n {\"IDX\": 2, \"Text\": }]", "line 2, column"},
        {"", "line 1, column 1"},
        {"{\"IDX\": 1163, \"Text\": \"x\"}", "expected an array"},
        {"[{\"IDX\": 1163, \"Text\": \"x\"}, 5]", "row 1: expected an object"},
        {"[{\"IDX\": 1163, \"Text\": \"x\"}, {\"Text\": \"y\"}]", "row 1: key \"IDX\": missing"},
        {"[{\"IDX\": \"1163\", \"Text\": \"x\"}]", "row 0: key \"IDX\": expected a whole number"},
        {"[{\"IDX\": 11.5, \"Text\": \"x\"}]", "row 0: key \"IDX\": expected a whole number"},
        {"[{\"IDX\": 1163}]", "row 0 (IDX 1163): key \"Text\": missing"},
        {"[{\"IDX\": 1163, \"Text\": 7}]", "row 0 (IDX 1163): key \"Text\": expected a string"},
        // A number too large for a double is a parse failure too, never an escaped exception.
        {"[{\"IDX\": 1e999, \"Text\": \"x\"}]", "number overflow"},
        // A bad row after good ones must not leave the good ones placed.
        {"[{\"IDX\": 1163, \"Text\": \"x\"}, {\"IDX\": 1, \"Text\": null}]", "row 1 (IDX 1)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The path given here is not opened; it is the name that the error message must carry.
        const TextData::LoadResult result = texts_.LoadTextData(c.text, "LocalTxt/xx/TextData");
        EXPECT_FALSE(result);
        EXPECT_NE(result.error.find("LocalTxt/xx/TextData"), std::string::npos) << result.error;
        EXPECT_NE(result.error.find(c.where), std::string::npos) << result.error;
        EXPECT_EQ(texts_.UpgradeText(11), "kept");
        EXPECT_EQ(texts_.IntroText(0), "intro");
        // The broken files also hold rows with IDX 1 and 2, which belong to UnitNameText. That
        // table was empty before, so one stored row would show up in the count.
        EXPECT_EQ(texts_.Count(TextType::UnitNameText), 0);
    }
}

TEST_F(TextDataTest, LoadWritesItsDebugLine) {
    texts_.LoadTextData("[]");
    ASSERT_FALSE(m_Log.empty());
    EXPECT_EQ(m_Log.front(), "LoadTextData");
}

// Changing language: every table takes the new language's texts, except that intro lines the new file
// lacks stay in the previous language.
TEST_F(TextDataTest, EnglishAfterKoreanReplacesEveryTableButKeepsMissingIntroLines) {
    Load({{TextType::UnitNameText, 0, "농부"},
          {TextType::UnitNameText, 1, "경비병"},
          {TextType::UpgradeText, 11, "보석 부족"},
          {TextType::IntroText, 16, "한국어 16"},
          {TextType::IntroText, 17, "한국어 17"}});
    // The intro lines have to survive this call as well as the load after it.
    texts_.InitTextData();
    // Two rows cover each outcome: unit 0 and intro 16 are replaced, unit 1 and upgrade 11
    // disappear because the new file lacks them, and intro 17 stays Korean.
    Load({{TextType::UnitNameText, 0, "Peasant"}, {TextType::IntroText, 16, "English 16"}});
    EXPECT_EQ(texts_.UnitNameText(0), "Peasant");
    EXPECT_FALSE(texts_.Has(TextType::UnitNameText, 1));
    EXPECT_FALSE(texts_.Has(TextType::UpgradeText, 11));
    EXPECT_EQ(texts_.IntroText(16), "English 16");
    EXPECT_EQ(texts_.IntroText(17), "한국어 17");
}

TEST_F(TextDataTest, MissingTextShowsAPlaceholderAndIsLoggedOnce) {
    m_Log.clear();
    EXPECT_EQ(texts_.UpgradeText(11), "#UpgradeText 11");
    EXPECT_EQ(texts_.UpgradeText(11), "#UpgradeText 11");
    // Entry 200 is past the 128 entries of a table and must not spill over into the next one, and
    // MAX has no texts. Both still give a placeholder made of the enum name and the number.
    EXPECT_EQ(texts_.Text(TextType::MainLobbyText, 200), "#MainLobbyText 200");
    EXPECT_EQ(texts_.Text(TextType::MAX, 3), "#MAX 3");
    // Four lookups give three lines, because the repeated UpgradeText 11 is reported once.
    ASSERT_EQ(m_Log.size(), 3u);
    EXPECT_NE(m_Log[0].find("UpgradeText 11"), std::string::npos);
    // A new load forgets what was reported, so a text still missing is reported again.
    texts_.LoadTextData("[]");
    // The load writes a log line of its own, so the list is emptied again before counting.
    m_Log.clear();
    texts_.UpgradeText(11);
    EXPECT_EQ(m_Log.size(), 1u);
}

TEST_F(TextDataTest, LoadLanguageReplacesTheLanguageFromItsFile) {
    lhtest::TempDir root;
    std::filesystem::create_directories(root / "LocalTxt/ko");
    std::filesystem::create_directories(root / "LocalTxt/ja");
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // on disk before LoadLanguage reads it. IDX 1920 is 15 * 128, the first intro line.
    std::ofstream(root / "LocalTxt/ko/TextData.json") << File({Row(1163, "보석 부족"), Row(1920, "인트로")});
    std::ofstream(root / "LocalTxt/ja/TextData.json") << File({Row(0, "農民")});
    engine::AppPaths::Instance().SetResourceRoot(root.Path());

    EXPECT_EQ(TextData::LanguageFilePath(eLanguage::ko), "LocalTxt/ko/TextData");
    ASSERT_TRUE(texts_.LoadLanguage(eLanguage::ko));
    EXPECT_EQ(texts_.UpgradeText(11), "보석 부족");
    ASSERT_TRUE(texts_.LoadLanguage(eLanguage::ja));
    EXPECT_EQ(texts_.UnitNameText(0), "農民");
    EXPECT_FALSE(texts_.Has(TextType::UpgradeText, 11));
    // The Japanese file has no intro line, so the Korean one remains, while the Korean upgrade
    // text is gone.
    EXPECT_EQ(texts_.IntroText(0), "인트로");
}

// Switching to a language whose file is missing or broken keeps the texts the player can read now.
TEST_F(TextDataTest, LoadLanguageKeepsTheCurrentTextsWhenTheFileCannotBeUsed) {
    lhtest::TempDir root;
    std::filesystem::create_directories(root / "LocalTxt/de");
    // The row itself is valid but the array is never closed, so the error comes only after a
    // usable text has been read. That text must not appear in the tables.
    std::ofstream(root / "LocalTxt/de/TextData.json") << "[{\"IDX\": 0, \"Text\": \"Bauer\"},";
    engine::AppPaths::Instance().SetResourceRoot(root.Path());
    Load({{TextType::UpgradeText, 11, "kept"}});

    // No file was written for th, so this is the missing case, and de below is the broken one.
    const TextData::LoadResult missing = texts_.LoadLanguage(eLanguage::th);
    EXPECT_FALSE(missing);
    EXPECT_NE(missing.error.find("LocalTxt/th/TextData"), std::string::npos) << missing.error;
    const TextData::LoadResult broken = texts_.LoadLanguage(eLanguage::de);
    EXPECT_FALSE(broken);
    EXPECT_NE(broken.error.find("LocalTxt/de/TextData"), std::string::npos) << broken.error;
    EXPECT_NE(broken.error.find("line 1"), std::string::npos) << broken.error;
    EXPECT_EQ(texts_.UpgradeText(11), "kept");
    EXPECT_FALSE(texts_.Has(TextType::UnitNameText, 0));
}

TEST_F(TextDataTest, StandAloneTablesLeaveTheGameTextsAlone) {
    Load({{TextType::UpgradeText, 11, "game"}});
    // A second object must have storage of its own: the same IDX then holds "checked" here and
    // "game" in the shared instance.
    TextData other;
    ASSERT_TRUE(other.LoadTextData(File({Row(1163, "checked")})));
    EXPECT_EQ(other.UpgradeText(11), "checked");
    EXPECT_EQ(texts_.UpgradeText(11), "game");
}

// ---- Conversions of game values ----

class TextDataConversionTest : public TextDataTest {
  protected:
    void SetUp() override {
        // The base SetUp has to run first, since its reset would otherwise wipe the texts loaded
        // here.
        TextDataTest::SetUp();
        std::vector<std::tuple<TextType, int, std::string>> rows;
        // These plain texts fill entries 0 to 63, and some are replaced further down: of two rows
        // with the same IDX the later one wins. The templates for 33 to 35, 38 and 48 to 55 must
        // therefore stay after this loop.
        for (int e = 0; e < 64; ++e)
            rows.emplace_back(TextType::UnitInfoText, e, "info " + std::to_string(e));
        for (int e = 0; e < 28; ++e)
            rows.emplace_back(TextType::UnitNameText, e, "unit " + std::to_string(e));
        for (int e = 0; e < 5; ++e)
            rows.emplace_back(TextType::ButtonSkillText, e, "skill " + std::to_string(e));
        for (int e = 2; e <= 4; ++e) rows.emplace_back(TextType::StageText, e, "stage " + std::to_string(e));
        rows.emplace_back(TextType::ButtonSkillText, 5, "W {0} {1} {2}");
        rows.emplace_back(TextType::ButtonSkillText, 6, "S {0} {1} {2} {3}");
        rows.emplace_back(TextType::ButtonSkillText, 7, "G {0} {1} {2}");
        rows.emplace_back(TextType::ButtonSkillText, 8, "C {0} {1} {2}");
        rows.emplace_back(TextType::ButtonSkillText, 9, "L {0} {1} {2}");
        rows.emplace_back(TextType::UnitInfoText, 33, "poison {0} {1} {2}");
        rows.emplace_back(TextType::UnitInfoText, 34, "stun {0} {1}");
        rows.emplace_back(TextType::UnitInfoText, 35, "knock {0} {1}");
        rows.emplace_back(TextType::UnitInfoText, 38, "heal {0}");
        for (int e = 48; e <= 55; ++e)
            rows.emplace_back(TextType::UnitInfoText, e, "ba" + std::to_string(e) + " {0} {1}");
        Load(rows);
    }
};

TEST_F(TextDataConversionTest, UnitNamesAndAttackTextsComeFromTheirEntries) {
    // Units 0 to 27 have a name entry of their own. NONE borrows UnitInfoText 13, and ORCWARRIOR,
    // which has no name entry, falls back to its enum name.
    EXPECT_EQ(texts_.UnitNameInfoText(eUnitName::PEASANT), "unit 0");
    EXPECT_EQ(texts_.UnitNameInfoText(eUnitName::DESTROYER), "unit 27");
    EXPECT_EQ(texts_.UnitNameInfoText(eUnitName::NONE), "info 13");
    EXPECT_EQ(texts_.UnitNameInfoText(eUnitName::ORCWARRIOR), "ORCWARRIOR");

    // The entries do not follow the order of the types: MELEEWIDE uses 11 and RANGED uses 10. The
    // speeds below are similar, with SLOW at 15 and VERYSLOW at 16.
    const std::vector<std::pair<eUnitAtkType, std::string>> types = {{eUnitAtkType::MELEE, "info 9"},
                                                                     {eUnitAtkType::MELEEWIDE, "info 11"},
                                                                     {eUnitAtkType::RANGED, "info 10"},
                                                                     {eUnitAtkType::RANGEDWIDE, "info 12"},
                                                                     {eUnitAtkType::NONE, "info 13"}};
    for (const auto& [type, text] : types) EXPECT_EQ(texts_.AtkTypeInfoText(type), text) << EnumName(type);

    const std::vector<std::pair<eUnitAtkSpd, std::string>> speeds = {
        {eUnitAtkSpd::VERYSLOW, "info 16"}, {eUnitAtkSpd::SLOW, "info 15"},
        {eUnitAtkSpd::NORMAL, "info 17"},   {eUnitAtkSpd::FAST, "info 18"},
        {eUnitAtkSpd::VERYFAST, "info 19"}, {eUnitAtkSpd::NONE, ""}};
    for (const auto& [speed, text] : speeds) EXPECT_EQ(texts_.AtkSpdInfoText(speed), text) << EnumName(speed);
}

TEST_F(TextDataConversionTest, UnitSkillNamesAndDescriptions) {
    // Seven skills take entries 26 to 32 in turn. BOOM has no name and gives an empty text, the
    // same as NONE.
    const std::vector<std::pair<eUnitSkill, std::string>> names = {
        {eUnitSkill::POISON, "info 26"},  {eUnitSkill::STUN, "info 27"}, {eUnitSkill::KNOCKBACK, "info 28"},
        {eUnitSkill::POWERUP, "info 29"}, {eUnitSkill::SLOW, "info 30"}, {eUnitSkill::HEAL, "info 31"},
        {eUnitSkill::HASTE, "info 32"},   {eUnitSkill::BOOM, ""},        {eUnitSkill::NONE, ""}};
    for (const auto& [skill, text] : names) EXPECT_EQ(texts_.UnitSkillName(skill), text) << EnumName(skill);

    // The third number is printed with two decimals, so 1.0 becomes 1.00, while the others drop
    // trailing zeros. Each skill picks the values it needs: STUN skips the second, KNOCKBACK the
    // third, and HEAL uses only the second. The odd 99 and 9 would show in the text if they were
    // taken by mistake.
    EXPECT_EQ(texts_.UnitSkillInfoText(eUnitSkill::POISON, 15.0f, 4.0f, 2.5f), "poison 15 4 2.50");
    EXPECT_EQ(texts_.UnitSkillInfoText(eUnitSkill::STUN, 10.0f, 99.0f, 1.0f), "stun 10 1.00");
    EXPECT_EQ(texts_.UnitSkillInfoText(eUnitSkill::KNOCKBACK, 20.0f, 1.5f, 9.0f), "knock 20 1.5");
    EXPECT_EQ(texts_.UnitSkillInfoText(eUnitSkill::HEAL, 0.0f, 30.0f, 0.0f), "heal 30");
    EXPECT_EQ(texts_.UnitSkillInfoText(eUnitSkill::NONE, 1.0f, 1.0f, 1.0f), "info 13");
    EXPECT_EQ(texts_.UnitSkillInfoText(eUnitSkill::BOOM, 1.0f, 1.0f, 1.0f), "None");
}

TEST_F(TextDataConversionTest, BattleSkillNamesAndDescriptionsTakeTheirValuesInOrder) {
    EXPECT_EQ(texts_.btnSkillNameText(eSkillName::WHIRLWIND), "skill 0");
    EXPECT_EQ(texts_.btnSkillNameText(eSkillName::LIGHTNING), "skill 4");
    EXPECT_EQ(texts_.btnSkillNameText(eSkillName::NONE), "");

    // value1 V = 100, value2 W = 2.5, duration D = 3, cooldown C = 45.
    const std::vector<std::pair<eSkillName, std::string>> infos = {
        {eSkillName::WHIRLWIND, "W 100 2.5 45"}, {eSkillName::SNOWSTORM, "S 100 3 2.5 45"},
        {eSkillName::GIANTIZER, "G 100 3 45"},   {eSkillName::CONTAMINATION, "C 100 3 45"},
        {eSkillName::LIGHTNING, "L 100 3 45"},   {eSkillName::NONE, "NONE"}};
    // The order differs by skill. WHIRLWIND takes V, W and C and leaves out the duration;
    // SNOWSTORM takes V, D, W and C; the other three take V, D and C. With four different numbers,
    // two swapped values would change the text.
    for (const auto& [skill, text] : infos)
        EXPECT_EQ(texts_.btnSkillInfoText(skill, 100.0f, 2.5f, 3.0f, 45.0f), text) << EnumName(skill);

    // This type exists only inside the test, so btnSkillInfoText has to accept any type with
    // members of these names. Renaming one here or in the function breaks the build.
    struct PlayerSkill {
        eSkillName m_eSkillName = eSkillName::SNOWSTORM;
        float m_fCurValue1 = 12.5f;
        float m_fCurValue2 = 30.0f;
        float m_fCurDuration = 4.0f;
        float m_fCoolTime = 60.0f;
    };
    // For SNOWSTORM the order is value1, duration, value2, cooldown, hence 12.5, 4, 30 and 60.
    EXPECT_EQ(texts_.btnSkillInfoText(PlayerSkill{}), "S 12.5 4 30 60");
}

TEST_F(TextDataConversionTest, BonusAbilityDescriptionsTakeTheValuesOfTheirKind) {
    // All five values differ, so the numbers in the result show which fields were read.
    const auto row = [](eBonusAbility ability) {
        BonusAbilityTableData r;
        r.m_eBonusAbility = ability;
        r.m_fAbilityValue0 = 10.0f;
        r.m_fAbilityValue1 = 1.5f;
        r.m_fAbilityValue2 = 2.0f;
        r.m_fAbilityValue3 = 30.0f;
        r.m_fAbilityValue4 = 4.0f;
        return r;
    };
    // The steps of one ability share a template: ATK_UP_1 and ATK_UP_3 both use entry 48. Most
    // kinds fill {0} from value 3 and leave {1} standing as it is, BOMB adds value 2, and SHOCK
    // uses values 0 and 1. NONE and MAX give fixed texts that do not come from the loaded rows.
    const std::vector<std::pair<eBonusAbility, std::string>> cases = {
        {eBonusAbility::ATK_UP_1, "ba48 30 {1}"},         {eBonusAbility::ATK_UP_3, "ba48 30 {1}"},
        {eBonusAbility::HP_UP_2, "ba49 30 {1}"},          {eBonusAbility::MOVE_SPD_UP_3, "ba50 30 {1}"},
        {eBonusAbility::DEC_COOLDOWN_1, "ba51 30 {1}"},   {eBonusAbility::DEC_ENERGY_COST, "ba52 30 {1}"},
        {eBonusAbility::HP_DRAIN_2, "ba53 30 {1}"},       {eBonusAbility::BOMB, "ba54 30 2"},
        {eBonusAbility::SHOCK_1, "ba55 10 1.5"},          {eBonusAbility::SHOCK_3, "ba55 10 1.5"},
        {eBonusAbility::NONE, "Increases ATK by {0} %."}, {eBonusAbility::MAX, "NONE"}};
    for (const auto& [ability, text] : cases)
        EXPECT_EQ(texts_.bonusAbilityInfoText(row(ability)), text) << EnumName(ability);
}

TEST_F(TextDataConversionTest, DifficultyNames) {
    // The difficulties use StageText 2 to 4, the only entries of that table the fixture loads.
    // NONE gives an empty text, not a placeholder.
    EXPECT_EQ(texts_.set_DiffiText(eDungeonType::NORMAL), "stage 2");
    EXPECT_EQ(texts_.set_DiffiText(eDungeonType::HARD), "stage 3");
    EXPECT_EQ(texts_.set_DiffiText(eDungeonType::HELL), "stage 4");
    EXPECT_EQ(texts_.set_DiffiText(eDungeonType::NONE), "");
}

TEST(TextDataStaticTest, ConsentCountryCheck) {
    // Upper, lower and mixed case must give the same answer, and a code with a region after it,
    // such as fr-CA, still counts. An empty code is not a match.
    const std::vector<std::pair<const char*, bool>> cases = {
        {"FR", true}, {"bg", true},  {"De", true},  {"hu", true},  {"us", false},
        {"", false},  {"gb", false}, {"no", false}, {"kr", false}, {"fr-CA", true}};
    for (const auto& [code, expected] : cases) EXPECT_EQ(TextData::check_EU(code), expected) << code;
}

TEST(TextDataStaticTest, BonusAbilitySpriteNames) {
    // This overload takes the ability's name as text. The sprite name ends in COSTY, so it cannot
    // be formed by just removing the underscores.
    EXPECT_EQ(TextData::BonusAilitySpriteName("DEC_ENERGY_COST"), "BAIcon_DECENERGYCOSTY");
    // Numbered steps share one icon, so the ending _1, _2 or _3 does not reach the sprite name.
    // NONE and MAX fall back to a common icon.
    const std::vector<std::pair<eBonusAbility, std::string_view>> cases = {
        {eBonusAbility::ATK_UP_2, "BAIcon_ATKUP"},
        {eBonusAbility::HP_UP_1, "BAIcon_HPUP"},
        {eBonusAbility::MOVE_SPD_UP_3, "BAIcon_MOVESPDUP"},
        {eBonusAbility::DEC_COOLDOWN_2, "BAIcon_DECCOOLDOWN"},
        {eBonusAbility::HP_DRAIN_1, "BAIcon_HPDRAIN"},
        {eBonusAbility::BOMB, "BAIcon_BOMB"},
        {eBonusAbility::SHOCK_3, "BAIcon_SHOCK"},
        {eBonusAbility::NONE, "CommonIcon_12"},
        {eBonusAbility::MAX, "CommonIcon_12"}};
    for (const auto& [ability, sprite] : cases)
        EXPECT_EQ(TextData::BonusAilitySpriteName(ability), sprite) << EnumName(ability);
}

TEST(TextDataStaticTest, LanguageNamesForTheLanguageMenu) {
    const std::vector<std::pair<eLanguage, std::string_view>> cases = {
        {eLanguage::en, "ENGLISH"},
        {eLanguage::ko, "한국어"},
        {eLanguage::ja, "日本語"},
        {eLanguage::zh_cn, "中国(简体)"},
        {eLanguage::zh_tw, "中國(繁體)"},
        {eLanguage::pt_br, "Português"},
        {eLanguage::es, "Español"},
        {eLanguage::id, "Indonesia"},
        {eLanguage::fr, "Français"},
        {eLanguage::de, "Deutsch"},
        {eLanguage::it, "italiano"},
        {eLanguage::ru, "русский"},
        {eLanguage::th, "ไทย"},
        {eLanguage::tr, "Türk"},
        {eLanguage::vi, "tiếng Việt"},
        {eLanguage::MAX, "지원예정"},
        {static_cast<eLanguage>(-1), "지원예정"}};
    // The list includes -1, which is no language and must give the same fallback as MAX. The
    // failure message prints the number because such a value has no name.
    for (const auto& [language, name] : cases)
        EXPECT_EQ(TextData::supportLanguage(language), name) << static_cast<int>(language);
}

TEST(TextDataStaticTest, ColourMarkup) {
    // The colour is eight hex digits and is passed on unchanged; Purple below keeps its capital
    // letters.
    EXPECT_EQ(TextData::ColorText("00ff00ff", "go"), "<color=#00ff00ff>go</color>");
    EXPECT_EQ(TextData::Red("5"), "<color=#ff0000ff>5</color>");
    EXPECT_EQ(TextData::Yellow("5"), "<color=#ffc730ff>5</color>");
    EXPECT_EQ(TextData::Purple("5"), "<color=#F90A0Aff>5</color>");
    // The coloured text is taken as it is, braces included.
    EXPECT_EQ(TextData::Red("{0}"), "<color=#ff0000ff>{0}</color>");
}

TEST(TextDataStaticTest, StatFormatsFillTheirValues) {
    EXPECT_EQ(TextData::Format(TextData::StatInfoText[0], "Archer", 3), "Archer LV 3");
    // This format groups the digits by thousands.
    EXPECT_EQ(TextData::Format(TextData::StatInfoText[16], "Coins", 1234567), "Coins 1,234,567");
    // Format 17 drops zeros that carry no value: 0.0 leaves nothing after the space, and 0.5 loses
    // its leading zero.
    EXPECT_EQ(TextData::Format(TextData::StatInfoText[17], "Rate", 0.0f), "Rate ");
    EXPECT_EQ(TextData::Format(TextData::StatInfoText[17], "Rate", 0.5f), "Rate .5");
    EXPECT_EQ(TextData::Format(TextData::StatInfoText[9], 120, 15), "HP : 120\nATK : 15");
}

}  // namespace
