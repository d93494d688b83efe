/*
 * Runs complete battles without the real game data or a real-time loop. SetUp clears the engine
 * and game singletons, registers the components and loads small made-up tables. StartBattle then
 * builds a player, picks the stage, loads the battle scene and attaches the recording sink. From
 * there a test moves time by hand through Step, and the sink turns every callback it gets into a
 * line of text stamped with the frame number. Tests read those lines back with Matching, or look
 * at the units directly through the helpers at the end.
 */
#include "tests/battle/BattleFixture.h"

#include <cmath>
#include <cstdio>

#include "battle/BattleComponents.h"
#include "battle/BattleManager.h"
#include "battle/BattleScene.h"
#include "battle/Unit.h"
#include "data/GameData.h"
#include "data/TableDataManager.h"
#include "engine/core/AppPaths.h"
#include "engine/core/FrameClock.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scheduler.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SortingLayers.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "progress/StageManager.h"
#include "progress/TestUserDataManager.h"
#include "progress/UserMain.h"

namespace battletest {
namespace {

// One step is a thirtieth of a second before time scaling. With the scale of 1.1 set in SetUp, a
// step advances scaled time by about 0.0367 seconds.
constexpr float kStep = 1.0f / 30.0f;

// Derives a whole unit row from the enum value: its index decides enemy and tower, and two names
// are bosses. Units of a kind share the same round numbers, so expected results can be worked out
// by hand. Towers have speed 0 and attack range 3.5 where others have 1 and 0.7; in both cases
// dmgRange is 0.2 longer than atkRange.
Json UnitRow(eUnitName name) {
    const int index = EnumToInt(name);
    const bool enemy = index >= 500;
    const bool tower = index >= EnumToInt(eUnitName::CANNONTOWER);
    const bool boss = name == eUnitName::GOBLINGUARDBIG || name == eUnitName::UNDEADKING;
    Json row{{"index", index},
             {"name", std::string(EnumName(name))},
             {"type", tower ? "TOWER" : "NORMAL"},
             {"cost", 10},
             {"cooltime", 2.0},
             {"countLimit", 0},
             {"baseHp", 100},
             {"baseAtk", 10},
             {"hpIncLv", 10},
             {"atkIncLv", 2},
             {"walkSpeed", tower ? 0.0 : 1.0},
             {"atkType", "MELEE"},
             {"atkRange", tower ? 3.5 : 0.7},
             {"dmgRange", tower ? 3.7 : 0.9},
             {"priceTableType", enemy || index == 0 ? "NONE" : "COMMON"},
             {"lvUpPriceMulti", 1.0},
             {"atkAnimLength", 1.2},
             {"skillType", "NONE"},
             {"invokeRate", 0},
             {"invokeRateIncLv", 0},
             {"duration", 0},
             {"durationIncLv", 0},
             {"skillValue", 0},
             {"skillValueIncLv", 0},
             {"spawnLine", !boss}};
    // The one unit with a count limit, so tests of the limit have to use GUARD; the rest keep 0.
    if (name == eUnitName::GUARD) row["countLimit"] = 3;
    // WARLORD joins the two bosses in having spawnLine false, which gives the player's side a unit
    // of that sort as well.
    if (name == eUnitName::WARLORD) row["spawnLine"] = false;
    return row;
}

// The three boss arguments are comma-separated lists read side by side. For kBossStage,
// GOBLINGUARDBIG pairs with level 3 and 70, and UNDEADKING with level 5 and 30. Keep the lists
// equally long.
Json StageRow(int index, const char* boss, const char* bossLv, const char* bossPer,
              const char* tower = "NONE", int towerLv = 0) {
    return Json{{"StageIndex", index},
                {"StageRewardCoin", 100.0},
                {"StarRewardType", "COIN,COIN,JEWEL"},
                {"StarRewardAmount", "10,20,5"},
                {"EnemyBaseLv", 1},
                {"EnemyBaseHp", 1000},
                {"Tower", tower},
                {"TowerLv", towerLv},
                {"Boss", boss},
                {"BossLv", bossLv},
                {"BossSpawnPerHp", bossPer},
                {"BackgroundTheme", "Forest"},
                {"StageScale", 16.0},
                {"MonIndex", "SKELETONPAWN"}};
}

// Names, levels and delays are parallel lists too. The plain stage reads as a SKELETONPAWN of
// level 1 with delay 2, a GOBLINGUARD of level 2 with delay 0, then a SKELETONPAWN of level 3 with
// delay 5.
Json WaveRow(int index, const char* names, const char* levels, const char* delays) {
    return Json{{"WaveIndex", index}, {"MonName", names}, {"MonLev", levels}, {"SpawnDelay", delays}};
}

// %g drops trailing zeros and keeps six significant digits, so 2.0 is written as "2" and 0.5 as
// "0.5". Expected event texts must use that short form.
std::string Number(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof(buffer), "%g", value);
    return buffer;
}

std::string TargetText(BattleTarget target) {
    switch (target.kind) {
        case BattleTarget::Kind::BaseAlliance:
            return "BASEALLIANCE";
        case BattleTarget::Kind::BaseEnemy:
            return "BASEENEMY";
        // Leaves the switch for the return below, the one case that needs the unit id; id 7 gives
        // "unit:7".
        case BattleTarget::Kind::Unit:
            break;
    }
    return "unit:" + std::to_string(target.unitId);
}

}  // namespace

// Fills the table manager through the same loadData call for each table, where the first argument
// selects the table. It must run after old table data is released and before a battle is started,
// since the scene is loaded against these rows.
void LoadFixtureTables() {
    TableDataManager& tables = TableDataManager::Instance();
    Json units = Json::array();
    for (eUnitName name : EnumValues<eUnitName>())
        if (name != eUnitName::ALLIANCE_MAX) units.push_back(UnitRow(name));
    tables.loadData(0, units);
    // The stages differ in what they bring: nothing extra, two bosses, a tower with one boss, and
    // a quiet one. The kEndless row holds just its index, and no wave row is given for it.
    tables.loadData(2,
                    Json::array({StageRow(kPlainStage, "NONE", "0", "0"),
                                 StageRow(kBossStage, "GOBLINGUARDBIG,UNDEADKING", "3,5", "70,30"),
                                 StageRow(kTowerStage, "GOBLINGUARDBIG", "2", "0", "COBRATOWER", 2),
                                 StageRow(kQuietStage, "NONE", "0", "0"), Json{{"StageIndex", kEndless}}}));
    // Apart from the plain stage, the first delay is long (30 or 1000), which leaves a test room
    // to act before the wave adds units of its own.
    tables.loadData(
        3, Json::array({WaveRow(kPlainStage, "SKELETONPAWN,GOBLINGUARD,SKELETONPAWN", "1,2,3", "2,0,5"),
                        WaveRow(kBossStage, "SKELETONPAWN", "1", "30"),
                        WaveRow(kTowerStage, "SKELETONPAWN", "1", "30"),
                        WaveRow(kQuietStage, "SKELETONPAWN", "1", "1000")}));
    Json bases = Json::array();
    for (int level = 1; level <= 7; ++level)
        bases.push_back(
            Json{{"BaseIndex", level}, {"BaseHp", 1000}, {"PriceType", "COIN"}, {"PriceAmount", 100}});
    tables.loadData(4, bases);
    // The three arrays are indexed by level - 1. Level 2, for example, gets time 0.5, a cap of 30
    // and a cost of 5; changing the number of levels means changing all three.
    const double times[] = {1.0, 0.5, 0.4, 0.3};
    const int caps[] = {8, 30, 40, 50};
    const int costs[] = {0, 5, 10, 20};
    Json recharges = Json::array();
    for (int level = 1; level <= 4; ++level)
        recharges.push_back(Json{{"RechargeIndex", level},
                                 {"Time", times[level - 1]},
                                 {"MaxEnergy", caps[level - 1]},
                                 {"LvUpCost", costs[level - 1]},
                                 {"PriceType", "COIN"},
                                 {"UpgradePrice", 100}});
    tables.loadData(5, recharges);
    auto skill = [](int index, const char* name) {
        return Json{{"Index", index},       {"Name", name},
                    {"CoolTime", 20.0},     {"Duration", 3.0},
                    {"DurationIncLv", 0.1}, {"Value1", 50.0},
                    {"Value1IncLv", 5.0},   {"Value2", 1.0},
                    {"Value2IncLv", 0.25},  {"PriceType", index ? "COMMON" : "NONE"},
                    {"LvUpPriceMulti", 1}};
    };
    tables.loadData(6, Json::array({skill(0, "NONE"), skill(1, "WHIRLWIND")}));
    // NONE and NORMAL add nothing, so a battle on NORMAL shows the plain table numbers. HARD
    // carries 5 levels and 500 base health, HELL 10 and 1000.
    auto difficulty = [](const char* name, int index, int levels, int hp) {
        return Json{{"StageDifficulty", name}, {"Index", index},         {"StageRewardMulti", 1.0},
                    {"StarRewardMulti", 1.0},  {"EnemyLvAdded", levels}, {"EnemyBaseHpAdded", hp}};
    };
    tables.loadData(9, Json::array({difficulty("NONE", 0, 0, 0), difficulty("NORMAL", 1, 0, 0),
                                    difficulty("HARD", 2, 5, 500), difficulty("HELL", 3, 10, 1000)}));
    // The four rows are equal except for the difficulty name, so a test can't tell difficulties
    // apart by these values.
    Json endless = Json::array();
    for (const char* name : {"NONE", "NORMAL", "HARD", "HELL"})
        endless.push_back(Json{{"index", 1},
                               {"endlessDifficulty", name},
                               {"scorePerMob", 1},
                               {"scorePerBoss", 10},
                               {"coinPerScore", 0.1},
                               {"startPhase", 0},
                               {"endPhase", 1},
                               {"enemySpawnSpd", 1.0},
                               {"spawnSpdInc", 0.5},
                               {"phaseDelay", 4.0},
                               {"enemyLvAdded", 0},
                               {"phaseDelayDecrPerLoop", 1.5},
                               {"enemyLvIncPerLoop", 40}});
    tables.loadData(10, endless);
    // Only abilityValue3 is filled, with 10 for each ability except number 13, which has 3. The
    // other value columns stay 0.
    Json abilities = Json::array();
    for (int ability = 1; ability <= 20; ++ability)
        abilities.push_back(Json{{"index", ability},
                                 {"abilityType", std::string(EnumName(static_cast<eBonusAbility>(ability)))},
                                 {"abilityValue0", 0.0},
                                 {"abilityValue1", 0.0},
                                 {"abilityValue2", 0.0},
                                 {"abilityValue3", ability == 13 ? 3.0 : 10.0},
                                 {"abilityValue4", 0.0},
                                 {"rate", 5}});
    tables.loadData(11, abilities);
}

// ---- RecordingSink ----

void RecordingSink::Add(std::string text) {
    // The frame number is taken when the callback arrives. Events of one frame share a number, and
    // their order in the vector is the order in which they were sent.
    events.push_back({engine::FrameClock::Instance().FrameCount(), std::move(text)});
}

void RecordingSink::OnState(eBattleState state) {
    Add("state " + std::string(EnumName(state)));
}

// Writes the unit as it stands at the moment of the call, so later changes to its health or
// position don't alter the line. A unit without a sorting group gets "-" as its layer, which keeps
// the number of fields the same.
void RecordingSink::OnSpawn(const Unit& unit) {
    const std::string layer = unit.sortGroup ? unit.sortGroup->SortingLayerName() : "-";
    const engine::Vec3 at = unit.Position();
    Add("spawn " + std::to_string(unit.spawnId) + " " + std::string(EnumName(unit.unitTeam)) + " " +
        std::string(EnumName(unit.unitName)) + " boss=" + (unit.isEnemyBoss ? "1" : "0") +
        " x=" + Number(at.x) + " y=" + Number(at.y) + " layer=" + layer + " hp=" + std::to_string(unit.iHp) +
        " atk=" + std::to_string(unit.atk));
}

void RecordingSink::OnUnitState(int id, eUnitState state) {
    Add("unitState " + std::to_string(id) + " " + std::string(EnumName(state)));
}

// The amount comes first, then the health passed along with it: a hit of 10 reported with 90 left
// on unit 7 reads "damage unit:7 10 90".
void RecordingSink::OnDamage(BattleTarget target, int amount, int hp) {
    Add("damage " + TargetText(target) + " " + std::to_string(amount) + " " + std::to_string(hp));
}

void RecordingSink::OnHeal(BattleTarget target, int amount, int hp) {
    Add("heal " + TargetText(target) + " " + std::to_string(amount) + " " + std::to_string(hp));
}

// Death and removal are separate lines with the same id, so a test can check the order and the
// frames between them.
void RecordingSink::OnDeath(int id) {
    Add("death " + std::to_string(id));
}
void RecordingSink::OnRemove(int id) {
    Add("remove " + std::to_string(id));
}

// Only x and y are written; the depth is left out.
void RecordingSink::OnEffect(eEffect effect, engine::Vec3 position) {
    Add("effect " + std::string(EnumName(effect)) + " " + Number(position.x) + " " + Number(position.y));
}

void RecordingSink::OnSound(eSound sound) {
    Add("sound " + std::string(EnumName(sound)));
}

void RecordingSink::OnEnergy(int energy, int max) {
    Add("energy " + std::to_string(energy) + " " + std::to_string(max));
}

// Refused actions are recorded as well, so a test can tell a rejected input from one that was
// never handled.
void RecordingSink::OnInput(std::string_view action, int slot, bool ok) {
    Add("input " + std::string(action) + " " + std::to_string(slot) + " " + (ok ? "ok" : "refused"));
}

void RecordingSink::OnBoss(int index, eUnitName unit) {
    Add("boss " + std::to_string(index) + " " + std::string(EnumName(unit)));
}

void RecordingSink::OnToast(std::string_view text) {
    Add("toast " + std::string(text));
}

// Field order is state, remaining time, elapsed time, score. Both times go through Number and so
// lose digits past the sixth.
void RecordingSink::OnResult(eBattleState state, float remainTime, float elapsed, int score) {
    Add("result " + std::string(EnumName(state)) + " " + Number(remainTime) + " " + Number(elapsed) + " " +
        std::to_string(score));
}

void RecordingSink::OnEnd(eBattleState state, int stars, std::int64_t coins, std::int64_t jewels) {
    Add("end " + std::string(EnumName(state)) + " " + std::to_string(stars) + " " + std::to_string(coins) +
        " " + std::to_string(jewels));
}

// Returns copies in recorded order. A prefix is compared by characters, not words: "death 1" also
// finds "death 10", so end it with a space where more fields follow, or compare the whole text. An
// empty prefix returns everything.
std::vector<Event> RecordingSink::Matching(std::string_view prefix) const {
    std::vector<Event> found;
    for (const Event& event : events)
        if (std::string_view(event.text).substr(0, prefix.size()) == prefix) found.push_back(event);
    return found;
}

// ---- BattleTest ----

void BattleTest::SetUp() {
    // The resets come first because the steps after them fill the same singletons: Register needs
    // the cleared layer registries, the fixture tables need the old ones released, and the time
    // scale would be lost if the clock were reset later.
    engine::Log::ResetForTests();
    engine::AppPaths::Instance().SetResourceRoot(std::string(LANEHOLD_SOURCE_DIR) + "/resources");
    engine::SceneManager::ResetForTests();
    engine::Scheduler::ResetForTests();
    engine::FrameClock::ResetForTests();
    engine::Physics2D::ResetForTests();
    engine::PhysicsLayers::ResetForTests();
    engine::SortingLayers::ResetForTests();
    engine::Input::ResetForTests();
    engine::Random::ResetForTests();
    GameData::ResetForTests();
    StageManager::ResetForTests();
    UserMain::releasePlayerData();
    TableDataManager::releaseTableData();
    BattleComponents::Register();
    LoadFixtureTables();
    // Tests that turn seconds into frames must pass this same scale to FramesFor.
    engine::FrameClock::Instance().SetTimeScale(1.1f);
}

void BattleTest::TearDown() {
    // The scene goes before the player object, so nothing in the battle outlives the player data
    // it was started with.
    engine::SceneManager::ResetForTests();
    engine::Scheduler::ResetForTests();
    player.reset();
    UserMain::releasePlayerData();
    TableDataManager::releaseTableData();
}

// Three level 1 units fill the first party slots and NONE pads the list to six. GUARD and WARLORD
// are the two player units whose fixture rows are special.
Json BattleTest::DefaultPlayer() {
    return Json{
        {"units", Json::array({Json{{"name", "PEASANT"}, {"level", 1}}, Json{{"name", "GUARD"}, {"level", 1}},
                               Json{{"name", "WARLORD"}, {"level", 1}}})},
        {"party", Json::array({"PEASANT", "GUARD", "WARLORD", "NONE", "NONE", "NONE"})},
        {"baseLev", 1},
        {"rechargeLev", 1},
        {"jewels", 1000},
        {"coins", 200}};
}

void BattleTest::StartBattle(int stageIndex, eDungeonType difficulty, const Json& playerJson) {
    // Player data and the selected dungeon must be in place before LoadScene. The previous player
    // object, if there is one, is replaced here.
    player = std::make_unique<TestUserDataManager>();
    player->buildPlayer(playerJson);
    GameData::Instance().SelectedDungeonData.set_Dungeon(difficulty, stageIndex);
    BattleScene::RegisterBuilder();
    ASSERT_TRUE(engine::SceneManager::Instance().LoadScene(BattleScene::kSceneName));
    // Manager() needs the loaded scene, so the sink can't be attached sooner. It is attached
    // before the first Step so that the events of that frame are recorded.
    Manager().SetEventSink(&sink);
    Manager().SetShellOutput(false);
    Step();
}

void BattleTest::StartPlaying(int stageIndex, eDungeonType difficulty, const Json& playerJson) {
    StartBattle(stageIndex, difficulty, playerJson);
    // At most 300 frames, ten unscaled seconds. The limit keeps a battle that never reaches PLAY
    // from looping forever, and the assertion after it reports that case.
    StepUntil([this] { return Manager().battleState == eBattleState::PLAY; }, 30 * 10);
    ASSERT_EQ(Manager().battleState, eBattleState::PLAY);
}

// Runs whole frames in a fixed order. The clock moves before anything reads the time, physics runs
// after updates and scheduled work so that it sees this frame's movement, and late updates follow
// physics. Reordering these calls would shift events to other frames and upset tests that count
// them.
void BattleTest::Step(int frames) {
    engine::SceneManager& scenes = engine::SceneManager::Instance();
    for (int i = 0; i < frames; ++i) {
        engine::Input::Instance().BeginFrame();
        engine::FrameClock::Instance().BeginStep(kStep);
        scenes.BeginStep();
        scenes.RunUpdates();
        engine::Scheduler::Instance().Step();
        engine::Physics2D::Instance().Step();
        scenes.RunLateUpdates();
        scenes.EndStep();
    }
}

// The condition is tested before each step, so one that already holds returns 0 without moving
// time. A return of maxFrames can mean either success on the last step or giving up, so callers
// must check the condition again.
int BattleTest::StepUntil(const std::function<bool()>& done, int maxFrames) {
    int frames = 0;
    while (frames < maxFrames && !done()) {
        Step();
        ++frames;
    }
    return frames;
}

int BattleTest::FramesFor(float seconds, float timeScale) {
    // Rounds up to whole steps: 2 seconds at scale 1.1 is 54.55 steps, so 55. Taking off 1e-4
    // first keeps float error from adding a frame, so 1 second at scale 1 stays 30 even if the
    // division lands slightly above it.
    return static_cast<int>(std::ceil(seconds / (kStep * timeScale) - 1e-4));
}

// Usable only once StartBattle has loaded the scene, because the instance pointer is dereferenced
// unchecked.
BattleManager& BattleTest::Manager() const {
    return *BattleManager::Instance();
}

// Searches the player's units, then the enemies. The result is null once a unit is in neither
// list, so look it up again after stepping instead of keeping the pointer.
Unit* BattleTest::UnitById(int id) const {
    for (Unit* unit : Manager().listSpawnUnitAlliance)
        if (unit->spawnId == id) return unit;
    for (Unit* unit : Manager().listSpawnUnitEnemy)
        if (unit->spawnId == id) return unit;
    return nullptr;
}

// Changes x alone and keeps y and z, so the unit stays at the height it was spawned on.
void BattleTest::PlaceAt(Unit& unit, float x) {
    engine::Vec3 position = unit.tr->Position();
    position.x = x;
    unit.tr->SetPosition(position);
}

Unit& BattleTest::Summon(eUnitName name) {
    Manager().SpawnAlliance(name);
    // The new unit is taken from the end of the list, which relies on the manager appending it
    // during the call. The same holds for SpawnFoe.
    return *Manager().listSpawnUnitAlliance.back();
}

Unit& BattleTest::SpawnFoe(eUnitName name, int level) {
    // Takes the stats for that level from the manager's own calculation; use the other overload to
    // set them by hand.
    return SpawnFoe(name, BattleManager::EnemyBattleData(name, level));
}

Unit& BattleTest::SpawnFoe(eUnitName name, const BattleUnitData& data) {
    Manager().SpawnEnemy(name, data, false);
    return *Manager().listSpawnUnitEnemy.back();
}

void BattleTest::StopWaves() {
    Manager().StopEnemyWave();
}

// Reads the same counter that Add stamps on events, so a value saved here can be compared directly
// with an event's frame.
std::uint64_t BattleTest::Frame() const {
    return engine::FrameClock::Instance().FrameCount();
}

}  // namespace battletest
