/*
 * Builds table rows for the tests in memory, gathers them into whole documents and writes those to
 * disk. The row builders turn a few arguments into JSON objects with fixed filler values.
 * CompleteTables calls them with indices that agree across tables, and CompleteLanguages derives
 * its rows from TextRequirements. Both return maps keyed by resource path, which WriteResources
 * turns into files below a root folder such as that of a TempDir.
 */
#include "TableFixture.h"

#include <unistd.h>
#include <atomic>
#include <fstream>
#include <stdexcept>

#include "data/StageData.h"
#include "data/TextData.h"
#include "data/TextRequirements.h"

namespace tablefixture {

Json UnitRow(std::string_view name, int index, double atkAnimLength) {
    // Indices from 500 up count as enemies, which get no price table; the unit called NONE gets
    // none either. With an ordinary name, index 499 yields COMMON and index 500 yields NONE.
    const bool enemy = index >= 500;
    return Json{{"index", index},
                {"name", name},
                {"type", "NORMAL"},
                {"cost", 10},
                {"cooltime", 3.5},
                {"countLimit", 0},
                {"baseHp", 100},
                {"baseAtk", 12},
                {"hpIncLv", 8},
                {"atkIncLv", 2},
                {"walkSpeed", 1.1},
                {"atkType", "MELEE"},
                {"atkRange", 0.8},
                {"dmgRange", 0.0},
                {"priceTableType", enemy || name == "NONE" ? "NONE" : "COMMON"},
                {"lvUpPriceMulti", 1.5},
                {"atkAnimLength", atkAnimLength},
                {"skillType", "NONE"},
                {"invokeRate", 0},
                {"invokeRateIncLv", 0},
                {"duration", 0},
                {"durationIncLv", 0},
                {"skillValue", 0},
                {"skillValueIncLv", 0},
                {"spawnLine", true}};
}

Json WorldRow(int worldIndex) {
    return Json{{"WorldIndex", worldIndex}};
}

Json StageRow(int stageIndex) {
    return Json{{"StageIndex", stageIndex},
                {"StageRewardCoin", 120.5},
                {"StarRewardType", "COIN,COIN,JEWEL"},
                {"StarRewardAmount", "10,20,5"},
                {"EnemyBaseLv", 1},
                {"EnemyBaseHp", 1500},
                {"Tower", "NONE"},
                {"TowerLv", 0},
                {"Boss", "UNDEADKING"},
                {"BossLv", "5"},
                {"BossSpawnPerHp", "50"},
                {"BackgroundTheme", "Forest"},
                {"StageScale", 24.0},
                {"MonIndex", "SKELETONPAWN,GOBLINGUARD"}};
}

Json WaveRow(int waveIndex, std::string_view monNames) {
    // The levels and delays are fixed lists of two items that pair up with the two default names,
    // so a caller who wants lists of equal length must pass exactly two names.
    return Json{{"WaveIndex", waveIndex}, {"MonName", monNames}, {"MonLev", "1,2"}, {"SpawnDelay", "1.5,2"}};
}

Json BaseRow(int level) {
    // Hit points and price rise in a straight line with the level: level 1 gives 1250 and 300,
    // level 7 gives 2750 and 2100.
    return Json{{"BaseIndex", level},
                {"BaseHp", 1000 + 250 * level},
                {"PriceType", "COIN"},
                {"PriceAmount", 300 * level}};
}

Json RechargeRow(int level) {
    return Json{{"RechargeIndex", level}, {"Time", 2.5},          {"MaxEnergy", 100 + 50 * level},
                {"LvUpCost", 40 * level}, {"PriceType", "JEWEL"}, {"UpgradePrice", 50 * level}};
}

Json SkillRow(std::string_view name, int index) {
    return Json{{"Index", index},       {"Name", name},
                {"CoolTime", 30.0},     {"Duration", 5.0},
                {"DurationIncLv", 0.1}, {"Value1", 100.0},
                {"Value1IncLv", 5},     {"Value2", 2.0},
                {"Value2IncLv", 0.0},   {"PriceType", name == "NONE" ? "NONE" : "SPECIAL"},
                {"LvUpPriceMulti", 2}};
}

Json PriceRow(int index) {
    // Adding the index gives each row its own base price, such as 133 for index 33, so the price
    // alone shows which row a lookup returned.
    return Json{{"Index", index}, {"PriceType", "COIN"}, {"BasePrice", 100 + index}};
}

Json UnlockRow(std::string_view difficulty, int stageIndex, std::string_view type, std::string_view name) {
    return Json{{"Difficulty", difficulty},
                {"StageIndex", stageIndex},
                {"Type", type},
                {"Name", name},
                {"EndlessScore", 0}};
}

Json DifficultyRow(std::string_view difficulty) {
    return Json{{"StageDifficulty", difficulty}, {"Index", 1},        {"StageRewardMulti", 1.0},
                {"StarRewardMulti", 1.0},        {"EnemyLvAdded", 0}, {"EnemyBaseHpAdded", 0}};
}

Json EndlessRow(std::string_view difficulty, int startPhase, int endPhase) {
    return Json{{"index", 1},
                {"endlessDifficulty", difficulty},
                {"scorePerMob", 10},
                {"scorePerBoss", 100},
                {"coinPerScore", 0.1},
                {"startPhase", startPhase},
                {"endPhase", endPhase},
                {"enemySpawnSpd", 1.0},
                {"spawnSpdInc", 0.05},
                {"phaseDelay", 10.0},
                {"enemyLvAdded", 0},
                {"phaseDelayDecrPerLoop", 0.5},
                {"enemyLvIncPerLoop", 1}};
}

Json BonusAbilityRow(std::string_view ability, int rate) {
    return Json{{"index", 1},         {"abilityType", ability}, {"abilityValue0", 0},   {"abilityValue1", 0},
                {"abilityValue2", 0}, {"abilityValue3", 10.0},  {"abilityValue4", 0.0}, {"rate", rate}};
}

Json DairyBonusRow(int index, int set) {
    return Json{{"index", index},
                {"set", set},
                {"days", index},
                {"diaryBonusType", "COIN"},
                {"diaryBonusAmount", 100}};
}

Json ShopRow(int index, std::string_view itemName) {
    return Json{{"index", index},       {"order", index},         {"shopType", "JEWELSHOP"},
                {"itemName", itemName}, {"acquireType", "JEWEL"}, {"acquireAmount", 20},
                {"bonusAmount", -1},    {"bonusProduct", "NONE"}, {"paymentType", "ADS"},
                {"priceJewel", 0}};
}

// Indices are shared between tables: a stage index also keys its wave row, and the unlock rows
// refer to stages such as 4161 and 4481. Changing one range means changing the others with it.
std::map<std::string, Json> CompleteTables() {
    std::map<std::string, Json> files;
    Json units = Json::array();
    // Walking the enum keeps the table in step with it, so a new unit gets its row without an edit
    // here. Only ALLIANCE_MAX is left out.
    for (const auto& entry : EnumEntries<eUnitName>())
        if (entry.value != eUnitName::ALLIANCE_MAX)
            units.push_back(UnitRow(entry.name, EnumToInt(entry.value)));
    files["JsonData/UnitTableData"] = units;

    Json worlds = Json::array();
    // A world index is difficulty times 4096 plus world times 64: the first is 4160 and the last,
    // difficulty 3 and world 5, is 12608. The steps of 64 leave room for stage numbers in between.
    for (int difficulty = 1; difficulty <= 3; ++difficulty)
        for (int world = 1; world <= 5; ++world) worlds.push_back(WorldRow(difficulty * 4096 + world * 64));
    files["JsonData/WorldTableData"] = worlds;

    Json stages = Json::array();
    std::array<Json, 5> waves;
    // A default-built Json is null. Starting each part as an array means that a part without rows
    // would still be written as [] and not as null.
    for (Json& part : waves) part = Json::array();
    for (int world = 1; world <= 5; ++world)
        for (int stage = 1; stage <= 12; ++stage) {
            // The index comes from StageData, so the fixture follows the game's own numbering, and
            // one value keys both the stage row and its wave row.
            const int index = StageData(world, stage).stageIndex();
            stages.push_back(StageRow(index));
            // World 1 goes to wave file 0 and world 5 to file 4, with twelve rows in each.
            waves[world - 1].push_back(WaveRow(index));
        }
    // This row lies past the five worlds: 4481 is 4096 + 6 * 64 + 1. It has no wave row, and the
    // ENDLESS unlock below refers to it, so there are 61 stage rows against 60 wave rows.
    stages.push_back(Json{{"StageIndex", 4481}});
    files["JsonData/StageTableData"] = stages;
    for (int part = 0; part < 5; ++part) files["JsonData/WaveTableData" + std::to_string(part)] = waves[part];

    Json bases = Json::array();
    for (int level = 1; level <= 7; ++level) bases.push_back(BaseRow(level));
    files["JsonData/BaseTableData"] = bases;
    Json recharges = Json::array();
    for (int level = 1; level <= 4; ++level) recharges.push_back(RechargeRow(level));
    files["JsonData/RechargeTableData"] = recharges;

    Json skills = Json::array();
    for (const auto& entry : EnumEntries<eSkillName>())
        skills.push_back(SkillRow(entry.name, EnumToInt(entry.value)));
    files["JsonData/SkillTableData"] = skills;

    Json prices = Json::array();
    // Curve 1 fills indices 33 to 62 and curve 2 fills 65 to 94. Steps of 32 keep the ranges apart
    // for up to 32 levels; a level 33 of curve 1 would collide with level 1 of curve 2.
    for (int curve : {1, 2})
        for (int level = 1; level <= 30; ++level) prices.push_back(PriceRow(level + curve * 32));
    files["JsonData/PriceTableData"] = prices;

    files["JsonData/UnlockTableData"] = Json::array(
        {UnlockRow("NORMAL", 4161, "UNIT", "GUARD"), UnlockRow("NORMAL", 4162, "SKILL", "SNOWSTORM"),
         UnlockRow("HARD", 4161, "UNIT", "KNIGHT"), UnlockRow("NORMAL", 4481, "ETC", "ENDLESS")});

    Json difficulties = Json::array();
    Json endless = Json::array();
    for (const char* difficulty : {"NONE", "NORMAL", "HARD", "HELL"}) {
        difficulties.push_back(DifficultyRow(difficulty));
        endless.push_back(EndlessRow(difficulty, 0, 13));
    }
    files["JsonData/DifficultyTableData"] = difficulties;
    files["JsonData/EndlessDifficultyTableData"] = endless;

    Json abilities = Json::array();
    for (const auto& entry : EnumEntries<eBonusAbility>())
        if (entry.value != eBonusAbility::NONE && entry.value != eBonusAbility::MAX)
            abilities.push_back(BonusAbilityRow(entry.name, 5));
    files["JsonData/BonusAbilityTableData"] = abilities;

    Json days = Json::array();
    // The integer division makes sets of seven: indices 1 to 7 give set 1, and 8 to 14 give set 2.
    for (int index = 1; index <= 14; ++index) days.push_back(DairyBonusRow(index, (index - 1) / 7 + 1));
    files["JsonData/DairyBonusTableData"] = days;

    files["JsonData/CoinJewelShopTableData"] =
        Json::array({ShopRow(1, "jewel_100"), ShopRow(2, "jewel_20_ads")});
    return files;
}

std::map<std::string, Json> CompleteLanguages() {
    Json rows = Json::array();
    for (const TextRequirement& requirement : TextRequirements::All()) {
        // An entry with Idx 130 and two arguments becomes "Text 130 {0} {1}". Placeholders count
        // from zero, and an argCount of zero leaves the text bare.
        std::string text = "Text " + std::to_string(requirement.ref.Idx());
        for (int i = 0; i < requirement.argCount; ++i) text += " {" + std::to_string(i) + "}";
        rows.push_back(Json{{"IDX", requirement.ref.Idx()}, {"Text", text}});
    }
    std::map<std::string, Json> files;
    for (const eLanguage language : EnumValues<eLanguage>())
        if (language != eLanguage::MAX) files[TextData::LanguageFilePath(language)] = rows;
    return files;
}

void WriteText(const std::filesystem::path& file, std::string_view text) {
    // Creating the parent first lets a caller name a file in a folder that does not exist yet. An
    // existing file is overwritten, which is how tests swap a good table for a broken one.
    std::filesystem::create_directories(file.parent_path());
    // Binary mode keeps line feeds as given on every platform.
    std::ofstream out(file, std::ios::binary);
    out << text;
    // A failed open leaves the stream in a fail state just as a failed write does, so this check
    // covers both.
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

void WriteResources(const std::filesystem::path& root, const std::map<std::string, Json>& files) {
    for (const auto& [path, document] : files) WriteText(root / (path + ".json"), document.dump(1));
}

TempDir::TempDir() {
    // The process id separates test programs running at once, and the counter separates objects
    // within one process. Being atomic, it gives two threads different numbers.
    static std::atomic<int> counter{0};
    m_Path = std::filesystem::temp_directory_path() /
             ("lanehold-data-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // Process ids are reused, so a folder left behind by a run that was killed may already have
    // this name. Its files would otherwise mix with the new ones.
    std::filesystem::remove_all(m_Path);
    std::filesystem::create_directories(m_Path);
}

TempDir::~TempDir() {
    // With ec given, a failed removal is reported there and ignored; an exception leaving a
    // destructor would end the test program.
    std::error_code ec;
    std::filesystem::remove_all(m_Path, ec);
}

}  // namespace tablefixture
