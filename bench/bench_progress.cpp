// Cost of the player's record on the save store: one purchase (price, payment and level stored as one
// transaction with full synchronous writes) and the start-up reading of a full record (28 units at
// level 30, 5 skills, 180 star entries). The in-memory variants show the share of the rules themselves.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "data/DefineClass.h"
#include "data/StageData.h"
#include "data/TableDataManager.h"
#include "data/TableLoader.h"
#include "engine/storage/MemoryKeyValueStore.h"
#include "engine/storage/SqliteKeyValueStore.h"
#include "progress/Aes128Storage.h"
#include "progress/UserMain.h"
#include "tests/common/AllocCounter.h"

namespace {

using Json = nlohmann::ordered_json;

// A fresh folder for one benchmark's store, removed afterwards.
class BenchDir {
  public:
    // The X's at the end of the pattern are replaced in place by mkdtemp, so the text must be
    // writable, and the path is taken from it only after the call has succeeded.
    BenchDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "lanehold-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a temporary folder");
        path_ = pattern;
    }
    ~BenchDir() {
        // The overload with an error code keeps a failed removal from throwing out of the
        // destructor.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    std::filesystem::path File() const { return path_ / engine::SqliteKeyValueStore::kFileName; }

  private:
    std::filesystem::path path_;
};

// The tables are shared by all benchmarks of the process, so only the first one pays for the load,
// and it does so before its timed loop.
void LoadTables() {
    if (TableDataManager::Instance().DicUnitTable().empty()) TableLoader::LoadAll();
}

// Releases the player held so far, then attaches the store and reads the record from it. The store
// has to be attached before the three reading steps, and it must outlive the user data, which is
// why both callers with a timed loop release the player at their end.
void StartUp(engine::KeyValueStore& store, const Aes128Storage::KeyTexts& keys) {
    UserMain::releasePlayerData();
    UserMain& user = UserMain::Instance();
    user.attachStore(store, keys);
    user.set_UnitData();
    user.set_SkillData();
    user.update_userData();
}

// Times one level purchase for PEASANT per iteration. Keys, tables and the first reading are done
// before the loop, so they do not count.
void Purchase(benchmark::State& state, engine::KeyValueStore& store) {
    LoadTables();
    const Aes128Storage::KeyTexts keys = Aes128Storage::LoadKeys();
    StartUp(store, keys);
    UserMain& user = UserMain::Instance();
    user.updateUserGoods(ePointType::COIN, 1'000'000'000'000LL);
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        // At the top level there is nothing more to buy, so the unit goes back to level 1 with the
        // clock stopped. The reset also comes before the AllocScope, which keeps its allocations
        // out of the counter.
        if (user.get_UnitData(eUnitName::PEASANT)->level() == DefineClass::MAX_UNIT_LEVELUP_NUM) {
            state.PauseTiming();
            user.updateDicUserUnit(UnitData(eUnitName::PEASANT, 1, UnitData::Slots{}));
            state.ResumeTiming();
        }
        lhtest::AllocScope scope;
        benchmark::DoNotOptimize(user.buyUnitLevel(eUnitName::PEASANT));
        allocations += scope.Count();
    }
    // The loop adds up the allocations of all iterations; kAvgIterations divides the sum by their
    // number, so the report shows allocations per purchase.
    state.counters["allocs"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    UserMain::releasePlayerData();
}

// The folder is declared before the store, so the store is destroyed first and its file is no
// longer in use when the folder is removed.
void BM_PurchaseSqliteFullSync(benchmark::State& state) {
    BenchDir dir;
    engine::SqliteKeyValueStore store(dir.File());
    Purchase(state, store);
}
BENCHMARK(BM_PurchaseSqliteFullSync)->Unit(benchmark::kMicrosecond);

void BM_PurchaseInMemory(benchmark::State& state) {
    engine::MemoryKeyValueStore store;
    Purchase(state, store);
}
BENCHMARK(BM_PurchaseInMemory)->Unit(benchmark::kMicrosecond);

// Writes a full record: every allied unit at level 30 with three slots, every skill at level 30, three
// stars on all 60 stages of each difficulty.
void WriteFullRecord(engine::KeyValueStore& store, const Aes128Storage::KeyTexts& keys) {
    StartUp(store, keys);
    UserMain& user = UserMain::Instance();
    const UnitData::Slots slots{eBonusAbility::ATK_UP_3, eBonusAbility::HP_DRAIN_2, eBonusAbility::SHOCK_3};
    // ALLIANCE_MAX is an end marker and stays out of the loop, while the skill loop below includes
    // its last value, LIGHTNING.
    for (int name = EnumToInt(eUnitName::PEASANT); name < EnumToInt(eUnitName::ALLIANCE_MAX); ++name)
        user.updateDicUserUnit(UnitData(static_cast<eUnitName>(name), 30, slots));
    for (int name = EnumToInt(eSkillName::WHIRLWIND); name <= EnumToInt(eSkillName::LIGHTNING); ++name)
        user.updateDicUserSkill(SkillData(static_cast<eSkillName>(name), 30));
    // 3 difficulties x 5 worlds x 12 stages give the 180 star entries that the start-up benchmark
    // expects to read back.
    for (const eDungeonType difficulty : {eDungeonType::NORMAL, eDungeonType::HARD, eDungeonType::HELL})
        for (int world = 1; world <= 5; ++world)
            for (int stage = 1; stage <= 12; ++stage)
                user.set_StageStarNum(difficulty, StageData(world, stage).stageIndex(), 3);
    user.set_PartyInfo({eUnitName::KNIGHT, eUnitName::MAGE, eUnitName::HEALER, eUnitName::WARLORD,
                        eUnitName::DESTROYER, eUnitName::ARCHWARLOCK});
    user.set_SkillInfo({eSkillName::LIGHTNING, eSkillName::SNOWSTORM});
    UserMain::releasePlayerData();
}

// Writes the record once, then times StartUp on it again and again. WriteFullRecord releases the
// player at its end, so the first timed pass already starts from the store.
void StartUpFullRecord(benchmark::State& state, engine::KeyValueStore& store) {
    LoadTables();
    const Aes128Storage::KeyTexts keys = Aes128Storage::LoadKeys();
    WriteFullRecord(store, keys);
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        lhtest::AllocScope scope;
        StartUp(store, keys);
        // The count is taken before the size check below, so only StartUp's allocations enter the
        // figure.
        allocations += scope.Count();
        if (UserMain::Instance().DicUnitData().size() != 28 ||
            UserMain::Instance().DicSkillData().size() != 5 ||
            UserMain::Instance().get_StageStarNumAll().size() != 180)
            state.SkipWithError("the full record did not read back");
    }
    state.counters["allocs"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    UserMain::releasePlayerData();
}

void BM_StartUpFullRecordSqlite(benchmark::State& state) {
    BenchDir dir;
    engine::SqliteKeyValueStore store(dir.File());
    StartUpFullRecord(state, store);
}
BENCHMARK(BM_StartUpFullRecordSqlite)->Unit(benchmark::kMicrosecond);

void BM_StartUpFullRecordInMemory(benchmark::State& state) {
    engine::MemoryKeyValueStore store;
    StartUpFullRecord(state, store);
}
BENCHMARK(BM_StartUpFullRecordInMemory)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
