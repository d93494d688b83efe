#pragma once
#include <cstdint>
#include <iosfwd>

#include "data/Enums.h"

class BattleEventSink;
struct SimScenario;

// Plays one scenario headless, from loading the battle scene to the battle's end or the scenario's
// maxSeconds, and writes its JSON Lines. The tables must be loaded and the battle's components
// registered (BattleComponents::Register); the scenario's player is built in memory for the run and
// dropped after it. The battle scene stays loaded afterwards, detached from the run.
class SimInputRunner {
  public:
    struct Result {
        // The battle's state when the run stopped, and the frames it took.
        eBattleState state = eBattleState::INIT;
        std::uint64_t frames = 0;
        // The battle was left for the lobby; false when maxSeconds stopped it.
        bool ended = false;
        // Menu inputs whose "ok" the press did not bear out (SimInput::Misreported).
        int misreported = 0;
    };

    SimInputRunner() = delete;

    // Throws SimScenarioError when the scenario does not fit the tables (Prepare); nothing is written
    // then.
    static Result Run(const SimScenario& scenario, std::ostream& out);
    // One battle of the player UserMain holds now, whose result lands in that record as a battle of the
    // game's would (stars, rewards, unlocks); the scenario's "player" is not used. The reports go to
    // `out`. Throws SimScenarioError when the stage does not fit the tables.
    static Result RunOnRecord(const SimScenario& scenario, BattleEventSink& out);

  private:
    static Result Play(const SimScenario& scenario, std::ostream* lines, BattleEventSink* events);
};
