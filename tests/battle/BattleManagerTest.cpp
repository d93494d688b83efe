/*
 * Plays whole battles on the fixture's small tables and checks the manager's rules: states,
 * spawning, waves, bosses, endless mode, bad table rows and the look of the field. A test starts a
 * battle, pushes it with SetBattleState, Damage or stepped frames, then reads the manager's public
 * fields and the event texts that the sink recorded. StartBattle stops under the start banner,
 * while StartPlaying goes on into PLAY, which wave timing needs. Times in seconds are scaled time,
 * so FramesFor turns them into frames: at scale 1.1 and 30 steps a second, 2 s take 55 frames.
 */
#include "battle/BattleManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "battle/Base.h"
#include "battle/BaseEnemyInfinite.h"
#include "battle/BattleHost.h"
#include "battle/BattleTimer.h"
#include "battle/BattleTimerEndless.h"
#include "battle/BtnSummon.h"
#include "battle/EffectParticleControl.h"
#include "battle/Unit.h"
#include "data/DataError.h"
#include "data/DefineClass.h"
#include "data/GameData.h"
#include "data/TableDataManager.h"
#include "engine/core/FrameClock.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/SpriteSheet.h"
#include "engine/scene/Node.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "progress/UserMain.h"
#include "tests/battle/BattleFixture.h"
#include "tests/common/AllocCounter.h"

namespace battletest {
namespace {

// Takes the place of the game around the battle and keeps each request to leave as one string,
// such as "GAMECLEAR result". Comparing the whole list checks the target state, the result flag
// and the number of calls at once.
struct RecordingHost : BattleHost {
    std::vector<std::string> calls;
    void LeaveBattle(eMainState mainState, bool openResultScreen) override {
        calls.push_back(std::string(EnumName(mainState)) + (openResultScreen ? " result" : ""));
    }
};

// PlayFrame takes the last recorded "state PLAY", so it and EnemySpawnFrames may be called only
// after the battle has reached PLAY. Entering PLAY again moves their origin, and spawns from
// before it drop out of the list; tests that go on after a continue therefore count the raw spawn
// events.
class BattleManagerTest : public BattleTest {
  protected:
    // The frame at which the battle last entered PLAY.
    std::uint64_t PlayFrame() const { return sink.Matching("state PLAY").back().frame; }
    // Frames (after the last PLAY) of the spawns of enemies.
    std::vector<std::uint64_t> EnemySpawnFrames() const {
        // The word is searched with its spaces, as in "spawn 3 ENEMY SKELETONPAWN", so allied
        // spawns are passed over. The frame test drops what came before PLAY, such as a tower
        // placed at set-up.
        std::vector<std::uint64_t> frames;
        for (const Event& event : sink.Matching("spawn"))
            if (event.text.find(" ENEMY ") != std::string::npos && event.frame >= PlayFrame())
                frames.push_back(event.frame - PlayFrame());
        return frames;
    }
    // Makes a base last for ever, for runs that must not end.
    static void Fortify(Base& base) {
        // Both values rise together, so the base still counts as full. Against a SKELETONPAWN's
        // attack of 10 it would take ten million blows to fell it.
        base.hpMax = 100000000;
        base.iHp = base.hpMax;
    }
    // A world-1 stage of the test's own, with its boss columns and wave row (lists as text).
    static void AddStage(int index, const char* boss, const char* bossLv, const char* bossPer,
                         const char* names, const char* levels, const char* delays) {
        // Table 2 holds the stages and table 3 the waves; both rows carry the same index, so the
        // battle finds its waves through its stage. Items of the comma lists belong together by
        // position: the second name goes with the second level and the second delay. Call it
        // before the battle or phase that reads the rows is loaded.
        TableDataManager& tables = TableDataManager::Instance();
        tables.loadData(2, Json::array({Json{{"StageIndex", index},
                                             {"StageRewardCoin", 100.0},
                                             {"StarRewardType", "COIN,COIN,JEWEL"},
                                             {"StarRewardAmount", "10,20,5"},
                                             {"EnemyBaseLv", 1},
                                             {"EnemyBaseHp", 1000},
                                             {"Tower", "NONE"},
                                             {"TowerLv", 0},
                                             {"Boss", boss},
                                             {"BossLv", bossLv},
                                             {"BossSpawnPerHp", bossPer},
                                             {"BackgroundTheme", "Forest"},
                                             {"StageScale", 16.0},
                                             {"MonIndex", "SKELETONPAWN"}}}));
        tables.loadData(
            3, Json::array({Json{
                   {"WaveIndex", index}, {"MonName", names}, {"MonLev", levels}, {"SpawnDelay", delays}}}));
    }
};

// ---- State machine ----

TEST_F(BattleManagerTest, SetUpRunsInitThenStartAndPlay) {
    // StartBattle has already stepped the first frame, in which the controller sets the battle up,
    // so both INIT and START are in the sink by now. No enemy may come before PLAY, hence the
    // count of 0 spawns.
    StartBattle(kPlainStage);
    EXPECT_EQ(Manager().battleState, eBattleState::START);
    ASSERT_GE(sink.Count("state"), 2);
    EXPECT_EQ(sink.Matching("state")[0].text, "state INIT");
    EXPECT_EQ(sink.Matching("state")[1].text, "state START");
    EXPECT_EQ(sink.Count("spawn"), 0);
    // StepUntil also returns when its limit of 300 frames is used up, so the state is checked
    // again afterwards.
    StepUntil([this] { return Manager().battleState == eBattleState::PLAY; }, 300);
    EXPECT_EQ(Manager().battleState, eBattleState::PLAY);
    EXPECT_EQ(Manager().scBaseAlliance->hp(), 1000);
    // The stage is 16 wide and the enemy base stands 2.7 in from its far end, at 13.3.
    EXPECT_FLOAT_EQ(Manager().scBaseEnemy->tr->Position().x, 16.0f - 2.7f);
}

// One player and stage to start with; the last field is the expected answer, not an input.
struct TutorialCase {
    const char* name;
    int stage;
    eDungeonType difficulty;
    int stars;
    bool tutorial;
};

class BattleManagerTutorialTest : public BattleManagerTest,
                                  public ::testing::WithParamInterface<TutorialCase> {};

// The double-speed button must be the exact opposite of the tutorial, so one expected flag serves
// both checks.
TEST_P(BattleManagerTutorialTest, FirstStageWithoutAStarShowsTheTutorialAndHidesDoubleSpeed) {
    const TutorialCase& c = GetParam();
    Json player = DefaultPlayer();
    // A player without stars gets no entry at all rather than an entry of 0, which is how a stage
    // never won looks in the player's data.
    if (c.stars > 0) player["stars"] = Json{{std::to_string(c.stage), c.stars}};
    StartBattle(c.stage, c.difficulty, player);
    EXPECT_EQ(Manager().isShowTutorial, c.tutorial);
    EXPECT_EQ(Manager().objSpeed->ActiveSelf(), !c.tutorial);
}

// The first case is the only one with a tutorial; each of the others changes a single condition of
// it: the stars, the difficulty or the stage.
INSTANTIATE_TEST_SUITE_P(
    Cases, BattleManagerTutorialTest,
    ::testing::Values(TutorialCase{"noStar", kPlainStage, eDungeonType::NORMAL, 0, true},
                      TutorialCase{"oneStar", kPlainStage, eDungeonType::NORMAL, 1, false},
                      TutorialCase{"hard", kPlainStage, eDungeonType::HARD, 0, false},
                      TutorialCase{"stageTwo", kBossStage, eDungeonType::NORMAL, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BattleManagerTest, DifficultyRaisesBossAndTowerLevelsOnlyOnStagesThatHaveBosses) {
    StartBattle(kTowerStage, eDungeonType::HARD);
    // The rows hold level 2 for both the tower and the boss, and HARD adds 5, which gives 7.
    EXPECT_EQ(Manager().towerLevel, 2 + 5);
    ASSERT_EQ(Manager().bossLevel.size(), 1u);
    EXPECT_EQ(Manager().bossLevel[0], 2 + 5);
    // The flag means that no boss is left to come. It stays false here because the stage's only
    // boss has not been called yet.
    EXPECT_FALSE(Manager().isBossSpawn);
    // The enemy base of HARD has the difficulty's extra hit points.
    EXPECT_EQ(Manager().scBaseEnemy->hp(), 1500);
}

TEST_F(BattleManagerTest, AStageWithoutBossesKeepsTheRowsLevelsAndCallsNone) {
    StartBattle(kPlainStage, eDungeonType::HELL);
    // A stage without bosses still yields a list of one entry, NONE, whose level stays 0 even on
    // HELL. With isBossSpawn true from the start, damage to the enemy base has no boss to call.
    ASSERT_EQ(Manager().bossName.size(), 1u);
    EXPECT_EQ(Manager().bossName[0], eUnitName::NONE);
    EXPECT_EQ(Manager().bossLevel[0], 0);
    EXPECT_TRUE(Manager().isBossSpawn);
}

TEST_F(BattleManagerTest, EscapePausesOnlyInPlayAndResumeRestoresTheGameSpeed) {
    StartBattle(kQuietStage);
    // The key is only queued here; the battle reads it during the next frame, so a Step has to
    // follow. Under the start banner it must change nothing.
    engine::Input::Instance().InjectBackKey();
    Step();
    EXPECT_EQ(Manager().battleState, eBattleState::START);
    StepUntil([this] { return Manager().battleState == eBattleState::PLAY; }, 300);
    // RESUME ends each round back in PLAY, which is the state the next round's back key needs. The
    // setting is written before the pause and must come through as 1.1 for normal and 1.78 for
    // double speed.
    for (bool doubleSpeed : {false, true}) {
        GameData::Instance().DoubleSpeed = doubleSpeed;
        engine::Input::Instance().InjectBackKey();
        Step();
        EXPECT_EQ(Manager().battleState, eBattleState::PAUSE);
        EXPECT_EQ(engine::FrameClock::Instance().TimeScale(), 0.0f);
        Manager().SetBattleState(eBattleState::RESUME);
        EXPECT_EQ(Manager().battleState, eBattleState::PLAY);
        EXPECT_FLOAT_EQ(engine::FrameClock::Instance().TimeScale(), doubleSpeed ? 1.78f : 1.1f);
    }
}

TEST_F(BattleManagerTest, ContinuePriceRisesByAHundredUpToAThousandAndEveryStartResetsIt) {
    StartPlaying(kQuietStage);
    EXPECT_EQ(GameData::Instance().ContinueJewel, 200);
    // The first price is 200 and a continue adds 100, so the eighth reaches 1000 (200 + 8 x 100)
    // and the last two show the ceiling. SetBattleState acts at once, so no frame is stepped
    // between the loss and the continue.
    std::vector<int> prices;
    for (int i = 0; i < 10; ++i) {
        Manager().SetBattleState(eBattleState::LOSE);
        Manager().SetBattleState(eBattleState::CONTINUE);
        EXPECT_EQ(Manager().battleState, eBattleState::PLAY);
        prices.push_back(GameData::Instance().ContinueJewel);
    }
    EXPECT_EQ(prices, (std::vector<int>{300, 400, 500, 600, 700, 800, 900, 1000, 1000, 1000}));
    Manager().SetBattleState(eBattleState::LOSE);
    // Retry goes back through START, which must put the price back to 200, whatever it had
    // reached.
    Manager().Retry();
    EXPECT_EQ(GameData::Instance().ContinueJewel, 200);
}

TEST_F(BattleManagerTest, ContinuePushesEveryEnemyButTowersBackAndHurtsThem) {
    StartPlaying(kTowerStage);
    StopWaves();
    // The foe keeps its level's other stats but gets 10000 hit points, enough to live through the
    // continue's blow and show its size: 8000 are taken and 2000 remain.
    BattleUnitData sturdy = BattleManager::EnemyBattleData(eUnitName::SKELETONPAWN, 1);
    sturdy.hpMax = 10000;
    Unit& foe = SpawnFoe(eUnitName::SKELETONPAWN, sturdy);
    PlaceAt(foe, 5.0f);
    // The tower came at set-up, before the foe, so it is at the front of the list. The check on
    // its name guards the comparison below.
    Unit* tower = Manager().listSpawnUnitEnemy.front();
    ASSERT_EQ(tower->unitName, eUnitName::COBRATOWER);
    const float towerX = tower->Position().x;
    Manager().scBaseAlliance->Damage(400);
    Manager().SetBattleState(eBattleState::LOSE);
    Manager().SetBattleState(eBattleState::CONTINUE);
    // The base had 600 of its 1000 hit points left; the continue fills it up again.
    EXPECT_EQ(Manager().scBaseAlliance->hp(), 1000);
    // The push carries the foe from 5 to 13, that is 8 away from the player's base. It ends on the
    // first frame at or past the goal, so the position may lie a little beyond 13 but never short
    // of it.
    StepUntil([&] { return !foe.isSkillActKnockBack; }, 90);
    EXPECT_GE(foe.Position().x, 13.0f);
    EXPECT_LT(foe.Position().x, 13.0f + 0.25f);
    EXPECT_EQ(foe.iHp, 2000);
    EXPECT_FLOAT_EQ(tower->Position().x, towerX);
    EXPECT_EQ(tower->iHp, tower->hpMax);
}

TEST_F(BattleManagerTest, RetryClearsTheFieldAndStartsTheStageAgain) {
    StartPlaying(kTowerStage);
    Unit& guard = Summon(eUnitName::GUARD);
    Summon(eUnitName::GUARD);
    // 800 of 1000 hit points leave 200, below the half at which this stage's boss is due, so the
    // blow itself calls it.
    Manager().scBaseEnemy->Damage(800);
    ASSERT_TRUE(Manager().isBossSpawn);
    // The wave's first entry waits 30 s, so 31 s are enough to bring exactly one of its enemies.
    Step(FramesFor(31.0f));
    // Two guards, the tower, the boss at half the hit points and the wave's first enemy.
    ASSERT_EQ(sink.Count("spawn"), 5);
    Manager().SetBattleState(eBattleState::LOSE);
    Manager().Retry();
    // Retry must empty the lists, the count per kind and the boss progress alike. A count left
    // over would eat into GUARD's limit of 3, and a boss flag left set would keep the boss away in
    // the new run. The old guard is still a valid object, because units go back to their pool
    // instead of being destroyed.
    EXPECT_EQ(Manager().battleState, eBattleState::START);
    EXPECT_EQ(Manager().GetSpawnUnitTotalCountAlliance(), 0);
    EXPECT_EQ(Manager().GetUnitSpawnAllianceCount(eUnitName::GUARD), 0);
    EXPECT_TRUE(guard.isUseAble);
    EXPECT_EQ(Manager().scBaseEnemy->hp(), 1000);
    EXPECT_FALSE(Manager().isBossSpawn);
    EXPECT_EQ(Manager().scBaseEnemy->bossCallCount, 0);
    // Only the new tower stands.
    ASSERT_EQ(Manager().GetSpawnUnitTotalCountEnemy(), 1);
    EXPECT_EQ(Manager().listSpawnUnitEnemy[0]->unitName, eUnitName::COBRATOWER);
    StepUntil([this] { return Manager().battleState == eBattleState::PLAY; }, 300);
    // Read only after the second PLAY, since PlayFrame gives the latest one.
    const std::uint64_t play = PlayFrame();
    StepUntil([this] { return Manager().GetSpawnUnitTotalCountEnemy() == 2; }, FramesFor(31.0f));
    // The wave clock must start again from zero: 30 s are 819 frames, less one because the frame
    // in which PLAY began counts too. Time kept from the first run would bring the enemy early.
    EXPECT_NEAR(static_cast<double>(Frame() - play), FramesFor(30.0f) - 1, 1.0);
}

TEST_F(BattleManagerTest, RunningOutOfTimeLosesAndTheBaseFallsBeforeTheLoseScreen) {
    StartPlaying(kQuietStage);
    // The limit is 300 s and one frame adds about 0.037 s (1.1 / 30), so a single step crosses it
    // without playing five minutes.
    Manager().scBattleTimer->deltaBattleTime = 299.99f;
    Step();
    EXPECT_EQ(Manager().battleState, eBattleState::LOSE);
    EXPECT_TRUE(Manager().scBattleTimer->isTimeOverLose);
    EXPECT_EQ(Manager().scBaseAlliance->baseState, eBaseState::FALL);
    // The base falls because time ran out, not from damage, so its hit points are still full. The
    // result must wait for the fall to end, hence none is recorded yet.
    EXPECT_EQ(Manager().scBaseAlliance->hp(), 1000);
    EXPECT_EQ(sink.Count("result"), 0);
    // The fall clip (2 s) ends with the lose screen.
    StepUntil([this] { return sink.Count("result") > 0; }, FramesFor(2.5f));
    ASSERT_EQ(sink.Count("result"), 1);
    EXPECT_EQ(sink.Matching("result")[0].text, "result LOSE 0 0 0");
    EXPECT_EQ(sink.Count("sound BGM_lose"), 1);
}

TEST_F(BattleManagerTest, EndlessModeHasAWideFieldAnEndlessBaseAndEndsInGameOver) {
    StartPlaying(kEndless);
    // World 6 has a field 20 wide instead of 16, so the enemy base stands at 17.3, and it must be
    // of the endless kind. Losing the player's base gives GAMEOVER here, not LOSE.
    EXPECT_TRUE(Manager().isEndlessMode);
    EXPECT_FLOAT_EQ(Manager().mapWidth, 20.0f);
    EXPECT_NE(dynamic_cast<BaseEnemyInfinite*>(Manager().scBaseEnemy), nullptr);
    EXPECT_FLOAT_EQ(Manager().scBaseEnemy->tr->Position().x, 20.0f - 2.7f);
    Manager().scBaseAlliance->Damage(5000);
    EXPECT_EQ(Manager().battleState, eBattleState::GAMEOVER);
}

TEST_F(BattleManagerTest, LeavingAStoryBattleRecordsNothing) {
    RecordingHost host;
    StartPlaying(kPlainStage);
    // The host is set after StartPlaying because the manager it is given to comes with the loaded
    // scene.
    Manager().SetHost(&host);
    Manager().SetBattleState(eBattleState::PAUSE);
    Manager().GotoMainScene();
    // The second call must be ignored: the host may be asked to leave only once, however often the
    // button is pressed.
    Manager().GotoMainScene();
    EXPECT_EQ(host.calls, (std::vector<std::string>{"GAMEEND"}));
    EXPECT_EQ(UserMain::Instance().get_StageStarNum(eDungeonType::NORMAL, kPlainStage), 0);
    // The 0 after the state is the number of stars; a story battle left from the pause earns none.
    EXPECT_EQ(sink.Matching("end").back().text, "end PAUSE 0 200 1000");
}

TEST_F(BattleManagerTest, LeavingAWonBattleRecordsItsStarsOnce) {
    RecordingHost host;
    StartPlaying(kPlainStage);
    Manager().SetHost(&host);
    // The blow takes all 1000 hit points in the first moments of PLAY, so nearly the whole 300 s
    // are left when the stars are counted.
    Manager().scBaseEnemy->Damage(1000);
    ASSERT_EQ(Manager().battleState, eBattleState::WIN);
    Manager().GotoMainSceneWin();
    Manager().GotoMainSceneWin();
    EXPECT_EQ(host.calls, (std::vector<std::string>{"GAMECLEAR result"}));
    // Won with more than 120 s left: three stars.
    EXPECT_EQ(UserMain::Instance().get_StageStarNum(eDungeonType::NORMAL, kPlainStage), 3);
    ASSERT_EQ(sink.Count("end"), 1);
    // The first ten characters are "end WIN 3 ", the state and the stars; the amounts after them
    // are left out of the comparison.
    EXPECT_EQ(sink.Matching("end")[0].text.substr(0, 10), "end WIN 3 ");
}

TEST_F(BattleManagerTest, LeavingEndlessRecordsTheRunsScore) {
    RecordingHost host;
    StartPlaying(kEndless);
    Manager().SetHost(&host);
    // The score is written directly, so no kills have to be played. Unlike a story battle, an
    // endless run left from the pause counts as finished: the host gets GAMECLEAR with the result
    // screen and the score is stored as the best.
    Manager().scBattleTimerEndless->nowScore = 37;
    Manager().SetBattleState(eBattleState::PAUSE);
    Manager().GotoMainScene();
    EXPECT_EQ(host.calls, (std::vector<std::string>{"GAMECLEAR result"}));
    EXPECT_EQ(UserMain::Instance().get_BestScore(eDungeonType::NORMAL), 37);
}

// ---- Pools and spawning ----

TEST_F(BattleManagerTest, SummonsRotateOverFiveLinesEachOnItsOwnLayer) {
    StartPlaying(kQuietStage);
    std::vector<float> ys;
    std::vector<std::string> layers;
    for (int i = 0; i < 6; ++i) {
        Unit& unit = Summon(eUnitName::PEASANT);
        ys.push_back(unit.Position().y);
        layers.push_back(unit.sortGroup->SortingLayerName());
    }
    // The lines lie 0.1 apart from 2.7 down to 2.3, and the sixth unit is back on the first. The
    // height and the sorting layer must move together, or a unit standing in front would be drawn
    // behind another.
    const std::vector<float> expectYs{2.7f, 2.6f, 2.5f, 2.4f, 2.3f, 2.7f};
    for (std::size_t i = 0; i < ys.size(); ++i) EXPECT_NEAR(ys[i], expectYs[i], 1e-5f) << i;
    EXPECT_EQ(layers, (std::vector<std::string>{"SpawnLine_0", "SpawnLine_1", "SpawnLine_2", "SpawnLine_3",
                                                "SpawnLine_4", "SpawnLine_0"}));
    // Six alive at once: five made on demand beside the one made at set-up.
    EXPECT_EQ(Manager().dicUnitAlliancePool[eUnitName::PEASANT].size(), 6u);
    EXPECT_EQ(Manager().GetUnitSpawnAllianceCount(eUnitName::PEASANT), 6);
}

TEST_F(BattleManagerTest, AKindOffTheSpawnLinesAlwaysEntersOnTheLastLine) {
    StartPlaying(kQuietStage);
    Summon(eUnitName::PEASANT);
    Unit& hero = Summon(eUnitName::WARLORD);
    Unit& next = Summon(eUnitName::PEASANT);
    EXPECT_NEAR(hero.Position().y, 2.2f, 1e-5f);
    EXPECT_EQ(hero.sortGroup->SortingLayerName(), "SpawnLine_5");
    // The rotation did not move on for the hero.
    EXPECT_NEAR(next.Position().y, 2.6f, 1e-5f);
    EXPECT_EQ(next.sortGroup->SortingLayerName(), "SpawnLine_1");
}

TEST_F(BattleManagerTest, TheTowerStandsThreeUnitsBeforeTheEnemyBaseAndMovesTheRotationOn) {
    StartPlaying(kTowerStage);
    ASSERT_EQ(Manager().GetSpawnUnitTotalCountEnemy(), 1);
    Unit& tower = *Manager().listSpawnUnitEnemy[0];
    EXPECT_EQ(tower.unitName, eUnitName::COBRATOWER);
    // A level above the first adds 10 hit points to the row's 100, so the level 2 tower has 110.
    EXPECT_EQ(tower.iHp, 100 + (2 - 1) * 10);
    EXPECT_NEAR(tower.Position().x, 13.3f - 3.0f, 1e-5f);
    EXPECT_NEAR(tower.Position().y, 2.7f, 1e-5f);
    EXPECT_EQ(tower.sortGroup->SortingLayerName(), "SpawnLine_0");
    EXPECT_EQ(Manager().spawnIndexEnemy, 1);
    Unit& foe = SpawnFoe(eUnitName::SKELETONPAWN);
    EXPECT_NEAR(foe.Position().y, 2.6f, 1e-5f);
}

TEST_F(BattleManagerTest, EndlessScoresKillsWhenTheirDeathClipEndsAndNotTheRetry) {
    StartPlaying(kEndless);
    StopWaves();
    Unit& mob = SpawnFoe(eUnitName::SKELETONPAWN);
    // The last argument marks the unit as a boss, which is what makes its kill worth 10 instead of
    // 1. The newest unit is at the back of the list.
    Manager().SpawnEnemy(eUnitName::UNDEADKING, BattleManager::EnemyBattleData(eUnitName::UNDEADKING, 1),
                         true);
    Unit& boss = *Manager().listSpawnUnitEnemy.back();
    mob.Damage(1000);
    boss.Damage(1000);
    // Both units are dying but not yet out of play, so nothing is scored. The points come when
    // they return to their pool.
    EXPECT_EQ(Manager().scBattleTimerEndless->nowScore, 0);
    StepUntil([&] { return mob.isUseAble && boss.isUseAble; }, 90);
    EXPECT_EQ(Manager().scBattleTimerEndless->nowScore, 1 + 10);
    // This one is still alive when Retry clears the field. Being removed is not a kill, so the new
    // run must start at 0.
    SpawnFoe(eUnitName::SKELETONPAWN);
    Manager().SetBattleState(eBattleState::GAMEOVER);
    Manager().Retry();
    EXPECT_EQ(Manager().GetSpawnUnitTotalCountEnemy(), 0);
    EXPECT_EQ(Manager().scBattleTimerEndless->nowScore, 0);
}

// ---- Enemy waves ----

TEST_F(BattleManagerTest, StoryWavesSpawnAfterEachEntrysDelayAndLoop) {
    StartPlaying(kPlainStage);
    // Nobody defends the base here, so it is made strong enough to outlast the run; a loss would
    // stop the waves.
    Fortify(*Manager().scBaseAlliance);
    // Long enough for the three entries and the first one again: 9 s are 246 frames, plus 5 to
    // spare. The spawns fall at about frames 54, 55, 192 and 247 after PLAY.
    Step(FramesFor(2.0f + 0.0f + 5.0f + 2.0f) + 5);
    const std::vector<std::uint64_t> frames = EnemySpawnFrames();
    ASSERT_GE(frames.size(), 4u);
    // The first step counts the frame PLAY began in.
    EXPECT_NEAR(static_cast<double>(frames[0]), FramesFor(2.0f) - 1, 1.0);
    // A delay of 0 does not mean the same frame: at most one entry comes per frame, so the second
    // follows exactly one frame later.
    EXPECT_EQ(frames[1], frames[0] + 1);
    EXPECT_NEAR(static_cast<double>(frames[2] - frames[1]), FramesFor(5.0f), 1.0);
    EXPECT_NEAR(static_cast<double>(frames[3] - frames[2]), FramesFor(2.0f), 1.0);
    const std::vector<Event> spawns = sink.Matching("spawn");
    EXPECT_NE(spawns[0].text.find("SKELETONPAWN"), std::string::npos);
    EXPECT_NE(spawns[1].text.find("GOBLINGUARD"), std::string::npos);
}

TEST_F(BattleManagerTest, DifficultyAddsItsLevelsToTheSameWaveRow) {
    StartPlaying(kPlainStage, eDungeonType::HELL);
    ASSERT_EQ(Manager().listEnemyWaveData.size(), 3u);
    // The row's levels are 1, 2 and 3, and HELL adds 10 to each. The spawned enemy shows that the
    // raised level reaches its stats: level 11 gives 100 + 10 x 10 = 200 hit points.
    EXPECT_EQ(Manager().listEnemyWaveData[0].unitLev, 11);
    EXPECT_EQ(Manager().listEnemyWaveData[1].unitLev, 12);
    EXPECT_EQ(Manager().listEnemyWaveData[2].unitLev, 13);
    StepUntil([this] { return Manager().GetSpawnUnitTotalCountEnemy() > 0; }, FramesFor(3.0f));
    EXPECT_EQ(Manager().listSpawnUnitEnemy[0]->hpMax, 100 + 10 * 10);
}

TEST_F(BattleManagerTest, AContinueResumesTheEntryThatWasDueWithTheTimeGathered) {
    StartPlaying(kPlainStage);
    Fortify(*Manager().scBaseAlliance);
    // The first two have come; the third is due 5 s after the second. Lose 1 s before it.
    StepUntil([this] { return EnemySpawnFrames().size() == 2; }, FramesFor(3.0f));
    // 4 s are 110 of the 137 frames that the third entry waits. The 10 s spent in LOSE must add
    // nothing to them, otherwise the enemy would come during the loss or right after the continue.
    Step(FramesFor(4.0f));
    Manager().SetBattleState(eBattleState::LOSE);
    Step(FramesFor(10.0f));
    EXPECT_EQ(EnemySpawnFrames().size(), 2u);
    Manager().SetBattleState(eBattleState::CONTINUE);
    const std::uint64_t resumed = Frame();
    StepUntil([this] { return sink.Count("spawn") >= 3; }, FramesFor(3.0f));
    // What is left of the delay is about 1 s, 28 frames. A clock set back to zero would need 137
    // and run into the limit of 3 s.
    EXPECT_NEAR(static_cast<double>(Frame() - resumed), FramesFor(1.0f), 2.0);
}

// Lost on the very frame an entry came: the time gathered for it is spent, and the next entry (the
// list's first again, 2 s) waits its whole delay after the continue.
TEST_F(BattleManagerTest, AContinueOnTheFrameOfASpawnStartsTheNextEntryFromNothing) {
    StartPlaying(kPlainStage);
    Fortify(*Manager().scBaseAlliance);
    // StepUntil stops on the very frame of the third spawn, and no frame is stepped before the
    // continue, so the loss falls exactly where this case needs it.
    StepUntil([this] { return EnemySpawnFrames().size() == 3; }, FramesFor(10.0f));
    ASSERT_EQ(EnemySpawnFrames().size(), 3u);
    Manager().SetBattleState(eBattleState::LOSE);
    Manager().SetBattleState(eBattleState::CONTINUE);
    const std::uint64_t resumed = Frame();
    StepUntil([this] { return sink.Count("spawn") >= 4; }, FramesFor(3.0f));
    EXPECT_NEAR(static_cast<double>(Frame() - resumed), FramesFor(2.0f), 2.0);
}

TEST_F(BattleManagerTest, EndlessPhasesSpeedUpWithEveryPhaseUpToFive) {
    StartPlaying(kEndless);
    StopWaves();
    // The delay is divided by 1 + 0.5 x phase, up to 5: 2 s become 1.33 in phase 1, 1.0 in phase 2
    // and 0.4 in phase 8. Phase 9 would divide by 5.5 but stays at 0.4. A delay of 0 remains 0.
    const std::vector<std::pair<int, float>> cases{
        {0, 2.0f}, {1, 2.0f / 1.5f}, {2, 1.0f}, {8, 0.4f}, {9, 0.4f}};
    for (const auto& [phase, delay] : cases) {
        Manager().LoadEnemyWaveDataEndless(kPlainStage, phase, 0);
        EXPECT_FLOAT_EQ(Manager().listEnemyWaveData[0].spawnDelay, delay) << phase;
        EXPECT_FLOAT_EQ(Manager().listEnemyWaveData[1].spawnDelay, 0.0f) << phase;
    }
    // Phases count from 0 but are announced from 1, so phase 9 reads WAVE 10.
    EXPECT_EQ(sink.Matching("toast").back().text, "toast WAVE 10");
}

TEST_F(BattleManagerTest, EndlessLevelsRiseEveryLoopButNeverAboveNinetyNine) {
    StartPlaying(kEndless);
    StopWaves();
    // A loop adds 40 levels to the row's 1, giving 41 and 81; the third would give 121 and is held
    // at 99.
    const std::vector<std::pair<int, int>> cases{{0, 1}, {1, 41}, {2, 81}, {3, 99}, {50, 99}};
    for (const auto& [loop, level] : cases) {
        // The result is the index of the stage's boss that ends the phase, and -1 says that the
        // stage has none.
        EXPECT_EQ(Manager().LoadEnemyWaveDataEndless(kPlainStage, 0, loop), -1);
        EXPECT_EQ(Manager().listEnemyWaveData[0].unitLev, level) << loop;
    }
}

TEST_F(BattleManagerTest, AnEndlessPhaseEndsWithItsStagesLastBossOneSecondLater) {
    StartPlaying(kEndless);
    StopWaves();
    // Phase 1 of loop 1. The stage lists two bosses and the answer 1 is the index of the second,
    // which joins the single wave entry as the last of the list.
    const int boss = Manager().LoadEnemyWaveDataEndless(kBossStage, 1, 1);
    ASSERT_EQ(boss, 1);
    ASSERT_EQ(Manager().listEnemyWaveData.size(), 2u);
    EXPECT_EQ(Manager().listEnemyWaveData[1].unitName, eUnitName::UNDEADKING);
    EXPECT_EQ(Manager().listEnemyWaveData[1].unitLev, 5 + 40);
    // The phase's speed shortens only the ordinary entries: 30 s divided by 1.5 are 20 s, while
    // the boss keeps its full second.
    EXPECT_FLOAT_EQ(Manager().listEnemyWaveData[1].spawnDelay, 1.0f);
    EXPECT_FLOAT_EQ(Manager().listEnemyWaveData[0].spawnDelay, 30.0f / 1.5f);
}

TEST_F(BattleManagerTest, EndlessRoutineAnnouncesEveryPhaseAndShortensThePauseEachLoop) {
    StartPlaying(kEndless);
    Fortify(*Manager().scBaseAlliance);
    // Phases: 4161 (2, 0, 5 s) and 4162 (30 s and its boss after 1 s), faster every phase.
    StepUntil([this] { return sink.Count("toast") >= 8; }, 30 * 400);
    const std::vector<Event> toasts = sink.Matching("toast");
    ASSERT_GE(toasts.size(), 8u);
    for (std::size_t i = 0; i < toasts.size(); ++i)
        EXPECT_EQ(toasts[i].text, "toast WAVE " + std::to_string(i + 1));
    // The pause before a phase runs from the last spawn of the one before: 4 s, then 1.5 s less for each
    // loop through the list; the shorter pause is set as the new loop begins, so it first separates the
    // new loop's first and second phases.
    auto pauseBefore = [&](std::size_t phase) {
        // Looks for the last enemy that came strictly before the announcement; one on the same
        // frame already belongs to the new phase.
        std::uint64_t last = 0;
        for (const Event& event : sink.Matching("spawn"))
            if (event.frame < toasts[phase].frame && event.text.find(" ENEMY ") != std::string::npos)
                last = event.frame;
        return static_cast<double>(toasts[phase].frame - last);
    };
    // Indexes count from 0 and a loop has two phases. The 4 s pause (110 frames) stands before
    // indexes 1 and 2, 2.5 s (69 frames) before 3, and 1 s (28 frames) before 5. Before 7 it would
    // be -0.5 s, so it is held at 0.
    EXPECT_NEAR(pauseBefore(1), FramesFor(4.0f), 1.0);
    EXPECT_NEAR(pauseBefore(2), FramesFor(4.0f), 1.0);
    EXPECT_NEAR(pauseBefore(3), FramesFor(2.5f), 1.0);
    EXPECT_NEAR(pauseBefore(5), FramesFor(1.0f), 1.0);
    // Never below 0: the next phase follows at the next frame.
    EXPECT_NEAR(pauseBefore(7), 1.0, 0.5);
    EXPECT_GE(sink.Count("boss"), 1);
    EXPECT_NE(sink.Matching("spawn ").size(), 0u);
    // A phase ends with its stage's last boss, spawned as a boss; the stage's first boss never comes.
    int kings = 0;
    for (const Event& event : sink.Matching("spawn")) {
        EXPECT_EQ(event.text.find("GOBLINGUARDBIG"), std::string::npos) << event.text;
        if (event.text.find("UNDEADKING boss=1") != std::string::npos) ++kings;
    }
    // The boss announcements and the bosses put into play must match one to one; a boss spawned as
    // an ordinary enemy would lack "boss=1" and break the equality.
    EXPECT_EQ(kings, sink.Count("boss"));
}

TEST_F(BattleManagerTest, ABossArrivalPushesEveryAllyBackSevenUnitsWithoutHurt) {
    StartPlaying(kBossStage);
    StopWaves();
    Unit& a = Summon(eUnitName::PEASANT);
    Unit& b = Summon(eUnitName::GUARD);
    PlaceAt(a, 9.0f);
    PlaceAt(b, 8.0f);
    Manager().SpawnBoss(0);
    EXPECT_EQ(a.unitState, eUnitState::KNOCKBACK);
    EXPECT_EQ(sink.Count("boss 0 GOBLINGUARDBIG"), 1);
    EXPECT_EQ(sink.Count("sound Summons_boss"), 1);
    // The push is over on the first frame at or past 7 units. At 6 a second and time scale 1.1 one
    // frame covers 0.22, so the unit that began at 9 ends between 1.78 and 2, within the 0.25
    // allowed below.
    StepUntil([&] { return !a.isSkillActKnockBack && !b.isSkillActKnockBack; }, 90);
    EXPECT_LE(a.Position().x, 2.0f);
    EXPECT_GT(a.Position().x, 2.0f - 0.25f);
    EXPECT_LE(b.Position().x, 1.0f);
    EXPECT_EQ(a.iHp, a.hpMax);
    EXPECT_EQ(b.iHp, b.hpMax);
    // The stage has two bosses, so the flag turns true only with the second.
    EXPECT_FALSE(Manager().isBossSpawn);
    Manager().SpawnBoss(1);
    EXPECT_TRUE(Manager().isBossSpawn);
}

// ---- Steady state ----

TEST_F(BattleManagerTest, ARunningBattleAllocatesNothingPerFrame) {
    // The recording sink builds a string per report and would itself allocate, so this one, which
    // only counts, takes its place once the battle is in PLAY.
    CountingSink counts;
    Json player = DefaultPlayer();
    player["rechargeLev"] = 2;
    StartPlaying(kPlainStage, eDungeonType::NORMAL, player);
    Manager().SetEventSink(&counts);
    // Neither base may fall, or the battle would end and the frames after it would prove nothing.
    Fortify(*Manager().scBaseAlliance);
    Fortify(*Manager().scBaseEnemy);
    // A player who keeps six peasants on the field: every death is answered by a summon, so the field
    // keeps fighting while no pool needs to grow.
    auto play = [this](int frames) {
        for (int i = 0; i < frames; ++i) {
            // The first button belongs to PEASANT, the first unit of the party. A summon refused
            // for want of energy or during the cool-down is simply tried again on the next frame,
            // because the count is still below six.
            if (Manager().GetSpawnUnitTotalCountAlliance() < 6) Manager().listScBtnSummon[0]->OnBtnSummon(2);
            Step();
        }
    };
    // A warm-up of 2700 frames lets pools and lists grow to the size this battle needs.
    // Allocations are counted only from the scope below, so that growth is not held against the
    // steady state.
    play(30 * 90);
    const int spawnsBefore = counts.spawns;
    const int deathsBefore = counts.deaths;
    lhtest::AllocScope scope;
    // Up to 240 s of play: the story countdown (300 s of scaled time) has not run out.
    play(30 * 150);
    EXPECT_EQ(scope.Count(), 0u);
    // And it was a battle: units came, fought and died meanwhile.
    EXPECT_GT(counts.spawns - spawnsBefore, 40);
    EXPECT_GT(counts.deaths - deathsBefore, 40);
    // The battle must still be running at the end; a finished one would allocate nothing for the
    // wrong reason.
    EXPECT_EQ(Manager().battleState, eBattleState::PLAY);
}

// ---- Table rows the battle cannot play ----

struct BadRowCase {
    // The name labels the case. The six texts after it go to AddStage in the same order, the first
    // three for the stage row and the others for the wave row.
    const char* name;
    const char* boss;
    const char* bossLv;
    const char* bossPer;
    const char* names;
    const char* levels;
    const char* delays;
    // The place and cause that the DataError must give. The reason has to contain this text but
    // may say more.
    const char* file;
    const char* key;
    const char* reason;
};

class BattleManagerBadRowTest : public BattleManagerTest, public ::testing::WithParamInterface<BadRowCase> {};

// Each stops the battle before it begins with the file, row and column to mend, instead of losing a boss
// or reading past the end of a list.
TEST_P(BattleManagerBadRowTest, AStageRowTheBattleCannotPlayIsADataErrorNamingItsPlace) {
    const BadRowCase& c = GetParam();
    constexpr int kBadStage = 4170;
    // The row is added before the battle is started, because the tables are read and checked while
    // the battle is set up.
    AddStage(kBadStage, c.boss, c.bossLv, c.bossPer, c.names, c.levels, c.delays);
    try {
        StartBattle(kBadStage);
        // Reached only if nothing was thrown; without it a row accepted by mistake would let the
        // test pass.
        FAIL() << "the battle began";
    } catch (const DataError& e) {
        EXPECT_EQ(e.file(), c.file);
        // The row key follows from the table that is at fault. One side is made a std::string
        // because comparing two char pointers would compare addresses, not letters.
        EXPECT_EQ(e.rowKey(),
                  c.file == std::string("JsonData/StageTableData") ? "StageIndex 4170" : "WaveIndex 4170");
        EXPECT_EQ(e.key(), c.key);
        EXPECT_NE(e.reason().find(c.reason), std::string::npos) << e.reason();
    }
}

// The first four cases break the boss columns, where item numbers count from 0 and both 100 and -5
// lie outside the range. A threshold of 0 is accepted: the fixture's tower stage uses it for half
// the hit points. The last two have NONE as boss, so only the wave lists can be the cause.
INSTANTIATE_TEST_SUITE_P(
    Cases, BattleManagerBadRowTest,
    ::testing::Values(
        BadRowCase{"bossLevelMissing", "GOBLINGUARDBIG,UNDEADKING", "3", "70,30", "SKELETONPAWN", "1", "2",
                   "JsonData/StageTableData", "BossLv", "1 levels for 2 bosses"},
        BadRowCase{"bossThresholdMissing", "GOBLINGUARDBIG,UNDEADKING", "3,5", "70", "SKELETONPAWN", "1", "2",
                   "JsonData/StageTableData", "BossSpawnPerHp", "1 thresholds for 2 bosses"},
        BadRowCase{"bossAtFullHitPoints", "GOBLINGUARDBIG,UNDEADKING", "3,5", "70,100", "SKELETONPAWN", "1",
                   "2", "JsonData/StageTableData", "BossSpawnPerHp", "item 1 is 100"},
        BadRowCase{"negativeThreshold", "GOBLINGUARDBIG", "3", "-5", "SKELETONPAWN", "1", "2",
                   "JsonData/StageTableData", "BossSpawnPerHp", "item 0 is -5"},
        BadRowCase{"waveLevelMissing", "NONE", "0", "0", "SKELETONPAWN,GOBLINGUARD", "1", "2,0",
                   "JsonData/WaveTableData", "MonLev", "1 levels for 2 enemies"},
        BadRowCase{"waveDelayMissing", "NONE", "0", "0", "SKELETONPAWN,GOBLINGUARD", "1,2", "2",
                   "JsonData/WaveTableData", "SpawnDelay", "1 delays for 2 enemies"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BattleManagerTest, AStageWithoutBossesIgnoresItsBossColumns) {
    // Only the first boss entry decides; the other columns of a stage without bosses are not read.
    AddStage(4171, "NONE", "0,0", "100", "SKELETONPAWN", "1", "2");
    // With a real boss, both two levels for one entry and a threshold of 100 would be errors; with
    // NONE the battle must start all the same.
    StartBattle(4171);
    EXPECT_EQ(Manager().battleState, eBattleState::START);
    EXPECT_TRUE(Manager().isBossSpawn);
}

struct EndlessRowCase {
    // stageRow tells whether the stage gets a row of its own or only its waves. The levels are not
    // a field because the test gives two of them in each case.
    const char* name;
    bool stageRow;
    const char* boss;
    const char* names;
    const char* delays;
    const char* file;
    const char* key;
    const char* reason;
};

class BattleManagerEndlessRowTest : public BattleManagerTest,
                                    public ::testing::WithParamInterface<EndlessRowCase> {};

TEST_P(BattleManagerEndlessRowTest, AnEndlessPhaseTheBattleCannotPlayIsADataErrorAndChangesNothing) {
    const EndlessRowCase& c = GetParam();
    StartPlaying(kEndless);
    StopWaves();
    constexpr int kBadStage = 4172;
    // Without a stage row only table 3 is filled, so the waves are found and the look-up of the
    // stage is what fails.
    if (c.stageRow) {
        AddStage(kBadStage, c.boss, "1", "0", c.names, "1,1", c.delays);
    } else {
        TableDataManager::Instance().loadData(3, Json::array({Json{{"WaveIndex", kBadStage},
                                                                   {"MonName", c.names},
                                                                   {"MonLev", "1,1"},
                                                                   {"SpawnDelay", c.delays}}}));
    }
    // A copy, not a reference: the list is compared after the failed load and must not be compared
    // with itself.
    const std::vector<WaveData> before = Manager().listEnemyWaveData;
    const int toasts = sink.Count("toast");
    try {
        Manager().LoadEnemyWaveDataEndless(kBadStage, 3, 0);
        FAIL() << "the phase was loaded";
    } catch (const DataError& e) {
        EXPECT_EQ(e.file(), c.file);
        EXPECT_EQ(e.key(), c.key);
        EXPECT_NE(e.reason().find(c.reason), std::string::npos) << e.reason();
    }
    // The phase has to be checked in full before it is announced or put in place. A toast or a
    // changed list would mean that the battle had half moved on to a phase it cannot play.
    EXPECT_EQ(sink.Count("toast"), toasts);
    EXPECT_EQ(Manager().listEnemyWaveData.size(), before.size());
}

// Towers are refused both among the wave's names and as the boss. Where the whole stage row is
// absent there is no column to name, so the key is empty.
INSTANTIATE_TEST_SUITE_P(
    Cases, BattleManagerEndlessRowTest,
    ::testing::Values(EndlessRowCase{"tower", true, "NONE", "SKELETONPAWN,CANNONTOWER", "1,1",
                                     "JsonData/WaveTableData", "MonName",
                                     "CANNONTOWER is not a monster kind"},
                      EndlessRowCase{"towerBoss", true, "FROSTTOWER", "SKELETONPAWN,GOBLINGUARD", "1,1",
                                     "JsonData/StageTableData", "Boss", "FROSTTOWER is not a monster kind"},
                      EndlessRowCase{"noStageRow", false, "NONE", "SKELETONPAWN,GOBLINGUARD", "1,1",
                                     "JsonData/StageTableData", "", "no stage row"},
                      EndlessRowCase{"delayMissing", true, "NONE", "SKELETONPAWN,GOBLINGUARD", "1",
                                     "JsonData/WaveTableData", "SpawnDelay", "1 delays for 2 enemies"}),
    [](const auto& info) { return std::string(info.param.name); });

// A loop number and the level expected for the boss in it.
struct EndlessBossCase {
    int loop;
    int level;
};

class BattleManagerEndlessBossTest : public BattleManagerTest,
                                     public ::testing::WithParamInterface<EndlessBossCase> {};

TEST_P(BattleManagerEndlessBossTest, AnEndlessBossRisesWithTheLoopsButNeverAboveNinetyNine) {
    StartPlaying(kEndless);
    StopWaves();
    // The stage's last boss, UNDEADKING of level 5, 40 levels more per loop.
    const int boss = Manager().LoadEnemyWaveDataEndless(kBossStage, 0, GetParam().loop);
    ASSERT_EQ(boss, 1);
    EXPECT_EQ(Manager().listEnemyWaveData[1].unitLev, GetParam().level);
}

// 5 + 40 x loop gives 5, 45 and 85. Loop 3 would give 125, so it is the first to be held at 99,
// and loop 50 shows that the limit still holds far beyond it.
INSTANTIATE_TEST_SUITE_P(Cases, BattleManagerEndlessBossTest,
                         ::testing::Values(EndlessBossCase{0, 5}, EndlessBossCase{1, 45},
                                           EndlessBossCase{2, 85}, EndlessBossCase{3, 99},
                                           EndlessBossCase{50, 99}));

// ---- Time over, then a continue ----

TEST_F(BattleManagerTest, AWinAfterATimeOverContinueLeavesThePlayersBaseStanding) {
    StartPlaying(kQuietStage);
    Manager().scBattleTimer->deltaBattleTime = 299.99f;
    Step();
    ASSERT_EQ(Manager().battleState, eBattleState::LOSE);
    // Waits until the fall has ended and the lose screen has come, so that the continue starts
    // from a base already down.
    StepUntil([this] { return sink.Count("result") > 0; }, FramesFor(2.5f));
    Manager().SetBattleState(eBattleState::CONTINUE);
    // The continue must take back the time-over mark as well as the state, since the loss it
    // stands for no longer counts.
    EXPECT_FALSE(Manager().scBattleTimer->isTimeOverLose);
    Manager().scBaseEnemy->Damage(1000);
    ASSERT_EQ(Manager().battleState, eBattleState::WIN);
    // Only the enemy base falls, and the win screen comes once, when its fall ends.
    EXPECT_EQ(Manager().scBaseAlliance->baseState, eBaseState::IDLE);
    // 4 s are twice the length of the fall clip, time enough for a second win screen to show up if
    // one were wrongly called.
    Step(FramesFor(4.0f));
    EXPECT_EQ(sink.Count("result WIN"), 1);
    EXPECT_EQ(sink.Count("sound BGM_win"), 1);
}

// ---- Screen shape and background ----

struct ScreenCase {
    // The window's size is the input; match, resolution and inset are what the manager must make
    // of it.
    const char* name;
    int width;
    int height;
    float match;
    eResolutionType resolution;
    float inset;
};

class BattleManagerScreenTest : public BattleManagerTest, public ::testing::WithParamInterface<ScreenCase> {
  protected:
    // The screen is shared by the whole process, so its size is put back before the base class
    // takes the battle down; otherwise later tests would run with this case's shape.
    void TearDown() override {
        engine::Screen::ResetForTests();
        BattleManagerTest::TearDown();
    }
};

TEST_P(BattleManagerScreenTest, TheScreensShapeSetsTheScalerMatchAndInsetsTheBarsOfWideScreens) {
    const ScreenCase& c = GetParam();
    StartBattle(kQuietStage);
    // The battle here has no canvas of its own to measure, so a small one is built and handed to
    // the manager before the resolution is worked out.
    engine::Node& ui = Manager().Owner().CreateChild("Canvas");
    engine::CanvasScaler& scaler = ui.AddComponent<engine::CanvasScaler>();
    Manager().canvasScaler = &scaler;
    std::vector<engine::RectTransform*> bars;
    for (const char* name : {"TopUI", "BotUI"}) {
        engine::RectTransform& bar = ui.CreateChild(name).AddComponent<engine::RectTransform>();
        // Anchored to both sides, a bar's size delta is its width relative to its parent, and 0
        // fills it. The pivot is off centre on purpose: an inset worked out for a pivot of 0.5
        // would move the two edges unequally.
        bar.SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
        bar.SetPivot({0.3f, 1.0f});
        bar.SetSizeDelta({0.0f, 80.0f});
        bar.SetAnchoredPosition({0.0f, -4.0f});
        bars.push_back(&bar);
    }
    Manager().rTrans_TopUI = &bars[0]->Owner();
    Manager().rTrans_BotUI = &bars[1]->Owner();
    engine::Screen::Instance().SetSize(c.width, c.height);
    Manager().BattleChangeResolution();
    EXPECT_FLOAT_EQ(scaler.MatchWidthOrHeight(), c.match);
    EXPECT_EQ(Manager().resolutionType, c.resolution);
    for (const engine::RectTransform* bar : bars) {
        const float x = bar->AnchoredPosition().x;
        const float width = bar->SizeDelta().x;
        const float pivot = bar->Pivot().x;
        // These are the left and right edges measured from the parent's. For an inset of 50 the
        // width becomes -100 and x becomes 20: 20 + 100 x 0.3 = 50 on the left and 20 - 100 x 0.7
        // = -50 on the right.
        EXPECT_NEAR(x - width * pivot, c.inset, 1e-4f);
        EXPECT_NEAR(x + width * (1.0f - pivot), -c.inset, 1e-4f);
        EXPECT_FLOAT_EQ(bar->SizeDelta().y, 80.0f);
        EXPECT_FLOAT_EQ(bar->AnchoredPosition().y, -4.0f);
    }
}

// The cases stand on both sides of the changes in shape. 1000 by 640 is 1.5625 and gets match 0,
// while 1.6 gets 0.8. A ratio of 2.0 is not yet wide, but 2.085 is, and from there on the bars are
// inset.
INSTANTIATE_TEST_SUITE_P(
    Cases, BattleManagerScreenTest,
    ::testing::Values(ScreenCase{"narrow", 1000, 640, 0.0f, eResolutionType::Resolution4_3, 0.0f},
                      ScreenCase{"sixteenTenths", 1024, 640, 0.8f, eResolutionType::Resolution4_3, 0.0f},
                      ScreenCase{"twice", 2000, 1000, 0.8f, eResolutionType::Resolution4_3, 0.0f},
                      ScreenCase{"wideFromItsEdge", 2085, 1000, 0.8f, eResolutionType::Resolution18_9, 50.0f},
                      ScreenCase{"phone", 2340, 1080, 0.8f, eResolutionType::Resolution18_9, 50.0f}),
    [](const auto& info) { return std::string(info.param.name); });

struct BackgroundCase {
    // The sheet is the one whose pictures the stage must show; endless mode, though world 6, uses
    // that of world 5.
    const char* name;
    int stage;
    float mapWidth;
    const char* sheet;
};

class BattleManagerBackgroundTest : public BattleManagerTest,
                                    public ::testing::WithParamInterface<BackgroundCase> {};

TEST_P(BattleManagerBackgroundTest, TheGroundIsTiledOverTheFieldWithTwoUnitsToSpareAtEachEnd) {
    const BackgroundCase& c = GetParam();
    StartBattle(c.stage);
    engine::Node& root = Manager().Owner();
    engine::SpriteRenderer& far = root.CreateChild("BgFar").AddComponent<engine::SpriteRenderer>();
    engine::SpriteRenderer& ground = root.CreateChild("BgGround").AddComponent<engine::SpriteRenderer>();
    // Starts at a place the manager must correct: x has to become -2, while y and z have to stay
    // as the scene set them.
    ground.Owner().SetLocalPosition({7.0f, -1.5f, 3.0f});
    Manager().sprBattleBgFar = &far;
    Manager().sprBattleBgGround = &ground;
    Manager().BattleChangeResolution();
    EXPECT_FLOAT_EQ(Manager().mapWidth, c.mapWidth);
    EXPECT_EQ(ground.Owner().LocalPosition(), (engine::Vec3{-2.0f, -1.5f, 3.0f}));
    // The second value runs along the field: 16 + 4 = 20 for the story stage and 20 + 4 = 24 for
    // endless.
    EXPECT_EQ(ground.Size(), (engine::Vec2{10.24f, c.mapWidth + 4.0f}));
    // Both pictures are the world's own: the first colour of each matches its sheet's.
    const engine::SpriteSheet sheet = engine::SpriteSheet::Load(c.sheet);
    for (const engine::SpriteRenderer* renderer : {&far, &ground}) {
        ASSERT_NE(renderer->GetSprite(), nullptr);
        const std::string& name = renderer->GetSprite()->name;
        const engine::Sprite* expected = nullptr;
        for (const auto& sprite : sheet.Sprites())
            if (sprite->name == name) expected = sprite.get();
        ASSERT_NE(expected, nullptr) << name;
        EXPECT_EQ(renderer->GetSprite()->shapes.front().fill.stops.front().color,
                  expected->shapes.front().fill.stops.front().color)
            << name;
    }
    EXPECT_EQ(far.GetSprite()->name, "far");
    EXPECT_EQ(ground.GetSprite()->name, "ground");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BattleManagerBackgroundTest,
    ::testing::Values(BackgroundCase{"story", kPlainStage, 16.0f, "MultipleSprite/BattleBg/BattleBgWorld_1"},
                      BackgroundCase{"endless", kEndless, 20.0f, "MultipleSprite/BattleBg/BattleBgWorld_5"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- The end of a battle and the music ----

struct FallCase {
    // The state that ends the battle and which of the two bases must fall with it.
    const char* name;
    int stage;
    eBattleState end;
    bool enemyBaseFalls;
};

class BattleManagerFallTest : public BattleManagerTest, public ::testing::WithParamInterface<FallCase> {};

TEST_P(BattleManagerFallTest, TheTowerFallEffectsPlayAtTheFallenBase) {
    const FallCase& c = GetParam();
    StartPlaying(c.stage);
    const Base& fallen = c.enemyBaseFalls ? *Manager().scBaseEnemy : *Manager().scBaseAlliance;
    // Marks where the end begins, so effects from earlier in the battle are not counted.
    const std::size_t before = sink.events.size();
    Manager().SetBattleState(c.end);
    char at[64];
    // The position is written the way the sink writes it, so whole event texts can be compared,
    // including the order: 01 comes before 00.
    std::snprintf(at, sizeof(at), " %g %g", fallen.tr->Position().x, fallen.tr->Position().y);
    std::vector<std::string> towerFalls;
    for (std::size_t i = before; i < sink.events.size(); ++i)
        if (sink.events[i].text.rfind("effect Tower_Die", 0) == 0) towerFalls.push_back(sink.events[i].text);
    EXPECT_EQ(towerFalls, (std::vector<std::string>{std::string("effect Tower_Die_01") + at,
                                                    std::string("effect Tower_Die_00") + at}));
    // The pool also holds controls that are waiting for use; the one not free is the effect now
    // playing at the fallen base.
    ParticleControl* smoke = nullptr;
    for (ParticleControl* control : Manager().dicEffectPool[eEffect::Tower_Die_00])
        if (!control->isUseAble) smoke = control;
    ASSERT_NE(smoke, nullptr);
    EXPECT_FLOAT_EQ(smoke->playTime, 2.2f);
}

INSTANTIATE_TEST_SUITE_P(Cases, BattleManagerFallTest,
                         ::testing::Values(FallCase{"win", kPlainStage, eBattleState::WIN, true},
                                           FallCase{"lose", kPlainStage, eBattleState::LOSE, false},
                                           FallCase{"gameOver", kEndless, eBattleState::GAMEOVER, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BattleManagerTest, EachModePlaysItsOwnMusicAndAContinueTheStagesAgain) {
    // The count for the stage music is still 0 after the endless battle, so the one found later
    // must come from the story battle started in its place. The continue then starts the same
    // music a second time.
    StartBattle(kEndless);
    EXPECT_EQ(sink.Count("sound BGM_Endless"), 1);
    EXPECT_EQ(sink.Count("sound BGM_StageCh1"), 0);
    StartPlaying(kPlainStage);
    EXPECT_EQ(sink.Count("sound BGM_StageCh1"), 1);
    Manager().SetBattleState(eBattleState::LOSE);
    Manager().SetBattleState(eBattleState::CONTINUE);
    EXPECT_EQ(sink.Count("sound BGM_StageCh1"), 2);
}

}  // namespace
}  // namespace battletest
