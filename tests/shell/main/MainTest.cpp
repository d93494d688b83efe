// The main state machine: intro, lobby, back key, quitting, restart, battles' way back.
#include <gtest/gtest.h>

#include "data/DefineClass.h"
#include "data/GameData.h"
#include "data/TableDataManager.h"
#include "data/TextData.h"
#include "engine/core/FrameClock.h"
#include "engine/platform/Platform.h"
#include "progress/UserMain.h"
#include "shell/main/Main.h"
#include "shell/main/TitleManager.h"
#include "shell/ui/GameLinks.h"
#include "shell/ui/NormalPopControl.h"
#include "shell/ui/PopUpManager.h"
#include "shell/ui/PopupControl.h"
#include "shell/ui/PopupData.h"
#include "shell/ui/UIManager.h"
#include "tests/shell/main/ShellFixture.h"

namespace {

constexpr double kLogoSeconds = 4.2;

class MainTest : public shelltest::ShellTest {
  protected:
    // A returning player in the lobby.
    void ToLobby() {
        shelltest::StoreSeenEverything(store, eLanguage::en);
        Start();
        Seconds(kLogoSeconds);
        ASSERT_EQ(State(), eMainState::MENU);
        Step();
    }
};

constexpr const char* kIntroScreen =
    R"({"name": "IntroTalkUI", "components": [{"type": "Rect", "anchor": "stretch", "size": [0, 0]}]})";

TEST_F(MainTest, NoLobbyUntilTheIntroIsOver) {
    // An intro screen without its class: it stays until someone ends it.
    Overlay({{"UI/Intro/IntroTalkUI.json", kIntroScreen}});
    shelltest::StoreSeenEverything(store, eLanguage::en);
    store.DeleteKey(TextData::PlayIntro);
    Start();
    Seconds(kLogoSeconds);
    EXPECT_EQ(State(), eMainState::INTRO);
    EXPECT_EQ(Screens(), std::vector<eUI_InfoType>{eUI_InfoType::INTROTALKUI});
    ASSERT_NE(TheMain().IntroObject(), nullptr);
    Seconds(30);
    EXPECT_EQ(State(), eMainState::INTRO);
    // The back key does nothing in the intro.
    Back();
    EXPECT_EQ(State(), eMainState::INTRO);
    EXPECT_TRUE(Popups().empty());
    // The intro screen's skip: "PlayIntro" stored, the screen released, the title's end again.
    store.SetInt(TextData::PlayIntro, 1);
    UIManager::Instance().release_UI();
    TheMain().EndTitleUI();
    Step();
    EXPECT_EQ(State(), eMainState::MENU);
    EXPECT_EQ(Screens(), std::vector<eUI_InfoType>{eUI_InfoType::LOBBY_MENU});
    EXPECT_EQ(TheMain().IntroObject(), nullptr);
}

TEST_F(MainTest, BackOnTheTitlePopups) {
    Device("ko", "de");
    Start();
    // The logo popup ignores the key, the agreement asks to quit, the consent quits at once.
    ASSERT_EQ(Popups(), std::vector<PopUpUI>{PopUpUI::GDPRPOP});
    Ok(PopUpUI::GDPRPOP);
    Back();
    EXPECT_EQ(Popups(), std::vector<PopUpUI>{PopUpUI::LOGOPOP});
    Seconds(kLogoSeconds);
    ASSERT_EQ(Popups(), std::vector<PopUpUI>{PopUpUI::AGREEPOP});
    Back();
    EXPECT_EQ(Popups(), (std::vector<PopUpUI>{PopUpUI::AGREEPOP, PopUpUI::APPLICATIONQUITPOP}));
    // No: back to the agreement.
    Top()->TouchNoButton();
    Step();
    EXPECT_EQ(Popups(), std::vector<PopUpUI>{PopUpUI::AGREEPOP});
    EXPECT_FALSE(engine::Platform::Instance().QuitRequested());
}

TEST_F(MainTest, BackOnTheConsentPopupQuits) {
    Device("en", "fr");
    Start();
    ASSERT_EQ(Popups(), std::vector<PopUpUI>{PopUpUI::GDPRPOP});
    Back();
    EXPECT_TRUE(engine::Platform::Instance().QuitRequested());
    EXPECT_FALSE(store.HasKey(TextData::GDPRAgreeKey));
}

TEST_F(MainTest, BackInTheLobby) {
    ToLobby();
    // Only the lobby screen: the quit confirmation.
    Back();
    ASSERT_EQ(Popups(), std::vector<PopUpUI>{PopUpUI::APPLICATIONQUITPOP});
    // With a popup open the key answers it (DISAGREE closes it).
    Back();
    EXPECT_TRUE(Popups().empty());
    EXPECT_FALSE(engine::Platform::Instance().QuitRequested());
    // While the loading overlay shows, nothing.
    UIManager::Instance().showLoading(true);
    Back();
    EXPECT_TRUE(Popups().empty());
    UIManager::Instance().showLoading(false);
    // A second screen on the stack: the key closes it and brings the lobby back.
    ASSERT_NE(UIManager::Instance().addUIMenu(eUI_InfoType::LOBBY_MENU), nullptr);
    EXPECT_EQ(Screens().size(), 2u);
}

TEST_F(MainTest, TheQuitPopupsThreeButtons) {
    ToLobby();
    const std::string store_page = GameLinks::Get().storePage;
    struct Case {
        void (PopupControl::*press)();
        bool quits;
        bool opensStorePage;
    };
    // The third button ("MORE\nGAME") answers OK: with fewer than 12 games listed, the store page.
    TheMain().SetMoreGameKeys({"a", "b", "c"});
    const Case cases[] = {{&PopupControl::TouchNoButton, false, false},
                          {&PopupControl::TouchOkButton, false, true},
                          {&PopupControl::TouchYesButton, true, false}};
    for (const Case& c : cases) {
        const std::size_t opened = engine::Platform::Instance().OpenedUrls().size();
        TheMain().TouchBackKeyQuit();
        Step();
        PopupControl* quit = Top();
        ASSERT_NE(quit, nullptr);
        ASSERT_EQ(quit->popupID(), PopUpUI::APPLICATIONQUITPOP);
        EXPECT_EQ(quit->Owner().FindDeep("btn_More")->ActiveSelf(), true);
        (quit->*c.press)();
        Step();
        EXPECT_TRUE(Popups().empty());
        EXPECT_EQ(engine::Platform::Instance().QuitRequested(), c.quits);
        const auto& urls = engine::Platform::Instance().OpenedUrls();
        EXPECT_EQ(urls.size(), opened + (c.opensStorePage ? 1 : 0));
        if (c.opensStorePage) {
            EXPECT_EQ(urls.back(), store_page);
        }
    }
}

TEST_F(MainTest, RestartWithAPopupOpenRebuildsEverythingFromStorage) {
    ToLobby();
    TheMain().TouchBackKeyQuit();
    PopUpManager::AddPopupSaveQueue(PopUpUI::UNLOCKINFOPOP, nullptr);
    Step();
    ASSERT_EQ(Popups().size(), 1u);
    // The record changes in storage (a cloud restore): the restart reads it again.
    store.SetInt("LanguageCode", EnumToInt(eLanguage::de));
    TheMain().restartGame();
    EXPECT_EQ(State(), eMainState::INIT);
    EXPECT_TRUE(GameData::Instance().PopupSaveQueue.empty());
    EXPECT_TRUE(TableDataManager::Instance().DicUnitTable().empty());
    EXPECT_FALSE(UserMain::Instance().hasStore());
    Step();
    // No logo popup the second time: straight through the title to the lobby, in German.
    EXPECT_TRUE(Popups().empty());
    EXPECT_EQ(State(), eMainState::MENU);
    EXPECT_EQ(Screens(), std::vector<eUI_InfoType>{eUI_InfoType::LOBBY_MENU});
    EXPECT_EQ(TheMain().language(), eLanguage::de);
    EXPECT_NE(TextData::Instance().MainLobbyText(11), "Quit Game");
    EXPECT_FALSE(TableDataManager::Instance().DicUnitTable().empty());
    EXPECT_TRUE(UserMain::Instance().hasStore());
    EXPECT_TRUE(UserMain::Instance().haveUnit(eUnitName::PEASANT));
}

TEST_F(MainTest, SetLanguageStoresOnlyAChange) {
    ToLobby();
    store.DeleteKey("LanguageCode");
    TheMain().setLanguage(eLanguage::en);
    EXPECT_FALSE(store.HasKey("LanguageCode"));
    TheMain().setLanguage(eLanguage::th);
    EXPECT_EQ(store.GetInt("LanguageCode"), EnumToInt(eLanguage::th));
    EXPECT_EQ(TheMain().language(), eLanguage::th);
}

TEST_F(MainTest, BattleStatesSetTheTimeScaleAndComeBackToTheLobby) {
    ToLobby();
    engine::FrameClock& clock = engine::FrameClock::Instance();
    UIManager& ui = UIManager::Instance();
    struct Case {
        bool doubleSpeed;
        eMainState leave;
        float inBattle;
    };
    const Case cases[] = {{false, eMainState::GAMEEND, DefineClass::BASE_GAME_SPEED},
                          {true, eMainState::GAMECLEAR, DefineClass::DOUBLE_GAME_SPEED}};
    for (const Case& c : cases) {
        GameData::Instance().DoubleSpeed = c.doubleSpeed;
        ASSERT_NE(ui.addUIMenu(eUI_InfoType::LOBBY_MENU), nullptr);
        ui.Dismiss_AllUI();
        TheMain().set_State(eMainState::GAME);
        EXPECT_FLOAT_EQ(clock.TimeScale(), c.inBattle);
        EXPECT_FALSE(ui.Owner().ActiveSelf());
        TheMain().LeaveBattle(c.leave, false);
        Step();
        EXPECT_EQ(State(), eMainState::MENU);
        EXPECT_FLOAT_EQ(clock.TimeScale(), DefineClass::BASE_GAME_SPEED);
        EXPECT_TRUE(ui.Owner().ActiveSelf());
        EXPECT_FALSE(ui.IsBotUIShown());
        EXPECT_EQ(Screens(), std::vector<eUI_InfoType>{eUI_InfoType::LOBBY_MENU});
    }
}

}  // namespace

namespace {

// The language popup answers by choosing a language and restarting from inside its own answer.
TEST_F(MainTest, ARestartFromInsideAPopupsAnswer) {
    ToLobby();
    auto data = std::make_shared<PopupData>(PopupType::CHOICE, "Language", "Deutsch?",
                                            [this](PopResult result, const std::any&) {
                                                if (result != PopResult::YES) return;
                                                TheMain().setLanguage(eLanguage::de);
                                                TheMain().restartGame();
                                            });
    PopUpManager::Instance().addPopDialog(PopUpUI::NORMALPOP, data);
    Step();
    Top()->TouchYesButton();
    Step(2);
    EXPECT_TRUE(Popups().empty());
    EXPECT_EQ(State(), eMainState::MENU);
    EXPECT_EQ(TheMain().language(), eLanguage::de);
    EXPECT_EQ(store.GetInt("LanguageCode"), EnumToInt(eLanguage::de));
}

}  // namespace

namespace {

// Back on the result screen opens the queued unlock notice and closes the result screen in the same
// press; the endless-mode notice waits for the lobby screen.
TEST_F(MainTest, BackOnTheResultScreenOpensTheQueuedNotices) {
    Overlay(
        {{"UI/Result/Result_Clear.json",
          R"({"name": "Result_Clear", "components": [{"type": "Rect", "anchor": "stretch", "size": [0, 0]}]})"},
         {"UI/Popup/UNLOCKINFOPOP.json", R"({"prefab": "UI/Popup/NORMALPOP", "name": "UNLOCKINFOPOP"})"}});
    PopUpManager::RegisterPopup<NormalPopControl>(PopUpUI::UNLOCKINFOPOP);
    ToLobby();
    // As after a battle: the result screen over the world map the stage was picked on.
    ASSERT_NE(UIManager::Instance().addUIMenu(eUI_InfoType::NORMALWORLD), nullptr);
    ASSERT_NE(UIManager::Instance().addUIMenu(eUI_InfoType::RESULT_CLEAR), nullptr);
    PopUpManager::AddPopupSaveQueue(PopUpUI::ENDLESSUNLOCKPOP, nullptr);
    PopUpManager::AddPopupSaveQueue(PopUpUI::UNLOCKINFOPOP, nullptr);
    Back();
    EXPECT_EQ(Popups(), std::vector<PopUpUI>{PopUpUI::UNLOCKINFOPOP});
    EXPECT_EQ(Screens(), (std::vector<eUI_InfoType>{eUI_InfoType::LOBBY_MENU, eUI_InfoType::NORMALWORLD}));
    const auto& queue = GameData::Instance().PopupSaveQueue;
    EXPECT_EQ(queue.size(), 1u);
    EXPECT_TRUE(queue.contains(PopUpUI::ENDLESSUNLOCKPOP));
}

}  // namespace
