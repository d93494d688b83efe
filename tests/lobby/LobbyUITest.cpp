/*
 * Checks which popups and banners the lobby opens when it is brought in. Notices wait in a queue
 * in the game data, and bringing the lobby in opens the endless ones and leaves the other kinds
 * there. The cross promotion is checked separately, a short delay after the first bring-in, and
 * its outcome depends on whether the game was started before and on what the lobby services
 * report. The tests put a fake service in place and count its requests frame by frame.
 */
#include "lobby/LobbyUI.h"

#include <gtest/gtest.h>

#include <memory>

#include "data/GameData.h"
#include "lobby/LobbyServices.h"
#include "progress/UserMain.h"
#include "shell/ui/PopUpManager.h"
#include "shell/ui/PopupData.h"
#include "shell/ui/UIManager.h"
#include "tests/lobby/LobbyFixture.h"

namespace lobbytest {
namespace {

// A device whose cross promotion knows `keys` other games, `games` of them still to show.
class PromotingServices : public LocalLobbyServices {
  public:
    // With 12 and 3 the keys are game0 to game11 and the games to show game0 to game2.
    PromotingServices(int keys, int games) {
        for (int i = 0; i < keys; ++i) m_MoreGameKeys.push_back("game" + std::to_string(i));
        for (int i = 0; i < games; ++i) m_MoreGames.push_back("game" + std::to_string(i));
    }
};

class LobbyUITest : public LobbyTest {
  protected:
    void SetUp() override {
        // The base set-up empties the resource folder and resets the popup registry, so the
        // templates and registrations have to come after it. Plain controls on bare panels are
        // enough, since only the kinds of the open popups are checked.
        LobbyTest::SetUp();
        WriteTemplate("UI/Popup/ENDLESSUNLOCKPOP");
        WriteTemplate("UI/Popup/MOREGAMEPOPUP");
        PopUpManager::RegisterPopup<PopupControl>(PopUpUI::ENDLESSUNLOCKPOP);
        PopUpManager::RegisterPopup<PopupControl>(PopUpUI::MOREGAMEPOPUP);
    }
};

TEST_F(LobbyUITest, EveryBringInOpensTheQueuedEndlessNoticesAndLeavesTheOthersQueued) {
    UIBase& lobby = OpenLobby();
    EXPECT_TRUE(OpenPopups().empty());
    PopUpManager::AddPopupSaveQueue(PopUpUI::NORMALPOP, std::make_shared<PopupData>("rate us"));
    PopUpManager::AddPopupSaveQueue(PopUpUI::ENDLESSUNLOCKPOP,
                                    std::make_shared<PopupData>(eDungeonType::NORMAL));
    lobby.BringIn();
    EXPECT_EQ(OpenPopups(), std::vector<PopUpUI>{PopUpUI::ENDLESSUNLOCKPOP});
    const auto& queue = GameData::Instance().PopupSaveQueue;
    EXPECT_EQ(queue.count(PopUpUI::ENDLESSUNLOCKPOP), 0u);
    EXPECT_EQ(queue.count(PopUpUI::NORMALPOP), 1u);
}

TEST_F(LobbyUITest, TheClearOfTheLastStoryStageShowsItsNoticeOnTheNextLobbyVisit) {
    UIBase& lobby = OpenLobby();
    Clear(eDungeonType::NORMAL, {4428}, 1);
    // The clear alone opens nothing; the notice waits for the lobby to be brought in.
    EXPECT_TRUE(OpenPopups().empty());
    lobby.BringIn();
    EXPECT_EQ(OpenPopups(), std::vector<PopUpUI>{PopUpUI::ENDLESSUNLOCKPOP});
}

TEST_F(LobbyUITest, TheFirstPopupsWaitForTheCrossPromotionAndDependOnTheStartAndTheList) {
    struct Case {
        bool startedBefore;
        int keys, games;
        bool moreGamesPopup, banner;
    };
    // The rows pin the limit: 11 known games still ask for the banner, 12 bring the popup, and 12
    // with none left to show bring neither. The first start must stay the first row, because each
    // run leaves the first-run key in the store and the store outlives the SetUp below.
    const Case cases[] = {{false, 12, 3, false, true},
                          {true, 11, 3, false, true},
                          {true, 12, 3, true, false},
                          {true, 12, 0, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.startedBefore << " " << c.keys << " " << c.games);
        TearDown();
        SetUp();
        if (c.startedBefore) store.SetInt(LobbyUI::kFirstRunAppKey, 1);
        PromotingServices services(c.keys, c.games);
        // The service is a local of this round, so it is unregistered at the end before it goes
        // out of scope.
        LobbyServices::Register(&services);
        OpenLobby();  // and one frame
        Frames(1);
        // Two frames are 0.067 s, still before the check; the third reaches 0.1 s.
        EXPECT_EQ(services.bannerRequests, 0);  // the first check comes 0.1 s in
        Frames(1);
        EXPECT_TRUE(store.HasKey(LobbyUI::kFirstRunAppKey));
        EXPECT_EQ(OpenPopups() == std::vector<PopUpUI>{PopUpUI::MOREGAMEPOPUP}, c.moreGamesPopup);
        EXPECT_EQ(services.bannerRequests, c.banner ? 1 : 0);
        // Opening the popup uses up one game: of 3 to show, 2 are left.
        EXPECT_EQ(services.moreGameList().size(),
                  static_cast<std::size_t>(c.moreGamesPopup ? c.games - 1 : c.games));
        // Only the first bring-in runs the check.
        UIManager::Instance().BringIn_UI();
        // Six frames are 0.2 s, twice the delay, so a second check would have shown itself by now.
        Frames(6);
        EXPECT_EQ(services.bannerRequests, c.banner ? 1 : 0);
        LobbyServices::Register(nullptr);
    }
}

}  // namespace
}  // namespace lobbytest
