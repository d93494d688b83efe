/*
 * Reads endless difficulty rows from fixture JSON and checks the list of story stages made from
 * their start and end phase, along with the phases that are refused. Twelve phases make a world,
 * counted from phase 0.
 */
#include "data/EndlessDifficultyTableData.h"

#include <gtest/gtest.h>

#include "TableFixture.h"
#include "data/DataError.h"
#include "data/TableRowReader.h"

namespace {

// The row number is fixed at 0, so that is the row named in the error messages.
EndlessDifficultyTableData Read(const tablefixture::Json& json) {
    TableRowReader row("JsonData/EndlessDifficultyTableData", 0, json);
    return EndlessDifficultyTableData::Read(row);
}

}  // namespace

TEST(EndlessDifficultyTableDataTest, PhasesMapToStoryStages) {
    // Both ends are included, so phases 0 to 13 give 14 stages. Phase 12 starts world 2, where the
    // number jumps from 4172 to 66 * 64 + 1 = 4225.
    const EndlessDifficultyTableData d = Read(tablefixture::EndlessRow("HARD", 0, 13));
    EXPECT_EQ(d.m_eDungeonType, eDungeonType::HARD);
    EXPECT_EQ(d.m_StageIndexList, (std::vector<std::int32_t>{4161, 4162, 4163, 4164, 4165, 4166, 4167, 4168,
                                                             4169, 4170, 4171, 4172, 4225, 4226}));
    // 59 / 12 = 4 gives world 5 and 59 % 12 = 11 gives stage 12: 69 * 64 + 12 = 4428.
    EXPECT_EQ(Read(tablefixture::EndlessRow("HARD", 59, 59)).m_StageIndexList,
              std::vector<std::int32_t>{4428});
    // A start past the end is an empty range, not an error.
    EXPECT_TRUE(Read(tablefixture::EndlessRow("HARD", 5, 4)).m_StageIndexList.empty());
}

TEST(EndlessDifficultyTableDataTest, PhasesOutsideTheStageIndexAreRefused) {
    // A phase past world 63 has no stage index; a huge end phase would also build a huge list.
    EXPECT_NO_THROW(Read(tablefixture::EndlessRow("HELL", 0, EndlessDifficultyTableData::MAX_PHASE)));
    EXPECT_THROW(Read(tablefixture::EndlessRow("HELL", 0, EndlessDifficultyTableData::MAX_PHASE + 1)),
                 DataError);
    EXPECT_THROW(Read(tablefixture::EndlessRow("HELL", -1, 3)), DataError);
    try {
        Read(tablefixture::EndlessRow("HELL", 0, 2147483647));
        ADD_FAILURE() << "no error";
    } catch (const DataError& e) {
        EXPECT_STREQ(
            e.what(),
            "JsonData/EndlessDifficultyTableData: row 0 (endlessDifficulty \"HELL\"): key \"endPhase\": "
            "phase 2147483647 is outside 0 to 755");
    }
}
