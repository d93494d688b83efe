#pragma once
// Shared set-up of the progress tests: small tables whose numbers make each rule visible, a fixed clock,
// the player's record on a memory store, and a screen side that records what the rules asked for.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/platform/DateTime.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/MemoryKeyValueStore.h"
#include "progress/Aes128Storage.h"
#include "progress/ProgressUi.h"

namespace lhtest {

using Json = nlohmann::ordered_json;

// Ten 16-character texts, so that the tests do not depend on the shipped settings.
Aes128Storage::KeyTexts ProgressKeys();

// The fixture tables (see ProgressFixture.cpp for their numbers). `bonusRates` are the draw weights of
// ATK_UP_1 .. SHOCK_3.
void LoadFixtureTables(const std::vector<int>& bonusRates = {});
// Draw weights that make every draw land on `ability` (1 to 20).
std::vector<int> OnlyAbility(int ability);

// Every key and value of a store, as text, to show that something was or was not written.
std::map<std::string, std::string> StoreContents(const engine::KeyValueStore& store);

class RecordingUi final : public ProgressUi {
  public:
    std::vector<std::string> events;

    void ShowNotEnoughPoint(ePointType type) override;
    void ShowNewUnit(const UnitData& unit) override;
    void ShowNewSkill(const SkillData& skill) override;
    void ShowRewardAdPoint(const CoinJewelShopTableData& row) override;
    void UpdateTopBotText() override;
    void UpdatePlayerInfo() override;

    // The events other than the bar refreshes, which nearly every change asks for.
    std::vector<std::string> Popups() const;
};

// A memory store that can be told to fail the write of one key (the disk is full), to show that an
// operation is stored whole or not at all.
class FailingStore final : public engine::KeyValueStore {
  public:
    std::string failKey;  // plain key as stored (for enciphered ones, their stored form)

    bool HasKey(std::string_view key) const override { return inner.HasKey(key); }
    std::optional<engine::ValueType> TypeOf(std::string_view key) const override { return inner.TypeOf(key); }
    std::int64_t GetInt(std::string_view key, std::int64_t fallback) const override {
        return inner.GetInt(key, fallback);
    }
    double GetFloat(std::string_view key, double fallback) const override {
        return inner.GetFloat(key, fallback);
    }
    std::string GetString(std::string_view key, std::string_view fallback) const override {
        return inner.GetString(key, fallback);
    }
    void SetInt(std::string_view key, std::int64_t value) override;
    void SetFloat(std::string_view key, double value) override;
    void SetString(std::string_view key, std::string_view value) override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override { inner.DeleteAll(); }
    std::vector<std::string> Keys() const override { return inner.Keys(); }
    void Save() override {}
    void BeginTransaction() override { inner.BeginTransaction(); }
    void Commit() override { inner.Commit(); }
    void Rollback() override { inner.Rollback(); }
    bool InTransaction() const override { return inner.InTransaction(); }

    engine::MemoryKeyValueStore inner;

  private:
    void MaybeFail(std::string_view key);
};

// Resets every manager the rules use, loads the fixture tables, fixes the clock at `now` and attaches
// the player's record to `store` (a memory store unless a test uses another).
class ProgressTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Attaches the record to `target` and runs the start-up reading.
    void StartUp(engine::KeyValueStore& target);
    void StartUp() { StartUp(store); }
    // Enciphered value of "UserInfo"/"UserGoods" as stored in `target`.
    std::string Deciphered(const engine::KeyValueStore& target, std::string_view key) const;
    std::string StoredKey(std::string_view key) const;
    void SetPlain(std::string_view key, const Json& value) { store.SetString(key, value.dump()); }
    void SetEnciphered(std::string_view key, const Json& value);

    engine::MemoryKeyValueStore store;
    RecordingUi ui;
    engine::DateTime now{2024, 3, 10, 12, 0, 0};
};

}  // namespace lhtest
