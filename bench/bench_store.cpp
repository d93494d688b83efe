// Cost of the save store as the game uses it: every change of the player's record is one durable write
// (WAL, synchronous=FULL, so each one waits for the disk), a purchase is two writes in one transaction,
// and start-up reads about twenty keys. The files live in a fresh folder under $TMPDIR, so the figures
// are those of that disk.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>

#include "engine/storage/SqliteKeyValueStore.h"
#include "engine/storage/StoreTransaction.h"
#include "progress/Aes128Storage.h"

namespace {

const std::string kUserInfo =
    "{\"StageList\":[4172,4160,0],\"BaseLev\":7,\"RechargeLev\":5,\"BestScore\":[1830,0,0],"
    "\"UnlockUnitList\":[\"PEASANT\",\"ARCHER\",\"KNIGHT\",\"PRIEST\"],\"UnlockSkillList\":[\"WHIRLWIND\","
    "\"SNOWSTORM\"],\"DairyBonusIndex\":12}";

class StoreFolder {
  public:
    StoreFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "lanehold-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make " + pattern);
        path_ = pattern;
    }
    ~StoreFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    std::filesystem::path File() const { return path_ / "prefs.sqlite3"; }

  private:
    std::filesystem::path path_;
};

Aes128Storage::KeyTexts BenchKeys() {
    Aes128Storage::KeyTexts keys;
    for (std::size_t i = 0; i < keys.size(); ++i) keys[i] = "lanehold-bench-" + std::to_string(i);
    return keys;
}

void BM_PlainSetStringFullSync(benchmark::State& state) {
    StoreFolder folder;
    engine::SqliteKeyValueStore store(folder.File());
    int n = 0;
    for (auto _ : state) store.SetString("UnitList", kUserInfo + std::to_string(++n));
}
BENCHMARK(BM_PlainSetStringFullSync)->UseRealTime()->Unit(benchmark::kMicrosecond);

void BM_EncipheredSetStringFullSync(benchmark::State& state) {
    StoreFolder folder;
    engine::SqliteKeyValueStore store(folder.File());
    Aes128Storage storage(store, BenchKeys());
    int n = 0;
    for (auto _ : state) storage.SetString("UserInfo", kUserInfo + std::to_string(++n));
}
BENCHMARK(BM_EncipheredSetStringFullSync)->UseRealTime()->Unit(benchmark::kMicrosecond);

// A purchase: the coins go down and the unit's level up, together or not at all.
void BM_PurchaseTransactionFullSync(benchmark::State& state) {
    StoreFolder folder;
    engine::SqliteKeyValueStore store(folder.File());
    Aes128Storage storage(store, BenchKeys());
    int n = 0;
    for (auto _ : state) {
        engine::StoreTransaction transaction(store);
        storage.SetString("UserGoods",
                          "{\"MoneyList\":{\"1\":0,\"2\":" + std::to_string(100000 - ++n) + "}}");
        store.SetString("UnitList", "[{\"UnitName\":\"PEASANT\",\"UnitLv\":" + std::to_string(n) + "}]");
        transaction.Commit();
    }
}
BENCHMARK(BM_PurchaseTransactionFullSync)->UseRealTime()->Unit(benchmark::kMicrosecond);

// Start-up: the two enciphered values and eighteen plain ones.
void BM_Read20Keys(benchmark::State& state) {
    StoreFolder folder;
    engine::SqliteKeyValueStore store(folder.File());
    Aes128Storage storage(store, BenchKeys());
    storage.SetString("UserInfo", kUserInfo);
    storage.SetString("UserGoods", "{\"MoneyList\":{\"1\":35,\"2\":4200}}");
    for (int i = 0; i < 18; ++i) store.SetString("Plain" + std::to_string(i), kUserInfo);
    std::size_t bytes = 0;
    for (auto _ : state) {
        bytes += storage.GetString("UserInfo").size();
        bytes += storage.GetString("UserGoods").size();
        for (int i = 0; i < 18; ++i) bytes += store.GetString("Plain" + std::to_string(i)).size();
    }
    benchmark::DoNotOptimize(bytes);
}
BENCHMARK(BM_Read20Keys)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
