/*
 * Exercises the SQLite-backed key-value store on real files in a temporary folder: what it
 * persists, which files it refuses, and what is left after failed writes and killed writers. Many
 * tests write through one store in an inner block, let its destructor close the file, and then
 * examine the result through a second store, a plain SQLite connection or the raw bytes. The tests
 * for damaged or foreign files check both that a StoreError is thrown and that the contents are
 * unchanged. Failed writes and kills happen in child processes, so the limits and signals stay
 * away from the test process.
 */
#include "engine/storage/SqliteKeyValueStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/AppPaths.h"
#include "engine/storage/StoreError.h"
#include "engine/storage/StoreTransaction.h"
#include "tests/common/CrashLoop.h"
#include "tests/common/TempDir.h"

namespace {

using engine::SqliteKeyValueStore;
using engine::StoreError;
using engine::StoreTransaction;

// Returns the bytes unchanged. A file that cannot be opened gives an empty string rather than an
// error.
std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces whatever the file held. The stream is flushed and closed on return, so the next reader
// sees all the bytes.
void WriteFile(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// A second, plain connection, as the save tool or a person with the sqlite3 shell would use.
class RawDb {
  public:
    explicit RawDb(const std::filesystem::path& file) {
        // sqlite3_open creates a missing file, which is how some tests make a database that the
        // store did not create itself. A failure is recorded but does not end the test.
        if (sqlite3_open(file.c_str(), &db_) != SQLITE_OK) ADD_FAILURE() << "cannot open " << file;
    }
    ~RawDb() { sqlite3_close(db_); }
    void Exec(const char* sql) {
        char* error = nullptr;
        if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK)
            ADD_FAILURE() << sql << ": " << error;
        // SQLite allocates the message, so it has to be released with sqlite3_free, which accepts
        // null when there was no error.
        sqlite3_free(error);
    }
    // Every row of the query, columns joined with '|'.
    std::vector<std::string> Rows(const char* sql) {
        std::vector<std::string> rows;
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db_);
            // A query that cannot be prepared is recorded as a failure and yields no rows.
            return rows;
        }
        while (sqlite3_step(statement) == SQLITE_ROW) {
            std::string row;
            for (int c = 0; c < sqlite3_column_count(statement); ++c) {
                // The text belongs to the statement and is valid only until the next step or
                // finalize, so it is copied into the row straight away. It is null for an SQL
                // NULL.
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, c));
                // Only the first column goes without a separator, so the columns f, float, real
                // and 2.5 become "f|float|real|2.5".
                row += (c == 0 ? "" : "|") + std::string(text == nullptr ? "NULL" : text);
            }
            rows.push_back(row);
        }
        sqlite3_finalize(statement);
        return rows;
    }

  private:
    sqlite3* db_ = nullptr;
};

class SqliteKeyValueStoreTest : public ::testing::Test {
  protected:
    // The data folder is a process-wide setting that one of these tests changes.
    void TearDown() override { engine::AppPaths::ResetForTests(); }
    std::filesystem::path File() const { return dir_ / "prefs.sqlite3"; }

    lhtest::TempDir dir_;
};

// Save is never called, so the writes alone, followed by closing, must make the values last. Keys
// come back sorted, not in the order written, and the deleted key is missing from them.
TEST_F(SqliteKeyValueStoreTest, ValuesSurviveClosingAndReopening) {
    {
        SqliteKeyValueStore store(File());
        store.SetInt("RunAppCount", 3);
        store.SetFloat("Volume", 0.75);
        store.SetString("UnitList", "[{\"UnitName\":\"PEASANT\",\"UnitLv\":1}]");
        store.SetString("gone", "x");
        store.DeleteKey("gone");
    }
    SqliteKeyValueStore store(File());
    EXPECT_EQ(store.GetInt("RunAppCount"), 3);
    EXPECT_EQ(store.GetFloat("Volume"), 0.75);
    EXPECT_EQ(store.GetString("UnitList"), "[{\"UnitName\":\"PEASANT\",\"UnitLv\":1}]");
    EXPECT_EQ(store.Keys(), (std::vector<std::string>{"RunAppCount", "UnitList", "Volume"}));
}

TEST_F(SqliteKeyValueStoreTest, WritesTheTableToolsRead) {
    {
        SqliteKeyValueStore store(File());
        store.SetInt("i", 42);
        store.SetFloat("f", 2.5);
        store.SetString("s", "text");
    }
    RawDb raw(File());
    // SQLite keeps the text of the CREATE statement, so this pins the schema down to its spacing
    // for tools that read the table directly.
    EXPECT_EQ(raw.Rows("SELECT sql FROM sqlite_schema WHERE name = 'prefs'"),
              std::vector<std::string>{
                  "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL CHECK(type IN "
                  "('int','float','string')), value NOT NULL)"});
    // typeof shows how each value is really stored, so a number saved as text would be caught even
    // though it prints the same.
    EXPECT_EQ(raw.Rows("SELECT key, type, typeof(value), value FROM prefs ORDER BY key"),
              (std::vector<std::string>{"f|float|real|2.5", "i|int|integer|42", "s|string|text|text"}));
}

// In WAL mode a commit is appended to a log, and FULL syncs that log at each commit. Together they
// let a commit that has returned outlast a power cut.
TEST_F(SqliteKeyValueStoreTest, UsesWalAndFullSynchronousWrites) {
    SqliteKeyValueStore store(File());
    EXPECT_EQ(store.JournalMode(), "wal");
    EXPECT_EQ(store.SynchronousLevel(), 2);  // FULL
    EXPECT_EQ(store.IntegrityCheck(), "ok");
}

// Both stores are open before the write, so a store that kept a copy of the values from its
// opening would miss the 500.
TEST_F(SqliteKeyValueStoreTest, SeesWritesOfAnotherConnectionAtOnce) {
    SqliteKeyValueStore game(File());
    SqliteKeyValueStore tool(File());
    tool.SetInt("coins", 500);
    EXPECT_EQ(game.GetInt("coins"), 500);
}

TEST_F(SqliteKeyValueStoreTest, SaveFoldsTheLogIntoTheMainFile) {
    SqliteKeyValueStore store(File());
    store.SetString("UserGoods", "enciphered");
    // In WAL mode the newest pages may exist only in the file ending in -wal. The store stays open
    // during the copy, so it is Save and not closing that must have moved them.
    store.Save();
    // A copy of the main file alone, as a careless backup takes it, must hold the value.
    std::filesystem::copy_file(File(), dir_ / "copy.sqlite3");
    SqliteKeyValueStore copy(dir_ / "copy.sqlite3");
    EXPECT_EQ(copy.GetString("UserGoods"), "enciphered");
}

TEST_F(SqliteKeyValueStoreTest, CreatesMissingFoldersPrivateToTheUser) {
    const auto file = dir_ / "share" / "lanehold" / "prefs.sqlite3";
    SqliteKeyValueStore store(file);
    store.SetInt("k", 1);
    for (const auto& folder : {dir_ / "share", dir_ / "share" / "lanehold"}) {
        struct stat info {};
        ASSERT_EQ(::stat(folder.c_str(), &info), 0) << folder;
        // The mask drops the file type bits and leaves the permissions. Both folders are checked
        // because both had to be created on the way to the file.
        EXPECT_EQ(info.st_mode & 0777, 0700u) << folder;
    }
}

TEST_F(SqliteKeyValueStoreTest, DefaultFileIsInTheDataFolder) {
    // Has to come before the construction, since a store made without a path takes its folder from
    // AppPaths.
    engine::AppPaths::Instance().SetDataDir(dir_ / "data");
    SqliteKeyValueStore store;
    EXPECT_EQ(store.Path(), dir_ / "data" / "prefs.sqlite3");
    EXPECT_TRUE(std::filesystem::exists(dir_ / "data" / "prefs.sqlite3"));
}

TEST_F(SqliteKeyValueStoreTest, RefusesAFileThatIsNotADatabaseAndLeavesItAlone) {
    const std::string text(4096, 'x');
    WriteFile(File(), "Not a save at all. " + text);
    try {
        SqliteKeyValueStore store(File());
        FAIL() << "opened a text file as a store";
    } catch (const StoreError& e) {
        EXPECT_EQ(e.File(), File());
        EXPECT_NE(std::string(e.what()).find(File().string()), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("not a save database"), std::string::npos) << e.what();
    }
    EXPECT_EQ(ReadFile(File()), "Not a save at all. " + text);
    // A leftover log or journal would mean that the store had begun to write beside a file that is
    // not its own.
    EXPECT_FALSE(std::filesystem::exists(dir_ / "prefs.sqlite3-wal"));
    EXPECT_FALSE(std::filesystem::exists(dir_ / "prefs.sqlite3-journal"));
}

TEST_F(SqliteKeyValueStoreTest, RefusesACorruptedDatabaseAndLeavesItAlone) {
    {
        SqliteKeyValueStore store(File());
        // One transaction covers all 400 inserts, which avoids a separate commit for each key.
        StoreTransaction transaction(store);
        for (int i = 0; i < 400; ++i) store.SetString("key" + std::to_string(i), std::string(40, 'v'));
        transaction.Commit();
    }
    std::string bytes = ReadFile(File());
    // More than 12288 bytes means that the second page, bytes 4096 to 8191, lies wholly inside the
    // file. It also shows that closing the store brought the log into the main file, which is the
    // only one read here.
    ASSERT_GT(bytes.size(), 3u * 4096u);
    // Scribble over the second page (the table's b-tree) but keep the header, as a torn copy would.
    for (std::size_t i = 4096; i < 2 * 4096; ++i) bytes[i] = static_cast<char>(i * 37 % 251);
    WriteFile(File(), bytes);
    try {
        SqliteKeyValueStore store(File());
        FAIL() << "opened a corrupted store";
    } catch (const StoreError& e) {
        EXPECT_NE(std::string(e.what()).find(File().string()), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("corrupted"), std::string::npos) << e.what();
    }
    EXPECT_EQ(ReadFile(File()), bytes);
}

// The table has the right name but no type column. The store must neither rebuild it nor convert
// its row.
TEST_F(SqliteKeyValueStoreTest, RefusesAPrefsTableOfAnotherShapeWithoutTouchingIt) {
    {
        RawDb raw(File());
        raw.Exec("CREATE TABLE prefs(key TEXT, value TEXT); INSERT INTO prefs VALUES('coins', '900');");
    }
    // The variable name matters: SqliteKeyValueStore(File()); on its own would declare a function
    // called File and open nothing.
    EXPECT_THROW(SqliteKeyValueStore store(File()), StoreError);
    RawDb raw(File());
    EXPECT_EQ(raw.Rows("SELECT key, value FROM prefs"), std::vector<std::string>{"coins|900"});
}

// A database that merely lacks the table is accepted and extended when opened for writing, and
// tables already in it keep their rows. The same file opened read-only is refused.
TEST_F(SqliteKeyValueStoreTest, AddsThePrefsTableToADatabaseWithout) {
    {
        RawDb raw(File());
        raw.Exec("CREATE TABLE notes(text); INSERT INTO notes VALUES('mine');");
    }
    {
        SqliteKeyValueStore store(File());
        store.SetInt("k", 1);
    }
    RawDb raw(File());
    EXPECT_EQ(raw.Rows("SELECT text FROM notes"), std::vector<std::string>{"mine"});
    EXPECT_EQ(raw.Rows("SELECT key FROM prefs"), std::vector<std::string>{"k"});
}

TEST_F(SqliteKeyValueStoreTest, ReadOnlyReadsEverythingWritesNothingAndCreatesNothing) {
    using Access = SqliteKeyValueStore::Access;
    // A writable store creates missing folders; a read-only one must fail without leaving any
    // behind.
    EXPECT_THROW(SqliteKeyValueStore(dir_ / "missing" / "prefs.sqlite3", Access::ReadOnly), StoreError);
    EXPECT_FALSE(std::filesystem::exists(dir_ / "missing"));
    {
        SqliteKeyValueStore store(File());
        store.SetInt("k", 1);
        store.SetString("s", "text");
    }
    // Taken after the writing store has closed, so the main file holds everything and can be
    // compared byte for byte.
    const std::string bytes = ReadFile(File());
    {
        SqliteKeyValueStore store(File(), Access::ReadOnly);
        EXPECT_TRUE(store.IsReadOnly());
        EXPECT_EQ(store.Keys(), (std::vector<std::string>{"k", "s"}));
        EXPECT_EQ(store.GetString("s"), "text");
        EXPECT_THROW(store.SetInt("k", 2), StoreError);
        EXPECT_THROW(store.DeleteKey("k"), StoreError);
        EXPECT_THROW(store.DeleteAll(), StoreError);
        EXPECT_THROW(store.BeginTransaction(), StoreError);
        // Unlike the writing calls, Save is tolerated on a read-only store, so a caller need not
        // check the mode first.
        EXPECT_NO_THROW(store.Save());
        EXPECT_EQ(store.GetInt("k"), 1);
    }
    EXPECT_EQ(ReadFile(File()), bytes);
    // Readers of a WAL database normally need these two companion files, so their absence shows
    // that the read-only store left none behind.
    EXPECT_FALSE(std::filesystem::exists(File().string() + "-wal"));
    EXPECT_FALSE(std::filesystem::exists(File().string() + "-shm"));
}

TEST_F(SqliteKeyValueStoreTest, ReadOnlyRefusesADatabaseWithoutThePrefsTable) {
    {
        RawDb raw(File());
        raw.Exec("CREATE TABLE notes(text); INSERT INTO notes VALUES('mine');");
    }
    const std::string bytes = ReadFile(File());
    // The table cannot be added without writing, so a database that a writable store would accept
    // is refused here.
    EXPECT_THROW(SqliteKeyValueStore(File(), SqliteKeyValueStore::Access::ReadOnly), engine::NotAStoreError);
    EXPECT_EQ(ReadFile(File()), bytes);
}

TEST_F(SqliteKeyValueStoreTest, ReportsAFileThatCannotBeOpened) {
    // With a regular file where a folder is needed, neither the folder nor the database can be
    // created. The message must still name the whole path that was asked for.
    WriteFile(dir_ / "blocker", "a file where a folder should be");
    try {
        SqliteKeyValueStore store(dir_ / "blocker" / "prefs.sqlite3");
        FAIL() << "opened a store below a file";
    } catch (const StoreError& e) {
        EXPECT_NE(std::string(e.what()).find((dir_ / "blocker" / "prefs.sqlite3").string()),
                  std::string::npos)
            << e.what();
    }
}

TEST_F(SqliteKeyValueStoreTest, RowWhoseValueContradictsItsTypeIsAnError) {
    { SqliteKeyValueStore store(File()); }
    {
        RawDb raw(File());
        // The table's CHECK limits only the type column and value has no declared type, so SQLite
        // accepts text in a row marked int. The mismatch has to be caught by the store.
        raw.Exec("INSERT INTO prefs VALUES('coins', 'int', 'lots'), ('ok', 'float', 3)");
    }
    SqliteKeyValueStore store(File());
    // Opening the store succeeds; the contradiction is reported when the row is read.
    EXPECT_THROW(store.GetInt("coins"), StoreError);
    // Three written as a whole number still reads as the float it is marked as.
    EXPECT_EQ(store.GetFloat("ok"), 3.0);
}

// A full disk, made in a child process with a file size limit so that the test process keeps its own.
TEST_F(SqliteKeyValueStoreTest, FailedWritesLeaveThePreviousValues) {
    {
        SqliteKeyValueStore store(File());
        store.SetString("UnitList", "old");
        store.SetInt("coins", 100);
    }
    // The child reports through its exit status, with a different number for each check that can
    // fail, because assertions made there would not reach the parent's results.
    const int status = lhtest::RunInChildProcess([&] {
        // Opened inside the child, since an SQLite connection must not be carried across a fork.
        SqliteKeyValueStore store(File());
        ::signal(SIGXFSZ, SIG_IGN);
        // With SIGXFSZ ignored, a write past 64 KiB returns an error instead of ending the
        // process. The 1 MiB value below is sixteen times that limit, so it cannot fit.
        const rlimit limit{64 * 1024, 64 * 1024};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 10;
        const std::string huge(1 << 20, 'x');
        try {
            store.SetString("UnitList", huge);
            return 11;
        } catch (const StoreError& e) {
            if (std::string(e.what()).find(File().string()) == std::string::npos) return 12;
        }
        // The same connection must remain usable after the failure and still read the old value.
        if (store.GetString("UnitList") != "old") return 13;
        // Inside a transaction the pages wait in memory, so the full disk shows at the commit.
        try {
            StoreTransaction transaction(store);
            // This small write would fit on its own. Finding 100 coins afterwards therefore proves
            // that the failed commit undid both changes.
            store.SetInt("coins", 40);
            store.SetString("UnitList", huge);
            transaction.Commit();
            return 14;
        } catch (const StoreError&) {
        }
        // The exception leaves the block, and by then the transaction must be closed, or later
        // writes would join it.
        if (store.InTransaction()) return 16;
        if (store.GetInt("coins") != 100) return 15;
        return 0;
    });
    ASSERT_EQ(status, 0);
    // The parent repeats the checks on a fresh connection, which sees only what reached the files.
    SqliteKeyValueStore store(File());
    EXPECT_EQ(store.GetString("UnitList"), "old");
    EXPECT_EQ(store.GetInt("coins"), 100);
    EXPECT_EQ(store.IntegrityCheck(), "ok");
}

// A purchase takes the price and adds a level in one transaction. The writer is killed at random moments;
// every reopened store must be whole, hold each purchase entirely or not at all, and keep every purchase
// whose commit had returned.
TEST_F(SqliteKeyValueStoreTest, SurvivesBeingKilledMidTransaction) {
    // Each purchase keeps coins + 37 * level at this total: after three, 999999889 + 111 gives
    // 1000000000. The sum is large enough for about 27 million purchases, so the coins do not run
    // out during the test.
    constexpr std::int64_t kStart = 1'000'000'000;
    constexpr std::int64_t kPrice = 37;
    {
        SqliteKeyValueStore store(File());
        store.SetInt("coins", kStart);
        store.SetInt("level", 0);
    }
    // The same file is used through all rounds, so each round's gain is measured from the level at
    // which the previous one ended.
    std::int64_t lastLevel = 0;
    lhtest::CrashLoopOptions options;
    options.kills = 200;
    const lhtest::CrashLoopReport report = lhtest::CrashLoop::Run(
        options,
        [&](lhtest::CrashLoop::Progress& progress) {
            SqliteKeyValueStore store(File());
            for (;;) {
                StoreTransaction transaction(store);
                store.SetInt("coins", store.GetInt("coins") - kPrice);
                store.SetInt("level", store.GetInt("level") + 1);
                transaction.Commit();
                // Reported only after Commit has returned, so the count never includes a purchase
                // that might still be lost.
                progress.Acknowledge();
            }
        },
        [&](int round, std::uint64_t acknowledged) {
            SqliteKeyValueStore store(File());
            ASSERT_EQ(store.IntegrityCheck(), "ok") << "round " << round;
            // A missing key reads as -1, and -1 - 37 cannot equal the starting sum, so lost rows
            // fail the check below as well.
            const std::int64_t coins = store.GetInt("coins", -1);
            const std::int64_t level = store.GetInt("level", -1);
            ASSERT_EQ(coins + kPrice * level, kStart) << "round " << round << ": half a purchase";
            // The child may have committed one more purchase than it managed to report.
            const auto gained = static_cast<std::uint64_t>(level - lastLevel);
            // A kill between Commit and Acknowledge leaves one purchase unreported: with 12
            // acknowledged, a gain of 12 or 13 is right, 11 means a loss and 14 is impossible.
            ASSERT_GE(gained, acknowledged) << "round " << round << ": a committed purchase was lost";
            ASSERT_LE(gained, acknowledged + 1) << "round " << round;
            lastLevel = level;
        });
    EXPECT_EQ(report.failedChildren, 0);
    // Half of the 200 kills is enough, because on a slow machine the time budget may end the run
    // first.
    EXPECT_GE(report.kills, 100) << "the time budget ran out early";
    // Kills during the opening (log recovery) count too, but many must land while purchases are being
    // written, or the test proves little.
    EXPECT_GE(report.kills - report.killsBeforeFirstStep, 20);
    RecordProperty("kills", report.kills);
    RecordProperty("purchases", static_cast<int>(report.steps));
    std::printf("[ crash    ] %d kills (%d before the first purchase), %llu purchases committed\n",
                report.kills, report.killsBeforeFirstStep, static_cast<unsigned long long>(report.steps));
}

}  // namespace
