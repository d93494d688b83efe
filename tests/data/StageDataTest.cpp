/*
 * Checks the bit arithmetic that packs a stage position into one integer and takes it apart again.
 * The low six bits hold the stage, the next six the world, and the bits from 12 up the difficulty,
 * where plain stage indexes hold 1, the same as NORMAL. Star keys and world keys use the same
 * layout, so they are checked against it as well.
 */
#include "data/StageData.h"

#include <gtest/gtest.h>

#include "data/BITENUM.h"
#include "data/DefineClass.h"

struct UnpackCase {
    std::int32_t stageIndex;
    std::int32_t world;
    std::int32_t stage;
    // The world still in its bit position, that is world * 64, and not the world number.
    std::int32_t worldIndex;
};

TEST(StageDataTest, UnpacksAStageIndex) {
    const UnpackCase cases[] = {
        {4161, 1, 1, 64},     // first story stage
        {4428, 5, 12, 320},   // last story stage
        {4481, 6, 1, 384},    // endless mode
        {0, 0, 0, 0},         // no stage
        {8257, 1, 1, 64},     // HARD bits in the index are ignored
        {12620, 5, 12, 320},  // HELL bits likewise
        {4096 + 63 * 64 + 63, 63, 63, 4032},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stageIndex);
        const StageData s(c.stageIndex);
        EXPECT_EQ(s.worldNum(), c.world);
        EXPECT_EQ(s.stageNum(), c.stage);
        EXPECT_EQ(s.worldIndex(), c.worldIndex);
        // The index comes back as it was given, difficulty bits included. 8257 is 2 * 4096 + 64 +
        // 1 and stays 8257, although world and stage are read without the top part.
        EXPECT_EQ(s.stageIndex(), c.stageIndex);
        // Difficulty bits in the index are not copied to this field, so even 12620, which is 3 *
        // 4096 + 332, leaves it at NONE.
        EXPECT_EQ(s.m_DungeonType, eDungeonType::NONE);
    }
}

TEST(StageDataTest, PacksWorldAndStage) {
    const StageData last(5, 12);
    // The two-argument constructor adds the 4096 itself: 4096 + 5 * 64 + 12 = 4428.
    EXPECT_EQ(last.stageIndex(), DefineClass::MAX_STAGE_IDX);
    EXPECT_EQ(last.worldIndex(), 320);
    EXPECT_EQ(last.worldNum(), 5);
    EXPECT_EQ(last.stageNum(), 12);
    EXPECT_EQ(last.m_DungeonType, eDungeonType::NONE);
    EXPECT_EQ(StageData(1, 1).stageIndex(), 4161);
    EXPECT_EQ(StageData(1, 8).stageIndex(), DefineClass::SHOW_REVIEW_STAGE_IDX);
    EXPECT_EQ(StageData(DefineClass::ENDLESS_WORLD_NUM, 1).stageIndex(), DefineClass::ENDLESS_STAGE_IDX);
}

TEST(StageDataTest, PackingAndUnpackingAgreeOnEveryStoryStage) {
    for (std::int32_t world = 1; world <= DefineClass::ENDLESS_WORLD_NUM; ++world) {
        for (std::int32_t stage = 1; stage <= 12; ++stage) {
            const StageData packed(world, stage);
            // One argument unpacks and two arguments pack, so this compares the two directions.
            // The label printed on failure reads like "5-12".
            EXPECT_EQ(StageData(packed.stageIndex()), packed) << world << "-" << stage;
        }
    }
}

TEST(StageDataTest, StarKeyPutsTheDifficultyAboveTheStage) {
    EXPECT_EQ(StageData::StarKey(4161, eDungeonType::NORMAL), 4161);
    // The difficulty replaces bits 12 and up and is not added to them: 2 * 4096 + 65 = 8257.
    // Adding 2 * 4096 to 4161 would give 12353, which is the HELL key of the same stage.
    EXPECT_EQ(StageData::StarKey(4161, eDungeonType::HARD), 8257);
    EXPECT_EQ(StageData::StarKey(4161, eDungeonType::HELL), 12353);
    EXPECT_EQ(StageData::StarKey(4428, eDungeonType::HELL) >> BITENUM::STGIDX_MOVE_DGNTP,
              EnumToInt(eDungeonType::HELL));
    // Unpacking a star key gives the stage back, whatever the difficulty.
    EXPECT_EQ(StageData(StageData::StarKey(4428, eDungeonType::HARD)).stageNum(), 12);
}

TEST(StageDataTest, WorldKeyOfTheWorldTable) {
    // A world key is difficulty * 4096 + world * 64 with the stage bits at zero: 4096 + 64 = 4160,
    // and for HELL world 6 it is 12288 + 384 = 12672.
    EXPECT_EQ(StageData::WorldKey(eDungeonType::NORMAL, 1), 4160);
    EXPECT_EQ(StageData::WorldKey(eDungeonType::HARD, 5), 8512);
    EXPECT_EQ(StageData::WorldKey(eDungeonType::HELL, 6), 12672);
    EXPECT_EQ(StageData::WorldKey(eDungeonType::NORMAL, 3), StageData(3, 7).worldIndex() + 4096);
}

// These are checked at compile time, so a changed constant stops the build before any test runs.
// 63 is the mask for six bits, matching the shift of 6.
TEST(StageDataTest, BitLayout) {
    static_assert(BITENUM::STGIDX_MOVE_DGNTP == 12);
    static_assert(BITENUM::STGIDX_MOVE_NUM == 6);
    static_assert(BITENUM::STGIDX_BIT_NUM == 63);
    static_assert(BITENUM::ITEMDBTYPE_BIT_SIZE == 5);
    static_assert(BITENUM::PRICETYPE_MOVE_NUM == 5);
    SUCCEED();
}
