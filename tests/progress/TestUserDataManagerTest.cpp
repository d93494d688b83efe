/*
 * Builds test players in two ways, from a JSON object and from the manager's public settings, and
 * reads the result back through UserMain, the single player object the game uses. The manager
 * attaches a memory store of its own to UserMain, so building or playing a test player must leave
 * the real save alone, and the player disappears with its manager. Refused input has to name the
 * faulty field and leave UserMain without a store. The last test goes through Awake, which also
 * loads the shipped tables and selects a stage.
 */
#include "progress/TestUserDataManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/GameData.h"
#include "data/TableDataManager.h"
#include "progress/TestPlayerError.h"
#include "progress/UserMain.h"
#include "tests/progress/ProgressFixture.h"

namespace {

using lhtest::Json;

// The player object of the scenario format, with a second unit and skill.
constexpr const char* kScenarioPlayer = R"({
    "units":  [{"name": "PEASANT", "level": 1, "bonus": ["NONE", "NONE", "NONE"]},
               {"name": "GUARD", "level": 12, "bonus": ["BOMB", "NONE", "NONE"]}],
    "party":  ["PEASANT", "NONE", "GUARD", "NONE", "NONE", "NONE"],
    "skills": [{"name": "WHIRLWIND", "level": 1}, {"name": "SNOWSTORM", "level": 4}],
    "selectedSkills": ["WHIRLWIND", "SNOWSTORM"],
    "baseLev": 3, "rechargeLev": 2,
    "stars": {"4161": 3, "4162": 0, "8257": 1}, "jewels": 15, "coins": 200, "bestScore": [0, 40, 0]
})";

// The base class resets the managers and loads the fixture tables before each test, so UserMain
// has no store until a test calls StartUp or builds a player.
class TestUserDataManagerTest : public lhtest::ProgressTest {
  protected:
    UserMain& User() { return UserMain::Instance(); }
};

TEST_F(TestUserDataManagerTest, BuildsTheScenarioPlayerInMemoryOnly) {
    // The real save, started as the game starts it.
    StartUp();
    // Taken after the start-up reading, so that anything the start itself writes is already in it
    // and a later difference can only come from the test player.
    const auto saved = lhtest::StoreContents(store);

    // Held by pointer so that the test can destroy the manager before its end and look at what
    // remains in UserMain.
    auto manager = std::make_unique<TestUserDataManager>();
    manager->buildPlayer(Json::parse(kScenarioPlayer));
    EXPECT_EQ(User().DicUnitData().size(), 2u);
    EXPECT_EQ(User().get_UnitData(eUnitName::GUARD)->level(), 12);
    EXPECT_EQ(User().get_UnitData(eUnitName::GUARD)->bonusAbility(), (UnitData::Slots{eBonusAbility::BOMB}));
    // The empty slot between the two units must survive: GUARD stays third and does not move up.
    EXPECT_EQ(User().get_PartyInfo(),
              (std::vector<eUnitName>{eUnitName::PEASANT, eUnitName::NONE, eUnitName::GUARD, eUnitName::NONE,
                                      eUnitName::NONE, eUnitName::NONE}));
    EXPECT_EQ(User().get_SkillData(eSkillName::SNOWSTORM)->skillLv(), 4);
    EXPECT_EQ(User().get_SkillInfo(),
              (std::vector<eSkillName>{eSkillName::WHIRLWIND, eSkillName::SNOWSTORM}));
    EXPECT_EQ(User().baseLev(), 3);
    EXPECT_EQ(User().rechargeLev(), 2);
    EXPECT_EQ(User().playerPoint(ePointType::JEWEL), 15);
    EXPECT_EQ(User().playerPoint(ePointType::COIN), 200);
    EXPECT_EQ(User().get_BestScore(eDungeonType::HARD), 40);
    // The keys in the stars object carry the dungeon type. 4161 is 4096 + 1 * 64 + 1, and 8257 is
    // that plus another 4096, so it is read back as stage 4161 of HARD with its 1 star.
    EXPECT_EQ(User().get_StageStarNum(eDungeonType::NORMAL, 4161), 3);
    EXPECT_EQ(User().get_StageStarNum(eDungeonType::HARD, 4161), 1);
    // 4162 is listed in the input with 0 stars, so the highest cleared stage stays at 4161.
    EXPECT_EQ(User().getStageIndex(eDungeonType::NORMAL), 4161) << "a stage with 0 stars is not cleared";
    EXPECT_EQ(User().getStageIndex(eDungeonType::HARD), 4161);

    // Playing the test player changes its own memory store, never the save.
    ASSERT_TRUE(User().buyUnitLevel(eUnitName::PEASANT));
    EXPECT_EQ(lhtest::StoreContents(store), saved);
    EXPECT_TRUE(manager->store().HasKey("UnitList"));
    manager.reset();
    EXPECT_FALSE(User().hasStore()) << "the test player goes with its manager";
}

// Every field of the player object is optional. Even without a party the list has its six slots,
// all NONE, so code that indexes it needs no special case.
TEST_F(TestUserDataManagerTest, MissingFieldsAreANewPlayersValues) {
    TestUserDataManager manager;
    manager.buildPlayer(Json::object());
    EXPECT_TRUE(User().DicUnitData().empty());
    EXPECT_EQ(User().get_PartyInfo(), std::vector<eUnitName>(6, eUnitName::NONE));
    EXPECT_EQ(User().baseLev(), 1);
    EXPECT_EQ(User().playerPoint(ePointType::COIN), 0);
}

TEST_F(TestUserDataManagerTest, BadFieldsAreNamed) {
    // Each pair holds an input and the path of the field to be blamed. List positions count from
    // 0, and for a repeated name the later entry is at fault: two PEASANT units give
    // player.units[1].name. The limits are tried just beyond their edge, such as level 31, a
    // seventh party slot or 4 stars, and a number written as text, as in rechargeLev, is refused
    // and not converted.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"coinz": 5})", "player.coinz"},
        {R"({"units": [{"name": "PEASANT", "colour": 1}]})", "player.units[0].colour"},
        {R"({"units": [{"name": "PEASENT"}]})", "player.units[0].name"},
        {R"({"units": [{"name": "SKELETONPAWN"}]})", "player.units[0].name"},
        {R"({"units": [{"name": "PEASANT", "level": 31}]})", "player.units[0].level"},
        {R"({"units": [{"name": "PEASANT", "bonus": ["BOMB", "FIRE"]}]})", "player.units[0].bonus[1]"},
        {R"({"units": [{"name": "PEASANT"}, {"name": "PEASANT"}]})", "player.units[1].name"},
        {R"({"units": [{"level": 2}]})", "player.units[0].name"},
        {R"({"party": ["NONE", "KNIGHT"]})", "player.party[1]"},
        {R"({"party": ["NONE", "NONE", "NONE", "NONE", "NONE", "NONE", "NONE"]})", "player.party"},
        {R"({"skills": [{"name": "WHIRLWIND"}], "selectedSkills": ["SNOWSTORM"]})",
         "player.selectedSkills[0]"},
        {R"({"baseLev": 8})", "player.baseLev"},
        {R"({"rechargeLev": "2"})", "player.rechargeLev"},
        {R"({"coins": -1})", "player.coins"},
        {R"({"stars": {"abc": 1}})", "player.stars.abc"},
        {R"({"stars": {"4161": 4}})", "player.stars.4161"},
        {R"({"stars": {"161": 1}})", "player.stars.161"},
        {R"({"bestScore": [1, 2, 3, 4]})", "player.bestScore"},
        {R"([])", "player"},
    };
    for (const auto& [text, field] : cases) {
        // A new manager for each case, so that nothing from the case before can affect the result.
        TestUserDataManager manager;
        try {
            manager.buildPlayer(Json::parse(text));
            // Reached only if nothing was thrown. ADD_FAILURE records the failure and lets the
            // remaining cases run.
            ADD_FAILURE() << text << " was accepted";
        } catch (const TestPlayerError& e) {
            EXPECT_EQ(e.field(), field) << text << ": " << e.what();
            // rfind with start position 0 can match only at the very beginning, so this demands
            // that the message opens with the field's path.
            EXPECT_EQ(std::string(e.what()).rfind(field, 0), 0u) << e.what();
        }
        EXPECT_FALSE(User().hasStore()) << text << ": a refused player is not built";
    }
}

TEST_F(TestUserDataManagerTest, TheComponentSettingsBuildTheTestPlayer) {
    TestUserDataManager manager;
    // Awake builds a player only if test mode is on and its argument, which tells whether the
    // lobby's controller exists, is false. Each condition is made to fail in turn, and neither
    // call may attach a store.
    EXPECT_FALSE(manager.Awake(false)) << "test mode is off";
    manager.testMode = true;
    EXPECT_FALSE(manager.Awake(true)) << "the lobby's controller exists";
    EXPECT_FALSE(User().hasStore());

    manager.buildTestPlayer();
    EXPECT_TRUE(User().DicUnitData().empty()) << "six NONE slots own nothing";
    EXPECT_EQ(User().get_PartyInfo(), std::vector<eUnitName>(6, eUnitName::NONE));

    // Index 1 is used on purpose, with slot 0 left at NONE, so that a build which closes gaps or
    // mixes up the slots is noticed. The settings for one unit share the index: unitName[1],
    // unitLev[1] and bonusAbility_1 all describe GUARD.
    manager.unitName[1] = eUnitName::GUARD;
    manager.unitLev[1] = 21;
    manager.bonusAbility_1 = {eBonusAbility::HP_UP_1, eBonusAbility::NONE, eBonusAbility::SHOCK_1};
    manager.skillName[0] = eSkillName::SNOWSTORM;
    manager.skillLev[0] = 7;
    manager.baseLev = 4;
    // Builds a second time on the same manager; the new player replaces the empty one from above.
    manager.buildTestPlayer();
    const UnitData* guard = User().get_UnitData(eUnitName::GUARD);
    ASSERT_NE(guard, nullptr);
    EXPECT_EQ(guard->level(), 21);
    EXPECT_EQ(guard->bonusAbility()[0], eBonusAbility::HP_UP_1);
    // Slot 2 was set to NONE, yet a unit of level 21 is entitled to it, so the build fills it.
    // Only the presence of an ability is checked, not which one, while the two slots that were set
    // keep their values.
    EXPECT_NE(guard->bonusAbility()[1], eBonusAbility::NONE)
        << "read like a stored unit: level 21 has slot 2";
    EXPECT_EQ(guard->bonusAbility()[2], eBonusAbility::SHOCK_1);
    EXPECT_EQ(User().get_PartyInfo()[1], eUnitName::GUARD);
    EXPECT_EQ(User().get_SkillData(eSkillName::SNOWSTORM)->skillLv(), 7);
    EXPECT_EQ(User().get_SkillInfo()[0], eSkillName::SNOWSTORM);
    EXPECT_EQ(User().baseLev(), 4);
    EXPECT_TRUE(manager.store().Keys().empty()) << "nothing is written, not even to memory";
}

TEST_F(TestUserDataManagerTest, AwakeStartsTheChosenStageOnTheShippedTables) {
    // Drops the fixture tables loaded by the base class, so that the tables found afterwards must
    // have been loaded by Awake itself.
    TableDataManager::releaseTableData();
    TestUserDataManager manager;
    manager.testMode = true;
    manager.dungenoType = eDungeonType::HARD;
    manager.worldNum = 2;
    manager.stageNum = 5;
    manager.unitName[0] = eUnitName::ARCHER;
    manager.unitLev[0] = 3;
    manager.skillName[1] = eSkillName::LIGHTNING;
    ASSERT_TRUE(manager.Awake(false));

    const SelectDungeonData& selected = GameData::Instance().SelectedDungeonData;
    EXPECT_EQ(selected.dungeonType(), eDungeonType::HARD);
    // World 2, stage 5 gives 4096 + 128 + 5 = 4229. The index has the same base of 4096 for HARD,
    // because the dungeon type is kept beside it here and not added in as in the keys of the stars
    // object.
    EXPECT_EQ(selected.stageIndex(), 4096 + 2 * 64 + 5);
    EXPECT_FALSE(TableDataManager::Instance().DicWaveTable().empty())
        << "the waves come from their five files";
    // Every table the title loads, the daily bonus and the coin and jewel shop included.
    EXPECT_FALSE(TableDataManager::Instance().DicDairyBonusTable().empty());
    EXPECT_FALSE(TableDataManager::Instance().DicCoinJewelShopTable().empty());
    EXPECT_EQ(UserMain::Instance().get_UnitData(eUnitName::ARCHER)->level(), 3);
    // The skill was set at index 1 and must be found there, with the unset slot 0 still counted.
    EXPECT_EQ(UserMain::Instance().get_SkillInfo()[1], eSkillName::LIGHTNING);
}

}  // namespace
