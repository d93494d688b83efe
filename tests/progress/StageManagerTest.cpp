/*
 * Plays stage clears and endless runs through StageManager and checks payouts, stars, unlocks,
 * notices and reports to the game service. Win and EndRun put the selection into GameData,
 * initialise the stage, finish it and answer the change in the player's balance. Results are then
 * read from StageManager's fields for the last run, from UserMain for the player, from the store
 * for what was persisted and from PopupSaveQueue for notices. All of these keep their state
 * between calls, so within one test a second clear builds on the first, and many expectations
 * depend on that order.
 */
#include "progress/StageManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/DataError.h"
#include "data/DefineClass.h"
#include "data/GameData.h"
#include "engine/storage/StoreError.h"
#include "progress/UserMain.h"
#include "services/GameService.h"
#include "services/LocalGameService.h"
#include "shell/ui/PopupData.h"
#include "tests/progress/ProgressFixture.h"

namespace {

using lhtest::Json;

class StageManagerTest : public lhtest::ProgressTest {
  protected:
    // The base fixture is set up before StartUp, which starts the player on the fixture's store.
    void SetUp() override {
        ProgressTest::SetUp();
        StartUp();
        GameService::Register(&service);
    }
    // The registered service is a member of this fixture, so the global pointer to it is cleared
    // before the fixture goes away.
    void TearDown() override {
        GameService::Register(nullptr);
        ProgressTest::TearDown();
    }

    UserMain& User() { return UserMain::Instance(); }
    StageManager& Stages() { return StageManager::Instance(); }

    // Wins (difficulty, world, stage) with `secondsLeft` on the timer; answers the coins and jewels paid.
    std::pair<std::int64_t, std::int64_t> Win(eDungeonType difficulty, int world, int stage,
                                              float secondsLeft) {
        // InitStageData receives only the stage and setStageClear only the seconds, so the
        // difficulty can reach StageManager through this selection alone. It has to be set before
        // either call.
        GameData::Instance().SelectedDungeonData.set_Dungeon(difficulty,
                                                             StageData(world, stage).stageIndex());
        // Balances are read before the clear so that the answer is what this clear paid, whatever
        // earlier clears in the same test left behind.
        const std::int64_t coins = User().playerPoint(ePointType::COIN);
        const std::int64_t jewels = User().playerPoint(ePointType::JEWEL);
        Stages().InitStageData(StageData(world, stage).stageIndex());
        Stages().setStageClear(secondsLeft);
        return {User().playerPoint(ePointType::COIN) - coins, User().playerPoint(ePointType::JEWEL) - jewels};
    }
    // Endless mode uses one fixed stage index for each difficulty, so the caller gives no world or
    // stage. Only the change in coins is answered.
    std::int64_t EndRun(eDungeonType difficulty, float seconds, std::int32_t score) {
        GameData::Instance().SelectedDungeonData.set_Dungeon(difficulty, DefineClass::ENDLESS_STAGE_IDX);
        const std::int64_t coins = User().playerPoint(ePointType::COIN);
        Stages().InitStageData(DefineClass::ENDLESS_STAGE_IDX);
        Stages().setEndlessScore(seconds, score);
        return User().playerPoint(ePointType::COIN) - coins;
    }
    // The queue is keyed by the kind of popup, so a kind can appear at most once in the answer.
    std::vector<PopUpUI> Queued() const {
        std::vector<PopUpUI> kinds;
        for (const auto& [kind, data] : GameData::Instance().PopupSaveQueue) kinds.push_back(kind);
        return kinds;
    }

    LocalGameService service;
};

TEST_F(StageManagerTest, StarsCountTheSecondsLeft) {
    // Both limits are inclusive: 120.0 still earns three stars and 119.9 two, 60.0 earns two and
    // 59.9 one. A clear with no time left still earns one star.
    const std::pair<float, int> cases[] = {{300.0f, 3}, {130.0f, 3}, {120.0f, 3}, {119.9f, 2},
                                           {60.0f, 2},  {59.9f, 1},  {0.0f, 1}};
    for (const auto& [seconds, stars] : cases) EXPECT_EQ(StageManager::StarsFor(seconds), stars) << seconds;

    Win(eDungeonType::NORMAL, 1, 1, 119.9f);
    EXPECT_EQ(Stages().stageStarNum, 2);
    // A stage index is 4096 + world x 64 + stage, so world 1 stage 1 is 4096 + 64 + 1 = 4161.
    EXPECT_EQ(User().get_StageStarNum(eDungeonType::NORMAL, 4161), 2);
    EXPECT_EQ(Json::parse(store.GetString("StageStarNum")), Json::parse(R"({"4161":2})"));
    EXPECT_FLOAT_EQ(Stages().clearTime, 119.9f);
}

TEST_F(StageManagerTest, StarRewardsArePaidOnlyForNewStars) {
    // Stage reward 101 and a bonus of half of it (50) on every clear; star rewards 10 coins, 20 jewels,
    // 30 coins.
    EXPECT_EQ(Win(eDungeonType::NORMAL, 1, 1, 90.0f),
              (std::pair<std::int64_t, std::int64_t>{101 + 10 + 50, 20}));
    // The stars held before this clear. Only the rewards above this count, up to the new count,
    // are paid: from 0 to 2 means the first two, 10 coins and 20 jewels.
    EXPECT_EQ(Stages().originStageStarNum, 0);
    EXPECT_EQ(Stages().rewardCoinCount, 101);
    EXPECT_EQ(Stages().coinBoosterCoinCount, 50);
    EXPECT_EQ(Stages().rewardPointType, (std::array<std::string, 3>{"COIN", "JEWEL", "COIN"}));
    // All three star rewards are listed here although only two were paid, so these amounts do not
    // add up to the payout.
    EXPECT_EQ(Stages().rewardPointAmounts, (std::array<std::int32_t, 3>{10, 20, 30}));
    // What was actually paid, by money number: 1 is jewels and 2 is coins, 101 + 10 + 50 = 161.
    EXPECT_EQ(Stages().saveRewardDic, Json::parse(R"({"MoneyList":{"1":20,"2":161}})"));

    // Ten seconds earn one star, fewer than the two already held, so only the stage reward and its
    // bonus are paid: 101 + 50 = 151.
    EXPECT_EQ(Win(eDungeonType::NORMAL, 1, 1, 10.0f), (std::pair<std::int64_t, std::int64_t>{151, 0}));
    EXPECT_EQ(User().get_StageStarNum(eDungeonType::NORMAL, 4161), 2) << "stars never go down";
    EXPECT_EQ(Stages().originStageStarNum, 2);

    // From two stars to three: the third reward, 30 coins, is paid now and the first two are not
    // paid again.
    EXPECT_EQ(Win(eDungeonType::NORMAL, 1, 1, 200.0f),
              (std::pair<std::int64_t, std::int64_t>{101 + 30 + 50, 0}));
    EXPECT_EQ(User().get_StageStarNum(eDungeonType::NORMAL, 4161), 3);
}

TEST_F(StageManagerTest, HardMultipliesRewardsAndKeepsItsOwnStars) {
    // 1.5 x 101 = 151.5: 151 coins and a bonus of 75; the stars pay twice as much.
    EXPECT_EQ(Win(eDungeonType::HARD, 1, 1, 150.0f),
              (std::pair<std::int64_t, std::int64_t>{151 + 20 + 60 + 75, 40}));
    EXPECT_EQ(Stages().rewardPointAmounts, (std::array<std::int32_t, 3>{20, 40, 60}));
    // One star after three: the star rewards fall away, but the multiplied stage reward and its
    // bonus are still paid in full.
    EXPECT_EQ(Win(eDungeonType::HARD, 1, 1, 5.0f), (std::pair<std::int64_t, std::int64_t>{151 + 75, 0}));
    EXPECT_EQ(User().get_StageStarNum(eDungeonType::HARD, 4161), 3);
    EXPECT_EQ(User().get_StageStarNum(eDungeonType::NORMAL, 4161), 0);
    // The stored star key carries the difficulty: HARD lies 4096 above NORMAL, so 4161 becomes
    // 8257. Stage progress keeps the plain index 4161 and separates the difficulties by its
    // argument instead.
    EXPECT_EQ(Json::parse(store.GetString("StageStarNum")), Json::parse(R"({"8257":3})"));
    EXPECT_EQ(User().getStageIndex(eDungeonType::HARD), 4161);
    EXPECT_EQ(User().getStageIndex(eDungeonType::NORMAL), 0);
}

TEST_F(StageManagerTest, DoubleRewardPaysTheLastRewardOnceMore) {
    Win(eDungeonType::NORMAL, 1, 3, 100.0f);
    const std::int64_t coins = User().playerPoint(ePointType::COIN);
    const std::int64_t jewels = User().playerPoint(ePointType::JEWEL);
    // Repeats everything the clear paid, with star rewards and bonus included: 101 + 10 + 50 = 161
    // coins and 20 jewels, not just the stage reward.
    Stages().setDoubleReward();
    EXPECT_EQ(User().playerPoint(ePointType::COIN), coins + 161);
    EXPECT_EQ(User().playerPoint(ePointType::JEWEL), jewels + 20);
}

TEST_F(StageManagerTest, FirstClearsUnlockAndQueueOneNoticeOfEachKind) {
    Win(eDungeonType::NORMAL, 1, 1, 100.0f);
    EXPECT_TRUE(User().getUnlockUnit(eUnitName::GUARD));
    EXPECT_EQ(Json::parse(Deciphered(store, "UserInfo"))["UnlockUnitList"],
              Json::parse(R"(["PEASANT","GUARD"])"));
    // StageList has one entry for each difficulty, NORMAL first, holding the index of the cleared
    // stage.
    EXPECT_EQ(Json::parse(Deciphered(store, "UserInfo"))["StageList"], Json::parse("[4161,0,0]"));
    EXPECT_EQ(Queued(), std::vector<PopUpUI>{PopUpUI::UNLOCKINFOPOP});
    const PopupData& notice = *GameData::Instance().PopupSaveQueue.at(PopUpUI::UNLOCKINFOPOP);
    EXPECT_EQ(notice.m_eBattleSettingType, eBattleSettingType::UNIT);
    EXPECT_EQ(notice.m_sNameText, "GUARD");

    // The snowstorm unlocks too; the queue holds one notice of a kind, so the first one stays.
    Win(eDungeonType::NORMAL, 1, 2, 100.0f);
    EXPECT_TRUE(User().getUnlockSkill(eSkillName::SNOWSTORM));
    EXPECT_EQ(Queued(), std::vector<PopUpUI>{PopUpUI::UNLOCKINFOPOP});

    // A replay unlocks nothing new and queues nothing.
    GameData::Instance().PopupSaveQueue.clear();
    // The queue was emptied by hand just before, because a notice left over from the first clear
    // would hide whether this replay queues another.
    Win(eDungeonType::NORMAL, 1, 1, 100.0f);
    EXPECT_TRUE(Queued().empty());
    // The same stage on HARD has no unlock row.
    Win(eDungeonType::HARD, 1, 1, 100.0f);
    EXPECT_TRUE(Queued().empty());
}

TEST_F(StageManagerTest, TheLastStageOpensTheNextDifficultyAndEndlessMode) {
    EXPECT_EQ(User().get_NowDungeon(), eDungeonType::NORMAL);
    EXPECT_EQ(User().get_NowEndlessDungeon(), eDungeonType::NONE);
    // World 5 stage 12 with a single star: any clear of the last stage opens what follows,
    // whatever its star count.
    Win(eDungeonType::NORMAL, 5, 12, 30.0f);
    EXPECT_EQ(Queued(), std::vector<PopUpUI>{PopUpUI::ENDLESSUNLOCKPOP});
    // The notice carries the difficulty just cleared, since that is the one whose endless mode
    // opens, while the next stage difficulty moves on to HARD.
    EXPECT_EQ(GameData::Instance().PopupSaveQueue.at(PopUpUI::ENDLESSUNLOCKPOP)->m_eDungeonType,
              eDungeonType::NORMAL);
    EXPECT_EQ(User().get_NowDungeon(), eDungeonType::HARD);
    EXPECT_EQ(User().get_NowEndlessDungeon(), eDungeonType::NORMAL);
    EXPECT_EQ(service.Achievements(), std::vector<std::string>{"ClearNormalWorld5"});

    GameData::Instance().PopupSaveQueue.clear();
    Win(eDungeonType::NORMAL, 5, 12, 130.0f);
    EXPECT_TRUE(Queued().empty()) << "only the first clear announces endless mode";

    Win(eDungeonType::HARD, 5, 12, 130.0f);
    EXPECT_EQ(User().get_NowDungeon(), eDungeonType::HELL);
    EXPECT_EQ(User().get_NowEndlessDungeon(), eDungeonType::HARD);
    // The achievement is reported on every clear, replays included, so the NORMAL name stands here
    // twice. The endless notice differs: it comes with the first clear only.
    EXPECT_EQ(service.Achievements(),
              (std::vector<std::string>{"ClearNormalWorld5", "ClearNormalWorld5", "ClearHardWorld5"}));
}

TEST_F(StageManagerTest, AchievementsForTheLastStageOfEachNormalWorld) {
    // Stage 11 is one short of the end of each world, which shows that the achievement depends on
    // the last stage and not on any clear in that world.
    for (int world = 1; world <= 4; ++world) Win(eDungeonType::NORMAL, world, 11, 100.0f);
    EXPECT_TRUE(service.Achievements().empty());
    for (int world = 1; world <= 4; ++world) Win(eDungeonType::NORMAL, world, 12, 100.0f);
    EXPECT_EQ(service.Achievements(), (std::vector<std::string>{"ClearNormalWorld1", "ClearNormalWorld2",
                                                                "ClearNormalWorld3", "ClearNormalWorld4"}));
    Win(eDungeonType::HELL, 5, 12, 100.0f);
    EXPECT_EQ(service.Achievements().back(), "ClearHellWorld5");
}

TEST_F(StageManagerTest, NextStageCrossesIntoTheNextWorld) {
    struct Case {
        std::int32_t cleared;
        std::int32_t next;
    };
    // The table has twelve stages a world: after stage 12 comes stage 1 of the next world; after the last
    // stage of world 5 the offer stays there.
    const Case cases[] = {{0, 4161}, {4161, 4162}, {4172, 4225}, {4236, 4289}, {4427, 4428}, {4428, 4428}};
    for (const Case& c : cases) {
        // The cases share one player, so each starts from the progress the previous one set. The 0
        // case is not written and must therefore come first.
        if (c.cleared != 0) User().setStageIndex(eDungeonType::HELL, c.cleared);
        EXPECT_EQ(User().get_NowStage(eDungeonType::HELL).stageIndex(), c.next) << c.cleared;
    }
    // Progress on HELL does not move the offer on NORMAL.
    EXPECT_EQ(User().get_NowStage(eDungeonType::NORMAL).stageIndex(), 4161);
}

TEST_F(StageManagerTest, EndlessRunsPayCoinsRoundedUp) {
    // 0.3 x 7 = 2.1 -> 3 coins, and half of it, 1.05 -> 2.
    EXPECT_EQ(EndRun(eDungeonType::NORMAL, 95.5f, 7), 5);
    EXPECT_TRUE(Stages().bestRenew);
    EXPECT_EQ(Stages().rewardCoinCount, 3);
    EXPECT_EQ(Stages().coinBoosterCoinCount, 2);
    EXPECT_EQ(Stages().endlessScore, 7);
    EXPECT_FLOAT_EQ(Stages().playTime, 95.5f);
    EXPECT_EQ(User().get_BestScore(eDungeonType::NORMAL), 7);
    EXPECT_EQ(Json::parse(Deciphered(store, "UserInfo"))["BestScore"], Json::parse("[7,0,0]"));
    // The score reaches the service only with a new best, so the lower run and the zero run below
    // leave this list at one entry.
    EXPECT_EQ(service.Scores(), (std::vector<LocalGameService::Score>{{"EndlessNormal", 7}}));

    EXPECT_EQ(EndRun(eDungeonType::NORMAL, 12.0f, 3), 2) << "0.9 -> 1 and 0.45 -> 1";
    EXPECT_FALSE(Stages().bestRenew);
    EXPECT_EQ(User().get_BestScore(eDungeonType::NORMAL), 7);
    EXPECT_EQ(service.Scores().size(), 1u);

    EXPECT_EQ(EndRun(eDungeonType::HARD, 10.0f, 0), 0) << "no score, no coins";
    EXPECT_FALSE(Stages().bestRenew) << "0 against a best of 0 is no new best";
    EXPECT_EQ(service.Scores().size(), 1u);
}

TEST_F(StageManagerTest, AnEndlessBestCanUnlock) {
    // A score of 99 is a new best and is paid, but falls one short of the unlock condition.
    EndRun(eDungeonType::NORMAL, 60.0f, 99);
    EXPECT_FALSE(User().getUnlockUnit(eUnitName::ARCHER)) << "the archer needs a best of 100";
    EXPECT_TRUE(Queued().empty());
    EndRun(eDungeonType::NORMAL, 60.0f, 100);
    EXPECT_TRUE(User().getUnlockUnit(eUnitName::ARCHER));
    EXPECT_EQ(Queued(), std::vector<PopUpUI>{PopUpUI::UNLOCKINFOPOP});
    EXPECT_EQ(GameData::Instance().PopupSaveQueue.at(PopUpUI::UNLOCKINFOPOP)->m_sNameText, "ARCHER");
    EXPECT_EQ(Json::parse(Deciphered(store, "UserInfo"))["UnlockUnitList"],
              Json::parse(R"(["PEASANT","ARCHER"])"));
}

TEST_F(StageManagerTest, AClearThatCannotBeStoredLeavesNoTrace) {
    lhtest::FailingStore failing;
    UserMain::releasePlayerData();
    // The user interface belongs to the player just released, so the new instance has to be given
    // it again before it starts on the failing store.
    UserMain::Instance().setUi(&ui);
    StartUp(failing);
    // Read from the inner store, below the layer that fails, to see what was really kept.
    const auto stored = lhtest::StoreContents(failing.inner);
    const Json record = User().get_AllGameData();
    // Start-up may have raised events of its own; clearing them leaves only those of the clear
    // under test.
    ui.events.clear();

    // The reward is written last: stars, progress and the unlock are written before it fails.
    failing.failKey = StoredKey("UserGoods");
    // 4428 is world 5 stage 12, the clear with the most consequences: stars, progress, the next
    // difficulty, the endless notice and an achievement all have to be held back.
    GameData::Instance().SelectedDungeonData.set_Dungeon(eDungeonType::NORMAL, 4428);
    EXPECT_THROW(Stages().setStageClear(150.0f), engine::StoreError);
    // The writes made before the failure must be undone in the store and in the player's memory
    // alike; if only one were restored, the two would disagree from then on.
    EXPECT_EQ(lhtest::StoreContents(failing.inner), stored);
    EXPECT_EQ(User().get_AllGameData(), record);
    EXPECT_TRUE(Queued().empty()) << "no notice for a clear that was not stored";
    EXPECT_TRUE(service.Achievements().empty());
    EXPECT_TRUE(ui.events.empty());

    failing.failKey.clear();
    // The same clear again, now storable, must count as a first clear. Had the failed attempt left
    // its progress in memory, the endless notice would be missing here.
    Stages().setStageClear(150.0f);
    EXPECT_EQ(User().get_StageStarNum(eDungeonType::NORMAL, 4428), 3);
    EXPECT_EQ(Queued(), std::vector<PopUpUI>{PopUpUI::ENDLESSUNLOCKPOP});
}

TEST_F(StageManagerTest, AStageWithoutRowsIsADataErrorBeforeAnythingIsStored) {
    const auto stored = lhtest::StoreContents(store);
    // Worlds have twelve stages, so stage 13 gives a well-formed index without table rows. The
    // lookup must fail before the first write, since the contents are compared as a whole.
    GameData::Instance().SelectedDungeonData.set_Dungeon(eDungeonType::NORMAL, StageData(1, 13).stageIndex());
    EXPECT_THROW(Stages().setStageClear(100.0f), DataError);
    EXPECT_EQ(lhtest::StoreContents(store), stored);
}

}  // namespace
