/*
 * Checks the decisions of SimInputPlayer from hand-built views, with no battle running. Small
 * helpers each take a view by value and return a changed copy, so they nest into the situation a
 * case needs. The table cases give a fresh player one view and compare a single decision. The
 * plain tests after them mostly call one player repeatedly, because the summon rotation and the
 * time a skill has been ready carry over from call to call.
 */
#include "battle/SimInputPlayer.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace {

using View = SimInputPlayer::View;

// A party of the given costs (0: an empty slot), all ready.
View Party(std::initializer_list<int> costs, int energy, int energyMax = 40) {
    // Fields not set here keep View's defaults, among them the `fights` flag that Healer clears.
    // The list must not be longer than `view.summons`, since the slot index is not checked.
    View view;
    std::size_t slot = 0;
    for (const int cost : costs) {
        view.summons[slot].present = cost > 0;
        view.summons[slot].ready = cost > 0;
        view.summons[slot].cost = cost;
        ++slot;
    }
    view.energy = energy;
    view.energyMax = energyMax;
    // With the recharge at its top step there is nothing to save for, so a case sees the summon
    // rules alone unless WithRecharge turns this off.
    view.rechargeAtTop = true;
    return view;
}

struct SummonCase {
    std::string name;
    View view;
    // Index of the slot expected to be summoned, or -1 for none.
    int summon;
    bool recharge;
};

View WithRecharge(View view, bool ready, int cost) {
    view.rechargeAtTop = false;
    view.rechargeReady = ready;
    view.rechargeCost = cost;
    return view;
}

View Threatened(View view) {
    view.threat = true;
    view.enemies = 1;
    return view;
}

View Healer(View view, std::size_t slot) {
    view.summons[slot].fights = false;
    return view;
}

// Only `ready` is cleared: the unit stays present with its cost, which sets it apart from an empty
// slot.
View Cooling(View view, std::size_t slot) {
    view.summons[slot].ready = false;
    return view;
}

class SimInputPlayerSummon : public ::testing::TestWithParam<SummonCase> {};

// Each case has its own player, so the rotation starts at slot 0 and no earlier call affects the
// result. The step is one frame at 30 frames a second.
TEST_P(SimInputPlayerSummon, FirstDecisionOfTheBattle) {
    SimInputPlayer player;
    const SimInputPlayer::Decision decision = player.Decide(GetParam().view, 1.0f / 30.0f);
    EXPECT_EQ(decision.summon, GetParam().summon);
    EXPECT_EQ(decision.recharge, GetParam().recharge);
}

// In savesForTheRecharge, 19 energy would pay for either unit, yet nothing is summoned because the
// step costs 20. Under threat, 25 energy would cover that same step, but it goes to slot 1: 20 is
// the highest cost within 25, as 30 is out of reach. The case names become test names, so they
// must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, SimInputPlayerSummon,
    ::testing::Values(
        // Safe: the energy goes to the next recharge step, nothing is summoned meanwhile.
        SummonCase{"savesForTheRecharge", WithRecharge(Party({6, 8}, 19), true, 20), -1, false},
        SummonCase{"rechargesWhenCovered", WithRecharge(Party({6, 8}, 20), true, 20), -1, true},
        // The recharge cooling down: the rotation goes on.
        SummonCase{"rotatesWhileRechargeCools", WithRecharge(Party({6, 8}, 20), false, 40), 0, false},
        // Threat: no saving, the dearest unit the energy covers.
        SummonCase{"threatSummonsDearestAffordable",
                   Threatened(WithRecharge(Party({6, 20, 15, 30}, 25), true, 20)), 1, false},
        SummonCase{"threatSkipsCoolingDearest", Threatened(Cooling(Party({6, 20, 15}, 25), 1)), 2, false},
        SummonCase{"threatPassesOverTheHealer", Threatened(Healer(Party({6, 20, 15}, 25), 1)), 2, false},
        SummonCase{"threatWithNothingAffordable", Threatened(Party({30, 45}, 20)), -1, false},
        // Rotation: waits for the next unit's energy rather than taking a cheaper one.
        SummonCase{"rotationWaitsForEnergy", Party({20, 6}, 10), -1, false},
        SummonCase{"rotationStartsWithTheFirstSlot", Party({20, 6}, 20), 0, false},
        // Passed over: an empty slot, a cooling unit, a cost above the cap.
        SummonCase{"rotationSkipsEmptySlot", Party({0, 6}, 10), 1, false},
        SummonCase{"rotationSkipsCoolingUnit", Cooling(Party({6, 8}, 10), 0), 1, false},
        SummonCase{"rotationSkipsUnitAboveTheCap", Party({45, 8}, 40, 40), 1, false},
        SummonCase{"topRechargeDoesNotSave", Party({6}, 6), 0, false}),
    [](const auto& info) { return info.param.name; });

// The view stays at 40 energy throughout, so only the player's own turn moves between calls. Slot
// 2 costs 0 and is passed over. After 0, 1, 3, 0, 1 the next turn would be slot 3, so getting 0
// shows that Restart put the rotation back to its start.
TEST(SimInputPlayer, RotationGoesRoundTheParty) {
    SimInputPlayer player;
    const View view = Party({6, 8, 0, 10}, 40);
    std::vector<int> order;
    for (int i = 0; i < 5; ++i) order.push_back(player.Decide(view, 0.1f).summon);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 3, 0, 1}));
    player.Restart();
    EXPECT_EQ(player.Decide(view, 0.1f).summon, 0);
}

TEST(SimInputPlayer, PassedOverUnitWaitsForItsNextTurn) {
    SimInputPlayer player;
    EXPECT_EQ(player.Decide(Cooling(Party({6, 8, 10}, 40), 0), 0.1f).summon, 1);
    // Slot 0 is ready again, but the rotation is past it.
    EXPECT_EQ(player.Decide(Party({6, 8, 10}, 40), 0.1f).summon, 2);
    // The turn wraps round after the last slot, and only now does slot 0 get its summon.
    EXPECT_EQ(player.Decide(Party({6, 8, 10}, 40), 0.1f).summon, 0);
}

struct SkillCase {
    std::string name;
    eSkillName skill;
    int enemies;
    int allies;
    bool boss;
    bool threat;
    // Passed as the time step of the one Decide call, so the whole wait is counted at once.
    float readySeconds;
    bool cast;
};

class SimInputPlayerSkill : public ::testing::TestWithParam<SkillCase> {};

// The skill sits in slot 1 and slot 0 is left as it is, so a decision written to the wrong slot
// fails. Energy is 0, which shows that casting does not depend on it.
TEST_P(SimInputPlayerSkill, CastsWhereItHitsMost) {
    const SkillCase& c = GetParam();
    View view = Party({6}, 0);
    view.skills[1] = {c.skill, true};
    view.enemies = c.enemies;
    view.allies = c.allies;
    view.boss = c.boss;
    view.threat = c.threat;
    SimInputPlayer player;
    // The skill has been ready this long before the decision looked at it.
    SimInputPlayer::Decision decision = player.Decide(view, c.readySeconds);
    EXPECT_EQ(decision.skills[1], c.cast);
    EXPECT_FALSE(decision.skills[0]);
}

// Three enemies are enough at once, two are not; a boss, a threat or 10 s of waiting makes up for
// a small number. Waiting does not help against an empty lane, except for WHIRLWIND. GIANTIZER
// goes by allies instead: two are too few even with five enemies and a threat, three are enough
// with one enemy, and without an enemy it is held back.
INSTANTIATE_TEST_SUITE_P(
    Cases, SimInputPlayerSkill,
    ::testing::Values(
        SkillCase{"crowd", eSkillName::LIGHTNING, 3, 0, false, false, 0.0f, true},
        SkillCase{"fewEnemies", eSkillName::LIGHTNING, 2, 0, false, false, 0.0f, false},
        SkillCase{"boss", eSkillName::SNOWSTORM, 1, 0, true, false, 0.0f, true},
        SkillCase{"threat", eSkillName::CONTAMINATION, 1, 0, false, true, 0.0f, true},
        SkillCase{"patienceRunsOut", eSkillName::LIGHTNING, 1, 0, false, false, 10.0f, true},
        SkillCase{"emptyLaneWaits", eSkillName::LIGHTNING, 0, 0, false, false, 30.0f, false},
        SkillCase{"whirlwindStrikesTheBase", eSkillName::WHIRLWIND, 0, 0, false, false, 10.0f, true},
        SkillCase{"giantizerNeedsAnArmy", eSkillName::GIANTIZER, 5, 2, false, true, 0.0f, false},
        SkillCase{"giantizerWithArmy", eSkillName::GIANTIZER, 1, 3, false, false, 0.0f, true},
        SkillCase{"giantizerNothingToFight", eSkillName::GIANTIZER, 0, 6, false, false, 30.0f, false},
        SkillCase{"giantizerPatience", eSkillName::GIANTIZER, 1, 1, false, false, 10.0f, true}),
    [](const auto& info) { return info.param.name; });

// Ten enemies and 20 s would each be enough for a ready skill, so the cool-down alone holds it
// back.
TEST(SimInputPlayer, SkillOnCoolDownIsNotCast) {
    View view = Party({6}, 0);
    view.skills[0] = {eSkillName::LIGHTNING, false};
    view.enemies = 10;
    EXPECT_FALSE(SimInputPlayer().Decide(view, 20.0f).skills[0]);
}

// One enemy is too few for a cast at once, so the waiting time decides. The third call would reach
// 12 s if the first 6 s were kept through the cool-down, and 18 s if the cool-down counted too. It
// casts nothing, so the count starts again once the skill is not ready; the fourth call brings it
// to 12 s.
TEST(SimInputPlayer, PatienceCountsOnlyReadyTime) {
    View view = Party({6}, 0);
    view.enemies = 1;
    view.skills[0] = {eSkillName::LIGHTNING, true};
    SimInputPlayer player;
    EXPECT_FALSE(player.Decide(view, 6.0f).skills[0]);
    view.skills[0].ready = false;
    EXPECT_FALSE(player.Decide(view, 6.0f).skills[0]);
    view.skills[0].ready = true;
    EXPECT_FALSE(player.Decide(view, 6.0f).skills[0]);
    EXPECT_TRUE(player.Decide(view, 6.0f).skills[0]);
}

}  // namespace
