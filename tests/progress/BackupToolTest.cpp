/*
 * Runs the backup command line inside the test process against a SQLite store in a temporary
 * directory. The tests play a record into the store, export or import it, and compare the complete
 * store contents before and after. The game and the tool work on the same file in turn, so the
 * tests scope their store objects to close them before the tool runs. The last test kills a child
 * process during repeated imports and checks that the store holds one of two known records whole.
 */
#include "progress/BackupTool.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/core/AppPaths.h"
#include "engine/storage/SqliteKeyValueStore.h"
#include "progress/CloudSave.h"
#include "progress/SaveTool.h"
#include "progress/UserMain.h"
#include "services/CloudBlob.h"
#include "tests/common/CrashLoop.h"
#include "tests/common/TempDir.h"
#include "tests/progress/ProgressFixture.h"

namespace {

using lhtest::Json;

class BackupToolTest : public lhtest::ProgressTest {
  protected:
    void TearDown() override {
        ProgressTest::TearDown();
        // The path settings are static and outlive the test, so they are reset to keep this
        // temporary directory from reaching the next one.
        engine::AppPaths::ResetForTests();
    }
    struct Outcome {
        int code;
        std::string out;
        std::string err;
    };
    // Takes the arguments by value, because the data directory is appended to them; even a call
    // with too few operands therefore still names this test's store.
    Outcome Run(std::vector<std::string> args) {
        args.push_back("--data-dir");
        args.push_back(dir.Path().string());
        std::ostringstream out;
        std::ostringstream err;
        const int code = BackupTool::Run(args, out, err);
        return {code, out.str(), err.str()};
    }
    std::filesystem::path StoreFile() const { return dir / engine::SqliteKeyValueStore::kFileName; }
    static std::string ReadText(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // The game's start-up on `disk`, with the shipped keys the tool uses.
    UserMain& StartOn(engine::KeyValueStore& disk) {
        // Drops the player held in memory first, so everything read afterwards comes from `disk`.
        // The store has to be attached before the set_ and update_ calls load from it.
        UserMain::releasePlayerData();
        UserMain& user = UserMain::Instance();
        user.attachStore(disk);
        user.set_UnitData();
        user.set_SkillData();
        user.update_userData();
        return user;
    }
    // A player on the tool's store with the shipped keys: `coins` coins and a unit of `level`.
    void PlayOn(engine::KeyValueStore& disk, std::int64_t coins, std::int32_t level) {
        UserMain& user = StartOn(disk);
        // updateUserGoods takes a change, not a balance. Subtracting the current coins lands on
        // the wanted total: from 200 coins, a target of 1234 adds 1034.
        user.updateUserGoods(ePointType::COIN, coins - user.playerPoint(ePointType::COIN));
        user.updateDicUserUnit(UnitData(eUnitName::PEASANT, level, UnitData::Slots{}));
        // Keeps the stars between 1 and 3 while varying them with the level: level 7 gives 7 % 3 +
        // 1 = 2 and level 2 gives 3.
        user.set_StageStarNum(eDungeonType::NORMAL, 4161, level % 3 + 1);
        // The player is let go here because the caller's store may close right after, and UserMain
        // would outlive it.
        UserMain::releasePlayerData();
    }

    lhtest::TempDir dir{"lanehold-backup-tool"};
};

TEST_F(BackupToolTest, ExportThenImportBringsTheRecordBackAndTheBlobIsTheGamesOwn) {
    std::map<std::string, std::string> exported;
    {
        engine::SqliteKeyValueStore disk(StoreFile());
        PlayOn(disk, 1234, 7);
        exported = lhtest::StoreContents(disk);
    }
    const std::filesystem::path file = dir / "backup.txt";
    const Outcome out = Run({"export-backup", file.string()});
    ASSERT_EQ(out.code, SaveTool::kExitOk) << out.err;
    const std::string blob = ReadText(file);
    // The game's backup of the same record, made the same day, is the same text.
    {
        engine::SqliteKeyValueStore disk(StoreFile());
        // StartOn loads the record back from the file, so the blob is compared with what the game
        // itself would encode after a restart.
        EXPECT_EQ(blob, CloudSave::EncodeSnapshot(StartOn(disk).get_AllGameData()));
        UserMain::releasePlayerData();
        // Overwrites the record with other coins, level and stars. The check after it makes sure
        // the import has something to undo.
        PlayOn(disk, 99, 2);
        ASSERT_NE(lhtest::StoreContents(disk), exported);
    }
    const Outcome in = Run({"import-backup", file.string()});
    ASSERT_EQ(in.code, SaveTool::kExitOk) << in.err;
    engine::SqliteKeyValueStore disk(StoreFile());
    // Compares the full key and value map, so a stray key left by the second player would fail as
    // well.
    EXPECT_EQ(lhtest::StoreContents(disk), exported);
}

TEST_F(BackupToolTest, ABadFileIsRefusedWithOneLineAndNothingChanges) {
    {
        engine::SqliteKeyValueStore disk(StoreFile());
        PlayOn(disk, 500, 4);
    }
    Json record = Json::object();
    // Valid JSON with a text where the level number belongs: it gets through the decoding and has
    // to be refused for the shape of the unit list.
    record["UnitList"] = Json::parse(R"([{"UnitName":"PEASANT","UnitLv":"high"}])");
    struct Case {
        const char* name;
        std::string content;
        int code;
        const char* reason;
    };
    // The cases reach different stages of reading, from Base64 down to the fields of the record.
    // Refused content ends with kExitProblems, while a file that cannot be read ends with
    // kExitFailure.
    const std::vector<Case> cases = {
        {"empty", "", SaveTool::kExitProblems, "the record ends inside the header"},
        {"text", "aGVsbG8gd29ybGQh", SaveTool::kExitProblems, "serialisation header"},
        {"blank", "hello world!", SaveTool::kExitProblems, "not Base64"},
        {"cut", "AAEAAAD/////AQAAAAAAAAAGAQAAAARBOnt9", SaveTool::kExitProblems,
         "ends inside the message end"},
        {"foreign", CloudBlob::Encode("{}", "A"), SaveTool::kExitProblems, "LH_GameData:"},
        {"shape", CloudBlob::Encode(record.dump()), SaveTool::kExitProblems, "UnitList"},
        {"missing", "", SaveTool::kExitFailure, "cannot read"},
    };
    // Called on the spot so that the store closes again before the first import opens the same
    // file.
    const auto before = [&] {
        engine::SqliteKeyValueStore disk(StoreFile());
        return lhtest::StoreContents(disk);
    }();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path file = dir / c.name;
        // The temporary stream closes at the end of this statement, so the content is on disk
        // before the tool reads it. The "missing" case writes nothing on purpose.
        if (std::string_view(c.name) != "missing") std::ofstream(file, std::ios::binary) << c.content;
        const Outcome result = Run({"import-backup", file.string()});
        EXPECT_EQ(result.code, c.code);
        EXPECT_NE(result.err.find(c.reason), std::string::npos) << result.err;
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
        EXPECT_NE(result.err.find(file.string()), std::string::npos) << "names the file: " << result.err;
        engine::SqliteKeyValueStore disk(StoreFile());
        EXPECT_EQ(lhtest::StoreContents(disk), before);
    }
    // Arguments.
    EXPECT_EQ(Run({"import-backup"}).code, SaveTool::kExitFailure);
    EXPECT_EQ(Run({"export-backup", "a", "b"}).code, SaveTool::kExitFailure);
    // The command is found even behind an option and its value; "show" is not one of this tool's
    // commands.
    EXPECT_TRUE(BackupTool::Handles({"--data-dir", "x", "export-backup", "f"}));
    EXPECT_FALSE(BackupTool::Handles({"show"}));
}

TEST_F(BackupToolTest, ExportWithoutARecordSaysSo) {
    { engine::SqliteKeyValueStore disk(StoreFile()); }
    // The block above leaves a store file without a player, so the refusal is about the record and
    // not about a missing store.
    const Outcome out = Run({"export-backup", (dir / "b").string()});
    EXPECT_EQ(out.code, SaveTool::kExitProblems);
    EXPECT_NE(out.err.find("no player record"), std::string::npos) << out.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "b"));
}

// An import killed at any moment leaves the record wholly as it was or wholly the backup's.
TEST_F(BackupToolTest, AnImportKilledAtRandomLeavesTheOldOrTheNewRecord) {
    const std::filesystem::path blobs[2] = {dir / "a.txt", dir / "b.txt"};
    std::map<std::string, std::string> states[2];
    {
        engine::SqliteKeyValueStore disk(StoreFile());
        for (int i = 0; i < 2; ++i) {
            // The two records differ in every value PlayOn sets: 1000 coins, level 3 and 1 star
            // against 1777 coins, level 13 and 2 stars.
            PlayOn(disk, 1000 + 777 * i, 3 + 10 * i);
            states[i] = lhtest::StoreContents(disk);
            const Aes128Storage aes(disk, Aes128Storage::LoadKeys());
            std::ofstream(blobs[i], std::ios::binary)
                << CloudSave::EncodeSnapshot(CloudSave::SnapshotFromStore(disk, aes, now));
        }
    }
    ASSERT_NE(states[0], states[1]);
    const Aes128Storage::KeyTexts keys = Aes128Storage::LoadKeys();
    // The child imports the other backup again and again, starting from the one the store holds.
    int current = 1;
    const auto work = [&](lhtest::CrashLoop::Progress& progress) {
        engine::SqliteKeyValueStore disk(StoreFile());
        // The child toggles its own copy; `current` is moved on by the check alone, once it has
        // seen the store.
        int holds = current;
        std::ostringstream sink;
        while (true) {
            holds = 1 - holds;
            if (BackupTool::Import(disk, keys, blobs[holds], sink, sink) != SaveTool::kExitOk)
                throw std::runtime_error(sink.str());
            // Reported after the import has returned, so a kill in between leaves the store one
            // import ahead of the count.
            progress.Acknowledge();
        }
    };
    int checked = 0;
    const auto check = [&](int round, std::uint64_t acknowledged) {
        engine::SqliteKeyValueStore disk(StoreFile());
        const auto contents = lhtest::StoreContents(disk);
        // After n imports the store holds the state n toggles on, or one more if the kill came late.
        const int afterAcknowledged = (current + static_cast<int>(acknowledged % 2)) % 2;
        for (const int candidate : {afterAcknowledged, 1 - afterAcknowledged}) {
            if (contents == states[candidate]) {
                // The next round starts from the record found here; a wrong value would make its
                // child import the backup the store already holds.
                current = candidate;
                ++checked;
                return;
            }
        }
        FAIL() << "round " << round << ": the store holds neither record whole";
    };
    lhtest::CrashLoopOptions options;
    options.kills = 120;
    options.minDelay = std::chrono::microseconds(1000);
    options.maxDelay = std::chrono::microseconds(20000);
    // On a slow machine the time budget can end the run before 120 kills, which is why the check
    // below asks for 60.
    options.budget = std::chrono::milliseconds(20000);
    const lhtest::CrashLoopReport report = lhtest::CrashLoop::Run(options, work, check);
    std::printf("import crash loop: %d kills (%d before a first import), %llu imports, %d checked\n",
                report.kills, report.killsBeforeFirstStep, static_cast<unsigned long long>(report.steps),
                checked);
    EXPECT_EQ(report.failedChildren, 0);
    EXPECT_GE(report.kills, 60);
    EXPECT_EQ(checked, report.kills + report.finishedEarly);
    // Kills that land before the first import prove little, so at least half of them must come
    // after one.
    EXPECT_GE(report.kills - report.killsBeforeFirstStep, report.kills / 2) << "too few kills hit an import";
}

}  // namespace
