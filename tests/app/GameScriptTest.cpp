// The whole game driven by script commands, as `lanehold --headless --script` runs it: from an empty
// data folder to the lobby, and a second start on the same folder.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "battle/BattleScene.h"
#include "data/GameData.h"
#include "data/StageData.h"
#include "engine/backend/ScriptRunner.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "progress/SaveTool.h"
#include "progress/StageManager.h"
#include "progress/UserMain.h"
#include "shell/main/GameScript.h"
#include "shell/ui/UIHooks.h"
#include "shell/ui/UIManager.h"
#include "tests/app/AppFixture.h"
#include "tests/app/GameScriptFixture.h"

namespace {

using apptest::ScriptTest;

using GameScriptTest = ScriptTest;

TEST_F(GameScriptTest, AnEmptyDataFolderReachesTheLobbyThenASecondStartSkipsTheQuestions) {
    Launch("en_GB", "gb");
    // The logo scene: 3 s on white, 1 s to black.
    Run("wait 2");
    EXPECT_EQ(State()["main"], "None");
    Run("wait 2.5");
    nlohmann::json state = State();
    EXPECT_EQ(state["main"], "TITLE");
    EXPECT_EQ(state["popups"], nlohmann::json::array({"GDPRPOP"}));
    Run("text Canvas/GDPRPOP/TitleName");
    EXPECT_NE(out.str().find("Your Privacy Matters"), std::string::npos) << out.str();
    Run("tap Canvas/GDPRPOP/btn_OK");
    EXPECT_EQ(State()["popups"], nlohmann::json::array({"LOGOPOP"}));
    Run("wait 4.5");
    state = State();
    if (state["main"] == "INTRO") {
        const std::string skip = IntroSkipPath();
        ASSERT_FALSE(skip.empty()) << "the intro screen has no skip button";
        Run("tap " + skip);
        Run("wait 1");
        state = State();
    }
    EXPECT_EQ(state["main"], "MENU");
    EXPECT_EQ(state["screen"], "LOBBY_MENU");
    EXPECT_EQ(state["language"], "en");
    Run("expect Canvas/LOBBY_MENU");
    EXPECT_FALSE(Try("expect Canvas/NORMALWORLD"));
    EXPECT_NE(runner->Error().find("no node"), std::string::npos) << runner->Error();
    // The record was written to the data folder's store, with the flags of this first start.
    const std::string first = Show();
    EXPECT_NE(first.find("\"UnitList\""), std::string::npos) << first;
    EXPECT_NE(first.find("\"GDPRAgreeKey\": 1"), std::string::npos) << first;
    EXPECT_NE(first.find("\"GDPRBtnKey\": 1"), std::string::npos) << first;

    // A second process on the same folder: no consent (settled), the intro played, so straight from
    // the logo popup (shown again: a new process) to the lobby.
    NewProcess();
    Launch("en_GB", "gb");
    Run("wait 4.5");
    state = State();
    EXPECT_EQ(state["main"], "TITLE");
    EXPECT_EQ(state["popups"], nlohmann::json::array({"LOGOPOP"}));
    Run("wait 4.5");
    state = State();
    EXPECT_EQ(state["main"], "MENU");
    EXPECT_EQ(state["popups"], nlohmann::json::array());
    // Back in the lobby asks to quit; Yes ends the game (the script stops there).
    Run("back");
    EXPECT_EQ(State()["popups"], nlohmann::json::array({"APPLICATIONQUITPOP"}));
    Run("wait 0.5");
    Run("tap Canvas/APPLICATIONQUITPOP/btn_Yes");
    EXPECT_TRUE(engine::Platform::Instance().QuitRequested());
}

TEST_F(GameScriptTest, ScriptCommandsRefuseWhatTheyCannotDo) {
    Launch("en", "us");
    const std::pair<const char*, const char*> cases[] = {
        {"autoplay always", "autoplay: expected greedy or none"},
        {"state now", "state: takes no argument"},
        {"net maybe", "net: expected on or off"},
        {"clock tomorrow", "clock: 'tomorrow' is neither +SECONDS nor YYYY-MM-DDTHH:MM:SS"},
        {"key F13", "key: 'F13' is not a key (a letter, a digit, SPACE, ESCAPE or F11)"},
        {"text Canvas/NOWHERE", "text: no node 'Canvas/NOWHERE'"},
    };
    for (const auto& [line, error] : cases) {
        EXPECT_FALSE(Try(line)) << line;
        EXPECT_EQ(runner->Error(), error);
    }
    // The clock and the network are the platform's.
    Run("clock 2027-03-04T05:06:07");
    EXPECT_EQ(engine::Platform::Instance().Now().ToString().substr(0, 16), "2027-03-04 05:06");
    Run("clock +86400");
    EXPECT_EQ(engine::Platform::Instance().Now().DateString(), "2027-03-05");
    Run("net on");
    EXPECT_TRUE(engine::Platform::Instance().NetworkReachable());
    Run("autoplay greedy");
    EXPECT_TRUE(GameScript::Autoplay());
    Run("autoplay none");
    EXPECT_FALSE(GameScript::Autoplay());
}

}  // namespace

namespace {

// A battle entered as the stage entry screen enters it plays on the saved record and stores its result.
TEST_F(GameScriptTest, ABattleOfTheGamePlaysOnTheSavedRecordAndRecordsItsResult) {
    Launch("en", "de");
    Run("wait 4.5");
    Run("tap Canvas/GDPRPOP/btn_OK");
    Run("wait 4.5");
    nlohmann::json state = State();
    if (state["main"] == "INTRO") {
        const std::string skip = IntroSkipPath();
        ASSERT_FALSE(skip.empty());
        Run("tap " + skip);
        Run("wait 1");
    }
    ASSERT_EQ(State()["main"], "MENU");
    const std::int32_t stage = StageData(1, 1).stageIndex();
    EXPECT_EQ(UserMain::Instance().get_StageStarNum(eDungeonType::NORMAL, stage), 0);
    // What the stage entry screen does on its start button.
    UIManager::Instance().Dismiss_AllUI();
    GameData::Instance().SelectedDungeonData.set_Dungeon(eDungeonType::NORMAL, stage);
    StageManager::Instance().InitStageData(stage);
    engine::SceneManager::Instance().LoadScene(BattleScene::kSceneName);
    UIHooks::Instance().mainControl->set_State(eMainState::GAME);
    Run("autoplay greedy");
    Run("wait 1");
    state = State();
    EXPECT_EQ(state["main"], "GAME");
    EXPECT_FALSE(state["battle"].is_null());
    // The greedy player wins the first stage and answers the win screen; the game comes back.
    for (int i = 0; i < 60 && State()["main"] == "GAME"; ++i) Run("wait 5");
    state = State();
    EXPECT_EQ(state["main"], "MENU");
    EXPECT_TRUE(state["battle"].is_null());
    EXPECT_GT(UserMain::Instance().get_StageStarNum(eDungeonType::NORMAL, stage), 0);
    EXPECT_NE(Show().find("\"StageStarNum\""), std::string::npos);
}

// The play loop as a new player meets it, through the screens' own controls: the lobby, the world map,
// the stage entry, the battle, the result; then a new process on the same folder finds the same record,
// no second daily bonus the same day, and stage 2 open on the map.
TEST_F(GameScriptTest, ThePlayLoopThroughTheScreensKeepsItsRecordAcrossARestart) {
    Launch("en", "us");
    Run("wait 9");
    const std::string skip = IntroSkipPath();
    ASSERT_FALSE(skip.empty());
    Run("tap " + skip);
    Run("wait 1");
    nlohmann::json state = State();
    ASSERT_EQ(state["main"], "MENU");
    // The first lobby entry of a new player offers today's daily bonus.
    EXPECT_EQ(state["popups"], nlohmann::json::array({"DAIRYBONUSPOP"}));
    Run("tap Canvas/DAIRYBONUSPOP/Panel/TouchOkButton");
    Run("wait 1");
    EXPECT_NE(Show().find("\"DairyBonusIndex\": 1"), std::string::npos);
    Run("tap Canvas/BotUI/OnButtonClickPlay");
    Run("wait 1");
    EXPECT_EQ(State()["screen"], "NORMALWORLD");
    Run("expect Canvas/NORMALWORLD/Stages/Stage02/m_pLockObj");
    Run("tap Canvas/NORMALWORLD/Stage01");
    Run("wait 1");
    EXPECT_EQ(State()["screen"], "STAGEINFOENTER");
    Run("tap Canvas/STAGEINFOENTER/m_btnStart");
    Run("wait 1");
    EXPECT_EQ(State()["main"], "GAME");
    Run("autoplay greedy");
    for (int i = 0; i < 60 && State()["main"] == "GAME"; ++i) Run("wait 5");
    state = State();
    EXPECT_EQ(state["main"], "MENU");
    EXPECT_EQ(state["screen"], "RESULT_CLEAR");
    EXPECT_EQ(state["screens"], nlohmann::json::array({"LOBBY_MENU", "NORMALWORLD", "RESULT_CLEAR"}));
    const std::int32_t stage1 = StageData(1, 1).stageIndex();
    const std::int32_t stars = UserMain::Instance().get_StageStarNum(eDungeonType::NORMAL, stage1);
    EXPECT_GT(stars, 0);
    const std::int64_t coins = UserMain::Instance().playerPoint(ePointType::COIN);
    EXPECT_NE(Show().find("\"" + std::to_string(stage1) + "\": " + std::to_string(stars)), std::string::npos);
    Run("back");
    Run("wait 1");
    EXPECT_EQ(State()["screen"], "NORMALWORLD");

    // A new process on the same folder: the same record and balances, no second daily bonus today.
    NewProcess();
    Launch("en", "us");
    Run("wait 9");
    state = State();
    ASSERT_EQ(state["main"], "MENU");
    EXPECT_EQ(state["popups"], nlohmann::json::array());
    EXPECT_EQ(UserMain::Instance().get_StageStarNum(eDungeonType::NORMAL, stage1), stars);
    EXPECT_EQ(UserMain::Instance().playerPoint(ePointType::COIN), coins);
    Run("tap Canvas/BotUI/OnButtonClickPlay");
    Run("wait 1");
    EXPECT_FALSE(Try("expect Canvas/NORMALWORLD/Stages/Stage02/m_pLockObj")) << "stage 2 is open";
    Run("expect Canvas/NORMALWORLD/Stages/Stage03/m_pLockObj");
}

// The game service through the lobby's own controls: the achievements and leaderboards screens opened
// from the top bar and closed with the back key and their close button, sign-in and sign-out from the
// options, each kept in the store as `lanehold-save show` prints it.
TEST_F(GameScriptTest, TheGameServiceScreensAndTheSignInThroughTheLobbysControls) {
    Launch("en", "us");
    Run("wait 9");
    Run("tap " + IntroSkipPath());
    Run("wait 1");
    Run("tap Canvas/DAIRYBONUSPOP/Panel/TouchOkButton");
    Run("wait 1");
    ASSERT_EQ(State()["popups"], nlohmann::json::array());
    EXPECT_EQ(Show().find("\"GameServiceSignedIn\""), std::string::npos) << "never signed in";

    // Signed out, the achievements button signs in and opens the screen over the lobby.
    EXPECT_FALSE(Try("tap Canvas/TopUI/TouchBtnAchivement")) << "folded away";
    Run("tap Canvas/TopUI/TouchBtnGameCenter");
    Run("tap Canvas/TopUI/TouchBtnAchivement");
    Run("wait 0.5");
    Run("expect Canvas/ACHIEVEMENTUI/Rows/Row6/m_tName");
    out.str("");
    Run("text Canvas/ACHIEVEMENTUI/m_tCount");
    EXPECT_NE(out.str().find("0 / 7 unlocked"), std::string::npos) << out.str();
    EXPECT_NE(Show().find("\"GameServiceSignedIn\": 1"), std::string::npos);
    nlohmann::json state = State();
    EXPECT_EQ(state["screens"], nlohmann::json::array({"LOBBY_MENU"})) << "not a screen of the history";
    EXPECT_EQ(state["popups"], nlohmann::json::array());
    // The back key closes it, and only it: no quit question.
    Run("back");
    Run("wait 0.5");
    EXPECT_FALSE(Try("expect Canvas/ACHIEVEMENTUI"));
    EXPECT_EQ(State()["popups"], nlohmann::json::array());

    // Signed in, the leaderboards open at once; a tab, then the close button.
    Run("tap Canvas/TopUI/TouchBtnLeaderBoard");
    Run("wait 0.5");
    Run("expect Canvas/LEADERBOARDUI/m_tEmpty");
    Run("tap Canvas/LEADERBOARDUI/TabHELL");
    out.str("");
    Run("text Canvas/LEADERBOARDUI/m_tBoard");
    EXPECT_NE(out.str().find("Hell"), std::string::npos) << out.str();
    Run("tap Canvas/LEADERBOARDUI/OnBtnClose");
    Run("wait 0.5");
    EXPECT_FALSE(Try("expect Canvas/LEADERBOARDUI"));
    EXPECT_EQ(State()["screen"], "LOBBY_MENU");

    // The options sign out and in again; the store follows each time.
    Run("tap Canvas/BotUI/OnButtonOption");
    Run("wait 1");
    EXPECT_EQ(State()["screen"], "OPTIONUI");
    out.str("");
    Run("text Canvas/OPTIONUI/m_tSignIn");
    EXPECT_NE(out.str().find("Sign Out"), std::string::npos) << out.str();
    Run("tap Canvas/OPTIONUI/OnBtnSignIn");
    Run("wait 0.5");
    EXPECT_NE(Show().find("\"GameServiceSignedIn\": 0"), std::string::npos);
    out.str("");
    Run("text Canvas/OPTIONUI/m_tGameService");
    EXPECT_NE(out.str().find("Not signed in"), std::string::npos) << out.str();
    Run("tap Canvas/OPTIONUI/OnBtnSignIn");
    Run("wait 0.5");
    const std::string shown = Show();
    EXPECT_NE(shown.find("\"GameServiceSignedIn\": 1"), std::string::npos);
    EXPECT_NE(shown.find("\"GameServiceProfileId\""), std::string::npos);
    out.str("");
    Run("text Canvas/OPTIONUI/m_tGameService");
    EXPECT_NE(out.str().find("Signed in as"), std::string::npos) << out.str();
    Run("back");
    Run("wait 1");
    EXPECT_EQ(State()["screen"], "LOBBY_MENU");
}

}  // namespace

namespace {

// The advert button's video through the script commands: the house panel comes up over the lobby, its
// countdown follows `clock`, and its close button pays the advert jewels into the record.
TEST_F(GameScriptTest, TheAdvertButtonsVideoPaysItsJewelsWhenTheCountdownHasRunOut) {
    Launch("en", "us");
    Run("wait 9");
    Run("tap " + IntroSkipPath());
    Run("wait 1");
    Run("tap Canvas/DAIRYBONUSPOP/Panel/TouchOkButton");
    Run("wait 1");
    const std::int64_t before = UserMain::Instance().playerPoint(ePointType::JEWEL);
    Run("net on");
    Run("tap Canvas/TopUI/OnButtonAD");
    Run("wait 2");
    Run("expect Canvas/HOUSEADPANEL/btn_Close");
    out.str("");
    Run("text Canvas/HOUSEADPANEL/Frame/btn_Close/Label");
    EXPECT_NE(out.str().find("No Reward"), std::string::npos) << out.str();
    Run("clock +6");
    Run("wait 0.1");
    out.str("");
    Run("text Canvas/HOUSEADPANEL/Frame/Countdown/m_tCaption");
    EXPECT_NE(out.str().find("Reward earned!"), std::string::npos) << out.str();
    Run("tap Canvas/HOUSEADPANEL/btn_Close");
    Run("wait 1");
    EXPECT_FALSE(Try("expect Canvas/HOUSEADPANEL"));
    EXPECT_EQ(State()["popups"], nlohmann::json::array({"COINJEWELSHOPPOP"}));
    const std::int64_t after = UserMain::Instance().playerPoint(ePointType::JEWEL);
    EXPECT_EQ(after, before + 10);
    const std::string shown = Show();
    EXPECT_NE(shown.find("\"" + std::to_string(EnumToInt(ePointType::JEWEL)) + "\": " + std::to_string(after)),
              std::string::npos)
        << shown;
}

}  // namespace
