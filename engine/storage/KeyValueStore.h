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
    virtual void SetFloat(std::string_view key, double value) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;

    virtual void DeleteKey(std::string_view key) = 0;
    virtual void DeleteAll() = 0;
    virtual std::vector<std::string> Keys() const = 0;

    // Makes every value set so far durable; a no-op for stores that write through.
    virtual void Save() = 0;
};

}  // namespace engine
