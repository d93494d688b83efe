// From a tap to a built screen: making the stage entry (a boss stage of eleven enemies), the army screen
// (a full list) and the result screen from their templates, brought in and laid out for the first
// frame, headless. The first time a template is read it is parsed and cached; the figures are those of
// every later opening, as in a session of play.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "data/GameData.h"
#include "data/TableDataManager.h"
#include "data/TableLoader.h"
#include "data/TextData.h"
#include "engine/core/AppPaths.h"
#include "engine/scene/SceneManager.h"
#include "lobby/LobbyModule.h"
#include "progress/StageManager.h"
#include "progress/TestUserDataManager.h"
#include "shell/ui/PopUpManager.h"
#include "shell/ui/UIManager.h"

namespace {

using Json = nlohmann::ordered_json;

TestUserDataManager& Setup() {
    static TestUserDataManager* players = [] {
        engine::AppPaths::Instance().SetResourceRoot(std::string(LANEHOLD_SOURCE_DIR) + "/resources");
        TableLoader::LoadAll();
        TextData::Instance().LoadLanguage(eLanguage::en);
        auto* made = new TestUserDataManager();
        Json units = Json::array();
        for (const char* name : {"PEASANT", "GUARD", "SWORDMAN", "ARCHER", "KNIGHT", "MAGE", "HEALER",
                                 "SPEARMAN", "THIEF", "RANGER", "WIZARD", "WARLOCK", "HUNTRESS", "ASSASSIN"})
            units.push_back({{"name", name}, {"level", 10}});
        made->buildPlayer(
            {{"units", units},
             {"party", Json::array({"PEASANT", "GUARD", "SWORDMAN", "ARCHER", "KNIGHT", "MAGE"})}});
        LobbyModule::Register();
        LobbyModule::OnRecordLoaded();
        return made;
    }();
    return *players;
}

void Open(benchmark::State& state, eUI_InfoType kind) {
    Setup();
    GameData::Instance().SelectedDungeonData.set_Dungeon(eDungeonType::NORMAL, 4236);
    StageManager::Instance().setStageClear(130.0f);
    UIManager& ui = UIManager::Instance();
    for (auto _ : state) {
        UIBase* screen = ui.addUIMenu(kind);
        ui.AdaptLayout();
        engine::SceneManager::Instance().Step();
        benchmark::DoNotOptimize(screen);
        state.PauseTiming();
        ui.release_AllUI();
        PopUpManager::Instance().releaseAllPopUp();
        engine::SceneManager::Instance().Step();
        state.ResumeTiming();
    }
}

void BM_OpenStageEntry(benchmark::State& state) {
    Open(state, eUI_InfoType::STAGEINFOENTER);
}
void BM_OpenArmy(benchmark::State& state) {
    Open(state, eUI_InfoType::ARMYUNITINFOUI);
}
void BM_OpenResult(benchmark::State& state) {
    Open(state, eUI_InfoType::RESULT_CLEAR);
}

BENCHMARK(BM_OpenStageEntry)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenArmy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenResult)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
