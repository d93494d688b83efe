/*
 * Taps the lobby's bottom bar and checks which screen, popup or web page each button opens, and
 * what it leaves in GameData for the screen that follows. Tests open the lobby, store stage
 * progress with Clear where it matters, tap buttons by node path and read the end of the UI
 * history. Progress written while the lobby is open reaches the endless lock through BringIn, and
 * captions are rewritten through update_BotText after a language change.
 */
#include "lobby/BotUIControl.h"

#include <gtest/gtest.h>

#include "data/DefineClass.h"
#include "data/GameData.h"
#include "data/TextData.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Node.h"
#include "engine/ui/Text.h"
#include "lobby/LobbyBars.h"
#include "lobby/WorldMapData.h"
#include "shell/ui/PopUpManager.h"
#include "shell/ui/UIManager.h"
#include "tests/lobby/LobbyFixture.h"

namespace lobbytest {
namespace {

class BotUIControlTest : public LobbyTest {
  protected:
    // Only usable after OpenLobby, which brings up the bar that is read here.
    static BotUIControl& Bottom() { return *LobbyBars::Bottom(); }
    // The button counts as locked while its lock object is active.
    static bool EndlessLocked() { return Bottom().m_objEndlessLock.Get()->ActiveSelf(); }
};

TEST_F(BotUIControlTest, TheEndlessButtonOpensOnlyOnceTheLastStoryStageHasANormalStar) {
    UIBase& lobby = OpenLobby();
    UIManager& ui = UIManager::Instance();
    ASSERT_TRUE(EndlessLocked());
    // Empties the recorded sounds, so the later check covers just the tap on the locked button.
    TakeSounds();
    // The tap is delivered even while the button is locked; the lock shows in the unchanged
    // history and the silence.
    ASSERT_TRUE(Tap("MenuUI/BotUI/OnButtonClickEndless"));
    EXPECT_EQ(ui.History().back(), eUI_InfoType::LOBBY_MENU);
    EXPECT_TRUE(TakeSounds().empty());

    // Stars elsewhere, or on that stage in another difficulty, leave it shut.
    Clear(eDungeonType::NORMAL, {DefineClass::MAX_STAGE_IDX - 1});
    Clear(eDungeonType::HARD, {DefineClass::MAX_STAGE_IDX});
    // The lock is compared after a fresh bring-in, so that the stars just stored are taken into
    // account.
    lobby.BringIn();
    EXPECT_TRUE(EndlessLocked());

    // A single star on the last stage in NORMAL is enough.
    Clear(eDungeonType::NORMAL, {DefineClass::MAX_STAGE_IDX}, 1);
    lobby.BringIn();
    EXPECT_FALSE(EndlessLocked());
    // Closes popups so that none lies over the button.
    PopUpManager::Instance().releaseAllPopUp();
    ASSERT_TRUE(Tap("MenuUI/BotUI/OnButtonClickEndless"));
    EXPECT_EQ(ui.History().back(), eUI_InfoType::ENDLESSMODE);
    EXPECT_EQ(TakeSounds(), std::vector<eSound>{eSound::Common_button});
}

TEST_F(BotUIControlTest, PlayOpensTheMapAtTheNextPlayableStage) {
    // Stages cleared before the tap, then the world and stage the map must open on.
    struct Case {
        std::vector<int> cleared;
        int world;
        int stage;
    };
    // World 1 stage 1 is 4161; world 2 starts at 4225.
    const Case cases[] = {
        {{}, 1, 4161},
        {{4161, 4162}, 1, 4163},
        {{4161, 4162, 4163, 4164, 4165, 4166, 4167, 4168, 4169, 4170, 4171, 4172}, 2, 4225}};
    // The lobby is opened once and progress adds up over the cases. Each list contains the one
    // before it, so the order of the cases matters.
    OpenLobby();
    UIManager& ui = UIManager::Instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        Clear(eDungeonType::NORMAL, c.cleared);
        ASSERT_TRUE(Tap("MenuUI/BotUI/OnButtonClickPlay"));
        const auto& shown = GameData::Instance().WorldUIData;
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->m_eDungeonType, eDungeonType::NORMAL);
        EXPECT_EQ(shown->m_nWorldNum, c.world);
        EXPECT_EQ(shown->m_nStageNum, c.stage);
        // The map's data and the selected dungeon must name the same stage. In the last case all
        // twelve stages of world 1 are cleared, and the next one is 4225, not 4172 + 1.
        EXPECT_EQ(GameData::Instance().SelectedDungeonData.stageIndex(), c.stage);
        EXPECT_EQ(ui.History().back(), eUI_InfoType::NORMALWORLD);
        ASSERT_TRUE(Tap("PageUI/NORMALWORLD/OnButtonClose"));
        EXPECT_EQ(ui.History().back(), eUI_InfoType::LOBBY_MENU);
    }
}

TEST_F(BotUIControlTest, TheOtherButtonsOpenTheirScreensAndPages) {
    OpenLobby();
    for (eUI_InfoType kind : {eUI_InfoType::ARMYUNITINFOUI, eUI_InfoType::SHOPUI, eUI_InfoType::OPTIONUI})
        WriteTemplate(UIManager::m_UIObjectArr[static_cast<std::size_t>(EnumToInt(kind))]);
    UIManager& ui = UIManager::Instance();
    struct Case {
        const char* button;
        eUI_InfoType opens;
    };
    for (const Case c :
         {Case{"OnButtonClickArmy", eUI_InfoType::ARMYUNITINFOUI},
          Case{"OnButtonClickShop", eUI_InfoType::SHOPUI}, Case{"OnButtonOption", eUI_InfoType::OPTIONUI}}) {
        SCOPED_TRACE(c.button);
        // Starts from a value other than 0, so that the reset by the army and shop buttons can be
        // seen.
        GameData::Instance().n_battleSettingNum = 3;
        ASSERT_TRUE(Tap(std::string("MenuUI/BotUI/") + c.button));
        EXPECT_EQ(ui.History().back(), c.opens);
        if (c.opens != eUI_InfoType::OPTIONUI) {
            EXPECT_EQ(GameData::Instance().n_battleSettingNum, 0);
        }
        // Returns to the lobby so that the next button can be tapped.
        ui.TouchDeviceBackBtn();
    }
    // The daily bonus is a popup and not a screen, so it is looked for among the open popups
    // instead of in the history.
    ASSERT_TRUE(Tap("MenuUI/BotUI/OnButtonClickDaily"));
    EXPECT_EQ(OpenPopups(), std::vector<PopUpUI>{PopUpUI::DAIRYBONUSPOP});
    PopUpManager::Instance().releaseAllPopUp();

    // Without a more-games list the maker's store page opens; the social page likewise.
    engine::Platform& platform = engine::Platform::Instance();
    ASSERT_TRUE(Tap("MenuUI/BotUI/OnButtonClickMoreGame"));
    ASSERT_TRUE(Tap("MenuUI/BotUI/OnButtonClickSocial"));
    ASSERT_EQ(platform.OpenedUrls().size(), 2u);
    // rfind with position 0 can match only at the start, so the result 0 means that the address
    // begins with this prefix.
    EXPECT_EQ(platform.OpenedUrls()[0].rfind("https://", 0), 0u);
    EXPECT_NE(platform.OpenedUrls()[0], platform.OpenedUrls()[1]);
}

TEST_F(BotUIControlTest, CaptionsComeFromTheLanguage) {
    OpenLobby();
    BotUIControl& bottom = Bottom();
    EXPECT_EQ(bottom.m_tStageMode.Get()->GetText(), TextData::Instance().MainLobbyText(4));
    EXPECT_EQ(bottom.m_tArmy.Get()->GetText(), TextData::Instance().MainLobbyText(2));
    EXPECT_EQ(bottom.m_tOption.Get()->GetText(), TextData::Instance().OptionText(0));
    ASSERT_TRUE(TextData::Instance().LoadLanguage(eLanguage::de).ok);
    // Loading a language does not by itself promise new labels; this call writes the captions
    // again from the loaded texts.
    UIManager::Instance().update_BotText();
    EXPECT_EQ(bottom.m_tStageMode.Get()->GetText(), TextData::Instance().MainLobbyText(4));
    // Without this check the comparison above would also pass if both sides had stayed English.
    EXPECT_NE(bottom.m_tStageMode.Get()->GetText(), "Stage Mode");
}

}  // namespace
}  // namespace lobbytest
