// Frame cost of the routine scheduler with a battle's worth of routines and more: every unit, wave,
// button and effect runs one. Goal: 10,000 routines waiting for the next frame step in 0.5 ms or less
// and the frame allocates nothing.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "engine/core/FrameClock.h"
#include "engine/core/Scheduler.h"
#include "tests/common/AllocCounter.h"

namespace {

constexpr float kStep = 1.0f / 30.0f;

engine::Routine EveryFrame(std::uint64_t& resumes) {
    for (;;) {
        ++resumes;
        co_await engine::NextFrame();
    }
}

engine::Routine EveryTenthOfASecond(std::uint64_t& resumes) {
    for (;;) {
        ++resumes;
        co_await engine::WaitSeconds(0.1f);
    }
}

template <typename Make>
void StepFrames(benchmark::State& state, Make make) {
    const auto routines = static_cast<std::size_t>(state.range(0));
    engine::FrameClock clock;
    clock.SetTimeScale(1.1f);
    engine::Scheduler scheduler(clock);
    scheduler.Reserve(routines);
    std::uint64_t resumes = 0;
    for (std::size_t i = 0; i < routines; ++i) scheduler.Start(i + 1, make(resumes));
    clock.BeginStep(kStep);
    scheduler.Step();

    // Counted around the frame only: the benchmark loop itself allocates when it starts.
    std::uint64_t allocations = 0;
    std::uint64_t frames = 0;
    const auto begin = std::chrono::steady_clock::now();
    for (auto _ : state) {
        const std::uint64_t before = lhtest::AllocationCount();
        clock.BeginStep(kStep);
        scheduler.Step();
        allocations += lhtest::AllocationCount() - before;
        ++frames;
    }
    const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - begin;
    state.counters["ms_per_frame"] = elapsed.count() / static_cast<double>(frames);
    benchmark::DoNotOptimize(resumes);
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    state.counters["resumes_per_frame"] =
        benchmark::Counter(static_cast<double>(resumes), benchmark::Counter::kAvgIterations);
    state.SetItemsProcessed(static_cast<std::int64_t>(frames * routines));
}

void BM_RoutinesNextFrame(benchmark::State& state) {
    StepFrames(state, [](std::uint64_t& resumes) { return EveryFrame(resumes); });
}

void BM_RoutinesWaitSeconds(benchmark::State& state) {
    StepFrames(state, [](std::uint64_t& resumes) { return EveryTenthOfASecond(resumes); });
}

// Routines that start and end all the time: projectiles and effects. Only the coroutine frames allocate.
void BM_RoutinesStartStop(benchmark::State& state) {
    engine::FrameClock clock;
    engine::Scheduler scheduler(clock);
    scheduler.Reserve(2048);
    std::uint64_t resumes = 0;
    std::vector<engine::RoutineHandle> handles(1000);
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        const std::uint64_t before = lhtest::AllocationCount();
        for (auto& handle : handles) handle = scheduler.Start(1, EveryFrame(resumes));
        clock.BeginStep(kStep);
        scheduler.Step();
        scheduler.StopOwner(1);
        allocations += lhtest::AllocationCount() - before;
    }
    state.counters["allocs_per_routine"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(handles.size()),
                           benchmark::Counter::kAvgIterations);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(handles.size()));
}

}  // namespace

BENCHMARK(BM_RoutinesNextFrame)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RoutinesWaitSeconds)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RoutinesStartStop)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
