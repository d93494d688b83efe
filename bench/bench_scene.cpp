// Frame cost of the scene walk in a battle-shaped tree: pools of objects that mostly sit idle (active,
// with only drawing components) or parked (inactive), a few hundred that animate, and some that wake up
// and go back to sleep every frame. Goal: the walk's cost follows the objects that do something, not
// the size of the pools, and a steady frame allocates nothing.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Scheduler.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "tests/common/AllocCounter.h"

namespace {

using engine::Node;
using engine::SceneManager;

// Draws, holds data: nothing per frame.
struct Still : engine::Component {};

// Moves its node a little every frame, like an animator.
struct Mover : engine::Component {
    float t = 0.0f;
    void Update() override {
        t += 1.0f / 30.0f;
        Owner().SetLocalPosition({t, 0.0f, 0.0f});
    }
};

struct Field {
    std::vector<Node*> wakers;
    int frame = 0;

    // `pooled` objects of three parts each, `busy` of them animated, `wakers` toggled every frame.
    Field(int pooled, int busy, int waking) {
        SceneManager::ResetForTests();
        engine::Scheduler::ResetForTests();
        engine::Scene& scene = SceneManager::Instance().Current();
        Node& root = scene.CreateNode("Battle");
        Node& effects = root.CreateChild("Effects");
        for (int i = 0; i < pooled; ++i) {
            Node& object = effects.CreateChild("Effect" + std::to_string(i));
            object.AddComponent<Still>();
            Node& body = object.CreateChild("Body");
            body.AddComponent<Still>();
            Node& sprite = body.CreateChild("Sprite");
            sprite.AddComponent<Still>();
            if (i < busy) body.AddComponent<Mover>();
            // Parked objects keep a part that would animate once woken.
            if (i >= busy && i % 2 == 0) {
                sprite.AddComponent<Mover>();
                body.SetActive(false);
            }
            if (i >= busy && i % 2 == 0 && static_cast<int>(wakers.size()) < waking) wakers.push_back(&body);
        }
    }
    ~Field() { SceneManager::ResetForTests(); }

    void Frame() {
        for (std::size_t i = 0; i < wakers.size(); ++i)
            wakers[i]->SetActive((frame + static_cast<int>(i)) % 2 == 0);
        ++frame;
        SceneManager::Instance().Step();
    }
};

void BM_SceneWalk(benchmark::State& state) {
    Field field(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                static_cast<int>(state.range(2)));
    for (int i = 0; i < 10; ++i) field.Frame();
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        const std::uint64_t before = lhtest::AllocationCount();
        field.Frame();
        allocations += lhtest::AllocationCount() - before;
    }
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}

}  // namespace

// Pool size, animated objects, objects woken and put to sleep each frame.
BENCHMARK(BM_SceneWalk)
    ->Args({500, 200, 0})
    ->Args({2500, 200, 0})
    ->Args({2500, 200, 30})
    ->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
