#pragma once
#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "data/Enums.h"

class TestUserDataManager;

// A scenario file that cannot be played. The message names the file and the field, then the reason:
//   scenario.json: inputs[3].do: unknown action "jump"
class SimScenarioError : public std::runtime_error {
  public:
    SimScenarioError(std::string_view source, std::string field, const std::string& reason);

    // The field's path inside the scenario ("inputs[3].do"); empty for the file as a whole.
    const std::string& field() const { return m_sField; }

  private:
    std::string m_sField;
};

// What a scenario input asks of the battle screen.
enum class SimAction { Summon, Skill, Recharge, Pause, Resume, Speed, Continue, Retry, Quit, Tap };
// The scenario's name of an action ("summon", "continue", ...).
std::string_view SimActionName(SimAction action);

// One scripted player input and the moment it is given. `At` counts seconds of scaled time spent in
// PLAY since the battle first entered PLAY (a retry does not restart it; pauses and end screens do not
// advance it); `Frame` is a frame number as the output's "f" shows it; `On` is the battle entering that
// state.
struct SimInputEntry {
    enum class When { At, Frame, On };
    When when = When::At;
    double at = 0.0;
    std::uint64_t frame = 0;
    eBattleState on = eBattleState::INIT;
    SimAction action = SimAction::Tap;
    // Button slot of summon (0-5) and skill (0-1); -1 for the others.
    int slot = -1;
};

// A lanehold-sim scenario: one battle, its player and its inputs. Loading checks the file's shape only
// (every field known, of the right type and range); what needs the tables (the stage's rows, the
// player's units and skills) is checked by Prepare.
struct SimScenario {
    enum class Policy { None, Greedy, Player };

    using Json = nlohmann::ordered_json;

    // Names the scenario in messages: the file path as given.
    std::string source = "scenario";
    std::uint64_t seed = 0;
    eDungeonType difficulty = eDungeonType::NORMAL;
    std::int32_t world = 1;
    std::int32_t stage = 1;
    // The "player" object as written; absent fields take a new player's values.
    Json player = Json::object();
    bool doubleSpeed = false;
    std::vector<SimInputEntry> inputs;
    Policy policy = Policy::None;
    // A hard bound on the run in frame-clock seconds (frames / 30), so that a battle left paused or on
    // an end screen still ends.
    double maxSeconds = 600.0;

    // Reads and checks a scenario file. Throws SimScenarioError.
    static SimScenario Load(const std::filesystem::path& file);
    // Checks a parsed scenario; `source` names it in messages. Throws SimScenarioError.
    static SimScenario Parse(const Json& json, std::string_view source);

    bool IsEndless() const;
    // The stage index of the selection (4096 + world x 64 + stage).
    std::int32_t StageIndex() const;
    // Frames the run may last at most.
    std::uint64_t MaxFrames() const;

    // Gets the battle ready to be loaded: the tables must be loaded. Builds the player in memory in
    // `player` (nothing reaches the save), writes GameData's selected stage and double-speed flag, sets
    // the battle's starting time scale and seeds the run's random numbers. Throws SimScenarioError,
    // before changing anything, when the stage has no stage or wave row or the player cannot be built.
    void Prepare(TestUserDataManager& player) const;
    // The same for a battle of the player UserMain holds now (a career played battle after battle):
    // the stage is checked and selected, the record is left as it is.
    void PrepareOnRecord() const;

  private:
    void CheckStage() const;
    void Enter() const;
};
