/*
 * Keeps typed values in one SQLite table, with the name of each value's kind stored beside it.
 * Opening checks an existing file before changing it, then prepares statements that later calls
 * reuse through a guard that resets them. Setters pass a writability check and meet in one
 * insert-or-replace step; getters meet in one fetch that also tests whether the stored form fits
 * the recorded kind. Grouped writes share a nesting depth and a doomed flag, and just the
 * outermost level sends BEGIN, COMMIT or ROLLBACK to SQLite. SQLite result codes leave as
 * StoreError, worded for the player.
 */
#include "engine/storage/SqliteKeyValueStore.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <utility>

#include "engine/core/AppPaths.h"
#include "engine/core/Log.h"
#include "engine/storage/StoreError.h"

namespace engine {
namespace {

constexpr const char* kReadOnly = "the store was opened read-only; nothing was written";

// The value column has no declared type, so SQLite keeps each value in the form it was bound in;
// Fetch relies on that when it compares the storage class with the type word. CheckSchema holds
// the same shape in kExpected and quotes this text in its error, so the two must change together.
constexpr const char* kCreateTable =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL,"
    " type TEXT NOT NULL CHECK(type IN ('int','float','string')),"
    " value NOT NULL)";

// Resets a cached statement however the caller leaves, so that it never holds a read lock or a stale
// binding into the next call.
class StatementUse {
  public:
    // Create the guard before the first binding, so that a throw between binding and stepping
    // still cleans up.
    explicit StatementUse(sqlite3_stmt* statement) : statement_(statement) {}
    ~StatementUse() {
        // The reset's result repeats the error of the last step, which the caller has already
        // handled. A reset keeps the bindings, so they are cleared separately; text bound without
        // a copy would otherwise leave a dangling pointer behind.
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

  private:
    sqlite3_stmt* statement_;
};

// The player reads these words, so they say what is wrong with the file rather than how SQLite failed.
std::string Describe(int rc) {
    // Extended codes carry the primary code in their low byte: SQLITE_IOERR_READ is 266, and 266 &
    // 0xff gives 10, which is SQLITE_IOERR.
    switch (rc & 0xff) {
        case SQLITE_NOTADB:
            return "the file is not a save database";
        case SQLITE_CORRUPT:
            return "the database file is corrupted";
        case SQLITE_FULL:
            return "the disk is full";
        case SQLITE_CANTOPEN:
            return "the file cannot be opened";
        case SQLITE_READONLY:
            return "the file is read-only";
        case SQLITE_PERM:
            return "permission denied";
        case SQLITE_IOERR:
            return "the disk could not be read or written";
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return "the file is in use by another program";
        case SQLITE_NOMEM:
            return "out of memory";
        case SQLITE_TOOBIG:
            return "the value is too large";
        case SQLITE_CONSTRAINT:
            return "the value breaks a rule of the prefs table";
        // Little is lost here, because MakeError adds SQLite's own message after these words.
        default:
            return "error";
    }
}

// These words must match ParseType and the CHECK list of kCreateTable. They are string literals,
// which is why Upsert can bind them without a copy.
const char* TypeName(ValueType type) {
    switch (type) {
        case ValueType::Int:
            return "int";
        case ValueType::Float:
            return "float";
        case ValueType::String:
            return "string";
    }
    // Reached just for a value outside the enumerators.
    return "string";
}

// The match is exact, case included. An empty result means a type word this code does not know,
// which Fetch reports as an error rather than as a missing key.
std::optional<ValueType> ParseType(std::string_view text) {
    if (text == "int") return ValueType::Int;
    if (text == "float") return ValueType::Float;
    if (text == "string") return ValueType::String;
    return std::nullopt;
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
    // The text is asked for before its size, since the call may convert the value to UTF-8 and the
    // byte count must be that of the converted text.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    const int size = sqlite3_column_bytes(statement, column);
    // Building from the size keeps zero bytes inside the text; a NULL column becomes an empty
    // string.
    return text == nullptr ? std::string() : std::string(text, static_cast<std::size_t>(size));
}

// The sizes are compared first because string views need not end in a zero byte; the comparison
// then stays within both. SQLite folds ASCII letters only.
bool EqualsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && sqlite3_strnicmp(a.data(), b.data(), static_cast<int>(a.size())) == 0;
}

void BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    // SQLITE_STATIC: the text outlives the step that reads it, which happens before the caller returns.
    sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

// Creates each missing folder of `dir` with mode 0700; folders that exist keep their mode.
void CreateFolders(const std::filesystem::path& dir, const std::filesystem::path& file) {
    // A bare file name has no parent path, so there is nothing to create.
    if (dir.empty()) return;
    std::error_code ec;
    if (std::filesystem::is_directory(dir, ec)) return;
    std::filesystem::path current;
    for (const auto& part : dir) {
        // The path grows by one part per turn: for /a/b it is /, then /a, then /a/b, so each
        // parent exists before its child is made.
        current /= part;
        if (std::filesystem::is_directory(current, ec)) continue;
        // EEXIST is let through because another process may create the folder between the test
        // above and this call; the test below then tells a folder from a file of that name.
        if (::mkdir(current.c_str(), 0700) != 0 && errno != EEXIST)
            throw StoreError(file,
                             "cannot create the folder " + current.string() + ": " + std::strerror(errno));
        if (!std::filesystem::is_directory(current, ec))
            throw StoreError(file, "cannot create the folder " + current.string() + ": a file is in the way");
    }
}

// A URI naming `file` for reading with no locks and no journal, as a file nobody changes.
std::string ImmutableUri(const std::filesystem::path& file) {
    std::string uri = "file:";
    for (const char c : std::filesystem::absolute(file).string()) {
        // In a URI these three would start an escape, the query and the fragment, and so cut or
        // change the file name.
        if (c == '%' || c == '?' || c == '#') {
            static constexpr char kHex[] = "0123456789abcdef";
            uri += '%';
            // High four bits first, then the low four: '#' is 0x23, so "save#1" becomes
            // "save%231".
            uri += kHex[(static_cast<unsigned char>(c) >> 4) & 0xF];
            uri += kHex[static_cast<unsigned char>(c) & 0xF];
        } else {
            uri += c;
        }
    }
    return uri + "?immutable=1";
}

}  // namespace

// What one Fetch found. Besides the type, just the field belonging to that type is filled; the
// others keep their defaults.
struct SqliteKeyValueStore::Row {
    ValueType type = ValueType::String;
    std::int64_t intValue = 0;
    double floatValue = 0.0;
    std::string textValue;
};

std::filesystem::path SqliteKeyValueStore::DefaultPath() {
    return AppPaths::Instance().DataDir() / kFileName;
}

SqliteKeyValueStore::SqliteKeyValueStore() : SqliteKeyValueStore(DefaultPath()) {}

SqliteKeyValueStore::SqliteKeyValueStore(std::filesystem::path file, Access access)
    : path_(std::move(file)), access_(access) {
    try {
        Open();
    } catch (...) {
        // A constructor that throws gets no destructor call, so whatever Open had acquired is
        // released here.
        Close();
        throw;
    }
}

SqliteKeyValueStore::~SqliteKeyValueStore() {
    // A group still open at the end was never committed, so it is undone. A failure is logged,
    // since an exception leaving a destructor would end the program.
    if (depth_ > 0) {
        try {
            RollbackNow();
        } catch (const std::exception& e) {
            Log::Error(e.what());
        }
    }
    Close();
}

// The order matters: connection settings first, then the checks that may refuse the file, then the
// journal switch and the table, and last the statements, which SQLite compiles against a table
// that must already exist.
void SqliteKeyValueStore::Open() {
    // Read-only access must leave no trace, so a missing folder stays missing and the open below
    // fails.
    if (!IsReadOnly()) CreateFolders(path_.parent_path(), path_);
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    std::string name = path_.string();
    if (IsReadOnly()) {
        flags = SQLITE_OPEN_READONLY;
        // Reading a store in WAL mode makes SQLite create an empty log and its index beside the file.
        // Without a log there is nothing in it to read, so the file is read as it stands and nothing is
        // created; a log left by a crash is read (and kept) as usual.
        std::error_code ec;
        if (!std::filesystem::exists(path_.string() + "-wal", ec)) {
            // Without this flag SQLite would take the "file:" text as a plain file name.
            flags |= SQLITE_OPEN_URI;
            name = ImmutableUri(path_);
        }
    }
    // A failed open usually still sets db_, which lets Fail read the message and makes Close
    // necessary. SQLite reads the file lazily, so a file that is no database tends to show up at
    // the first query rather than here.
    const int rc = sqlite3_open_v2(name.c_str(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) Fail(rc, "cannot open");
    sqlite3_extended_result_codes(db_, 1);
    // A second copy of the game or the save tool may hold the write lock for a moment.
    sqlite3_busy_timeout(db_, 5000);
    // The file is outside input: no schema-defined functions run with our rights, and no statement may
    // write into the file's structure directly.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);

    // Everything up to the journal switch only reads, so a file that is refused stays as it was.
    const std::vector<std::string> check = QueryTexts("PRAGMA quick_check", "cannot check the file");
    // A sound file answers with the single row "ok"; otherwise the rows are findings, joined into
    // one message.
    if (check.size() != 1 || check.front() != "ok") {
        std::string findings;
        for (const auto& line : check) findings += (findings.empty() ? "" : "; ") + line;
        throw StoreError(path_, "the database file is corrupted (" + findings + ")");
    }
    const bool haveTable = CheckSchema();
    if (IsReadOnly()) {
        // A writable store creates the missing table further down; a read-only one cannot, so a
        // database without it is refused.
        if (!haveTable) throw NotAStoreError(path_);
        get_ = Prepare("SELECT type, value FROM prefs WHERE key = ?1");
        keys_ = Prepare("SELECT key FROM prefs ORDER BY key");
        // The writing statements are left unprepared. CheckWritable and BeginTransaction refuse a
        // read-only store before any of them is used.
        return;
    }

    const std::vector<std::string> mode =
        QueryTexts("PRAGMA journal_mode=WAL", "cannot set the journal mode");
    if (mode.empty() || !EqualsNoCase(mode.front(), "wal"))
        Log::Warning("save store " + path_.string() + ": the file system refuses WAL; using journal mode " +
                     (mode.empty() ? std::string("?") : mode.front()));
    // With FULL the log is synced at each commit, which is what makes a value durable when its
    // setter returns. The setting belongs to the connection, not the file, so it is made at each
    // writable open.
    QueryTexts("PRAGMA synchronous=FULL", "cannot set full synchronous writes");
    if (!haveTable) QueryTexts(kCreateTable, "cannot create the prefs table");

    get_ = Prepare("SELECT type, value FROM prefs WHERE key = ?1");
    // The setters bind the value as ?3, and Upsert binds the key as ?1 and the type as ?2. Type
    // and value are replaced together, so a key can change its kind without a moment when the two
    // disagree.
    upsert_ = Prepare(
        "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3)"
        " ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value");
    delete_ = Prepare("DELETE FROM prefs WHERE key = ?1");
    deleteAll_ = Prepare("DELETE FROM prefs");
    keys_ = Prepare("SELECT key FROM prefs ORDER BY key");
    // IMMEDIATE takes the write lock at once, so a grouped write never fails half-way for a lock.
    begin_ = Prepare("BEGIN IMMEDIATE");
    commit_ = Prepare("COMMIT");
    rollback_ = Prepare("ROLLBACK");
}

// False means the name prefs is free and the table may be created; true means the table has the
// expected columns. Anything else throws before the file is changed.
bool SqliteKeyValueStore::CheckSchema() {
    const std::vector<std::string> kinds =
        QueryTexts("SELECT type FROM sqlite_schema WHERE lower(name) = 'prefs'", "cannot read the schema");
    // The query lowers the name because SQLite treats table names without regard to case: "Prefs"
    // would also collide with the table.
    if (kinds.empty()) return false;
    if (kinds.size() != 1 || kinds.front() != "table")
        throw StoreError(path_, "the name prefs belongs to a " + kinds.front() + ", not to the prefs table");

    struct Column {
        const char* name;
        const char* type;
        int notNull;
        int primaryKey;
    };
    // In the order of kCreateTable's columns. The table's CHECK rule is not compared, so a table
    // made elsewhere can pass here and still hold an unknown type word; Fetch deals with that.
    static constexpr Column kExpected[] = {
        {"key", "TEXT", 1, 1}, {"type", "TEXT", 1, 0}, {"value", "", 1, 0}};
    sqlite3_stmt* info =
        Prepare("SELECT name, type, \"notnull\", pk FROM pragma_table_info('prefs') ORDER BY cid");
    std::string problem;
    std::size_t count = 0;
    int rc;
    while ((rc = sqlite3_step(info)) == SQLITE_ROW) {
        // The first mismatch is kept, while counting goes on for the message below. Three right
        // columns followed by a fourth leave problem empty and count at 4, giving "4 columns
        // instead of 3".
        if (count < std::size(kExpected) && problem.empty()) {
            const Column& want = kExpected[count];
            const std::string name = ColumnText(info, 0);
            const std::string type = ColumnText(info, 1);
            if (!EqualsNoCase(name, want.name) || !EqualsNoCase(type, want.type) ||
                sqlite3_column_int(info, 2) != want.notNull || sqlite3_column_int(info, 3) != want.primaryKey)
                problem = "column " + std::to_string(count + 1) + " is \"" + name + " " + type + "\"";
        }
        ++count;
    }
    // Finalized before any of the throws below: this statement is not among those Close releases,
    // and one left over would make sqlite3_close refuse.
    sqlite3_finalize(info);
    if (rc != SQLITE_DONE) Fail(rc, "cannot read the prefs table");
    if (problem.empty() && count != std::size(kExpected))
        problem = std::to_string(count) + " columns instead of 3";
    if (!problem.empty())
        throw StoreError(path_, "the prefs table has another shape (" + problem + "); expected " +
                                    kCreateTable + "; the file was left unchanged");
    return true;
}

// Statements go before the connection, because sqlite3_close fails while any is unfinalized.
// Finalizing a null pointer does nothing, so this also works after an Open that stopped half-way.
void SqliteKeyValueStore::Close() noexcept {
    for (sqlite3_stmt** statement :
         {&get_, &upsert_, &delete_, &deleteAll_, &keys_, &begin_, &commit_, &rollback_}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    if (db_ != nullptr) {
        // The last connection to close folds the write-ahead log into the main file.
        if (sqlite3_close(db_) != SQLITE_OK)
            Log::Error("save store " + path_.string() + ": close failed: " + sqlite3_errmsg(db_));
        db_ = nullptr;
    }
}

// Compiles a statement meant to live as long as the connection, as the flag tells SQLite. The
// caller owns the result: Open keeps it in a member for Close, CheckSchema finalizes it itself.
sqlite3_stmt* SqliteKeyValueStore::Prepare(const char* sql) const {
    sqlite3_stmt* statement = nullptr;
    const int rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(statement);
        Fail(rc, "cannot read the file");
    }
    return statement;
}

// Runs a one-off statement to its end and returns the first column of each row. Statements that
// yield no rows, such as CREATE TABLE, give an empty list. The statement is finalized before
// either throw, so nothing is left for Close.
std::vector<std::string> SqliteKeyValueStore::QueryTexts(const char* sql, const char* what) const {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(statement);
        Fail(rc, what);
    }
    std::vector<std::string> rows;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) rows.push_back(ColumnText(statement, 0));
    sqlite3_finalize(statement);
    if (rc != SQLITE_DONE) Fail(rc, what);
    return rows;
}

// For statements that return no rows; a row would count as a failure too.
void SqliteKeyValueStore::Run(sqlite3_stmt* statement, const char* what) {
    StatementUse use(statement);
    const int rc = sqlite3_step(statement);
    if (rc == SQLITE_DONE) return;
    // One failed write means the group can no longer land whole.
    if (depth_ > 0) doomed_ = true;
    Fail(rc, what);
}

// Returns false just for a missing key; a damaged entry throws. With wantValue false the value is
// not looked at, so HasKey and TypeOf still answer for a key whose value has the wrong storage
// form, while the getters throw.
bool SqliteKeyValueStore::Fetch(std::string_view key, Row& row, bool wantValue) const {
    StatementUse use(get_);
    BindText(get_, 1, key);
    const int rc = sqlite3_step(get_);
    if (rc == SQLITE_DONE) return false;
    if (rc != SQLITE_ROW) Fail(rc, "cannot read key \"" + std::string(key) + "\"");
    const std::string typeText = ColumnText(get_, 0);
    const std::optional<ValueType> type = ParseType(typeText);
    if (!type)
        throw StoreError(path_, "key \"" + std::string(key) + "\" has unknown type \"" + typeText + "\"");
    row.type = *type;
    if (!wantValue) return true;
    // Asked before the value is read, because SQLite leaves the type undefined once a read has
    // converted the value.
    const int storage = sqlite3_column_type(get_, 1);
    bool matches = false;
    switch (*type) {
        case ValueType::Int:
            matches = storage == SQLITE_INTEGER;
            row.intValue = sqlite3_column_int64(get_, 1);
            break;
        case ValueType::Float:
            // A tool may well write 3 for 3.0.
            matches = storage == SQLITE_FLOAT || storage == SQLITE_INTEGER;
            row.floatValue = sqlite3_column_double(get_, 1);
            break;
        case ValueType::String:
            matches = storage == SQLITE_TEXT || storage == SQLITE_BLOB;
            // SetString writes TEXT, but a blob from another tool is accepted and its bytes are
            // taken as they are.
            if (storage == SQLITE_BLOB) {
                const auto* bytes = static_cast<const char*>(sqlite3_column_blob(get_, 1));
                // SQLite returns a null pointer for a blob of length zero; the empty literal with
                // size 0 keeps assign valid.
                row.textValue.assign(bytes == nullptr ? "" : bytes,
                                     static_cast<std::size_t>(sqlite3_column_bytes(get_, 1)));
            } else {
                row.textValue = ColumnText(get_, 1);
            }
            break;
    }
    // An entry marked int that holds the text "abc" ends here. Answering the fallback would hide
    // the damage, and the next save might overwrite it.
    if (!matches)
        throw StoreError(path_, "key \"" + std::string(key) + "\" is marked " + typeText +
                                    " but its value is stored as something else");
    return true;
}

bool SqliteKeyValueStore::HasKey(std::string_view key) const {
    Row row;
    return Fetch(key, row, false);
}

std::optional<ValueType> SqliteKeyValueStore::TypeOf(std::string_view key) const {
    Row row;
    if (!Fetch(key, row, false)) return std::nullopt;
    return row.type;
}

std::int64_t SqliteKeyValueStore::GetInt(std::string_view key, std::int64_t fallback) const {
    Row row;
    if (!Fetch(key, row, true) || row.type != ValueType::Int) return fallback;
    return row.intValue;
}

double SqliteKeyValueStore::GetFloat(std::string_view key, double fallback) const {
    Row row;
    // Kinds are not converted: a key written by SetInt gives the fallback here, even though the
    // number would fit.
    if (!Fetch(key, row, true) || row.type != ValueType::Float) return fallback;
    return row.floatValue;
}

std::string SqliteKeyValueStore::GetString(std::string_view key, std::string_view fallback) const {
    Row row;
    if (!Fetch(key, row, true) || row.type != ValueType::String) return std::string(fallback);
    // A member of a local object is not moved by itself on return, so without the move the text
    // would be copied.
    return std::move(row.textValue);
}

void SqliteKeyValueStore::SetInt(std::string_view key, std::int64_t value) {
    // Comes before the statement is touched, since a read-only store never prepared it.
    CheckWritable();
    StatementUse use(upsert_);
    sqlite3_bind_int64(upsert_, 3, value);
    Upsert(key, TypeName(ValueType::Int));
}

void SqliteKeyValueStore::SetFloat(std::string_view key, double value) {
    CheckWritable();
    // SQLite has not been asked for anything yet, so this refusal does not doom an open group; the
    // caller may catch it and go on.
    if (std::isnan(value)) throw StoreError(path_, "cannot store NaN under key \"" + std::string(key) + "\"");
    StatementUse use(upsert_);
    sqlite3_bind_double(upsert_, 3, value);
    Upsert(key, TypeName(ValueType::Float));
}

void SqliteKeyValueStore::SetString(std::string_view key, std::string_view value) {
    CheckWritable();
    StatementUse use(upsert_);
    BindText(upsert_, 3, value);
    Upsert(key, TypeName(ValueType::String));
}

// The last step shared by the setters. The caller must already hold a StatementUse on upsert_ and
// have bound ?3; the guard also covers the throw below.
void SqliteKeyValueStore::Upsert(std::string_view key, const char* type) {
    BindText(upsert_, 1, key);
    sqlite3_bind_text(upsert_, 2, type, -1, SQLITE_STATIC);
    const int rc = sqlite3_step(upsert_);
    if (rc == SQLITE_DONE) return;
    // The group has lost one of its writes, so the outermost Commit must refuse the rest.
    if (depth_ > 0) doomed_ = true;
    Fail(rc, "cannot write key \"" + std::string(key) + "\"");
}

void SqliteKeyValueStore::DeleteKey(std::string_view key) {
    CheckWritable();
    StatementUse use(delete_);
    BindText(delete_, 1, key);
    const int rc = sqlite3_step(delete_);
    // Deleting a key that is not there also ends in SQLITE_DONE, so it is no error.
    if (rc == SQLITE_DONE) return;
    if (depth_ > 0) doomed_ = true;
    Fail(rc, "cannot delete key \"" + std::string(key) + "\"");
}

void SqliteKeyValueStore::DeleteAll() {
    CheckWritable();
    Run(deleteAll_, "cannot delete the stored values");
}

std::vector<std::string> SqliteKeyValueStore::Keys() const {
    StatementUse use(keys_);
    std::vector<std::string> keys;
    int rc;
    while ((rc = sqlite3_step(keys_)) == SQLITE_ROW) keys.push_back(ColumnText(keys_, 0));
    if (rc != SQLITE_DONE) Fail(rc, "cannot list the keys");
    return keys;
}

void SqliteKeyValueStore::Save() {
    // Writes outside a group are already committed, and those inside an open one must wait for its
    // Commit, so there is nothing to do in either case named here.
    if (depth_ > 0 || IsReadOnly()) return;
    int logFrames = 0;
    int folded = 0;
    // A passive checkpoint copies what it can into the main file without waiting for other
    // connections. Frames left in the log are no error: they are committed and stay readable from
    // there.
    const int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logFrames, &folded);
    if (rc != SQLITE_OK) Fail(rc, "cannot write the log into the file");
}

void SqliteKeyValueStore::BeginTransaction() {
    if (IsReadOnly()) throw StoreError(path_, kReadOnly);
    if (depth_ == 0) {
        // The flag belongs to one group, so a new outermost level starts clean; an inner Begin
        // leaves it alone.
        doomed_ = false;
        StatementUse use(begin_);
        const int rc = sqlite3_step(begin_);
        if (rc != SQLITE_DONE) Fail(rc, "cannot begin a transaction");
    }
    // Counted after BEGIN has succeeded, so a Begin that throws leaves the depth at 0 and needs no
    // matching Rollback.
    ++depth_;
}

void SqliteKeyValueStore::Commit() {
    if (depth_ == 0) throw std::logic_error("SqliteKeyValueStore::Commit without BeginTransaction");
    // An inner Commit just steps out one level, even in a doomed group. Begin, Begin, Rollback,
    // Commit takes the depth through 1, 2, 1, 0: the Rollback sets doomed_, and the Commit at 0
    // throws.
    if (--depth_ > 0) return;
    // SQLite undoes a transaction on its own after some failures (a full disk); committing then would
    // write nothing while reporting success.
    if (doomed_ || sqlite3_get_autocommit(db_) != 0) {
        RollbackNow();
        throw StoreError(path_,
                         "the transaction was abandoned after a failed write or an inner rollback; "
                         "nothing of it was written");
    }
    StatementUse use(commit_);
    const int rc = sqlite3_step(commit_);
    if (rc == SQLITE_DONE) return;
    // The rollback replaces SQLite's last message, so the commit's own one is taken first.
    StoreError error = MakeError(rc, "cannot commit; nothing of the transaction was written");
    try {
        // A failed COMMIT can leave the transaction open, and later writes would then join it
        // unnoticed. A failure of this rollback is logged, so that the caller still gets the
        // commit's error.
        RollbackNow();
    } catch (const StoreError& e) {
        Log::Error(e.what());
    }
    throw error;
}

void SqliteKeyValueStore::Rollback() {
    if (depth_ == 0) throw std::logic_error("SqliteKeyValueStore::Rollback without BeginTransaction");
    if (--depth_ > 0) {
        // SQLite has one transaction for the whole group, so an inner level cannot be undone
        // alone. The flag makes further writes throw and the outermost level undo everything.
        doomed_ = true;
        return;
    }
    // At the outermost level a doomed group ends without an error, since undoing it is what the
    // caller asked for.
    RollbackNow();
}

// Each write calls this first. Outside a group there is nothing more to check, because SQLite then
// commits the statement by itself.
void SqliteKeyValueStore::CheckWritable() {
    if (IsReadOnly()) throw StoreError(path_, kReadOnly);
    if (depth_ == 0) return;
    // Without the open transaction a write would land on its own, outside the group it belongs to.
    if (doomed_ || sqlite3_get_autocommit(db_) != 0) {
        doomed_ = true;
        throw StoreError(path_, "write inside a transaction that has already failed or been rolled back");
    }
}

void SqliteKeyValueStore::RollbackNow() {
    // Cleared before SQLite is asked, so that even a rollback that throws leaves the store outside
    // any group.
    depth_ = 0;
    doomed_ = false;
    // Nonzero means no transaction is open, for instance because SQLite already undid it after a
    // full disk; ROLLBACK would then be an error.
    if (sqlite3_get_autocommit(db_) != 0) return;
    StatementUse use(rollback_);
    const int rc = sqlite3_step(rollback_);
    if (rc != SQLITE_DONE) Fail(rc, "cannot roll back");
}

std::string SqliteKeyValueStore::JournalMode() const {
    const auto rows = QueryTexts("PRAGMA journal_mode", "cannot read the journal mode");
    return rows.empty() ? std::string() : rows.front();
}

// SQLite answers with a number, 2 for FULL; -1 stands for no answer.
int SqliteKeyValueStore::SynchronousLevel() const {
    const auto rows = QueryTexts("PRAGMA synchronous", "cannot read the synchronous setting");
    return rows.empty() ? -1 : std::stoi(rows.front());
}

// Returns "ok" for a sound file, otherwise one finding per line. Unlike the quick check made on
// opening, this one also compares index content with the table, so it takes longer.
std::string SqliteKeyValueStore::IntegrityCheck() const {
    std::string result;
    for (const auto& line : QueryTexts("PRAGMA integrity_check", "cannot check the file"))
        result += (result.empty() ? "" : "\n") + line;
    return result;
}

// Call this before anything else uses the connection, as sqlite3_errmsg describes the latest call.
// A full disk during Commit gives "cannot commit; ...: the disk is full (database or disk is
// full)". Without a connection, the words from Describe stand alone.
StoreError SqliteKeyValueStore::MakeError(int rc, const std::string& what) const {
    std::string detail = Describe(rc);
    if (db_ != nullptr) {
        const char* message = sqlite3_errmsg(db_);
        if (message != nullptr && *message != '\0') detail += std::string(" (") + message + ")";
    }
    return StoreError(path_, what + ": " + detail);
}

// Never returns, and callers rely on that: the lines after a call to it assume success. The
// message is built before the stack unwinds, so a StatementUse cannot reset the statement before
// the error is read.
void SqliteKeyValueStore::Fail(int rc, const std::string& what) const {
    throw MakeError(rc, what);
}

}  // namespace engine
