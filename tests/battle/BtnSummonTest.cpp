/*
 * Checks the summon buttons: paying energy, the cool-down after a summon, the limit per unit kind,
 * the limit on allies in total, and what a loss, a continue or a retry does to them. Play starts a
 * quiet battle with 50 energy; OnBtnSummon(2) is the click that summons, while 0 and 1 are the
 * press and the release. The grey image and the MAX label are refreshed by a periodic check, not
 * by the click, so LetTheCheckRun has to come before they are read. Slots 0 to 2 hold PEASANT,
 * GUARD and WARLORD, and slot 3 is empty.
 */
#include "battle/BtnSummon.h"

#include <gtest/gtest.h>

#include "battle/BattleManager.h"
#include "battle/EnergyGage.h"
#include "battle/Unit.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/battle/BattleFixture.h"

namespace battletest {
namespace {

class BtnSummonTest : public BattleTest {
  protected:
    BtnSummon& Button(int slot) const { return *Manager().listScBtnSummon[static_cast<std::size_t>(slot)]; }
    EnergyGage& Gage() const { return *Manager().scEnergyGage; }
    static bool Shown(const engine::Component* part) { return part->Owner().ActiveSelf(); }

    void Play(const Json& player = DefaultPlayer()) {
        // Works on a copy, so the caller's player is left as it was. Recharge level 4 is set
        // because the gauge holds no more than 40 at level 3, less than the 50 given below.
        Json withEnergy = player;
        withEnergy["rechargeLev"] = 4;
        StartPlaying(kQuietStage, eDungeonType::NORMAL, withEnergy);
        StopWaves();
        Gage().set_energy(50);
    }
    // Enough scaled time for the 0.1 s button check to run.
    void LetTheCheckRun() { Step(FramesFor(0.1f) + 1); }
};

TEST_F(BtnSummonTest, AClickSpendsTheCostSummonsAndStartsTheCoolDown) {
    Play();
    BtnSummon& peasant = Button(0);
    ASSERT_EQ(peasant.unitName, eUnitName::PEASANT);
    // Press and release come first to show that neither of them summons.
    peasant.OnBtnSummon(0);
    peasant.OnBtnSummon(1);
    EXPECT_EQ(Manager().GetSpawnUnitTotalCountAlliance(), 0);
    peasant.OnBtnSummon(2);
    // A PEASANT costs 10, so 50 - 10 = 40.
    EXPECT_EQ(Gage().energy(), 40);
    EXPECT_EQ(Manager().GetUnitSpawnAllianceCount(eUnitName::PEASANT), 1);
    EXPECT_TRUE(peasant.isCoolTime);
    EXPECT_TRUE(Shown(peasant.imgCoolTime));
    EXPECT_EQ(peasant.textCoolTime->GetText(), "2");
    EXPECT_EQ(sink.Matching("input").back().text, "input summon 0 ok");
    EXPECT_EQ(sink.Count("sound Summons_alliance"), 1);
    // During the cool-down a click is refused with the "cannot" sound.
    peasant.OnBtnSummon(2);
    EXPECT_EQ(Manager().GetSpawnUnitTotalCountAlliance(), 1);
    EXPECT_EQ(sink.Matching("input").back().text, "input summon 0 refused");
    EXPECT_EQ(sink.Count("sound Common_button_cannot"), 1);
    const int frames = StepUntil([&] { return !peasant.isCoolTime; }, 90);
    EXPECT_NEAR(frames, FramesFor(2.0f) - 1, 1);
    EXPECT_FALSE(Shown(peasant.imgCoolTime));
    peasant.OnBtnSummon(2);
    EXPECT_EQ(Manager().GetSpawnUnitTotalCountAlliance(), 2);
}

TEST_F(BtnSummonTest, TooLittleEnergyRefusesAndGreysTheButton) {
    Play();
    // One less than the PEASANT's cost of 10.
    Gage().set_energy(9);
    Button(0).OnBtnSummon(2);
    EXPECT_EQ(Manager().GetSpawnUnitTotalCountAlliance(), 0);
    EXPECT_EQ(Gage().energy(), 9);
    LetTheCheckRun();
    EXPECT_TRUE(Shown(Button(0).imgDisable));
    // Lack of energy greys the button but must not show MAX, which stands for a kind's count
    // limit.
    EXPECT_FALSE(Shown(Button(0).textMax));
}

TEST_F(BtnSummonTest, EmptySlotsLookUnavailableAndIgnoreInput) {
    Play();
    BtnSummon& empty = Button(3);
    EXPECT_EQ(empty.unitName, eUnitName::NONE);
    EXPECT_TRUE(Shown(empty.imgDisable));
    EXPECT_TRUE(Shown(empty.imgCoolTime));
    // Comparing the number of events catches a refusal or a sound as well as a summon.
    const std::size_t events = sink.events.size();
    empty.OnBtnSummon(2);
    EXPECT_EQ(sink.events.size(), events);
}

TEST_F(BtnSummonTest, CostAndCoolDownBonusesApplyInTurn) {
    Json player = DefaultPlayer();
    // The first unit of the player is the PEASANT in slot 0, so the bonuses show on that button.
    player["units"][0]["bonus"] = Json::array({"DEC_ENERGY_COST", "DEC_COOLDOWN_1", "DEC_COOLDOWN_2"});
    Play(player);
    BtnSummon& peasant = Button(0);
    EXPECT_EQ(peasant.cost, 10 - 3);
    EXPECT_EQ(peasant.textCost->GetText(), "7");
    // Each cool-down bonus of 10 % takes its share of the time already lowered: 10 s -> 9 -> 8.1.
    peasant.SetCoolTime(10.0f);
    // Adding the two bonuses up to 20 % would give 8 instead, so this value tells the two ways
    // apart.
    EXPECT_FLOAT_EQ(peasant.coolTime, 8.1f);
    peasant.OnBtnSummon(2);
    EXPECT_EQ(Gage().energy(), 43);
}

TEST_F(BtnSummonTest, ACountLimitReachedShowsMaxUntilOneOfThemLeaves) {
    Play();
    BtnSummon& guard = Button(1);
    ASSERT_EQ(guard.countLimit, 3);
    for (int i = 0; i < 3; ++i) {
        guard.OnBtnSummon(2);
        // Waits out the cool-down, or the next click would be refused and the count would stop
        // short of 3.
        Step(FramesFor(2.0f) + 1);
    }
    ASSERT_EQ(Manager().GetUnitSpawnAllianceCount(eUnitName::GUARD), 3);
    LetTheCheckRun();
    EXPECT_TRUE(Shown(guard.imgDisable));
    EXPECT_TRUE(Shown(guard.textMax));
    EXPECT_EQ(guard.textMax->GetText(), "MAX");
    guard.OnBtnSummon(2);
    EXPECT_EQ(Manager().GetUnitSpawnAllianceCount(eUnitName::GUARD), 3);
    Unit& first = *Manager().listSpawnUnitAlliance.front();
    first.Damage(1000);
    // Killing the guard is not enough to free its place at once; the wait lasts until its object
    // is free for reuse.
    StepUntil([&] { return first.isUseAble; }, 90);
    LetTheCheckRun();
    EXPECT_FALSE(Shown(guard.imgDisable));
    EXPECT_FALSE(Shown(guard.textMax));
    guard.OnBtnSummon(2);
    // Three guards less the dead one plus the new one make 3 again.
    EXPECT_EQ(Manager().GetUnitSpawnAllianceCount(eUnitName::GUARD), 3);
}

TEST_F(BtnSummonTest, SixtyAlliesGreyEveryButtonWithoutMax) {
    Play();
    // Sixty clicks in one frame would be stopped by the energy and the cool-down, so the allies
    // come from the fixture's Summon.
    for (int i = 0; i < 60; ++i) Summon(eUnitName::PEASANT);
    LetTheCheckRun();
    EXPECT_TRUE(Manager().GetIsMaxUnitSummon());
    for (int slot = 0; slot < 3; ++slot) {
        EXPECT_TRUE(Shown(Button(slot).imgDisable)) << slot;
        // The total limit is not the limit of one kind, so the label stays hidden even on the
        // GUARD button, which has a limit of its own.
        EXPECT_FALSE(Shown(Button(slot).textMax)) << slot;
    }
    Button(1).OnBtnSummon(2);
    EXPECT_EQ(Manager().GetSpawnUnitTotalCountAlliance(), 60);
    EXPECT_EQ(sink.Matching("input").back().text, "input summon 1 refused");
}

TEST_F(BtnSummonTest, AContinueClearsEveryCoolDown) {
    Play();
    Button(0).OnBtnSummon(2);
    Button(2).OnBtnSummon(2);
    Manager().SetBattleState(eBattleState::LOSE);
    EXPECT_TRUE(Shown(Button(0).imgDisable));
    Manager().SetBattleState(eBattleState::CONTINUE);
    for (int slot : {0, 2}) {
        EXPECT_FALSE(Button(slot).isCoolTime) << slot;
        EXPECT_FALSE(Shown(Button(slot).imgCoolTime)) << slot;
        EXPECT_FALSE(Shown(Button(slot).textCoolTime)) << slot;
    }
    // No time has passed since the continue, so this click succeeds only if the cool-down was
    // really dropped. The count of 2 also shows that the first PEASANT is still there.
    Button(0).OnBtnSummon(2);
    EXPECT_EQ(Manager().GetUnitSpawnAllianceCount(eUnitName::PEASANT), 2);
}

TEST_F(BtnSummonTest, NothingReactsOutsidePlay) {
    Json player = DefaultPlayer();
    // StartBattle takes the place of Play here so that the clicks arrive before the battle is in
    // PLAY.
    StartBattle(kQuietStage, eDungeonType::NORMAL, player);
    const std::size_t events = sink.events.size();
    Button(0).OnBtnSummon(0);
    Button(0).OnBtnSummon(2);
    EXPECT_EQ(sink.events.size(), events);
    // The press with 0 would have left the button enlarged if it had been handled.
    EXPECT_EQ(Button(0).Owner().LocalScale().x, 1.0f);
}

TEST_F(BtnSummonTest, EveryPartySlotShowsItsUnitsFaceAndAnEmptySlotNone) {
    Play();
    const char* faces[] = {"PEASANT", "GUARD", "WARLORD"};
    for (int slot = 0; slot < 3; ++slot) {
        const BtnSummon& button = Button(slot);
        // Stops the test before a missing sprite is dereferenced on the next line.
        ASSERT_NE(button.imgIconUnit->GetSprite(), nullptr) << slot;
        EXPECT_EQ(button.imgIconUnit->GetSprite()->name, faces[slot]);
        EXPECT_TRUE(Shown(button.imgIconUnit)) << slot;
        EXPECT_TRUE(Shown(button.textCost)) << slot;
    }
    EXPECT_FALSE(Shown(Button(3).imgIconUnit));
    EXPECT_FALSE(Shown(Button(3).textCost));
}

TEST_F(BtnSummonTest, ARetryLetsAKindWithACountLimitBeSummonedUpToItsLimitAgain) {
    Play();
    BtnSummon& guard = Button(1);
    auto summonUpToTheLimit = [&] {
        // Four tries for a limit of three: the last one has to be refused.
        for (int i = 0; i < 4; ++i) {
            guard.OnBtnSummon(2);
            Step(FramesFor(2.0f) + 1);
        }
    };
    summonUpToTheLimit();
    ASSERT_EQ(Manager().GetUnitSpawnAllianceCount(eUnitName::GUARD), 3);
    Manager().SetBattleState(eBattleState::LOSE);
    Manager().Retry();
    EXPECT_EQ(Manager().GetUnitSpawnAllianceCount(eUnitName::GUARD), 0);
    // A retry does not put the battle back in PLAY at once, and clicks before that are ignored.
    StepUntil([this] { return Manager().battleState == eBattleState::PLAY; }, 300);
    // The retry has reset the energy, so it is filled again to pay for the guards.
    Gage().set_energy(50);
    summonUpToTheLimit();
    EXPECT_EQ(Manager().GetUnitSpawnAllianceCount(eUnitName::GUARD), 3);
    EXPECT_EQ(Manager().GetSpawnUnitTotalCountAlliance(), 3);
    // The pool kept the three objects of the first attempt and made no more.
    EXPECT_EQ(Manager().dicUnitAlliancePool[eUnitName::GUARD].size(), 3u);
}

}  // namespace
}  // namespace battletest
