// Frame cost of the battle's physics: 160 units on a 30-unit strip with both bases, 50 projectiles in
// flight, one trigger step and one forward line cast per unit. Goal: well under a millisecond a frame
// (a 30 fps frame has 33 ms) and no allocation in a steady frame. The pile variant crowds the units
// into 4 units of the middle, where every unit overlaps dozens of others that do not listen.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/TriggerListener.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "tests/common/AllocCounter.h"

namespace {

using engine::BoxCollider2D;
using engine::Node;
using engine::Physics2D;
using engine::PhysicsLayers;
using engine::Vec2;

constexpr float kStripWidth = 30.0f;
constexpr int kUnits = 160;
constexpr int kProjectiles = 50;
constexpr float kStep = 1.0f / 30.0f;

// What a projectile does on contact, reduced to counting: the work of the callbacks is not measured.
struct HitCounter : engine::Component, engine::TriggerListener {
    std::uint64_t* hits = nullptr;
    void OnTriggerEnter2D(BoxCollider2D&) override { ++*hits; }
};

struct Battlefield {
    // Where the units walk.
    float left = 4.0f;
    float right = kStripWidth - 4.0f;
    std::vector<Node*> units;
    std::vector<Node*> projectiles;
    std::vector<float> speeds;
    int allyTargets = 0;
    int enemyTargets = 0;
    std::uint64_t hits = 0;
    std::uint64_t found = 0;

    explicit Battlefield(bool pile) {
        if (pile) {
            left = kStripWidth * 0.5f - 2.0f;
            right = kStripWidth * 0.5f + 2.0f;
        }
        engine::SceneManager::ResetForTests();
        Physics2D::ResetForTests();
        PhysicsLayers::ResetForTests();
        PhysicsLayers& layers = PhysicsLayers::Instance();
        const int alliance = layers.Add("ALLIANCE");
        const int enemy = layers.Add("ENEMY");
        const int baseAlliance = layers.Add("BASEALLIANCE");
        const int baseEnemy = layers.Add("BASEENEMY");
        allyTargets = layers.GetMask({"ENEMY", "BASEENEMY"});
        enemyTargets = layers.GetMask({"ALLIANCE", "BASEALLIANCE"});
        Physics2D::Instance().Reserve(256, 2048);

        engine::Scene& scene = engine::SceneManager::Instance().Current();
        auto make = [&](const std::string& name, float x, int layer, Vec2 size, Vec2 offset) -> Node& {
            Node& node = scene.CreateNode(name);
            node.SetLayer(layer);
            node.SetPosition({x, 2.7f, 0.0f});
            node.AddComponent<BoxCollider2D>(size, offset, true);
            return node;
        };
        make("BaseAlliance", 2.7f, baseAlliance, {3.0f, 4.0f}, {});
        make("BaseEnemy", kStripWidth - 2.7f, baseEnemy, {3.0f, 4.0f}, {});
        for (int i = 0; i < kUnits; ++i) {
            const bool ally = i % 2 == 0;
            const float x = left + std::fmod(0.37f * static_cast<float>(i), right - left);
            Node& unit =
                make("Unit" + std::to_string(i), x, ally ? alliance : enemy, {0.8f, 1.6f}, {0.0f, 0.8f});
            if (!ally) unit.SetLocalScale({-1.0f, 1.0f, 1.0f});
            units.push_back(&unit);
            speeds.push_back(ally ? 0.6f : -0.6f);
        }
        for (int i = 0; i < kProjectiles; ++i) {
            const float x = 4.0f + std::fmod(0.53f * static_cast<float>(i), kStripWidth - 8.0f);
            Node& arrow = make("Arrow" + std::to_string(i), x, PhysicsLayers::kDefault, {0.5f, 0.15f}, {});
            arrow.AddComponent<HitCounter>().hits = &hits;
            projectiles.push_back(&arrow);
        }
    }
    ~Battlefield() {
        engine::SceneManager::ResetForTests();
        Physics2D::ResetForTests();
        PhysicsLayers::ResetForTests();
    }

    // Units walk and bounce at the strip's ends, projectiles fly and wrap around.
    void Move() {
        for (std::size_t i = 0; i < units.size(); ++i) {
            Node& unit = *units[i];
            engine::Vec3 p = unit.Position();
            p.x += speeds[i] * kStep;
            if (p.x < left || p.x > right) speeds[i] = -speeds[i];
            unit.SetPosition(p);
        }
        for (std::size_t i = 0; i < projectiles.size(); ++i) {
            Node& arrow = *projectiles[i];
            engine::Vec3 p = arrow.Position();
            p.x += 8.0f * kStep;
            if (p.x > kStripWidth) p.x -= kStripWidth;
            arrow.SetPosition(p);
        }
    }
    // Every unit's forward target check.
    void Casts() {
        for (std::size_t i = 0; i < units.size(); ++i) {
            const engine::Vec3 p = units[i]->Position();
            const bool ally = i % 2 == 0;
            const Vec2 from{p.x, p.y + 0.8f};
            const Vec2 to{p.x + (ally ? 1.5f : -1.5f), p.y + 0.8f};
            if (Physics2D::LineCast(from, to, ally ? allyTargets : enemyTargets)) ++found;
        }
    }
    // A battle frame: the walk, the trigger step, then the checks.
    void Frame() {
        Move();
        Physics2D::Instance().Step();
        Casts();
    }
};

template <class Work>
void Measure(benchmark::State& state, Work work, bool pile = false) {
    Battlefield field(pile);
    for (int i = 0; i < 60; ++i) field.Frame();
    field.found = 0;

    std::uint64_t allocations = 0;
    std::uint64_t frames = 0;
    const auto begin = std::chrono::steady_clock::now();
    for (auto _ : state) {
        const std::uint64_t before = lhtest::AllocationCount();
        work(field);
        allocations += lhtest::AllocationCount() - before;
        ++frames;
    }
    const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - begin;
    state.counters["ms_per_frame"] = elapsed.count() / static_cast<double>(frames);
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    state.counters["contacts"] = static_cast<double>(Physics2D::Instance().ContactCount());
    state.counters["cast_hits_per_frame"] =
        benchmark::Counter(static_cast<double>(field.found), benchmark::Counter::kAvgIterations);
    benchmark::DoNotOptimize(field.hits);
}

// The whole frame: 210 moving colliders, one trigger step, 160 line casts.
void BM_PhysicsFrame(benchmark::State& state) {
    Measure(state, [](Battlefield& field) { field.Frame(); });
}

// The trigger step alone (with the walk that keeps contacts changing).
void BM_PhysicsStep(benchmark::State& state) {
    Measure(state, [](Battlefield& field) {
        field.Move();
        Physics2D::Instance().Step();
    });
}

// The trigger step with the units piled up in the middle.
void BM_PhysicsPileStep(benchmark::State& state) {
    Measure(
        state,
        [](Battlefield& field) {
            field.Move();
            Physics2D::Instance().Step();
        },
        true);
}

// The 160 forward checks alone.
void BM_PhysicsLineCasts(benchmark::State& state) {
    Measure(state, [](Battlefield& field) { field.Casts(); });
}

}  // namespace

BENCHMARK(BM_PhysicsFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsPileStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsLineCasts)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
