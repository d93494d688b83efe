// From a tap to the first drawn frame of the stage entry, army and result screens at 1920x1080 on SDL's
// software renderer in an offscreen window: the screen is made from its template, then the frame is
// built and painted. Argument 0: templates, sheets and rasterised sprites cached from earlier openings;
// 1: templates and sheets read again and every sprite of the frame (bars and backdrop included)
// rasterised anew, as in a fresh process.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <nlohmann/json.hpp>

#include "bench/ScreenOpen.h"
#include "data/GameData.h"
#include "data/TableLoader.h"
#include "data/TextData.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/core/AppPaths.h"
#include "lobby/LobbyModule.h"
#include "progress/StageManager.h"
#include "progress/TestUserDataManager.h"

namespace {

using Json = nlohmann::ordered_json;

engine::SdlBackend& Backend() {
    static engine::SdlBackend* backend = [] {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        engine::AppPaths::Instance().SetResourceRoot(std::string(LANEHOLD_SOURCE_DIR) + "/resources");
        TableLoader::LoadAll();
        TextData::Instance().LoadLanguage(eLanguage::en);
        auto* made = new engine::SdlBackend();
        engine::SdlOptions options;
        options.width = 1920;
        options.height = 1080;
        options.audio = false;
        if (!made->Open(options)) throw std::runtime_error(made->Error());
        // Kept to the end of the process, like the window: the record's store must outlive every screen.
        auto& players = *new TestUserDataManager();
        Json units = Json::array();
        for (const char* name : {"PEASANT", "GUARD", "SWORDMAN", "ARCHER", "KNIGHT", "MAGE", "HEALER",
                                 "SPEARMAN", "THIEF", "RANGER", "WIZARD", "WARLOCK", "HUNTRESS", "ASSASSIN"})
            units.push_back({{"name", name}, {"level", 10}});
        players.buildPlayer(
            {{"units", units},
             {"party", Json::array({"PEASANT", "GUARD", "SWORDMAN", "ARCHER", "KNIGHT", "MAGE"})}});
        LobbyModule::Register();
        LobbyModule::OnRecordLoaded();
        GameData::Instance().SelectedDungeonData.set_Dungeon(eDungeonType::NORMAL, 4236);
        StageManager::Instance().setStageClear(130.0f);
        return made;
    }();
    return *backend;
}

void OpenAndDraw(benchmark::State& state, eUI_InfoType kind) {
    const bool cold = state.range(0) != 0;
    engine::SdlBackend& backend = Backend();
    benchscreens::TimeOpenings(state, kind, cold, [&backend] { backend.Redraw(); });
}

void BM_DrawStageEntry(benchmark::State& state) {
    OpenAndDraw(state, eUI_InfoType::STAGEINFOENTER);
}
void BM_DrawArmy(benchmark::State& state) {
    OpenAndDraw(state, eUI_InfoType::ARMYUNITINFOUI);
}
void BM_DrawResult(benchmark::State& state) {
    OpenAndDraw(state, eUI_InfoType::RESULT_CLEAR);
}

BENCHMARK(BM_DrawStageEntry)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawArmy)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawResult)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
