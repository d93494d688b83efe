/*
 * Plays out the result screen after a battle and checks its texts, its timed star and reward
 * lines, the doubling of the reward by an advert, and the popups its OK button opens. Win selects
 * a stage and lets StageManager pay the reward before Open puts the screen over the world map, so
 * the amounts shown are already in the player's record. Frames then moves the animation on at 30
 * steps a second. The doubling tests compare coin totals before the win, after it and after the
 * advert, with a stub that pays at once and with the house advert panel.
 */
#include "lobby/ResultClearUI.h"

#include <gtest/gtest.h>

#include "data/DefineClass.h"
#include "engine/ui/Text.h"
#include "lobby/HouseAdPanel.h"
#include "lobby/PlatformLobbyServices.h"
#include "progress/GameAdUi.h"
#include "progress/PlatformServices.h"
#include "services/AdManager.h"
#include "tests/lobby/EntryResultFixture.h"

namespace entrytest {
namespace {

using Kind = eUI_InfoType;

// An advert that pays at once, counting how often it was shown.
struct InstantAd : ResultRewardAd {
    int shown = 0;
    bool IsRewardedReady() const override { return true; }
    void ShowRewarded(RewardType type, std::function<void()> onRewarded) override {
        EXPECT_EQ(type, RewardType::GetRewardDouble);
        ++shown;
        // Called before ShowRewarded returns, so in tests with this advert the reward is already
        // doubled when OnClickRewardDouble comes back.
        onRewarded();
    }
};

class ResultClearTest : public EntryResultTest {
  protected:
    void SetUp() override {
        EntryResultTest::SetUp();
        for (Kind kind : {Kind::LOBBY_MENU, Kind::NORMALWORLD})
            WriteTemplate(UIManager::m_UIObjectArr[static_cast<std::size_t>(EnumToInt(kind))]);
    }
    // A story win with `secondsLeft` on stage `stage` of NORMAL, paid by the stage records as the battle
    // does, then the result screen over the world map.
    Result_Clear& Win(int stage, float secondsLeft) {
        // The stage must be selected first: setStageClear is given only the seconds and takes the
        // stage from the selection.
        GameData::Instance().SelectedDungeonData.set_Dungeon(eDungeonType::NORMAL, stage);
        StageManager::Instance().setStageClear(secondsLeft);
        return Open();
    }
    // The lobby and the world map the stage was picked on (the lobby's bring-in opens the queued
    // endless notices, so tests that queue popups for the result make these first).
    void OpenMap() {
        ui().newUIMenu(eUI_Type::MENUUI, Kind::LOBBY_MENU);
        ui().addUIMenu(Kind::NORMALWORLD);
    }
    Result_Clear& Open() {
        // The world map below stays hidden under the result in the game; bringing it in here would pick
        // its own stage, so the played one is kept.
        const SelectDungeonData played = GameData::Instance().SelectedDungeonData;
        // A test that made the map itself keeps it; the selection is put back either way before
        // the result screen opens.
        if (!ui().FindUIBase(Kind::NORMALWORLD)) OpenMap();
        GameData::Instance().SelectedDungeonData = played;
        auto* screen = dynamic_cast<Result_Clear*>(ui().addUIMenu(Kind::RESULT_CLEAR));
        EXPECT_NE(screen, nullptr);
        return *screen;
    }
    static std::string TextOf(const Result_Clear& screen, const std::string& path) {
        const engine::Node* node = screen.Owner().Find(path);
        const auto* text = node ? node->GetComponent<engine::Text>() : nullptr;
        // A missing node or text component gives a string that names the path, so a failed
        // comparison tells which one was absent.
        return text ? text->GetText() : "<missing " + path + ">";
    }
    static bool StarShown(const Result_Clear& screen, int i) {
        return Shown(screen.Owner(), "Panel/m_objClearStar/m_iClearStars" + std::to_string(i));
    }
    static bool LineShown(const Result_Clear& screen, int i) {
        return Shown(screen.Owner(), "Panel/Rewards/Lines/m_iLines" + std::to_string(i));
    }
    static std::int64_t Coins() { return UserMain::Instance().playerPoint(ePointType::COIN); }
};

TEST_F(ResultClearTest, AReplayWithNewStarsAnimatesOnlyTheirLines) {
    // One star is already on record for this stage, so only the second and third can be new.
    Player({{"units", Json::array({{{"name", "PEASANT"}, {"level", 1}}})}, {"stars", {{"4161", 1}}}});
    rec.sounds.clear();
    Result_Clear& screen = Win(4161, 125.0f);
    EXPECT_EQ(StageManager::Instance().originStageStarNum, 1);
    EXPECT_EQ(StageManager::Instance().stageStarNum, 3);
    EXPECT_EQ(screen.m_UIState, Result_Clear::UIState::GetRewardItem);
    // Star 0 and the line of the star earned before: at once.
    EXPECT_TRUE(StarShown(screen, 0));
    EXPECT_FALSE(StarShown(screen, 1));
    EXPECT_TRUE(LineShown(screen, 0));
    EXPECT_FALSE(LineShown(screen, 1));
    EXPECT_EQ(rec.sounds, std::vector<eSound>{eSound::Result_getstar});

    struct Moment {
        int frames;  // at 30 per second, from the bring-in
        bool star1, star2, line1, line2;
    };
    const std::vector<Moment> moments = {
        {8, false, false, false, false},  // 0.27 s
        {12, true, false, false, false},  // 0.40 s: star 1 came in at 0.3 s
        {21, true, true, false, false},   // 0.70 s: star 2 at 0.6 s
        {36, true, true, false, false},   // 1.20 s: the lines wait for 1 s, then line 1 for 0.3 s more
        {45, true, true, true, false},    // 1.50 s
        {54, true, true, true, true},     // 1.80 s
    };
    int done = 0;
    for (const Moment& m : moments) {
        // The moments count from the bring-in, so only the difference is run: from 8 to 12 is 4
        // frames.
        Frames(m.frames - done);
        done = m.frames;
        SCOPED_TRACE(m.frames);
        EXPECT_EQ(StarShown(screen, 1), m.star1);
        EXPECT_EQ(StarShown(screen, 2), m.star2);
        EXPECT_EQ(LineShown(screen, 1), m.line1);
        EXPECT_EQ(LineShown(screen, 2), m.line2);
        EXPECT_TRUE(LineShown(screen, 0));
    }
    EXPECT_EQ(screen.m_UIState, Result_Clear::UIState::End);
    EXPECT_EQ(rec.sounds, (std::vector<eSound>{eSound::Result_getstar, eSound::Result_getstar_short,
                                               eSound::Result_getstar_short}));
    // Two more seconds let the stars finish their scaling and turning, so they must rest at full
    // size and upright.
    Frames(60);
    for (int i = 0; i < 3; ++i) {
        const engine::Node* star =
            screen.Owner().Find("Panel/m_objClearStar/m_iClearStars" + std::to_string(i));
        EXPECT_NEAR(star->LocalScale().x, 1.0f, 1e-3f) << i;
        EXPECT_NEAR(star->LocalEulerAngles().z, 0.0f, 1e-3f) << i;
    }
}

TEST_F(ResultClearTest, StoryTextsShowWhatTheStageRecordsPaid) {
    Player({{"units", Json::array({{{"name", "PEASANT"}, {"level", 1}}})}});
    Result_Clear& screen = Win(4227, 61.5f);  // world 2, stage 3
    const StageManager& stages = StageManager::Instance();
    // The caption counts through the worlds: stage 3 of world 2 is number 15, as 12 stages come
    // before that world.
    EXPECT_EQ(TextOf(screen, "Panel/TitleBg/m_tClear"), "Stage 15 Cleared!");
    EXPECT_EQ(TextOf(screen, "Panel/m_objTimeLeft/m_tTimeLeft"), StaticUtils::TimerStr(61.5f));
    EXPECT_EQ(TextOf(screen, "Panel/Rewards/Lines/StageLine0/m_tStageRewardCnt"),
              std::to_string(stages.rewardCoinCount));
    EXPECT_EQ(TextOf(screen, "Panel/Rewards/Lines/StageLine1/m_tBoosterAddCnt"),
              "+" + std::to_string(stages.coinBoosterCoinCount));
    EXPECT_EQ(TextOf(screen, "Panel/Rewards/Lines/m_iLines1/m_tRewardsCnt1"),
              std::to_string(stages.rewardPointAmounts[1]));
    // The elapsed time belongs to the endless result; a story win shows the time left instead.
    EXPECT_FALSE(Shown(screen.Owner(), "Panel/m_objElapse"));
    EXPECT_FALSE(StarShown(screen, 2));
}

TEST_F(ResultClearTest, EndlessCaptionBestScoreAndTheNewMark) {
    struct Case {
        int best;
        int score;
        bool renew;
    };
    // A new best needs a strictly higher score: 37 beats 10, 37 does not beat 50, and 0 against 0
    // earns no mark.
    for (const Case& c : {Case{10, 37, true}, Case{50, 37, false}, Case{0, 0, false}}) {
        SCOPED_TRACE(c.score);
        Player({{"units", Json::array({{{"name", "PEASANT"}, {"level", 1}}})},
                {"bestScore", Json::array({c.best, 0, 0})}});
        GameData::Instance().SelectedDungeonData.set_Dungeon(eDungeonType::NORMAL,
                                                             DefineClass::ENDLESS_STAGE_IDX);
        StageManager::Instance().setEndlessScore(95.0f, c.score);
        Result_Clear& screen = Open();
        EXPECT_TRUE(screen.IsEndless());
        EXPECT_EQ(TextOf(screen, "Panel/TitleBg/m_tClear"), "Endless Mode - NORMAL");
        EXPECT_EQ(TextOf(screen, "Panel/m_objTitle/m_tTitle"), "Results");
        EXPECT_EQ(TextOf(screen, "Panel/m_objElapse/m_tElapseTime"), StaticUtils::TimerStr(95.0f));
        EXPECT_EQ(TextOf(screen, "Panel/Rewards/m_objScore/m_tCurScore"),
                  "Score\n" + std::to_string(c.score));
        // The screen is opened after the score was recorded, so it shows 37 in the first case and
        // 50 in the second.
        const int best = std::max(c.best, c.score);
        EXPECT_EQ(TextOf(screen, "Panel/Rewards/m_objScore/m_tBestScore"),
                  "Best Score\n" + std::to_string(best));
        EXPECT_EQ(Shown(screen.Owner(), "Panel/Rewards/m_objScore/m_objNew"), c.renew);
        const engine::Color color = screen.Owner()
                                        .Find("Panel/Rewards/m_objScore/m_tBestScore")
                                        ->GetComponent<engine::Text>()
                                        ->GetColor();
        EXPECT_EQ(color.r == 1.0f && color.g == 0.0f && color.b == 0.0f, c.renew);
        EXPECT_FALSE(Shown(screen.Owner(), "Panel/m_objClearStar"));
        EXPECT_FALSE(Shown(screen.Owner(), "Panel/m_objTimeLeft"));
        // Screens and stage records go before the next case, so that Open builds the map anew
        // instead of finding the old one.
        ui().release_AllUI();
        StageManager::ResetForTests();
    }
}

TEST_F(ResultClearTest, WithoutAnAdvertLayerTheDoubleRewardIsLocked) {
    Player({{"units", Json::array({{{"name", "PEASANT"}, {"level", 1}}})}});
    Result_Clear& screen = Win(4161, 30.0f);
    // This test names no advert source, so the button is locked from the start.
    EXPECT_TRUE(screen.m_bRewardAdLock);
    EXPECT_TRUE(Shown(screen.Owner(), "Panel/m_btnRewardAd/m_btnRewardAdLockObj"));
    const std::int64_t coins = Coins();
    rec.sounds.clear();
    // The handler itself respects the lock: the press gives the refusal sound, changes no coins
    // and opens no popup.
    screen.OnClickRewardDouble();
    EXPECT_EQ(Coins(), coins);
    EXPECT_EQ(rec.sounds, std::vector<eSound>{eSound::Common_button_cannot});
    EXPECT_EQ(PopUpManager::Instance().PopNum(), 0);
}

TEST_F(ResultClearTest, TheRewardDoublesOnceThenTheButtonLocks) {
    auto ad = std::make_shared<InstantAd>();
    // The source has to be in place before Win, because the lock is read right after opening,
    // without running a frame.
    ResultRewardAd::Source() = ad;
    Player({{"units", Json::array({{{"name", "PEASANT"}, {"level", 1}}})}, {"stars", {{"4161", 1}}}});
    // Read between loading the player and the win, so the difference below is exactly what the win
    // paid.
    const std::int64_t before = Coins();
    Result_Clear& screen = Win(4161, 100.0f);  // 2 stars: star 2's reward is new
    const std::int64_t paid = Coins() - before;
    ASSERT_GT(paid, 0);
    EXPECT_FALSE(screen.m_bRewardAdLock);
    EXPECT_FALSE(Shown(screen.Owner(), "Panel/m_btnRewardAd/m_btnRewardAdLockObj"));

    screen.OnClickRewardDouble();
    EXPECT_EQ(ad->shown, 1);
    // The advert pays the same amount once more: a win worth 50 leaves 50 more coins at first and
    // 100 more now.
    EXPECT_EQ(Coins(), before + 2 * paid);
    EXPECT_EQ(TopPopupTitle(), "Rewards Doubled!");
    EXPECT_TRUE(screen.m_bRewardAdLock);
    EXPECT_TRUE(Shown(screen.Owner(), "Panel/m_btnRewardAd/m_btnRewardAdLockObj"));
    EXPECT_FALSE(Shown(screen.Owner(), "Panel/Rewards/Lines/m_iLines0/m_objRewardDobule0"));
    EXPECT_TRUE(Shown(screen.Owner(), "Panel/Rewards/Lines/m_iLines1/m_objRewardDobule1"));
    EXPECT_TRUE(Shown(screen.Owner(), "Panel/Rewards/Lines/StageLine0/m_objStageRewardDouble0"));
    EXPECT_TRUE(Shown(screen.Owner(), "Panel/Rewards/Lines/StageLine1/m_objStageRewardDouble1"));

    // The stub is still ready to pay, so only the screen's own lock stops a second payment.
    screen.OnClickRewardDouble();
    EXPECT_EQ(ad->shown, 1);
    EXPECT_EQ(Coins(), before + 2 * paid);
}

TEST_F(ResultClearTest, TheHouseAdvertDoublesTheRewardOnceAndAnEarlyCloseKeepsTheOffer) {
    AdManager::Settings settings = AdManager::LoadSettings();
    // No random failures and a half-second load make the moments at which a video is ready
    // predictable.
    settings.service.failureRate = 0.0;
    settings.service.loadSeconds = 0.5f;
    AdManager ads(settings, std::make_shared<GameAdUi>());
    // The manager lives on this test's stack, so the global pointer is cleared at the end before
    // it is destroyed.
    AdManager::SetInstance(&ads);
    ads.initAds();
    HouseAds::Install();
    // Moves the adverts and then the screen by the same 30th of a second, so each screen frame
    // sees the adverts' current state. Adding 0.5 rounds the step count to the nearest whole: 0.1
    // seconds is 3 steps and 6.1 seconds 183.
    const auto run = [&](float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 30.0f + 0.5f); ++i) {
            ads.Update(1.0f / 30.0f);
            Frames(1);
        }
    };
    run(1.2f);  // the slots are made and the first video has loaded
    Player({{"units", Json::array({{{"name", "PEASANT"}, {"level", 1}}})}, {"stars", {{"4161", 1}}}});
    const std::int64_t before = Coins();
    Result_Clear& screen = Win(4161, 100.0f);
    const std::int64_t paid = Coins() - before;
    ASSERT_GT(paid, 0);
    // One frame gives the screen the chance to ask again whether a video is ready.
    Frames(1);
    EXPECT_FALSE(screen.m_bRewardAdLock) << "a video can be asked for";

    // Closed early: nothing paid, and the offer stands once the advert has gone.
    screen.OnClickRewardDouble();
    // Unlike the stub, this advert stays open as a panel and pays nothing during the press.
    ASSERT_NE(HouseAdPanel::Current(), nullptr);
    EXPECT_TRUE(screen.m_bRewardAdLock);
    run(2.0f);
    EXPECT_TRUE(screen.m_bRewardAdLock) << "locked while the advert is open";
    HouseAdPanel::Current()->Close();
    run(0.1f);
    EXPECT_EQ(Coins(), before + paid);
    EXPECT_FALSE(screen.m_bRewardAdLock);
    EXPECT_EQ(PopUpManager::Instance().PopNum(), 0);

    // Watched: doubled once, with the notice, then locked for good.
    run(1.0f);
    // The second before this press leaves room for the half-second load of the next video.
    screen.OnClickRewardDouble();
    ASSERT_NE(HouseAdPanel::Current(), nullptr);
    // Two seconds of watching did not earn the reward above; 6.1 seconds must.
    run(6.1f);
    HouseAdPanel::Current()->Close();
    run(0.1f);
    EXPECT_EQ(Coins(), before + 2 * paid);
    EXPECT_EQ(TopPopupTitle(), "Rewards Doubled!");
    EXPECT_TRUE(screen.m_bDoubled);
    EXPECT_TRUE(screen.m_bRewardAdLock);
    // After the early close the lock lifted again; now it has to outlast the time the next video
    // needs to load.
    run(1.0f);
    EXPECT_TRUE(screen.m_bRewardAdLock);
    screen.OnClickRewardDouble();
    EXPECT_EQ(HouseAdPanel::Current(), nullptr);
    // Longer than a full watch, so a payment arriving late would show in the coins.
    run(7.0f);
    EXPECT_EQ(Coins(), before + 2 * paid);

    // The panel side is released while the manager is still installed; the pointer to it goes
    // last.
    HouseAds::Release();
    PlatformServices::SetReleaseHook({});
    AdManager::SetInstance(nullptr);
}

TEST_F(ResultClearTest, OkOpensTheQueuedUnlockAndQuestionInOrderAndKeepsTheEndlessNotice) {
    Player({{"units", Json::array({{{"name", "PEASANT"}, {"level", 1}}})}});
    OpenMap();
    // Queued during the battle: the question first, then the unlock, then the endless notice.
    auto question = std::make_shared<PopupData>(PopupType::CHOICE, "Enjoying Lanehold?", "Rate?");
    ASSERT_TRUE(PopUpManager::AddPopupSaveQueue(PopUpUI::NORMALPOP, question));
    ASSERT_TRUE(PopUpManager::AddPopupSaveQueue(
        PopUpUI::UNLOCKINFOPOP, std::make_shared<PopupData>(eBattleSettingType::UNIT, "ARCHER")));
    ASSERT_TRUE(PopUpManager::AddPopupSaveQueue(PopUpUI::ENDLESSUNLOCKPOP,
                                                std::make_shared<PopupData>(eDungeonType::NORMAL)));
    Result_Clear& screen = Win(4161, 100.0f);
    EXPECT_EQ(PopUpManager::Instance().PopNum(), 0);
    screen.OnButtonClickOk();
    EXPECT_EQ(Top(), Kind::NORMALWORLD);
    EXPECT_EQ(ui().FindUIBase(Kind::RESULT_CLEAR), nullptr);
    ASSERT_EQ(PopUpManager::Instance().PopNum(), 2);
    // Opened in queue order: the unlock notice is on top.
    PopupControl* top = PopUpManager::Instance().getLastPopUp();
    EXPECT_EQ(top->popupID(), PopUpUI::UNLOCKINFOPOP);
    EXPECT_EQ(top->Owner().Find("Panel/TitleBg/TitleName")->GetComponent<engine::Text>()->GetText(),
              "New Unit Available!");
    top->TouchOkButton();
    EXPECT_EQ(PopUpManager::Instance().getLastPopUp()->popupID(), PopUpUI::NORMALPOP);
    // The two opened popups have left the queue and the endless notice is all that remains in it.
    EXPECT_EQ(GameData::Instance().PopupSaveQueue.count(PopUpUI::ENDLESSUNLOCKPOP), 1u);
    EXPECT_EQ(GameData::Instance().PopupSaveQueue.size(), 1u);
}

TEST_F(ResultClearTest, TheEndlessUnlockNoticeNamesTheDifficulty) {
    Player({{"units", Json::array({{{"name", "PEASANT"}, {"level", 1}}})}});
    PopupControl* popup =
        PopUpManager::Instance().addPopDialog(PopUpUI::ENDLESSUNLOCKPOP, PopupData(eDungeonType::HARD));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->Owner().Find("Panel/Info")->GetComponent<engine::Text>()->GetText(),
              "Endless Mode is now open on Hard. How long can you hold the line?");
    // The picture follows the difficulty, as the text does.
    EXPECT_EQ(popup->Owner().Find("Panel/Picture/Base")->GetComponent<engine::Image>()->GetSprite()->name,
              "c_2_rs");
    EXPECT_FALSE(Shown(popup->Owner(), "Panel/btn_Shop"));
    popup->TouchOkButton();
    EXPECT_EQ(PopUpManager::Instance().PopNum(), 0);
}

}  // namespace
}  // namespace entrytest
