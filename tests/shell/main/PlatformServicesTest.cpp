// The options screen with the platform services plugged in as the start-up does: the backup and the
// restore go through the real plug-in, notices, loading overlay and restart.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "data/GameData.h"
#include "data/TableDataManager.h"
#include "engine/core/Resources.h"
#include "lobby/GameServiceScreen.h"
#include "lobby/LobbyGameService.h"
#include "lobby/LobbyServices.h"
#include "lobby/PlatformManager.h"
#include "progress/PlatformServices.h"
#include "services/CloudBlob.h"
#include "services/LocalGameCenter.h"
#include "services/LocalNotifications.h"
#include "services/LocalProfile.h"
#include "services/PlatformPlugInAndroid.h"
#include "services/SavedGames.h"
#include "services/ThirdPartyManager.h"
#include "shell/main/OptionUI.h"
#include "shell/ui/GameLinks.h"
#include "tests/shell/main/ShellScreensFixture.h"

namespace shelltest {
namespace {

// Adds the shipped tables, a player's record and the platform services to the screens fixture.
// Tests act through Open() and Confirm(), then compare what the screen shows with what the store
// and the service singletons hold.
class PlatformServicesTest : public ShellScreensTest {
  protected:
    // The order matters: the base resets the platform and attaches the store, so the clock is set
    // after it. The tables and the record follow, and the services are plugged in last, over a
    // record that has been read.
    void SetUp() override {
        ShellScreensTest::SetUp();
        ResetServices();
        // The fixed clock makes dates exact: a backup is described as 2027-01-01 00:45:00 and
        // shown as 2027-01-01.
        engine::Platform::Instance().SetClock([] { return engine::DateTime{2027, 1, 1, 0, 45, 0}; });
        LoadShippedTables();
        // A new player's record, read as the title reads it.
        UserMain& user = UserMain::Instance();
        UserMain::writeFirstStartData(store, user.aesStorage());
        user.set_UnitData();
        user.set_SkillData();
        user.update_userData();
        OptionSettings::UsePlatformServices(eLanguage::en);
        // Backups go to a folder inside the test's own temporary directory, so a test starts
        // without one and finds just what it saved itself.
        PlatformPlugInAndroid::Instance().SetSavedGames(std::make_shared<SavedGames>(dir / "cloud"));
    }
    // Services are reset on both sides of the base tear-down: first while the base's singletons
    // still stand, then again in case the base's own resets touched one of them.
    void TearDown() override {
        ResetServices();
        ShellScreensTest::TearDown();
        ResetServices();
        // The base does not release the tables, so the fixture that loaded them does.
        TableDataManager::releaseTableData();
    }
    static void ResetServices() {
        LobbyGameService::ResetForTests();
        LobbyServices::ResetForTests();
        ResetPlatformServices();
    }
    OptionUI& Open() { return OpenScreen<OptionUI>(eUI_InfoType::OPTIONUI); }
    // The options button, the Yes of its question, a frame; the popup then on top.
    PopupControl* Confirm(OptionUI& screen, const char* button) {
        Click(screen.Owner(), button);
        TopPopup()->TouchYesButton();
        // The frame lets the question go and the outcome's notice come up, so the popup returned
        // is the outcome. It is nullptr when no popup followed, which the tests check with
        // ASSERT_NE.
        Frames(1);
        return TopPopup();
    }
};

// Both halves share one test because the restore needs the saved game that the backup writes. The
// calls recorded by the fake main tell them apart: none after the backup, one restartGame once the
// restore's notice is closed.
TEST_F(PlatformServicesTest, BackupAndRestoreFromTheOptionsScreen) {
    const TextData& texts = TextData::Instance();
    OptionUI& screen = Open();
    PopupControl* saved = Confirm(screen, "OnBtnBackup");
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->GetPopupData()->type(), PopupType::NOTICE);
    EXPECT_EQ(saved->GetPopupData()->m_sTitle, texts.ExText(6));
    EXPECT_EQ(saved->GetPopupData()->m_sInfoText, texts.OptionText(24));
    EXPECT_EQ(TextOf(*saved->Owner().FindDeep("btn_OK"), "Label"), texts.CommonUIText(1));
    EXPECT_FALSE(UIManager::Instance().IsLoadingShown());
    EXPECT_EQ(TextOf(screen.Owner(), "m_tSaveCloudDate"),
              TextData::Format(texts.OptionText(10), std::string("2027-01-01")))
        << "the options come in again with the backup's date";
    const SavedGames::Snapshot stored = PlatformPlugInAndroid::Instance().savedGames().Open("LH_GameData");
    ASSERT_TRUE(stored.exists);
    // The description carries the whole clock time, while the options screen above shows the day
    // alone.
    EXPECT_EQ(stored.metadata.description, "Saved game at 2027-01-01 00:45:00");
    EXPECT_NO_THROW(CloudBlob::Decode(stored.data));
    saved->TouchOkButton();
    Frames(1);
    EXPECT_TRUE(main->calls.empty());

    PopupControl* restored = Confirm(screen, "OnBtnRestore");
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->GetPopupData()->m_sTitle, texts.ExText(6));
    EXPECT_EQ(restored->GetPopupData()->m_sInfoText, texts.OptionText(21));
    EXPECT_TRUE(main->calls.empty()) << "the restart waits for the notice";
    restored->TouchOkButton();
    Frames(1);
    EXPECT_EQ(main->calls, std::vector<std::string>{"restartGame"});
}

// No backup is made here, so the restore finds nothing: the notice has its own title and text, and
// closing it requests no restart. The same screen then turns the reminders off, checked in the
// service, the store and the switch.
TEST_F(PlatformServicesTest, ARestoreWithoutABackupSaysSoAndTheReminderSwitchGoesToTheService) {
    const TextData& texts = TextData::Instance();
    OptionUI& screen = Open();
    PopupControl* none = Confirm(screen, "OnBtnRestore");
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->GetPopupData()->m_sTitle, texts.OptionText(25));
    EXPECT_EQ(none->GetPopupData()->m_sInfoText, texts.OptionText(26));
    none->TouchOkButton();
    Frames(1);
    EXPECT_TRUE(main->calls.empty()) << "an empty saved game does not restart the game";

    // The click toggles, so the starting state is asserted first; from off, the same click would
    // turn the reminders on.
    ASSERT_TRUE(ThirdPartyManager::Instance().pushOn());
    Click(screen.Owner(), "OnBtnPush");
    EXPECT_FALSE(ThirdPartyManager::Instance().pushOn());
    // The default of -1 tells a stored 0 from a key that was not written.
    EXPECT_EQ(store.GetInt(TextData::PushKey, -1), 0);
    EXPECT_FALSE(screen.SwitchShowsOn("OnBtnPush"));
}

// ---- The game service: sign-in from the options, its queue, its screens ----

std::vector<std::string> StoredList(const engine::KeyValueStore& store, const char* key) {
    // A missing key reads as an empty list; text that is not a JSON array of strings throws and
    // fails the test.
    return nlohmann::json::parse(store.GetString(key, "[]")).get<std::vector<std::string>>();
}

// Rows are numbered from 0 within the page on show, not across the whole list. A missing row
// throws, which gtest reports as a failure, so callers can use the reference directly.
engine::Node& Row(GameServiceScreen& screen, int row) {
    engine::Node* node = screen.Owner().FindDeep("Row" + std::to_string(row));
    if (!node) throw std::runtime_error("no row " + std::to_string(row));
    return *node;
}

// Follows achievements from the waiting list to the service. Four reports while signed out leave
// three ids waiting, in memory and in the store; the sign-in releases them one at a time, and they
// end up in the accepted list.
TEST_F(PlatformServicesTest, SigningInFromTheOptionsSendsTheWaitingAchievementsTwoSecondsApart) {
    const TextData& texts = TextData::Instance();
    LocalProfile::Instance().SetAccountName("Ada Lovelace");
    ThirdPartyManager& manager = ThirdPartyManager::Instance();
    LocalGameCenter& center = LocalGameCenter::Instance();
    // Earned while signed out, one of them twice: each waits once.
    for (std::string_view id : {GameService::ClearNormalWorld1, GameService::ClearNormalWorld2,
                                GameService::ClearNormalWorld1, GameService::ClearNormalWorld3})
        GameService::Instance().sendAchievementCom(id);
    const std::vector<std::string> three{"ClearNormalWorld1", "ClearNormalWorld2", "ClearNormalWorld3"};
    EXPECT_EQ(manager.pendingAchievements(), three);
    EXPECT_EQ(StoredList(store, ThirdPartyManager::SaveArcID), three);
    // 90 frames are 3 s, longer than the 2 s gap between sends, so a queue that ignored the
    // sign-in would have sent something by now.
    Frames(90);
    EXPECT_TRUE(center.Unlocked().empty()) << "nothing goes out while signed out";

    OptionUI& screen = Open();
    EXPECT_EQ(TextOf(screen.Owner(), "m_tGameService"), texts.EtcPopupText(32));
    EXPECT_EQ(TextOf(screen.Owner(), "m_tSignIn"), texts.EtcPopupText(29));
    Click(screen.Owner(), "OnBtnSignIn");
    EXPECT_TRUE(LobbyServices::Instance().isAuthorized());
    EXPECT_EQ(store.GetInt(LocalProfile::kSignedInKey, 0), 1);
    EXPECT_EQ(TextOf(screen.Owner(), "m_tGameService"),
              TextData::Format(texts.EtcPopupText(31), std::string("Ada Lovelace")));
    EXPECT_EQ(TextOf(screen.Owner(), "m_tSignIn"), texts.EtcPopupText(30));

    // The frame on which each achievement reaches the service.
    std::vector<int> arrived;
    // Three sends 2 s apart need about 4 s; the limit of 240 frames, or 8 s, ends the loop if one
    // fails to arrive. Two arrivals in the same frame get equal numbers and fail the gap checks
    // below.
    for (int frame = 1; frame <= 30 * 8 && arrived.size() < 3; ++frame) {
        Frames(1);
        while (arrived.size() < center.Unlocked().size()) arrived.push_back(frame);
    }
    ASSERT_EQ(arrived.size(), 3u);
    EXPECT_LE(arrived[0], 3) << "the first goes with the first signed-in frame";
    // 2 s at 30 frames per second are 60 frames; the send may fall up to 2 frames to either side.
    EXPECT_NEAR(arrived[1] - arrived[0], 60, 2) << "then one every 2 s";
    EXPECT_NEAR(arrived[2] - arrived[1], 60, 2);
    EXPECT_TRUE(manager.pendingAchievements().empty());
    EXPECT_EQ(manager.acceptedAchievements(), three);
    EXPECT_EQ(StoredList(store, ThirdPartyManager::SendArcID), three);
    // Reported again after all (a replayed clear): no second entry anywhere.
    GameService::Instance().sendAchievementCom(GameService::ClearNormalWorld2);
    Frames(2);
    EXPECT_EQ(StoredList(store, ThirdPartyManager::SendArcID), three);
    EXPECT_EQ(center.Unlocked().size(), 3u);
}

// One button signs in and out by turns, so it is clicked three times: in as Grace, out, and in
// again. The checks between cover what survives the sign-out (profile and backup) and what stops
// during it (the date query and the achievement sends).
TEST_F(PlatformServicesTest, SigningOutAndInAgainKeepsTheProfileAndReadsTheBackupDateAgain) {
    const TextData& texts = TextData::Instance();
    LocalProfile::Instance().SetAccountName("Grace");
    OptionUI& screen = Open();
    Click(screen.Owner(), "OnBtnSignIn");
    const std::string id = LocalProfile::Instance().UserId();
    ASSERT_FALSE(id.empty());
    PopupControl* saved = Confirm(screen, "OnBtnBackup");
    ASSERT_NE(saved, nullptr);
    saved->TouchOkButton();
    Frames(1);
    ASSERT_EQ(GameData::Instance().SaveCloudDate, "2027-01-01");

    // Already signed in, so this click signs out. The store must then hold a written 0; a missing
    // key would read as -1.
    Click(screen.Owner(), "OnBtnSignIn");
    EXPECT_FALSE(LobbyServices::Instance().isAuthorized());
    EXPECT_EQ(store.GetInt(LocalProfile::kSignedInKey, -1), 0);
    EXPECT_EQ(TextOf(screen.Owner(), "m_tGameService"), texts.EtcPopupText(32));
    EXPECT_EQ(TextOf(screen.Owner(), "m_tSignIn"), texts.EtcPopupText(29));
    // Signed out, the backup date cannot be asked for, and a clear waits.
    GameData::Instance().SaveCloudDate = "-";
    // SaveCloudDate was just overwritten with a dash, so a date fetched by this call would show.
    LobbyServices::Instance().CheckSaveDate();
    EXPECT_EQ(GameData::Instance().SaveCloudDate, "-");
    GameService::Instance().sendAchievementCom(GameService::ClearHardWorld5);
    Frames(30);
    EXPECT_EQ(ThirdPartyManager::Instance().pendingAchievements(),
              std::vector<std::string>{"ClearHardWorld5"});

    // The same profile comes back; signing in asks for the backup's date.
    LocalProfile::Instance().SetAccountName("someone else");
    // The new account name must not replace the stored one: the profile dates from the first
    // sign-in and stays Grace.
    Click(screen.Owner(), "OnBtnSignIn");
    EXPECT_EQ(LocalProfile::Instance().UserId(), id);
    EXPECT_EQ(LocalProfile::Instance().Name(), "Grace");
    // The sign-in itself replaced the dash, with no call to CheckSaveDate() here.
    EXPECT_EQ(GameData::Instance().SaveCloudDate, "2027-01-01");
    EXPECT_EQ(TextOf(screen.Owner(), "m_tSaveCloudDate"),
              TextData::Format(texts.OptionText(10), std::string("2027-01-01")));
    Frames(3);
    EXPECT_TRUE(LocalGameCenter::Instance().Unlocked().contains("ClearHardWorld5"));

    // The state is the store's: a new process on it starts signed in.
    LocalProfile::ResetForTests();
    // The fresh singleton knows nothing until a store is attached; Attach() then reads the sign-in
    // and the name from it.
    EXPECT_FALSE(LocalProfile::Instance().IsSignedIn());
    LocalProfile::Instance().Attach(&store);
    EXPECT_TRUE(LocalProfile::Instance().IsSignedIn());
    EXPECT_EQ(LocalProfile::Instance().Name(), "Grace");
}

// Writes the service's stored state by hand, so the states of the rows are known without playing.
// Rows follow the order of the definitions: row 1 is ClearNormalWorld2, row 2 ClearNormalWorld3
// and row 6 ClearHellWorld5.
TEST_F(PlatformServicesTest, TheAchievementsScreenListsEveryAchievementAsTheStoreHoldsIt) {
    const TextData& texts = TextData::Instance();
    // FakeMain::setLanguage() records the request and leaves current alone, so the field is set
    // directly; the texts are a separate singleton and are switched on their own.
    main->current = eLanguage::de;
    ASSERT_TRUE(TextData::Instance().LoadLanguage(eLanguage::de));
    // Two unlocks, one of them with a damaged date; part-way progress on a locked one and on an unlocked
    // one (which has none left to show).
    store.SetString(LocalGameCenter::kAchievementsKey,
                    R"({"ClearNormalWorld2": "2026-12-24 18:30:00", "ClearHellWorld5": "garbled"})");
    // The fraction is deliberate: 41.7 must show as 41, cut and not rounded to 42.
    store.SetString(LocalGameCenter::kProgressKey, R"({"ClearNormalWorld3": 41.7, "ClearNormalWorld2": 50})");
    LobbyServices::Instance().ShowAchievements();
    GameServiceScreen* screen = GameServiceScreen::Current();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->Owner().Name(), "ACHIEVEMENTUI");
    const auto& all = LocalGameCenter::Instance().Achievements();
    // The loop and the row numbers below count on seven, so another number stops the test before
    // an index goes out of range.
    ASSERT_EQ(all.size(), 7u);
    for (int r = 0; r < 7; ++r) {
        SCOPED_TRACE(all[r].id);
        EXPECT_EQ(TextOf(Row(*screen, r), "m_tName"), all[r].name.at("de"));
        EXPECT_EQ(TextOf(Row(*screen, r), "m_tDesc"), all[r].description.at("de"));
        // A damaged date still counts as unlocked: the medal depends on the entry being there, and
        // just the date text on its value.
        const bool unlocked = all[r].id == "ClearNormalWorld2" || all[r].id == "ClearHellWorld5";
        EXPECT_EQ(ActiveAt(Row(*screen, r), "MedalGold"), unlocked);
        EXPECT_EQ(ActiveAt(Row(*screen, r), "MedalLocked"), !unlocked);
        EXPECT_EQ(ActiveAt(Row(*screen, r), "Progress"), all[r].id == "ClearNormalWorld3");
    }
    EXPECT_EQ(TextOf(Row(*screen, 1), "m_tState"),
              TextData::Format(texts.EtcPopupText(18), std::string("2026-12-24")));
    EXPECT_EQ(TextOf(Row(*screen, 6), "m_tState"), texts.EtcPopupText(19)) << "unlocked, date unknown";
    EXPECT_EQ(TextOf(Row(*screen, 0), "m_tState"), texts.EtcPopupText(20));
    EXPECT_EQ(TextOf(Row(*screen, 2), "m_tProgress"), TextData::Format(texts.EtcPopupText(22), 41));
    EXPECT_EQ(TextOf(screen->Owner(), "m_tCount"), TextData::Format(texts.EtcPopupText(21), 2, 7));
    EXPECT_FALSE(ActiveAt(screen->Owner(), "OnBtnNext")) << "seven fit on one page";
    // Signed out: said so, with the reason to sign in; the screen's own button signs in.
    EXPECT_EQ(TextOf(screen->Owner(), "m_tProfile"), texts.EtcPopupText(32));
    EXPECT_TRUE(ActiveAt(screen->Owner(), "m_tHint"));
    Click(screen->Owner(), "OnBtnSignIn");
    EXPECT_EQ(TextOf(screen->Owner(), "m_tProfile"),
              TextData::Format(texts.EtcPopupText(31), LocalProfile::Instance().Name()));
    EXPECT_FALSE(ActiveAt(screen->Owner(), "m_tHint"));
    EXPECT_TRUE(ActiveAt(screen->Owner(), "m_objSignedIn"));
    // The back key closes it and nothing else.
    EXPECT_TRUE(GameServiceScreen::BackKey());
    Frames(1);
    EXPECT_EQ(GameServiceScreen::Current(), nullptr);
    // With no screen open the key is not taken, and the return value says so.
    EXPECT_FALSE(GameServiceScreen::BackKey());
    EXPECT_TRUE(main->calls.empty());
}

// Three copies of the first achievement under new ids make ten, more than the seven rows. Page 0
// takes entries 0 to 6 and page 1 takes 7 to 9, shown in rows 0 to 2.
TEST_F(PlatformServicesTest, MoreAchievementsThanRowsArePagedThrough) {
    nlohmann::ordered_json settings = engine::Resources::Instance().LoadJson(LocalGameCenter::kSettingsPath);
    nlohmann::ordered_json extra = settings["achievements"][0];
    for (int i = 0; i < 3; ++i) {
        extra["id"] = "Extra" + std::to_string(i);
        settings["achievements"].push_back(extra);
    }
    LocalGameCenter::Instance().SetDefinitions(settings, "test");
    LobbyServices::Instance().ShowAchievements();
    GameServiceScreen* screen = GameServiceScreen::Current();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->pageCount(), 2);
    EXPECT_TRUE(ActiveAt(screen->Owner(), "OnBtnNext"));
    Click(screen->Owner(), "OnBtnNext");
    EXPECT_EQ(screen->page(), 1);
    // page() counts from 0, the label from 1: page 1 reads as 2 of 2.
    EXPECT_EQ(TextOf(screen->Owner(), "m_tPage"),
              TextData::Format(TextData::Instance().EtcPopupText(35), 2, 2));
    EXPECT_TRUE(ActiveAt(Row(*screen, 2), "m_tName"));
    EXPECT_FALSE(Row(*screen, 3).ActiveSelf()) << "ten achievements: three on the second page";
    // Next on the last page wraps round to the first.
    Click(screen->Owner(), "OnBtnNext");
    EXPECT_EQ(screen->page(), 0);
}

// Sends three runs on two difficulties at two clock times and reads them back from the boards.
// Together they pin down the sorting (3400 above 1200, though sent later), the split by
// difficulty, the date of a run and the empty board.
TEST_F(PlatformServicesTest, TheLeaderboardsShowEachDifficultysBestRunsWithDatesAndTheProfileName) {
    const TextData& texts = TextData::Instance();
    LocalProfile::Instance().SetAccountName("Ada");
    bool answered = false;
    LobbyServices::Instance().SocialLogin([&answered](bool ok) { answered = ok; });
    // The login answers before SocialLogin() returns, which is why no frame runs between the call
    // and this check.
    ASSERT_TRUE(answered);
    GameService& service = GameService::Instance();
    engine::Platform& platform = engine::Platform::Instance();
    platform.SetClock([] { return engine::DateTime{2026, 12, 30, 20, 5, 0}; });
    service.sendLeaderBoardCom(GameService::EndlessHard, 1200);
    // The first run is delivered while the clock still says 30 December; the clock moves
    // afterwards, so the two Hard runs show different dates.
    Frames(1);
    platform.SetClock([] { return engine::DateTime{2026, 12, 31, 9, 41, 0}; });
    service.sendLeaderBoardCom(GameService::EndlessHard, 3400);
    service.sendLeaderBoardCom(GameService::EndlessNormal, 800);
    Frames(1);

    LobbyServices::Instance().ShowLeaderboards();
    GameServiceScreen* screen = GameServiceScreen::Current();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->Owner().Name(), "LEADERBOARDUI");
    EXPECT_EQ(TextOf(screen->Owner(), "m_tBoard"),
              TextData::Format(texts.EtcPopupText(23), texts.set_DiffiText(eDungeonType::NORMAL)));
    EXPECT_TRUE(ActiveAt(*screen->Owner().FindDeep("TabNORMAL"), "Selected"));
    EXPECT_TRUE(Row(*screen, 0).ActiveSelf());
    EXPECT_FALSE(Row(*screen, 1).ActiveSelf());
    EXPECT_EQ(TextOf(Row(*screen, 0), "m_tScore"), "800");
    EXPECT_EQ(TextOf(Row(*screen, 0), "m_tPlayer"), "Ada");
    EXPECT_EQ(TextOf(Row(*screen, 0), "m_tDate"), "2026-12-31 09:41");

    Click(screen->Owner(), "TabHARD");
    // The tab switches the board at once: the rows below are read without running a frame.
    EXPECT_EQ(screen->board(), 1);
    EXPECT_FALSE(ActiveAt(*screen->Owner().FindDeep("TabNORMAL"), "Selected"));
    EXPECT_EQ(TextOf(Row(*screen, 0), "m_tScore"), "3400");
    EXPECT_EQ(TextOf(Row(*screen, 0), "m_tRank"), "1");
    EXPECT_TRUE(ActiveAt(Row(*screen, 0), "RankGold"));
    EXPECT_EQ(TextOf(Row(*screen, 1), "m_tScore"), "1200");
    EXPECT_EQ(TextOf(Row(*screen, 1), "m_tDate"), "2026-12-30 20:05");
    EXPECT_TRUE(ActiveAt(Row(*screen, 1), "RankSilver"));
    EXPECT_FALSE(ActiveAt(screen->Owner(), "m_tEmpty"));

    Click(screen->Owner(), "TabHELL");
    EXPECT_FALSE(Row(*screen, 0).ActiveSelf());
    EXPECT_TRUE(ActiveAt(screen->Owner(), "m_tEmpty"));
    EXPECT_EQ(TextOf(screen->Owner(), "m_tEmpty"), texts.EtcPopupText(28));
    Click(screen->Owner(), "OnBtnClose");
    Frames(1);
    EXPECT_EQ(GameServiceScreen::Current(), nullptr);
}

// Checks what a restart drops and what comes back. The sign-in lives in the store, so the services
// lose it at the restart and have it again once UsePlatformServices() has run.
TEST_F(PlatformServicesTest, ARestartClosesTheServiceScreensAndReadsThePlatformStateAgain) {
    LobbyServices::Instance().SocialLogin({});
    LobbyServices::Instance().ShowAchievements();
    ASSERT_NE(GameServiceScreen::Current(), nullptr);
    // Reading the link first fills the cache; the file is rewritten after that, so getting the old
    // value below shows that the cache answered.
    const std::string social = GameLinks::Get().socialPage;
    WriteResource("Settings/Links",
                  R"({"storePage": "https://b.example/store", "supportPage": "https://b.example/help",
        "consentPage": "https://b.example/privacy", "projectPage": "https://b.example/",
        "socialPage": "https://b.example/social"})");
    EXPECT_EQ(GameLinks::Get().socialPage, social) << "read once per start";

    PlatformManager::Restart();
    Frames(1);
    EXPECT_EQ(GameServiceScreen::Current(), nullptr);
    EXPECT_FALSE(LobbyGameService::Available()) << "until the record is read again";
    EXPECT_FALSE(LobbyServices::Instance().isAuthorized());
    EXPECT_EQ(GameLinks::Get().socialPage, "https://b.example/social");
    // The record read again: the sign-in is the store's.
    OptionSettings::UsePlatformServices(eLanguage::en);
    EXPECT_TRUE(LobbyServices::Instance().isAuthorized());
}

}  // namespace
}  // namespace shelltest
