/*
 * Plays battles through their menus and clocks and checks what the player would see and pay. A
 * test enters a battle with the fixture's StartBattle or StartPlaying, acts on it by button taps,
 * direct handler calls, injected back keys or forced damage, then steps frames and reads back the
 * battle state, time scale, label texts, jewels and scores. Leaving the battle is observed through
 * a recording host, and the arrival of a result screen through the fixture's sink. Several
 * expectations are literal English strings, so the English text table has to be loaded before a
 * battle is built. The parameterised suites repeat a scenario over speeds, times played and clock
 * readings.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/Base.h"
#include "battle/BattleCameraScroll.h"
#include "battle/BattleHost.h"
#include "battle/BattleManager.h"
#include "battle/BattleStart.h"
#include "battle/BattleTimer.h"
#include "battle/BattleTimerEndless.h"
#include "battle/BtnDoubleSpeed.h"
#include "battle/BtnPause.h"
#include "battle/GameOverUi.h"
#include "battle/LoseUi.h"
#include "battle/PauseUi.h"
#include "battle/QuitUi.h"
#include "battle/WinUi.h"
#include "data/GameData.h"
#include "data/TextData.h"
#include "engine/backend/Application.h"
#include "engine/backend/Camera.h"
#include "engine/core/FrameClock.h"
#include "engine/input/Input.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "progress/UserMain.h"
#include "tests/battle/BattleFixture.h"

namespace battletest {
namespace {

// Keeps a log of exits from the battle instead of changing scene. Comparing the whole vector
// checks the target state, the result-screen flag and that the battle was left exactly once.
struct RecordingHost : BattleHost {
    std::vector<std::string> calls;
    void LeaveBattle(eMainState mainState, bool openResultScreen) override {
        // Leaving to GAMECLEAR with the result screen gives "GAMECLEAR result"; leaving to GAMEEND
        // without it gives plain "GAMEEND".
        calls.push_back(std::string(EnumName(mainState)) + (openResultScreen ? " result" : ""));
    }
};

// Finds a descendant by name and returns its text. A missing node is recorded as a failure but
// does not stop the test, while a node without a Text component quietly reads as empty.
const std::string& LabelOf(const engine::Node& node, const char* child) {
    const engine::Node* found = node.FindDeep(child);
    EXPECT_NE(found, nullptr) << child;
    // Static because the function returns a reference, which must still be valid after the call.
    static const std::string none;
    if (!found) return none;
    const auto* text = found->GetComponent<engine::Text>();
    return text ? text->GetText() : none;
}

// Adds English texts, a fresh Application and shortcuts to the menu panels on top of the battle
// fixture. The shortcuts dereference the manager's pointers unchecked, so a battle must have been
// started before they are used.
class BattleMenuTest : public BattleTest {
  protected:
    void SetUp() override {
        BattleTest::SetUp();
        engine::Application::ResetForTests();
        // A fatal failure here makes gtest skip the test body, so no test runs against missing
        // texts.
        ASSERT_TRUE(TextData::Instance().LoadLanguage(eLanguage::en));
    }
    void TearDown() override {
        // The base fixture is torn down first, while the Application and the text table it ran
        // with are still in place.
        BattleTest::TearDown();
        engine::Application::ResetForTests();
        TextData::ResetForTests();
    }

    // Looks a caption up by its entry, so that expectations follow the text table instead of
    // repeating its wording.
    static std::string Battle(int entry) { return TextData::Instance().BattleText(entry); }
    static float TimeScale() { return engine::FrameClock::Instance().TimeScale(); }
    PauseUi& Pause() const { return *Manager().trPanelPause->GetComponent<PauseUi>(); }
    BtnDoubleSpeed& Speed() const { return *Manager().objSpeed->GetComponent<BtnDoubleSpeed>(); }
    LoseUi& Lose() const { return *Manager().scLoseUi; }
    // A button of the battle screen, as the event system would find it by its handler's name.
    engine::Button& ButtonNamed(const char* handler, const engine::Node* root = nullptr) const {
        // Without a root the whole battle is searched and the first match wins. Pass a root when
        // two panels have a handler of the same name, as the pause panel and the lose screen do
        // with OnBtnQuit.
        if (!root) root = &Manager().Owner();
        for (engine::Button* button : root->GetComponentsInChildren<engine::Button>(true))
            if (button->HandlerName() == handler) return *button;
        // ADD_FAILURE does not leave the function, and a reference has to be returned, so the
        // first button found stands in. The test goes on but is already marked as failed.
        ADD_FAILURE() << "no button " << handler;
        return *root->GetComponentInChildren<engine::Button>(true);
    }
    // A full press: down, up, click.
    static void Tap(engine::Button& button) {
        // The three events go straight to the button with no frame stepped between them, so a tap
        // falls entirely within the current frame.
        button.Press(engine::Button::kPressDown);
        button.Press(engine::Button::kPressUp);
        button.Press(engine::Button::kClick);
    }
    // Destroys the player's base and steps through its fall to the lose (or game-over) screen.
    void FallToResult() {
        // Far more than the 1000 points the base holds after a continue, so one hit is enough.
        Manager().scBaseAlliance->Damage(100000);
        // Waits for a result newer than the last one seen. When a test fells the base twice, the
        // first result is already in the sink, and a plain "more than zero" would end the second
        // wait at once.
        StepUntil([this] { return sink.Count("result") > resultsBefore_; }, FramesFor(3.0f));
        resultsBefore_ = sink.Count("result");
    }
    std::int64_t Jewels() const { return UserMain::Instance().playerPoint(ePointType::JEWEL); }

    // Number of "result" entries in the sink when FallToResult last returned; it lets the helper
    // be called repeatedly in one test.
    int resultsBefore_ = 0;
};

// ---- Pause ----

TEST_F(BattleMenuTest, ThePauseButtonPausesOnlyInPlayAndShowsThePanelWithStoryCaptions) {
    StartBattle(kQuietStage);
    engine::Button& pause = ButtonNamed("OnBtnPause");
    // The intro banner is still up, so this tap must leave both the state and the panel alone.
    Tap(pause);
    EXPECT_EQ(Manager().battleState, eBattleState::START);
    EXPECT_FALSE(Manager().trPanelPause->ActiveSelf());
    StepUntil([this] { return Manager().battleState == eBattleState::PLAY; }, 300);
    // Taken after the refused tap, so the check below counts just the sound of the accepted one.
    const int sounds = sink.Count("sound Common_select");
    Tap(pause);
    EXPECT_EQ(Manager().battleState, eBattleState::PAUSE);
    EXPECT_EQ(TimeScale(), 0.0f);
    EXPECT_EQ(sink.Count("sound Common_select"), sounds + 1);
    // Down and up gave the press feedback and took it back.
    EXPECT_FLOAT_EQ(pause.Owner().LocalScale().x, 1.0f);
    ASSERT_TRUE(Manager().trPanelPause->ActiveSelf());
    EXPECT_EQ(Pause().m_tResume->GetText(), "Resume");
    EXPECT_EQ(Pause().m_tQuit->GetText(), "Quit Battle");
    // The retreat note belongs to endless battles; a story battle keeps it hidden.
    EXPECT_FALSE(Pause().m_tRetreatInfo->Owner().ActiveSelf());
}

TEST_F(BattleMenuTest, AnEndlessPausePanelOffersARetreatThatRecordsTheScore) {
    RecordingHost host;
    StartPlaying(kEndless);
    Manager().SetHost(&host);
    // Written straight into the clock so the run has a known score, which must come back as the
    // best score after the retreat.
    Manager().scBattleTimerEndless->nowScore = 12;
    Manager().RequestPause();
    EXPECT_EQ(Pause().m_tQuit->GetText(), Battle(5));
    ASSERT_TRUE(Pause().m_tRetreatInfo->Owner().ActiveSelf());
    EXPECT_EQ(Pause().m_tRetreatInfo->GetText(), Battle(4));
    // Quit does not leave yet: it opens a confirmation, and an endless battle has its own popup
    // instead of the story one.
    Pause().OnBtnQuit(2);
    ASSERT_TRUE(Pause().objQuitEndlessPopup->ActiveSelf());
    EXPECT_FALSE(Pause().objQuitPopup->ActiveSelf());
    const engine::Node& popup = *Pause().objQuitEndlessPopup;
    EXPECT_EQ(LabelOf(popup, "m_tTitle"), Battle(5));
    EXPECT_EQ(LabelOf(popup, "m_tInfo"), Battle(6));
    // The search starts at the endless popup so that a button with the same handler in another
    // popup cannot be picked.
    Tap(ButtonNamed("OnBtnQuitPopupQuit", Pause().objQuitEndlessPopup));
    EXPECT_EQ(TimeScale(), 1.0f);
    // A retreat counts as a finished run and goes to the result screen, whereas the story quit
    // leaves as GAMEEND without one.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"GAMECLEAR result"}));
    EXPECT_EQ(UserMain::Instance().get_BestScore(eDungeonType::NORMAL), 12);
}

TEST_F(BattleMenuTest, TheStoryQuitConfirmationLeavesWithNothingRecordedAndCancelKeepsThePause) {
    RecordingHost host;
    StartPlaying(kQuietStage);
    Manager().SetHost(&host);
    Manager().RequestPause();
    // The quit is only reachable through the confirmation.
    Pause().OnBtnQuitPopupQuit(2);
    // The popup is still closed, so its quit handler must do nothing, even when called directly.
    EXPECT_TRUE(host.calls.empty());
    Pause().OnBtnQuit(2);
    ASSERT_TRUE(Pause().objQuitPopup->ActiveSelf());
    const engine::Node& popup = *Pause().objQuitPopup;
    EXPECT_EQ(LabelOf(popup, "m_tTitle"), Battle(1));
    EXPECT_EQ(LabelOf(popup, "m_tInfo"), Battle(2));
    EXPECT_EQ(popup.GetComponent<QuitUi>()->m_tYes->GetText(), Battle(3));
    EXPECT_EQ(popup.GetComponent<QuitUi>()->m_tNo->GetText(), TextData::Instance().CommonUIText(2));
    // Cancel and close are two ways out of the popup. Each is tried after a fresh OnBtnQuit, and
    // each returns to the pause panel without resuming.
    Pause().OnBtnQuitPopupCancle(2);
    EXPECT_FALSE(Pause().IsQuitPopupOpen());
    EXPECT_EQ(Manager().battleState, eBattleState::PAUSE);
    Pause().OnBtnQuit(2);
    Pause().OnBtnQuitPopupClose(2);
    EXPECT_FALSE(Pause().IsQuitPopupOpen());
    Pause().OnBtnQuit(2);
    Pause().OnBtnQuitPopupQuit(2);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"GAMEEND"}));
    // No stars for the stage means the abandoned battle was not stored as a clear.
    EXPECT_EQ(UserMain::Instance().get_StageStarNum(eDungeonType::NORMAL, kQuietStage), 0);
}

TEST_F(BattleMenuTest, TheBackKeyPausesThenClosesTheConfirmationThenResumesAtTheChosenSpeed) {
    StartPlaying(kQuietStage);
    // Both speeds run in the same battle: the first pass ends in PLAY, which is where the second
    // has to begin.
    for (bool doubleSpeed : {false, true}) {
        SCOPED_TRACE(doubleSpeed);
        // Sets the choice without the speed button, so the running clock is not told. In the
        // second pass it is the resume that must pick the choice up and set 1.78.
        GameData::Instance().DoubleSpeed = doubleSpeed;
        engine::Input::Instance().InjectBackKey();
        Step();
        ASSERT_EQ(Manager().battleState, eBattleState::PAUSE);
        // The key that paused did not also resume.
        Step();
        ASSERT_EQ(Manager().battleState, eBattleState::PAUSE);
        // With the popup open the back key peels off one layer at a time: the first press closes
        // the popup and stays paused, the next one resumes.
        Pause().OnBtnQuit(2);
        engine::Input::Instance().InjectBackKey();
        Step();
        EXPECT_FALSE(Pause().IsQuitPopupOpen());
        EXPECT_EQ(Manager().battleState, eBattleState::PAUSE);
        engine::Input::Instance().InjectBackKey();
        Step();
        EXPECT_EQ(Manager().battleState, eBattleState::PLAY);
        EXPECT_FALSE(Manager().trPanelPause->ActiveSelf());
        EXPECT_FLOAT_EQ(TimeScale(), doubleSpeed ? 1.78f : 1.1f);
    }
}

TEST_F(BattleMenuTest, ABackKeyInTheFrameThePauseButtonWasTappedDoesNotResume) {
    StartPlaying(kQuietStage);
    Tap(ButtonNamed("OnBtnPause"));
    // The tap has already paused the battle when this key is handled in the same frame. It must be
    // swallowed, while the identical key one frame later resumes.
    engine::Input::Instance().InjectBackKey();
    Step();
    EXPECT_EQ(Manager().battleState, eBattleState::PAUSE);
    engine::Input::Instance().InjectBackKey();
    Step();
    EXPECT_EQ(Manager().battleState, eBattleState::PLAY);
}

TEST_F(BattleMenuTest, TheApplicationGoingToTheBackgroundPausesOnlyInPlay) {
    StartBattle(kQuietStage);
    engine::Application::Instance().NotifyPause(true);
    EXPECT_EQ(Manager().battleState, eBattleState::START);
    // Ends the first trip to the background, so the notification sent during play is a new one.
    engine::Application::Instance().NotifyPause(false);
    StepUntil([this] { return Manager().battleState == eBattleState::PLAY; }, 300);
    engine::Application::Instance().NotifyPause(true);
    EXPECT_EQ(Manager().battleState, eBattleState::PAUSE);
    EXPECT_EQ(TimeScale(), 0.0f);
    // Coming back leaves the battle paused until the player resumes.
    engine::Application::Instance().NotifyPause(false);
    Step();
    EXPECT_EQ(Manager().battleState, eBattleState::PAUSE);
}

TEST_F(BattleMenuTest, PausedTimeDoesNotCountDown) {
    StartPlaying(kQuietStage);
    const float left = Manager().scBattleTimer->GetBattleTime();
    Manager().RequestPause();
    // Ten seconds at 30 frames a second. At a time scale of 0 none of them may reach the
    // countdown.
    Step(300);
    EXPECT_FLOAT_EQ(Manager().scBattleTimer->GetBattleTime(), left);
}

// ---- Speed ----

TEST_F(BattleMenuTest, TheSpeedButtonSwitchesInEveryStateAndThePauseKeepsTheGameFrozen) {
    StartBattle(kQuietStage);
    // The labels are nominal: "x 1" runs the clock at 1.1 and "x 2" at 1.78.
    EXPECT_EQ(Speed().m_tSpeed->GetText(), "x 1");
    Speed().OnBtnSpeed(2);
    EXPECT_TRUE(GameData::Instance().DoubleSpeed);
    EXPECT_FLOAT_EQ(TimeScale(), 1.78f);
    EXPECT_EQ(Speed().m_tSpeed->GetText(), "<color=#FDC62FFF>x 2</color>");
    StepUntil([this] { return Manager().battleState == eBattleState::PLAY; }, 300);
    Manager().RequestPause();
    // While paused the button changes the stored choice and its label but leaves the clock at 0.
    // The resume below then applies the new choice, giving 1.1.
    Speed().OnBtnSpeed(2);
    EXPECT_FALSE(GameData::Instance().DoubleSpeed);
    EXPECT_EQ(TimeScale(), 0.0f);
    EXPECT_EQ(Speed().m_tSpeed->GetText(), "x 1");
    Pause().OnBtnResume(2);
    EXPECT_FLOAT_EQ(TimeScale(), 1.1f);
    // The state turns to WIN within the Damage call, with no step needed, and the speed button has
    // to work there too.
    Manager().scBaseEnemy->Damage(100000);
    ASSERT_EQ(Manager().battleState, eBattleState::WIN);
    Speed().OnBtnSpeed(2);
    EXPECT_FLOAT_EQ(TimeScale(), 1.78f);
}

TEST_F(BattleMenuTest, DoubleSpeedChosenInOneBattleIsStillOnInTheNext) {
    StartBattle(kQuietStage);
    Speed().OnBtnSpeed(2);
    // The choice is held in GameData and not in the button, so the second battle must show it on
    // its label from the start.
    StartBattle(kQuietStage);
    EXPECT_TRUE(GameData::Instance().DoubleSpeed);
    EXPECT_EQ(Speed().m_tSpeed->GetText(), "<color=#FDC62FFF>x 2</color>");
}

// ---- Speed and the intro banner ----

struct SpeedCase {
    // Becomes the suffix of the test's name, so it must be unique in the suite and made of letters
    // and digits.
    const char* name;
    bool doubleSpeed;
    // Clock scale expected for the choice, also used to convert game seconds into frames.
    float timeScale;
};

// Runs its tests once at normal and once at double speed, with the expected clock scale as part of
// the parameter.
class BattleSpeedTest : public BattleMenuTest, public ::testing::WithParamInterface<SpeedCase> {};

// A battle takes its speed from the player's choice when it is entered, whatever the clock was left at
// (the pause's quit leaves it at 1, a pause at 0).
TEST_P(BattleSpeedTest, ABattleEntersAtTheChosenSpeedWhateverTheClockWasLeftAt) {
    for (const float leftAt : {1.0f, 0.0f}) {
        GameData::Instance().DoubleSpeed = GetParam().doubleSpeed;
        // Has to come before StartBattle, since the point is that entering the battle overrides
        // whatever scale it finds.
        engine::FrameClock::Instance().SetTimeScale(leftAt);
        StartBattle(kQuietStage);
        EXPECT_FLOAT_EQ(TimeScale(), GetParam().timeScale) << "left at " << leftAt;
    }
}

// The banner grows in over a third of a second, flashes half a second later, fades a second after that
// in about fifty frames, and then the battle plays; all on scaled time, so double speed shortens it.
TEST_P(BattleSpeedTest, TheIntroBannerGrowsFlashesFadesAndThenStartsPlay) {
    GameData::Instance().DoubleSpeed = GetParam().doubleSpeed;
    StartBattle(kQuietStage);
    const float scale = GetParam().timeScale;
    ASSERT_EQ(Manager().battleState, eBattleState::START);
    BattleStart& banner = *Manager().scBattleStart;
    ASSERT_TRUE(banner.Owner().ActiveSelf());
    EXPECT_TRUE(banner.imgBg->Owner().ActiveSelf());
    EXPECT_LT(banner.imgBg->Owner().LocalScale().x, 1.0f);
    EXPECT_FALSE(banner.start_Fx->ActiveSelf());
    EXPECT_EQ(banner.imgBattle->GetColor(), (engine::Color{1.0f, 1.0f, 1.0f, 1.0f}));

    // Each StepUntil counts from where the previous one stopped, so the numbers below are lengths
    // of single stages, not times since the start.
    const int grown = StepUntil([&] { return banner.imgBg->Owner().LocalScale().x >= 1.0f; }, 300);
    // A third of a second is about 9 frames at scale 1.1 and about 6 at 1.78, with 30 frames to
    // the second. One frame of slack covers rounding.
    EXPECT_NEAR(grown, FramesFor(1.0f / 3.0f, scale), 1);
    EXPECT_FLOAT_EQ(banner.imgBg->Owner().LocalScale().y, 1.0f);
    EXPECT_FALSE(banner.start_Fx->ActiveSelf());
    const int flashed = StepUntil([&] { return banner.start_Fx->ActiveSelf(); }, 300);
    EXPECT_NEAR(flashed, FramesFor(0.5f, scale), 1);
    EXPECT_EQ(banner.imgBg->GetColor().a, 1.0f);
    const int fading = StepUntil([&] { return banner.imgBattle->GetColor().a < 1.0f; }, 300);
    // One frame more than the wait itself, because the loop stops only once the alpha has visibly
    // dropped.
    EXPECT_NEAR(fading, FramesFor(1.0f, scale) + 1, 1);
    EXPECT_EQ(Manager().battleState, eBattleState::START);
    // The fade is counted in frames, not seconds: the same at either speed.
    const int faded = StepUntil([&] { return Manager().battleState == eBattleState::PLAY; }, 300);
    EXPECT_NEAR(faded, 50, 1);
    EXPECT_FALSE(banner.Owner().ActiveSelf());
    EXPECT_LT(banner.imgBg->GetColor().a, 0.05f);
    EXPECT_LT(banner.imgBattle->GetColor().a, 0.05f);
}

// Five minutes of scaled play, about 273 real seconds at normal speed and 169 at double; the countdown
// stands still during the banner, and running out loses with both bases standing.
TEST_P(BattleSpeedTest, TheCountdownRunsOutAfterFiveMinutesOfScaledPlayWithBothBasesStanding) {
    GameData::Instance().DoubleSpeed = GetParam().doubleSpeed;
    StartPlaying(kQuietStage);
    // Without waves nothing should wear down the player's base, so the clock is what ends the
    // battle.
    StopWaves();
    BattleTimer& timer = *Manager().scBattleTimer;
    const std::int32_t enemyHp = Manager().scBaseEnemy->hp();
    // The limit is 400 real seconds at 30 frames a second, well above the 273 needed at normal
    // speed.
    const int frames = StepUntil([this] { return Manager().battleState != eBattleState::PLAY; }, 30 * 400);
    // 300 game seconds take 300 / 1.1 = 272.7 real seconds, or 300 / 1.78 = 168.5, give or take
    // two frames.
    EXPECT_NEAR(frames / 30.0f, 300.0f / GetParam().timeScale, 2.0f / 30.0f);
    ASSERT_EQ(Manager().battleState, eBattleState::LOSE);
    EXPECT_TRUE(timer.isTimeOverLose);
    EXPECT_EQ(timer.textTime->GetText(), "00 : 00");
    // The state is LOSE before the screen appears, so the reason text is read only after waiting
    // for it.
    StepUntil([this] { return Lose().Owner().ActiveSelf(); }, FramesFor(3.0f));
    EXPECT_EQ(Lose().m_tReason->GetText(), "Time is up");
    EXPECT_EQ(timer.textTime->GetColor(), (engine::Color{1.0f, 0.0f, 0.0f, 1.0f}));
    EXPECT_EQ(Manager().scBaseEnemy->hp(), enemyHp);
    EXPECT_GT(Manager().scBaseAlliance->hp(), 0);
    // Running out of time puts the base into its fall although it still has hit points.
    EXPECT_EQ(Manager().scBaseAlliance->baseState, eBaseState::FALL);
}

// The last argument names each instance after its case, so a failure shows which speed broke.
INSTANTIATE_TEST_SUITE_P(Speeds, BattleSpeedTest,
                         ::testing::Values(SpeedCase{"normal", false, 1.1f},
                                           SpeedCase{"double", true, 1.78f}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Win and game over ----

TEST_F(BattleMenuTest, TheWinScreenIgnoresTapsForTwoSecondsThenLeavesForTheResult) {
    RecordingHost host;
    StartPlaying(kQuietStage);
    Manager().SetHost(&host);
    Manager().scBaseEnemy->Damage(100000);
    StepUntil([this] { return sink.Count("result") > 0; }, FramesFor(3.0f));
    WinUi& win = *Manager().scWinUi;
    ASSERT_TRUE(win.Owner().ActiveSelf());
    EXPECT_TRUE(win.isTouchBlock);
    EXPECT_FALSE(win.textTouch->Owner().ActiveSelf());
    EXPECT_EQ(win.textTouch->GetText(), Battle(14));
    EXPECT_FLOAT_EQ(win.trWin->Position().z, 99.8f);
    engine::Button& screen = ButtonNamed("OnBtnScreenClick");
    Tap(screen);
    // Stops two frames short of the two seconds, where the screen must still be blocked.
    Step(FramesFor(2.0f) - 2);
    // Calls the handler without the button, which shows that the block holds in the handler
    // itself.
    win.OnBtnScreenClick();
    EXPECT_TRUE(host.calls.empty());
    StepUntil([&] { return !win.isTouchBlock; }, 5);
    EXPECT_TRUE(win.textTouch->Owner().ActiveSelf());
    EXPECT_FLOAT_EQ(screen.Owner().LocalScale().x, 1.0f);
    Tap(screen);
    // A single entry: the two early attempts were dropped, not saved up until the block ended.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"GAMECLEAR result"}));
}

TEST_F(BattleMenuTest, TheGameOverScreenWaitsTwoSecondsThenRecordsTheRun) {
    RecordingHost host;
    StartPlaying(kEndless);
    Manager().SetHost(&host);
    // A known score for the run, expected back as the best score once the screen is left.
    Manager().scBattleTimerEndless->nowScore = 9;
    FallToResult();
    ASSERT_EQ(Manager().battleState, eBattleState::GAMEOVER);
    GameOverUi& over = *Manager().scGameOverUi;
    ASSERT_TRUE(over.Owner().ActiveSelf());
    // An endless battle ends in GAMEOVER with its own screen, so the lose screen must stay hidden.
    EXPECT_FALSE(Lose().Owner().ActiveSelf());
    over.OnBtnScreenClick();
    EXPECT_TRUE(host.calls.empty());
    Step(FramesFor(2.0f));
    EXPECT_FALSE(over.isTouchBlock);
    EXPECT_TRUE(over.textTouch->Owner().ActiveSelf());
    over.OnBtnScreenClick();
    EXPECT_EQ(host.calls, (std::vector<std::string>{"GAMECLEAR result"}));
    EXPECT_EQ(UserMain::Instance().get_BestScore(eDungeonType::NORMAL), 9);
}

// ---- Lose and continue ----

TEST_F(BattleMenuTest, TheLoseScreenOffersAContinueAtTheCurrentPrice) {
    StartPlaying(kQuietStage);
    FallToResult();
    ASSERT_EQ(Manager().battleState, eBattleState::LOSE);
    ASSERT_TRUE(Lose().Owner().ActiveSelf());
    EXPECT_EQ(Lose().m_tContinue->GetText(), Battle(19));
    EXPECT_EQ(Lose().m_tRetry->GetText(), Battle(13));
    EXPECT_EQ(Lose().m_tQuit->GetText(), Battle(3));
    EXPECT_EQ(Lose().m_tContinueJewelNum->GetText(), "200");
    EXPECT_TRUE(Lose().trBtnContinue->ActiveSelf());
    EXPECT_FLOAT_EQ(Lose().trLose->Position().z, 99.8f);
}

TEST_F(BattleMenuTest, TheResultScreensAndThePausePanelHaveTheirTitles) {
    StartPlaying(kQuietStage);
    Tap(ButtonNamed("OnBtnPause"));
    EXPECT_EQ(Pause().m_tTitle->GetText(), "Paused");
    // Resumes before the base falls, as the fall needs a running clock to reach the lose screen.
    Tap(ButtonNamed("OnBtnResume"));
    FallToResult();
    ASSERT_EQ(Manager().battleState, eBattleState::LOSE);
    EXPECT_EQ(Lose().m_tTitle->GetText(), "Defeat");
    EXPECT_EQ(Lose().m_tReason->GetText(), "Your base has fallen");
}

// Stars by the time left when the enemy base falls: three from two minutes, two from one.
struct WinStarsCase {
    const char* name;
    // Time spent in play before the enemy base falls. Counted as game time, 60 leaves 240 of the
    // 300 seconds for three stars, 200 leaves 100 for two and 250 leaves 50 for one, all clear of
    // the borders at 120 and 60.
    float secondsPlayed;
    int stars;
};

class BattleWinStarsTest : public BattleMenuTest, public ::testing::WithParamInterface<WinStarsCase> {};

TEST_P(BattleWinStarsTest, TheWinScreenShowsVictoryAndTheStarsTheTimeLeftEarns) {
    StartPlaying(kQuietStage);
    // Keeps the waves from disturbing either base during the long wait.
    StopWaves();
    Step(FramesFor(GetParam().secondsPlayed));
    Manager().scBaseEnemy->Damage(100000);
    StepUntil([this] { return sink.Count("result") > 0; }, FramesFor(3.0f));
    WinUi& win = *Manager().scWinUi;
    ASSERT_TRUE(win.Owner().ActiveSelf());
    EXPECT_EQ(win.m_tTitle->GetText(), "Victory");
    EXPECT_EQ(win.shownStars, GetParam().stars);
    // Stars fill from the front: with two earned, indices 0 and 1 are active and the rest are not.
    for (std::size_t i = 0; i < win.trStarsEarned.size(); ++i)
        EXPECT_EQ(win.trStarsEarned[i]->ActiveSelf(), static_cast<int>(i) < GetParam().stars) << i;
}

INSTANTIATE_TEST_SUITE_P(TimesLeft, BattleWinStarsTest,
                         ::testing::Values(WinStarsCase{"three", 60.0f, 3}, WinStarsCase{"two", 200.0f, 2},
                                           WinStarsCase{"one", 250.0f, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BattleMenuTest, EveryContinuePaysTheRisingPriceAndRevivesTheBattle) {
    StartPlaying(kQuietStage);
    const std::int64_t jewels = Jewels();
    std::vector<std::string> shown;
    // Three falls in one battle, as the price climbs from one continue to the next within it.
    for (int i = 0; i < 3; ++i) {
        FallToResult();
        ASSERT_EQ(Manager().battleState, eBattleState::LOSE);
        // Read before the tap, because this is the price the tap is about to charge.
        shown.push_back(Lose().m_tContinueJewelNum->GetText());
        Tap(ButtonNamed("OnBtnContinue"));
        ASSERT_EQ(Manager().battleState, eBattleState::PLAY);
        EXPECT_FALSE(Lose().Owner().ActiveSelf());
        EXPECT_EQ(Manager().scBaseAlliance->hp(), 1000);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"200", "300", "400"}));
    // 200 + 300 + 400 = 900 jewels, so the amount taken matches the prices shown.
    EXPECT_EQ(Jewels(), jewels - 900);
}

TEST_F(BattleMenuTest, AContinueWithoutEnoughJewelsLeavesTheLoseScreenAndThePurseAsTheyWere) {
    Json player = DefaultPlayer();
    // One jewel short of the first price of 200, the closest refusal possible.
    player["jewels"] = 199;
    StartPlaying(kQuietStage, eDungeonType::NORMAL, player);
    FallToResult();
    Lose().OnBtnContinue(2);
    EXPECT_EQ(Manager().battleState, eBattleState::LOSE);
    EXPECT_TRUE(Lose().Owner().ActiveSelf());
    EXPECT_EQ(Jewels(), 199);
    // A refused continue must not raise the price either.
    EXPECT_EQ(GameData::Instance().ContinueJewel, 200);
}

struct ContinueCase {
    const char* name;
    // Seconds already used up, written into the countdown, which has 300 in total.
    float played;
    // Seconds expected on the countdown after the continue: what was left, raised to 180 if it was
    // less.
    float leftAfter;
};

class BattleMenuContinueTest : public BattleMenuTest, public ::testing::WithParamInterface<ContinueCase> {};

TEST_P(BattleMenuContinueTest, AContinuedBattleHasAtLeastThreeMinutesLeft) {
    StartPlaying(kQuietStage);
    Manager().scBattleTimer->deltaBattleTime = GetParam().played;
    Step();
    // In the timeOver case the single step adds about 0.04 seconds to 299.99, passes 300 and loses
    // the battle by itself. The other cases are still in play and need the base destroyed.
    if (Manager().battleState == eBattleState::PLAY) FallToResult();
    StepUntil([this] { return Lose().Owner().ActiveSelf(); }, FramesFor(3.0f));
    ASSERT_EQ(Manager().battleState, eBattleState::LOSE);
    Lose().OnBtnContinue(2);
    ASSERT_EQ(Manager().battleState, eBattleState::PLAY);
    // With 270 played only 30 seconds are left, so they become 180; with 60 played the 240 left
    // are kept. The narrow tolerance also shows that the fall takes no time off the countdown.
    EXPECT_NEAR(Manager().scBattleTimer->GetBattleTime(), GetParam().leftAfter, 0.1f);
}

INSTANTIATE_TEST_SUITE_P(Cases, BattleMenuContinueTest,
                         ::testing::Values(ContinueCase{"timeOver", 299.99f, 180.0f},
                                           ContinueCase{"late", 270.0f, 180.0f},
                                           ContinueCase{"early", 60.0f, 240.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BattleMenuTest, ARetryFromTheLoseScreenRestartsWithTheOpeningFramingAndTheBasePrice) {
    StartPlaying(kQuietStage);
    FallToResult();
    // Buys one continue first, so the price has risen to 300 and the retry has something to reset.
    Lose().OnBtnContinue(2);
    FallToResult();
    ASSERT_EQ(Lose().m_tContinueJewelNum->GetText(), "300");
    BattleCameraScroll& cam = *Manager().scBattleCameraScroll;
    // Pushes the camera to the far right and fully zoomed in, so that a retry which left it alone
    // would fail the checks below.
    cam.realCameraPos.x = cam.rightMoveLimit;
    cam.cameraThis->SetOrthographicSize(cam.minOrthographicSize);
    Lose().OnBtnRetry(2);
    EXPECT_EQ(Manager().battleState, eBattleState::START);
    EXPECT_FALSE(Lose().Owner().ActiveSelf());
    EXPECT_EQ(GameData::Instance().ContinueJewel, 200);
    // The opening view is 1.34 times the smallest size, one unit in from the left limit.
    EXPECT_NEAR(cam.cameraThis->OrthographicSize(), 1.34f * cam.minOrthographicSize, 1e-4f);
    EXPECT_NEAR(cam.realCameraPos.x, cam.leftMoveLimit + 1.0f, 1e-4f);
    // The lose screen's buttons are dead outside a loss.
    const std::int64_t jewels = Jewels();
    Lose().OnBtnContinue(2);
    Lose().OnBtnRetry(2);
    // Neither handler may act here, as the retry has already moved the battle from LOSE back to
    // START.
    EXPECT_EQ(Manager().battleState, eBattleState::START);
    EXPECT_EQ(Jewels(), jewels);
}

TEST_F(BattleMenuTest, QuittingFromTheLoseScreenRecordsNothing) {
    RecordingHost host;
    StartPlaying(kQuietStage);
    Manager().SetHost(&host);
    FallToResult();
    // The root limits the search to the lose screen, since the pause panel also has an OnBtnQuit
    // handler.
    Tap(ButtonNamed("OnBtnQuit", &Lose().Owner()));
    EXPECT_EQ(host.calls, (std::vector<std::string>{"GAMEEND"}));
}

TEST_F(BattleMenuTest, AnEndlessLoseScreenWouldHaveNoContinue) {
    StartPlaying(kEndless);
    // An endless battle falls into GAMEOVER, so the lose state is forced and the screen opened by
    // hand to reach this case.
    Manager().battleState = eBattleState::LOSE;
    Lose().ShowLoseUi();
    EXPECT_FALSE(Lose().trBtnContinue->ActiveSelf());
    const std::int64_t jewels = Jewels();
    // Hiding the button is not enough: the handler itself must refuse and charge nothing.
    Lose().OnBtnContinue(2);
    EXPECT_EQ(Jewels(), jewels);
}

// ---- The clocks ----

TEST_F(BattleMenuTest, TheEndlessClockShowsItsCaptionsAndTheBestScoreClimbsWithTheScore) {
    Json player = DefaultPlayer();
    // The first entry is the one shown as the best score for this dungeon type.
    player["bestScore"] = Json::array({1500, 0, 0});
    StartPlaying(kEndless, eDungeonType::NORMAL, player);
    BattleTimerEndless& endless = *Manager().scBattleTimerEndless;
    EXPECT_TRUE(endless.Owner().ActiveSelf());
    EXPECT_EQ(endless.m_tElapsedTime->GetText(), Battle(12));
    EXPECT_EQ(endless.m_tScoreText->GetText(), TextData::Instance().BattleResultText(17));
    EXPECT_EQ(endless.m_tBestText->GetText(), TextData::Instance().StageText(7));
    EXPECT_EQ(endless.textBestNum->GetText(), "1,500");
    EXPECT_EQ(endless.textScoreNum->GetText(), "0");
    // ScoreUp(true) adds scorePerBoss and ScoreUp(false) adds 1. The score goes to 1499, just
    // below the best, and two more points bring it to 1501, when the best label starts to follow.
    endless.scorePerBoss = 1499;
    endless.ScoreUp(true);
    EXPECT_EQ(endless.textScoreNum->GetText(), "1,499");
    EXPECT_EQ(endless.textBestNum->GetText(), "1,500");
    endless.ScoreUp(false);
    endless.ScoreUp(false);
    EXPECT_EQ(endless.textScoreNum->GetText(), "1,501");
    EXPECT_EQ(endless.textBestNum->GetText(), "1,501");
    // Only the label climbs during play; the stored best keeps its starting value.
    EXPECT_EQ(endless.bestScore, 1500);
    endless.scorePerBoss = 1000000;
    endless.ScoreUp(true);
    // 1501 + 1000000 = 1,001,501, which also checks the second thousands separator.
    EXPECT_EQ(endless.textBestNum->GetText(), "1,001,501");
}

struct EndlessClockCase {
    // Seconds of play put into the clock. The cases have no names, so gtest numbers them.
    float elapsed;
    const char* shown;
};

class EndlessClockTest : public BattleMenuTest, public ::testing::WithParamInterface<EndlessClockCase> {};

// The clock reads 00 : 00 while the banner plays, then shows the time played, with hours past the first.
TEST_P(EndlessClockTest, TheEndlessClockShowsTheTimePlayedFromTheStart) {
    StartBattle(kEndless);
    ASSERT_EQ(Manager().battleState, eBattleState::START);
    BattleTimerEndless& endless = *Manager().scBattleTimerEndless;
    EXPECT_EQ(endless.textTime->GetText(), "00 : 00");
    StepUntil([this] { return Manager().battleState == eBattleState::PLAY; }, 300);
    // The step that redraws the text also adds its own few hundredths of a second, so the cases
    // stay clear of the next full second. 600.5 shows that fractions are dropped, and 3661 is one
    // hour, one minute and one second.
    endless.elapsedTime = GetParam().elapsed;
    Step();
    EXPECT_EQ(endless.textTime->GetText(), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Times, EndlessClockTest,
                         ::testing::Values(EndlessClockCase{0.0f, "00 : 00"},
                                           EndlessClockCase{59.0f, "00 : 59"},
                                           EndlessClockCase{600.5f, "10 : 00"},
                                           EndlessClockCase{3661.0f, "1 : 01 : 01"}));

TEST_F(BattleMenuTest, AStoryBattleKeepsTheEndlessClockHidden) {
    StartBattle(kQuietStage);
    EXPECT_FALSE(Manager().scBattleTimerEndless->Owner().ActiveSelf());
    // The countdown shows its full five minutes while the banner is still up.
    EXPECT_EQ(Manager().scBattleTimer->textTime->GetText(), "05 : 00");
}

// ---- The countdown's last minute ----

TEST_F(BattleMenuTest, TheLastMinuteBlinksTenRedFramesAndElevenWhite) {
    StartPlaying(kQuietStage);
    BattleTimer& timer = *Manager().scBattleTimer;
    Step();
    EXPECT_EQ(timer.textTime->GetColor(), (engine::Color{1.0f, 1.0f, 1.0f, 1.0f}));
    // Leaves 59 of the 300 seconds, just inside the last minute.
    timer.deltaBattleTime = 241.0f;
    std::string pattern;
    // 42 frames are two full cycles of 21 and take about a second and a half of game time, so the
    // blinking never leaves the last minute.
    for (int i = 0; i < 42; ++i) {
        Step();
        pattern += timer.textTime->GetColor() == engine::Color{1.0f, 0.0f, 0.0f, 1.0f} ? 'R' : 'W';
    }
    // Sampling starts one frame into the red run, so nine reds come first and the tenth closes the
    // cycle. Joined together, the two cycles contain an unbroken run of ten reds between the
    // whites.
    const std::string cycle = std::string(9, 'R') + std::string(11, 'W') + "R";
    EXPECT_EQ(pattern, cycle + cycle);
    EXPECT_EQ(timer.textTime->GetText().substr(0, 5), "00 : ");
}

}  // namespace
}  // namespace battletest
