#pragma once
// The timed part of the screen-opening benchmarks: from a tap to a built screen, brought in and laid out
// for its first frame (headless, or drawn). "Cold" drops the cached templates and sprite sheets between
// openings, as the first opening of a fresh process finds them.
#include <benchmark/benchmark.h>

#include "engine/render/SpriteSheetCache.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/TemplateLoader.h"
#include "shell/ui/PopUpManager.h"
#include "shell/ui/UIManager.h"

namespace benchscreens {

// `firstFrame` makes the frame the tap leads to: a headless step, or a step drawn in a window.
template <class FirstFrame>
void TimeOpenings(benchmark::State& state, eUI_InfoType kind, bool cold, FirstFrame firstFrame) {
    UIManager& ui = UIManager::Instance();
    for (auto _ : state) {
        UIBase* screen = ui.addUIMenu(kind);
        ui.AdaptLayout();
        firstFrame();
        benchmark::DoNotOptimize(screen);
        state.PauseTiming();
        ui.release_AllUI();
        PopUpManager::Instance().releaseAllPopUp();
        engine::SceneManager::Instance().Step();
        if (cold) {
            engine::TemplateLoader::ResetForTests();
            engine::SpriteSheetCache::ResetForTests();
        }
        state.ResumeTiming();
    }
}

inline void TimeOpenings(benchmark::State& state, eUI_InfoType kind, bool cold) {
    TimeOpenings(state, kind, cold, [] { engine::SceneManager::Instance().Step(); });
}

}  // namespace benchscreens
