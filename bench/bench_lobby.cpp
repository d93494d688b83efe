// A lobby frame at 1920 x 1080 on the software renderer: the scenery with the base and a walking party
// of six, the two bars, and the world map over it. Goals: a lobby frame drawn in 8 ms or less, and no
// allocation in a frame while a lobby screen stands still (the walkers go on walking).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "data/GameData.h"
#include "data/TableLoader.h"
#include "data/TextData.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/core/AppPaths.h"
#include "engine/storage/MemoryKeyValueStore.h"
#include "lobby/LobbyBars.h"
#include "lobby/LobbyBg.h"
#include "lobby/LobbyModule.h"
#include "progress/UserMain.h"
#include "shell/ui/PopUpManager.h"
#include "shell/ui/PopupData.h"
#include "shell/ui/UIHooks.h"
#include "shell/ui/UIManager.h"
#include "tests/common/AllocCounter.h"

namespace {

struct Menu : IMainStateSource {
    eMainState GetMainState() const override { return eMainState::MENU; }
};

struct Lobby {
    engine::MemoryKeyValueStore store;
    engine::SdlBackend backend;
    bool ok = false;

    Lobby() {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        engine::AppPaths::Instance().SetResourceRoot(std::filesystem::path(LANEHOLD_SOURCE_DIR) /
                                                     "resources");
        TableLoader::LoadAll();
        TextData::Instance().LoadLanguage(eLanguage::en);
        UserMain& user = UserMain::Instance();
        user.attachStore(store);
        user.set_UnitData();
        user.set_SkillData();
        user.update_userData();
        UIHooks::Instance().mainState = std::make_shared<Menu>();
        LobbyModule::Register();
        engine::SdlOptions options;
        options.width = 1920;
        options.height = 1080;
        options.audio = false;
        options.fixedFrameTime = true;
        if (!backend.Open(options)) return;
        UIManager& ui = UIManager::Instance();
        ui.newUIMenu(eUI_Type::MENUUI, eUI_InfoType::LOBBY_MENU);
        LobbyBg& bg = LobbyBars::MakeScenery();
        bg.setActive(true);
        bg.DrawUnit({eUnitName::PEASANT, eUnitName::GUARD, eUnitName::SWORDMAN, eUnitName::ARCHER,
                     eUnitName::MAGE, eUnitName::HEALER});
        ui.update_TopBotText();
        ui.UpdatePlayerInfo();
        if (std::getenv("LOBBY_BENCH_NO_WALKERS")) bg.DrawUnit({});
        if (std::getenv("LOBBY_BENCH_NO_UI")) ui.hide_MenuUI(true);
        // Every walker on its way and every text drawn once.
        for (int i = 0; i < 60 * 10; ++i) backend.Frame(1.0 / 60.0);
        ok = true;
    }
};

Lobby& TheLobby() {
    static Lobby lobby;
    return lobby;
}

void Run(benchmark::State& state, bool map) {
    Lobby& lobby = TheLobby();
    if (!lobby.ok) {
        state.SkipWithError(lobby.backend.Error().c_str());
        return;
    }
    UIManager& ui = UIManager::Instance();
    if (map) {
        // From the tap to the first drawn frame of the map, the first time in the process (its layout,
        // sheets and texts are made then).
        const auto start = std::chrono::steady_clock::now();
        ui.addUIMenu(eUI_InfoType::NORMALWORLD);
        state.counters["open_make_ms"] =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        lobby.backend.Frame(1.0 / 60.0);
        state.counters["open_ms"] =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        for (int i = 0; i < 60; ++i) lobby.backend.Frame(1.0 / 60.0);
        // Again, as a player comes back to it: closed, then opened from the lobby.
        ui.release_UI();
        ui.BringIn_UI();
        for (int i = 0; i < 10; ++i) lobby.backend.Frame(1.0 / 60.0);
        const auto again = std::chrono::steady_clock::now();
        ui.addUIMenu(eUI_InfoType::NORMALWORLD);
        lobby.backend.Frame(1.0 / 60.0);
        state.counters["reopen_ms"] =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - again).count();
        for (int i = 0; i < 60; ++i) lobby.backend.Frame(1.0 / 60.0);
    }
    std::uint64_t allocations = 0;
    double drawSeconds = 0.0, longest = 0.0;
    std::int64_t frames = 0;
    for (auto _ : state) {
        lhtest::AllocScope scope;
        lobby.backend.Frame(1.0 / 60.0);
        allocations += scope.Count();
        drawSeconds += lobby.backend.LastDrawSeconds();
        longest = std::max(longest, lobby.backend.LastDrawSeconds());
        ++frames;
    }
    if (map) {
        ui.release_UI();
        ui.BringIn_UI();
    }
    state.counters["draw_ms"] = drawSeconds * 1000.0 / static_cast<double>(frames);
    state.counters["longest_draw_ms"] = longest * 1000.0;
    {
        // Where they come from: drawing alone, or the logic steps alone.
        lhtest::AllocScope draw;
        for (int i = 0; i < 60; ++i) lobby.backend.Redraw();
        state.counters["allocs_per_redraw"] = static_cast<double>(draw.Count()) / 60.0;
        lhtest::AllocScope steps;
        for (int i = 0; i < 60; ++i) lobby.backend.Loop().RunSteps(1);
        state.counters["allocs_per_step"] = static_cast<double>(steps.Count()) / 60.0;
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
}

void BM_LobbyFrame(benchmark::State& state) {
    Run(state, false);
}
void BM_WorldMapOverLobbyFrame(benchmark::State& state) {
    Run(state, true);
}

// From a tap to the first drawn frame of the endless screen and of the daily bonus popup, the first
// time in the process.
void BM_OpenEndlessAndDaily(benchmark::State& state) {
    Lobby& lobby = TheLobby();
    if (!lobby.ok) {
        state.SkipWithError(lobby.backend.Error().c_str());
        return;
    }
    UIManager& ui = UIManager::Instance();
    auto time = [&lobby](auto open) {
        const auto start = std::chrono::steady_clock::now();
        open();
        lobby.backend.Frame(1.0 / 60.0);
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        for (int i = 0; i < 30; ++i) lobby.backend.Frame(1.0 / 60.0);
        return ms;
    };
    for (auto _ : state) {
        state.counters["endless_open_ms"] = time([&ui] { ui.addUIMenu(eUI_InfoType::ENDLESSMODE); });
        ui.release_UI();
        ui.BringIn_UI();
        state.counters["daily_open_ms"] = time([] {
            PopUpManager::Instance().addPopDialog(PopUpUI::DAIRYBONUSPOP, std::make_shared<PopupData>());
        });
        PopUpManager::Instance().releaseAllPopUp();
    }
}

}  // namespace

BENCHMARK(BM_OpenEndlessAndDaily)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_LobbyFrame)->Unit(benchmark::kMillisecond)->Iterations(600);
BENCHMARK(BM_WorldMapOverLobbyFrame)->Unit(benchmark::kMillisecond)->Iterations(600);
BENCHMARK_MAIN();
