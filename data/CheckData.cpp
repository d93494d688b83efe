/*
 * Collects the problems in a resource folder's data tables, language texts and sprite sheets as
 * lines of text, carrying on after a problem so that one run reports as many as it can. Problems
 * points the shared resource root at the folder for the length of the call and lets a Checker do
 * the work; Run prints the lines and turns them into a 0 or 1 result. The Checker loads the tables
 * first, remembering which loaded cleanly and which file and row each entry came from. The later
 * checks read that shared state: a failed table switches off the checks that depend on it, and the
 * recorded origins give a finding its place.
 */
#include "data/CheckData.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "data/DataError.h"
#include "data/DefineClass.h"
#include "data/Enums.h"
#include "data/PriceTableData.h"
#include "data/StageData.h"
#include "data/TableDataManager.h"
#include "data/TableLoader.h"
#include "data/TextData.h"
#include "data/TextRequirements.h"
#include "engine/core/AppPaths.h"
#include "engine/core/ResourceError.h"
#include "engine/core/Resources.h"
#include "engine/render/SpriteSheet.h"

namespace {

using Where = DataError::Where;

// These ids index TableLoader::JsonDataFileNames, m_Loaded and m_Origins, and RowCount repeats
// them as plain case numbers, so a renumbered table has to change in all of these together.
constexpr int kUnitTable = 0;
constexpr int kStageTable = 2;
constexpr int kWaveTable = 3;
constexpr int kBaseTable = 4;
constexpr int kRechargeTable = 5;
constexpr int kSkillTable = 6;
constexpr int kPriceTable = 7;
constexpr int kDifficultyTable = 9;
constexpr int kEndlessTable = 10;
constexpr int kBonusAbilityTable = 11;
constexpr int kDairyBonusTable = 12;
constexpr int kShopTable = 13;

// What the game's fixed rules reach: the upgrade offers end at base level 7 and recharge level 4, and
// units and skills are sold up to level 30.
constexpr std::int32_t kMaxBaseLevel = 7;
constexpr std::int32_t kMaxRechargeLevel = 4;
// CheckStages asks for stages 1 to 12 of each world, so a longer world needs this raised or its
// extra stages go unchecked.
constexpr std::int32_t kStagesPerWorld = 12;
// Inclusive upper end of the kinds endless mode accepts; the lower end is
// UnitTableData::FIRST_ENEMY_INDEX.
constexpr std::int32_t kLastEndlessEnemyIndex = EnumToInt(eUnitName::UNDEADKING);

// Names the table as a whole, for findings that have no row to point at. The id goes straight into
// the array, so it must be a valid table id.
std::string TableFile(int tableId) {
    return "JsonData/" + std::string(TableLoader::JsonDataFileNames[tableId]);
}

// Points the resource loader at another folder for as long as it lives.
class ResourceRootScope {
  public:
    // The member initialiser reads the old root before the body replaces it; setting the root
    // first would save the new folder and lose the old one.
    explicit ResourceRootScope(const std::filesystem::path& root)
        : m_Saved(engine::AppPaths::Instance().ResourceRoot()) {
        engine::AppPaths::Instance().SetResourceRoot(root);
    }
    // Running in the destructor restores the root on an exception as well as on a normal return.
    ~ResourceRootScope() { engine::AppPaths::Instance().SetResourceRoot(m_Saved); }
    // A copy would put the root back a second time, at the end of its own life, possibly over a
    // root set since.
    ResourceRootScope(const ResourceRootScope&) = delete;
    ResourceRootScope& operator=(const ResourceRootScope&) = delete;

  private:
    std::filesystem::path m_Saved;
};

// One pass over the data, meant for a single Run: the tables, origins and problems it gathers are
// not cleared between runs.
class Checker {
  public:
    // LoadTables must come first, since until then no table counts as loaded and the table checks
    // would skip silently. CheckWaves must precede CheckEndlessPhases, which relies on the wave
    // rows it has marked in m_ShapeChecked. The rest of the order decides just the order of the
    // output.
    std::vector<std::string> Run() {
        LoadTables();
        CheckUnits();
        CheckSkills();
        CheckDifficulties();
        CheckStages();
        CheckWaves();
        CheckEndlessPhases();
        CheckPrices();
        CheckLevels();
        CheckBonusAbilities();
        CheckDailyBonus();
        CheckShop();
        CheckLanguages();
        CheckSpriteSheets();
        // A member is not moved by a plain return, so the move is spelled out to avoid a copy;
        // m_Problems should not be read afterwards.
        return std::move(m_Problems);
    }

  private:
    // A table can be spread over several files, so an entry's position in the dictionary is not
    // its row in a file. The row here counts from 0 within its own file.
    struct Origin {
        std::string file;
        std::size_t row;
    };

    void Problem(Where where, const std::string& reason) {
        m_Problems.push_back(DataError::Format(where, reason));
    }
    // For findings about a table rather than one of its rows, such as a missing row: the place
    // holds the file name and nothing else.
    void Problem(int tableId, const std::string& reason) {
        Problem(Where{TableFile(tableId), {}, {}, {}}, reason);
    }

    // Rows of a table so far, in load order; entry k of a dictionary is row k loaded.
    std::size_t RowCount(int tableId) const {
        // The dictionaries have different types, hence one case for each table. The count has to
        // grow by one for each row loaded, because LoadTables works out the origins from the
        // difference.
        switch (tableId) {
            case 0:
                return m_Tables.DicUnitTable().size();
            case 1:
                return m_Tables.DicWorldTable().size();
            case 2:
                return m_Tables.DicStageTable().size();
            case 3:
                return m_Tables.DicWaveTable().size();
            case 4:
                return m_Tables.DicBaseTable().size();
            case 5:
                return m_Tables.DicRechargeTable().size();
            case 6:
                return m_Tables.DicSkillTable().size();
            case 7:
                return m_Tables.DicPriceTable().size();
            case 9:
                return m_Tables.DicDifficultyTable().size();
            case 10:
                return m_Tables.DicEndlessDifficultyTable().size();
            case 11:
                return m_Tables.DicBonusAbilityTable().size();
            case 12:
                return m_Tables.DicDairyBonusTable().size();
            case 13:
                return m_Tables.DicCoinJewelShopTable().size();
            // A table without a case counts as empty, so no origins are recorded for it and RowAt
            // would name its file without a row.
            default:
                return 0;
        }
    }

    // Loads each file of each table separately, so a bad file does not keep the problems of the
    // next one from being reported.
    void LoadTables() {
        for (int tableId = 0; tableId < TableDataManager::TABLE_COUNT; ++tableId) {
            // Assumed good until a file fails. A later file that loads well does not set it back
            // to true, so one bad file marks the whole table.
            m_Loaded[tableId] = true;
            for (const std::string& path : TableLoader::ResourcePaths(tableId)) {
                // What the file adds is the count after loading minus this one: 40 rows before and
                // 55 after give 15 origins, rows 0 to 14 of this path.
                const std::size_t before = RowCount(tableId);
                try {
                    TableLoader::LoadFile(tableId, path, m_Tables);
                } catch (const DataError& e) {
                    // The rest of the checks of this table would only repeat the problem.
                    m_Problems.push_back(e.what());
                    m_Loaded[tableId] = false;
                    // Skips the origins of the failed file. Positions and origins may then
                    // disagree, which does no harm because the checks that look up a row of this
                    // table first ask Loaded.
                    continue;
                }
                for (std::size_t row = 0; row < RowCount(tableId) - before; ++row)
                    m_Origins[tableId].push_back({path, row});
            }
        }
    }

    // True when all the listed tables loaded without a problem. A check that compares tables lists
    // each one it needs; otherwise the rows lost with a bad file would be reported again as
    // missing.
    bool Loaded(std::initializer_list<int> tableIds) const {
        for (int id : tableIds)
            if (!m_Loaded[id]) return false;
        return true;
    }

    // Where entry `position` of a dictionary came from.
    Where RowAt(int tableId, std::size_t position, std::string rowKey, std::string key = {}) const {
        // Positions follow load order, across all files of the table, which is also the order in
        // which LoadTables appended the origins.
        const auto& origins = m_Origins[tableId];
        if (position >= origins.size())
            return Where{TableFile(tableId), {}, std::move(rowKey), std::move(key)};
        return Where{origins[position].file, origins[position].row, std::move(rowKey), std::move(key)};
    }

    // Walks the table from the start, because the position in load order is what m_Origins is
    // indexed by and a lookup by key does not give it. Returns nullopt when the key is absent.
    template <class K, class V>
    static std::optional<std::size_t> PositionOf(const OrderedDictionary<K, V>& table, const K& key) {
        std::size_t position = 0;
        for (const auto& entry : table) {
            if (entry.first == key) return position;
            ++position;
        }
        return std::nullopt;
    }

    void CheckUnits() {
        if (!Loaded({kUnitTable})) return;
        for (const eUnitName name : EnumValues<eUnitName>()) {
            // ALLIANCE_MAX only marks the end of the ally range, as CheckPrices uses it, and needs
            // no row.
            if (name == eUnitName::ALLIANCE_MAX) continue;
            if (!m_Tables.DicUnitTable().Contains(name))
                Problem(kUnitTable,
                        "no row for " + std::string(EnumName(name)) +
                            (name == eUnitName::NONE ? ", which every unit lookup falls back to" : ""));
        }
        // Must advance for every entry, the skipped NONE included, or the following problems would
        // name the wrong row.
        std::size_t position = 0;
        for (const auto& [name, row] : m_Tables.DicUnitTable()) {
            // The side of a unit comes from its index, so an index on the wrong side of 500 changes sides.
            const bool enemyKind = EnumToInt(name) >= UnitTableData::FIRST_ENEMY_INDEX;
            // Compares the side implied by the enum value with the side the row ended up with. A
            // name valued 500 or more whose team is not ENEMY is reported as "makes this enemy an
            // ally"; NONE belongs to neither side and is exempt.
            if (name != eUnitName::NONE && enemyKind != (row.m_eUnitTeam == eUnitTeam::ENEMY))
                Problem(RowAt(kUnitTable, position, "name \"" + std::string(EnumName(name)) + "\"", "index"),
                        std::to_string(row.m_nUnitIdx) + " makes this " + (enemyKind ? "enemy" : "ally") +
                            " an " + (enemyKind ? "ally" : "enemy"));
            ++position;
        }
    }

    void CheckSkills() {
        if (!Loaded({kSkillTable})) return;
        for (const eSkillName name : EnumValues<eSkillName>())
            if (!m_Tables.DicSkillTable().Contains(name))
                Problem(kSkillTable,
                        "no row for " + std::string(EnumName(name)) +
                            (name == eSkillName::NONE ? ", which every skill lookup falls back to" : ""));
    }

    void CheckDifficulties() {
        // The two tables are guarded separately inside the loop, so a damaged one does not hide
        // the gaps of the other. NONE is required too, and its message says why.
        for (const eDungeonType difficulty : EnumValues<eDungeonType>()) {
            const std::string why =
                difficulty == eDungeonType::NONE ? ", which the lookups fall back to" : "";
            if (Loaded({kDifficultyTable}) && !m_Tables.DicDifficultyTable().Contains(difficulty))
                Problem(kDifficultyTable, "no row for " + std::string(EnumName(difficulty)) + why);
            if (Loaded({kEndlessTable}) && !m_Tables.DicEndlessDifficultyTable().Contains(difficulty))
                Problem(kEndlessTable, "no row for " + std::string(EnumName(difficulty)) + why);
        }
    }

    static std::string StageKey(std::int32_t stageIndex) {
        return "StageIndex " + std::to_string(stageIndex);
    }

    void CheckStages() {
        if (!Loaded({kStageTable})) return;
        const auto& stages = m_Tables.DicStageTable();
        for (std::int32_t world = 1; world <= DefineClass::MAX_WORLDNUM; ++world)
            for (std::int32_t stage = 1; stage <= kStagesPerWorld; ++stage) {
                // The expected index is computed from world and stage instead of being read from
                // the rows, which is how a gap in the table shows up.
                const std::int32_t index = StageData(world, stage).stageIndex();
                if (!stages.Contains(index))
                    Problem(kStageTable, "no row for stage " + std::to_string(index) + " (world " +
                                             std::to_string(world) + " stage " + std::to_string(stage) + ")");
            }
        std::size_t position = 0;
        for (const auto& [index, row] : stages) {
            // The endless row is exempt from the boss and star rules, but it still takes up a
            // position.
            if (!row.IsEndless()) CheckStoryStage(position, row);
            ++position;
        }
    }

    // The boss columns are parallel lists: item i of BossLv and of BossSpawnPerHp belongs to item
    // i of Boss. The lengths are compared with Boss, so three bosses with two levels give "2
    // levels for 3 bosses", while a stage with three empty lists passes.
    void CheckStoryStage(std::size_t position, const StageTableData& row) {
        const auto at = [&](const char* key) {
            return RowAt(kStageTable, position, StageKey(row.m_nStageIndex), key);
        };
        const std::size_t bosses = row.m_eBoss.size();
        if (row.m_nBossLv.size() != bosses)
            Problem(at("BossLv"), std::to_string(row.m_nBossLv.size()) + " levels for " +
                                      std::to_string(bosses) + " bosses in \"Boss\"");
        if (row.m_nBossSpawnPerHp.size() != bosses)
            Problem(at("BossSpawnPerHp"), std::to_string(row.m_nBossSpawnPerHp.size()) + " thresholds for " +
                                              std::to_string(bosses) + " bosses in \"Boss\"");
        // Runs over the list's own length, not the number of bosses, so a length mismatch reported
        // above cannot take it past the end.
        for (std::size_t i = 0; i < row.m_nBossSpawnPerHp.size(); ++i) {
            const std::int32_t percent = row.m_nBossSpawnPerHp[i];
            // A boss appears when the enemy base falls below its percentage: 100 or more would bring it in
            // before the base is touched, a negative one never.
            if (percent < 0 || percent >= 100)
                Problem(at("BossSpawnPerHp"), "item " + std::to_string(i) + " is " + std::to_string(percent) +
                                                  ", not a percentage from 0 to 99");
        }
        if (row.m_sStarRewardType.size() != 3)
            Problem(at("StarRewardType"),
                    std::to_string(row.m_sStarRewardType.size()) + " items for the 3 stars");
        if (row.m_fStarRewardAmount.size() != 3)
            Problem(at("StarRewardAmount"),
                    std::to_string(row.m_fStarRewardAmount.size()) + " items for the 3 stars");
        // The comparison is exact, case included: "coin" is reported just like an unknown word.
        for (std::size_t i = 0; i < row.m_sStarRewardType.size(); ++i)
            if (row.m_sStarRewardType[i] != "COIN" && row.m_sStarRewardType[i] != "JEWEL")
                Problem(at("StarRewardType"), "item " + std::to_string(i) + " is \"" +
                                                  row.m_sStarRewardType[i] + "\", not \"COIN\" or \"JEWEL\"");
    }

    // The wave row of a stage that the game plays; `who` says who plays it. Endless mode may only play
    // the ordinary enemy kinds: towers would stand in the lane for the rest of the run.
    void CheckWaveRowOf(std::int32_t stageIndex, const std::string& who, bool shape, bool endlessKinds) {
        const auto& waves = m_Tables.DicWaveTable();
        const WaveTableData* row = waves.Find(stageIndex);
        // A missing row is reported with the shape checks, which run once per row. A story stage
        // without a wave is therefore not reported again when an endless phase plays it.
        if (!row) {
            if (shape)
                Problem(Where{"JsonData/WaveTableData0-4", {}, {}, {}},
                        "no row with WaveIndex " + std::to_string(stageIndex) + ", which " + who + " plays");
            return;
        }
        // Dereferencing the position is valid because Find has just found the same key in the same
        // table.
        const Where at =
            RowAt(kWaveTable, *PositionOf(waves, stageIndex), "WaveIndex " + std::to_string(stageIndex));
        // Copies the row's place and fills in the column, so each finding below points at its own
        // key.
        const auto key = [&at](const char* name) {
            Where w = at;
            w.key = name;
            return w;
        };
        if (shape) {
            if (row->m_eMonName.empty()) Problem(key("MonName"), "no enemies");
            // MonName sets the length that the level and delay lists must match, since the three
            // are read as one list of enemies.
            if (row->m_nMonLev.size() != row->m_eMonName.size())
                Problem(key("MonLev"), std::to_string(row->m_nMonLev.size()) + " levels for " +
                                           std::to_string(row->m_eMonName.size()) +
                                           " enemies in \"MonName\"");
            if (row->m_fSpawnDelay.size() != row->m_eMonName.size())
                Problem(key("SpawnDelay"), std::to_string(row->m_fSpawnDelay.size()) + " delays for " +
                                               std::to_string(row->m_eMonName.size()) +
                                               " enemies in \"MonName\"");
        }
        // Story stages may use kinds outside the endless range, so their call stops here.
        if (!endlessKinds) return;
        for (std::size_t i = 0; i < row->m_eMonName.size(); ++i) {
            const std::int32_t kind = EnumToInt(row->m_eMonName[i]);
            if (kind < UnitTableData::FIRST_ENEMY_INDEX || kind > kLastEndlessEnemyIndex)
                Problem(key("MonName"), "item " + std::to_string(i) + " is " +
                                            std::string(EnumName(row->m_eMonName[i])) + ", but " + who +
                                            " plays it, which takes only SKELETONPAWN to UNDEADKING");
        }
    }

    void CheckWaves() {
        // The stage table is needed as well, because it decides which wave rows the story plays.
        if (!Loaded({kStageTable, kWaveTable})) return;
        for (const auto& [index, row] : m_Tables.DicStageTable())
            if (!row.IsEndless()) {
                // Marked whether or not the row turns out sound or even exists, so the endless
                // pass leaves the shape of this row alone.
                m_ShapeChecked.insert(index);
                CheckWaveRowOf(index, "story stage " + std::to_string(index), true, false);
            }
    }

    void CheckEndlessPhases() {
        if (!Loaded({kEndlessTable})) return;
        // Without these tables the wave rows cannot be judged, but the phases can still be
        // compared with the stage table if that one loaded.
        const bool wavesLoaded = Loaded({kStageTable, kWaveTable});
        // Kept apart from m_ShapeChecked because a row the story has checked for shape still needs
        // its enemy kinds checked for endless mode. An insert that finds the index already present
        // skips the row, so the message names the first phase that plays it.
        std::set<std::int32_t> kindsChecked;
        std::size_t position = 0;
        for (const auto& [difficulty, row] : m_Tables.DicEndlessDifficultyTable()) {
            const std::string rowKey = "endlessDifficulty \"" + std::string(EnumName(difficulty)) + "\"";
            for (std::size_t phase = 0; phase < row.m_StageIndexList.size(); ++phase) {
                const std::int32_t stageIndex = row.m_StageIndexList[phase];
                // The list starts at the row's own first phase: with m_nStartPhase 11, the entry
                // at offset 2 is phase 13.
                const std::string who = "endless " + std::string(EnumName(difficulty)) + " phase " +
                                        std::to_string(row.m_nStartPhase + static_cast<std::int32_t>(phase));
                if (Loaded({kStageTable})) {
                    const StageTableData* stage = m_Tables.DicStageTable().Find(stageIndex);
                    // Two different mistakes share this message: an index with no stage row, and
                    // one that leads to the endless row instead of a story stage.
                    if (!stage || stage->IsEndless())
                        Problem(RowAt(kEndlessTable, position, rowKey, "endPhase"),
                                who + " plays stage " + std::to_string(stageIndex) + ", which " +
                                    (stage ? "is the endless row, not a story stage, " : "has no row ") +
                                    "in " + TableFile(kStageTable));
                }
                // Each wave row once, however many phases play it; the story check did its shape already.
                if (wavesLoaded && kindsChecked.insert(stageIndex).second)
                    CheckWaveRowOf(stageIndex, who, m_ShapeChecked.insert(stageIndex).second, true);
            }
            ++position;
        }
    }

    void CheckPrices() {
        // All three are needed: units and skills say which curves are in use, and the price table
        // must cover them.
        if (!Loaded({kPriceTable, kUnitTable, kSkillTable})) return;
        // Curves of everything the shop sells: the allies and the skills.
        std::set<ePriceType> curves;
        // Gathering the curves in a set first means a curve shared by several units is checked
        // once and its gaps are reported once. NONE, ALLIANCE_MAX and everything above it are left
        // out.
        for (const auto& [name, row] : m_Tables.DicUnitTable())
            if (name != eUnitName::NONE && EnumToInt(name) < EnumToInt(eUnitName::ALLIANCE_MAX))
                curves.insert(row.m_ePriceTableType);
        for (const auto& [name, row] : m_Tables.DicSkillTable())
            if (name != eSkillName::NONE) curves.insert(row.m_ePriceType);
        for (const ePriceType curve : curves)
            for (std::int32_t level = 1; level <= DefineClass::MAX_UNIT_LEVELUP_NUM; ++level) {
                // The key comes from PriceTableData rather than being packed here, so the check
                // follows any change to the key's layout.
                const std::int32_t index = PriceTableData::PriceIndex(level, curve);
                if (!m_Tables.DicPriceTable().Contains(index))
                    Problem(kPriceTable, "no row with Index " + std::to_string(index) + " (level " +
                                             std::to_string(level) + " of price curve " +
                                             std::string(EnumName(curve)) + ")");
            }
    }

    void CheckLevels() {
        // Each table has its own guard, so one that failed to load does not stop the check of the
        // other. Rows above the highest level are neither required nor reported.
        if (Loaded({kBaseTable}))
            for (std::int32_t level = 1; level <= kMaxBaseLevel; ++level)
                if (!m_Tables.DicBaseTable().Contains(level))
                    Problem(kBaseTable, "no row for base level " + std::to_string(level));
        if (Loaded({kRechargeTable}))
            for (std::int32_t level = 1; level <= kMaxRechargeLevel; ++level)
                if (!m_Tables.DicRechargeTable().Contains(level))
                    Problem(kRechargeTable, "no row for recharge level " + std::to_string(level));
    }

    void CheckBonusAbilities() {
        if (!Loaded({kBonusAbilityTable})) return;
        // The draw takes position k of the rate list for ability k, so row k must hold ability k + 1.
        const auto& abilities = m_Tables.DicBonusAbilityTable();
        // The abilities are numbered from 1, so the value of the last one is also how many rows
        // there must be.
        constexpr std::size_t kDrawable = EnumToInt(eBonusAbility::SHOCK_3);
        std::size_t position = 0;
        for (const auto& [ability, row] : abilities) {
            // Surplus rows have no expected ability to compare with; the row count below reports
            // them.
            if (position >= kDrawable) break;
            // Position 0 expects the ability with value 1. The dereference relies on every value
            // from 1 to SHOCK_3 being declared in the enum.
            const auto expected = *EnumFromValue<eBonusAbility>(static_cast<std::int32_t>(position) + 1);
            if (ability != expected) {
                // Every later row would be off by the same step: one line says it.
                Problem(RowAt(kBonusAbilityTable, position,
                              "abilityType \"" + std::string(EnumName(ability)) + "\"", "abilityType"),
                        "expected " + std::string(EnumName(expected)) +
                            " here: the rows go in eBonusAbility order from ATK_UP_1 to SHOCK_3");
                // If the fifth row were left out, position 4 would hold ability 6 instead of 5 and
                // each row after it would be one off as well.
                break;
            }
            ++position;
        }
        // Catches what the loop cannot: a table that is in order but stops early, or one with rows
        // after SHOCK_3.
        if (abilities.size() != kDrawable)
            Problem(kBonusAbilityTable, std::to_string(abilities.size()) + " rows for the " +
                                            std::to_string(kDrawable) + " abilities ATK_UP_1 to SHOCK_3");
        // A draw picks from 1 to the total - 1.
        if (m_Tables.DrawRateList().back() < 2)
            Problem(kBonusAbilityTable, "the draw weights add up to " +
                                            std::to_string(m_Tables.DrawRateList().back()) +
                                            "; a draw needs at least 2");
    }

    void CheckDailyBonus() {
        if (Loaded({kDairyBonusTable}) && !m_Tables.DicDairyBonusTable().Contains(1))
            Problem(kDairyBonusTable, "no row with index 1, which the daily bonus falls back to");
    }

    void CheckShop() {
        if (Loaded({kShopTable}) && !m_Tables.CoinJewelShopRewardData())
            Problem(kShopTable, std::string("no row with itemName \"") +
                                    CoinJewelShopTableData::REWARD_ADS_ITEM_NAME +
                                    "\", which the rewarded advert pays");
    }

    // Every language must hold every text the game shows, with the placeholders the game fills.
    void CheckLanguages() {
        const engine::Resources& resources = engine::Resources::Instance();
        for (const eLanguage language : EnumValues<eLanguage>()) {
            // MAX closes the enum and has no text file.
            if (language == eLanguage::MAX) continue;
            const std::string path = TextData::LanguageFilePath(language);
            std::string text;
            try {
                // Read once and used twice: ParseFile is called for its errors alone and its
                // result is dropped, then LoadTextData builds the texts from the same string.
                text = resources.ReadText(path);
                // Parsed here first so that any text that is not JSON is reported with its place.
                (void)TableLoader::ParseFile(text, path, resources.FullPath(path));
            } catch (const engine::ResourceError& e) {
                m_Problems.push_back(DataError::OfResource(path, e.what()).what());
                // Moves on to the next language, so one unreadable file does not hide the problems
                // of the others.
                continue;
            } catch (const DataError& e) {
                m_Problems.push_back(e.what());
                continue;
            }
            // A fresh object for each language, so texts of the previous one cannot fill a gap in
            // this one.
            TextData texts;
            if (const TextData::LoadResult loaded = texts.LoadTextData(text, path); !loaded) {
                m_Problems.push_back(loaded.error);
                continue;
            }
            for (const TextProblem& problem : TextRequirements::Check(texts))
                Problem(Where{path, {}, {}, {}}, TextRequirements::Describe(problem));
        }
    }

    // Every sprite sheet whole, shapes included: the simulator reads them without their shapes and the
    // game only when a screen first needs one, so a damaged shape would otherwise surface in play.
    void CheckSpriteSheets() {
        // This is the folder being checked, because ResourceRootScope is still in force while the
        // Checker runs.
        const std::filesystem::path root = engine::AppPaths::Instance().ResourceRoot();
        const std::filesystem::path folder = root / "MultipleSprite";
        std::error_code error;
        // A resource folder without sprite sheets is accepted. The error_code overload keeps a
        // failed lookup from throwing, and it then counts as no folder.
        if (!std::filesystem::is_directory(folder, error)) return;
        std::vector<std::string> sheets;
        for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
             !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
            if (!it->is_regular_file(error) || it->path().extension() != ".json") continue;
            // Turns a file into the resource name that Load takes: a file
            // MultipleSprite/ui/Icon.json under the root becomes "MultipleSprite/ui/Icon", with
            // forward slashes on every platform.
            std::filesystem::path relative = it->path().lexically_relative(root);
            relative.replace_extension();
            sheets.push_back(relative.generic_string());
        }
        // The listing stops at such an error, but the sheets found up to then are still loaded and
        // checked.
        if (error) m_Problems.push_back("MultipleSprite: cannot list the sprite sheets: " + error.message());
        // Directory iteration has no defined order; sorting keeps the output the same from run to
        // run and from machine to machine.
        std::sort(sheets.begin(), sheets.end());
        for (const std::string& sheet : sheets) {
            try {
                (void)engine::SpriteSheet::Load(sheet);
            } catch (const engine::ResourceError& e) {
                m_Problems.push_back(e.what());
            }
        }
    }

    TableDataManager m_Tables;
    // Starts as all false, so a check run before LoadTables would skip its table rather than
    // report every row as missing.
    std::array<bool, TableDataManager::TABLE_COUNT> m_Loaded{};
    // Entry k of a table's list tells where entry k of that table's dictionary came from, which
    // holds for tables that loaded without a problem.
    std::array<std::vector<Origin>, TableDataManager::TABLE_COUNT> m_Origins;
    std::set<std::int32_t> m_ShapeChecked;  // wave rows whose lists were checked already
    std::vector<std::string> m_Problems;
};

}  // namespace

std::vector<std::string> CheckData::Problems(const std::filesystem::path& resources) {
    // Needs a name: an unnamed temporary would restore the old root at the end of this line,
    // before the checks run. AppPaths is shared, so other code that asks for the root during the
    // call gets this folder too.
    const ResourceRootScope scope(resources);
    return Checker().Run();
}

// Returns 0 for no problems and 1 otherwise, whatever their number, which suits a process exit
// status. Findings and the success line go to the same stream.
int CheckData::Run(const std::filesystem::path& resources, std::ostream& out) {
    const std::vector<std::string> problems = Problems(resources);
    for (const std::string& problem : problems) out << problem << '\n';
    if (problems.empty()) out << "check-data: no problems found in " << resources.string() << '\n';
    return problems.empty() ? 0 : 1;
}
