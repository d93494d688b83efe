// Frame cost of building the draw list and routing pointers: a battlefield of sprite renderers (units
// made of parts in sorting groups) under a canvas of panels, buttons and texts. Goal: the steady frame
// allocates nothing, and 2,000 renderers with 200 interface graphics build in well under a millisecond.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/input/Input.h"
#include "engine/render/DrawList.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/DrawListBuilder.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/common/AllocCounter.h"

namespace {

// Replaces the current scene with renderers / 4 units of four parts and graphics / 2 buttons, each
// an image plus a text. For 2000 and 200 that is 500 units and 100 buttons; a remainder is
// dropped, so 10 renderers would give 2 units with 8 parts.
void BuildScene(int renderers, int graphics) {
    engine::SceneManager::ResetForTests();
    engine::SortingLayers::Instance().SetLayers({"Default", "Ground", "Unit", "Effect"});
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->name = "part";
    sprite->size = {1, 1};
    engine::Scene& scene = engine::SceneManager::Instance().Current();
    // Units of four parts each, in sorting groups.
    for (int u = 0; u < renderers / 4; ++u) {
        engine::Node& unit = scene.CreateNode("unit" + std::to_string(u));
        // The pair of remainders repeats every 120 units, so 500 units share 120 places and many
        // lie exactly on top of each other.
        unit.SetLocalPosition({static_cast<float>(u % 40), static_cast<float>(u % 3), 0});
        unit.AddComponent<engine::SortingGroup>().SetSortingLayer("Unit");
        for (int p = 0; p < 4; ++p) {
            auto& r = unit.CreateChild("part").AddComponent<engine::SpriteRenderer>();
            r.SetSprite(sprite);
            // Orders run 3, 2, 1, 0, against the order of creation, so the parts come out right
            // only if they are really sorted.
            r.SetSortingOrder(3 - p);
        }
    }
    engine::Node& root = scene.CreateNode("Canvas");
    root.AddComponent<engine::Canvas>();
    root.AddComponent<engine::CanvasScaler>().SetMatchWidthOrHeight(0.8f);
    for (int g = 0; g < graphics / 2; ++g) {
        engine::Node& button = root.CreateChild("btn");
        auto& rect = button.AddComponent<engine::RectTransform>();
        rect.SetSizeDelta({80, 40});
        // Ten to a row at a pitch of 90 by 50, wider than the 80 by 40 button, so none overlap.
        // Button 25 gets x = 5 * 90 - 450 = 0 and y = 2 * 50 - 250 = -150.
        rect.SetAnchoredPosition(
            {static_cast<float>(g % 10) * 90 - 450, static_cast<float>(g / 10) * 50 - 250});
        button.AddComponent<engine::Image>();
        button.AddComponent<engine::Button>().SetHandler([](engine::Button&, int) {});
        button.CreateChild("label").AddComponent<engine::Text>().SetText("<color=#FFD700>12</color> coins");
    }
}

void BM_BuildDrawList(benchmark::State& state) {
    BuildScene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    engine::DrawListBuilder builder;
    engine::DrawList list;
    // Builds before the loop take the first-use allocations, so the counter shows the steady
    // frame. The loop must go on with this same builder and list, as fresh ones would have to grow
    // again.
    builder.Build(list);
    builder.Build(list);

    std::uint64_t allocations = 0;
    std::uint64_t frames = 0;
    const auto begin = std::chrono::steady_clock::now();
    for (auto _ : state) {
        const std::uint64_t before = lhtest::AllocationCount();
        builder.Build(list);
        allocations += lhtest::AllocationCount() - before;
        ++frames;
        // Uses the result, so the compiler can't drop the build as dead work.
        benchmark::DoNotOptimize(list.Commands().data());
    }
    const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - begin;
    state.counters["ms_per_frame"] = elapsed.count() / static_cast<double>(frames);
    // kAvgIterations divides the total by the iterations: 30 allocations over 10 frames read as 3.
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    state.counters["commands"] = static_cast<double>(list.Size());
    engine::SceneManager::ResetForTests();
}
BENCHMARK(BM_BuildDrawList)->Args({2000, 200})->Args({8000, 400})->Unit(benchmark::kMicrosecond);

// A finger held on the interface while the frame routes pointers.
void BM_RoutePointers(benchmark::State& state) {
    // No sprites here, only the interface: 200 graphics make 100 buttons.
    BuildScene(0, static_cast<int>(state.range(0)));
    engine::Input& input = engine::Input::Instance();
    engine::EventSystem& events = engine::EventSystem::Instance();
    // Injected once and never lifted. The first pass handles the press and the second a frame of
    // holding, so the loop measures only the held finger.
    input.InjectTouchDown(1, {100, 100});
    input.BeginFrame();
    events.Process();
    input.BeginFrame();
    events.Process();

    std::uint64_t allocations = 0;
    for (auto _ : state) {
        const std::uint64_t before = lhtest::AllocationCount();
        input.BeginFrame();
        events.Process();
        benchmark::DoNotOptimize(events.IsPointerOverUI(1));
        allocations += lhtest::AllocationCount() - before;
    }
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    // Input and event system are singletons, and the library may call this function several times
    // while it settles the iteration count; without the resets the held touch would carry over.
    engine::Input::ResetForTests();
    engine::EventSystem::ResetForTests();
    engine::SceneManager::ResetForTests();
}
BENCHMARK(BM_RoutePointers)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
