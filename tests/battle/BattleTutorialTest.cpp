/*
 * Plays a battle on the first stage and checks when the tutorial's four hints come up, which
 * control its arrow stands over, and what hides, delays, stops or restarts them.
 * StartTutorialBattle has to run before the helpers are of use: it moves the controls apart, waits
 * for PLAY and keeps that frame in play_. Hints and PlayFrames both measure from play_, so a test
 * that enters PLAY by another way, such as a retry, has to set it again. The events themselves
 * come from the fixture's sink, which records the frame of each toast.
 */
#include "battle/BattleTutorial.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/Base.h"
#include "battle/BattleManager.h"
#include "battle/BtnReCharge.h"
#include "battle/BtnSummon.h"
#include "data/TextData.h"
#include "engine/scene/Node.h"
#include "tests/battle/BattleFixture.h"

namespace battletest {
namespace {

// The first stage of the first world on NORMAL, which the fixture player has no star on.
constexpr int kTutorialStage = kPlainStage;

// The three spots share one height and differ in x, so the x check in ExpectArrowOver is what
// tells the controls apart. Keep the x values distinct.
const engine::Vec3 kSummonAt{-300.0f, -250.0f, 0.0f};
const engine::Vec3 kRechargeAt{-450.0f, -250.0f, 0.0f};
const engine::Vec3 kSkillAt{400.0f, -250.0f, 0.0f};

class BattleTutorialTest : public BattleTest {
  protected:
    void SetUp() override {
        BattleTest::SetUp();
        // Expected hint texts are read back from TextData, so a language has to be loaded before
        // the battle shows its first toast.
        ASSERT_TRUE(TextData::Instance().LoadLanguage(eLanguage::en));
    }
    void TearDown() override {
        // The battle goes first and the texts last; the reset keeps the language loaded here from
        // carrying over into another test.
        BattleTest::TearDown();
        TextData::ResetForTests();
    }

    BattleTutorial& Tutorial() const { return *Manager().scBattleTutorial; }
    engine::Node& Arrow() const { return *Manager().trImgTutorialArrow; }

    // Starts the tutorial battle with its controls placed apart, so the arrow's target can be told.
    void StartTutorialBattle() {
        // ASSERT macros need a void function and leave only this helper, so after a failure here
        // the calling test still runs on.
        StartBattle(kTutorialStage);
        ASSERT_TRUE(Manager().isShowTutorial);
        Manager().listScBtnSummon[0]->Owner().SetLocalPosition(kSummonAt);
        Manager().scBtnReCharge->Owner().SetLocalPosition(kRechargeAt);
        ASSERT_GT(Manager().trBtnSKillObjs->ChildCount(), 0u);
        Manager().trBtnSKillObjs->Child(0)->SetLocalPosition(kSkillAt);
        // StepUntil also ends at its frame limit, so the state is asserted afterwards before play_
        // is taken as time zero.
        StepUntil([this] { return Manager().battleState == eBattleState::PLAY; }, 300);
        ASSERT_EQ(Manager().battleState, eBattleState::PLAY);
        play_ = Frame();
    }

    // Frames since the battle entered PLAY.
    std::uint64_t PlayFrames() const { return Frame() - play_; }
    std::vector<Event> Hints() const {
        std::vector<Event> hints;
        // Toasts from before play_ are dropped. After a retry sets play_ anew, the hints of the
        // lost battle no longer count.
        for (const Event& event : sink.Matching("toast"))
            if (event.frame >= play_) hints.push_back(event);
        return hints;
    }
    // The arrow stands over `at` (up to its bounce).
    void ExpectArrowOver(engine::Vec3 at) const {
        ASSERT_TRUE(Arrow().ActiveSelf());
        // The bounce is vertical, so x must match while y has a band. For a control at y -250 the
        // arrow may be anywhere from -155.01 to -138.5: 95 above it, plus up to 15 of bounce and
        // 1.5 of overshoot.
        EXPECT_FLOAT_EQ(Arrow().Position().x, at.x);
        EXPECT_GE(Arrow().Position().y, at.y + 95.0f - 0.01f);
        EXPECT_LE(Arrow().Position().y, at.y + 95.0f + 15.0f + 1.5f);
    }

    std::uint64_t play_ = 0;
};

TEST_F(BattleTutorialTest, FourHintsComeAtTheirTimesWithTheArrowOverTheirControls) {
    StartTutorialBattle();
    ExpectArrowOver(kSummonAt);
    const TextData& texts = TextData::Instance();
    StepUntil([this] { return Hints().size() == 4; }, FramesFor(27.0f));
    const std::vector<Event> hints = Hints();
    ASSERT_EQ(hints.size(), 4u);
    const float times[] = {0.0f, 8.0f, 17.0f, 26.0f};
    for (int step = 0; step < 4; ++step) {
        SCOPED_TRACE(step);
        EXPECT_EQ(hints[static_cast<std::size_t>(step)].text, "toast " + texts.BattleText(8 + step));
        // The first hint is expected on the PLAY frame itself, the others one frame short of their
        // time, each give or take a frame.
        const double frame = static_cast<double>(hints[static_cast<std::size_t>(step)].frame - play_);
        EXPECT_NEAR(frame, step == 0 ? 0.0 : FramesFor(times[step]) - 1.0, 1.0);
    }
    ExpectArrowOver(kSkillAt);
    // The step counts from zero, so 3 goes with the fourth hint.
    EXPECT_EQ(Tutorial().tutorialStep, 3);
}

TEST_F(BattleTutorialTest, TheArrowMovesToTheRechargeButtonAtSeventeenSeconds) {
    StartTutorialBattle();
    StepUntil([this] { return Hints().size() == 3; }, FramesFor(18.0f));
    ExpectArrowOver(kRechargeAt);
    // Whatever the player does.
    Summon(eUnitName::PEASANT);
    Step();
    ExpectArrowOver(kRechargeAt);
}

TEST_F(BattleTutorialTest, ASummonHidesTheFirstArrowAtOnceAndTheSecondHintBringsItBack) {
    StartTutorialBattle();
    Step(30);
    ASSERT_TRUE(Arrow().ActiveSelf());
    Summon(eUnitName::PEASANT);
    Step();
    EXPECT_FALSE(Arrow().ActiveSelf());
    StepUntil([this] { return Hints().size() == 2; }, FramesFor(9.0f));
    ExpectArrowOver(kSummonAt);
}

TEST_F(BattleTutorialTest, WithoutASummonTheArrowBouncesForFiveSecondsAndHides) {
    StartTutorialBattle();
    float low = Arrow().LocalPosition().y;
    float high = low;
    int turns = 0;
    bool up = true;
    float last = low;
    while (Arrow().ActiveSelf() && PlayFrames() < 300) {
        Step();
        const float y = Arrow().LocalPosition().y;
        // A turn is a fall while rising or anything but a fall while sinking. Heights 14.5, 15,
        // 14.5, 14, 14.5 give two turns, at the second 14.5 and at the last.
        if ((y < last) == up) {
            ++turns;
            up = !up;
        }
        last = y;
        low = std::min(low, y);
        high = std::max(high, y);
    }
    EXPECT_NEAR(static_cast<double>(PlayFrames()), FramesFor(5.0f) - 1.0, 1.0);
    EXPECT_GE(low, Tutorial().arrowDownPos.y - 1.5f);
    EXPECT_LE(high, Tutorial().arrowUpPos.y + 1.5f);
    EXPECT_GT(high - low, 14.0f);
    // Half a unit a frame over 15 canvas units: up, down, up, down, ... about five times in 5 s.
    EXPECT_GE(turns, 4);
}

TEST_F(BattleTutorialTest, TimeSpentPausedDoesNotCount) {
    StartTutorialBattle();
    // Ten seconds take in the hints at 0 and 8 s, so exactly two must be there after the long
    // pause.
    Step(FramesFor(10.0f));
    Manager().RequestPause();
    Step(30 * 60);
    ASSERT_EQ(Hints().size(), 2u);
    Manager().SetBattleState(eBattleState::RESUME);
    const std::uint64_t paused = 30 * 60;
    StepUntil([this] { return Hints().size() == 3; }, FramesFor(10.0f));
    ASSERT_EQ(Hints().size(), 3u);
    const double played = static_cast<double>(Hints()[2].frame - play_ - paused);
    EXPECT_NEAR(played, FramesFor(17.0f) - 1.0, 2.0);
}

TEST_F(BattleTutorialTest, ALossStopsTheTutorialAContinueLeavesItStoppedAndARetryStartsItAgain) {
    StartTutorialBattle();
    ASSERT_TRUE(Arrow().ActiveSelf());
    Manager().scBaseAlliance->Damage(5000);
    ASSERT_EQ(Manager().battleState, eBattleState::LOSE);
    EXPECT_FALSE(Tutorial().ien_Tutorial.IsRunning());
    EXPECT_FALSE(Arrow().ActiveSelf());
    Manager().SetBattleState(eBattleState::CONTINUE);
    ASSERT_EQ(Manager().battleState, eBattleState::PLAY);
    const std::size_t before = Hints().size();
    // Ten more seconds would run past the next hint's time, so an unchanged count shows that the
    // continue did not revive the routine.
    Step(FramesFor(10.0f));
    EXPECT_EQ(Hints().size(), before);
    EXPECT_FALSE(Arrow().ActiveSelf());

    Manager().scBaseAlliance->Damage(5000);
    ASSERT_EQ(Manager().battleState, eBattleState::LOSE);
    Manager().Retry();
    StepUntil([this] { return Manager().battleState == eBattleState::PLAY; }, 300);
    // Retry does not go through StartTutorialBattle, so time zero is moved by hand; the one hint
    // left is then the new battle's first.
    play_ = Frame();
    ASSERT_EQ(Hints().size(), 1u);
    EXPECT_EQ(Hints()[0].text, "toast " + TextData::Instance().BattleText(8));
    EXPECT_EQ(Tutorial().tutorialStep, 0);
    ExpectArrowOver(kSummonAt);
}

TEST_F(BattleTutorialTest, AStageWithAStarShowsNoHints) {
    Json player = DefaultPlayer();
    player["stars"] = Json{{std::to_string(kTutorialStage), 1}};
    StartPlaying(kTutorialStage, eDungeonType::NORMAL, player);
    EXPECT_FALSE(Manager().isShowTutorial);
    // Long enough for the hints at 0 and 8 s. The whole sink is counted, as play_ was never set
    // here.
    Step(FramesFor(9.0f));
    EXPECT_EQ(sink.Count("toast"), 0);
    EXPECT_FALSE(Manager().trImgTutorialArrow->ActiveSelf());
}

}  // namespace
}  // namespace battletest
