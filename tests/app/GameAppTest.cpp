// The developer's game as a whole: the stage picker started with the mouse, the way back to it, the
// scenario battle, and a window that changes shape.
#include "app/GameApp.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "battle/Base.h"
#include "battle/BattleCameraScroll.h"
#include "battle/BattleManager.h"
#include "battle/BtnSummon.h"
#include "battle/LoseUi.h"
#include "data/DefineClass.h"
#include "engine/backend/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/RectTransform.h"
#include "tests/app/AppFixture.h"

namespace apptest {
namespace {

// Each root's own name is compared before its descendants are searched, and the first match wins;
// no match gives null. The search runs in whichever scene is current at the call, so a name looked
// up before a change of scene has to be looked up again after it.
engine::Node* FindNode(std::string_view name) {
    engine::Scene& scene = engine::SceneManager::Instance().Current();
    for (std::size_t i = 0; i < scene.RootCount(); ++i) {
        if (scene.Root(i)->Name() == name) return scene.Root(i);
        if (engine::Node* found = scene.Root(i)->FindDeep(name)) return found;
    }
    return nullptr;
}

// A null manager means that no battle exists. The opening START state does not count either, so a
// wait on this ends when units and bases can already be hurt.
bool InBattle() {
    BattleManager* manager = BattleManager::Instance();
    return manager && manager->battleState == eBattleState::PLAY;
}

// Clicks are put into SDL's own event queue, so a test covers the whole way from a window event to
// the interface node under it.
class GameAppWindowTest : public WindowTest {
  protected:
    // A left click at the centre of an interface node, as SDL reports it (window points from the top).
    void Click(const engine::Node& node) {
        const auto* rect = node.GetComponent<engine::RectTransform>();
        // A fatal assertion in a helper leaves just the helper. After a failure here the calling
        // test still goes on.
        ASSERT_NE(rect, nullptr) << node.Name();
        // The rectangle is in the node's local space; TransformPoint turns its middle into screen
        // pixels, which count from the bottom.
        const engine::Vec3 centre =
            node.TransformPoint({rect->GetRect().x + rect->GetRect().width * 0.5f,
                                 rect->GetRect().y + rect->GetRect().height * 0.5f, 0});
        int w = 0, h = 0;
        SDL_GetWindowSize(app->Backend().Window(), &w, &h);
        // SDL's mouse events are in window points while the layout is in screen pixels. With a
        // window 1024 points wide over a screen of 2048 pixels the scale is 0.5, so pixel 800
        // becomes point 400.
        const float scale = static_cast<float>(w) / static_cast<float>(engine::Screen::Instance().Width());
        // Press and release are given frames of their own, so the interface sees the button held
        // before it sees it let go.
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event e{};
            e.type = type;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = static_cast<int>(centre.x * scale);
            // SDL counts y from the top: on a screen 640 high, a centre at y = 100 becomes 540 at
            // scale 1.
            e.button.y = static_cast<int>(
                (static_cast<float>(engine::Screen::Instance().Height()) - centre.y) * scale);
            SDL_PushEvent(&e);
            Frames(2);
        }
    }
};

TEST_F(GameAppWindowTest, ThePickersStartButtonStartsTheChosenStage) {
    OpenApp(1024, 640);
    // The choice is set before Begin, so a click on the start button alone has to carry all three
    // values into the battle.
    app->Picker().choice = {2, 5, eDungeonType::HARD};
    app->Begin();
    Frames(2);
    engine::Node* start = FindNode("BtnStart");
    ASSERT_NE(start, nullptr);
    Click(*start);
    FramesUntil(InBattle);
    ASSERT_TRUE(InBattle());
    EXPECT_EQ(Manager().worldNum, 2);
    EXPECT_EQ(Manager().stageNum, 5);
    EXPECT_EQ(Manager().dungonType, eDungeonType::HARD);
    // The starting party fills the summon buttons.
    ASSERT_EQ(Manager().listScBtnSummon.size(), 6u);
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_EQ(Manager().listScBtnSummon[i]->unitName, GameApp::kStartingParty[i]);
}

TEST_F(GameAppWindowTest, ThePickersButtonsChooseWorldStageAndDifficulty) {
    OpenApp(1024, 640);
    app->Begin();
    Frames(2);
    // Each button is looked up just before its click, so a picker that rebuilds its nodes after a
    // choice cannot leave an old pointer here.
    for (const char* name : {"World_Endless", "Stage_7", "Difficulty_HELL"}) {
        engine::Node* button = FindNode(name);
        ASSERT_NE(button, nullptr) << name;
        Click(*button);
    }
    EXPECT_EQ(app->Picker().choice.world, DefineClass::ENDLESS_WORLD_NUM);
    EXPECT_EQ(app->Picker().choice.stage, 7);
    EXPECT_EQ(app->Picker().choice.difficulty, eDungeonType::HELL);
    Click(*FindNode("BtnStart"));
    FramesUntil(InBattle);
    ASSERT_TRUE(InBattle());
    // The endless world is picked like any other world number; the battle has to turn it into its
    // endless mode.
    EXPECT_TRUE(Manager().isEndlessMode);
}

TEST_F(GameAppWindowTest, ResizingTheWindowLaysTheBattleOutAgain) {
    OpenApp(1024, 640);
    std::string error;
    ASSERT_TRUE(app->StartBattle({1, 2, eDungeonType::NORMAL}, error)) << error;
    FramesUntil(InBattle);
    ASSERT_TRUE(InBattle());
    SDL_SetWindowSize(app->Backend().Window(), 1920, 1080);
    Frames(4);
    // These checks are fatal because the numbers below hold for a 1920 x 1080 screen and for no
    // other.
    ASSERT_EQ(engine::Screen::Instance().Width(), 1920);
    ASSERT_EQ(engine::Screen::Instance().Height(), 1080);
    // The field camera shows the design width again, and the buttons stay on the screen's bottom edge.
    const engine::Camera* camera = engine::Camera::Main();
    ASSERT_NE(camera, nullptr);
    // The design is 10.24 units wide, and a battle opens zoomed out from that by kStartZoomOut.
    EXPECT_NEAR(camera->WorldView().width, 10.24f * BattleCameraScroll::kStartZoomOut, 0.05f);
    engine::Node& button = Manager().listScBtnSummon.front()->Owner();
    const auto* rect = button.GetComponent<engine::RectTransform>();
    // The top edge is taken to screen pixels, counted from the bottom, so it must lie within the
    // lowest 324 of the 1080 rows.
    const engine::Vec3 top = button.TransformPoint({0, rect->GetRect().yMax(), 0});
    EXPECT_GT(top.y, 0.0f);
    EXPECT_LT(top.y, 1080.0f * 0.3f);
}

// --screenshot FILE --frames N: the run ends by itself after N display frames with a PNG of the window.
TEST_F(GameAppWindowTest, AScreenshotRunWritesThePictureAndEnds) {
    GameOptions options;
    options.width = 640;
    options.height = 400;
    options.screenshot = dataDir / "shot.png";
    options.frames = 3;
    MakeApp(options);
    std::string error;
    ASSERT_TRUE(app->OpenWindow(error)) << error;
    app->Begin();
    EXPECT_EQ(app->Run(), 0) << app->Backend().Error();
    // Run counts its own frames, so exactly the three asked for may have been drawn.
    EXPECT_EQ(app->Backend().FramesDrawn(), 3u);
    std::ifstream png(options.screenshot, std::ios::binary);
    ASSERT_TRUE(png);
    // A PNG starts with an 8-byte signature, then the header chunk's length and type at 4 bytes
    // each. Width therefore stands at byte 16 and height at byte 20, and 24 bytes are enough to
    // read both.
    unsigned char head[24] = {};
    png.read(reinterpret_cast<char*>(head), sizeof(head));
    const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    EXPECT_TRUE(std::equal(signature, signature + 8, head));
    // PNG numbers have their high byte first: 640 is stored as 0, 0, 2, 128, and 2 * 256 + 128
    // gives it back.
    auto be32 = [&](int at) {
        return (head[at] << 24) | (head[at + 1] << 16) | (head[at + 2] << 8) | head[at + 3];
    };
    EXPECT_EQ(be32(16), 640);
    EXPECT_EQ(be32(20), 400);
}

// A screenshot that cannot be written fails the run, and says where.
TEST_F(GameAppWindowTest, AScreenshotThatCannotBeWrittenFailsTheRun) {
    GameOptions options;
    options.width = 640;
    options.height = 400;
    // The folder does not exist, so the window opens and draws as usual and the run fails at
    // writing the file.
    options.screenshot = dataDir / "no-such-folder" / "shot.png";
    options.frames = 1;
    MakeApp(options);
    std::string error;
    ASSERT_TRUE(app->OpenWindow(error)) << error;
    app->Begin();
    EXPECT_EQ(app->Run(), 1);
    EXPECT_NE(app->Backend().Error().find("shot.png"), std::string::npos) << app->Backend().Error();
}

TEST_F(AppTest, LeavingABattleGoesBackToThePicker) {
    MakeApp();
    StartPlaying(1, 2);
    app->LeaveBattle(eMainState::GAMEEND, false);
    // The change from battle to picker is looked at after one step, not straight after the call.
    Step();
    EXPECT_EQ(BattleManager::Instance(), nullptr);
    EXPECT_NE(FindNode("BtnStart"), nullptr);
}

TEST_F(AppTest, AStageTheTablesDoNotHaveIsRefusedWithItsIndex) {
    MakeApp();
    std::string error;
    EXPECT_FALSE(app->StartBattle({5, 12 + 1, eDungeonType::NORMAL}, error));
    // The row index is 4096 + world * 64 + stage, here 4429. The whole message is compared, so
    // both the readable stage name and the index must be in it.
    EXPECT_EQ(error, "stage 5-13: JsonData/StageTableData has no row StageIndex " +
                         std::to_string(4096 + 5 * 64 + 13));
    EXPECT_EQ(BattleManager::Instance(), nullptr);
}

TEST_F(AppTest, ABadScenarioStopsTheStartWithTheScenariosMessage) {
    const std::filesystem::path file = dataDir / "bad.json";
    // The stream is a temporary: it closes at the end of this statement, so the file is complete
    // before Prepare reads it.
    std::ofstream(file) << R"({"seed": 1, "jump": true})";
    GameOptions options;
    options.testBattle = file;
    options.dataDir = dataDir.Path();
    // The app is built by hand here because the failing Prepare is itself the thing under test.
    app = std::make_unique<GameApp>(options);
    std::string error;
    EXPECT_FALSE(app->Prepare(error));
    EXPECT_NE(error.find("bad.json"), std::string::npos) << error;
    EXPECT_NE(error.find("jump"), std::string::npos) << error;
}

TEST_F(AppTest, AScenarioBattlePlaysItsInputs) {
    GameOptions options;
    options.testBattle = std::string(LANEHOLD_SOURCE_DIR) + "/tests/scenarios/story-win-greedy.json";
    MakeApp(options);
    app->Begin();
    StepUntil(InBattle);
    ASSERT_TRUE(InBattle());
    EXPECT_EQ(Manager().stageNum, 2);
    // The greedy policy summons as soon as it can.
    StepUntil([this] { return Manager().GetSpawnUnitTotalCountAlliance() > 0; }, 30 * 5);
    EXPECT_GT(Manager().GetSpawnUnitTotalCountAlliance(), 0);
}

// A person plays the scenario's battle: an end screen that the scenario does not answer waits for them
// (a headless run would quit it so that it ends).
TEST_F(AppTest, AScenarioLossNobodyScriptedWaitsForThePlayersAnswer) {
    const std::filesystem::path file = dataDir / "lose.json";
    // The key 4161 is 4096 + 1 * 64 + 1, the row of stage 1-1 by the index rule above. The empty
    // input list leaves the end screen without an answer.
    std::ofstream(file) << R"({"seed": 3, "stage": {"difficulty": "NORMAL", "world": 1, "stage": 2},
                              "player": {"stars": {"4161": 1}}, "inputs": []})";
    GameOptions options;
    options.testBattle = file;
    MakeApp(options);
    app->Begin();
    StepUntil([] { return InBattle() && BattleManager::Instance()->battleState == eBattleState::PLAY; });
    ASSERT_EQ(Manager().battleState, eBattleState::PLAY);
    // One blow far above the base's hit points loses the battle. It has to land during PLAY, since
    // a base takes no damage before that.
    Manager().scBaseAlliance->Damage(1'000'000);
    StepUntil([this] { return Manager().scLoseUi->Owner().ActiveInHierarchy(); });
    ASSERT_TRUE(Manager().scLoseUi->Owner().ActiveInHierarchy());
    // Three hundred steps without an answer give an automatic quit ample time to show itself; the
    // manager, the LOSE state and the screen must all outlast them.
    Step(30 * 10);
    ASSERT_NE(BattleManager::Instance(), nullptr);
    EXPECT_EQ(Manager().battleState, eBattleState::LOSE);
    EXPECT_TRUE(Manager().scLoseUi->Owner().ActiveInHierarchy());
}

}  // namespace
}  // namespace apptest
