#pragma once
// Small battles built in memory: fixture tables whose numbers make each rule visible, a player from a
// scenario-style JSON object, the battle scene built as the game builds it, and frames stepped in the
// engine's fixed order at 30 steps per second.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "battle/BattleEventSink.h"
#include "data/Enums.h"
#include "engine/core/Math.h"
#include "progress/BattleUnitData.h"
#include "progress/TestUserDataManager.h"

class BattleManager;
class Base;
class Unit;

namespace battletest {

using Json = nlohmann::ordered_json;

// Stage indexes of the fixture (world 1 unless said otherwise):
//  kPlainStage   4161  no boss, no tower; waves SKELETONPAWN 2 s, GOBLINGUARD 0 s, SKELETONPAWN 5 s.
//  kBossStage    4162  bosses GOBLINGUARDBIG at 70 % and UNDEADKING at 30 % of a 1000-hit-point base.
//  kTowerStage   4163  a COBRATOWER of level 2; a boss at 0 % (half the hit points).
//  kQuietStage   4164  one SKELETONPAWN every 1000 s: a field that stays empty.
//  kEndless      4481  endless mode (world 6); phases are stages 4161 and 4162.
constexpr int kPlainStage = 4161;
constexpr int kBossStage = 4162;
constexpr int kTowerStage = 4163;
constexpr int kQuietStage = 4164;
constexpr int kEndless = 4481;

// Unit rows of the fixture: every kind exists; these differ from the default row.
//  PEASANT cost 10, cool-down 2 s; GUARD count limit 3; WARLORD off the spawn lines (a hero);
//  SKELETONPAWN 100 hit points, attack 10, walk speed 1.
void LoadFixtureTables();

// One event as the battle reported it, in a readable form ("spawn 3 ENEMY SKELETONPAWN ..." etc.).
struct Event {
    std::uint64_t frame = 0;
    std::string text;
};

// Records every report as text; allocation-free runs use a CountingSink instead.
class RecordingSink : public BattleEventSink {
  public:
    std::vector<Event> events;

    void OnState(eBattleState state) override;
    void OnSpawn(const Unit& unit) override;
    void OnUnitState(int id, eUnitState state) override;
    void OnDamage(BattleTarget target, int amount, int hp) override;
    void OnHeal(BattleTarget target, int amount, int hp) override;
    void OnDeath(int id) override;
    void OnRemove(int id) override;
    void OnEffect(eEffect effect, engine::Vec3 position) override;
    void OnSound(eSound sound) override;
    void OnEnergy(int energy, int max) override;
    void OnInput(std::string_view action, int slot, bool ok) override;
    void OnBoss(int index, eUnitName unit) override;
    void OnToast(std::string_view text) override;
    void OnResult(eBattleState state, float remainTime, float elapsed, int score) override;
    void OnEnd(eBattleState state, int stars, std::int64_t coins, std::int64_t jewels) override;

    // The events whose text starts with `prefix`, in order.
    std::vector<Event> Matching(std::string_view prefix) const;
    int Count(std::string_view prefix) const { return static_cast<int>(Matching(prefix).size()); }

  private:
    void Add(std::string text);
};

// Counts reports without keeping them.
class CountingSink : public BattleEventSink {
  public:
    int spawns = 0;
    int damages = 0;
    int deaths = 0;
    int removes = 0;
    void OnSpawn(const Unit&) override { ++spawns; }
    void OnDamage(BattleTarget, int, int) override { ++damages; }
    void OnDeath(int) override { ++deaths; }
    void OnRemove(int) override { ++removes; }
};

class BattleTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // A player owning PEASANT, GUARD and WARLORD at level 1, party PEASANT, GUARD, WARLORD.
    static Json DefaultPlayer();

    // Builds the player, selects the stage and loads the battle scene; the controller sets the battle
    // up in the first frame, which this also steps.
    void StartBattle(int stageIndex, eDungeonType difficulty = eDungeonType::NORMAL,
                     const Json& player = DefaultPlayer());
    // StartBattle, then frames until the start banner has ended and the battle is in PLAY.
    void StartPlaying(int stageIndex, eDungeonType difficulty = eDungeonType::NORMAL,
                      const Json& player = DefaultPlayer());

    void Step(int frames = 1);
    // Steps until `done` answers true, at most `maxFrames`; returns the frames stepped.
    int StepUntil(const std::function<bool()>& done, int maxFrames = 30 * 120);
    // Frames that `seconds` of scaled time take at the current time scale, rounded up.
    static int FramesFor(float seconds, float timeScale = 1.1f);

    BattleManager& Manager() const;
    // The unit in play with this spawn id, or nullptr.
    Unit* UnitById(int id) const;
    // Moves a unit to x (feet at its spawn line's height).
    static void PlaceAt(Unit& unit, float x);
    // An allied unit of that kind put into play as a summon would (no energy, no checks).
    Unit& Summon(eUnitName name);
    // An enemy of that kind with its level's stats, or with stats of the test's own.
    Unit& SpawnFoe(eUnitName name, int level = 1);
    Unit& SpawnFoe(eUnitName name, const BattleUnitData& data);
    // Clears the field and the waves, so a test can set its own scene.
    void StopWaves();

    std::uint64_t Frame() const;

    RecordingSink sink;
    std::unique_ptr<TestUserDataManager> player;
};

}  // namespace battletest
