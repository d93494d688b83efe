/*
 * Loads small JSON tables built in memory into a TableDataManager by numeric table id, then checks
 * the lookups and the exact text of data errors. Lookups come in two kinds: those that return a
 * reference fall back to a default row or throw, and those that return a pointer answer null.
 * Loads into one table add up, and a load that fails must leave the table as it was. A few tests
 * go through the shared Instance(), which is emptied after each test so that no rows reach the
 * next one.
 */
#include "data/TableDataManager.h"

#include <gtest/gtest.h>

#include "TableFixture.h"
#include "data/DataError.h"
#include "data/DefineClass.h"

namespace {

using tablefixture::Json;
namespace tf = tablefixture;

class TableDataManagerTest : public ::testing::Test {
  protected:
    // Empties the shared instance, which outlives the fixture. GoogleTest runs this after a failed
    // ASSERT too, so a test that stops early leaves no rows behind.
    void TearDown() override { TableDataManager::releaseTableData(); }

    // GoogleTest builds a new fixture per test, so this manager starts without rows. It is
    // separate from the one Instance() returns.
    TableDataManager tables;
};

// Returns the message of the DataError that a load raises. The manager is local, so rows from one
// case cannot cause duplicate errors in the next. Exceptions of other types pass through and fail
// the test.
std::string LoadError(int tableId, const Json& rows) {
    TableDataManager tables;
    try {
        tables.loadData(tableId, rows);
    } catch (const DataError& e) {
        return e.what();
    }
    // A load that wrongly succeeds gives a text that matches no expected message, so the
    // comparison fails and shows the reason.
    return "no error";
}

// Takes the row by value, so a shared base row stays intact while cases derive broken variants
// from it. The key is replaced if present and added if not.
Json With(Json row, const char* key, Json value) {
    row[key] = std::move(value);
    return row;
}

Json Without(Json row, const char* key) {
    row.erase(key);
    return row;
}

}  // namespace

TEST_F(TableDataManagerTest, DictionariesEnumerateInFileOrder) {
    // The unit indexes 513, 0, 4 are deliberately unsorted: ordering by index would give NONE,
    // ARCHER, MUMMY and fail the comparison below.
    tables.loadData(
        0, Json::array({tf::UnitRow("MUMMY", 513), tf::UnitRow("NONE", 0), tf::UnitRow("ARCHER", 4)}));
    std::vector<eUnitName> order;
    for (const auto& [name, row] : tables.DicUnitTable()) order.push_back(name);
    EXPECT_EQ(order, (std::vector{eUnitName::MUMMY, eUnitName::NONE, eUnitName::ARCHER}));
    EXPECT_EQ(tables.get_UnitTable(eUnitName::ARCHER).m_nUnitIdx, 4);
}

TEST_F(TableDataManagerTest, FallbackLookups) {
    // Each of these tables gets a NONE row plus one real row, so a lookup can show both outcomes:
    // a direct hit and a fall back to NONE.
    tables.loadData(0, Json::array({tf::UnitRow("NONE", 0), tf::UnitRow("ARCHER", 4)}));
    tables.loadData(6, Json::array({tf::SkillRow("NONE", 0), tf::SkillRow("WHIRLWIND", 1)}));
    tables.loadData(9, Json::array({tf::DifficultyRow("NONE"), tf::DifficultyRow("NORMAL")}));
    tables.loadData(10, Json::array({tf::EndlessRow("NONE", 0, 1), tf::EndlessRow("HARD", 2, 3)}));
    tables.loadData(
        8, Json::array({tf::UnlockRow("NONE", 4161, "ETC", "x"), tf::UnlockRow("NORMAL", 4162, "ETC", "y")}));

    EXPECT_EQ(tables.get_UnitTable(eUnitName::MUMMY).m_eUnitName, eUnitName::NONE);
    EXPECT_EQ(tables.get_SkillTableData(eSkillName::LIGHTNING).m_eSkillName, eSkillName::NONE);
    EXPECT_EQ(tables.get_SkillTableData(eSkillName::WHIRLWIND).m_eSkillName, eSkillName::WHIRLWIND);
    EXPECT_EQ(tables.get_DifficultyTableData(eDungeonType::HELL).m_eDungeonType, eDungeonType::NONE);
    EXPECT_EQ(tables.get_DifficultyTableData(eDungeonType::NORMAL).m_eDungeonType, eDungeonType::NORMAL);
    // NORMAL has no row here, so the end phase 1 comes from the NONE row; HARD finds its own row
    // and gives 3.
    EXPECT_EQ(tables.get_EndlessDifficultyTableData(eDungeonType::NORMAL).m_nEndPhase, 1);
    EXPECT_EQ(tables.get_EndlessDifficultyTableData(eDungeonType::HARD).m_nEndPhase, 3);
    // For unlock rows the fallback is a whole list: HELL gets the list filed under NONE, whose
    // first row is "x".
    EXPECT_EQ(tables.get_UnlockTableDataList(eDungeonType::HELL).front()->m_sName, "x");
    EXPECT_EQ(tables.get_UnlockTableDataList(eDungeonType::NORMAL).front()->m_sName, "y");
}

TEST_F(TableDataManagerTest, MissingFallbackRowIsADataError) {
    tables.loadData(0, Json::array({tf::UnitRow("ARCHER", 4)}));
    try {
        tables.get_UnitTable(eUnitName::MUMMY);
        // Reached only if the lookup returned. Without it a lookup that stopped throwing would
        // pass the test unnoticed.
        ADD_FAILURE() << "no error";
    } catch (const DataError& e) {
        EXPECT_STREQ(e.what(),
                     "JsonData/UnitTableData: no row for eUnitName::MUMMY and no NONE row to fall back to");
    }
    // The remaining tables are empty at this point. These lookups return references, so they have
    // no way to answer "no row" other than by throwing.
    EXPECT_THROW(tables.get_SkillTableData(eSkillName::WHIRLWIND), DataError);
    EXPECT_THROW(tables.get_DifficultyTableData(eDungeonType::HARD), DataError);
    EXPECT_THROW(tables.get_EndlessDifficultyTableData(eDungeonType::HARD), DataError);
    EXPECT_THROW(tables.get_UnlockTableDataList(eDungeonType::HARD), DataError);
    EXPECT_THROW(tables.get_DairyBonusTableData(3), DataError);
    EXPECT_THROW(tables.get_WaveTableData(eDungeonType::NORMAL, 4161), DataError);
}

// These lookups return pointers, and null means that there is no such row. Callers have to test
// the result before using it, both for a table that was not loaded and for a key missing from a
// loaded one.
TEST_F(TableDataManagerTest, LookupsWithoutFallbackAnswerNothing) {
    EXPECT_EQ(tables.get_WorldTableData(64 + 4096), nullptr);
    EXPECT_EQ(tables.get_StageTableData(4161), nullptr);
    EXPECT_EQ(tables.get_BaseTableData(1), nullptr);
    EXPECT_EQ(tables.get_RechargeTableData(1), nullptr);
    EXPECT_EQ(tables.get_PriceTableData(33), nullptr);
    EXPECT_EQ(tables.get_UnlockUnitTableData(eUnitName::GUARD), nullptr);
    EXPECT_EQ(tables.get_UnlockSkillTableData(eSkillName::SNOWSTORM), nullptr);
    EXPECT_EQ(tables.get_BonusAbilityTableData(eBonusAbility::BOMB), nullptr);
    EXPECT_EQ(tables.get_UnlockTableData(eDungeonType::NORMAL, 4161), nullptr);
    EXPECT_EQ(tables.CoinJewelShopRewardData(), nullptr);

    tables.loadData(4, Json::array({tf::BaseRow(1)}));
    tables.loadData(5, Json::array({tf::RechargeRow(1)}));
    tables.loadData(7, Json::array({tf::PriceRow(33)}));
    EXPECT_EQ(tables.get_BaseTableData(1)->m_nBaseHp, 1250);
    // The table now has a row, but 2 is not its key, and no other row may stand in for it.
    EXPECT_EQ(tables.get_BaseTableData(2), nullptr);
    EXPECT_EQ(tables.get_RechargeTableData(1)->m_eUpgradePriceType, ePointType::JEWEL);
    EXPECT_EQ(tables.get_PriceTableData(33)->m_nBasePrice, 133);
}

TEST_F(TableDataManagerTest, WorldRowsUnpackTheirIndex) {
    // The keys combine difficulty and world: 2 * 4096 + 3 * 64 = 8384 is HARD world 3, and 4096 +
    // 64 = 4160 is NORMAL world 1.
    tables.loadData(1, Json::array({tf::WorldRow(2 * 4096 + 3 * 64), tf::WorldRow(1 * 4096 + 1 * 64)}));
    const WorldTableData* hard3 = tables.get_WorldTableData(eDungeonType::HARD, 3);
    ASSERT_NE(hard3, nullptr);
    EXPECT_EQ(hard3->m_nWorldIndex, 8384);
    EXPECT_EQ(hard3->m_eDungeonType, eDungeonType::HARD);
    EXPECT_EQ(hard3->m_nWorldNum, 3);
    EXPECT_EQ(hard3->m_nSubDgnType, 0);
    // World 3 exists under HARD only; the NORMAL key would be 4096 + 192 = 4288, which no row has.
    EXPECT_EQ(tables.get_WorldTableData(eDungeonType::NORMAL, 3), nullptr);
    // Compares addresses, so both overloads must return the same stored row and not copies of it.
    EXPECT_EQ(tables.get_WorldTableData(4160), tables.get_WorldTableData(eDungeonType::NORMAL, 1));
}

TEST_F(TableDataManagerTest, WorldStageListSkipsEndlessRows) {
    // 4162 and 4161 are stages 2 and 1 of world 1, 4225 is 4096 + 2 * 64 + 1 and so world 2, and
    // 4481 would unpack to world 6, stage 1.
    tables.loadData(2, Json::array({tf::StageRow(4162), tf::StageRow(4225), tf::StageRow(4161),
                                    Json{{"StageIndex", 4481}}}));
    // The list keeps file order, so 4162 comes before 4161.
    EXPECT_EQ(tables.get_WorldStageList(1), (std::vector<std::int32_t>{4162, 4161}));
    EXPECT_EQ(tables.get_WorldStageList(2), std::vector<std::int32_t>{4225});
    // The endless row has no stage position and therefore joins no world's list, although it can
    // still be found by its index below.
    EXPECT_TRUE(tables.get_WorldStageList(6).empty());
    ASSERT_NE(tables.get_StageTableData(4481), nullptr);
    EXPECT_FALSE(tables.get_StageTableData(4481)->m_StageData.has_value());
}

TEST_F(TableDataManagerTest, WaveFilesLoadAdditivelyIntoOneTable) {
    // The third argument is the name used in error messages. It lets several files share table id
    // 3 and still be told apart when one of them is wrong.
    tables.loadData(3, Json::array({tf::WaveRow(4161), tf::WaveRow(4162)}), "JsonData/WaveTableData0");
    tables.loadData(3, Json::array({tf::WaveRow(4225)}), "JsonData/WaveTableData1");
    EXPECT_EQ(tables.DicWaveTable().size(), 3u);
    // No loaded wave index has HELL in its difficulty bits, 4225 / 4096 being 1, yet a HELL lookup
    // still has to find a row.
    EXPECT_EQ(tables.get_WaveTableData(eDungeonType::HELL, 4225).m_nMonLev,
              (std::vector<std::int32_t>{1, 2}));
    EXPECT_EQ(tables.get_WaveTableData(eDungeonType::NORMAL, 4161).m_fSpawnDelay,
              (std::vector<float>{1.5f, 2.0f}));
    try {
        // 4162 was loaded from the first file, so the duplicate check has to span files. The row
        // number in the message is zero-based and counts within the failing file.
        tables.loadData(3, Json::array({tf::WaveRow(4300), tf::WaveRow(4162)}), "JsonData/WaveTableData2");
        ADD_FAILURE() << "no error";
    } catch (const DataError& e) {
        EXPECT_STREQ(e.what(),
                     "JsonData/WaveTableData2: row 1 (WaveIndex 4162): key \"WaveIndex\": another row "
                     "already has this value");
    }
    // The failed file added nothing, not even its good first row.
    EXPECT_EQ(tables.DicWaveTable().size(), 3u);
    EXPECT_EQ(tables.DicWaveTable().Find(4300), nullptr);
}

TEST_F(TableDataManagerTest, DrawRateListAccumulatesRates) {
    tables.loadData(11, Json::array({tf::BonusAbilityRow("ATK_UP_1", 10), tf::BonusAbilityRow("ATK_UP_2", 20),
                                     tf::BonusAbilityRow("ATK_UP_3", 30)}));
    // The list starts at 0 and adds each rate in turn: 0, 10, 10 + 20 = 30, 30 + 30 = 60. It has
    // one entry more than there are rows, and the gap between entries i and i + 1 is the rate of
    // row i.
    EXPECT_EQ(tables.DrawRateList(), (std::vector<std::int32_t>{0, 10, 30, 60}));
    EXPECT_EQ(tables.get_DrawRate(3), 60);
    // Three rows make positions 0 to 3 valid. Positions outside that range throw instead of
    // reading past the list.
    EXPECT_THROW(tables.get_DrawRate(4), DataError);
    EXPECT_THROW(tables.get_DrawRate(-1), DataError);
    EXPECT_FLOAT_EQ(tables.get_BonusAbilityTableData(eBonusAbility::ATK_UP_2)->m_fAbilityValue3, 10.0f);
}

TEST_F(TableDataManagerTest, DrawWeightsMustStayInRange) {
    // The first row alone reaches the largest 32-bit value and is accepted; adding 1 more goes
    // over it, so the error names row 1. The sum has to be checked before it is stored in 32 bits,
    // or it would wrap.
    EXPECT_EQ(LoadError(11, Json::array({tf::BonusAbilityRow("ATK_UP_1", 2147483647),
                                         tf::BonusAbilityRow("ATK_UP_2", 1)})),
              "JsonData/BonusAbilityTableData: row 1 (abilityType \"ATK_UP_2\"): key \"rate\": the draw "
              "weights add up to "
              "more than 2147483647");
    tables.loadData(11, Json::array({tf::BonusAbilityRow("ATK_UP_1", 5)}));
    // The limit applies to the running total over several loads: 5 is already there, so this rate
    // would exceed it although it fits by itself.
    EXPECT_THROW(tables.loadData(11, Json::array({tf::BonusAbilityRow("HP_UP_1", 2147483647)})), DataError);
    // The rejected load must not leave a partial sum behind.
    EXPECT_EQ(tables.DrawRateList(), (std::vector<std::int32_t>{0, 5}));
}

TEST_F(TableDataManagerTest, DailyBonusLookups) {
    // The first argument is the row's index and the second its set, so sets 1 and 2 alternate.
    tables.loadData(12, Json::array({tf::DairyBonusRow(1, 1), tf::DairyBonusRow(2, 2),
                                     tf::DairyBonusRow(3, 1), tf::DairyBonusRow(4, 2)}));
    EXPECT_EQ(tables.get_DairyBonusSetNum(2), 2);
    // An unknown index is answered with set 1, and the row lookup below likewise answers 99 with
    // row 1 instead of throwing.
    EXPECT_EQ(tables.get_DairyBonusSetNum(99), 1);
    EXPECT_EQ(tables.get_DairyBonusTableData(4).m_nIndex, 4);
    EXPECT_EQ(tables.get_DairyBonusTableData(99).m_nIndex, 1);
    std::vector<std::int32_t> set2;
    for (const DairyBonusTableData* day : tables.get_DairyBonusList(2)) set2.push_back(day->m_nIndex);
    EXPECT_EQ(set2, (std::vector<std::int32_t>{2, 4}));
    // An unknown set gives an empty list. The fallback for unknown indexes does not extend to
    // sets.
    EXPECT_TRUE(tables.get_DairyBonusList(3).empty());
    EXPECT_EQ(tables.get_DairyBonusDic().size(), 4u);
}

TEST_F(TableDataManagerTest, UnlockRowsByDifficultyUnitAndSkill) {
    // GUARD appears twice, once as UNIT and once as UNIT_HERO. That is not a duplicate, because
    // only the UNIT row enters the lookup by unit.
    tables.loadData(8, Json::array({tf::UnlockRow("NORMAL", 4161, "UNIT", "GUARD"),
                                    tf::UnlockRow("HARD", 4161, "SKILL", "SNOWSTORM"),
                                    tf::UnlockRow("NORMAL", 4162, "UNIT_HERO", "GUARD"),
                                    tf::UnlockRow("NORMAL", 4161, "ETC", "Second")}));
    const auto& normal = tables.get_UnlockTableDataList(eDungeonType::NORMAL);
    // Stops the test here if the list is short, since the next line indexes into it.
    ASSERT_EQ(normal.size(), 3u);
    EXPECT_EQ(normal[1]->m_eBattleSettingType, eBattleSettingType::UNIT_HERO);
    // Two NORMAL rows share stage 4161, and the first in file order is returned: GUARD and not
    // "Second".
    EXPECT_EQ(tables.get_UnlockTableData(eDungeonType::NORMAL, 4161)->m_sName, "GUARD");
    EXPECT_EQ(tables.get_UnlockTableData(eDungeonType::HARD, 4161)->m_sName, "SNOWSTORM");
    EXPECT_EQ(tables.get_UnlockTableData(eDungeonType::HELL, 4161), nullptr);
    // Stage 4162 has an unlock row under NORMAL, but a lookup for HARD must not borrow it.
    EXPECT_EQ(tables.get_UnlockTableData(eDungeonType::HARD, 4162), nullptr);
    // The stage is 4161 from the UNIT row, not 4162 from the UNIT_HERO row of the same name.
    EXPECT_EQ(tables.get_UnlockUnitTableData(eUnitName::GUARD)->m_nStageIndex, 4161);
    EXPECT_EQ(tables.get_UnlockSkillTableData(eSkillName::SNOWSTORM)->m_eDungeonType, eDungeonType::HARD);
    EXPECT_EQ(tables.DicUnlockUnitTable().size(), 1u);  // the hero row is only in its difficulty's list
}

TEST_F(TableDataManagerTest, RememberedShopRowAndRechargeCount) {
    tables.loadData(13, Json::array({tf::ShopRow(1, "jewel_100"), tf::ShopRow(7, "jewel_20_ads")}));
    ASSERT_NE(tables.CoinJewelShopRewardData(), nullptr);
    // The remembered row is the second of the two, so its index is 7 and not its position in the
    // table.
    EXPECT_EQ(tables.CoinJewelShopRewardData()->m_nIndex, 7);
    EXPECT_EQ(tables.CoinJewelShopRewardData()->m_ePaymentType, ePaymentType::ADS);

    // MAX_RECHARGE_NUM() takes no manager and counts the rows of the shared instance, so loading
    // into the fixture's own manager would not affect it.
    TableDataManager::Instance().loadData(
        5, Json::array({tf::RechargeRow(1), tf::RechargeRow(2), tf::RechargeRow(3)}));
    EXPECT_EQ(DefineClass::MAX_RECHARGE_NUM(), 3);
}

TEST_F(TableDataManagerTest, ReleaseStartsEmptyAndUnknownIdsDoNothing) {
    TableDataManager::Instance().loadData(4, Json::array({tf::BaseRow(1)}));
    // Neither this payload nor the next is valid table content: 5 is not a row object and a string
    // is not an array. No error may follow, so an unknown id has to be rejected before its rows
    // are looked at.
    TableDataManager::Instance().loadData(14, Json::array({5}));
    TableDataManager::Instance().loadData(-1, Json("not even an array"));
    EXPECT_EQ(TableDataManager::Instance().DicBaseTable().size(), 1u);
    TableDataManager::releaseTableData();
    EXPECT_TRUE(TableDataManager::Instance().DicBaseTable().empty());
    // Even with no rows the list keeps its leading 0, so position 0 exists from the start.
    EXPECT_EQ(TableDataManager::Instance().DrawRateList(), std::vector<std::int32_t>{0});
}

// One case per kind of data error: the message names the file, the row (with its key once known), the
// key and the reason.
TEST_F(TableDataManagerTest, DataErrorsNameFileRowAndKey) {
    // A valid row that the cases below copy and spoil in one place, so the message can be traced
    // to that single change.
    const Json archer = tf::UnitRow("ARCHER", 4);
    // Rows and list items are counted from zero: in "1,,2" item 1 is the empty middle one. The
    // bracketed key appears once the key column has been read, which is why the unknown name
    // ARCHERX is reported as plain "row 0". Rejected values are quoted as written, so " FOO" keeps
    // its leading space. In the world index case 20544 is 5 * 4096 + 64, and 5 is no difficulty.
    const struct {
        // Labels the case in a failure report and plays no part in the comparison.
        const char* what;
        int tableId;
        Json rows;
        // The complete message, compared character for character, so a change to the wording of a
        // DataError has to be repeated here.
        const char* message;
    } cases[] = {
        {"top level not an array", 4, Json{{"BaseIndex", 1}},
         "JsonData/BaseTableData: the top level must be a JSON array of rows, got an object"},
        {"element not an object", 4, Json::array({tf::BaseRow(1), 7}),
         "JsonData/BaseTableData: row 1: expected a JSON object, got 7"},
        {"missing key", 4, Json::array({Without(tf::BaseRow(1), "BaseHp")}),
         "JsonData/BaseTableData: row 0 (BaseIndex 1): key \"BaseHp\": missing"},
        {"missing dictionary key", 4, Json::array({Without(tf::BaseRow(1), "BaseIndex")}),
         "JsonData/BaseTableData: row 0: key \"BaseIndex\": missing"},
        {"unconvertible int", 0,
         Json::array({tf::UnitRow("NONE", 0), tf::UnitRow("GUARD", 2), tf::UnitRow("MAGE", 7),
                      With(archer, "cost", "abc")}),
         "JsonData/UnitTableData: row 3 (name \"ARCHER\"): key \"cost\": expected an int, got \"abc\""},
        {"unconvertible float", 0, Json::array({With(archer, "cooltime", "1,5")}),
         "JsonData/UnitTableData: row 0 (name \"ARCHER\"): key \"cooltime\": expected a float, got \"1,5\""},
        {"unconvertible bool", 0, Json::array({With(archer, "spawnLine", "yes")}),
         "JsonData/UnitTableData: row 0 (name \"ARCHER\"): key \"spawnLine\": expected a bool, got \"yes\""},
        {"null text", 2, Json::array({With(tf::StageRow(4161), "BackgroundTheme", nullptr)}),
         "JsonData/StageTableData: row 0 (StageIndex 4161): key \"BackgroundTheme\": expected a text, got "
         "null"},
        {"unknown enumeration name", 0, Json::array({With(archer, "name", "ARCHERX")}),
         "JsonData/UnitTableData: row 0: key \"name\": \"ARCHERX\" is not a name of eUnitName"},
        {"enumeration not a string", 0, Json::array({With(archer, "atkType", 3)}),
         "JsonData/UnitTableData: row 0 (name \"ARCHER\"): key \"atkType\": expected a name of eUnitAtkType, "
         "got 3"},
        {"unknown name in a list", 2, Json::array({With(tf::StageRow(4161), "Boss", "UNDEADKING, FOO")}),
         "JsonData/StageTableData: row 0 (StageIndex 4161): key \"Boss\": item 1 of \"UNDEADKING, FOO\": "
         "expected an "
         "eUnitName name, got \" FOO\""},
        {"bad number in a list", 3, Json::array({With(tf::WaveRow(4161), "MonLev", "1,,2")}),
         "JsonData/WaveTableData: row 0 (WaveIndex 4161): key \"MonLev\": item 1 of \"1,,2\": expected an "
         "int, got \"\""},
        {"list not in one string", 3,
         Json::array({With(tf::WaveRow(4161), "SpawnDelay", Json::array({1, 2}))}),
         "JsonData/WaveTableData: row 0 (WaveIndex 4161): key \"SpawnDelay\": expected a comma-separated "
         "list in one "
         "string, got an array"},
        {"duplicate key", 4, Json::array({tf::BaseRow(1), tf::BaseRow(2), tf::BaseRow(1)}),
         "JsonData/BaseTableData: row 2 (BaseIndex 1): key \"BaseIndex\": another row already has this "
         "value"},
        {"duplicate enumeration key", 9, Json::array({tf::DifficultyRow("HARD"), tf::DifficultyRow("HARD")}),
         "JsonData/DifficultyTableData: row 1 (StageDifficulty \"HARD\"): key \"StageDifficulty\": another "
         "row already "
         "has this value"},
        {"unit unlocked twice", 8,
         Json::array(
             {tf::UnlockRow("NORMAL", 4161, "UNIT", "GUARD"), tf::UnlockRow("HARD", 4170, "UNIT", "GUARD")}),
         "JsonData/UnlockTableData: row 1 (Name \"GUARD\"): key \"Name\": this unit is already unlocked by "
         "another row"},
        {"skill unlocked twice", 8,
         Json::array({tf::UnlockRow("NORMAL", 4161, "SKILL", "LIGHTNING"),
                      tf::UnlockRow("NORMAL", 4162, "SKILL", "LIGHTNING")}),
         "JsonData/UnlockTableData: row 1 (Name \"LIGHTNING\"): key \"Name\": this skill is already unlocked "
         "by another row"},
        {"unlocked unit that does not exist", 8,
         Json::array({tf::UnlockRow("NORMAL", 4161, "UNIT", "DRAGON")}),
         "JsonData/UnlockTableData: row 0 (Name \"DRAGON\"): key \"Name\": \"DRAGON\" is not a name of "
         "eUnitName"},
        {"world index with no difficulty", 1, Json::array({tf::WorldRow(5 * 4096 + 64)}),
         "JsonData/WorldTableData: row 0 (WorldIndex 20544): key \"WorldIndex\": bits 12 and up hold 5, "
         "which is not an "
         "eDungeonType"},
        {"negative draw weight", 11, Json::array({tf::BonusAbilityRow("ATK_UP_1", -1)}),
         "JsonData/BonusAbilityTableData: row 0 (abilityType \"ATK_UP_1\"): key \"rate\": a draw weight "
         "cannot be "
         "negative, got -1"},
    };
    for (const auto& c : cases) {
        // The cases share one assertion, so this label is what shows which of them failed.
        // EXPECT_EQ lets the rest run on after a failure.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(LoadError(c.tableId, c.rows), c.message);
    }
}

TEST_F(TableDataManagerTest, DataErrorCarriesItsParts) {
    try {
        // The explicit name takes the place of the table's default "JsonData/UnitTableData" in the
        // error. The first row is valid, so the failure comes at row 1, after one row was already
        // read.
        tables.loadData(0,
                        Json::array({tf::UnitRow("NONE", 0), With(tf::UnitRow("ARCHER", 4), "cost", "abc")}),
                        "JsonData/Custom");
        ADD_FAILURE() << "no error";
    } catch (const DataError& e) {
        EXPECT_EQ(e.file(), "JsonData/Custom");
        EXPECT_EQ(e.row(), 1u);
        // The row key includes the column name and the quotes, ready to stand in the brackets of
        // the message.
        EXPECT_EQ(e.rowKey(), "name \"ARCHER\"");
        EXPECT_EQ(e.key(), "cost");
        // The reason leaves out file, row and key, since those are carried separately.
        EXPECT_EQ(e.reason(), "expected an int, got \"abc\"");
    }
    // A failed load leaves the table as it was.
    EXPECT_TRUE(tables.DicUnitTable().empty());
}
