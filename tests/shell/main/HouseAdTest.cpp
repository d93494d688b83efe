// The house adverts with the platform services plugged in as the start-up does: the panel on top of the
// interface, the advert button's jewels, the game's audio, the loading overlay and the notices, the quit
// question's house card, and the reminders scheduled when the game goes to the background.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "data/DefineClass.h"
#include "data/TableDataManager.h"
#include "engine/backend/Application.h"
#include "lobby/CashShopUI.h"
#include "lobby/HouseAdPanel.h"
#include "lobby/LobbyServices.h"
#include "lobby/PlatformLobbyServices.h"
#include "lobby/ResultRewardAd.h"
#include "services/AdManager.h"
#include "services/LocalGameCenter.h"
#include "services/LocalNotifications.h"
#include "services/LocalProfile.h"
#include "services/PlatformPlugInAndroid.h"
#include "services/ThirdPartyManager.h"
#include "shell/main/TitlePopups.h"
#include "tests/shell/main/ShellScreensFixture.h"

namespace shelltest {
namespace {

// Runs the adverts through the real interface, user data, sound and platform services. SetUp
// prepares a player with the shipped tables but installs no adverts. Each test calls Install first
// and then steps frames, 30 to a second, until slots, loads and countdowns have got where it needs
// them.
class HouseAdTest : public ShellScreensTest {
  protected:
    void SetUp() override {
        ShellScreensTest::SetUp();
        ResetServices();
        TitlePopups::Register();
        // A fixed time of day, so the reminders and countdowns do not depend on when the tests are
        // run.
        engine::Platform::Instance().SetClock([] { return engine::DateTime{2027, 1, 1, 12, 0, 0}; });
        LoadShippedTables();
        // The advert jewels are the coin and jewel shop's advert row.
        ASSERT_NE(TableDataManager::Instance().CoinJewelShopRewardData(), nullptr);
        UserMain& user = UserMain::Instance();
        // The first-start data has to be written before the user object reads its units, skills
        // and balances, or Jewels() would have no balance to compare against.
        UserMain::writeFirstStartData(store, user.aesStorage());
        user.set_UnitData();
        user.set_SkillData();
        user.update_userData();
        // Music and effects on, as the player's switches say.
        store.SetInt(TextData::SoundBGMKey, 1);
        store.SetInt(TextData::SoundEffectKey, 1);
        // Applies the two switches just stored. Both must be on to begin with, or the pause and
        // return of the audio could not be observed.
        SoundManager::Instance().setSoundAll();
    }
    void TearDown() override {
        ResetServices();
        ShellScreensTest::TearDown();
        ResetServices();
        TableDataManager::releaseTableData();
        engine::Application::ResetForTests();
    }
    static void ResetServices() {
        ResetPlatformServices();
        LobbyServices::ResetForTests();
    }
    // The services as the start-up installs them, with adverts that load in `loadSeconds` and fail at
    // `failureRate`.
    void Install(double failureRate = 0.0, double loadSeconds = 1.0) {
        // The settings must be in place before the services are installed below. The tests count
        // on their figures: a 6 s reward countdown, a first retry after 1 s and a 10 s limit on
        // waiting for a video. The seed is fixed, and the tests use failure rates of 0 and 1 only,
        // so no outcome is left to chance.
        WriteResource("Settings/Ads",
                      R"({
  "android": {"appId": "a", "banner": "b", "middleBanner": "m", "interstitial": "i", "reward": "r"},
  "other": {"appId": "a", "banner": "b", "middleBanner": "m", "interstitial": "i", "reward": "r"},
  "altInterstitial": "", "altReward": "", "loadSeconds": )" +
                          std::to_string(loadSeconds) + R"(, "failureRate": )" + std::to_string(failureRate) +
                          R"(, "seed": 7, "rewardCountdownSeconds": 6, "interstitialCountdownSeconds": 5,
  "retryFirstSeconds": 1, "retryMaxSeconds": 30, "showTimeoutSeconds": 10})");
        OptionSettings::UsePlatformServices(eLanguage::en);
        ASSERT_NE(AdManager::Instance(), nullptr);
    }
    static std::int64_t Jewels() { return UserMain::Instance().playerPoint(ePointType::JEWEL); }
    static HouseAdPanel* Panel() { return HouseAdPanel::Current(); }
    // Looks for the node itself and not the panel's own record of being open, so it also shows
    // whether a closed panel has really left the interface.
    static engine::Node* PanelNode() { return UIManager::Instance().Owner().Find(HouseAdPanel::kNodeName); }
    static bool AudioOn() {
        const SoundManager& sound = SoundManager::Instance();
        return sound.IsSoundBgOn() && sound.IsSoundEffOn();
    }
    // Not the negation of AudioOn: with only music or only effects on, both are false. A half-done
    // pause or return therefore fails either check.
    static bool AudioOff() {
        const SoundManager& sound = SoundManager::Instance();
        return !sound.IsSoundBgOn() && !sound.IsSoundEffOn();
    }
    // Frames until the panel is open (at most `seconds`).
    bool FramesUntilOpen(float seconds = 5.0f) {
        // Stops on the first frame that has a panel, so the countdown has hardly begun when the
        // caller goes on. The default of 5 s allows 150 frames.
        for (int i = 0; i < static_cast<int>(seconds * 30.0f) && !Panel(); ++i) Frames(1);
        return Panel() != nullptr;
    }
};

TEST_F(HouseAdTest, TheAdvertButtonsVideoShowsOnThePanelAndPaysTheJewelsOnlyWhenWatched) {
    Install();
    EXPECT_NE(dynamic_cast<PlatformLobbyServices*>(&LobbyServices::Instance()), nullptr);
    const TextData& texts = TextData::Instance();
    const std::int64_t before = Jewels();
    const int jewels = DefineClass::REWARD_ADS_JEWELS_NUM;

    // Asked for before the video has loaded: the loading overlay, then the panel as soon as it loads.
    Frames(35);  // the slots are made; the first video is loading
    // The request is made about a second in, while the load still has most of its second to go, so
    // it has to wait behind the overlay. The sound is left alone until the panel really opens.
    LobbyServices::Instance().showRewardAd(RewardType::GetDia);
    EXPECT_TRUE(UIManager::Instance().IsLoadingShown());
    EXPECT_TRUE(AudioOn());
    ASSERT_TRUE(FramesUntilOpen(1.2f)) << "shown as soon as it loaded";
    EXPECT_FALSE(UIManager::Instance().IsLoadingShown());
    engine::Node& node = Panel()->Owner();
    EXPECT_EQ(node.Parent(), &UIManager::Instance().Owner());
    EXPECT_EQ(node.Parent()->Child(node.Parent()->ChildCount() - 1), &node) << "over everything";
    // The caption starts from the full 6 s of rewardCountdownSeconds, and the button carries its
    // text for leaving early.
    EXPECT_EQ(TextOf(node, "m_tCaption"), TextData::Format(texts.ExText(17), 6));
    EXPECT_EQ(TextOf(*node.Find("Frame/btn_Close"), "Label"), texts.ExText(20));
    EXPECT_TRUE(ActiveAt(node, "m_tWarning"));
    EXPECT_TRUE(AudioOff()) << "paused while open";

    // Closed after 3 s: nothing, the audio back, the panel gone.
    Frames(90);
    EXPECT_TRUE(AudioOff());
    // 90 frames are 3 of the 6 seconds, so this close comes too early to earn anything.
    Click(node, "btn_Close");
    // Closing takes effect on the node by the next frame, hence the step before looking for it.
    Frames(1);
    EXPECT_EQ(PanelNode(), nullptr);
    EXPECT_EQ(Jewels(), before);
    EXPECT_TRUE(AudioOn());

    // Again, watched to the end this time: the close button collects.
    Frames(40);
    LobbyServices::Instance().showRewardAd(RewardType::GetDia);
    ASSERT_TRUE(FramesUntilOpen(1.5f));
    // 182 frames: the 6 s countdown and two frames to spare, so rounding in the frame times cannot
    // leave it unfinished.
    Frames(6 * 30 + 2);
    engine::Node& again = Panel()->Owner();
    EXPECT_EQ(TextOf(again, "m_tCaption"), texts.ExText(19));
    EXPECT_EQ(TextOf(*again.Find("Frame/btn_Close"), "Label"), texts.ExText(21));
    EXPECT_FALSE(ActiveAt(again, "m_tWarning"));
    // Watching to the end only earns the reward. The balance changes when the panel is closed, so
    // an advert still open must not have paid.
    EXPECT_EQ(Jewels(), before) << "paid on the close";
    Click(again, "btn_Close");
    Frames(1);
    EXPECT_EQ(Jewels(), before + jewels);
    EXPECT_TRUE(AudioOn());
}

TEST_F(HouseAdTest, TheBackKeyClosesThePanelWithoutTheRewardAndTheCountdownFollowsTheClock) {
    Install();
    // 70 frames cover making the slots, about a second, and the load of one second, so the video
    // is ready before it is asked for.
    Frames(70);
    const std::int64_t before = Jewels();
    LobbyServices::Instance().showRewardAd(RewardType::GetDia);
    ASSERT_TRUE(FramesUntilOpen());
    // The result tells whether there was a panel to close. Coming before the countdown ends, this
    // forfeits the jewels as the button would.
    EXPECT_TRUE(HouseAdPanel::HandleBackKey());
    Frames(1);
    EXPECT_FALSE(HouseAdPanel::HandleBackKey()) << "nothing left to close";
    EXPECT_EQ(Jewels(), before);
    EXPECT_TRUE(AudioOn());

    Frames(40);
    LobbyServices::Instance().showRewardAd(RewardType::GetDia);
    ASSERT_TRUE(FramesUntilOpen());
    // The whole countdown passes in a single frame, which works only if it is measured on the
    // platform clock and not by adding up frames.
    engine::Platform::Instance().ShiftClock(6);  // a script's `clock +6`
    Frames(1);
    EXPECT_EQ(TextOf(Panel()->Owner(), "m_tCaption"), TextData::Instance().ExText(19));
    // The same key now pays: what counts is whether the countdown has ended, not which way the
    // panel was closed.
    HouseAdPanel::HandleBackKey();
    EXPECT_EQ(Jewels(), before + DefineClass::REWARD_ADS_JEWELS_NUM);
}

TEST_F(HouseAdTest, TheCoinShopsAdvertRowAsksForAVideoOnlyWithAConnection) {
    Install();
    Frames(70);
    engine::Platform::Instance().SetNetworkReachable(false);
    // Without a connection the video is never asked for, even though one has loaded by now. The
    // player gets the network notice instead.
    CashShopUI::WatchAdvert();
    Frames(1);
    EXPECT_EQ(PanelNode(), nullptr);
    ASSERT_NE(TopPopup(), nullptr);
    EXPECT_EQ(TopPopup()->GetPopupData()->m_sTitle, TextData::Instance().ExText(4));
    // The notice is cleared first, so that the second attempt starts with no popup open.
    PopUpManager::Instance().releaseAllPopUp();
    engine::Platform::Instance().SetNetworkReachable(true);
    const std::int64_t before = Jewels();
    CashShopUI::WatchAdvert();
    ASSERT_TRUE(FramesUntilOpen());
    Frames(6 * 30 + 2);
    Click(Panel()->Owner(), "btn_Close");
    EXPECT_EQ(Jewels(), before + DefineClass::REWARD_ADS_JEWELS_NUM);
}

TEST_F(HouseAdTest, FailedLoadsRetryAndAWaitingVideoEndsInTheNetworkNoticeAfterTenSeconds) {
    // At a failure rate of 1 every load fails, so the request below can end only by its time
    // limit.
    Install(1.0);
    Frames(40);
    ASSERT_TRUE(AdManager::Instance()->slotsCreated());
    LobbyServices::Instance().showRewardAd(RewardType::GetDia);
    EXPECT_TRUE(UIManager::Instance().IsLoadingShown());
    float longest = 0.0f;
    for (int i = 0; i < 9 * 30; ++i) {
        Frames(1);
        // The delay is sampled on each of the 270 frames because it changes as attempts fail. From
        // a first delay of 1 s it has to reach at least 4 s within these 9 s.
        longest = std::max(longest, AdManager::Instance()->retryDelay(AdManager::REWARD));
    }
    EXPECT_GE(longest, 4.0f) << "the delay grows";
    // A failed load hides the overlay; the request still waits for a video at 9 s.
    EXPECT_FALSE(UIManager::Instance().IsLoadingShown());
    EXPECT_TRUE(AdManager::Instance()->showPending());
    EXPECT_EQ(PopUpManager::Instance().PopNum(), 0);
    // 270 and 40 frames make about 10.3 s since the request, just past the 10 s of
    // showTimeoutSeconds. The request is then dropped and the notice appears.
    Frames(40);
    EXPECT_FALSE(UIManager::Instance().IsLoadingShown());
    EXPECT_FALSE(AdManager::Instance()->showPending());
    ASSERT_NE(TopPopup(), nullptr);
    EXPECT_EQ(TopPopup()->GetPopupData()->m_sTitle, TextData::Instance().ExText(4));
    EXPECT_EQ(TopPopup()->GetPopupData()->m_sInfoText, TextData::Instance().ExText(5));
    EXPECT_EQ(PanelNode(), nullptr);
    EXPECT_TRUE(AudioOn());
}

TEST_F(HouseAdTest, NoAdvertOpensWithoutATapAndNoCrossBannerWithoutItsData) {
    Install();
    LobbyServices& services = LobbyServices::Instance();
    // Both calls ask for something to be shown. Neither may bring up a popup, a banner or a panel
    // here.
    services.ShowLocalCrossBannerPop();
    services.bannerOnlyView(true);
    // 60 rounds of 30 frames are 60 s, long enough for the one-second loads to finish and for an
    // advert opening by itself to be noticed.
    for (int i = 0; i < 60; ++i) Frames(30);  // a minute in the lobby
    EXPECT_EQ(PanelNode(), nullptr);
    EXPECT_FALSE(AdManager::Instance()->service().IsOpen());
    EXPECT_FALSE(AdManager::Instance()->bannerVisible());
    EXPECT_EQ(PopUpManager::Instance().PopNum(), 0);
    EXPECT_TRUE(AudioOn());
}

TEST_F(HouseAdTest, TheDoubleRewardSourceIsReadyOnceVideosCanBeAskedForAndPaysOnlyItsOwnReward) {
    Install();
    const std::shared_ptr<ResultRewardAd> source = ResultRewardAd::Source();
    ASSERT_NE(source, nullptr);
    EXPECT_FALSE(source->IsRewardedReady()) << "before the slots exist";
    Frames(35);
    // Ready means that a video can be asked for, not that one has loaded: after 35 frames the
    // first is still loading.
    EXPECT_TRUE(source->IsRewardedReady());
    const std::int64_t before = Jewels();
    int paid = 0;
    source->ShowRewarded(RewardType::GetRewardDouble, [&paid] { ++paid; });
    // The source counts as showing from the request on, before any panel is open, and is not ready
    // meanwhile, so a screen can tell that a request is already under way.
    EXPECT_TRUE(source->IsShowing());
    EXPECT_FALSE(source->IsRewardedReady());
    ASSERT_TRUE(FramesUntilOpen());
    Frames(6 * 30 + 2);
    Click(Panel()->Owner(), "btn_Close");
    EXPECT_EQ(paid, 1);
    // The callback given to ShowRewarded takes the place of the jewel payment, so this type of
    // reward must leave the balance alone.
    EXPECT_EQ(Jewels(), before) << "the screen's reward, not the advert jewels";
    EXPECT_FALSE(source->IsShowing());
    // Released with the services, as a restart does, here under an open advert: the audio comes back.
    source->ShowRewarded(RewardType::GetRewardDouble, [&paid] { ++paid; });
    ASSERT_TRUE(FramesUntilOpen());
    EXPECT_TRUE(AudioOff());
    // Releasing closes the open advert without a reward, so `paid` stays at 1. The test still
    // holds `source`, but Source() no longer hands it out and the lobby services are no longer the
    // platform ones.
    PlatformServices::Release();
    Frames(1);
    EXPECT_EQ(PanelNode(), nullptr);
    EXPECT_TRUE(AudioOn());
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(ResultRewardAd::Source(), nullptr);
    EXPECT_EQ(dynamic_cast<PlatformLobbyServices*>(&LobbyServices::Instance()), nullptr);
}

TEST_F(HouseAdTest, TheQuitQuestionShowsTheHouseCardOutsideTheTitleAndHidesTheMiddleBannerAfter) {
    Install();
    Frames(70);  // the middle banner has loaded
    AdManager& ads = *AdManager::Instance();
    ASSERT_TRUE(ads.middleLoaded());
    struct Case {
        eMainState state;
        bool card;
    };
    // The state is set before the question opens, since the card depends on the screen it is asked
    // from. The title comes second, so a card or banner left over from the menu would show up
    // there.
    for (const Case c : {Case{eMainState::MENU, true}, Case{eMainState::TITLE, false}}) {
        SCOPED_TRACE(EnumName(c.state));
        main->state = c.state;
        // The cast gives null if another kind of popup was opened, and the check below then ends
        // the test before it is used.
        auto* quit = dynamic_cast<ApplicationQuitPopControl*>(PopUpManager::Instance().addPopDialog(
            PopUpUI::APPLICATIONQUITPOP, PopupData(PopupType::CHOICE, "Quit", "Quit?")));
        ASSERT_NE(quit, nullptr);
        EXPECT_EQ(quit->HouseCardShown(), c.card);
        // The middle banner comes and goes with the card. The ordinary banner stays hidden in both
        // cases.
        EXPECT_EQ(ads.middleVisible(), c.card);
        EXPECT_FALSE(ads.bannerVisible());
        if (c.card) {
            engine::Node& card = *quit->Owner().FindDeep("m_objHouseCard");
            EXPECT_FALSE(TextOf(card, "m_tTitle").empty());
            EXPECT_FALSE(TextOf(card, "m_tBody").empty());
            EXPECT_EQ(TextOf(card, "m_tTag"), TextData::Instance().ExText(22));
        }
        // Answering No closes the question, and by the next frame the middle banner must be hidden
        // too, or it would stay over the menu.
        quit->TouchNoButton();
        Frames(1);
        EXPECT_FALSE(ads.middleVisible());
    }
}

TEST_F(HouseAdTest, GoingToTheBackgroundSchedulesTheRemindersOnceEachTime) {
    Install();
    Frames(1);
    engine::Application& app = engine::Application::Instance();
    const auto kinds = [] {
        // A multiset keeps repeats, so a reminder scheduled twice would make the result differ. A
        // plain set would hide it.
        std::multiset<int> out;
        for (const auto& reminder : LocalNotifications::Instance().Scheduled()) out.insert(reminder.id);
        return out;
    };
    // Starts from an empty list, so whatever is found below was scheduled by the pause.
    LocalNotifications::Instance().CancelAll();
    // The pause goes through the application and not to the manager directly, so this also covers
    // the link that the installed services make between them.
    app.NotifyPause(true);
    const std::multiset<int> first = kinds();
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first.count(static_cast<int>(ThirdPartyManager::NotificationKind::GIFTBOX_ADDDAYS_1)), 1u);
    app.NotifyPause(true);  // a second loss of focus in a row is no change
    EXPECT_EQ(kinds(), first);
    app.NotifyPause(false);
    app.NotifyPause(true);  // minimised again later: scheduled anew, not twice
    // The list is the same size after the second pause because scheduling replaces what was
    // waiting.
    EXPECT_EQ(kinds(), first);
    for (const int kind : first) EXPECT_EQ(first.count(kind), 1u) << "no duplicate of kind " << kind;
}

}  // namespace
}  // namespace shelltest
