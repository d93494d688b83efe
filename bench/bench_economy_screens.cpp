// From a tap to a built screen: making the shop (all 28 units on their tabs), the unit and skill
// information screens, the upgrade screen, the coin and jewel shop and the drop-rates screen from their
// templates, brought in and laid out for the first frame, headless. "Warm" is every later opening in a
// session, with templates and sprite sheets cached; "Cold" the first one of a fresh process.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "bench/ScreenOpen.h"
#include "data/GameData.h"
#include "data/TableLoader.h"
#include "data/TextData.h"
#include "engine/core/AppPaths.h"
#include "lobby/LobbyModule.h"
#include "progress/TestUserDataManager.h"

namespace {

using Json = nlohmann::ordered_json;

void Setup() {
    static TestUserDataManager* players = [] {
        engine::AppPaths::Instance().SetResourceRoot(std::string(LANEHOLD_SOURCE_DIR) + "/resources");
        TableLoader::LoadAll();
        TextData::Instance().LoadLanguage(eLanguage::en);
        auto* made = new TestUserDataManager();
        made->buildPlayer({{"units", Json::array({{{"name", "PEASANT"}, {"level", 12}},
                                                  {{"name", "GUARD"}, {"level", 24}}})},
                           {"skills", Json::array({{{"name", "WHIRLWIND"}, {"level", 4}}})},
                           {"coins", 5000},
                           {"jewels", 500}});
        LobbyModule::Register();
        LobbyModule::OnRecordLoaded();
        return made;
    }();
    benchmark::DoNotOptimize(players);
}

void Open(benchmark::State& state, eUI_InfoType kind) {
    Setup();
    const bool cold = state.range(0) != 0;
    GameData& game = GameData::Instance();
    game.UnitUIName = eUnitName::GUARD;
    game.SkillUIName = eSkillName::WHIRLWIND;
    game.n_battleSettingNum = 0;
    game.CashShopType = EnumToInt(eCashShopType::COINSHOP);
    benchscreens::TimeOpenings(state, kind, cold);
}

void BM_OpenShop(benchmark::State& state) {
    Open(state, eUI_InfoType::SHOPUI);
}
void BM_OpenUnitInfo(benchmark::State& state) {
    Open(state, eUI_InfoType::UNITINFOUI);
}
void BM_OpenSkillInfo(benchmark::State& state) {
    Open(state, eUI_InfoType::SKILLINFOUI);
}
void BM_OpenUpgrade(benchmark::State& state) {
    Open(state, eUI_InfoType::ETCINFOUI);
}
void BM_OpenCashShop(benchmark::State& state) {
    Open(state, eUI_InfoType::CASHSHOPUI);
}
void BM_OpenRates(benchmark::State& state) {
    Open(state, eUI_InfoType::BONUSABILITIESUI);
}

// Argument 0: warm, 1: cold.
BENCHMARK(BM_OpenShop)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenUnitInfo)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenSkillInfo)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenUpgrade)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenCashShop)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenRates)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
