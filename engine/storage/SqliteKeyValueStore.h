#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "engine/storage/KeyValueStore.h"
#include "engine/storage/StoreError.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// The player's save store on disk: one SQLite 3 file with the single table
//
//   CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL,
//                      type TEXT NOT NULL CHECK(type IN ('int','float','string')),
//                      value NOT NULL);
//
// in WAL journal mode with synchronous=FULL, so that every set outside a transaction is on the disk
// when the call returns and a crash or power cut never leaves half a write. Tools read and write the
// same file, so the table is an external contract: a file whose prefs table has another shape is
// refused rather than changed.
//
// Opening throws StoreError for a folder that cannot be made, a file that cannot be opened, a file
// that is not a database and a database that fails SQLite's quick check; a file that is refused is
// left exactly as it was. One connection per process: do not carry a store across fork().
//
// Opened with Access::ReadOnly (the save tool's show and check) the file is opened by SQLite read-only:
// no folder or file is created, the journal mode is left as it is, no table is made (a file without the
// prefs table throws NotAStoreError) and the write-ahead log is read but never folded or deleted, so the
// file and its -wal companion keep every byte. Every write then throws StoreError.
class SqliteKeyValueStore final : public KeyValueStore {
  public:
    static constexpr const char* kFileName = "prefs.sqlite3";

    enum class Access { ReadWrite, ReadOnly };

    // <AppPaths data folder>/prefs.sqlite3.
    static std::filesystem::path DefaultPath();

    // Opens DefaultPath().
    SqliteKeyValueStore();
    // Opens or creates `file`; missing folders on the way are created with mode 0700, because the
    // save holds the player's purchases and nobody else on the machine needs to read it.
    explicit SqliteKeyValueStore(std::filesystem::path file, Access access = Access::ReadWrite);
    ~SqliteKeyValueStore() override;

    SqliteKeyValueStore(const SqliteKeyValueStore&) = delete;
    SqliteKeyValueStore& operator=(const SqliteKeyValueStore&) = delete;

    bool HasKey(std::string_view key) const override;
    std::optional<ValueType> TypeOf(std::string_view key) const override;
    // A row whose value does not match its type column (written by a careless tool) throws StoreError
    // instead of answering a made-up number.
    std::int64_t GetInt(std::string_view key, std::int64_t fallback = 0) const override;
    double GetFloat(std::string_view key, double fallback = 0.0) const override;
    std::string GetString(std::string_view key, std::string_view fallback = {}) const override;
    void SetInt(std::string_view key, std::int64_t value) override;
    void SetFloat(std::string_view key, double value) override;
    void SetString(std::string_view key, std::string_view value) override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    std::vector<std::string> Keys() const override;
    // Every write is already durable; this folds the write-ahead log into the main file, which keeps
    // the file whole for tools that copy it without its -wal companion.
    void Save() override;

    void BeginTransaction() override;
    void Commit() override;
    void Rollback() override;
    bool InTransaction() const override { return depth_ > 0; }

    const std::filesystem::path& Path() const { return path_; }
    bool IsReadOnly() const { return access_ == Access::ReadOnly; }
    // The connection's settings as SQLite reports them: "wal", and 2 for FULL.
    std::string JournalMode() const;
    int SynchronousLevel() const;
    // SQLite's full integrity check: "ok", or its findings one per line.
    std::string IntegrityCheck() const;

  private:
    struct Row;

    void Open();
    // Whether the prefs table exists; throws when it exists with another shape.
    bool CheckSchema();
    void Close() noexcept;
    sqlite3_stmt* Prepare(const char* sql) const;
    std::vector<std::string> QueryTexts(const char* sql, const char* what) const;
    void Run(sqlite3_stmt* statement, const char* what);
    bool Fetch(std::string_view key, Row& row, bool wantValue) const;
    // Binds key and type and runs the upsert whose value the caller has bound.
    void Upsert(std::string_view key, const char* type);
    void CheckWritable();
    void RollbackNow();
    StoreError MakeError(int rc, const std::string& what) const;
    [[noreturn]] void Fail(int rc, const std::string& what) const;

    std::filesystem::path path_;
    Access access_ = Access::ReadWrite;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* get_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
    sqlite3_stmt* keys_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    int depth_ = 0;
    bool doomed_ = false;
};

}  // namespace engine
