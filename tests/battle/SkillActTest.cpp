/*
 * Casts the five battle skills and checks what follows: damage, sounds, effects, and the tint laid
 * over the background. The tests call SkillAct directly, except the last one, which presses the
 * summon and skill buttons as a player would. Results are read in two places: the text events
 * recorded by sink, and the live state of the manager, units and playing effects between frames. A
 * battle has to be started before anything is cast or spawned. Event counts run on from the last
 * clear of sink, so a second cast in the same test adds to the first one's figures.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "battle/Base.h"
#include "battle/BattleCameraScroll.h"
#include "battle/BattleManager.h"
#include "battle/BtnSkill.h"
#include "battle/BtnSummon.h"
#include "battle/EffectParticleControl.h"
#include "battle/Unit.h"
#include "data/TableDataManager.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Node.h"
#include "shell/ui/StaticUtils.h"
#include "tests/battle/BattleFixture.h"
#include "tests/common/AllocCounter.h"

namespace battletest {
namespace {

// The skills the fixture tables lack (they hold NONE and WHIRLWIND).
void LoadSkillRows() {
    // Builds one table row from positional numbers, so the argument order has to match the keys
    // below. Each value is followed by its gain per level. The tests here pass their own durations
    // and values to SkillAct, so these rows do not set the numbers they expect.
    auto row = [](int index, const char* name, double cool, double duration, double durationInc,
                  double value1, double value1Inc, double value2, double value2Inc) {
        return Json{{"Index", index},
                    {"Name", name},
                    {"CoolTime", cool},
                    {"Duration", duration},
                    {"DurationIncLv", durationInc},
                    {"Value1", value1},
                    {"Value1IncLv", value1Inc},
                    {"Value2", value2},
                    {"Value2IncLv", value2Inc},
                    {"PriceType", index ? "COMMON" : "NONE"},
                    {"LvUpPriceMulti", 1}};
    };
    TableDataManager::Instance().loadData(6, Json::array({row(2, "SNOWSTORM", 15, 3, 0.5, 30, 10, 40, 5),
                                                          row(3, "GIANTIZER", 25, 4, 0, 50, 0, 0, 0),
                                                          row(4, "CONTAMINATION", 18, 3, 0, 10, 0, 0, 0),
                                                          row(5, "LIGHTNING", 12, 2, 0, 70, 10, 0, 0)}));
}

// The base SetUp has to run before LoadSkillRows, and both before a battle is started, because
// SkillPlayer names skills that the fixture's own tables do not hold.
class SkillActTest : public BattleTest {
  protected:
    void SetUp() override {
        BattleTest::SetUp();
        LoadSkillRows();
    }

    // Owns all five skills at level 1 and puts two of them in the selected slots. "NONE" leaves a
    // slot empty. SkillAct can still be called for a skill that is not selected, as most tests
    // here do.
    static Json SkillPlayer(const char* first, const char* second) {
        Json player = DefaultPlayer();
        player["skills"] = Json::array();
        for (const char* name : {"WHIRLWIND", "SNOWSTORM", "GIANTIZER", "CONTAMINATION", "LIGHTNING"})
            player["skills"].push_back(Json{{"name", name}, {"level", 1}});
        player["selectedSkills"] = Json::array({first, second});
        return player;
    }

    // A quiet field with nothing but what the test puts on it.
    void StartQuiet() {
        // The order matters: the battle must exist before its waves can be stopped, and the
        // background sprites hang under the manager's node. A test that calls Far() needs this
        // helper, since Far() reads through the background pointer without checking it.
        StartPlaying(kQuietStage, eDungeonType::NORMAL, SkillPlayer("WHIRLWIND", "LIGHTNING"));
        StopWaves();
        GiveBackgrounds();
    }

    // The scene built in code has no background pictures; the tint is watched on two of the test's own.
    void GiveBackgrounds() {
        // The sprites become children of the manager's node, so the scene owns them and the
        // manager holds plain pointers.
        engine::Node& root = Manager().Owner();
        Manager().sprBattleBgFar = &root.CreateChild("BgFar").AddComponent<engine::SpriteRenderer>();
        Manager().sprBattleBgGround = &root.CreateChild("BgGround").AddComponent<engine::SpriteRenderer>();
    }

    // The space after the target ends the id, so "unit:1" does not also count the events of
    // "unit:12". The text goes on with the damage dealt and the hit points left: "damage unit:3 30
    // 70" is a hit of 30 that leaves 70.
    int DamageCount(const std::string& target) const { return sink.Count("damage " + target + " "); }
    static std::string Of(const Unit& unit) { return "unit:" + std::to_string(unit.spawnId); }

    // Looks through the effects in play at this moment. An effect that has been handed back is no
    // longer in the list, which is how the tests notice that a whirlwind has finished.
    bool Playing(eEffect effect) const {
        const auto& list = Manager().listNowPlayEffect;
        return std::any_of(list.begin(), list.end(), [effect](const ParticleControl* control) {
            return control->effectKind == effect;
        });
    }

    engine::Color Far() const { return Manager().sprBattleBgFar->GetColor(); }
};

TEST_F(SkillActTest, AWhirlwindStrikesEachEnemyAndTheBaseOnceAndEndsPastTheField) {
    StartQuiet();
    Unit& near = SpawnFoe(eUnitName::SKELETONPAWN);
    Unit& far = SpawnFoe(eUnitName::SKELETONPAWN);
    // Both speeds are zeroed so that neither foe walks, and the shift measured on the near one
    // comes from the knock-back alone.
    for (Unit* unit : {&near, &far}) unit->walkSpeed = unit->walkSpeedNow = 0.0f;
    PlaceAt(near, 6.0f);
    PlaceAt(far, 9.0f);
    const float nearX = near.Position().x;
    Manager().SkillAct(eSkillName::WHIRLWIND, 0.0f, 50.0f, 1.5f);
    EXPECT_EQ(sink.Count("sound Buttonskill_whirlwind_move"), 1);
    // The reference stays on the pooled object after the effect has ended, which lets the checks
    // further down see that it was handed back.
    ParticleControl& blast = *Manager().dicEffectPool[eEffect::Whirlwind].front();
    EXPECT_FLOAT_EQ(blast.tr->Position().x, 0.0f);
    EXPECT_FLOAT_EQ(blast.tr->Position().y, Manager().scBaseAlliance->tr->Position().y);

    // The position is sampled only while the effect plays, because a finished blast is moved to
    // resetPos and would spoil the last reading. The knock-back flag is sampled as well, since it
    // is over long before the whirlwind leaves the field.
    float lastX = 0.0f;
    bool knockedBack = false;
    const int frames = StepUntil([&] {
        if (near.isSkillActKnockBack) knockedBack = true;
        if (Playing(eEffect::Whirlwind)) lastX = blast.tr->Position().x;
        return !Playing(eEffect::Whirlwind);
    });
    EXPECT_EQ(sink.Count("damage " + Of(near) + " 50 "), 1);
    EXPECT_EQ(sink.Count("damage " + Of(far) + " 50 "), 1);
    EXPECT_EQ(sink.Count("damage BASEENEMY 50 "), 1);
    // Three hits, one sound each: two foes and the base.
    EXPECT_EQ(sink.Count("sound Buttonskill_whirlwind_hit"), 3);
    EXPECT_TRUE(knockedBack);
    EXPECT_NEAR(near.Position().x, nearX + 1.5f, 0.25f);
    // 5 units a second from x = 0 to 2 units past the field (16 wide), at time scale 1.1.
    const float endX = Manager().mapWidth + 2.0f;
    // With a width of 16, endX is 18. At 5 units a second that takes 3.6 s, and a frame of 1.1 /
    // 30 s makes it about 98 frames.
    EXPECT_LT(lastX, endX);
    EXPECT_NEAR(static_cast<float>(frames), endX / 5.0f / (1.1f / 30.0f), 2.0f);
    EXPECT_TRUE(blast.isUseAble);
    EXPECT_EQ(blast.tr->Position(), Manager().resetPos);

    // The next cast clears the marks: each is struck once more.
    Manager().SkillAct(eSkillName::WHIRLWIND, 0.0f, 50.0f, 1.5f);
    StepUntil([&] { return !Playing(eEffect::Whirlwind); });
    // The sink was not cleared, so 2 means one hit from each cast.
    EXPECT_EQ(sink.Count("damage BASEENEMY 50 "), 2);
    EXPECT_EQ(sink.Count("damage " + Of(near) + " 50 "), 2);
}

TEST_F(SkillActTest, TwoSnowstormsCastCloseTogetherStrikeOnceAndTintFromTheSecond) {
    StartQuiet();
    Unit& foe = SpawnFoe(eUnitName::SKELETONPAWN);
    PlaceAt(foe, 8.0f);
    // The arguments are the duration and two values. The first value is the damage, seen below as
    // a hit of 30 that takes the foe from 100 to 70.
    Manager().SkillAct(eSkillName::SNOWSTORM, 3.0f, 30.0f, 40.0f);
    EXPECT_EQ(Far(), StaticUtils::colorSnowStorm);
    EXPECT_EQ(Manager().sprBattleBgGround->GetColor(), StaticUtils::colorSnowStorm);
    EXPECT_TRUE(Playing(eEffect::Snowstorm));
    Step(FramesFor(0.3f));
    // The strike is delayed: 0.3 s after the cast nobody has been hurt yet.
    EXPECT_EQ(DamageCount(Of(foe)), 0);
    Manager().SkillAct(eSkillName::SNOWSTORM, 3.0f, 30.0f, 40.0f);
    // Half a second of scaled time after the second cast, the frame of the cast counting.
    const int strike = StepUntil([&] { return DamageCount(Of(foe)) > 0; });
    // Had the first cast kept its own timer, the strike would come 0.2 s after the second cast
    // instead of 0.5 s.
    EXPECT_NEAR(strike, FramesFor(0.5f), 1);
    EXPECT_EQ(sink.Count("damage " + Of(foe) + " 30 70"), 1);
    EXPECT_EQ(sink.Count("damage BASEENEMY 30 "), 1);
    EXPECT_EQ(sink.Count("sound Buttonskill_snowstorm"), 2);
    Step(FramesFor(2.0f));
    // Two more seconds bring no late strike from the replaced cast.
    EXPECT_EQ(DamageCount(Of(foe)), 1);
    // 5 s from the second cast, not from the first.
    Step(FramesFor(5.0f) - strike - FramesFor(2.0f) - 2);
    EXPECT_EQ(Far(), StaticUtils::colorSnowStorm);
    Step(3);
    EXPECT_EQ(Far(), StaticUtils::colorReset);
    EXPECT_EQ(Manager().sprBattleBgGround->GetColor(), StaticUtils::colorReset);
}

TEST_F(SkillActTest, LightningStrikesEveryEnemyAndTheBaseWithAShortGreyTint) {
    StartQuiet();
    Unit& a = SpawnFoe(eUnitName::SKELETONPAWN);
    Unit& b = SpawnFoe(eUnitName::SKELETONPAWN);
    PlaceAt(a, 7.0f);
    PlaceAt(b, 11.0f);
    // Drops the events of spawning and placing, so the counts below belong to the cast.
    sink.events.clear();
    Manager().SkillAct(eSkillName::LIGHTNING, 2.0f, 70.0f, 0.0f);
    // Lightning strikes within the call itself, so the damage is there before a single frame is
    // stepped.
    EXPECT_EQ(sink.Count("damage " + Of(a) + " 70 30"), 1);
    EXPECT_EQ(sink.Count("damage " + Of(b) + " 70 30"), 1);
    EXPECT_EQ(sink.Count("damage BASEENEMY 70 "), 1);
    EXPECT_EQ(sink.Count("effect Lightning 7 "), 1);
    EXPECT_EQ(sink.Count("effect Lightning 11 "), 1);
    // The bolt on the base falls 2.7 short of the field's end: 16 - 2.7 = 13.3. The cast to int
    // keeps "13", and no space follows it, so the text matches whatever decimals come after.
    EXPECT_EQ(sink.Count("effect Lightning " + std::to_string(static_cast<int>(Manager().mapWidth - 2.7f))),
              1);
    EXPECT_EQ(sink.Count("sound Buttonskill_lightning"), 1);
    EXPECT_EQ(Far(), StaticUtils::colorLightning);
    // The tint is gone after 1 s although the cast was given a duration of 2 s, so it does not run
    // for the length of the skill.
    Step(FramesFor(1.0f));
    EXPECT_EQ(Far(), StaticUtils::colorReset);
}

struct FinishingCase {
    const char* name;
    eSkillName skill;
};

// Runs the same win once with a strike inside the cast and once with a delayed one. The two reach
// the end of the battle at different points relative to the laying of the tint.
class FinishingSkillTest : public SkillActTest, public ::testing::WithParamInterface<FinishingCase> {};

// A strike that fells the enemy base ends the battle, and the battle's end leaves the background
// white: the tint of the very cast that won does not come back over the win.
TEST_P(FinishingSkillTest, AStrikeThatWinsTheBattleLeavesTheBackgroundWhite) {
    StartQuiet();
    // With 1 hit point left, either strike fells the base.
    Manager().scBaseEnemy->iHp = 1;
    Manager().SkillAct(GetParam().skill, 2.0f, 70.0f, 40.0f);
    // Lightning wins during SkillAct and the snowstorm half a second later, so a limit of 1 s
    // covers both. The assertion after it stops the test if the wait ran out without a win.
    StepUntil([this] { return Manager().battleState == eBattleState::WIN; }, FramesFor(1.0f));
    ASSERT_EQ(Manager().battleState, eBattleState::WIN);
    EXPECT_EQ(Far(), StaticUtils::colorReset);
    EXPECT_EQ(Manager().sprBattleBgGround->GetColor(), StaticUtils::colorReset);
    // Five seconds is as long as a snowstorm tint lasts, so a timer still running from the cast
    // would show itself here.
    Step(FramesFor(5.0f));
    EXPECT_EQ(Far(), StaticUtils::colorReset);
}

// The generator turns the case name into the test's suffix. GoogleTest accepts letters, digits and
// underscores there, and the names must be unique within the suite.
INSTANTIATE_TEST_SUITE_P(Skills, FinishingSkillTest,
                         ::testing::Values(FinishingCase{"lightning", eSkillName::LIGHTNING},
                                           FinishingCase{"snowstorm", eSkillName::SNOWSTORM}),
                         [](const auto& info) { return std::string(info.param.name); });

// The tower comes with the stage instead of being spawned by the test, so it is looked up by name
// among the enemies on the field.
TEST_F(SkillActTest, LightningHurtsATowerWithoutStunningIt) {
    StartPlaying(kTowerStage, eDungeonType::NORMAL, SkillPlayer("LIGHTNING", "NONE"));
    StopWaves();
    Unit* tower = nullptr;
    for (Unit* unit : Manager().listSpawnUnitEnemy)
        if (unit->unitName == eUnitName::COBRATOWER) tower = unit;
    // Stops here if the stage brought no such tower, before the pointer is used.
    ASSERT_NE(tower, nullptr);
    const int hpBefore = tower->iHp;
    Manager().SkillAct(eSkillName::LIGHTNING, 2.0f, 70.0f, 0.0f);
    // Hit points stop at zero, so a tower that had fewer than 70 is expected at 0 and not below.
    EXPECT_EQ(tower->iHp, std::max(0, hpBefore - 70));
    EXPECT_FALSE(tower->isSkillActStun);
}

TEST_F(SkillActTest, SkillsCastOnAnEmptyFieldStillStrikeTheEnemyBase) {
    StartQuiet();
    const int baseHp = Manager().scBaseEnemy->iHp;
    Manager().SkillAct(eSkillName::LIGHTNING, 2.0f, 70.0f, 0.0f);
    Manager().SkillAct(eSkillName::SNOWSTORM, 3.0f, 30.0f, 40.0f);
    // Lets the delayed snowstorm strike before the whirlwind sets out, so all three skills have
    // hit the base by the end.
    Step(FramesFor(0.5f));
    Manager().SkillAct(eSkillName::WHIRLWIND, 0.0f, 50.0f, 1.0f);
    StepUntil([&] { return !Playing(eEffect::Whirlwind); });
    // The three hits add up to 150. No unit is needed on the field for the base to be struck.
    EXPECT_EQ(Manager().scBaseEnemy->iHp, baseHp - 70 - 30 - 50);
    // The whirlwind needs about 3.6 s, which puts this check some 4.1 s after the snowstorm, still
    // inside its 5 s tint. It also shows that the end of the earlier lightning tint does not wipe
    // the newer one.
    EXPECT_EQ(Far(), StaticUtils::colorSnowStorm);
}

// The number of copies is the width divided by 10.24, rounded up: 30 / 10.24 = 2.93 gives 3, and
// 16 / 10.24 = 1.56 gives 2. A width of exactly 10.24 gives 1, with no extra copy at the edge.
struct ContaminationCase {
    float mapWidth;
    int copies;
};

class ContaminationTest : public SkillActTest, public ::testing::WithParamInterface<ContaminationCase> {};

TEST_P(ContaminationTest, LaysCopiesEdgeToEdgeAlongTheFieldAndPoisonsEveryEnemy) {
    StartQuiet();
    // The width is replaced after the start and before the cast, which reads it to work out the
    // number of copies.
    Manager().mapWidth = GetParam().mapWidth;
    SpawnFoe(eUnitName::SKELETONPAWN);
    sink.events.clear();
    Manager().SkillAct(eSkillName::CONTAMINATION, 3.0f, 10.0f, 0.0f);
    const std::vector<Event> laid = sink.Matching("effect Contamination ");
    // Must be an assertion, because the loop below indexes laid up to the expected number of
    // copies.
    ASSERT_EQ(static_cast<int>(laid.size()), GetParam().copies);
    const float baseX = Manager().scBaseAlliance->tr->Position().x;
    for (int i = 0; i < GetParam().copies; ++i) {
        // 21 is the length of "effect Contamination ", so the parsing starts at the x coordinate
        // and stops at the next character that is not part of a number.
        const float x = std::stof(laid[static_cast<std::size_t>(i)].text.substr(21));
        // The first copy lies on the allied base, the next ones 10.24 apart: offsets 0, 10.24 and
        // 20.48 for the width of 30. The tolerance allows for the coordinate having been printed
        // as text.
        EXPECT_NEAR(x, baseX + 10.24f * static_cast<float>(i), 1e-3f);
    }
    EXPECT_EQ(Far(), StaticUtils::colorContamination);
    EXPECT_EQ(sink.Count("sound Buttonskill_contamination"), 1);
    Step(FramesFor(3.0f));
    EXPECT_EQ(Far(), StaticUtils::colorReset);
}

// No name generator is given here, so GoogleTest numbers the cases from 0.
INSTANTIATE_TEST_SUITE_P(Widths, ContaminationTest,
                         ::testing::Values(ContaminationCase{30.0f, 3}, ContaminationCase{16.0f, 2},
                                           ContaminationCase{10.24f, 1}, ContaminationCase{20.0f, 2}));

TEST_F(SkillActTest, GiantizerMarksEveryLiveAllyAndNoOneWhenTheFieldIsEmpty) {
    StartQuiet();
    // Cast before anyone is summoned, it must find no ally and leave no mark.
    Manager().SkillAct(eSkillName::GIANTIZER, 4.0f, 50.0f, 0.0f);
    EXPECT_EQ(sink.Count("effect Giantizer"), 0);
    Summon(eUnitName::PEASANT);
    Summon(eUnitName::GUARD);
    Manager().SkillAct(eSkillName::GIANTIZER, 4.0f, 50.0f, 0.0f);
    // The count includes the first cast, so 2 means one mark for each ally and none from the empty
    // field.
    EXPECT_EQ(sink.Count("effect Giantizer"), 2);
    // This skill lays no tint at all.
    EXPECT_EQ(Far(), StaticUtils::colorReset);
}

TEST_F(SkillActTest, TheBattleEndCancelsAPendingSnowstormAndTheTint) {
    StartQuiet();
    Unit& foe = SpawnFoe(eUnitName::SKELETONPAWN);
    PlaceAt(foe, 8.0f);
    Manager().SkillAct(eSkillName::SNOWSTORM, 3.0f, 30.0f, 40.0f);
    // The battle ends while the strike is still pending. The tint and the effect are checked
    // before the next frame, so both must go within the state change itself.
    Manager().SetBattleState(eBattleState::LOSE);
    EXPECT_EQ(Far(), StaticUtils::colorReset);
    EXPECT_FALSE(Playing(eEffect::Snowstorm));
    // Twice the strike's delay, enough for a strike that was not cancelled to land on the foe or
    // the base.
    Step(FramesFor(1.0f));
    EXPECT_EQ(DamageCount(Of(foe)), 0);
    EXPECT_EQ(DamageCount("BASEENEMY"), 0);
}

struct SnowstormViewCase {
    const char* name;
    bool withCamera;
};

class SnowstormViewTest : public SkillActTest, public ::testing::WithParamInterface<SnowstormViewCase> {};

// The storm hangs over the view and follows it; a battle run without a camera (tools) sees it over the
// middle of the field rather than at the parking place.
TEST_P(SnowstormViewTest, TheStormHangsOverTheViewOrTheMiddleOfTheField) {
    StartQuiet();
    // The camera is taken away after the start and before the cast, so the storm is placed without
    // one from its first frame.
    if (!GetParam().withCamera) Manager().scBattleCameraScroll = nullptr;
    Manager().SkillAct(eSkillName::SNOWSTORM, 3.0f, 30.0f, 40.0f);
    Step(3);
    const auto& list = Manager().listNowPlayEffect;
    const auto storm = std::find_if(list.begin(), list.end(), [](const ParticleControl* control) {
        return control->effectKind == eEffect::Snowstorm;
    });
    // Guards the dereference below: without a storm in play the iterator is the end of the list.
    ASSERT_NE(storm, list.end());
    // With a camera the storm has to sit exactly on its node. Without one the goal is half the
    // field each way, x = 8 on a field 16 wide.
    const engine::Vec3 expected =
        GetParam().withCamera ? Manager().scBattleCameraScroll->Owner().Position()
                              : engine::Vec3{Manager().mapWidth * 0.5f, Manager().mapHeight * 0.5f, 0.0f};
    EXPECT_NEAR((*storm)->tr->Position().x, expected.x, 1e-4f);
    EXPECT_NEAR((*storm)->tr->Position().y, expected.y, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Views, SnowstormViewTest,
                         ::testing::Values(SnowstormViewCase{"camera", true},
                                           SnowstormViewCase{"noCamera", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SkillActTest, ARunningBattleWithSkillsAndEffectsAllocatesNothingPerFrame) {
    // The usual sink keeps the text of each event, which would itself allocate. This one is used
    // for its running count of damages.
    CountingSink counts;
    Json player = SkillPlayer("WHIRLWIND", "LIGHTNING");
    player["rechargeLev"] = 2;
    StartPlaying(kPlainStage, eDungeonType::NORMAL, player);
    Manager().SetEventSink(&counts);
    // Both bases get far more hit points than the run can take away, so the battle cannot end by a
    // fallen base. The maximum is raised together with the current value.
    for (Base* base : {Manager().scBaseAlliance, Manager().scBaseEnemy}) {
        base->hpMax = 100000000;
        base->iHp = base->hpMax;
    }
    // Plays like a busy player: summons while fewer than six allies stand, and presses each skill
    // button as soon as it has cooled down. The work is done before each step, so the frame's own
    // spawning and effects fall inside the measured stretch as well.
    auto play = [this](int frames) {
        for (int i = 0; i < frames; ++i) {
            if (Manager().GetSpawnUnitTotalCountAlliance() < 6) Manager().listScBtnSummon[0]->OnBtnSummon(2);
            for (BtnSkill* button : Manager().listScBtnSkill)
                if (!button->isCoolTime) button->OnBtnSkill(2);
            Step();
        }
    };
    // Long enough for every pool to have met the most it is asked for at once.
    play(30 * 150);
    const int damagesBefore = counts.damages;
    // Counting begins with this object, after the warm-up has filled the pools. Warm-up and
    // measured run are 8100 frames together, and 270 s at a time scale of 1.1 make 297 s, just
    // inside the countdown of 300.
    lhtest::AllocScope scope;
    // Up to 270 s of play: the story countdown (300 s of scaled time) has not run out.
    play(30 * 120);
    EXPECT_EQ(scope.Count(), 0u);
    // Zero allocations would mean little on a field where nothing happens, so the stretch must
    // also have seen more than 100 hits.
    EXPECT_GT(counts.damages - damagesBefore, 100);
    EXPECT_EQ(Manager().battleState, eBattleState::PLAY);
}

}  // namespace
}  // namespace battletest
