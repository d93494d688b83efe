/*
 * Tests CheckData::Run by giving it a resource folder and comparing the exit code and the printed
 * problem lines with expected ones. Most tests build a complete set of JSON tables in memory,
 * spoil one or more entries, write the set to a temporary folder and run the check there; two
 * start from the resources in the source tree instead. A run that finds nothing wrong must answer
 * 0, and one that finds problems must answer 1 with the problems as lines of text. The helpers
 * that pick a row throw when it does not exist, so a case cannot pass by breaking nothing.
 */
#include "data/CheckData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>

#include "TableFixture.h"
#include "engine/core/AppPaths.h"

namespace {

namespace tf = tablefixture;
using tf::Json;
using Files = std::map<std::string, Json>;

// Tables and languages in one map from resource name to content. merge moves the entries over
// without copying their JSON; a name present in both maps would keep the content from the tables.
Files CompleteGame() {
    Files files = tf::CompleteTables();
    files.merge(tf::CompleteLanguages());
    return files;
}

// Splits at newlines and drops them, so a final newline adds no empty item. A blank line in the
// middle is kept as an empty string and therefore shows up in the comparisons.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The row of `rows` whose `key` holds `value`.
Json& RowWith(Json& rows, const char* key, const Json& value) {
    // The first match wins, and at() throws for a row without the key. The loop variable must be a
    // reference, because callers edit the table through the result.
    for (Json& row : rows)
        if (row.at(key) == value) return row;
    throw std::runtime_error("fixture has no such row");
}

// Removes the first matching row only. The rows behind it move down by one, which shifts the row
// numbers the check would print for them.
void EraseRowWith(Json& rows, const char* key, const Json& value) {
    for (auto it = rows.begin(); it != rows.end(); ++it)
        if (it->at(key) == value) {
            // erase makes the iterator unusable, so the function has to leave here rather than go
            // on with the loop.
            rows.erase(it);
            return;
        }
    // A mistyped file name ends up here too: operator[] on the map creates a null entry for it,
    // and looping over null visits no rows.
    throw std::runtime_error("fixture has no such row");
}

// GoogleTest makes a new fixture object for each test, so no test sees files another one wrote
// into `dir`.
class CheckDataTest : public ::testing::Test {
  protected:
    // Checks `dir` as it is at the moment of the call, so the resources must be written first.
    // `output` is replaced, not appended to.
    int Run(std::string& output) {
        std::ostringstream out;
        const int code = CheckData::Run(dir.path(), out);
        output = out.str();
        return code;
    }

    tf::TempDir dir;
};

}  // namespace

TEST_F(CheckDataTest, CompleteGameHasNoProblems) {
    tf::WriteResources(dir.path(), CompleteGame());
    // auto takes a copy, so the comparison at the end is with the value from before the run.
    const auto rootBefore = engine::AppPaths::Instance().ResourceRoot();
    std::string output;
    EXPECT_EQ(Run(output), 0) << output;
    // Compares the whole output, so even one additional line next to the success message fails.
    EXPECT_EQ(output, "check-data: no problems found in " + dir.path().string() + "\n");
    // The check reads the given folder without moving the game's own resource root.
    EXPECT_EQ(engine::AppPaths::Instance().ResourceRoot(), rootBefore);
}

// Each case breaks one thing in a complete game; the check names it, and nothing else.
TEST_F(CheckDataTest, EachBrokenRuleIsOneLine) {
    // `what` labels a failure, `breakIt` edits the complete set in place and `lines` is the full
    // expected output in order. Row and item numbers in the messages count from 0: StageIndex 4161
    // is row 0 and 4162 is row 1.
    const struct {
        const char* what;
        std::function<void(Files&)> breakIt;
        std::vector<std::string> lines;
    } cases[] = {
        {"no NONE unit",
         [](Files& f) { EraseRowWith(f["JsonData/UnitTableData"], "name", "NONE"); },
         {"JsonData/UnitTableData: no row for NONE, which every unit lookup falls back to"}},
        {"a unit kind without a row",
         [](Files& f) { EraseRowWith(f["JsonData/UnitTableData"], "name", "FROSTTOWER"); },
         {"JsonData/UnitTableData: no row for FROSTTOWER"}},
        {"an enemy with an ally's index",
         [](Files& f) { RowWith(f["JsonData/UnitTableData"], "name", "SKELETONPAWN")["index"] = 5; },
         {"JsonData/UnitTableData: row 29 (name \"SKELETONPAWN\"): key \"index\": 5 makes this enemy an "
          "ally"}},
        {"no NONE skill",
         [](Files& f) { EraseRowWith(f["JsonData/SkillTableData"], "Name", "NONE"); },
         {"JsonData/SkillTableData: no row for NONE, which every skill lookup falls back to"}},
        {"no HELL difficulty",
         [](Files& f) { EraseRowWith(f["JsonData/DifficultyTableData"], "StageDifficulty", "HELL"); },
         {"JsonData/DifficultyTableData: no row for HELL"}},
        {"no NONE endless row",
         [](Files& f) {
             EraseRowWith(f["JsonData/EndlessDifficultyTableData"], "endlessDifficulty", "NONE");
         },
         {"JsonData/EndlessDifficultyTableData: no row for NONE, which the lookups fall back to"}},
        {"no daily bonus row 1",
         [](Files& f) { EraseRowWith(f["JsonData/DairyBonusTableData"], "index", 1); },
         {"JsonData/DairyBonusTableData: no row with index 1, which the daily bonus falls back to"}},
        {"a story stage without its row",
         [](Files& f) { EraseRowWith(f["JsonData/StageTableData"], "StageIndex", 4300); },
         {"JsonData/StageTableData: no row for stage 4300 (world 3 stage 12)"}},
        {"a story stage without waves",
         [](Files& f) { EraseRowWith(f["JsonData/WaveTableData0"], "WaveIndex", 4170); },
         {"JsonData/WaveTableData0-4: no row with WaveIndex 4170, which story stage 4170 plays"}},
        {"wave lists of different lengths",
         [](Files& f) { RowWith(f["JsonData/WaveTableData2"], "WaveIndex", 4292)["MonLev"] = "3"; },
         {"JsonData/WaveTableData2: row 3 (WaveIndex 4292): key \"MonLev\": 1 levels for 2 enemies in "
          "\"MonName\""}},
        {"an empty wave",
         [](Files& f) {
             // Has to be a reference; a copy would leave the table in `f` unchanged.
             Json& row = RowWith(f["JsonData/WaveTableData4"], "WaveIndex", 4417);
             // All three lists are emptied together. With only MonName empty, the lengths would
             // differ as well, which is a separate problem with its own message.
             row["MonName"] = row["MonLev"] = row["SpawnDelay"] = "";
         },
         {"JsonData/WaveTableData4: row 0 (WaveIndex 4417): key \"MonName\": no enemies"}},
        {"a tower in an endless wave",
         [](Files& f) {
             // MUMMY is item 0 and is accepted, so the message has to point at item 1.
             RowWith(f["JsonData/WaveTableData1"], "WaveIndex", 4226)["MonName"] = "MUMMY,CANNONTOWER";
         },
         {"JsonData/WaveTableData1: row 1 (WaveIndex 4226): key \"MonName\": item 1 is CANNONTOWER, but "
          "endless NONE "
          "phase 13 plays it, which takes only SKELETONPAWN to UNDEADKING"}},
        {"endless phases past the story stages",
         [](Files& f) {
             // endPhase itself is played, so 61 adds phases 60 and 61, with two lines for each.
             // The numbers in these messages fit stage = 4161 + 64 * (phase / 12) + phase % 12:
             // phase 13 gives 4161 + 64 + 1 = 4226, phase 59 gives 4428, and phase 60 gives 4161 +
             // 320 = 4481, the endless row.
             RowWith(f["JsonData/EndlessDifficultyTableData"], "endlessDifficulty", "HARD")["endPhase"] = 61;
         },
         {"JsonData/EndlessDifficultyTableData: row 2 (endlessDifficulty \"HARD\"): key \"endPhase\": "
          "endless HARD phase "
          "60 plays stage 4481, which is the endless row, not a story stage, in JsonData/StageTableData",
          "JsonData/WaveTableData0-4: no row with WaveIndex 4481, which endless HARD phase 60 plays",
          "JsonData/EndlessDifficultyTableData: row 2 (endlessDifficulty \"HARD\"): key \"endPhase\": "
          "endless HARD phase "
          "61 plays stage 4482, which has no row in JsonData/StageTableData",
          "JsonData/WaveTableData0-4: no row with WaveIndex 4482, which endless HARD phase 61 plays"}},
        {"boss lists of different lengths",
         [](Files& f) { RowWith(f["JsonData/StageTableData"], "StageIndex", 4161)["BossLv"] = "5,6"; },
         {"JsonData/StageTableData: row 0 (StageIndex 4161): key \"BossLv\": 2 levels for 1 bosses in "
          "\"Boss\""}},
        {"a boss at 100 percent",
         [](Files& f) { RowWith(f["JsonData/StageTableData"], "StageIndex", 4162)["BossSpawnPerHp"] = 100; },
         {"JsonData/StageTableData: row 1 (StageIndex 4162): key \"BossSpawnPerHp\": item 0 is 100, not a "
          "percentage "
          "from 0 to 99"}},
        {"a star paid in an unknown currency",
         [](Files& f) {
             // Still three items, so only the name of the middle one is wrong.
             RowWith(f["JsonData/StageTableData"], "StageIndex", 4163)["StarRewardType"] = "COIN,GOLD,JEWEL";
         },
         {"JsonData/StageTableData: row 2 (StageIndex 4163): key \"StarRewardType\": item 1 is \"GOLD\", not "
          "\"COIN\" or "
          "\"JEWEL\""}},
        {"a price the shop reaches",
         [](Files& f) { EraseRowWith(f["JsonData/PriceTableData"], "Index", 94); },
         {"JsonData/PriceTableData: no row with Index 94 (level 30 of price curve SPECIAL)"}},
        {"base level 7",
         [](Files& f) { EraseRowWith(f["JsonData/BaseTableData"], "BaseIndex", 7); },
         {"JsonData/BaseTableData: no row for base level 7"}},
        {"recharge level 4",
         [](Files& f) { EraseRowWith(f["JsonData/RechargeTableData"], "RechargeIndex", 4); },
         {"JsonData/RechargeTableData: no row for recharge level 4"}},
        {"bonus abilities out of order",
         [](Files& f) {
             // The swap puts two rows in the wrong place, yet one line is expected: the first row
             // out of order, row 2, is named and row 3 is not.
             std::swap(f["JsonData/BonusAbilityTableData"][2], f["JsonData/BonusAbilityTableData"][3]);
         },
         {"JsonData/BonusAbilityTableData: row 2 (abilityType \"HP_UP_1\"): key \"abilityType\": expected "
          "ATK_UP_3 "
          "here: the rows go in eBonusAbility order from ATK_UP_1 to SHOCK_3"}},
        {"a bonus ability missing",
         [](Files& f) { EraseRowWith(f["JsonData/BonusAbilityTableData"], "abilityType", "SHOCK_3"); },
         {"JsonData/BonusAbilityTableData: 19 rows for the 20 abilities ATK_UP_1 to SHOCK_3"}},
        {"no rewarded advert row",
         [](Files& f) {
             // The row stays and only its name changes, which shows that the advert's row is
             // looked up by itemName and not by index.
             RowWith(f["JsonData/CoinJewelShopTableData"], "index", 2)["itemName"] = "jewel_30_ads";
         },
         {"JsonData/CoinJewelShopTableData: no row with itemName \"jewel_20_ads\", which the rewarded advert "
          "pays"}},
        {"a bad row stops its table",
         [](Files& f) { RowWith(f["JsonData/BaseTableData"], "BaseIndex", 3)["BaseHp"] = "lots"; },
         {"JsonData/BaseTableData: row 2 (BaseIndex 3): key \"BaseHp\": expected an int, got \"lots\""}},
        {"a text missing in one language",
         [](Files& f) { EraseRowWith(f["LocalTxt/fr/TextData"], "IDX", 3); },
         {"LocalTxt/fr/TextData: UnitNameText 3 (IDX 3): missing (display name of ARCHER)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Built anew for each case, so that the damage of one case does not add to the next.
        Files files = CompleteGame();
        c.breakIt(files);
        // A folder for this case alone, used instead of the fixture's `dir`, so files left by an
        // earlier case cannot be read.
        const tf::TempDir broken;
        tf::WriteResources(broken.path(), files);
        std::ostringstream out;
        EXPECT_EQ(CheckData::Run(broken.path(), out), 1);
        // Compares the complete list, so a missing, additional or reordered line fails. As an
        // EXPECT it lets the remaining cases run.
        EXPECT_EQ(Lines(out.str()), c.lines);
    }
}

// Four files are spoiled in three ways: two are missing, one has a syntax error and one holds a
// number that does not fit. One unreadable file must not keep the others from being reported.
TEST_F(CheckDataTest, UnreadableFilesAreProblemsToo) {
    Files files = CompleteGame();
    files.erase("LocalTxt/vi/TextData");
    files.erase("JsonData/WaveTableData4");
    tf::WriteResources(dir.path(), files);
    tf::WriteText(dir.path() / "LocalTxt/de/TextData.json",
                  "[{\"IDX\": 1, \"Text\": \"x\"},\n{\"IDX\": 2 \"Text\": \"y\"}]");
    // Correct JSON syntax, but 1e999 is beyond the range of a double. The number starts at column
    // 10, which is the column expected below.
    tf::WriteText(dir.path() / "LocalTxt/it/TextData.json", "[{\"IDX\": 1e999, \"Text\": \"x\"}]");
    std::string output;
    EXPECT_EQ(Run(output), 1);
    const std::vector<std::string> lines = Lines(output);
    // Must be an ASSERT, since the checks below index lines[0] to lines[3].
    ASSERT_EQ(lines.size(), 4u) << output;
    // The wave table is only partly there, so its checks are left out rather than repeated per stage.
    EXPECT_EQ(lines[0].rfind("JsonData/WaveTableData4: resource not found", 0), 0u) << lines[0];
    // rfind from position 0 can match only at the very start, so a result of 0 means the line
    // begins with this text. The rest of the parser's wording is left open.
    EXPECT_EQ(lines[1].rfind("LocalTxt/de/TextData: malformed JSON", 0), 0u) << lines[1];
    EXPECT_NE(lines[1].find("at line 2, column "), std::string::npos) << lines[1];
    EXPECT_EQ(lines[2].rfind("LocalTxt/it/TextData: malformed JSON", 0), 0u) << lines[2];
    EXPECT_NE(lines[2].find("at line 1, column 10: number overflow parsing '1e999'"), std::string::npos)
        << lines[2];
    EXPECT_EQ(lines[3].rfind("LocalTxt/vi/TextData: resource not found", 0), 0u) << lines[3];
}

// A sheet the simulator reads without its shapes is still read whole here, so a damaged shape or colour
// is named with its sheet, sprite and shape before anyone plays it.
TEST_F(CheckDataTest, DamagedSpriteSheetsAreNamed) {
    tf::WriteResources(dir.path(), CompleteGame());
    // A sound sheet that must not add a line: four sheets are written and three problems expected.
    tf::WriteText(
        dir.path() / "MultipleSprite/Good.json",
        R"({"sprites": [{"name": "Dot", "size": [1, 1], "shapes": [{"circle": [0.5, 0.5, 0.4]}]}]})");
    tf::WriteText(dir.path() / "MultipleSprite/Battle/Units.json",
                  R"({"sprites": [{"name": "Torso", "size": [1, 1], "shapes": [{"rect": [0, 0, -1, 1]}]}]})");
    // Has the same circle as the sound sheet, so the unknown palette colour is the only thing
    // wrong with it.
    tf::WriteText(
        dir.path() / "MultipleSprite/Lobby/Sky.json",
        R"({"sprites": [{"name": "Sun", "size": [1, 1], "shapes": [{"circle": [0.5, 0.5, 0.4], "fill": "@gold"}]}]})");
    tf::WriteText(dir.path() / "MultipleSprite/Broken.json", "{\"sprites\": [");
    std::string output;
    EXPECT_EQ(Run(output), 1);
    const std::vector<std::string> lines = Lines(output);
    // The problems are expected in path order, Battle/Units, Broken, Lobby/Sky, and not in the
    // order the sheets were written.
    ASSERT_EQ(lines.size(), 3u) << output;
    // The same lines the game would stop with, naming the sheet and its file.
    EXPECT_NE(lines[0].find("'MultipleSprite/Battle/Units'"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("Torso"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("\"rect\" must be"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("malformed JSON in resource 'MultipleSprite/Broken'"), std::string::npos)
        << lines[1];
    EXPECT_NE(lines[2].find("'MultipleSprite/Lobby/Sky'"), std::string::npos) << lines[2];
    EXPECT_NE(lines[2].find("palette has no colour \"gold\""), std::string::npos) << lines[2];
}

// Reads the resources in the source tree directly and leaves `dir` unused. A failure prints the
// problems found.
TEST_F(CheckDataTest, ShippedDataHasNoProblems) {
    const std::filesystem::path shipped = std::filesystem::path(LANEHOLD_SOURCE_DIR) / "resources";
    std::ostringstream out;
    EXPECT_EQ(CheckData::Run(shipped, out), 0) << out.str();
}

// The shipped resources, copied and broken in one place: the check names the place.
TEST_F(CheckDataTest, BrokenCopyOfTheShippedDataIsNamed) {
    const std::filesystem::path shipped = std::filesystem::path(LANEHOLD_SOURCE_DIR) / "resources";
    std::filesystem::copy(shipped / "JsonData", dir.path() / "JsonData",
                          std::filesystem::copy_options::recursive);
    // recursive is needed because each language has its own subfolder, as in LocalTxt/fr/TextData.
    std::filesystem::copy(shipped / "LocalTxt", dir.path() / "LocalTxt",
                          std::filesystem::copy_options::recursive);
    const std::filesystem::path units = dir.path() / "JsonData/UnitTableData.json";
    Json rows;
    {
        // The inner scope closes the file before WriteText replaces it below.
        std::ifstream in(units);
        rows = Json::parse(in);
    }
    EraseRowWith(rows, "name", "NONE");
    tf::WriteText(units, rows.dump(1));

    std::string output;
    EXPECT_EQ(Run(output), 1);
    const std::vector<std::string> lines = Lines(output);
    // Looks for the one line instead of comparing the whole output, so further lines would not
    // fail this test.
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "JsonData/UnitTableData: no row for NONE, which every unit lookup falls back to"),
              lines.end())
        << output;
}
