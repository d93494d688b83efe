// From a tap to a built screen: making the stage entry (a boss stage of eleven enemies), the army screen
// (a full list) and the result screen from their templates, brought in and laid out for the first
// frame, headless. "Warm" is every later opening in a session, with templates and sprite sheets cached;
// "Cold" the first one of a fresh process, which reads and parses them.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "bench/ScreenOpen.h"
#include "data/GameData.h"
#include "data/TableDataManager.h"
#include "data/TableLoader.h"
#include "data/TextData.h"
#include "engine/core/AppPaths.h"
#include "lobby/LobbyModule.h"
#include "progress/StageManager.h"
#include "progress/TestUserDataManager.h"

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

void Open(benchmark::State& state, eUI_InfoType kind, bool cold) {
    Setup();
    GameData::Instance().SelectedDungeonData.set_Dungeon(eDungeonType::NORMAL, 4236);
    StageManager::Instance().setStageClear(130.0f);
    benchscreens::TimeOpenings(state, kind, cold);
}

void BM_OpenStageEntry(benchmark::State& state) {
    Open(state, eUI_InfoType::STAGEINFOENTER, state.range(0) != 0);
}
void BM_OpenArmy(benchmark::State& state) {
    Open(state, eUI_InfoType::ARMYUNITINFOUI, state.range(0) != 0);
}
void BM_OpenResult(benchmark::State& state) {
    Open(state, eUI_InfoType::RESULT_CLEAR, state.range(0) != 0);
}

// Argument 0: warm, 1: cold.
BENCHMARK(BM_OpenStageEntry)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenArmy)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenResult)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
