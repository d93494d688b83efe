// Start-up cost of the static data: every table from the shipped resources, and one language file.
// Goal: all tables plus one language in 20 ms or less (Release build).
#include <benchmark/benchmark.h>

#include <exception>
#include <string>

#include "data/DataError.h"
#include "data/TableDataManager.h"
#include "data/TableLoader.h"
#include "data/TextData.h"
#include "engine/core/AppPaths.h"
#include "tests/common/AllocCounter.h"

namespace {

// The two literals are joined at compile time, so LANEHOLD_SOURCE_DIR has to be defined as a
// string literal by the build.
void UseShippedResources() {
    engine::AppPaths::Instance().SetResourceRoot(LANEHOLD_SOURCE_DIR "/resources");
}

// Every table, then the English texts, as start-up does.
void BM_LoadTablesAndOneLanguage(benchmark::State& state) {
    UseShippedResources();
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        lhtest::AllocScope scope;
        // New, empty containers in each iteration make every pass a full load. They are destroyed
        // at the end of the loop body, so freeing them is part of the measured time.
        TableDataManager tables;
        TextData texts;
        try {
            TableLoader::LoadAll(tables);
        } catch (const DataError& e) {
            // A failed load marks the benchmark as failed, and the return leaves the loop at once
            // instead of timing broken loads.
            state.SkipWithError(e.what());
            return;
        }
        if (const auto result = texts.LoadLanguage(eLanguage::en); !result) {
            state.SkipWithError(result.error.c_str());
            return;
        }
        benchmark::DoNotOptimize(tables.DicUnitTable().size());
        // Assigned, not added up: the counter shows the last iteration's allocations for tables
        // and texts together.
        allocations = scope.Count();
    }
    state.counters["allocations"] = static_cast<double>(allocations);
}
BENCHMARK(BM_LoadTablesAndOneLanguage)->Unit(benchmark::kMillisecond);

// The tables alone; set against the combined benchmark it shows how much of the start-up goal they
// use.
void BM_LoadTables(benchmark::State& state) {
    UseShippedResources();
    for (auto _ : state) {
        TableDataManager tables;
        try {
            TableLoader::LoadAll(tables);
        } catch (const DataError& e) {
            state.SkipWithError(e.what());
            return;
        }
        benchmark::DoNotOptimize(tables.DicWaveTable().size());
    }
}
BENCHMARK(BM_LoadTables)->Unit(benchmark::kMillisecond);

// One language alone, the other share of the combined figure.
void BM_LoadOneLanguage(benchmark::State& state) {
    UseShippedResources();
    for (auto _ : state) {
        TextData texts;
        if (const auto result = texts.LoadLanguage(eLanguage::en); !result) {
            state.SkipWithError(result.error.c_str());
            return;
        }
        benchmark::DoNotOptimize(texts.Count(TextType::CommonUIText));
    }
}
BENCHMARK(BM_LoadOneLanguage)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
