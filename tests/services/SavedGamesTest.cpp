/*
 * Exercises the saved-game store on real files in a temporary folder: committing and reopening,
 * settling conflicts, and refusing damaged files or bad names. Open hands out a snapshot and
 * Commit takes it back, so the store can tell whether something was written in between. The order
 * of the Open calls therefore decides whether a commit is a plain write or a conflict.
 */
#include "services/SavedGames.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/common/TempDir.h"

namespace {

using Result = SavedGames::CommitResult;

// Year, month and seconds are fixed, so the tests order their backups by day, hour and minute
// alone.
engine::DateTime At(int day, int hour, int minute) {
    return {2026, 12, day, hour, minute, 5};
}

TEST(SavedGamesTest, CommitThenOpenGivesTheDataAndTheMetadata) {
    lhtest::TempDir dir("lanehold-cloud");
    SavedGames store(dir / "cloud");
    // Opening a name that has no file yet is no error. The empty snapshot it gives is what the
    // first commit must be based on.
    SavedGames::Snapshot empty = store.Open("LH_GameData");
    EXPECT_FALSE(empty.exists);
    EXPECT_EQ(empty.data, "");

    ASSERT_EQ(store.Commit(empty, "blob-1", SavedGames::BackupMetadata(At(31, 23, 30))), Result::Written);
    const SavedGames::Snapshot first = store.Open("LH_GameData");
    ASSERT_TRUE(first.exists);
    EXPECT_EQ(first.data, "blob-1");
    // The played time is the time of day: 23:30:05 in milliseconds.
    EXPECT_EQ(first.metadata.playedTimeMs, (23 * 3600 + 30 * 60 + 5) * 1000);
    EXPECT_EQ(first.metadata.description, "Saved game at 2026-12-31 23:30:05");
    EXPECT_EQ(first.metadata.committedAt, At(31, 23, 30));
    EXPECT_EQ(first.metadata.sequence, 1u);
    // Nothing but the saved game is left in the folder.
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir / "cloud")) {
        ++files;
        EXPECT_EQ(entry.path().filename(), "LH_GameData.json");
    }
    EXPECT_EQ(files, 1);
}

TEST(SavedGamesTest, AConflictKeepsTheMostRecentCommitNotTheLongestPlayedTime) {
    lhtest::TempDir dir("lanehold-cloud");
    SavedGames store(dir.Path());
    ASSERT_EQ(store.Commit(store.Open("G"), "old", SavedGames::BackupMetadata(At(1, 8, 0))), Result::Written);

    // Two devices opened the same version; one backs up at 23:00, the other the next morning.
    const SavedGames::Snapshot morning = store.Open("G");
    // Both snapshots hold sequence 1. Whichever commits first is written plainly, and the other is
    // then out of date and has to be settled by date.
    const SavedGames::Snapshot evening = store.Open("G");
    ASSERT_EQ(store.Commit(evening, "evening", SavedGames::BackupMetadata(At(1, 23, 0))), Result::Written);
    // The next morning's backup has the shorter "played time" (08:15 of day) but is the newer one.
    EXPECT_EQ(store.Commit(morning, "next-morning", SavedGames::BackupMetadata(At(2, 8, 15))),
              Result::ConflictKeptNewer);
    EXPECT_EQ(store.Open("G").data, "next-morning");

    // A stale commit older than what is stored does not replace it.
    const SavedGames::Snapshot stale = store.Open("G");
    ASSERT_EQ(store.Commit(store.Open("G"), "later", SavedGames::BackupMetadata(At(3, 9, 0))),
              Result::Written);
    // By time of day 23:59 would beat 09:00. The stored commit wins because 3 December is later
    // than 2 December.
    EXPECT_EQ(store.Commit(stale, "earlier", SavedGames::BackupMetadata(At(2, 23, 59))),
              Result::ConflictKeptStored);
    EXPECT_EQ(store.Open("G").data, "later");
    // Old, evening, next-morning and later make four writes. The refused commit does not use up a
    // number.
    EXPECT_EQ(store.Open("G").metadata.sequence, 4u);
}

TEST(SavedGamesTest, ADamagedFileOrAForeignNameIsRefusedWithItsName) {
    lhtest::TempDir dir("lanehold-cloud");
    SavedGames store(dir.Path());
    struct Case {
        const char* content;
        const char* reason;
    };
    // Each case gets one check further than the one before: parsing, then format, then the data
    // member, then the metadata.
    const std::vector<Case> cases = {
        {"not json", "not a JSON object"},
        {R"({"format":"other","version":1})", "not a saved game of this version"},
        {R"({"format":"lanehold-saved-game","version":1,"data":5,"metadata":{}})", "member \"data\""},
        {R"({"format":"lanehold-saved-game","version":1,"data":"x","metadata":{"committedAt":"yesterday"}})",
         "metadata is damaged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        // The temporary stream closes at the end of this statement, so the content is on disk
        // before Open reads it. It also overwrites the file of the previous case.
        std::ofstream(dir / "G.json") << c.content;
        try {
            store.Open("G");
            ADD_FAILURE() << "opened";
        } catch (const SavedGames::Error& e) {
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("G.json"), std::string::npos) << e.what();
        }
    }
    // The name becomes part of the file name, so an empty one, a path or one with a space has to
    // be refused before it is used.
    for (const char* name : {"", "../escape", "a/b", "x y"})
        EXPECT_THROW(store.Open(name), SavedGames::Error) << name;
}

}  // namespace
