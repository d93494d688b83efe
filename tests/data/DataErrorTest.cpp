/*
 * Checks how a DataError builds its message from a place and a reason, how an outer reader
 * completes the place, and how a loader's message is taken over. The parts of a place that are
 * known come first, joined by colons, and the reason comes last.
 */
#include "data/DataError.h"

#include <gtest/gtest.h>

TEST(DataErrorTest, MessageNamesWhatIsKnownOfThePlace) {
    const struct {
        DataError::Where where;
        const char* message;
    } cases[] = {
        {{"JsonData/UnitTableData", 3, "name \"ARCHER\"", "cost"},
         "JsonData/UnitTableData: row 3 (name \"ARCHER\"): key \"cost\": bad"},
        {{"JsonData/UnitTableData", 0, "", "name"}, "JsonData/UnitTableData: row 0: key \"name\": bad"},
        {{"JsonData/UnitTableData", std::nullopt, "", ""}, "JsonData/UnitTableData: bad"},
        {{"", std::nullopt, "", "BonusAbility"}, "key \"BonusAbility\": bad"},
        {{}, "bad"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_STREQ(DataError(c.where, "bad").what(), c.message);
    }
}

TEST(DataErrorTest, InAddsTheOuterPlaceWithoutOverwriting) {
    // A reader of one member knows the key; the code that reads the whole record knows the rest.
    const DataError inner(DataError::Where{"", std::nullopt, "", "BonusAbility"}, "expected three names");
    // The inner error lacks file, row and label, so these are filled in. It already has a key, so
    // "ignored" is dropped.
    const DataError outer = inner.In({"UnitList", 2, "UnitName \"GUARD\"", "ignored"});
    EXPECT_STREQ(outer.what(),
                 "UnitList: row 2 (UnitName \"GUARD\"): key \"BonusAbility\": expected three names");
    EXPECT_EQ(outer.reason(), "expected three names");
    EXPECT_EQ(outer.row(), 2u);
}

TEST(DataErrorTest, ResourceMessagesKeepTheLoadersWordsOnce) {
    // The loader's text repeats the resource name in quotes. Since the name already leads the
    // message, the quoted one is cut out and the rest is kept.
    const DataError e = DataError::OfResource(
        "JsonData/BaseTableData",
        "malformed JSON in resource 'JsonData/BaseTableData' (file /r/B.json) at line 2, column 5: x");
    EXPECT_STREQ(
        e.what(),
        "JsonData/BaseTableData: malformed JSON in resource (file /r/B.json) at line 2, column 5: x");
    EXPECT_EQ(e.file(), "JsonData/BaseTableData");
}
