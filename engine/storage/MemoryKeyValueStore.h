#pragma once
#include <map>
#include <optional>
#include <variant>

#include "engine/storage/KeyValueStore.h"

namespace engine {

// A store that lives in memory only: tests, the headless simulator, and the game before a save store
// is attached. It keeps the same rules as the SQLite store (refused NaN, transactions), so that code
// tested against it behaves the same on disk.
class MemoryKeyValueStore final : public KeyValueStore {
  public:
    bool HasKey(std::string_view key) const override;
    std::optional<ValueType> TypeOf(std::string_view key) const override;
    std::int64_t GetInt(std::string_view key, std::int64_t fallback = 0) const override;
    double GetFloat(std::string_view key, double fallback = 0.0) const override;
    std::string GetString(std::string_view key, std::string_view fallback = {}) const override;
    void SetInt(std::string_view key, std::int64_t value) override;
    void SetFloat(std::string_view key, double value) override;
    void SetString(std::string_view key, std::string_view value) override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    std::vector<std::string> Keys() const override;
    void Save() override {}

    void BeginTransaction() override;
    void Commit() override;
    void Rollback() override;
    bool InTransaction() const override { return depth_ > 0; }

  private:
    using Value = std::variant<std::int64_t, double, std::string>;
    using Map = std::map<std::string, Value, std::less<>>;

    void CheckWritable() const;
    void EndOutermost(bool keep);

    Map values_;
    // The values as they were when the outermost transaction began; restored on rollback.
    std::optional<Map> snapshot_;
    int depth_ = 0;
    bool doomed_ = false;
};

}  // namespace engine
