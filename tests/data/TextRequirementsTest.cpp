/*
 * Checks the list of texts the game needs from three sides: its own order and contents, the
 * shipped English file, and the mistakes that Check reports for a faulty translation. A text is
 * identified by its type and entry, packed into one IDX with the entry in the low seven bits. The
 * tests look entries up through Find and turn problems into readable lines through Describe, so a
 * failure names the text concerned.
 */
#include "data/TextRequirements.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>

#include "data/TextData.h"

namespace {

// Reads the bytes unchanged, in binary mode. A file that cannot be opened gives an empty string,
// which the caller has to test for.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::filesystem::path EnglishFile() {
    return std::filesystem::path(LANEHOLD_SOURCE_DIR) / "resources/LocalTxt/en/TextData.json";
}

bool Requires(TextType type, int entry) {
    return TextRequirements::Find({type, entry}) != nullptr;
}

// Joins all problems into one message, so a single failed run shows everything to correct.
std::string Reasons(const std::vector<TextProblem>& problems) {
    std::string all;
    for (const TextProblem& p : problems) all += TextRequirements::Describe(p) + "\n";
    return all;
}

TEST(TextRequirementsTest, ListIsInIdxOrderWithoutRepeats) {
    const std::vector<TextRef>& refs = TextRequirements::RequiredTextEntries();
    ASSERT_EQ(refs.size(), TextRequirements::All().size());
    // Strictly less, so a repeated IDX fails as well as a misplaced one.
    for (std::size_t i = 1; i < refs.size(); ++i) EXPECT_LT(refs[i - 1].Idx(), refs[i].Idx()) << i;
    for (const TextRef& r : refs) {
        EXPECT_GE(r.entry, 0);
        // A larger entry would spill over into the type bits of the IDX.
        EXPECT_LT(r.entry, 128);
    }
}

// Spot checks of entries that the conversions and screens read, so that a slip in the list shows.
TEST(TextRequirementsTest, HoldsTheEntriesTheGameReads) {
    for (int e = 0; e < 28; ++e) EXPECT_TRUE(Requires(TextType::UnitNameText, e)) << e;
    // The entry just past the last name must be absent, which pins the end of the range.
    EXPECT_FALSE(Requires(TextType::UnitNameText, 28));
    for (int e : {9, 10, 11, 12, 13, 15, 16, 17, 18, 19, 26, 32, 33, 39, 48, 55})
        EXPECT_TRUE(Requires(TextType::UnitInfoText, e)) << e;
    for (int e = 0; e < 10; ++e) EXPECT_TRUE(Requires(TextType::ButtonSkillText, e)) << e;
    for (int e : {8, 9, 10, 11}) EXPECT_TRUE(Requires(TextType::BattleText, e)) << e;
    for (int e : {2, 3, 4}) EXPECT_TRUE(Requires(TextType::StageText, e)) << e;
    EXPECT_TRUE(Requires(TextType::MainLobbyText, 13));
    EXPECT_TRUE(Requires(TextType::ToastText, 1));
    EXPECT_TRUE(Requires(TextType::UpgradeText, 23));
    EXPECT_TRUE(Requires(TextType::OptionText, 27));
    EXPECT_TRUE(Requires(TextType::ExText, 9));

    EXPECT_EQ(TextRequirements::Find({TextType::ButtonSkillText, 6})->argCount, 4);
    EXPECT_EQ(TextRequirements::Find({TextType::UnitInfoText, 54})->argCount, 2);
    EXPECT_EQ(TextRequirements::Find({TextType::UpgradeText, 4})->argCount, 2);
    EXPECT_TRUE(TextRequirements::Find({TextType::MainLobbyText, 0})->argsOptional);
}

TEST(TextRequirementsTest, IntroScriptUsesListedEntries) {
    // An empty script would let the loop below pass without checking anything.
    ASSERT_FALSE(TextRequirements::IntroScript().empty());
    for (const IntroLine& line : TextRequirements::IntroScript()) {
        EXPECT_TRUE(Requires(TextType::IntroText, line.speakerEntry)) << line.speakerEntry;
        EXPECT_TRUE(Requires(TextType::IntroText, line.lineEntry)) << line.lineEntry;
    }
}

TEST(TextRequirementsTest, ShippedEnglishFileHoldsEveryEntryAndNothingElse) {
    const std::string text = ReadFile(EnglishFile());
    ASSERT_FALSE(text.empty()) << EnglishFile();
    TextData english;
    const TextData::LoadResult result = english.LoadTextData(text, "LocalTxt/en/TextData");
    ASSERT_TRUE(result) << result.error;
    const std::vector<TextProblem> problems = TextRequirements::Check(english);
    EXPECT_TRUE(problems.empty()) << Reasons(problems);

    // Ordered by IDX, each IDX once, and every row one the game reads.
    const nlohmann::json rows = nlohmann::json::parse(text);
    // Lies below every valid IDX, so a first row with IDX 0 still passes.
    int previous = -1;
    for (const nlohmann::json& row : rows) {
        const int idx = row.at("IDX").get<int>();
        EXPECT_GT(idx, previous);
        previous = idx;
        // Undoes the packing: IDX 1163 gives type 9 (1163 >> 7) and entry 11 (1163 & 127).
        EXPECT_TRUE(Requires(static_cast<TextType>(idx >> 7), idx & 127)) << idx;
    }
    // The rows are distinct and all required, so equal counts mean that no entry is left out.
    EXPECT_EQ(rows.size(), TextRequirements::All().size());
}

TEST(TextRequirementsTest, CheckFindsTranslationMistakes) {
    // The six rows are MainLobbyText 0, 8, 13 and 14 (256 is 2 * 128), UpgradeText 5 (9 * 128 + 5)
    // and ButtonSkillText 5 (6 * 128 + 5).
    TextData texts;
    // MainLobbyText 0 may drop its value; the others keep theirs.
    ASSERT_TRUE(texts.LoadTextData(R"([
        {"IDX": 256, "Text": "Watch"},
        {"IDX": 264, "Text": "{0} {1} Jewels"},
        {"IDX": 269, "Text": "Gift"},
        {"IDX": 270, "Text": "Coins"},
        {"IDX": 1157, "Text": "Clear {0} Stage {1} to unlock {"},
        {"IDX": 773, "Text": "Whirlwind <color=#ff4e00>{0} {1} {2}"}
    ])"));
    const std::vector<TextProblem> problems = TextRequirements::Check(texts);
    // Collects every reason given for one text; an empty result means Check accepted it.
    const auto reasonsOf = [&](TextType type, int entry) {
        std::string all;
        for (const TextProblem& p : problems)
            if (p.ref == TextRef{type, entry}) all += p.reason + "\n";
        return all;
    };
    EXPECT_EQ(reasonsOf(TextType::MainLobbyText, 0), "");
    // The game supplies one value here, so {0} is the whole permitted range and {1} is out of it.
    EXPECT_NE(reasonsOf(TextType::MainLobbyText, 8).find("uses {1} but the game fills in only {0} to {0}"),
              std::string::npos);
    EXPECT_EQ(reasonsOf(TextType::MainLobbyText, 13), "");
    EXPECT_NE(reasonsOf(TextType::MainLobbyText, 14).find("leaves out {0}"), std::string::npos);
    // The lone brace at the end of the text is reported, although {0} and {1} before it are well
    // formed.
    EXPECT_NE(reasonsOf(TextType::UpgradeText, 5).find("brace"), std::string::npos);
    EXPECT_NE(reasonsOf(TextType::ButtonSkillText, 5).find("unbalanced colour markup"), std::string::npos);
    EXPECT_NE(reasonsOf(TextType::UpgradeText, 11).find("missing"), std::string::npos);

    const std::size_t missing = std::count_if(problems.begin(), problems.end(), [](const TextProblem& p) {
        return p.reason.starts_with("missing");
    });
    // Rows that were loaded but are faulty do not count as missing, so all but the six loaded
    // entries do.
    EXPECT_EQ(missing, TextRequirements::All().size() - 6);
    EXPECT_EQ(TextRequirements::Describe({{TextType::UpgradeText, 11}, "missing"}),
              "UpgradeText 11 (IDX 1163): missing");
}

}  // namespace
