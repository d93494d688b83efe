/*
 * Carries each test of the desktop game from clean global state, through a prepared app, to clean
 * state again. SetUp points the resource root at the source tree and resets the registries; the
 * Make functions then build the app, which has to exist before a battle is started or a window
 * opened. Headless tests advance with Step, while window tests advance with Frames through the
 * app's own backend and judge the result from pixels read back. The battle is reached through a
 * global instance, so scenes are dropped before the app is.
 */
#include "tests/app/AppFixture.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "battle/BattleComponents.h"
#include "battle/BattleManager.h"
#include "data/GameData.h"
#include "data/TableDataManager.h"
#include "data/TextData.h"
#include "engine/anim/AnimatorControllerCache.h"
#include "engine/audio/AudioSystem.h"
#include "engine/backend/Application.h"
#include "engine/backend/CameraRegistry.h"
#include "engine/backend/HeadlessBackend.h"
#include "engine/backend/PngWriter.h"
#include "engine/core/AppPaths.h"
#include "engine/core/FrameClock.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scheduler.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/platform/Platform.h"
#include "engine/render/Screen.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/SpriteSheetCache.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/TemplateLoader.h"
#include "progress/PlatformServices.h"
#include "progress/StageManager.h"
#include "progress/UserMain.h"
#include "shell/main/GameScript.h"
#include "shell/main/Main.h"
#include "shell/main/ResourceManager.h"
#include "shell/main/TitleManager.h"
#include "shell/ui/GameLinks.h"
#include "shell/ui/PopUpManager.h"
#include "shell/ui/SoundManager.h"
#include "shell/ui/ToastMsgManager.h"
#include "shell/ui/UIHooks.h"
#include "shell/ui/UIManager.h"
#include "tests/common/TempDir.h"

namespace apptest {
namespace {

// These registries are process-wide, so whatever one test leaves in them would reach the next.
// UIManager only forgets its cached pointer here; its nodes go with the scene reset at the top.
void ResetEverything() {
    engine::SceneManager::ResetForTests();
    engine::Scheduler::ResetForTests();
    engine::FrameClock::ResetForTests();
    engine::Physics2D::ResetForTests();
    engine::PhysicsLayers::ResetForTests();
    engine::SortingLayers::ResetForTests();
    engine::Input::ResetForTests();
    engine::Random::ResetForTests();
    engine::Application::ResetForTests();
    engine::EventSystem::ResetForTests();
    engine::Screen::ResetForTests();
    engine::Platform::ResetForTests();
    SoundManager::ResetForTests();
    ToastMsgManager::ResetForTests();
    UIManager::ResetForTests();
    UIHooks::ResetForTests();
    GameData::ResetForTests();
    StageManager::ResetForTests();
    PlatformServices::Release();
    UserMain::releasePlayerData();
    TableDataManager::releaseTableData();
    GameScript::SetAutoplay(false);
    TitleManager::OnApplicationQuit();
    Main::ResetForTests();
    PopUpManager::ResetForTests();
    ResourceManager::ResetForTests();
    GameLinks::ResetForTests();
    TextData::ResetForTests();
}

}  // namespace

void AppTest::SetUp() {
    engine::Log::ResetForTests();
    engine::AppPaths::Instance().SetResourceRoot(std::string(LANEHOLD_SOURCE_DIR) + "/resources");
    ResetEverything();
}

// Scenes and scheduled work go while the app and headless backend still exist, then
// ResetEverything clears the rest. dataDir is left alone, so the next app made with an empty
// dataDir option finds the same save.
void AppTest::NewProcess() {
    engine::SceneManager::ResetForTests();
    engine::Scheduler::ResetForTests();
    app.reset();
    headless.reset();
    ResetEverything();
}

void AppTest::TearDown() {
    engine::SceneManager::ResetForTests();
    engine::Scheduler::ResetForTests();
    app.reset();
    headless.reset();
    ResetEverything();
}

// A non-empty testBattle leaves stagePicker as the caller set it.
GameApp& AppTest::MakeApp(GameOptions options) {
    // The developer's picker, unless the test asks for a scenario's battle.
    if (options.testBattle.empty()) options.stagePicker = true;
    return MakeAny(std::move(options));
}

// Both developer entries are switched off, whatever the caller passed, so the app starts as the
// plain game.
GameApp& AppTest::MakeGame(GameOptions options) {
    options.stagePicker = false;
    options.testBattle.clear();
    return MakeAny(std::move(options));
}

GameApp& AppTest::MakeAny(GameOptions options) {
    // Nothing of a test reaches the user's save: the store goes to a folder of the test's own.
    if (options.dataDir.empty()) options.dataDir = dataDir.Path();
    // The new app is constructed before an earlier one is destroyed; call NewProcess first when a
    // test needs a second app.
    app = std::make_unique<GameApp>(std::move(options));
    std::string error;
    // EXPECT rather than ASSERT, because ASSERT can't be used in a function that returns a value.
    // The test goes on after a failure here.
    EXPECT_TRUE(app->Prepare(error)) << error;
    return *app;
}

// The backend is made on the first step and kept until NewProcess or TearDown. The count must not
// be negative, since the unsigned cast would turn it into a huge one.
void AppTest::Step(int steps) {
    if (!headless) headless = std::make_unique<engine::HeadlessBackend>();
    headless->Step(static_cast<std::uint64_t>(steps));
}

void AppTest::StartPlaying(int world, int stage) {
    std::string error;
    ASSERT_TRUE(app->StartBattle({world, stage, eDungeonType::NORMAL}, error)) << error;
    StepUntil([] {
        return BattleManager::Instance() && BattleManager::Instance()->battleState == eBattleState::PLAY;
    });
    // StepUntil gives up quietly after 600 steps, so the state is checked again. A failed ASSERT
    // leaves only this function, not the calling test.
    ASSERT_EQ(Manager().battleState, eBattleState::PLAY);
}

BattleManager& AppTest::Manager() const {
    BattleManager* manager = BattleManager::Instance();
    // A reference can't stand for "no battle", so this throws, which GoogleTest reports as a
    // failure by default.
    if (!manager) throw std::runtime_error("no battle is loaded");
    return *manager;
}

void WindowTest::SetUp() {
    // The drivers must be chosen before SDL starts its video and audio, hence ahead of everything
    // else.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    AppTest::SetUp();
}

GameApp& WindowTest::OpenApp(int width, int height) {
    GameOptions options;
    options.width = width;
    options.height = height;
    GameApp& game = MakeApp(options);
    std::string error;
    EXPECT_TRUE(game.OpenWindow(error)) << error;
    return game;
}

void WindowTest::Frames(int frames) {
    // A fixed frame time keeps the run independent of the machine's speed: 60 frames are one
    // second of play.
    for (int i = 0; i < frames; ++i) app->Backend().Frame(1.0 / 60.0);
}

WindowTest::Picture WindowTest::Read() {
    Picture picture;
    std::string error;
    EXPECT_TRUE(app->Backend().ReadPixels(picture.pixels, picture.width, picture.height, error)) << error;
    return picture;
}

double WindowTest::ChangedFraction(const Picture& a, const Picture& b, engine::Rect area) {
    // Pictures of different sizes count as unchanged, so a test that expects a change fails on
    // them.
    if (a.width != b.width || a.height != b.height || a.width == 0) return 0.0;
    const int x0 = std::clamp(static_cast<int>(area.x), 0, a.width);
    const int x1 = std::clamp(static_cast<int>(area.xMax()), 0, a.width);
    const int y0 = std::clamp(static_cast<int>(area.y), 0, a.height);
    const int y1 = std::clamp(static_cast<int>(area.yMax()), 0, a.height);
    int changed = 0, total = 0;
    for (int y = y0; y < y1; ++y) {
        // The area counts y from the bottom but the rows are stored from the top: at height 600, y
        // 0 is row 599.
        const int row = a.height - 1 - y;
        for (int x = x0; x < x1; ++x) {
            const std::size_t i = (static_cast<std::size_t>(row) * static_cast<std::size_t>(a.width) +
                                   static_cast<std::size_t>(x)) *
                                  4;
            // The largest difference of red, green and blue decides, and alpha is ignored.
            // Differences of 10, 25 and 0 count as changed; 24 does not.
            int most = 0;
            for (int c = 0; c < 3; ++c) most = std::max(most, std::abs(a.pixels[i + c] - b.pixels[i + c]));
            if (most > 24) ++changed;
            ++total;
        }
    }
    return total ? static_cast<double>(changed) / total : 0.0;
}

void WindowTest::ExpectDraws(engine::Node& root, const std::string& name, int frames) {
    Frames(frames);
    const Picture with = Read();
    if (const char* shots = std::getenv("LANEHOLD_SHOT_DIR")) {
        const std::string file = std::string(shots) + "/" + name + "_" + std::to_string(with.width) + "x" +
                                 std::to_string(with.height) + ".png";
        engine::PngWriter::WriteFile(file, with.width, with.height, with.pixels);
    }
    root.SetActive(false);
    app->Backend().Redraw();
    const Picture without = Read();
    root.SetActive(true);
    const float width = static_cast<float>(with.width), height = static_cast<float>(with.height);
    // At 1280x720 this is 640x360 pixels starting at 320,180, so more than 115200 of its 230400
    // pixels must change.
    const engine::Rect middle{width * 0.25f, height * 0.25f, width * 0.5f, height * 0.5f};
    EXPECT_GT(ChangedFraction(with, without, middle), 0.5) << name;
}

}  // namespace apptest
