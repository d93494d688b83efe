/*
 * Drives an AdManager through simulated frames and checks when adverts load, open, pause the audio
 * and pay rewards. A fake Ui writes down the calls it receives and a panel callback records what
 * the house advert service opened, so the tests can compare recorded events with the expected
 * order. Loading depends on frame time: the slots appear about one load time after initAds, and a
 * video needs another load time after that. A typical test therefore calls Make, runs past both
 * waits, asks for a show and closes it through the service.
 */
#include "services/AdManager.h"

#include "engine/platform/Platform.h"

#include "tests/common/AllocCounter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// Pushing every call into one list keeps the order between different kinds of call, which separate
// counters would lose. The two flags hold only the latest state.
class FakeAdUi final : public AdManager::Ui {
  public:
    std::vector<std::string> events;
    bool loading = false;
    bool audioPaused = false;
    std::vector<RewardType> rewards;

    // The text number is recorded only when the sign goes on, so showing text 1 reads "loading 1"
    // while a hide reads "loading off" whatever number came with it.
    void ShowLoading(bool show, int text) override {
        loading = show;
        events.push_back(show ? "loading " + std::to_string(text) : "loading off");
    }
    void ShowNetworkNotice() override { events.push_back("network notice"); }
    void PauseAudio(bool paused) override {
        audioPaused = paused;
        events.push_back(paused ? "audio paused" : "audio resumed");
    }
    void GrantReward(RewardType type) override {
        rewards.push_back(type);
        events.push_back(std::string("reward ") + std::string(EnumName(type)));
    }
};

// A failure rate of 0.0 lets each load succeed and 1.0 makes each one fail, so no test depends on
// chance. The retry delays and the show timeout keep the defaults of the struct.
AdManager::Settings TestSettings(double failureRate, float loadSeconds = 1.0f) {
    AdManager::Settings settings;
    settings.other = {"app", "banner", "middle", "inter", "reward"};
    settings.android = settings.other;
    settings.service.loadSeconds = loadSeconds;
    settings.service.failureRate = failureRate;
    settings.service.rewardCountdownSeconds = 6.0f;
    settings.service.interstitialCountdownSeconds = 5.0f;
    return settings;
}

class AdManagerTest : public ::testing::Test {
  protected:
    // The panel is set before initAds so that it is in place before the first frame. No time
    // passes in here, so the slots do not exist until the test calls Run.
    void Make(double failureRate, float loadSeconds = 1.0f) {
        ads = std::make_unique<AdManager>(TestSettings(failureRate, loadSeconds), ui);
        ads->service().SetPanel(
            [this](const HouseAdService::Showing& showing) { panelOpened.push_back(showing); });
        ads->initAds();
    }
    // Frames of 1/10 s for `seconds`.
    void Run(float seconds) {
        // Adding a half rounds to the nearest frame count, since a float product just under a
        // whole number would otherwise lose a frame: 1.1 s gives 11 frames and 0.8 s gives 8.
        for (int i = 0; i < static_cast<int>(seconds * 10.0f + 0.5f); ++i) ads->Update(0.1f);
    }
    bool RewardOpen() { return ads->service().IsOpen() && ads->service().showing().rewarded; }

    // Shared with the manager, so the test reads the very object that the manager calls.
    std::shared_ptr<FakeAdUi> ui = std::make_shared<FakeAdUi>();
    std::unique_ptr<AdManager> ads;
    std::vector<HouseAdService::Showing> panelOpened;
};

TEST_F(AdManagerTest, SlotsAreMadeWhenTheServiceIsReadyAndBannersShowOnlyWhenAsked) {
    Make(0.0);
    ads->showRewardAd(RewardType::GetDia);
    EXPECT_FALSE(ads->slotsCreated());
    EXPECT_TRUE(ui->events.empty()) << "a show before the slots exist does nothing";
    // One frame more than the load time of 1 s, which leaves room for the rounding error of
    // summing 0.1f.
    Run(1.1f);
    ASSERT_TRUE(ads->slotsCreated());
    EXPECT_EQ(ui->events, std::vector<std::string>{"loading off"});
    EXPECT_FALSE(ads->bannerVisible());
    EXPECT_FALSE(ads->middleVisible());

    ads->bannerOnlyView(true);
    EXPECT_FALSE(ads->bannerVisible()) << "the top banner stays hidden";
    ads->adsView(true, true, false);
    EXPECT_FALSE(ads->bannerVisible());
    EXPECT_TRUE(ads->middleVisible());
    ads->middleOnlyView(false);
    EXPECT_FALSE(ads->middleVisible());
    // The interstitial starts loading only once the slots exist, so it needs a second load time of
    // its own.
    Run(1.1f);
    EXPECT_TRUE(ads->interstitialReady());
    EXPECT_FALSE(ads->service().IsOpen()) << "nothing opens without being asked";
    ads->adsView(false, false, false);
    EXPECT_FALSE(ads->service().IsOpen());
}

TEST_F(AdManagerTest, AVideoAskedForBeforeItLoadsOpensAsSoonAsItLoadsOnceAndEarnsWhenWatched) {
    Make(0.0);
    Run(1.1f);  // the slots are made and the first video starts loading
    ui->events.clear();
    ads->showRewardAd(RewardType::GetRewardDouble);
    EXPECT_TRUE(ads->showPending());
    EXPECT_EQ(ui->events, std::vector<std::string>{"loading 1"});
    // About 1.1 s have passed when the video is asked for, and its load ends about 1 s after the
    // slots were made. Eight frames reach 1.9 s, just short of that; the next three reach 2.2 s
    // and pass it.
    Run(0.8f);
    EXPECT_FALSE(RewardOpen());
    Run(0.3f);
    ASSERT_TRUE(RewardOpen()) << "shown as soon as it loaded";
    ASSERT_EQ(panelOpened.size(), 1u);
    EXPECT_TRUE(panelOpened[0].rewarded);
    EXPECT_FALSE(ads->showPending());
    EXPECT_TRUE(ui->audioPaused);
    // The countdown starts at 6 s and the video opened somewhere within the last three frames, so
    // the bound allows for time already watched.
    EXPECT_GE(ads->service().showing().countdown, 5.0f);
    // 61 frames cover more than the 6 s countdown, which stops at exactly zero and does not go
    // negative.
    Run(6.1f);
    EXPECT_EQ(ads->service().showing().countdown, 0.0f);
    EXPECT_TRUE(ui->rewards.empty()) << "the reward comes with the close";
    ads->service().Close();
    EXPECT_EQ(ui->rewards, std::vector<RewardType>{RewardType::GetRewardDouble});
    EXPECT_FALSE(ui->audioPaused);
    // The whole order matters here: the audio pauses after the loading sign is gone, and the
    // reward is paid before the audio resumes. The repeated "loading off" entries are part of the
    // expected sequence.
    EXPECT_EQ(ui->events, (std::vector<std::string>{"loading 1", "loading off", "loading off", "audio paused",
                                                    "loading off", "reward GetRewardDouble", "loading off",
                                                    "audio resumed"}));
    // The next video loads by itself and opens only on a new request.
    Run(1.1f);
    EXPECT_FALSE(ads->service().IsOpen());
    ads->showRewardAd(RewardType::GetDia);
    EXPECT_TRUE(RewardOpen()) << "a loaded video opens at once";
    ads->service().Close();
    EXPECT_EQ(ui->rewards.size(), 1u) << "closed at once: nothing earned";
}

TEST_F(AdManagerTest, ClosingEarlyEarnsNothingAndTheAudioIsPausedExactlyWhileOpen) {
    Make(0.0);
    Run(2.2f);
    struct Case {
        const char* what;
        float watched;
        bool earns;
    };
    // With a 6 s countdown, 5.9 s is 59 frames and leaves about 0.1 s, so nothing is earned; 6.0 s
    // is 60 frames and earns the reward.
    for (const Case c : {Case{"closed at once", 0.0f, false}, Case{"closed at 5.9 s", 5.9f, false},
                         Case{"watched to the end", 6.0f, true}}) {
        SCOPED_TRACE(c.what);
        ui->rewards.clear();
        ui->events.clear();
        // Closing a video uses it up, so each round waits for the next one to load before asking
        // for a show.
        Run(1.1f);
        ads->showRewardAd(RewardType::GetDia);
        ASSERT_TRUE(RewardOpen());
        EXPECT_TRUE(ui->audioPaused);
        // Stepped by hand instead of through Run so that the audio state is checked after every
        // single frame.
        for (int i = 0; i < static_cast<int>(c.watched * 10.0f + 0.5f); ++i) {
            ads->Update(0.1f);
            EXPECT_TRUE(ui->audioPaused);
        }
        ads->service().Close();
        EXPECT_FALSE(ui->audioPaused);
        EXPECT_EQ(ui->rewards.size(), c.earns ? 1u : 0u);
        EXPECT_EQ(std::count(ui->events.begin(), ui->events.end(), "audio paused"), 1);
        EXPECT_EQ(std::count(ui->events.begin(), ui->events.end(), "audio resumed"), 1);
    }
    // The interstitial the same way; closing it loads the next one and earns nothing.
    ui->events.clear();
    ui->rewards.clear();
    ads->fullOnlyView();
    ASSERT_TRUE(ads->service().IsOpen());
    EXPECT_TRUE(ui->audioPaused);
    ads->service().Close();
    EXPECT_FALSE(ui->audioPaused);
    EXPECT_FALSE(ads->interstitialReady());
    Run(1.1f);
    EXPECT_TRUE(ads->interstitialReady());
    EXPECT_TRUE(ui->rewards.empty());
}

TEST_F(AdManagerTest, FailedLoadsAreRetriedAfterAGrowingDelayAndAWaitingShowEndsAfterTenSeconds) {
    Make(1.0);
    Run(1.05f);
    ASSERT_TRUE(ads->slotsCreated());
    ui->events.clear();
    ads->showRewardAd(RewardType::GetDia);
    std::vector<float> delays;
    float last = 0.0f;
    // 1400 frames are 140 s. Six loads of 1 s and the delays 1 + 2 + 4 + 8 + 16 + 30 take 67 s, so
    // the seventh failure comes at about 68 s and well within the run.
    for (int frame = 0; frame < 1400; ++frame) {
        ads->Update(0.1f);
        const float delay = ads->retryDelay(AdManager::REWARD);
        // A delay is noted only when it differs from the frame before, so one wait gives one
        // entry. Two entries of 30 in a row are possible because the delay leaves the positive
        // range between failures.
        if (delay > 0.0f && delay != last) delays.push_back(delay);
        last = delay;
    }
    ASSERT_GE(delays.size(), 7u);
    // The delay doubles from 1 s, and the step after 16 would be 32, which the 30 s cap cuts down.
    EXPECT_EQ(std::vector<float>(delays.begin(), delays.begin() + 6),
              (std::vector<float>{1, 2, 4, 8, 16, 30}));
    for (std::size_t i = 6; i < delays.size(); ++i) EXPECT_EQ(delays[i], 30.0f) << "stays at the cap";
    // 140 s: one failure after each load and delay, not one a frame.
    EXPECT_FALSE(ads->showPending());
    EXPECT_FALSE(ui->loading);
    EXPECT_EQ(std::count(ui->events.begin(), ui->events.end(), "network notice"), 1);
    EXPECT_FALSE(ads->service().IsOpen());
}

TEST_F(AdManagerTest, AVideoThatLoadsAfterTheWaitEndedDoesNotOpen) {
    // With 12 s loads the slots appear at about 12 s and the video is ready at about 24 s. A show
    // asked for at 12.1 s gives up after 10 s, at about 22.1 s, so the wait ends before the load
    // does.
    Make(0.0, 12.0f);
    Run(12.1f);
    ASSERT_TRUE(ads->slotsCreated());
    ui->events.clear();
    ads->showRewardAd(RewardType::GetRewardDouble);
    Run(9.9f);
    EXPECT_TRUE(ads->showPending());
    Run(0.3f);
    EXPECT_FALSE(ads->showPending());
    EXPECT_EQ(ui->events, (std::vector<std::string>{"loading 1", "loading off", "network notice"}));
    Run(2.0f);
    // Makes sure the video really did load by now; otherwise the next check would pass without
    // proving anything.
    EXPECT_TRUE(ads->service().Get(0).loaded || ads->rewardReady());
    EXPECT_FALSE(ads->service().IsOpen()) << "no advert opens without a tap";
}

TEST_F(AdManagerTest, WithoutAPanelNoVideoOpensAndTheAnswerIsTheNetworkNotice) {
    // Built by hand because Make would set a panel.
    ads = std::make_unique<AdManager>(TestSettings(0.0), ui);
    ads->initAds();
    Run(2.2f);
    ui->events.clear();
    ads->showRewardAd(RewardType::GetDia);
    ads->fullOnlyView();
    Run(2.0f);
    EXPECT_FALSE(ads->service().IsOpen());
    EXPECT_FALSE(ads->showPending());
    // Two shows were asked for but only one notice appears, so one of the refusals is silent.
    // There is no "loading" entry either, as the refused video does not go into the waiting state.
    EXPECT_EQ(ui->events, std::vector<std::string>{"network notice"});
}

TEST_F(AdManagerTest, TheCountdownFollowsAJumpOfThePlatformClockButNotOneBack) {
    // The platform is a single shared instance, so clock shifts from this test would otherwise
    // carry over into others. It is reset again at the end for the same reason.
    engine::Platform::ResetForTests();
    engine::Platform& platform = engine::Platform::Instance();
    Make(0.0);
    Run(2.2f);
    ads->showRewardAd(RewardType::GetDia);
    ASSERT_TRUE(RewardOpen());
    platform.ShiftClock(-3600);  // the clock put back an hour: no time watched
    ads->Update(0.1f);
    EXPECT_NEAR(ads->service().showing().countdown, 5.9f, 1e-4f);
    platform.ShiftClock(4);
    ads->Update(0.1f);
    // The 4 s jump and the 0.1 s frame both count: 5.9 - 4 - 0.1 = 1.8.
    EXPECT_NEAR(ads->service().showing().countdown, 1.8f, 1e-4f);
    platform.ShiftClock(2);
    // A frame of zero length shows that the clock jump counts by itself: 1.8 - 2 falls below zero
    // and is held at 0.
    ads->Update(0.0f);
    EXPECT_EQ(ads->service().showing().countdown, 0.0f);
    ads->service().Close();
    EXPECT_EQ(ui->rewards, std::vector<RewardType>{RewardType::GetDia});
    engine::Platform::ResetForTests();
}

TEST_F(AdManagerTest, ARewardOfTheCallerIsPaidInsteadOfTheUisOnceAndDroppedOnAnEarlyClose) {
    Make(0.0);
    Run(2.2f);
    // Counts calls of the caller's reward across all three shows, so a callback left over from an
    // earlier show would raise it at the wrong moment.
    int paid = 0;
    // Closed early: the caller's reward is dropped, and a later video without one pays the Ui's.
    ads->showRewardAd(RewardType::GetRewardDouble, [&paid] { ++paid; });
    ASSERT_TRUE(RewardOpen());
    EXPECT_TRUE(ads->rewardBusy());
    ads->service().Close();
    EXPECT_FALSE(ads->rewardBusy());
    Run(1.1f);
    ads->showRewardAd(RewardType::GetDia);
    Run(6.0f);
    ads->service().Close();
    EXPECT_EQ(paid, 0);
    EXPECT_EQ(ui->rewards, std::vector<RewardType>{RewardType::GetDia});
    // Watched: the caller's reward, once, and not the Ui's.
    Run(1.1f);
    ads->showRewardAd(RewardType::GetRewardDouble, [&paid] { ++paid; });
    ads->showRewardAd(RewardType::GetDia);  // a second tap while it is open changes nothing
    Run(6.0f);
    ads->service().Close();
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(ui->rewards.size(), 1u);
    // A show that ends in the network notice drops it too.
    ads->service().SetPanel({});
    // No frame has run since the last close, so the busy flag checked below must already be
    // cleared inside this call.
    ads->showRewardAd(RewardType::GetRewardDouble, [&paid] { ++paid; });
    EXPECT_EQ(paid, 1);
    EXPECT_FALSE(ads->rewardBusy());
}

TEST_F(AdManagerTest, TheShippedSettingsRead) {
    const AdManager::Settings settings = AdManager::LoadSettings();
    EXPECT_GE(settings.service.rewardCountdownSeconds, 5.0f);
    EXPECT_GT(settings.service.failureRate, 0.0);
    // The tests above run on the struct's defaults for these three values; the exact checks hold
    // the loaded settings to the same numbers.
    EXPECT_EQ(settings.retryFirstSeconds, 1.0f);
    EXPECT_EQ(settings.retryMaxSeconds, 30.0f);
    EXPECT_EQ(settings.showTimeoutSeconds, 10.0f);
}

TEST_F(AdManagerTest, ASteadyFrameAllocatesNothing) {
    Make(0.0);
    // Loading may allocate, so it is finished before the counting scope opens. The 600 frames that
    // follow are 10 s with no show asked for.
    Run(3.0f);  // every slot loaded
    const lhtest::AllocScope scope;
    for (int frame = 0; frame < 600; ++frame) ads->Update(1.0f / 60.0f);
    EXPECT_EQ(scope.Count(), 0u);
}

}  // namespace
