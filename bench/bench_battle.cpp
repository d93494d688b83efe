// The battle under load, headless.
//  BM_StressFrame: 60 allies of six kinds against 100 enemies of every enemy kind, all fighting (their
//    hit points raised so the field stays full). Goals: median frame 100 us or less, and no heap
//    allocation per frame once the field is set up. hits_playing_max is the most hits of one side
//    showing at once (held at the hit pools' size: the oldest is played again beyond it);
//    effect_routines the effects the battle steps in the last frame, parked ones not among them;
//    routines the engine routines running, each resumed once a frame. Effects pose their pieces only
//    while frames are drawn, which a headless battle never does: the "drawn" run poses them every step
//    as the windowed game does (goal as for the headless frame).
//  BM_StoryBattleGreedy: tests/scenarios/story-win-greedy.json played from scene load to the end
//    screen's tap through lanehold-sim's runner. Goal: 2000 simulated seconds per wall second or more.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

#include "battle/Base.h"
#include "battle/BattleComponents.h"
#include "battle/BattleManager.h"
#include "battle/BattleScene.h"
#include "battle/EffectParticleControl.h"
#include "battle/SimInputRunner.h"
#include "battle/SimScenario.h"
#include "battle/Unit.h"
#include "data/GameData.h"
#include "data/TableDataManager.h"
#include "engine/anim/Animator.h"
#include "engine/backend/HeadlessBackend.h"
#include "engine/core/AppPaths.h"
#include "engine/core/FrameClock.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scheduler.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/render/SortingLayers.h"
#include "engine/scene/NodeRegistry.h"
#include "engine/scene/SceneManager.h"
#include "progress/StageManager.h"
#include "progress/TestUserDataManager.h"
#include "progress/UserMain.h"
#include "tests/common/AllocCounter.h"

namespace {

using Json = nlohmann::ordered_json;

constexpr std::int32_t kImmortal = 1'000'000'000;

// Swallows the JSON Lines: the benchmark measures the battle, not the terminal.
class NullBuffer : public std::streambuf {
  protected:
    int overflow(int c) override { return c; }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

// The engine and the game's run-wide state as at program start; the tables stay loaded.
void ResetRun() {
    engine::SceneManager::ResetForTests();
    engine::Scheduler::ResetForTests();
    engine::FrameClock::ResetForTests();
    engine::Physics2D::ResetForTests();
    engine::PhysicsLayers::ResetForTests();
    engine::SortingLayers::ResetForTests();
    engine::Input::ResetForTests();
    engine::Random::ResetForTests();
    GameData::ResetForTests();
    StageManager::ResetForTests();
    BattleComponents::Register();
}

void LoadGameOnce() {
    static bool loaded = false;
    if (loaded) return;
    loaded = true;
    engine::AppPaths::Instance().SetResourceRoot(std::string(LANEHOLD_SOURCE_DIR) + "/resources");
    TestUserDataManager loader;
    loader.testMode = true;
    loader.Awake(false);
}

void Immortal(Unit& unit) {
    unit.hpMax = kImmortal;
    unit.iHp = kImmortal;
}

void BM_StressFrame(benchmark::State& state, bool drawn) {
    engine::Animator::SetFramesDrawn(drawn);
    LoadGameOnce();
    ResetRun();
    // Endless mode: no countdown ends the battle however long the benchmark runs.
    const SimScenario scenario = SimScenario::Parse(
        Json::parse(R"({"seed": 3, "stage": {"difficulty": "NORMAL", "world": 6}, "player": {
          "units": [{"name": "PEASANT", "level": 30}, {"name": "GUARD", "level": 30},
                    {"name": "SWORDMAN", "level": 30}, {"name": "ARCHER", "level": 30},
                    {"name": "MAGE", "level": 30}, {"name": "SPEARMAN", "level": 30}],
          "party": ["PEASANT", "GUARD", "SWORDMAN", "ARCHER", "MAGE", "SPEARMAN"]}})"),
        "stress");
    TestUserDataManager player;
    scenario.Prepare(player);
    engine::HeadlessBackend backend;
    BattleScene::RegisterBuilder();
    engine::SceneManager::Instance().LoadScene(BattleScene::kSceneName);
    BattleManager& manager = *BattleManager::Instance();
    manager.SetShellOutput(false);
    while (manager.battleState != eBattleState::PLAY) backend.Step(1);
    manager.StopEnemyWave();
    for (Base* base : {manager.scBaseAlliance, manager.scBaseEnemy}) {
        base->hpMax = kImmortal;
        base->iHp = kImmortal;
    }

    const std::vector<eUnitName>& party = UserMain::Instance().get_PartyInfo();
    for (int round = 0; round < 10; ++round)
        for (eUnitName name : party) {
            manager.SpawnAlliance(name);
            Immortal(*manager.listSpawnUnitAlliance.back());
        }
    std::vector<eUnitName> foes;
    for (const auto& [name, pool] : manager.dicUnitEnemyPool)
        if (EnumToInt(name) < EnumToInt(eUnitName::CANNONTOWER)) foes.push_back(name);
    for (int i = 0; i < 100; ++i) {
        const eUnitName name = foes[static_cast<std::size_t>(i) % foes.size()];
        manager.SpawnEnemy(name, BattleManager::EnemyBattleData(name, 10), false);
        Immortal(*manager.listSpawnUnitEnemy.back());
    }
    // Long enough for both sides to meet in the middle and every pool to reach its size.
    backend.Step(30 * 120);

    // Effect objects are made when every pooled one of a kind is busy: a rise here during the measured
    // frames is where their allocations come from.
    auto pooledEffects = [&manager] {
        std::size_t total = 0;
        for (const auto& [kind, pool] : manager.dicEffectPool) total += pool.size();
        return total;
    };
    const std::size_t effectsBefore = pooledEffects();
    std::vector<double> micros;
    micros.reserve(static_cast<std::size_t>(state.max_iterations));
    std::uint64_t allocations = 0;
    // The most hit effects of one kind playing at once, which the pool of that kind has to hold.
    std::size_t busiestHits = 0;
    for (auto _ : state) {
        const std::uint64_t before = lhtest::AllocationCount();
        const auto begin = std::chrono::steady_clock::now();
        backend.Step(1);
        const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - begin;
        allocations += lhtest::AllocationCount() - before;
        micros.push_back(took.count());
        for (eEffect kind : {eEffect::Hit_B, eEffect::Hit_R}) {
            std::size_t busy = 0;
            for (const ParticleControl* control : manager.dicEffectPool[kind])
                busy += control->isUseAble ? 0 : 1;
            busiestHits = std::max(busiestHits, busy);
        }
    }
    std::sort(micros.begin(), micros.end());
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[micros.size() * 99 / 100];
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    state.counters["allies"] = static_cast<double>(manager.GetSpawnUnitTotalCountAlliance());
    state.counters["enemies"] = static_cast<double>(manager.GetSpawnUnitTotalCountEnemy());
    state.counters["enemy_kinds"] = static_cast<double>(foes.size());
    state.counters["nodes"] = static_cast<double>(engine::NodeRegistry::Instance().Count());
    state.counters["colliders"] = static_cast<double>(engine::Physics2D::Instance().ColliderCount());
    state.counters["contacts"] = static_cast<double>(engine::Physics2D::Instance().ContactCount());
    state.counters["effects_made"] = static_cast<double>(pooledEffects() - effectsBefore);
    state.counters["hits_playing_max"] = static_cast<double>(busiestHits);
    state.counters["routines"] = static_cast<double>(engine::Scheduler::Instance().Count());
    state.counters["effect_routines"] = static_cast<double>(manager.effectRoutines.Count());
    state.counters["hit_effects"] = static_cast<double>(manager.dicEffectPool[eEffect::Hit_B].size() +
                                                        manager.dicEffectPool[eEffect::Hit_R].size());
    engine::SceneManager::ResetForTests();
    engine::Animator::SetFramesDrawn(false);
}
BENCHMARK_CAPTURE(BM_StressFrame, headless, false)->Iterations(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_StressFrame, drawn, true)->Iterations(3000)->Unit(benchmark::kMicrosecond);

void BM_StoryBattleGreedy(benchmark::State& state) {
    LoadGameOnce();
    const SimScenario scenario =
        SimScenario::Load(std::string(LANEHOLD_SOURCE_DIR) + "/tests/scenarios/story-win-greedy.json");
    NullBuffer sink;
    std::ostream out(&sink);
    double simulated = 0.0;
    double wall = 0.0;
    std::uint64_t frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ResetRun();
        state.ResumeTiming();
        const auto begin = std::chrono::steady_clock::now();
        const SimInputRunner::Result result = SimInputRunner::Run(scenario, out);
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        simulated += engine::FrameClock::Instance().Time();
        frames += result.frames;
        if (result.state != eBattleState::WIN) state.SkipWithError("the greedy story battle was not won");
    }
    state.counters["sim_s_per_wall_s"] = simulated / wall;
    state.counters["frames_per_battle"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
    engine::SceneManager::ResetForTests();
}
BENCHMARK(BM_StoryBattleGreedy)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
