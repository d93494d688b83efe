/*
 * Checks the player's saved progress from the first start to a kill in mid-write: the exact stored
 * text, what a start-up refuses, prices, purchases, slots, party and daily bonus. The tests share
 * the UserMain singleton, which holds the record in memory and is tied to a store by attachStore;
 * releasePlayerData drops that record, so the next start has to read the store again. Where a
 * start is spelled out, it calls attachStore, set_UnitData, set_SkillData and update_userData in
 * that order. Many tests compare the getters with the stored text, since a change has to reach
 * both. The last test replays a deterministic player in a process that is killed again and again.
 */
#include "progress/UserMain.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "data/DefineClass.h"
#include "data/GameData.h"
#include "data/TableDataManager.h"
#include "engine/core/Random.h"
#include "engine/platform/Platform.h"
#include "engine/storage/SqliteKeyValueStore.h"
#include "engine/storage/StoreError.h"
#include "engine/storage/StoreTransaction.h"
#include "progress/SaveDataError.h"
#include "progress/StageManager.h"
#include "tests/common/CrashLoop.h"
#include "tests/common/TempDir.h"
#include "tests/progress/ProgressFixture.h"

namespace {

using lhtest::Json;

// Serves two purposes: the exact text a first start must write, and a valid UserInfo that other
// tests put in the store before they add good or damaged lists. A change to the new player's
// defaults has to be made here as well.
constexpr const char* kNewUserInfo =
    R"({"StageList":[0,0,0],"BaseLev":1,"RechargeLev":1,"BestScore":[0,0,0],"UnlockUnitList":["PEASANT"],)"
    R"("UnlockSkillList":["WHIRLWIND"],"DairyBonusIndex":0})";

class UserMainTest : public lhtest::ProgressTest {
  protected:
    // Asks for the instance at every call, so that a test does not keep a reference across
    // releasePlayerData.
    UserMain& User() { return UserMain::Instance(); }

    // A started player with `coins` coins and `jewels` jewels.
    void StartWith(std::int64_t coins, std::int64_t jewels = 0) {
        // updateUserGoods adds to a balance, so the difference from the present one is passed: a
        // new player has 200 coins, and StartWith(600) adds 400. The events are cleared last, so
        // that a test sees just the popups of its own actions.
        StartUp();
        User().updateUserGoods(ePointType::COIN, coins - User().playerPoint(ePointType::COIN));
        User().updateUserGoods(ePointType::JEWEL, jewels - User().playerPoint(ePointType::JEWEL));
        ui.events.clear();
    }
    // Puts a unit at a level directly, with no price, no unlock check and no slot draw asked for,
    // so that a test can stand one purchase before the level it is about. Slots left out are
    // empty, so earlier abilities must be passed in again to be kept.
    void SetUnit(eUnitName name, std::int32_t level, UnitData::Slots slots = {}) {
        User().updateDicUserUnit(UnitData(name, level, slots));
    }
    // A unit that is not owned fails the test here and yields an empty unit, so the remaining
    // checks run on instead of dereferencing null. The result refers to the player's own entry;
    // tests that compare across a change or a release copy the slots first.
    const UnitData& Unit(eUnitName name) {
        const UnitData* unit = User().get_UnitData(name);
        EXPECT_NE(unit, nullptr) << EnumName(name) << " is not owned";
        static const UnitData none;
        return unit != nullptr ? *unit : none;
    }
    // Parses the text in the store and not the record in memory, so it shows what a purchase or a
    // draw really wrote. Works because this list is stored plain, unlike UserInfo and UserGoods.
    Json StoredUnits() { return Json::parse(store.GetString("UnitList")); }
};

// ---- The save format ----

TEST_F(UserMainTest, FirstStartWritesTheNewPlayerExactly) {
    StartUp();

    EXPECT_EQ(Deciphered(store, "UserInfo"), kNewUserInfo);
    // The currencies are stored by number: "1" holds the jewels and "2" the coins, as the balances
    // of 0 and 200 read below confirm.
    EXPECT_EQ(Deciphered(store, "UserGoods"), R"({"MoneyList":{"1":0,"2":200}})");
    // A new unit is stored in a short form, the single name "NONE" and the number 0 in place of
    // two arrays. The getters below must still give three empty slots and three open locks for it.
    EXPECT_EQ(store.GetString("UnitList"),
              R"([{"UnitName":"PEASANT","UnitLv":1,"BonusAbility":"NONE","BonusAbilityLock":0}])");
    EXPECT_EQ(store.GetString("SkillList"), R"([{"SkillName":"WHIRLWIND","SkillLv":1}])");
    EXPECT_EQ(store.GetString("PartyUnitList"), R"(["PEASANT","NONE","NONE","NONE","NONE","NONE"])");
    EXPECT_EQ(store.GetString("SelectedSkillList"), R"(["WHIRLWIND","NONE"])");
    // The six are the two enciphered values, the unit and skill lists, the party and the selected
    // skills. Stars and the bonus time get no key until there is something to store.
    EXPECT_EQ(store.Keys().size(), 6u) << "nothing but the record is written";
    // The enciphered key of "UserInfo" is one Base64 block.
    EXPECT_EQ(StoredKey("UserInfo").size(), 24u);
    // Sixteen bytes give 24 Base64 characters: five groups of three bytes fill 20, and the last
    // byte takes two characters and two padding signs.
    EXPECT_TRUE(StoredKey("UserInfo").ends_with("=="));

    EXPECT_EQ(User().playerPoint(ePointType::COIN), 200);
    EXPECT_EQ(User().playerPoint(ePointType::JEWEL), 0);
    EXPECT_EQ(Unit(eUnitName::PEASANT).level(), 1);
    EXPECT_EQ(Unit(eUnitName::PEASANT).bonusAbility(), UnitData::Slots{});
    EXPECT_EQ(Unit(eUnitName::PEASANT).bonusAbilityLock(), (UnitData::Locks{false, false, false}));
    EXPECT_EQ(User().get_SkillData(eSkillName::WHIRLWIND)->skillLv(), 1);
    // The party is a fixed row of six places and the skills one of two; free places hold NONE, so
    // a position keeps its meaning when others are empty.
    EXPECT_EQ(User().get_PartyInfo(),
              (std::vector<eUnitName>{eUnitName::PEASANT, eUnitName::NONE, eUnitName::NONE, eUnitName::NONE,
                                      eUnitName::NONE, eUnitName::NONE}));
    EXPECT_EQ(User().get_SkillInfo(), (std::vector<eSkillName>{eSkillName::WHIRLWIND, eSkillName::NONE}));
    EXPECT_EQ(User().baseLev(), 1);
    EXPECT_EQ(User().rechargeLev(), 1);

    // The first level-up of the peasant costs the level-2 price (200) and writes the arrays.
    ASSERT_TRUE(User().buyUnitLevel(eUnitName::PEASANT));
    EXPECT_EQ(store.GetString("UnitList"),
              R"([{"UnitName":"PEASANT","UnitLv":2,"BonusAbility":["NONE","NONE","NONE"],)"
              R"("BonusAbilityLock":[false,false,false]}])");
    EXPECT_EQ(Deciphered(store, "UserGoods"), R"({"MoneyList":{"1":0,"2":0}})")
        << "paying the whole balance leaves 0";
}

TEST_F(UserMainTest, ASecondStartReadsTheSameRecordAndWritesNothing) {
    StartWith(5000, 300);
    ASSERT_TRUE(User().buyUnitLevel(eUnitName::PEASANT));
    User().set_StageStarNum(eDungeonType::HARD, 4161, 2);
    // Both sides are captured before the release: the record as the getters give it, and the raw
    // contents of the store. The second start must match the first and leave the second as it was.
    const Json before = User().get_AllGameData();
    const auto stored = lhtest::StoreContents(store);

    UserMain::releasePlayerData();
    StartUp();

    EXPECT_EQ(User().get_AllGameData(), before);
    EXPECT_EQ(lhtest::StoreContents(store), stored);
}

TEST_F(UserMainTest, ReadsPlainValuesOfEarlierVersionsAndEnciphersThem) {
    // StageList has one entry here, for NORMAL. The difficulties without an entry must read as 0,
    // which the check on HARD below shows, and not make the start-up refuse the record.
    SetPlain(
        "UserInfo",
        Json::parse(R"({"StageList":[4165],"BaseLev":3,"RechargeLev":2,"UnlockUnitList":["PEASANT","GUARD"],)"
                    R"("UnlockSkillList":["WHIRLWIND"],"DairyBonusIndex":4})"));
    SetPlain("UserGoods", Json::parse(R"({"MoneyList":{"1":12,"2":3400}})"));
    SetPlain("UnitList",
             Json::parse(R"([{"UnitName":"PEASANT","UnitLv":7,"BonusAbility":["NONE","NONE","NONE"],)"
                         R"("BonusAbilityLock":[false,false,false]}])"));
    SetPlain("SkillList", Json::parse(R"([{"SkillName":"WHIRLWIND","SkillLv":3}])"));
    // GUARD is unlocked but not owned: its party slot reads as empty.
    SetPlain("PartyUnitList", Json::parse(R"(["GUARD","PEASANT"])"));
    SetPlain("StageStarNum", Json::parse(R"({"4161":3,"4165":1})"));

    StartUp();

    // Both halves of the move are checked: the enciphered key is there and the plain one is gone.
    // A plain copy left behind would be a second, ageing version of the same value.
    EXPECT_FALSE(store.HasKey("UserInfo"));
    EXPECT_FALSE(store.HasKey("UserGoods"));
    EXPECT_TRUE(store.HasKey(StoredKey("UserInfo")));
    EXPECT_TRUE(store.HasKey(StoredKey("UserGoods")));
    EXPECT_EQ(User().getStageIndex(eDungeonType::NORMAL), 4165);
    EXPECT_EQ(User().getStageIndex(eDungeonType::HARD), 0);
    EXPECT_EQ(User().baseLev(), 3);
    EXPECT_EQ(User().rechargeLev(), 2);
    EXPECT_EQ(User().get_BestScore(eDungeonType::NORMAL), 0) << "a missing \"BestScore\" keeps 0";
    EXPECT_EQ(User().getDairyBonusIdx(), 4);
    EXPECT_TRUE(User().getUnlockUnit(eUnitName::GUARD));
    EXPECT_EQ(User().playerPoint(ePointType::JEWEL), 12);
    EXPECT_EQ(User().playerPoint(ePointType::COIN), 3400);
    EXPECT_EQ(Unit(eUnitName::PEASANT).level(), 7);
    // The unowned GUARD leaves a gap in place 0 and PEASANT stays in place 1; the party is not
    // closed up.
    EXPECT_EQ(User().get_PartyInfo()[0], eUnitName::NONE);
    EXPECT_EQ(User().get_PartyInfo()[1], eUnitName::PEASANT);
    EXPECT_EQ(User().get_StageStarNum(eDungeonType::NORMAL, 4161), 3);
    EXPECT_EQ(User().get_StageStarNum(eDungeonType::NORMAL, 4165), 1);
}

TEST_F(UserMainTest, RefusesAStoreThatDoesNotDecodeAndChangesNothing) {
    // An intact unit list for the cases whose damage lies elsewhere. Without it they would be
    // refused for the missing list, as in the first case, and the error would name the wrong key.
    const Json unitList =
        Json::parse(R"([{"UnitName":"PEASANT","UnitLv":1,"BonusAbility":"NONE","BonusAbilityLock":0}])");
    Aes128Storage::KeyTexts otherKeys = lhtest::ProgressKeys();
    otherKeys[9] = "another-key-text";
    // One damaged store: the text for the failure trace, the key the error has to name, and the
    // step that does the damage to a store already holding a valid UserInfo.
    struct Case {
        const char* what;
        const char* key;
        std::function<void()> damage;
    };
    // Each case damages a whole record: the player's levels, then the damage.
    const std::vector<Case> cases = {
        {"a record without its unit list", "UnitList", [] {}},
        // Without the levels the player would start at base and recharge level 0, and every battle
        // would be refused.
        {"lists and goods without the player's levels", "UserInfo",
         [&] {
             // The loop has already stored a valid UserInfo, so it is taken away again; everything
             // else in this record is sound.
             store.DeleteKey(StoredKey("UserInfo"));
             SetPlain("UnitList", unitList);
             SetPlain("SkillList", Json::parse(R"([{"SkillName":"WHIRLWIND","SkillLv":1}])"));
             SetEnciphered("UserGoods", Json::parse(R"({"MoneyList":{"1":0,"2":200}})"));
         }},
        {"UserInfo that is not Base64", "UserInfo",
         [&] {
             SetPlain("UnitList", unitList);
             store.SetString(StoredKey("UserInfo"), "not Base64!");
         }},
        {"UserGoods under the wrong cipher key", "UserGoods",
         [&] {
             SetPlain("UnitList", unitList);
             // The scratch store is there only because Aes128Storage needs one to be built on. The
             // text enciphered with the other keys goes into the tested store under the proper
             // enciphered key name, so the value is found and then fails to decode.
             engine::MemoryKeyValueStore scratch;
             store.SetString(StoredKey("UserGoods"),
                             Aes128Storage(scratch, otherKeys)
                                 .Encipher("UserGoods", R"({"MoneyList":{"1":0,"2":99999}})"));
         }},
        {"UnitList that is not JSON", "UnitList", [&] { store.SetString("UnitList", "[{\"UnitName\":"); }},
        {"UnitList that is an object", "UnitList", [&] { SetPlain("UnitList", Json::object()); }},
        {"UnitList stored as a number", "UnitList", [&] { store.SetInt("UnitList", 3); }},
        {"a bonus of two names", "UnitList",
         [&] {
             // The bonus is either the single name "NONE" or an array of three; an array of two is
             // refused and not filled up.
             SetPlain("UnitList",
                      Json::parse(R"([{"UnitName":"PEASANT","UnitLv":1,"BonusAbility":["BOMB","NONE"]}])"));
         }},
        {"a level past 30", "UnitList",
         [&] { SetPlain("UnitList", Json::parse(R"([{"UnitName":"PEASANT","UnitLv":45}])")); }},
        {"the same unit twice", "UnitList",
         [&] {
             // Taking either entry would silently lose the other level, 2 or 9, so a duplicate
             // refuses the whole record.
             SetPlain(
                 "UnitList",
                 Json::parse(R"([{"UnitName":"PEASANT","UnitLv":2},{"UnitName":"PEASANT","UnitLv":9}])"));
         }},
        {"a party that is not a list", "PartyUnitList",
         [&] {
             SetPlain("UnitList", unitList);
             SetPlain("PartyUnitList", "PEASANT");
         }},
        {"stars that are not a number", "StageStarNum",
         [&] {
             SetPlain("UnitList", unitList);
             SetPlain("StageStarNum", Json::parse(R"({"4161":"three"})"));
         }},
        {"a balance that is not a number", "UserGoods",
         [&] {
             SetPlain("UnitList", unitList);
             SetEnciphered("UserGoods", Json::parse(R"({"MoneyList":{"2":"lots"}})"));
         }},
        {"a daily bonus time that is not a date", "DairyBonusTime",
         [&] {
             SetPlain("UnitList", unitList);
             store.SetString("DairyBonusTime", "yesterday");
         }},
    };
    // The order matters: the old player is dropped before its store is emptied, a valid UserInfo
    // goes in, and the damage comes on top of it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UserMain::releasePlayerData();
        store.DeleteAll();
        SetEnciphered("UserInfo", Json::parse(kNewUserInfo));
        c.damage();
        // Taken after the damage, because the damaged contents are what must stay untouched.
        const auto before = lhtest::StoreContents(store);
        UserMain::Instance().attachStore(store, lhtest::ProgressKeys());
        try {
            // The first call of the start-up already has to refuse every case, including damage to
            // goods, party, stars or bonus time. If it read the units alone, later calls would
            // find the damage after the record was half loaded.
            UserMain::Instance().set_UnitData();
            ADD_FAILURE() << "the start-up read on";
        } catch (const SaveDataError& e) {
            EXPECT_EQ(e.Key(), c.key) << e.what();
            // The message must show the key in quotation marks, for example "UnitList" with its
            // quotes, so that a log line tells which value is damaged.
            EXPECT_NE(std::string(e.what()).find(std::string("\"") + c.key + "\""), std::string::npos)
                << e.what();
        }
        EXPECT_EQ(lhtest::StoreContents(store), before) << "nothing may be written over a damaged store";
    }
}

TEST_F(UserMainTest, UnknownNamesReadAsNoneAndDropOut) {
    SetEnciphered("UserInfo", Json::parse(kNewUserInfo));
    // DRAGONLORD is no known unit name. Its entry must vanish from the owned units without failing
    // the start, and its party place must become NONE while PEASANT keeps place 1.
    SetPlain("UnitList", Json::parse(R"([{"UnitName":"PEASANT","UnitLv":3,"BonusAbility":"NONE"},)"
                                     R"({"UnitName":"DRAGONLORD","UnitLv":5,"BonusAbility":"NONE"}])"));
    SetPlain("PartyUnitList", Json::parse(R"(["DRAGONLORD","PEASANT"])"));
    StartUp();
    EXPECT_EQ(User().DicUnitData().size(), 1u);
    EXPECT_EQ(Unit(eUnitName::PEASANT).level(), 3);
    EXPECT_EQ(User().get_PartyInfo()[0], eUnitName::NONE);
    EXPECT_EQ(User().get_PartyInfo()[1], eUnitName::PEASANT);
}

TEST_F(UserMainTest, StoredUnitsOfLevel20And30GetTheirMissingSlotsDrawnOnce) {
    SetEnciphered("UserInfo", Json::parse(kNewUserInfo));
    // Slots open at levels 10, 20 and 30. The level-25 peasant lacks its second, the level-30
    // archer its third, and the level-15 guard has all it is due and must come through unchanged.
    SetPlain("UnitList", Json::parse(R"([
        {"UnitName":"PEASANT","UnitLv":25,"BonusAbility":["ATK_UP_1","NONE","NONE"],"BonusAbilityLock":[true,false,false]},
        {"UnitName":"GUARD","UnitLv":15,"BonusAbility":["HP_UP_1","NONE","NONE"],"BonusAbilityLock":[false,false,false]},
        {"UnitName":"ARCHER","UnitLv":30,"BonusAbility":["BOMB","SHOCK_1","NONE"],"BonusAbilityLock":[false,false,false]}])"));
    StartUp();

    // A copy, since the release further down drops the record that Unit refers to.
    const UnitData::Slots peasant = Unit(eUnitName::PEASANT).bonusAbility();
    EXPECT_EQ(peasant[0], eBonusAbility::ATK_UP_1);
    EXPECT_NE(peasant[1], eBonusAbility::NONE) << "level 25 has its level-20 slot";
    EXPECT_EQ(peasant[2], eBonusAbility::NONE);
    EXPECT_TRUE(Unit(eUnitName::PEASANT).bonusAbilityLock()[0]);
    EXPECT_EQ(Unit(eUnitName::GUARD).bonusAbility(), (UnitData::Slots{eBonusAbility::HP_UP_1}));
    EXPECT_EQ(Unit(eUnitName::ARCHER).bonusAbility()[1], eBonusAbility::SHOCK_1);
    EXPECT_NE(Unit(eUnitName::ARCHER).bonusAbility()[2], eBonusAbility::NONE)
        << "level 30 has its level-30 slot";

    // The drawn slots are stored, so the next start does not draw them again.
    EXPECT_EQ(StoredUnits()[0]["BonusAbility"][1], EnumName(peasant[1]));
    // Compares the stored list before and after a second start. A draw repeated at each start
    // would change the player's abilities whenever the game is opened.
    const Json drawn = StoredUnits();
    UserMain::releasePlayerData();
    StartUp();
    EXPECT_EQ(StoredUnits(), drawn);
    EXPECT_EQ(Unit(eUnitName::PEASANT).bonusAbility(), peasant);
}

TEST_F(UserMainTest, SnapshotRestoresIntoAnotherStoreKeyForKey) {
    StartWith(3000, 400);
    ASSERT_TRUE(User().buyUnitLevel(eUnitName::PEASANT));
    User().setUnlockUnit(eUnitName::GUARD);
    ASSERT_TRUE(User().buyUnitLevel(eUnitName::GUARD));
    User().set_StageStarNum(eDungeonType::NORMAL, 4161, 3);
    User().set_StageClear(eDungeonType::NORMAL, 4161);
    // Taking the snapshot also stamps the day, both in the JSON and in GameData, which the two
    // checks below confirm.
    const Json snapshot = User().get_AllGameData();
    EXPECT_EQ(snapshot["SaveCloudDate"], "2024-03-10");
    EXPECT_EQ(GameData::Instance().SaveCloudDate, "2024-03-10");

    engine::MemoryKeyValueStore other;
    UserMain::releasePlayerData();
    UserMain::Instance().attachStore(other, lhtest::ProgressKeys());
    // A snapshot that does not have the stored shapes changes nothing.
    Json bad = snapshot;
    // One wrong shape among otherwise good values. The store must still be empty after the throw,
    // so the shapes have to be checked before the first write; a restore that wrote as it went
    // would leave a mixed record.
    bad["UnitList"] = Json::object();
    EXPECT_THROW(UserMain::Instance().set_AllGameData(bad), SaveDataError);
    EXPECT_THROW(UserMain::Instance().set_AllGameData(Json::array()), SaveDataError);
    EXPECT_TRUE(other.Keys().empty());

    // The snapshot goes into a player that has not been started. It is then released and started
    // from the other store, so the comparison covers what was stored and not what stayed in
    // memory.
    UserMain::Instance().set_AllGameData(snapshot);
    UserMain::releasePlayerData();
    UserMain::Instance().setUi(&ui);
    StartUp(other);
    EXPECT_EQ(User().get_AllGameData(), snapshot);
}

TEST_F(UserMainTest, SnapshotPartyKeepsTheFirstSixNames) {
    StartUp();
    // A snapshot with a single key is accepted, so missing keys are no error.
    Json snapshot = Json::object();
    snapshot["PartyUnitList"] =
        Json::parse(R"(["PEASANT","NONE","NONE","NONE","NONE","GUARD","ARCHER","PEASANT"])");
    User().set_AllGameData(snapshot);
    // Eight names are cut to six, and ARCHER and the second PEASANT fall away. GUARD is written
    // although this player does not own it: the restore keeps names as given, and it is the
    // reading of a party that blanks unowned units.
    EXPECT_EQ(store.GetString("PartyUnitList"), R"(["PEASANT","NONE","NONE","NONE","NONE","GUARD"])");
}

TEST_F(UserMainTest, SendUserIdIsTheLastTwelveCharactersInUpperCase) {
    engine::Platform::Instance().SetDeviceId("0123456789abcdefXYZ");
    EXPECT_EQ(User().getUserID(), "0123456789abcdefXYZ");
    // The id has 19 characters, so the first seven are dropped and the other twelve,
    // "789abcdefXYZ", are put in upper case. An id shorter than twelve is used whole, without
    // padding, as the second check shows.
    EXPECT_EQ(User().getSendUserID(), "789ABCDEFXYZ");
    engine::Platform::Instance().SetDeviceId("a1b2");
    EXPECT_EQ(User().getSendUserID(), "A1B2");
}

// ---- Goods and prices ----

TEST_F(UserMainTest, PricesFollowTheCurveOfTheNextLevel) {
    StartUp();
    const TableDataManager& tables = TableDataManager::Instance();
    // An expected value of nullopt means that there is no next level to buy, which is different
    // from a price of 0.
    struct Case {
        const char* what;
        std::optional<GoodsPrice> price;
        std::optional<GoodsPrice> expected;
    };
    // The static functions take the level already owned and price the one after it: 0 stands for
    // not owned and gives the price of level 1, while 30 is the last level and gives none. The
    // member functions look that level up in the player's record.
    const std::vector<Case> cases = {
        // 1.5 x 333 = 499.5, truncated.
        {"a guard not owned: level 1 of COMMON",
         UserMain::UnitPrice(tables.get_UnitTable(eUnitName::GUARD), 0), GoodsPrice{ePointType::COIN, 499}},
        {"a peasant at level 1: level 2 of COMMON", User().get_UnitPrice(eUnitName::PEASANT),
         GoodsPrice{ePointType::COIN, 200}},
        {"an archer not owned: level 1 of SPECIAL", User().get_UnitPrice(eUnitName::ARCHER),
         GoodsPrice{ePointType::JEWEL, 20}},
        {"a unit at level 29", UserMain::UnitPrice(tables.get_UnitTable(eUnitName::GUARD), 29),
         GoodsPrice{ePointType::COIN, 4500}},
        {"a unit at level 30", UserMain::UnitPrice(tables.get_UnitTable(eUnitName::GUARD), 30), std::nullopt},
        {"the whirlwind at level 1", User().get_SkillPrice(eSkillName::WHIRLWIND),
         GoodsPrice{ePointType::COIN, 400}},
        {"the snowstorm not owned", User().get_SkillPrice(eSkillName::SNOWSTORM),
         GoodsPrice{ePointType::JEWEL, 30}},
        {"a skill at level 30", UserMain::SkillPrice(tables.get_SkillTableData(eSkillName::WHIRLWIND), 30),
         std::nullopt},
        {"the base at level 1", User().get_BasePrice(), GoodsPrice{ePointType::COIN, 1000}},
        {"the recharge at level 1", User().get_RechargePrice(), GoodsPrice{ePointType::COIN, 600}},
    };
    for (const Case& c : cases) EXPECT_EQ(c.price, c.expected) << c.what;
}

TEST_F(UserMainTest, BuyingAUnitPaysAndOwnsItTogether) {
    StartWith(600);
    // Both refusals come with enough coins in hand, 600 against a price of 499, so the balance is
    // not what stops them. The unchanged balance shows that nothing was taken.
    EXPECT_FALSE(User().buyUnitLevel(eUnitName::GUARD)) << "a locked unit is not for sale";
    EXPECT_FALSE(User().buyUnitLevel(eUnitName::SKELETONPAWN)) << "enemies are not for sale";
    EXPECT_EQ(User().playerPoint(ePointType::COIN), 600);

    User().setUnlockUnit(eUnitName::GUARD);
    ASSERT_TRUE(User().buyUnitLevel(eUnitName::GUARD));
    // 600 less the guard's first price of 499.
    EXPECT_EQ(User().playerPoint(ePointType::COIN), 101);
    EXPECT_EQ(Unit(eUnitName::GUARD).level(), 1);
    EXPECT_EQ(Unit(eUnitName::GUARD).bonusAbility(), UnitData::Slots{});
    EXPECT_EQ(Unit(eUnitName::GUARD).bonusAbilityLock(), (UnitData::Locks{false, false, false}));
    EXPECT_EQ(ui.Popups(), std::vector<std::string>{"NewUnit GUARD 1"});
    EXPECT_EQ(StoredUnits()[1]["UnitName"], "GUARD");

    // 101 coins do not pay the guard's level 2 (300): the shop popup, nothing changed.
    ui.events.clear();
    // The whole store is compared, not just the balance, so that any write made before the refusal
    // would show.
    const auto stored = lhtest::StoreContents(store);
    EXPECT_FALSE(User().buyUnitLevel(eUnitName::GUARD));
    EXPECT_EQ(ui.Popups(), std::vector<std::string>{"NotEnough COIN"});
    EXPECT_EQ(Unit(eUnitName::GUARD).level(), 1);
    EXPECT_EQ(lhtest::StoreContents(store), stored);
}

TEST_F(UserMainTest, LevelsTenTwentyAndThirtyOpenTheirSlots) {
    StartWith(100000);
    SetUnit(eUnitName::PEASANT, 9);
    ASSERT_TRUE(User().buyUnitLevel(eUnitName::PEASANT));
    const UnitData::Slots atTen = Unit(eUnitName::PEASANT).bonusAbility();
    // Which ability is drawn is left to chance, so the test asks only whether a slot is filled.
    EXPECT_NE(atTen[0], eBonusAbility::NONE);
    EXPECT_EQ(atTen[1], eBonusAbility::NONE);

    // The slots drawn at level 10 are passed along, because SetUnit would otherwise put the unit
    // back with empty ones and the check that slot 0 is kept would fail. From 18 the first
    // purchase reaches 19 and the second 20.
    SetUnit(eUnitName::PEASANT, 18, atTen);
    ASSERT_TRUE(User().buyUnitLevel(eUnitName::PEASANT));
    EXPECT_EQ(Unit(eUnitName::PEASANT).bonusAbility()[1], eBonusAbility::NONE) << "level 19 opens nothing";
    ASSERT_TRUE(User().buyUnitLevel(eUnitName::PEASANT));
    const UnitData::Slots atTwenty = Unit(eUnitName::PEASANT).bonusAbility();
    EXPECT_EQ(atTwenty[0], atTen[0]);
    EXPECT_NE(atTwenty[1], eBonusAbility::NONE);
    EXPECT_EQ(atTwenty[2], eBonusAbility::NONE);

    // Starts at 29 with two filled slots, so that just the third is left to open at level 30.
    SetUnit(eUnitName::PEASANT, 29, atTwenty);
    ASSERT_TRUE(User().buyUnitLevel(eUnitName::PEASANT));
    EXPECT_NE(Unit(eUnitName::PEASANT).bonusAbility()[2], eBonusAbility::NONE);
    EXPECT_FALSE(User().buyUnitLevel(eUnitName::PEASANT)) << "level 30 is the last";

    // A slot that already holds an ability keeps it when its level is reached.
    SetUnit(eUnitName::PEASANT, 9, UnitData::Slots{eBonusAbility::BOMB});
    ASSERT_TRUE(User().buyUnitLevel(eUnitName::PEASANT));
    EXPECT_EQ(Unit(eUnitName::PEASANT).bonusAbility()[0], eBonusAbility::BOMB);
}

TEST_F(UserMainTest, BuyingSkillsBaseAndRecharge) {
    StartWith(20000, 20000);
    ASSERT_TRUE(User().buySkillLevel(eSkillName::WHIRLWIND));
    EXPECT_EQ(User().get_SkillData(eSkillName::WHIRLWIND)->skillLv(), 2);
    EXPECT_EQ(User().playerPoint(ePointType::COIN), 19600);
    EXPECT_FALSE(User().buySkillLevel(eSkillName::SNOWSTORM)) << "still locked";
    User().setUnlockSkill(eSkillName::SNOWSTORM);
    ASSERT_TRUE(User().buySkillLevel(eSkillName::SNOWSTORM));
    EXPECT_EQ(User().playerPoint(ePointType::JEWEL), 19970);
    EXPECT_EQ(ui.Popups(), std::vector<std::string>{"NewSkill SNOWSTORM 1"});
    EXPECT_EQ(Json::parse(store.GetString("SkillList"))[1],
              Json::parse(R"({"SkillName":"SNOWSTORM","SkillLv":1})"));

    // Runs from level 2, the first that can be bought, to the last, which makes six purchases. The
    // level is streamed so that a failure names the one that was refused.
    for (int level = 2; level <= UserMain::MAX_BASE_LEV; ++level) ASSERT_TRUE(User().buyBaseLevel()) << level;
    EXPECT_EQ(User().baseLev(), 7);
    EXPECT_FALSE(User().get_BasePrice().has_value());
    EXPECT_FALSE(User().buyBaseLevel());
    // Levels 2-4 are paid in coins, 5-7 in jewels: 500 x level each.
    EXPECT_EQ(User().playerPoint(ePointType::COIN), 19600 - 4500);
    EXPECT_EQ(User().playerPoint(ePointType::JEWEL), 19970 - 9000);

    for (int level = 2; level <= UserMain::MAX_RECHARGE_LEV; ++level)
        ASSERT_TRUE(User().buyRechargeLevel()) << level;
    EXPECT_FALSE(User().buyRechargeLevel());
    // Past the last recharge row the level is not stored, whoever asks.
    User().updateRechargeLev(5);
    EXPECT_EQ(User().rechargeLev(), 4);
    // Read from the store as well as from the getter: both levels live in the one UserInfo value,
    // so storing one must not lose the other.
    EXPECT_EQ(Json::parse(Deciphered(store, "UserInfo"))["RechargeLev"], 4);
    EXPECT_EQ(Json::parse(Deciphered(store, "UserInfo"))["BaseLev"], 7);
}

TEST_F(UserMainTest, APurchaseThatCannotBeStoredIsUndoneWhole) {
    lhtest::FailingStore failing;
    StartUp(failing);
    // The new player's 200 coins and these 1000 make the 1200 expected after the undo.
    User().updateUserGoods(ePointType::COIN, 1000);
    ui.events.clear();
    // The store and the record in memory are both kept for comparison. Undoing just the store
    // would leave the running player with a level, or a balance, that the next start does not
    // find.
    const auto stored = lhtest::StoreContents(failing.inner);
    const Json record = User().get_AllGameData();

    // The coins are written first, the unit list last: the failure comes after the payment.
    failing.failKey = "UnitList";
    EXPECT_THROW(User().buyUnitLevel(eUnitName::PEASANT), engine::StoreError);
    EXPECT_EQ(lhtest::StoreContents(failing.inner), stored);
    EXPECT_EQ(User().get_AllGameData(), record);
    EXPECT_EQ(User().playerPoint(ePointType::COIN), 1200);
    EXPECT_TRUE(ui.events.empty()) << "no popup or refresh for a change that was undone";

    // With the store working again the same purchase must go through, so the undo may leave
    // nothing behind that blocks a retry.
    failing.failKey.clear();
    ASSERT_TRUE(User().buyUnitLevel(eUnitName::PEASANT));
    EXPECT_EQ(Unit(eUnitName::PEASANT).level(), 2);
}

TEST_F(UserMainTest, RedrawAndLockWorkOnlyOnFilledSlots) {
    // Jewels for exactly two redraws at 200 each: 450, 250, 50. The third attempt then meets the
    // shortage.
    StartWith(0, 450);
    SetUnit(eUnitName::PEASANT, 12, UnitData::Slots{eBonusAbility::HP_UP_2});
    // At level 12 just the first slot is open. Slot 1 is empty, and neither call may fill it, lock
    // it or charge for it.
    EXPECT_FALSE(User().redrawBonusAbility(eUnitName::PEASANT, 1)) << "an empty slot";
    EXPECT_FALSE(User().toggleBonusAbilityLock(eUnitName::PEASANT, 1)) << "an empty slot cannot be locked";

    ASSERT_TRUE(User().redrawBonusAbility(eUnitName::PEASANT, 0));
    // A paid redraw must give something other than the ability it replaces. If it could return the
    // same one, this check would fail now and then by chance.
    EXPECT_NE(Unit(eUnitName::PEASANT).bonusAbility()[0], eBonusAbility::HP_UP_2);
    EXPECT_EQ(User().playerPoint(ePointType::JEWEL), 250);

    ASSERT_TRUE(User().toggleBonusAbilityLock(eUnitName::PEASANT, 0));
    EXPECT_TRUE(Unit(eUnitName::PEASANT).bonusAbilityLock()[0]);
    EXPECT_EQ(StoredUnits()[0]["BonusAbilityLock"], Json::parse("[true,false,false]"));
    const eBonusAbility locked = Unit(eUnitName::PEASANT).bonusAbility()[0];
    EXPECT_FALSE(User().redrawBonusAbility(eUnitName::PEASANT, 0)) << "a locked slot keeps its ability";
    EXPECT_EQ(Unit(eUnitName::PEASANT).bonusAbility()[0], locked);
    // A level-up keeps the lock flags as they are.
    SetUnit(eUnitName::PEASANT, 13, Unit(eUnitName::PEASANT).bonusAbility());
    EXPECT_TRUE(Unit(eUnitName::PEASANT).bonusAbilityLock()[0]);

    ASSERT_TRUE(User().toggleBonusAbilityLock(eUnitName::PEASANT, 0));
    ASSERT_TRUE(User().redrawBonusAbility(eUnitName::PEASANT, 0));
    // 250 less 200. The refused redraw of the locked slot has therefore cost nothing.
    EXPECT_EQ(User().playerPoint(ePointType::JEWEL), 50);
    ui.events.clear();
    EXPECT_FALSE(User().redrawBonusAbility(eUnitName::PEASANT, 0));
    EXPECT_EQ(ui.Popups(), std::vector<std::string>{"NotEnough JEWEL"});
}

TEST_F(UserMainTest, PartyAndSkillSlotsTakeEachOwnedNameOnce) {
    StartWith(5000);
    User().setUnlockUnit(eUnitName::GUARD);
    ASSERT_TRUE(User().buyUnitLevel(eUnitName::GUARD));
    // A unit goes into the first free place, here place 1. The second call and the unowned archer
    // are ignored without an error, so the stored text is the same as after the first call.
    User().addPartyUnit(eUnitName::GUARD);
    User().addPartyUnit(eUnitName::GUARD);
    User().addPartyUnit(eUnitName::ARCHER);  // not owned
    EXPECT_EQ(store.GetString("PartyUnitList"), R"(["PEASANT","GUARD","NONE","NONE","NONE","NONE"])");
    EXPECT_TRUE(User().checkEmptyPartyList());

    // set_PartyInfo takes the list as it stands, repeats included; the rule of one place per unit
    // is kept by addPartyUnit. That lets the test fill all six places with two owned units.
    User().set_PartyInfo({eUnitName::PEASANT, eUnitName::GUARD, eUnitName::PEASANT, eUnitName::GUARD,
                          eUnitName::PEASANT, eUnitName::GUARD});
    EXPECT_FALSE(User().checkEmptyPartyList());
    // Place 1 is free and GUARD already stands in place 3, so the refusal comes from the repeat
    // and not from a full party.
    User().set_PartyInfo({eUnitName::PEASANT, eUnitName::NONE, eUnitName::PEASANT, eUnitName::GUARD,
                          eUnitName::PEASANT, eUnitName::GUARD});
    User().addPartyUnit(eUnitName::GUARD);
    EXPECT_EQ(User().get_PartyInfo()[1], eUnitName::NONE) << "a party already holding the unit is unchanged";

    EXPECT_TRUE(User().checkEmptySkillList());
    // The first start has already selected WHIRLWIND, so adding it must leave the second place
    // free.
    User().addSkillList(eSkillName::WHIRLWIND);
    EXPECT_EQ(store.GetString("SelectedSkillList"), R"(["WHIRLWIND","NONE"])");
}

TEST_F(UserMainTest, BalancesAreSixtyFourBitAndStopAtTheEndOfTheRange) {
    StartUp();
    // Above 4,294,967,295, the most that 32 bits can hold, so a narrower type anywhere on the way
    // to the store would show in the balance or in the text.
    User().updateUserGoods(ePointType::COIN, 5'000'000'000LL);
    EXPECT_EQ(User().playerPoint(ePointType::COIN), 5'000'000'200LL);
    EXPECT_EQ(Deciphered(store, "UserGoods"), R"({"MoneyList":{"1":0,"2":5000000200}})");
    // The balance is already over five thousand million, so this sum lies outside the 64-bit
    // range. It must stop at the maximum; signed overflow is undefined in C++ and could turn the
    // balance negative.
    User().updateUserGoods(ePointType::COIN, std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(User().playerPoint(ePointType::COIN), std::numeric_limits<std::int64_t>::max());
    // The JSON form changes several currencies at once, and with true the numbers are added to the
    // balances: jewels go from 0 to 25 and coins drop by 10. It also shows that a balance at the
    // limit can still be spent.
    User().updateUserGoods(Json::parse(R"({"MoneyList":{"1":25,"2":-10}})"), true);
    EXPECT_EQ(User().playerPoint(ePointType::JEWEL), 25);
    EXPECT_EQ(User().playerPoint(ePointType::COIN), std::numeric_limits<std::int64_t>::max() - 10);
}

// ---- Daily bonus ----

TEST_F(UserMainTest, DailyBonusOncePerCalendarDay) {
    StartUp();
    const std::int64_t coins = User().playerPoint(ePointType::COIN);
    // `now` is the clock the player reads, so moving it moves the day without waiting.
    now = {2024, 12, 31, 23, 59, 0};
    ASSERT_TRUE(User().checkRewardDay(false)) << "a first start may claim at once";
    UserMain::DairyBonusClaim claim = User().claimDairyBonus();
    EXPECT_TRUE(claim.claimed);
    EXPECT_EQ(User().getDairyBonusIdx(), 1);
    EXPECT_EQ(claim.row->m_nIndex, 1);
    EXPECT_EQ(User().playerPoint(ePointType::COIN), coins + 10);

    // A refused claim still returns a row, the one last paid and not the next, and leaves the
    // index and the balance alone.
    claim = User().claimDairyBonus();
    EXPECT_FALSE(claim.claimed) << "not twice on 31 December";
    EXPECT_EQ(claim.row->m_nIndex, 1);
    EXPECT_EQ(User().playerPoint(ePointType::COIN), coins + 10);

    // One minute after 23:59, so the rule counts calendar days and not 24 hours. The change of
    // year also catches a comparison by day of the month or day of the year, where 1 would look
    // earlier than 31 or 366.
    now = {2025, 1, 1, 0, 0, 0};
    EXPECT_TRUE(User().checkRewardDay(false)) << "at midnight of 1 January";
    EXPECT_TRUE(User().claimDairyBonus().claimed);
    EXPECT_EQ(User().getDairyBonusIdx(), 2);
    EXPECT_EQ(Json::parse(Deciphered(store, "UserInfo"))["DairyBonusIndex"], 2);

    // The clock set back a day: nothing until the stored day comes round again.
    now = {2024, 12, 31, 10, 0, 0};
    EXPECT_FALSE(User().checkRewardDay(false));
    // Later on the day that was already claimed, so still nothing; the next day opens a second
    // after midnight.
    now = {2025, 1, 1, 23, 0, 0};
    EXPECT_FALSE(User().checkRewardDay(false));
    now = {2025, 1, 2, 0, 0, 1};
    EXPECT_TRUE(User().checkRewardDay(false));
}

TEST_F(UserMainTest, DailyBonusAfterPositionThirtyStartsAgainAtOne) {
    StartUp();
    // Stands the player on the last position; the claim must go to 1 and not to a row 31.
    User().updateDairyBonusIdx(30);
    const std::int64_t jewels = User().playerPoint(ePointType::JEWEL);
    const UserMain::DairyBonusClaim claim = User().claimDairyBonus();
    EXPECT_TRUE(claim.claimed);
    EXPECT_EQ(User().getDairyBonusIdx(), 1);
    EXPECT_EQ(claim.row->m_nSet, 1);
    // The first row pays coins, so the jewels must not move. This balance is also the base for the
    // day-10 check.
    EXPECT_EQ(User().playerPoint(ePointType::JEWEL), jewels);

    User().updateDairyBonusIdx(9);
    // The claim above used up today, so the clock has to move on before position 9 can become 10.
    now = now.AddDays(1);
    EXPECT_EQ(User().claimDairyBonus().row->m_nIndex, 10);
    EXPECT_EQ(User().playerPoint(ePointType::JEWEL), jewels + 100) << "day 10 pays jewels";
}

TEST_F(UserMainTest, AWatchedAdvertPaysTenOfTheAdvertRowsCurrency) {
    StartUp();
    User().update_RewardAdPoint();
    // A new player has no jewels, so the balance is the reward itself.
    EXPECT_EQ(User().playerPoint(ePointType::JEWEL), DefineClass::REWARD_ADS_JEWELS_NUM);
    EXPECT_EQ(ui.Popups(), std::vector<std::string>{"RewardAd jewel_20_ads"});
}

// ---- Crashes ----

// The crash loop's player: claims the daily bonus of a new day every seventh step (up to twenty days),
// else buys the cheapest affordable level, else clears the next stage with three stars, NORMAL then HARD
// then HELL. Each step is chosen from the record alone (the day too: `now` is set from the days claimed)
// and draws from a generator seeded by the step's number, so that a player killed and restarted at any
// moment goes on exactly as one that never stopped. False when nothing is left to do.
std::int64_t StepsDone(const UserMain& user) {
    const UnitData* peasant = user.get_UnitData(eUnitName::PEASANT);
    const UnitData* guard = user.get_UnitData(eUnitName::GUARD);
    return (peasant != nullptr ? peasant->level() - 1 : 0) + (guard != nullptr ? guard->level() : 0) +
           static_cast<std::int64_t>(user.get_StageStarNumAll().size());
}

bool NextStep(UserMain& user, engine::DateTime& now) {
    // Seeded before anything can be drawn, and from the record, so that a repeated step draws the
    // same abilities as it did before the kill.
    engine::Random::Instance().Seed(static_cast<std::uint64_t>(StepsDone(user)));
    // Fifteen steps entitle the player to two claims. The cap of 20 keeps the index below 30,
    // where it would start again at 1 and no longer equal the number of days claimed.
    const std::int64_t days = std::min<std::int64_t>(StepsDone(user) / 7, 20);
    if (user.getDairyBonusIdx() < days) {
        // The day follows from the claims already made: index 0 gives 11 March, index 1 gives 12
        // March. Each claim thus falls on a later day than the one before, also after a restart.
        now = engine::DateTime{2024, 3, 10, 12, 0, 0}.AddDays(user.getDairyBonusIdx() + 1);
        if (user.claimDairyBonus().claimed) return true;
    }
    // The peasant is tried before the guard, and the first one that can be paid for is bought.
    for (const eUnitName name : {eUnitName::PEASANT, eUnitName::GUARD}) {
        // A locked unit has a price too, but buying it returns false, and the caller would take
        // that for the end of the cycle. It has to be skipped before the price is looked at.
        if (!user.haveUnit(name) && !user.getUnlockUnit(name)) continue;
        const std::optional<GoodsPrice> price = user.get_UnitPrice(name);
        // At level 30 there is no price, and the loop goes on to the next unit or to the stages.
        if (price && user.playerPoint(price->m_ePointType) >= price->m_nAmount)
            return user.buyUnitLevel(name);
    }
    for (const eDungeonType difficulty : {eDungeonType::NORMAL, eDungeonType::HARD, eDungeonType::HELL}) {
        if (user.getStageIndex(difficulty) == DefineClass::MAX_STAGE_IDX) continue;
        // The selected dungeon is shared state: setStageClear takes no stage, so the difficulty
        // and the next stage have to be set before it is called.
        GameData::Instance().SelectedDungeonData.set_Dungeon(difficulty,
                                                             user.get_NowStage(difficulty).stageIndex());
        StageManager::Instance().setStageClear(130.0f);
        return true;
    }
    return false;
}

// The record as the start-up reads it, without the day's date.
Json ReadRecord(engine::KeyValueStore& target) {
    UserMain::releasePlayerData();
    UserMain& user = UserMain::Instance();
    user.attachStore(target, lhtest::ProgressKeys());
    user.set_UnitData();
    user.set_SkillData();
    user.update_userData();
    Json record = user.get_AllGameData();
    record.erase("SaveCloudDate");
    UserMain::releasePlayerData();
    return record;
}

// A reference run in memory first lists every state. Then a child process makes the same steps on
// an SQLite file and is killed at varying moments, and after each kill the file must hold one of
// the listed states, at the place the step count allows.
TEST_F(UserMainTest, PurchasesClearsDailyBonusesAndTheMoveToCipherSurviveKillsWhole) {
    // Every state the player passes through, from the new player on.
    std::vector<Json> states;
    {
        engine::MemoryKeyValueStore reference;
        // The store is still empty, so this both creates the new player and records state 0.
        // ReadRecord releases the player, which is why it is attached and started again below.
        states.push_back(ReadRecord(reference));
        UserMain::Instance().attachStore(reference, lhtest::ProgressKeys());
        UserMain::Instance().set_UnitData();
        UserMain::Instance().set_SkillData();
        UserMain::Instance().update_userData();
        while (NextStep(UserMain::Instance(), now)) {
            Json record = UserMain::Instance().get_AllGameData();
            // The date follows the clock and not the steps, so it is left out here as in
            // ReadRecord; otherwise equal records could compare as different.
            record.erase("SaveCloudDate");
            states.push_back(std::move(record));
        }
        UserMain::releasePlayerData();
    }
    // After the last step the player starts again from a new player, in one transaction.
    const std::size_t cycle = states.size();
    // Guards the test itself: a player that ran out of steps early would leave purchases, clears
    // or bonuses hardly tried.
    ASSERT_GT(cycle, 150u);

    lhtest::TempDir dir("lanehold-crash");
    const std::filesystem::path file = dir / "prefs.sqlite3";
    const auto work = [&](lhtest::CrashLoop::Progress& progress) {
        // Opened inside the callback, so that the process doing the steps uses a connection of its
        // own.
        engine::SqliteKeyValueStore disk(file);
        UserMain::releasePlayerData();
        const auto start = [&] {
            UserMain::releasePlayerData();
            UserMain::Instance().attachStore(disk, lhtest::ProgressKeys());
            UserMain::Instance().set_UnitData();
            UserMain::Instance().set_SkillData();
            UserMain::Instance().update_userData();
        };
        // Takes up whatever the last round left in the file; on the first round that is the record
        // of a new player.
        start();
        while (true) {
            if (!NextStep(UserMain::Instance(), now)) {
                // Emptying and refilling are one commit, so a kill leaves either the last state or
                // a whole new player. The start afterwards is needed because the record in memory
                // still belongs to the finished player.
                engine::StoreTransaction again(disk);
                disk.DeleteAll();
                UserMain::writeFirstStartData(disk, UserMain::Instance().aesStorage());
                again.Commit();
                start();
            }
            // Called once the step has returned, with its writes committed, so the count is a
            // lower limit of what the file holds. A kill just before this line leaves one step
            // more than was counted, which the check allows for.
            progress.Acknowledge();
            // Every fifth step the record goes back to the plain form of earlier versions, as one of them
            // would have written it, and the start-up moves it to the enciphered form again.
            if (StepsDone(UserMain::Instance()) % 5 == 0) {
                // Changing the form is no step: the record reads back the same, so nothing is
                // acknowledged for it and a kill during it does not shift the count.
                Aes128Storage& aes = UserMain::Instance().aesStorage();
                engine::StoreTransaction plain(disk);
                for (const char* key : {"UserInfo", "UserGoods"}) {
                    // The text has to be read before its enciphered key is deleted. Deleting the
                    // old key and writing the plain one share a transaction, so that a kill cannot
                    // leave the value missing.
                    const std::string text = aes.GetString(key);
                    disk.DeleteKey(aes.EncipheredKey(key));
                    disk.SetString(key, text);
                }
                plain.Commit();
                start();
            }
        }
    };
    // Steps known to be done since the first new player, carried over from round to round and not
    // reduced by the cycle.
    std::uint64_t position = 0;
    int checked = 0;
    int plainSeen = 0;
    const auto check = [&](int round, std::uint64_t acknowledged) {
        engine::SqliteKeyValueStore disk(file);
        ASSERT_EQ(disk.IntegrityCheck(), "ok") << "round " << round;
        // Looked at before ReadRecord, whose start-up would move the values to the enciphered form
        // and hide that the kill had left plain ones.
        if (disk.HasKey("UserInfo") || disk.HasKey("UserGoods")) ++plainSeen;
        Json record;
        try {
            record = ReadRecord(disk);
        } catch (const std::exception& e) {
            FAIL() << "round " << round << ": the record does not read back: " << e.what();
        }
        // The child made `acknowledged` steps durable and may have finished one more before the kill;
        // anything between two states is a half-stored operation.
        for (const std::uint64_t candidate : {position + acknowledged, position + acknowledged + 1}) {
            if (record == states[candidate % cycle]) {
                // Takes the step actually found, including one that was finished but not
                // acknowledged, so that the next round counts from the true state.
                position = candidate;
                ++checked;
                return;
            }
        }
        FAIL() << "round " << round << ": after " << position << " + " << acknowledged
               << " steps the store holds no state the player passes through:\n"
               << record.dump();
    };
    lhtest::CrashLoopOptions options;
    // An upper limit: the time budget may end the run earlier, which is why the check at the end
    // asks for at least 100 kills and not for 200.
    options.kills = 200;
    // Long enough for the child to open the store and read the record before most kills.
    options.minDelay = std::chrono::microseconds(2000);
    options.maxDelay = std::chrono::microseconds(30000);
    options.budget = std::chrono::milliseconds(25000);
    const lhtest::CrashLoopReport report = lhtest::CrashLoop::Run(options, work, check);
    std::printf(
        "crash loop (seed %llu): %d kills (%d before a first step), %llu durable steps (%.1f cycles of "
        "%zu), %d checked, %d of them in the plain form of earlier versions\n",
        static_cast<unsigned long long>(report.seed), report.kills, report.killsBeforeFirstStep,
        static_cast<unsigned long long>(report.steps),
        static_cast<double>(position) / static_cast<double>(cycle), cycle, checked, plainSeen);
    // The child's loop has no exit, so a child that ends by itself, with or without an error,
    // means that something broke.
    EXPECT_EQ(report.failedChildren, 0);
    EXPECT_EQ(report.finishedEarly, 0);
    EXPECT_GE(report.kills, 100);
    // Ties the rounds to the matches: a kill whose record was not recognised would leave this
    // count short.
    EXPECT_EQ(checked, report.kills);
    // Kills that land before a first step prove little. Of 200 kills, at least 20 must have struck
    // after one.
    EXPECT_GE(report.kills - report.killsBeforeFirstStep, report.kills / 10)
        << "too few kills hit a working player";
}

}  // namespace
