// The game service's screens (achievements, leaderboards) and the options' sign-in row drawn offscreen
// at two window sizes: each must draw, and every text they show fits its box in every language, with a
// long profile name. With LANEHOLD_SHOT_DIR set the pictures are also written there as PNG files.
#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "data/TableDataManager.h"
#include "data/TableLoader.h"
#include "data/TextData.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Node.h"
#include "engine/ui/Text.h"
#include "lobby/GameServiceScreen.h"
#include "lobby/LobbyGameService.h"
#include "lobby/LobbyModule.h"
#include "progress/PlatformServices.h"
#include "progress/TestUserDataManager.h"
#include "progress/UserMain.h"
#include "services/GameService.h"
#include "services/LocalGameCenter.h"
#include "services/LocalProfile.h"
#include "services/PlatformPlugInAndroid.h"
#include "services/ThirdPartyManager.h"
#include "shell/main/ShellScreens.h"
#include "shell/ui/PopUpManager.h"
#include "shell/ui/TransManager.h"
#include "shell/ui/UIClassRegistry.h"
#include "shell/ui/UIHooks.h"
#include "shell/ui/UIManager.h"
#include "tests/app/AppFixture.h"
#include "tests/app/TextFit.h"

namespace apptest {
namespace {

using Json = nlohmann::ordered_json;

// The longest name a profile keeps (24 bytes).
constexpr const char* kLongName = "Maximiliane Wolkenstein";

// The name labels failures and results; open puts the screen up anew and returns its root node, or
// null when it did not open.
struct Scene {
    const char* name;
    std::function<engine::Node*()> open;
};

// These are process-wide singletons, so the fixtures call this both before and after a test;
// otherwise one test's sign-in, screens or record would carry over into the next.
void Fresh() {
    GameServiceScreen::Close();
    PopUpManager::ResetForTests();
    UIClassRegistry::ResetForTests();
    TransManager::ResetForTests();
    PlatformServices::Release();
    ThirdPartyManager::ResetForTests();
    PlatformPlugInAndroid::ResetForTests();
    LocalProfile::ResetForTests();
    LocalGameCenter::ResetForTests();
    UserMain::releasePlayerData();
}

// The common starting point of the scenes. The game service screen is closed on its own because it
// is not part of the UI manager's screen history.
void Lobby() {
    GameServiceScreen::Close();
    UIManager& ui = UIManager::Instance();
    ui.release_AllUI();
    PopUpManager::Instance().releaseAllPopUp();
    ui.addUIMenu(eUI_InfoType::LOBBY_MENU);
}

void SignIn(bool in) {
    // The service offers a toggle, so it is used only when the state differs; asking twice for the
    // same state would otherwise undo it.
    if (in != LobbyGameService::Instance().isAuthorized()) LobbyGameService::Instance().ToggleSignIn();
}

// Sign-in is settled before the screen opens, so the screen is built for that state. Board 0
// leaves the tab the screen opened with; a higher number selects that tab. Returns null when the
// screen did not open.
engine::Node* Service(GameServiceScreen::Kind kind, bool signedIn, int board = 0) {
    Lobby();
    SignIn(signedIn);
    GameServiceScreen* screen = GameServiceScreen::Open(kind);
    if (screen && board > 0) screen->OnBtnTab(board);
    return screen ? &screen->Owner() : nullptr;
}

std::vector<Scene> Scenes() {
    using Kind = GameServiceScreen::Kind;
    // Nothing opens while the list is built. Each opener starts again from the lobby and sets its
    // own sign-in state, so the scenes do not depend on their order.
    return {
        {"achievements", [] { return Service(Kind::Achievements, true); }},
        {"achievements_signed_out", [] { return Service(Kind::Achievements, false); }},
        {"leaderboard_normal", [] { return Service(Kind::Leaderboards, true); }},
        {"leaderboard_hell_empty", [] { return Service(Kind::Leaderboards, false, 2); }},
        {"options_signed_in",
         [] {
             Lobby();
             SignIn(true);
             UIBase* screen = UIManager::Instance().addUIMenu(eUI_InfoType::OPTIONUI);
             return screen ? &screen->Owner() : nullptr;
         }},
        {"options_signed_out",
         [] {
             Lobby();
             SignIn(false);
             UIBase* screen = UIManager::Instance().addUIMenu(eUI_InfoType::OPTIONUI);
             return screen ? &screen->Owner() : nullptr;
         }},
    };
}

// A player with a few achievements, part-way progress, and full boards with dates.
void MakePlayer(std::unique_ptr<TestUserDataManager>& players) {
    // Tables are reloaded before the player is built, and the screens and services are set up
    // before the store is filled. The achievements and the progress go straight into the store,
    // under the keys LocalGameCenter names, and the account name is set before signing in.
    TableDataManager::releaseTableData();
    TableLoader::LoadAll();
    players = std::make_unique<TestUserDataManager>();
    players->buildPlayer(Json::object());
    LobbyModule::Register();
    ShellScreens::Register();
    LobbyModule::OnRecordLoaded();
    PlatformServices::Install(eLanguage::en);
    engine::KeyValueStore& store = UserMain::Instance().store();
    store.SetString(
        LocalGameCenter::kAchievementsKey,
        R"({"ClearNormalWorld1": "2026-11-02 19:12:00", "ClearNormalWorld2": "2026-12-24 18:30:00",
                        "ClearHardWorld5": "2026-12-31 23:59:00"})");
    store.SetString(LocalGameCenter::kProgressKey, R"({"ClearNormalWorld3": 58.3})");
    LocalProfile::Instance().SetAccountName(kLongName);
    SignIn(true);
    engine::Platform& platform = engine::Platform::Instance();
    // Twelve scores, each lower than the one before: 120000 for i = 0, 113561 for i = 1 (120000 -
    // 7350 + 911), down to 40972 for i = 11.
    for (int i = 0; i < 12; ++i) {
        // Captured by value, since the platform still holds the clock after the pass ends. The
        // times stay valid throughout: i = 0 gives 1 December 10:00 and i = 11 gives 12 December
        // 21:55.
        platform.SetClock([i] { return engine::DateTime{2026, 12, 1 + i, 10 + i, 5 * i, 0}; });
        GameService::Instance().sendLeaderBoardCom(GameService::EndlessNormal,
                                                   120000 - 7350 * i + (i % 3) * 911);
        // Pumped within the pass, while that score's own clock is still set.
        LocalGameCenter::Instance().Pump();
    }
    // Takes the last pass's fixed clock away, so it does not stay in force while the scenes are
    // opened.
    platform.SetClock({});
}

// The parameter is the window's width and height. Fresh runs inside the base class's set-up and
// tear-down, and players outlives it, so the record is released before its manager is destroyed.
class GameServiceRenderTest : public WindowTest, public ::testing::WithParamInterface<std::pair<int, int>> {
  public:
    void SetUp() override {
        WindowTest::SetUp();
        Fresh();
    }
    void TearDown() override {
        Fresh();
        players.reset();
        WindowTest::TearDown();
    }
    std::unique_ptr<TestUserDataManager> players;
};

TEST_P(GameServiceRenderTest, EveryScreenDraws) {
    const auto [width, height] = GetParam();
    OpenApp(width, height);
    MakePlayer(players);
    // One app and one player serve all the scenes; SCOPED_TRACE adds the scene's name to failures
    // raised inside the loop.
    for (const Scene& scene : Scenes()) {
        SCOPED_TRACE(scene.name);
        engine::Node* root = scene.open();
        ASSERT_NE(root, nullptr);
        ExpectDraws(*root, scene.name, 60);
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, GameServiceRenderTest,
                         ::testing::Values(std::make_pair(1024, 640), std::make_pair(1920, 1080)));

// The game's language as the screens ask for it (the achievements' names come by language code).
struct LanguageOnly : IMainControl {
    eLanguage current = eLanguage::en;
    eMainState GetMainState() const override { return eMainState::MENU; }
    void set_State(eMainState) override {}
    eLanguage language() const override { return current; }
    void setLanguage(eLanguage language) override { current = language; }
    void restartGame() override {}
    void TouchBackKeyQuit() override {}
    void EndTitleUI() override {}
};

class GameServiceTextFitTest : public AppTest {
  protected:
    void SetUp() override {
        AppTest::SetUp();
        Fresh();
    }
    void TearDown() override {
        Fresh();
        players.reset();
        UIHooks::Instance().mainControl.reset();
        AppTest::TearDown();
    }
    std::unique_ptr<TestUserDataManager> players;
};

TEST_F(GameServiceTextFitTest, EveryTextFitsItsBoxInEveryLanguage) {
    MakeApp();
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    TextFitBench bench;
    ASSERT_TRUE(bench.ready()) << SDL_GetError();
    MakePlayer(players);
    // The test and the hook share this object, so writing current below changes the language the
    // screens read.
    auto main = std::make_shared<LanguageOnly>();
    UIHooks::Instance().mainControl = main;
    int checked = 0;
    // MAX serves as the count: the values from 0 to MAX - 1 are taken as languages.
    for (int l = 0; l < EnumToInt(eLanguage::MAX); ++l) {
        const auto language = static_cast<eLanguage>(l);
        ASSERT_TRUE(bench.SetLanguage(language));
        // The language is held in two places, the bench and the main control, and both are set
        // before the scenes are opened again, so each screen is built in the new language.
        main->current = language;
        for (const Scene& scene : Scenes()) {
            engine::Node* root = scene.open();
            ASSERT_NE(root, nullptr) << scene.name;
            // The layout is adapted before measuring, so the texts are checked against the boxes
            // they end up with.
            UIManager::Instance().AdaptLayout();
            checked += bench.Check(*root, scene.name);
        }
        // The names shown are the language's own.
        Service(GameServiceScreen::Kind::Achievements, true);
        // The node found by name has to belong to the first row, as its text is compared with the
        // first achievement. The names are keyed by the language's enum name, and at() throws when
        // one is missing, which fails the test.
        engine::Node* name = GameServiceScreen::Current()->Owner().FindDeep("m_tName");
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->GetComponent<engine::Text>()->GetText(),
                  LocalGameCenter::Instance().Achievements()[0].name.at(std::string(EnumName(language))));
    }
    // Guards against a check that passes because it measured little or nothing: more than 2250
    // texts must have been looked at over all languages.
    EXPECT_GT(checked, 15 * 150);
}

}  // namespace
}  // namespace apptest
