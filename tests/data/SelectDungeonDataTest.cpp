/*
 * Follows a dungeon selection through its states: empty, set with difficulty and stage, moved to
 * another stage, and cleared. Difficulty and stage are held separately, so the tests check after a
 * change to one what became of the other.
 */
#include "data/SelectDungeonData.h"

#include <gtest/gtest.h>

namespace {

// With no stage the getters must answer 0 instead of reading the empty optional, so 0 stands for
// "no stage" in callers too. The difficulty is left to the caller, since it may still be set.
void ExpectNoStage(const SelectDungeonData& d) {
    EXPECT_FALSE(d.m_StageData.has_value());
    EXPECT_EQ(d.stageIndex(), 0);
    EXPECT_EQ(d.IDX(), 0);
    EXPECT_EQ(d.get_StageIdx(), 0);
    EXPECT_EQ(d.worldNum(), 0);
    EXPECT_EQ(d.stageNum(), 0);
    EXPECT_EQ(d.worldIndex(), 0);
}

}  // namespace

TEST(SelectDungeonDataTest, NewRecordHasNoStage) {
    const SelectDungeonData d;
    ExpectNoStage(d);
    EXPECT_EQ(d.dungeonType(), eDungeonType::NONE);
}

TEST(SelectDungeonDataTest, SetDungeonSetsDifficultyAndStage) {
    SelectDungeonData d;
    d.set_Dungeon(eDungeonType::HARD, 4428);
    EXPECT_EQ(d.dungeonType(), eDungeonType::HARD);
    EXPECT_EQ(d.stageIndex(), 4428);
    EXPECT_EQ(d.IDX(), 4428);
    EXPECT_EQ(d.get_StageIdx(), 4428);
    // 4428 is 4096 + 5 * 64 + 12, giving world 5, stage 12 and a world index of 5 * 64 = 320.
    EXPECT_EQ(d.worldNum(), 5);
    EXPECT_EQ(d.stageNum(), 12);
    EXPECT_EQ(d.worldIndex(), 320);
}

TEST(SelectDungeonDataTest, ReplacingTheStageKeepsTheDifficulty) {
    SelectDungeonData d;
    d.set_Dungeon(eDungeonType::HELL, 4161);
    // The overload without a difficulty must keep HELL. 4481 - 4096 is 385, or 6 * 64 + 1.
    d.set_Dungeon(4481);
    EXPECT_EQ(d.dungeonType(), eDungeonType::HELL);
    EXPECT_EQ(d.worldNum(), 6);
    EXPECT_EQ(d.stageNum(), 1);
    d.set_DungeonIndex(4170);
    EXPECT_EQ(d.dungeonType(), eDungeonType::HELL);
    EXPECT_EQ(d.stageIndex(), 4170);
    EXPECT_EQ(d.worldNum(), 1);
    EXPECT_EQ(d.stageNum(), 10);
}

TEST(SelectDungeonDataTest, InitDungeonTypeClearsTheStage) {
    SelectDungeonData d;
    d.set_Dungeon(eDungeonType::NORMAL, 4300);
    // Choosing a difficulty drops the stage, so 4300 must not carry over from NORMAL to HARD.
    d.init_DungeonType(eDungeonType::HARD);
    EXPECT_EQ(d.dungeonType(), eDungeonType::HARD);
    ExpectNoStage(d);
}

TEST(SelectDungeonDataTest, ResetClearsDifficultyAndStage) {
    SelectDungeonData d;
    d.set_Dungeon(eDungeonType::HELL, 4428);
    d.reset();
    EXPECT_EQ(d.dungeonType(), eDungeonType::NONE);
    ExpectNoStage(d);
}
