#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The kind of a stored value; a key holds exactly one kind at a time.
enum class ValueType { Int, Float, String };

// The game's settings and save store: typed values under text keys. Implementations write through, so a
// value set is durable once the call returns (the SQLite store) or lives for the process (the memory
// store used by tests and the simulator).
//
// Failures (the file cannot be written, the disk is full, the database is damaged) throw StoreError; a
// write that fails leaves the value it would have replaced as it was.
class KeyValueStore {
  public:
    virtual ~KeyValueStore() = default;

    virtual bool HasKey(std::string_view key) const = 0;
    virtual std::optional<ValueType> TypeOf(std::string_view key) const = 0;

    // Getters answer the fallback when the key is missing or holds another kind of value.
    virtual std::int64_t GetInt(std::string_view key, std::int64_t fallback = 0) const = 0;
    virtual double GetFloat(std::string_view key, double fallback = 0.0) const = 0;
    virtual std::string GetString(std::string_view key, std::string_view fallback = {}) const = 0;

    virtual void SetInt(std::string_view key, std::int64_t value) = 0;
    // NaN has no stored form (SQLite turns it into NULL) and is refused with StoreError by every store,
    // so that a game that works on the memory store cannot fail only on the disk.
    virtual void SetFloat(std::string_view key, double value) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;

    virtual void DeleteKey(std::string_view key) = 0;
    virtual void DeleteAll() = 0;
    // Every key, in byte order.
    virtual std::vector<std::string> Keys() const = 0;

    // Makes every value set so far durable; a no-op for stores that write through.
    virtual void Save() = 0;

    // Groups writes so that they land together or not at all: a purchase takes the price and adds the
    // level in one step, and a crash between the two must not leave either alone. Begin/Commit pairs
    // nest; only the outermost Commit writes. A Rollback at any depth dooms the whole group: the writes
    // made so far are undone when the outermost level ends, later writes inside the group throw
    // StoreError, and the outermost Commit throws StoreError instead of reporting success.
    // Prefer StoreTransaction, which rolls back when it goes out of scope uncommitted.
    // Commit or Rollback without a matching BeginTransaction throws std::logic_error.
    virtual void BeginTransaction() = 0;
    virtual void Commit() = 0;
    virtual void Rollback() = 0;
    virtual bool InTransaction() const = 0;
};

}  // namespace engine
