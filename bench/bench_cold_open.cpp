// From a tap to the first drawn frame of every lobby screen, each in a fresh process, at 1920 x 1080 on
// SDL's software renderer in an offscreen window. Every measurement is a child process of this program
// (`--child=SCREEN`): it sets the game up as the title leaves it (tables, texts, a record with a party
// of level-10 units), runs the logo's frames, brings in the lobby with its scenery and bars, stands in it
// for a second, opens the screen the tap leads from (the shop before the unit information, …) and then
// times the tap itself: the screen made and its first frame built and painted. "Warm" children run the
// logo with the game's warm-up as the game does; "cold" ones without it, as the game was before.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "data/GameData.h"
#include "data/TableLoader.h"
#include "data/TextData.h"
#include "engine/backend/sdl/DrawListPainter.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/core/AppPaths.h"
#include "engine/ui/InterfaceWarmup.h"
#include "lobby/LobbyBars.h"
#include "lobby/LobbyBg.h"
#include "lobby/LobbyModule.h"
#include "lobby/LobbyWarmup.h"
#include "progress/StageManager.h"
#include "progress/TestUserDataManager.h"
#include "progress/UnitData.h"
#include "progress/UserMain.h"
#include "shell/main/TitlePopups.h"
#include "shell/ui/IMainStateSource.h"
#include "shell/ui/PopUpManager.h"
#include "shell/ui/PopupData.h"
#include "shell/ui/SoundManager.h"
#include "shell/ui/UIHooks.h"
#include "shell/ui/UIManager.h"
#include "tests/common/AllocCounter.h"

extern char** environ;

namespace {

using Json = nlohmann::ordered_json;
using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point from) {
    return std::chrono::duration<double, std::milli>(Clock::now() - from).count();
}

struct Menu : IMainStateSource {
    eMainState GetMainState() const override { return eMainState::MENU; }
};

// What a tap opens, and where the player stands before it.
struct Screen {
    const char* name;
    std::function<void()> before;
    std::function<void()> tap;
};

void OpenUI(eUI_InfoType kind) {
    UIManager::Instance().addUIMenu(kind);
}

const std::vector<Screen>& Screens() {
    static const std::vector<Screen> screens = {
        {"NORMALWORLD", [] {}, [] { OpenUI(eUI_InfoType::NORMALWORLD); }},
        {"STAGEINFOENTER", [] { OpenUI(eUI_InfoType::NORMALWORLD); },
         [] {
             GameData::Instance().SelectedDungeonData.set_Dungeon(eDungeonType::NORMAL, 4236);
             OpenUI(eUI_InfoType::STAGEINFOENTER);
         }},
        {"ARMYUNITINFOUI", [] {}, [] { OpenUI(eUI_InfoType::ARMYUNITINFOUI); }},
        {"RESULT_CLEAR",
         [] {
             OpenUI(eUI_InfoType::NORMALWORLD);
             GameData::Instance().SelectedDungeonData.set_Dungeon(eDungeonType::NORMAL, 4236);
             StageManager::Instance().setStageClear(130.0f);
         },
         [] { OpenUI(eUI_InfoType::RESULT_CLEAR); }},
        {"ENDLESSMODE", [] {}, [] { OpenUI(eUI_InfoType::ENDLESSMODE); }},
        {"DAIRYBONUSPOP", [] {},
         [] {
             PopUpManager::Instance().addPopDialog(PopUpUI::DAIRYBONUSPOP, std::make_shared<PopupData>());
         }},
        {"SHOPUI", [] {}, [] { OpenUI(eUI_InfoType::SHOPUI); }},
        {"UNITINFOUI", [] { OpenUI(eUI_InfoType::SHOPUI); },
         [] {
             GameData::Instance().UnitUIName = eUnitName::GUARD;
             OpenUI(eUI_InfoType::UNITINFOUI);
         }},
        {"SKILLINFOUI", [] { OpenUI(eUI_InfoType::SHOPUI); },
         [] {
             GameData::Instance().SkillUIName = eSkillName::WHIRLWIND;
             OpenUI(eUI_InfoType::SKILLINFOUI);
         }},
        {"ETCINFOUI", [] { OpenUI(eUI_InfoType::SHOPUI); }, [] { OpenUI(eUI_InfoType::ETCINFOUI); }},
        {"CASHSHOPUI", [] {},
         [] {
             GameData::Instance().CashShopType = EnumToInt(eCashShopType::COINSHOP);
             OpenUI(eUI_InfoType::CASHSHOPUI);
         }},
        {"SHOPLISTITEMPOP", [] { OpenUI(eUI_InfoType::SHOPUI); },
         [] {
             const UnitData* unit = UserMain::Instance().get_UnitData(eUnitName::GUARD);
             PopUpManager::Instance().addPopDialog(PopUpUI::SHOPLISTITEMPOP,
                                                   PopupData(std::make_shared<UnitData>(*unit)));
         }},
        {"BONUSABILITYPOP",
         [] {
             OpenUI(eUI_InfoType::SHOPUI);
             GameData::Instance().UnitUIName = eUnitName::GUARD;
             OpenUI(eUI_InfoType::UNITINFOUI);
         },
         [] {
             const UnitData* unit = UserMain::Instance().get_UnitData(eUnitName::GUARD);
             PopUpManager::Instance().addPopDialog(PopUpUI::BONUSABILITYPOP,
                                                   PopupData(std::make_shared<UnitData>(*unit)));
         }},
    };
    return screens;
}

// ---- The child: one fresh process, one screen ----

int Child(const std::string& name, bool warm, bool standStill) {
    const Screen* screen = nullptr;
    for (const Screen& s : Screens())
        if (name == s.name) screen = &s;
    if (!screen) {
        std::fprintf(stderr, "no screen %s\n", name.c_str());
        return 2;
    }
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    engine::AppPaths::Instance().SetResourceRoot(std::string(LANEHOLD_SOURCE_DIR) + "/resources");
    engine::SdlBackend backend;
    engine::SdlOptions options;
    options.width = 1920;
    options.height = 1080;
    options.audio = false;
    // Real frame times, as the game runs: the warm-up works to its time budget.
    options.fixedFrameTime = false;
    if (!backend.Open(options)) {
        std::fprintf(stderr, "%s\n", backend.Error().c_str());
        return 2;
    }
    auto frame = [&backend] { backend.Frame(1.0 / 60.0); };
    TextData::Instance().LoadLanguage(eLanguage::en);
    UIHooks::Instance().mainState = std::make_shared<Menu>();
    TitlePopups::Register();
    LobbyModule::Register();
    // The game's controller registers the warm-up as it starts.
    if (warm) LobbyWarmup::Register();

    // The logo: four seconds of frames, the warm-up working through them.
    const auto logoStart = Clock::now();
    double longestLogo = 0.0;
    // Past the first frames, which draw the logo itself for the first time.
    double longestLogoLater = 0.0;
    double longestFade = 0.0;
    {
        auto data = std::make_shared<PopupData>();
        PopUpManager::Instance().addPopDialog(PopUpUI::LOGOPOP, data);
        for (int i = 0; i < 240; ++i) {
            const auto start = Clock::now();
            frame();
            longestLogo = std::max(longestLogo, Ms(start));
            if (i >= 3) longestLogoLater = std::max(longestLogoLater, Ms(start));
            // The fade, where the picture moves and a long frame would show.
            if (!engine::InterfaceWarmup::Instance().StillPicture() && i >= 3)
                longestFade = std::max(longestFade, Ms(start));
        }
        PopUpManager::Instance().releaseAllPopUp();
    }
    const double logoMs = Ms(logoStart);

    // The title's loading, then the lobby as the game enters it.
    TableLoader::LoadAll();
    auto& players = *new TestUserDataManager();
    Json units = Json::array();
    for (const char* unit :
         {"PEASANT", "GUARD", "SWORDMAN", "ARCHER", "KNIGHT", "MAGE", "HEALER", "SPEARMAN"})
        units.push_back({{"name", unit}, {"level", 10}});
    players.buildPlayer({{"units", units},
                         {"party", Json::array({"PEASANT", "GUARD", "SWORDMAN", "ARCHER", "KNIGHT", "MAGE"})},
                         {"skills", Json::array({{{"name", "WHIRLWIND"}, {"level", 4}}})},
                         {"coins", 50000},
                         {"jewels", 500}});
    LobbyModule::OnRecordLoaded();
    UIManager& ui = UIManager::Instance();
    ui.hide_MenuUI(false);
    // The lobby's music starts with it, and with it the sound manager the buttons play through.
    SoundManager::Instance().PlayBGM(eSound::BGM_Lobby, true);
    LobbyBg& bg = LobbyBars::MakeScenery();
    bg.setActive(true);
    ui.newUIMenu(eUI_Type::MENUUI, eUI_InfoType::LOBBY_MENU);
    ui.update_TopBotText();
    ui.UpdatePlayerInfo();
    for (int i = 0; i < 60; ++i) frame();
    screen->before();
    for (int i = 0; i < 30; ++i) frame();

    engine::DrawListPainter& painter = backend.Painter();
    const std::uint64_t rasterizedBefore = painter.Sprites().Rasterized();
    const std::uint64_t textsBefore = painter.Texts().Misses();
    // Screens the warm-up did not come to (its share of the cache used up, or the logo too short).
    const double warmLeft = static_cast<double>(engine::InterfaceWarmup::Instance().Size() -
                                                engine::InterfaceWarmup::Instance().Staged());
    const auto tap = Clock::now();
    screen->tap();
    const double makeMs = Ms(tap);
    frame();
    const double openMs = Ms(tap);
    const std::uint64_t rasterized = painter.Sprites().Rasterized() - rasterizedBefore;
    const std::uint64_t texts = painter.Texts().Misses() - textsBefore;
    // The frames after it (a popup pops in over these).
    double longestAfter = 0.0;
    for (int i = 0; i < 30; ++i) {
        const auto start = Clock::now();
        const std::uint64_t r0 = painter.Sprites().Rasterized(), t0 = painter.Texts().Misses();
        frame();
        longestAfter = std::max(longestAfter, Ms(start));
        if (std::getenv("COLD_OPEN_TRACE"))
            std::fprintf(stderr, "after %d: %.1f ms, %llu sprites, %llu texts\n", i, Ms(start),
                         static_cast<unsigned long long>(painter.Sprites().Rasterized() - r0),
                         static_cast<unsigned long long>(painter.Texts().Misses() - t0));
    }
    // Standing still, once the popups' stamps have landed and the party's last walker has come in
    // behind the screen: nothing allocated per frame. Only one child of each screen waits for it.
    std::string still;
    if (standStill) {
        for (int i = 0; i < 540; ++i) frame();
        std::uint64_t allocations = 0;
        for (int i = 0; i < 60; ++i) {
            lhtest::AllocScope scope;
            frame();
            allocations += scope.Count();
        }
        still = " still_allocs_per_frame=" + std::to_string(static_cast<double>(allocations) / 60.0);
    }
    std::printf(
        "open_ms=%.3f make_ms=%.3f rasterized=%llu texts=%llu after_longest_ms=%.3f logo_ms=%.3f "
        "logo_longest_ms=%.3f logo_longest_later_ms=%.3f logo_fade_longest_ms=%.3f warm_left=%.0f "
        "cache_mb=%.3f warm_mb=%.3f%s\n",
        openMs, makeMs, static_cast<unsigned long long>(rasterized), static_cast<unsigned long long>(texts),
        longestAfter, logoMs, longestLogo, longestLogoLater, longestFade, warmLeft,
        static_cast<double>(painter.Sprites().Bytes()) / (1024.0 * 1024.0),
        static_cast<double>(painter.PreparedBytes()) / (1024.0 * 1024.0), still.c_str());
    std::fflush(stdout);
    // The window and the singletons go with the process.
    std::_Exit(0);
}

// ---- The parent: one benchmark per screen, each iteration a fresh child ----

std::string g_self;

bool RunChild(const std::string& screen, bool warm, bool standStill, std::map<std::string, double>& figures) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    std::string childArg = "--child=" + screen;
    std::string warmArg = warm ? "--warm" : "--cold";
    std::string stillArg = standStill ? "--still" : "--quick";
    char* argv[] = {g_self.data(), childArg.data(), warmArg.data(), stillArg.data(), nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, g_self.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    if (spawned != 0) {
        close(pipeFds[0]);
        return false;
    }
    std::string out;
    char buffer[512];
    for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        out.append(buffer, static_cast<std::size_t>(n));
    close(pipeFds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return false;
    std::istringstream in(out);
    for (std::string field; in >> field;) {
        const auto eq = field.find('=');
        if (eq != std::string::npos) figures[field.substr(0, eq)] = std::stod(field.substr(eq + 1));
    }
    return figures.count("open_ms") != 0;
}

void BM_ColdOpen(benchmark::State& state, const std::string& screen) {
    const bool warm = state.range(0) != 0;
    std::map<std::string, std::vector<double>> all;
    bool first = true;
    for (auto _ : state) {
        std::map<std::string, double> figures;
        // The game as it ships (warmed) is also checked for allocations once the screen stands still.
        const bool standStill = warm && first;
        first = false;
        if (!RunChild(screen, warm, standStill, figures)) {
            state.SkipWithError("the child process failed");
            return;
        }
        state.SetIterationTime(figures["open_ms"] / 1000.0);
        for (const auto& [key, value] : figures) all[key].push_back(value);
    }
    // Medians: the host is shared, and one slow child should not move the figure.
    for (auto& [key, values] : all) {
        std::sort(values.begin(), values.end());
        state.counters[key] = values[values.size() / 2];
    }
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--child=", 8) == 0) {
            const bool warm = i + 1 < argc && std::strcmp(argv[i + 1], "--warm") == 0;
            const bool still = i + 2 < argc && std::strcmp(argv[i + 2], "--still") == 0;
            return Child(argv[i] + 8, warm, still);
        }
    }
    g_self = argv[0];
    for (const Screen& screen : Screens())
        benchmark::RegisterBenchmark(
            (std::string("BM_ColdOpen/") + screen.name).c_str(),
            [name = std::string(screen.name)](benchmark::State& state) { BM_ColdOpen(state, name); })
            ->Arg(0)
            ->Arg(1)
            ->Iterations(3)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
