// Battles played in the window are written as replays; the simulator plays a replay back to the same
// reports, line for line.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/BattleKeys.h"
#include "battle/BattleComponents.h"
#include "battle/BattleManager.h"
#include "battle/EnergyGage.h"
#include "battle/GameOverUi.h"
#include "battle/JsonLinesSink.h"
#include "battle/LoseUi.h"
#include "battle/ReplayRecorder.h"
#include "battle/SimInputRunner.h"
#include "battle/SimScenario.h"
#include "battle/WinUi.h"
#include "engine/backend/sdl/SdlEventMapper.h"
#include "engine/core/FrameClock.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "progress/TestUserDataManager.h"
#include "tests/app/AppFixture.h"

namespace apptest {
namespace {

namespace fs = std::filesystem;

// The lines with the frame counted from the first line's and without the clock text, which both
// follow from the frame: a windowed battle starts at whatever frame the app has reached.
std::vector<std::string> Normalised(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    std::uint64_t first = 0;
    while (std::getline(in, line)) {
        nlohmann::ordered_json json = nlohmann::ordered_json::parse(line);
        const auto frame = json["f"].get<std::uint64_t>();
        if (lines.empty()) first = frame;
        json["f"] = frame - first;
        json.erase("t");
        lines.push_back(json.dump());
    }
    return lines;
}

BattleKeys& Keys() {
    const engine::Scene& scene = engine::SceneManager::Instance().Current();
    for (std::size_t i = 0; i < scene.RootCount(); ++i)
        if (BattleKeys* keys = scene.Root(i)->GetComponentInChildren<BattleKeys>(true)) return *keys;
    throw std::runtime_error("the battle screen has no keys");
}

std::vector<fs::path> Replays(const fs::path& folder) {
    std::vector<fs::path> files;
    if (fs::exists(folder))
        for (const auto& entry : fs::directory_iterator(folder)) files.push_back(entry.path());
    return files;
}

// A click is handled inside a step, before anything of the battle moves; this presses a button by its
// handler name at that point, from the persistent scene, whose updates run first.
class ClickInStep : public engine::Component {
  public:
    std::vector<std::string> handlers;
    bool clicked = false;

  protected:
    void Update() override {
        for (const std::string& handler : handlers)
            if (!clicked && Keys().ClickNamed(handler)) clicked = true;
        handlers.clear();
    }
};

class ReplayTest : public AppTest {};

TEST_F(ReplayTest, BattlePlayedInTheWindowReplaysToTheSameReports) {
    MakeApp();
    std::ostringstream played;
    engine::FrameClock& clock = engine::FrameClock::Instance();
    JsonLinesSink sink(played, clock.Time());
    ReplayRecorder::Instance().SetOutput(&sink);
    StartPlaying(1, 2);
    BattleManager& manager = Manager();
    manager.SetShellOutput(false);

    // Summons, a skill, a recharge, a pause and a resume and the speed, by the window's keys.
    engine::SdlEventMapper mapper;
    const auto key = [&](SDL_Keycode code, int after) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.keysym.sym = code;
        mapper.Handle(event);
        Step(after);
    };
    Step(20);
    for (const SDL_Keycode code : {SDLK_1, SDLK_2, SDLK_1, SDLK_q, SDLK_r, SDLK_3, SDLK_2}) {
        key(code, 45);
    }
    key(SDLK_SPACE, 11);
    EXPECT_EQ(manager.battleState, eBattleState::PAUSE);
    key(SDLK_SPACE, 5);
    key(SDLK_d, 40);
    key(SDLK_d, 3);
    // Then the battle plays itself out; the end screen is tapped once it takes taps.
    StepUntil([&] { return manager.battleState != eBattleState::PLAY; }, 30 * 600);
    ClickInStep& click =
        engine::SceneManager::Instance().CreatePersistentNode("Click").AddComponent<ClickInStep>();
    StepUntil(
        [&] {
            if (!click.clicked) click.handlers = {"OnBtnScreenClick", "OnBtnQuit"};
            return !ReplayRecorder::Instance().LastWritten().empty();
        },
        30 * 60);
    const fs::path file = ReplayRecorder::Instance().LastWritten();
    ASSERT_FALSE(file.empty());
    EXPECT_EQ(file.parent_path(), dataDir.Path() / "replays");
    EXPECT_EQ(file.filename().string().substr(19), "_N1-02.json");
    ReplayRecorder::Instance().SetOutput(nullptr);

    // Headless, as lanehold-sim run would in a new process.
    NewProcess();
    const SimScenario replay = SimScenario::Load(file);
    // Every kind of click given is in it, at its frame.
    std::string kinds;
    for (const SimInputEntry& input : replay.inputs) {
        EXPECT_EQ(input.when, SimInputEntry::When::Frame);
        kinds += std::string(SimActionName(input.action)) + " ";
    }
    // The seed is new for every battle: the end is a loss quit or a win tapped away.
    const std::string given = "summon summon summon skill recharge summon summon pause resume speed speed ";
    EXPECT_TRUE(kinds == given + "quit " || kinds == given + "tap ") << kinds;
    std::string replayedText;
    {
        // As lanehold-sim sets itself up.
        TestUserDataManager loader;
        loader.testMode = true;
        loader.Awake(false);
        BattleComponents::Register();
        std::ostringstream replayed;
        SimInputRunner::Run(replay, replayed);
        replayedText = replayed.str();
    }
    const std::vector<std::string> a = Normalised(played.str());
    const std::vector<std::string> b = Normalised(replayedText);
    ASSERT_GT(a.size(), 100u);
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) ASSERT_EQ(a[i], b[i]) << "line " << i + 1;
    EXPECT_EQ(a.size(), b.size());
}

TEST_F(ReplayTest, KeepsTheNewestTwentyAndLeavesOtherFilesAlone) {
    const fs::path folder = dataDir.Path() / "replays";
    fs::create_directories(folder);
    for (int i = 0; i < 25; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "2000-01-01T00-00-%02d_N1-01.json", i);
        std::ofstream(folder / name) << "{}";
    }
    std::ofstream(folder / "notes.txt") << "mine";
    MakeApp();
    StartPlaying(1, 2);
    ASSERT_TRUE(Keys().ClickNamed("OnBtnPause"));
    Step(3);
    ASSERT_TRUE(Keys().ClickNamed("OnBtnQuit"));
    Step(3);
    ASSERT_TRUE(Keys().ClickNamed("OnBtnQuitPopupQuit"));
    Step(3);
    const fs::path file = ReplayRecorder::Instance().LastWritten();
    ASSERT_FALSE(file.empty());
    const std::vector<fs::path> kept = Replays(folder);
    EXPECT_EQ(kept.size(), 21u);  // twenty replays and the notes
    EXPECT_TRUE(fs::exists(file));
    EXPECT_TRUE(fs::exists(folder / "notes.txt"));
    EXPECT_FALSE(fs::exists(folder / "2000-01-01T00-00-05_N1-01.json"));
    EXPECT_TRUE(fs::exists(folder / "2000-01-01T00-00-06_N1-01.json"));
    for (const fs::path& path : kept) EXPECT_NE(path.extension(), ".tmp");

    // The quit is one input, the confirmed one.
    const SimScenario replay = SimScenario::Load(file);
    ASSERT_EQ(replay.inputs.size(), 2u);
    EXPECT_EQ(replay.inputs[0].action, SimAction::Pause);
    EXPECT_EQ(replay.inputs[1].action, SimAction::Quit);
    EXPECT_EQ(replay.inputs[1].frame, replay.inputs[0].frame + 6);
}

TEST_F(ReplayTest, ScenarioBattlesAreNotRecorded) {
    const fs::path scenario = dataDir.Path() / "s.json";
    std::ofstream(scenario) << R"({"seed": 3, "stage": {"difficulty": "NORMAL", "world": 1, "stage": 2},
        "inputs": [{"frame": 5, "do": "pause"}]})";
    GameOptions options;
    options.testBattle = scenario;
    MakeApp(options);
    EXPECT_FALSE(ReplayRecorder::Instance().Enabled());
}

}  // namespace
}  // namespace apptest
