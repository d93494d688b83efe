/*
 * Builds the surroundings of the progress tests: game tables generated from a few row builders,
 * managers reset around each test, and a screen and a store whose contents can be inspected. SetUp
 * clears the shared singletons, installs the clock and loads the tables; a test may then fill the
 * store before StartUp reads the player's record from it. What the rules ask of the screen arrives
 * in RecordingUi as lines of text. The record and the deciphering helpers share ProgressKeys,
 * which is why the helpers can read what the record wrote.
 */
#include "tests/progress/ProgressFixture.h"

#include "data/GameData.h"
#include "data/TableDataManager.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/Platform.h"
#include "engine/storage/StoreError.h"
#include "progress/SkillData.h"
#include "progress/StageManager.h"
#include "progress/TimeManager.h"
#include "progress/UnitData.h"
#include "progress/UserMain.h"
#include "services/GameService.h"
#include "shell/ui/PopUpManager.h"

namespace lhtest {
namespace {

// Units differ only in the five parameters, so a difference between two units in a test comes from
// those. The "NONE" unit and the enemy name the curve "NONE", for which the price table gets no
// rows.
Json UnitRow(int index, const char* name, const char* curve, double priceMulti, bool spawnLine = true) {
    return Json{{"index", index},          {"name", name},
                {"type", "NORMAL"},        {"cost", 10},
                {"cooltime", 2.0},         {"countLimit", 0},
                {"baseHp", 100},           {"baseAtk", 12},
                {"hpIncLv", 15},           {"atkIncLv", 3},
                {"walkSpeed", 1.25},       {"atkType", "MELEE"},
                {"atkRange", 0.75},        {"dmgRange", 0.5},
                {"priceTableType", curve}, {"lvUpPriceMulti", priceMulti},
                {"atkAnimLength", 1.2},    {"skillType", "STUN"},
                {"invokeRate", 5.0},       {"invokeRateIncLv", 0.1},
                {"duration", 1.5},         {"durationIncLv", 0.05},
                {"skillValue", 2.0},       {"skillValueIncLv", 0.3},
                {"spawnLine", spawnLine}};
}

Json SkillRow(int index, const char* name, const char* curve, int priceMulti) {
    return Json{{"Index", index},
                {"Name", name},
                {"CoolTime", 20.0},
                {"Duration", 3.0},
                {"DurationIncLv", 0.1},
                {"Value1", 50.0},
                {"Value1IncLv", 5.0},
                {"Value2", 1.0},
                {"Value2IncLv", 0.25},
                {"PriceType", curve},
                {"LvUpPriceMulti", priceMulti}};
}

// The two star columns pair up by position: 10 coins, 20 jewels, 30 coins. Stages built here
// differ only in their index, so the expected reward does not depend on which one a test picks.
Json StageRow(int index) {
    return Json{{"StageIndex", index},
                {"StageRewardCoin", 101.0},
                {"StarRewardType", "COIN,JEWEL,COIN"},
                {"StarRewardAmount", "10,20,30"},
                {"EnemyBaseLv", 1},
                {"EnemyBaseHp", 1000},
                {"Tower", "NONE"},
                {"TowerLv", 0},
                {"Boss", ""},
                {"BossLv", ""},
                {"BossSpawnPerHp", ""},
                {"BackgroundTheme", "Forest"},
                {"StageScale", 30.0},
                {"MonIndex", "SKELETONPAWN"}};
}

// The score stays 0 for unlocks earned by clearing a stage; only the endless unlock passes a
// threshold.
Json Unlock(const char* difficulty, int stage, const char* type, const char* name, int score = 0) {
    return Json{{"Difficulty", difficulty},
                {"StageIndex", stage},
                {"Type", type},
                {"Name", name},
                {"EndlessScore", score}};
}

}  // namespace

Aes128Storage::KeyTexts ProgressKeys() {
    Aes128Storage::KeyTexts keys;
    // Fifteen characters and one digit give the 16 bytes an AES-128 key needs.
    for (std::size_t i = 0; i < keys.size(); ++i) keys[i] = "progress-test-k" + std::to_string(i);
    return keys;
}

std::vector<int> OnlyAbility(int ability) {
    std::vector<int> rates(20, 0);
    // Abilities count from 1 and the vector from 0, so ability 3 sets rates[2]. The weight's size
    // does not matter while the others are 0. An ability outside 1 to 20 would index outside the
    // vector.
    rates[static_cast<std::size_t>(ability - 1)] = 10;
    return rates;
}

// Units: PEASANT and GUARD on the COMMON curve (multipliers 1 and 1.5), ARCHER on the SPECIAL curve (2, a
// hero: spawnLine false), one enemy. COMMON prices are coins, 333 for level 1 and 100 x level above;
// SPECIAL prices are jewels, 10 x level. Stage reward 101 coins, star rewards 10 coins, 20 jewels, 30
// coins; HARD multiplies the stage reward by 1.5 and the stars by 2. Clearing NORMAL 4161 unlocks GUARD,
// 4162 SNOWSTORM; an endless NORMAL best of 100 unlocks ARCHER.
void LoadFixtureTables(const std::vector<int>& bonusRates) {
    TableDataManager& tables = TableDataManager::Instance();
    tables.loadData(
        0, Json::array({UnitRow(0, "NONE", "NONE", 0.0), UnitRow(1, "PEASANT", "COMMON", 1.0),
                        UnitRow(2, "GUARD", "COMMON", 1.5), UnitRow(4, "ARCHER", "SPECIAL", 2.0, false),
                        UnitRow(500, "SKELETONPAWN", "NONE", 0.0)}));
    // A stage index is 4096 + world x 64 + stage: 4161 is stage 1 of world 1, and 4428 is stage 12
    // of world 5.
    Json stages = Json::array();
    for (int world = 1; world <= 5; ++world)
        for (int stage = 1; stage <= 12; ++stage) stages.push_back(StageRow(4096 + world * 64 + stage));
    // The endless stage continues the numbering as 4096 + 6 x 64 + 1. Its row holds nothing but
    // the index; the score of 100 that unlocks ARCHER refers to this number.
    stages.push_back(Json{{"StageIndex", 4481}});
    tables.loadData(2, stages);
    // Levels 1 to 4 cost 500 to 2000 coins and levels 5 to 7 cost 2500 to 3500 jewels, so the
    // currency changes between levels 4 and 5.
    Json bases = Json::array();
    for (int level = 1; level <= 7; ++level)
        bases.push_back(Json{{"BaseIndex", level},
                             {"BaseHp", 1000 * level},
                             {"PriceType", level <= 4 ? "COIN" : "JEWEL"},
                             {"PriceAmount", 500 * level}});
    tables.loadData(4, bases);
    // Time falls from 9.0 to 6.0 while the other numbers grow: level 3 has time 7.0, energy 300,
    // cost 60 and price 900. No number repeats within a column, so reading the wrong level shows.
    Json recharges = Json::array();
    for (int level = 1; level <= 4; ++level)
        recharges.push_back(Json{{"RechargeIndex", level},
                                 {"Time", 10.0 - level},
                                 {"MaxEnergy", 100 * level},
                                 {"LvUpCost", 20 * level},
                                 {"PriceType", "COIN"},
                                 {"UpgradePrice", 300 * level}});
    tables.loadData(5, recharges);
    tables.loadData(6, Json::array({SkillRow(0, "NONE", "NONE", 0), SkillRow(1, "WHIRLWIND", "COMMON", 2),
                                    SkillRow(2, "SNOWSTORM", "SPECIAL", 3)}));
    Json prices = Json::array();
    // Both curves share one table, COMMON at 33 to 62 and SPECIAL at 65 to 94. Level 2 is thus 34
    // (200 coins) and 66 (20 jewels). The loop must stay below level 33, where COMMON would land
    // on 65, the first SPECIAL row.
    for (int level = 1; level <= 30; ++level) {
        // With GUARD's multiplier of 1.5 the 333 becomes 499.5, so the rounding of a price shows
        // at level 1; from level 2 on the products are whole.
        prices.push_back(Json{
            {"Index", level + 32}, {"PriceType", "COIN"}, {"BasePrice", level == 1 ? 333 : 100 * level}});
        prices.push_back(Json{{"Index", level + 64}, {"PriceType", "JEWEL"}, {"BasePrice", 10 * level}});
    }
    tables.loadData(7, prices);
    tables.loadData(
        8, Json::array({Unlock("NORMAL", 4161, "UNIT", "GUARD"), Unlock("NORMAL", 4162, "SKILL", "SNOWSTORM"),
                        Unlock("NORMAL", 4481, "UNIT", "ARCHER", 100)}));
    // HARD turns the 101 coins of a stage into 151.5, a fraction that makes rounding visible, and
    // its stars into 20 coins, 40 jewels and 60 coins. HELL gives 202 coins and 30, 60 and 90 for
    // the stars.
    tables.loadData(9, Json::array({
                           Json{{"StageDifficulty", "NONE"},
                                {"Index", 0},
                                {"StageRewardMulti", 1.0},
                                {"StarRewardMulti", 1.0},
                                {"EnemyLvAdded", 0},
                                {"EnemyBaseHpAdded", 0}},
                           Json{{"StageDifficulty", "NORMAL"},
                                {"Index", 1},
                                {"StageRewardMulti", 1.0},
                                {"StarRewardMulti", 1.0},
                                {"EnemyLvAdded", 0},
                                {"EnemyBaseHpAdded", 0}},
                           Json{{"StageDifficulty", "HARD"},
                                {"Index", 2},
                                {"StageRewardMulti", 1.5},
                                {"StarRewardMulti", 2.0},
                                {"EnemyLvAdded", 5},
                                {"EnemyBaseHpAdded", 500}},
                           Json{{"StageDifficulty", "HELL"},
                                {"Index", 3},
                                {"StageRewardMulti", 2.0},
                                {"StarRewardMulti", 3.0},
                                {"EnemyLvAdded", 10},
                                {"EnemyBaseHpAdded", 1000}},
                       }));
    Json endless = Json::array();
    const std::pair<const char*, double> perScore[] = {{"NORMAL", 0.3}, {"HARD", 0.5}, {"HELL", 1.0}};
    // The rows share index 1 and differ only in difficulty and coinPerScore, so the index alone
    // cannot tell them apart.
    for (const auto& [difficulty, coins] : perScore)
        endless.push_back(Json{{"index", 1},
                               {"endlessDifficulty", difficulty},
                               {"scorePerMob", 1},
                               {"scorePerBoss", 10},
                               {"coinPerScore", coins},
                               {"startPhase", 0},
                               {"endPhase", 13},
                               {"enemySpawnSpd", 1.0},
                               {"spawnSpdInc", 0.1},
                               {"phaseDelay", 5.0},
                               {"enemyLvAdded", 0},
                               {"phaseDelayDecrPerLoop", 0.5},
                               {"enemyLvIncPerLoop", 1}});
    tables.loadData(10, endless);
    // Without given rates each of the 20 abilities weighs 5 out of 100, an even chance. A given
    // vector needs at least 20 entries, because the loop below reads rates[0] to rates[19].
    const std::vector<int> rates = bonusRates.empty() ? std::vector<int>(20, 5) : bonusRates;
    Json abilities = Json::array();
    for (int ability = 1; ability <= 20; ++ability)
        abilities.push_back(Json{{"index", ability},
                                 {"abilityType", std::string(EnumName(static_cast<eBonusAbility>(ability)))},
                                 {"abilityValue0", 1.0},
                                 {"abilityValue1", 0.0},
                                 {"abilityValue2", 0.0},
                                 {"abilityValue3", 5.0},
                                 {"abilityValue4", 0.0},
                                 {"rate", rates[static_cast<std::size_t>(ability - 1)]}});
    tables.loadData(11, abilities);
    Json days = Json::array();
    // Thirty days form three sets of ten: index 11 is day 1 of set 2, and index 20 is its day 10.
    // Subtracting 1 before dividing keeps index 10 in set 1 as day 10 instead of day 0. The tenth
    // days pay 100, 200 and 300 jewels, the others coins.
    for (int index = 1; index <= 30; ++index)
        days.push_back(Json{{"index", index},
                            {"set", (index - 1) / 10 + 1},
                            {"days", (index - 1) % 10 + 1},
                            {"diaryBonusType", index % 10 == 0 ? "JEWEL" : "COIN"},
                            {"diaryBonusAmount", 10 * index}});
    tables.loadData(12, days);
    tables.loadData(13, Json::array({Json{{"index", 1},
                                          {"order", 1},
                                          {"shopType", "JEWELSHOP"},
                                          {"itemName", "jewel_20_ads"},
                                          {"acquireType", "JEWEL"},
                                          {"acquireAmount", 20},
                                          {"bonusAmount", -1},
                                          {"bonusProduct", "NONE"},
                                          {"paymentType", "ADS"},
                                          {"priceJewel", 0}}}));
}

std::map<std::string, std::string> StoreContents(const engine::KeyValueStore& store) {
    std::map<std::string, std::string> all;
    for (const auto& key : store.Keys()) {
        // Dereferencing is valid because the key comes from Keys() of the same store and so has a
        // type.
        switch (*store.TypeOf(key)) {
            case engine::ValueType::Int:
                all[key] = std::to_string(store.GetInt(key));
                break;
            case engine::ValueType::Float:
                // std::to_string prints six decimals, so a smaller change of a float does not
                // show.
                all[key] = std::to_string(store.GetFloat(key));
                break;
            case engine::ValueType::String:
                all[key] = store.GetString(key);
                break;
        }
    }
    return all;
}

void RecordingUi::ShowNotEnoughPoint(ePointType type) {
    events.push_back("NotEnough " + std::string(EnumName(type)));
}
// Name and level become text during the call, so the event keeps the state of that moment and no
// reference to the unit.
void RecordingUi::ShowNewUnit(const UnitData& unit) {
    events.push_back("NewUnit " + std::string(EnumName(unit.unitName())) + " " +
                     std::to_string(unit.level()));
}
void RecordingUi::ShowNewSkill(const SkillData& skill) {
    events.push_back("NewSkill " + std::string(EnumName(skill.skillName())) + " " +
                     std::to_string(skill.skillLv()));
}
void RecordingUi::ShowRewardAdPoint(const CoinJewelShopTableData& row) {
    events.push_back("RewardAd " + row.m_sItemName);
}
void RecordingUi::UpdateTopBotText() {
    // Popups() filters out this exact text and "PlayerInfo", so a changed wording has to be
    // changed there too.
    events.push_back("TopBotText");
}
void RecordingUi::UpdatePlayerInfo() {
    events.push_back("PlayerInfo");
}

std::vector<std::string> RecordingUi::Popups() const {
    std::vector<std::string> popups;
    for (const auto& event : events)
        if (event != "TopBotText" && event != "PlayerInfo") popups.push_back(event);
    return popups;
}

void FailingStore::MaybeFail(std::string_view key) {
    // The test for an empty failKey keeps the default from failing a write to the empty key.
    if (!failKey.empty() && key == failKey) throw engine::StoreError({}, "the disk is full");
}

// Here and in the other checked operations MaybeFail runs before inner is touched, so the failing
// call itself changes nothing. Undoing earlier writes of the same operation is up to the caller's
// Rollback. DeleteAll is not checked.
void FailingStore::SetInt(std::string_view key, std::int64_t value) {
    MaybeFail(key);
    inner.SetInt(key, value);
}
void FailingStore::SetFloat(std::string_view key, double value) {
    MaybeFail(key);
    inner.SetFloat(key, value);
}
void FailingStore::SetString(std::string_view key, std::string_view value) {
    MaybeFail(key);
    inner.SetString(key, value);
}
void FailingStore::DeleteKey(std::string_view key) {
    MaybeFail(key);
    inner.DeleteKey(key);
}

void ProgressTest::SetUp() {
    // Singletons outlive a test, so they are cleared here as well as in TearDown; this also covers
    // state left by tests that do not use this fixture.
    UserMain::releasePlayerData();
    TableDataManager::releaseTableData();
    GameData::ResetForTests();
    GameService::ResetForTests();
    PopUpManager::ResetForTests();
    StageManager::ResetForTests();
    TimeManager::ResetForTests();
    engine::Random::ResetForTests();
    engine::Platform::ResetForTests();
    // The platform reset has to come first, or it could discard this clock. The lambda reads now
    // at each call, so a test moves time by assigning to now.
    engine::Platform::Instance().SetClock([this] { return now; });
    LoadFixtureTables();
    UserMain::Instance().setUi(&ui);
}

void ProgressTest::TearDown() {
    // UserMain was given the address of ui and may be attached to store, and the clock lambda
    // holds this. They all end with the fixture, so the singletons must let go of them here.
    UserMain::releasePlayerData();
    TableDataManager::releaseTableData();
    GameData::ResetForTests();
    GameService::ResetForTests();
    StageManager::ResetForTests();
    TimeManager::ResetForTests();
    engine::Platform::ResetForTests();
}

void ProgressTest::StartUp(engine::KeyValueStore& target) {
    UserMain& user = UserMain::Instance();
    // The store is attached before the calls that read from it. SetUp does not call StartUp, so a
    // test can first put saved values into target and see how they are read.
    user.attachStore(target, ProgressKeys());
    user.set_UnitData();
    user.set_SkillData();
    user.update_userData();
}

std::string ProgressTest::Deciphered(const engine::KeyValueStore& target, std::string_view key) const {
    // The constructor takes a store it may write to, hence the const_cast; only GetString is
    // called, which reads. An absent value comes back as an empty text.
    Aes128Storage aes(const_cast<engine::KeyValueStore&>(target), ProgressKeys());
    return aes.GetString(key);
}

std::string ProgressTest::StoredKey(std::string_view key) const {
    // The stored form depends on the keys and the name, not on the store's contents, so the result
    // also serves as failKey of a FailingStore that was passed to StartUp.
    Aes128Storage aes(const_cast<engine::MemoryKeyValueStore&>(store), ProgressKeys());
    return aes.EncipheredKey(key);
}

void ProgressTest::SetEnciphered(std::string_view key, const Json& value) {
    // A short-lived Aes128Storage makes this usable before StartUp. It writes to the member store,
    // not to another target a test may have started with.
    Aes128Storage(store, ProgressKeys()).SetString(key, value.dump());
}

}  // namespace lhtest
