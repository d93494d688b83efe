/*
 * Runs the save tool's commands in process, with an argument list and two string streams, and
 * checks the exit code, the printed text and the SQLite file they leave in a temporary folder.
 * Most tests write a record with init, open the store directly to plant or remove values, then run
 * show or check on the result. Each direct opening sits in its own block, so the connection is
 * closed before the next command opens the same file. Snapshots of the contents or of the raw
 * bytes, taken before and after a command, show that it wrote nothing it should not.
 */
#include "progress/SaveTool.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "data/TableDataManager.h"
#include "engine/core/AppPaths.h"
#include "engine/storage/SqliteKeyValueStore.h"
#include "progress/UserMain.h"
#include "tests/common/TempDir.h"
#include "tests/progress/ProgressFixture.h"

namespace {

using lhtest::Json;

class SaveToolTest : public ::testing::Test {
  protected:
    // AppPaths is reset through a static call, so its state does not belong to the fixture object;
    // without the reset a folder chosen by one test could reach the next one in the same process.
    void TearDown() override { engine::AppPaths::ResetForTests(); }

    struct Outcome {
        int code;
        std::string out;
        std::string err;
    };
    // The list is taken by value because the data folder is appended to it, behind the command and
    // its own arguments. Each test that goes through here therefore works in its temporary folder.
    // Tests of incomplete argument lists have to call SaveTool::Run themselves, since these two
    // extra arguments would change the case.
    Outcome Run(std::vector<std::string> args) {
        args.push_back("--data-dir");
        args.push_back(dir.Path().string());
        std::ostringstream out;
        std::ostringstream err;
        const int code = SaveTool::Run(args, out, err);
        return {code, out.str(), err.str()};
    }
    // Only builds the path. The file comes into being when init runs or a test opens a
    // SqliteKeyValueStore on it, which lets tests check that it does not exist.
    std::filesystem::path File() const { return dir / engine::SqliteKeyValueStore::kFileName; }
    // Opens the store the tool uses; the connection is closed again before the next command.
    std::map<std::string, std::string> Contents() {
        engine::SqliteKeyValueStore store(File());
        return lhtest::StoreContents(store);
    }
    // A test that plants or deletes an enciphered value must work out the stored key name with the
    // same texts as the tool, or the tool would not find the entry under the name it looks for.
    Aes128Storage::KeyTexts ShippedKeys() { return Aes128Storage::LoadKeys(); }

    // GoogleTest makes a new fixture object for each test, so every test begins with a folder of
    // its own.
    lhtest::TempDir dir{"lanehold-save-tool"};
};

TEST_F(SaveToolTest, InitWritesANewPlayerThatShowAndCheckRead) {
    const Outcome init = Run({"init"});
    ASSERT_EQ(init.code, SaveTool::kExitOk) << init.err;

    const Outcome show = Run({"show"});
    ASSERT_EQ(show.code, SaveTool::kExitOk) << show.err;
    const Json shown = Json::parse(show.out);
    // The enciphered values are shown deciphered, under their key names in the clear.
    EXPECT_EQ(
        shown["UserInfo"],
        Json::parse(R"({"StageList":[0,0,0],"BaseLev":1,"RechargeLev":1,"BestScore":[0,0,0],)"
                    R"("UnlockUnitList":["PEASANT"],"UnlockSkillList":["WHIRLWIND"],"DairyBonusIndex":0})"));
    EXPECT_EQ(shown["UserGoods"], Json::parse(R"({"MoneyList":{"1":0,"2":200}})"));
    EXPECT_EQ(shown["UnitList"][0]["UnitName"], "PEASANT");
    EXPECT_EQ(shown["PartyUnitList"], Json::parse(R"(["PEASANT","NONE","NONE","NONE","NONE","NONE"])"));
    // The count catches a value that init writes, or show prints, beyond the six expected, which
    // the single comparisons above would miss.
    EXPECT_EQ(shown.size(), 6u);

    const Outcome check = Run({"check"});
    EXPECT_EQ(check.code, SaveTool::kExitOk) << check.out;

    // The game starts on it as on its own first start.
    {
        engine::SqliteKeyValueStore store(File());
        // UserMain is one object for the whole process, so what an earlier test left in it is
        // dropped before this store is attached.
        UserMain::releasePlayerData();
        lhtest::LoadFixtureTables();
        UserMain& user = UserMain::Instance();
        user.attachStore(store);
        // Taken after attaching and before the start-up reading. If init had left out or misspelt
        // a value that the game then fills in or rewrites, the contents would differ from this
        // snapshot afterwards.
        const auto before = lhtest::StoreContents(store);
        user.set_UnitData();
        user.set_SkillData();
        user.update_userData();
        EXPECT_EQ(lhtest::StoreContents(store), before);
        EXPECT_EQ(user.playerPoint(ePointType::COIN), 200);
        // The player's record was attached to the store declared in this block, so it is released
        // while that store still exists.
        UserMain::releasePlayerData();
        TableDataManager::releaseTableData();
    }
}

// One key alone must be enough for a refusal, even with an empty list as its value. UserGoods is
// planted under its plain name, although init writes it enciphered, so a plain value counts as
// part of a record too. LanguageCode lies beside it as a setting, and the comparison of the
// contents shows that a refusal changes neither.
TEST_F(SaveToolTest, InitRefusesAStoreThatHoldsAnyPartOfARecord) {
    for (const char* key : {"StageStarNum", "UnitList", "UserGoods"}) {
        SCOPED_TRACE(key);
        // Starts each round without the key of the round before, which would otherwise cause the
        // refusal by itself.
        std::filesystem::remove(File());
        {
            engine::SqliteKeyValueStore store(File());
            store.SetInt("LanguageCode", 3);
            store.SetString(key, "[]");
        }
        const auto before = Contents();
        const Outcome init = Run({"init"});
        EXPECT_EQ(init.code, SaveTool::kExitProblems);
        EXPECT_NE(init.err.find("already holds a player's record"), std::string::npos) << init.err;
        EXPECT_EQ(Contents(), before);
    }
}

// The sound switches and the language are stored before any player exists (the title screen writes
// them); init writes the new player beside them.
TEST_F(SaveToolTest, InitWritesANewPlayerBesideTheSettings) {
    {
        engine::SqliteKeyValueStore store(File());
        store.SetInt("SoundBGMKey", 0);
        store.SetInt("SoundEffectKey", 1);
    }
    const Outcome init = Run({"init"});
    ASSERT_EQ(init.code, SaveTool::kExitOk) << init.err;
    const auto contents = Contents();
    EXPECT_EQ(contents.at("SoundBGMKey"), "0");
    EXPECT_EQ(contents.at("SoundEffectKey"), "1");
    EXPECT_EQ(Run({"check"}).code, SaveTool::kExitOk);
}

// Plants four different kinds of damage in an otherwise good record: a value that does not
// decipher, a number out of range, an unknown name and an impossible date. One run has to report
// them all, so check must go on after its first finding.
TEST_F(SaveToolTest, CheckListsEveryValueThatDoesNotReadBack) {
    ASSERT_EQ(Run({"init"}).code, SaveTool::kExitOk);
    {
        engine::SqliteKeyValueStore store(File());
        Aes128Storage aes(store, ShippedKeys());
        // The key is the right enciphered one and only the value is bad, so the entry is found and
        // then fails to decode, rather than being reported as missing.
        store.SetString(aes.EncipheredKey("UserGoods"), "AAAA");
        // Level 31 is one above the highest accepted level, 30, and so tests the edge of the
        // range.
        store.SetString("UnitList", R"([{"UnitName":"PEASANT","UnitLv":31,"BonusAbility":"NONE"}])");
        store.SetString("PartyUnitList", R"(["PEASANT","KNIGHTT"])");
        // The text has the right form, but February 2024 ends on the 29th, so only a check of the
        // calendar can reject it.
        store.SetString("DairyBonusTime", "2024-02-30 10:00:00");
    }
    const auto before = Contents();
    const Outcome check = Run({"check"});
    EXPECT_EQ(check.code, SaveTool::kExitProblems);
    std::vector<std::string> lines;
    std::istringstream in(check.out);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    // One line for each planted fault and none for the untouched values. This is an ASSERT because
    // the lines are indexed below, and their order is part of what is tested.
    ASSERT_EQ(lines.size(), 4u) << check.out;
    EXPECT_NE(lines[0].find("\"UserGoods\" does not decode"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("\"UnitList\""), std::string::npos) << lines[1];
    EXPECT_NE(lines[1].find("31 is outside 0 to 30"), std::string::npos) << lines[1];
    // A name the game does not know: the game reads on, the tool reports it.
    EXPECT_NE(lines[2].find("\"KNIGHTT\" is not a name of eUnitName"), std::string::npos) << lines[2];
    EXPECT_NE(lines[3].find("\"DairyBonusTime\""), std::string::npos) << lines[3];

    const Outcome show = Run({"show"});
    EXPECT_EQ(show.code, SaveTool::kExitProblems);
    // A value that cannot be deciphered keeps its place in the JSON, wrapped in an object with the
    // raw stored text, so the output still parses.
    EXPECT_EQ(Json::parse(show.out)["UserGoods"], Json::parse(R"({"undecodable":"AAAA"})"));
    EXPECT_NE(show.err.find("\"UserGoods\""), std::string::npos) << show.err;
    EXPECT_EQ(Contents(), before) << "show and check never write";
}

// The same name can be stored twice, once enciphered and once plain. The enciphered value, with
// 200 coins, keeps the bare name in the output, and the plain one, with 7, gets the suffix, so
// neither hides the other.
TEST_F(SaveToolTest, ShowListsPlainValuesOfEarlierVersionsBesideTheEnciphered) {
    ASSERT_EQ(Run({"init"}).code, SaveTool::kExitOk);
    {
        engine::SqliteKeyValueStore store(File());
        store.SetString("UserGoods", R"({"MoneyList":{"1":5,"2":7}})");
        store.SetInt("LanguageCode", 2);
        store.SetString("DairyBonusTime", "2024-03-10 12:00:00");
    }
    const Outcome show = Run({"show"});
    ASSERT_EQ(show.code, SaveTool::kExitOk) << show.err;
    const Json shown = Json::parse(show.out);
    EXPECT_EQ(shown["UserGoods"], Json::parse(R"({"MoneyList":{"1":0,"2":200}})"));
    EXPECT_EQ(shown["UserGoods (plain)"], Json::parse(R"({"MoneyList":{"1":5,"2":7}})"));
    EXPECT_EQ(shown["LanguageCode"], 2);
    EXPECT_EQ(shown["DairyBonusTime"], "2024-03-10 12:00:00");
}

// Opening a SqliteKeyValueStore on a path that does not exist creates the file, so the reading
// commands have to look for it first. The last check fails if one of them opens it regardless.
TEST_F(SaveToolTest, ReadingCommandsDoNotCreateAStore) {
    for (const char* command : {"show", "check"}) {
        const Outcome outcome = Run({command});
        EXPECT_EQ(outcome.code, SaveTool::kExitProblems) << command;
        EXPECT_NE(outcome.err.find("there is no save store at"), std::string::npos) << outcome.err;
        EXPECT_FALSE(std::filesystem::exists(File())) << command;
    }
}

// Every file of the folder with its size and a digest of its bytes, but SQLite's shared-memory index
// (-shm), which readers of a log rebuild and which holds nothing of the store.
std::map<std::string, std::string> FolderBytes(const std::filesystem::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.ends_with("-shm")) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        // Braces are used because the same line with parentheses would declare a function. The
        // stream is binary, so no byte is translated on the way.
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        // std::hash promises equal results only within one run of the program, which is enough
        // here since digests are compared only with others from the same test.
        files[name] = std::to_string(bytes.size()) + " bytes, digest " +
                      std::to_string(std::hash<std::string>{}(bytes));
    }
    return files;
}

// A crash leaves the last writes in the write-ahead log beside the file; show and check read them there
// and leave both files exactly as they were.
TEST_F(SaveToolTest, ShowAndCheckLeaveEveryByteOfTheStoreAndItsLog) {
    for (const bool withLog : {false, true}) {
        SCOPED_TRACE(withLog ? "with a write-ahead log" : "closed");
        // Both rounds share one folder, so it is emptied as a whole; a log left beside a new
        // database would spoil the round.
        std::filesystem::remove_all(dir.Path());
        std::filesystem::create_directories(dir.Path());
        ASSERT_EQ(Run({"init"}).code, SaveTool::kExitOk);
        // The writer works in a second folder, so that its open connection and its own files stay
        // out of the folder whose bytes are compared.
        lhtest::TempDir other("lanehold-save-writer");
        if (withLog) {
            // The writer stays open while its files are copied: the copy is what a crash leaves.
            std::filesystem::copy_file(File(), other / "prefs.sqlite3");
            engine::SqliteKeyValueStore writer(other / "prefs.sqlite3");
            writer.SetInt("LanguageCode", 4);
            // SQLite normally folds the log into the database and deletes it when the last
            // connection closes, so the copies below must be made while the writer is still open.
            ASSERT_TRUE(std::filesystem::exists(other / "prefs.sqlite3-wal"));
            // copy_file without options fails if the target exists, so the file from init has to
            // go first.
            std::filesystem::remove(File());
            std::filesystem::copy_file(other / "prefs.sqlite3", File());
            std::filesystem::copy_file(other / "prefs.sqlite3-wal", dir / "prefs.sqlite3-wal");
        }
        const auto before = FolderBytes(dir.Path());
        ASSERT_EQ(before.count("prefs.sqlite3-wal"), withLog ? 1u : 0u);
        const Outcome show = Run({"show"});
        EXPECT_EQ(show.code, SaveTool::kExitOk) << show.err;
        // LanguageCode was set only through the writer whose log was copied, so finding it shows
        // that show read the log and not just the main file.
        EXPECT_EQ(Json::parse(show.out).contains("LanguageCode"), withLog);
        EXPECT_EQ(FolderBytes(dir.Path()), before);
        const Outcome check = Run({"check"});
        EXPECT_EQ(check.code, SaveTool::kExitOk) << check.out;
        EXPECT_EQ(FolderBytes(dir.Path()), before);
    }
}

TEST_F(SaveToolTest, AnotherProgramsDatabaseIsNotASaveStoreAndStaysAsItWas) {
    {
        // Made with SQLite directly, this is a valid database without the store's own table. The
        // tool must therefore judge by the contents, as opening the file succeeds.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(File().c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE notes(text); INSERT INTO notes VALUES('hello');", nullptr,
                               nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }
    const auto before = FolderBytes(dir.Path());
    for (const char* command : {"show", "check"}) {
        const Outcome outcome = Run({command});
        EXPECT_EQ(outcome.code, SaveTool::kExitProblems) << command;
        EXPECT_NE(outcome.err.find("not a save store"), std::string::npos) << outcome.err;
        EXPECT_EQ(outcome.out, "") << command;
        // No prefs table, no switch to another journal: the file keeps every byte.
        EXPECT_EQ(FolderBytes(dir.Path()), before) << command;
    }
}

TEST_F(SaveToolTest, AStoreWithOnlyTheSettingsHoldsNoPlayerRecord) {
    {
        engine::SqliteKeyValueStore store(File());
        store.SetInt("SoundBGMKey", 1);
        store.SetInt("SoundEffectKey", 0);
    }
    const Outcome check = Run({"check"});
    EXPECT_EQ(check.code, SaveTool::kExitProblems);
    // The finding is the result of check and goes to its output, while show keeps its output for
    // JSON and reports the same finding on the error stream. That is why the output of show can
    // still be parsed below.
    EXPECT_NE(check.out.find("no player record"), std::string::npos) << check.out;
    const Outcome show = Run({"show"});
    EXPECT_EQ(show.code, SaveTool::kExitProblems);
    EXPECT_NE(show.err.find("no player record"), std::string::npos) << show.err;
    EXPECT_EQ(Json::parse(show.out), Json::parse(R"({"SoundBGMKey":1,"SoundEffectKey":0})"));
}

// A value nested far deeper than any the game writes, and one that is not UTF-8: each is named, shown
// as text, and every other value is printed as usual.
TEST_F(SaveToolTest, ShowNamesAValueTooDeepOrNotUtf8AndPrintsTheRest) {
    ASSERT_EQ(Run({"init"}).code, SaveTool::kExitOk);
    // The brackets balance, so the text is well-formed JSON and only its depth can be the reason
    // to refuse it. A parser or printer that recurses once per level could exhaust the stack on
    // it.
    constexpr std::size_t kDepth = 150000;
    const std::string deep = std::string(kDepth, '[') + std::string(kDepth, ']');
    {
        engine::SqliteKeyValueStore store(File());
        store.SetString("Deep", deep);
        // The byte e9 announces a longer sequence but a space follows, and c0 af is an overlong
        // form that UTF-8 forbids.
        store.SetString("Broken", "caf\xe9 \xc0\xaf");
        store.SetString("Fine", R"({"a":[1,2]})");
    }
    const Outcome show = Run({"show"});
    EXPECT_EQ(show.code, SaveTool::kExitProblems);
    EXPECT_NE(show.err.find("\"Deep\" is nested deeper than 256 levels"), std::string::npos) << show.err;
    EXPECT_NE(show.err.find("\"Broken\" is not UTF-8"), std::string::npos) << show.err;
    const Json shown = Json::parse(show.out);
    EXPECT_EQ(shown["Deep"], deep);
    // Each bad byte becomes one replacement character, ef bf bd: one for e9, then the space, then
    // two for c0 and af.
    EXPECT_EQ(shown["Broken"], "caf\xef\xbf\xbd \xef\xbf\xbd\xef\xbf\xbd");
    EXPECT_EQ(shown["Fine"], Json::parse(R"({"a":[1,2]})"));
    EXPECT_EQ(shown["UnitList"][0]["UnitName"], "PEASANT");
    // Nesting within the limit is still shown as JSON.
    {
        engine::SqliteKeyValueStore store(File());
        // Both faulty values must go, or they would keep the exit code at kExitProblems.
        store.DeleteKey("Deep");
        store.DeleteKey("Broken");
        // Exactly 256 levels, the deepest nesting still accepted.
        store.SetString("Nested", std::string(256, '[') + std::string(256, ']'));
    }
    const Outcome within = Run({"show"});
    EXPECT_EQ(within.code, SaveTool::kExitOk) << within.err;
    EXPECT_TRUE(Json::parse(within.out)["Nested"].is_array());
}

// Unlike a store with nothing but settings, this one still holds the other parts of a record, so
// check must call it damaged rather than say that there is no player.
TEST_F(SaveToolTest, CheckReportsARecordWithoutThePlayersLevels) {
    ASSERT_EQ(Run({"init"}).code, SaveTool::kExitOk);
    {
        engine::SqliteKeyValueStore store(File());
        Aes128Storage aes(store, ShippedKeys());
        store.DeleteKey(aes.EncipheredKey("UserInfo"));
    }
    const Outcome check = Run({"check"});
    EXPECT_EQ(check.code, SaveTool::kExitProblems);
    EXPECT_NE(check.out.find("stored value \"UserInfo\" is missing"), std::string::npos) << check.out;
    EXPECT_NE(check.out.find("damaged"), std::string::npos) << check.out;
}

TEST_F(SaveToolTest, WrongArgumentsExplainTheUsage) {
    const std::vector<std::vector<std::string>> cases = {
        {}, {"shwo"}, {"show", "--data"}, {"show", "extra"}, {"export-backup"}, {"import-backup"}};
    // Calls SaveTool::Run directly, because the fixture's helper would add a data folder and the
    // empty list would no longer be empty.
    for (const auto& args : cases) {
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(SaveTool::Run(args, out, err), SaveTool::kExitFailure);
        EXPECT_NE(err.str().find("usage: lanehold-save"), std::string::npos) << err.str();
    }
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(SaveTool::Run({"--data-dir"}, out, err), SaveTool::kExitFailure);
    EXPECT_EQ(SaveTool::Run({"--help"}, out, err), SaveTool::kExitOk);
    const Outcome backup = Run({"export-backup", (dir / "backup.blob").string()});
    EXPECT_EQ(backup.code, SaveTool::kExitFailure);
    EXPECT_NE(backup.err.find("not built yet"), std::string::npos);
}

}  // namespace
