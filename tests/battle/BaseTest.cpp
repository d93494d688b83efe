/*
 * Exercises the two bases of a battle: damage, the boss calls it sets off, the hit point bar,
 * shaking, falling, retry and continue. StartBattle leaves the battle in START, while StartPlaying
 * takes it on to PLAY, where damage counts. A test then hits a base and reads the outcome from its
 * fields, from the manager's state and from the sink, which records events as text in the order
 * they happen. Damage acts at once, whereas bars, shaking and the fall clip need frames to be
 * stepped.
 */
#include "battle/Base.h"

#include <gtest/gtest.h>

#include <vector>

#include "battle/BaseEnemy.h"
#include "battle/BattleManager.h"
#include "battle/HpBarBase.h"
#include "battle/HpBarUnit.h"
#include "battle/Unit.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Node.h"
#include "tests/battle/BattleFixture.h"

namespace battletest {
namespace {

class BaseTest : public BattleTest {
  protected:
    // Both accessors go through the manager at each call, so a battle must have been started
    // before either is used.
    Base& Enemy() const { return *Manager().scBaseEnemy; }
    Base& Ally() const { return *Manager().scBaseAlliance; }
};

TEST_F(BaseTest, BossThresholdsAreSinglePrecisionSharesAndZeroMeansHalf) {
    StartBattle(kBossStage);
    // The base has 1000 hit points. The 299 comes from a single-precision share that lands just
    // under 300 and is cut to a whole number; rounding would give 300 and bring the second boss
    // one hit point early.
    EXPECT_EQ(dynamic_cast<BaseEnemy&>(Enemy()).hpBossCall, (std::vector<std::int32_t>{700, 299}));
}

TEST_F(BaseTest, AZeroPercentBossIsCalledAtHalfTheHitPoints) {
    StartPlaying(kTowerStage);
    EXPECT_EQ(dynamic_cast<BaseEnemy&>(Enemy()).hpBossCall, (std::vector<std::int32_t>{500}));
    // This leaves 501, one above the threshold; the next point reaches 500 exactly and calls the
    // boss.
    Enemy().Damage(499);
    EXPECT_EQ(sink.Count("boss"), 0);
    Enemy().Damage(1);
    EXPECT_EQ(sink.Count("boss 0 GOBLINGUARDBIG"), 1);
    EXPECT_TRUE(Manager().isBossSpawn);
}

TEST_F(BaseTest, EachBossComesOnTheFirstHitBelowItsThreshold) {
    StartPlaying(kBossStage);
    // The threshold itself counts as reached: at 701 nobody comes, at 700 the first boss does.
    Enemy().Damage(299);
    EXPECT_EQ(sink.Count("boss"), 0);
    Enemy().Damage(1);
    EXPECT_EQ(sink.Count("boss 0 GOBLINGUARDBIG"), 1);
    Enemy().Damage(400);
    EXPECT_EQ(Enemy().hp(), 300);
    // 300 is still one above the second threshold of 299.
    EXPECT_EQ(sink.Count("boss 1"), 0);
    Enemy().Damage(1);
    EXPECT_EQ(sink.Count("boss 1 UNDEADKING"), 1);
    // Boss levels carry the difficulty's bonus (none on NORMAL): GOBLINGUARDBIG 3, UNDEADKING 5.
    const std::vector<Event> spawns = sink.Matching("spawn");
    // No frame is stepped between the blows, so no wave unit can come in between and the last two
    // spawns are the two bosses.
    EXPECT_NE(spawns[spawns.size() - 2].text.find("boss=1"), std::string::npos);
    EXPECT_NE(spawns.back().text.find("hp=140"), std::string::npos);
}

TEST_F(BaseTest, ABlowPastTwoThresholdsCallsOneBossNowAndTheNextAtTheNextHit) {
    StartPlaying(kBossStage);
    Enemy().Damage(200);
    // From 800 down to 200 passes both 700 and 299, yet one blow calls one boss. The second waits
    // for another hit, however small.
    Enemy().Damage(600);
    EXPECT_EQ(Enemy().hp(), 200);
    EXPECT_EQ(sink.Count("boss"), 1);
    Enemy().Damage(1);
    EXPECT_EQ(sink.Count("boss"), 2);
}

TEST_F(BaseTest, TheFellingBlowWinsAndStillCallsTheBossThatWasDue) {
    StartPlaying(kBossStage);
    Enemy().Damage(600);
    ASSERT_EQ(sink.Count("boss"), 1);
    Enemy().Damage(400);
    EXPECT_EQ(Enemy().hp(), 0);
    EXPECT_EQ(Manager().battleState, eBattleState::WIN);
    EXPECT_EQ(Enemy().baseState, eBaseState::FALL);
    const std::vector<Event> states = sink.Matching("state WIN");
    const std::vector<Event> bosses = sink.Matching("boss 1");
    ASSERT_EQ(states.size(), 1u);
    ASSERT_EQ(bosses.size(), 1u);
    // WIN first, then the boss.
    auto index = [&](const std::string& text) {
        // A text that is not found gives the size of the list, which sorts after each real event,
        // so a missing WIN fails the comparison below.
        for (std::size_t i = 0; i < sink.events.size(); ++i)
            if (sink.events[i].text == text) return i;
        return sink.events.size();
    };
    EXPECT_LT(index("state WIN"), index(bosses[0].text));
    // A fallen base ends the battle once.
    Enemy().set_hp(-5);
    // Setting the hit points directly goes round Damage, so the fall itself has to hold back a
    // second WIN.
    EXPECT_EQ(sink.Count("state WIN"), 1);
}

TEST_F(BaseTest, TheFallClipShowsTheResultWhenItEnds) {
    StartPlaying(kPlainStage);
    Enemy().Damage(1000);
    EXPECT_EQ(sink.Count("result"), 0);
    // The base falls at once, but the result waits for the clip, which must end within 2.5 seconds
    // of frames.
    StepUntil([this] { return sink.Count("result") > 0; }, FramesFor(2.5f));
    EXPECT_EQ(sink.Count("result WIN"), 1);
    EXPECT_EQ(sink.Count("sound Base_fall"), 1);
    EXPECT_EQ(sink.Count("sound BGM_win"), 1);
}

TEST_F(BaseTest, TheEndlessBaseKeepsFullHitPointsAndOnlyShowsTheHit) {
    StartPlaying(kEndless);
    // Events from the start of the battle are skipped, so the list below holds what the two hits
    // caused.
    const std::size_t before = sink.events.size();
    Enemy().Damage(5000);
    Enemy().Damage(50000);
    EXPECT_EQ(Enemy().hp(), 10000);
    EXPECT_EQ(Manager().battleState, eBattleState::PLAY);
    std::vector<std::string> effects;
    for (std::size_t i = before; i < sink.events.size(); ++i)
        if (sink.events[i].text.rfind("effect", 0) == 0) effects.push_back(sink.events[i].text.substr(0, 12));
    // Twelve characters are just the length of "effect Hit_B"; whatever follows in the event is
    // cut off before comparing.
    EXPECT_EQ(effects, (std::vector<std::string>{"effect Hit_B", "effect Hit_B"}));
    EXPECT_FALSE(Enemy().isShowHpBar);
    EXPECT_EQ(Enemy().shakeTime, 0.0f);
}

TEST_F(BaseTest, NothingHurtsABaseOutsidePlay) {
    StartBattle(kPlainStage);
    ASSERT_EQ(Manager().battleState, eBattleState::START);
    Enemy().Damage(100);
    Ally().Damage(100);
    EXPECT_EQ(Enemy().hp(), 1000);
    EXPECT_EQ(Ally().hp(), 1000);
    EXPECT_FALSE(Enemy().isShowHpBar);
}

TEST_F(BaseTest, TheFirstHitShowsTheBarInItsSidesFillShrinkingWithTheHitPoints) {
    StartPlaying(kPlainStage);
    HpBarBase& bar = *Enemy().scHpBarBase;
    EXPECT_FALSE(bar.Owner().ActiveSelf());
    Enemy().Damage(250);
    EXPECT_TRUE(bar.Owner().ActiveSelf());
    EXPECT_EQ(bar.sprFill->GetSprite(), bar.spriteFill[1]);
    // The bar shows before the hit lands; its next frame draws the hit.
    Step();
    // 250 of 1000 hit points are gone, so three quarters of the full width remain.
    EXPECT_NEAR(bar.sprFill->Size().x, bar.baseSizeWidth * 0.75f, 1e-5f);
    Ally().Damage(100);
    HpBarBase& allyBar = *Ally().scHpBarBase;
    EXPECT_EQ(allyBar.sprFill->GetSprite(), allyBar.spriteFill[0]);
    Step();
    EXPECT_NEAR(allyBar.sprFill->Size().x, allyBar.baseSizeWidth * 0.9f, 1e-5f);
    // A retry hides the bar until the next hit.
    Manager().SetBattleState(eBattleState::LOSE);
    Manager().Retry();
    EXPECT_FALSE(Enemy().isShowHpBar);
    EXPECT_FALSE(bar.Owner().ActiveSelf());
    // The retry has to reach PLAY again first, or the next hit would be ignored.
    StepUntil([this] { return Manager().battleState == eBattleState::PLAY; }, 300);
    Enemy().Damage(100);
    EXPECT_TRUE(bar.Owner().ActiveSelf());
    Step();
    // The retry also refilled the hit points: 900 of 1000 are left, where the old damage would
    // have made it 650.
    EXPECT_NEAR(bar.sprFill->Size().x, bar.baseSizeWidth * 0.9f, 1e-5f);
}

TEST_F(BaseTest, AContinueRestoresThePlayersBaseAndKeepsTheEnemyBasesDamage) {
    StartPlaying(kPlainStage);
    Enemy().Damage(300);
    Ally().Damage(1000);
    ASSERT_EQ(Manager().battleState, eBattleState::LOSE);
    Manager().SetBattleState(eBattleState::CONTINUE);
    EXPECT_EQ(Ally().hp(), 1000);
    EXPECT_EQ(Ally().baseState, eBaseState::IDLE);
    // The fallen base must be solid again, or units could not find it as a target after the
    // continue.
    EXPECT_TRUE(Ally().coll2D->Enabled());
    EXPECT_FALSE(Ally().isShowHpBar);
    EXPECT_FALSE(Ally().scHpBarBase->Owner().ActiveSelf());
    EXPECT_EQ(sink.Matching("effect Summons_00").size(), 1u);
    EXPECT_EQ(Enemy().hp(), 700);
    EXPECT_TRUE(Enemy().scHpBarBase->Owner().ActiveSelf());
    // No frame is stepped after the continue, so the base can be hurt again as soon as the state
    // has been set.
    Ally().Damage(10);
    EXPECT_TRUE(Ally().scHpBarBase->Owner().ActiveSelf());
}

TEST_F(BaseTest, OneHitShakesAndFlashesForATenthOfASecond) {
    StartPlaying(kPlainStage);
    Enemy().Damage(10);
    EXPECT_FLOAT_EQ(Enemy().shakeTime, 0.1f);
    Step();
    EXPECT_NE(Enemy().tr_Base->LocalPosition(), Enemy().originPos);
    EXPECT_EQ(Enemy().baseSpriteRenderer->GetColor(), (engine::Color{1.0f, 0.0f, 0.0f, 1.0f}));
    // One frame more than the tenth of a second, to be past the end of the timer. Position and
    // colour are compared exactly, so the shake may leave no remainder behind.
    Step(FramesFor(0.1f) + 1);
    EXPECT_EQ(Enemy().shakeTime, 0.0f);
    EXPECT_EQ(Enemy().tr_Base->LocalPosition(), Enemy().originPos);
    EXPECT_EQ(Enemy().baseSpriteRenderer->GetColor(), (engine::Color{1.0f, 1.0f, 1.0f, 1.0f}));
}

TEST_F(BaseTest, WideDamageReachesTheBaseOnlyWhenItsInnerEdgeIsInTheStretch) {
    StartPlaying(kPlainStage);
    const float edge = Enemy().wideDamageCheckPos.x;
    EXPECT_LT(edge, Enemy().tr->Position().x);
    // The stretch ends 0.01 short of the edge and misses; the next one ends on the edge itself,
    // which counts as a hit.
    EXPECT_FALSE(Enemy().wideDamageCheck(edge - 2.0f, edge - 0.01f, 10));
    EXPECT_TRUE(Enemy().wideDamageCheck(edge - 2.0f, edge, 10));
    EXPECT_EQ(Enemy().hp(), 990);
    // The player's base is the mirror image: its inner edge lies to the right, towards the field.
    EXPECT_GT(Ally().wideDamageCheckPos.x, Ally().tr->Position().x);
}

TEST_F(BaseTest, ElevenUnitsShowingBarsGrowTheBarPoolToEleven) {
    StartPlaying(kQuietStage);
    // Without waves, the eleven peasants below are the ones asking for bars.
    StopWaves();
    ASSERT_EQ(Manager().listHpBarUnitPool.size(), 10u);
    // Each wounded unit takes a bar and keeps it, as no frame runs in between. The eleventh finds
    // the ten in use and makes the pool grow by one.
    for (int i = 0; i < 11; ++i) Summon(eUnitName::PEASANT).Damage(1);
    EXPECT_EQ(Manager().listHpBarUnitPool.size(), 11u);
    // The end of the battle frees them all.
    Manager().SetBattleState(eBattleState::LOSE);
    for (HpBarUnit* bar : Manager().listHpBarUnitPool) EXPECT_TRUE(bar->isUseAble);
}

}  // namespace
}  // namespace battletest
