// lanehold-sim scenarios: the strict loader, the preparation of a battle, and the scenario files of
// tests/scenarios played headless against their expectations.
//
// Expectations sit beside a scenario as NAME.expect.json, read only by this runner:
//   "error"    the message the scenario is refused with (without the leading "FILE: ")
//   "end"      fields the last line (ev "end") must have
//   "sequence" lines to be found in this order (each a subset of one line's fields)
//   "count"    [pattern, n]: exactly n lines match; n may be a range {"min": a, "max": b}
//   "absent"   patterns no line matches
//   "between"  {"from", "to", "absent"}: no line after the first `from` and before the next `to`
//              matches
// A pattern's field matches the line's field when equal, or, given as {"min": a, "max": b} (either may
// be left out), when the line's number lies in that range.
// Every run is also checked against the output table of the lanehold-sim contract, and every won
// battle against the star rule (3 stars with 120 s or more left, 2 with 60 s or more, else 1).
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string_view>

#include "battle/SimInputRunner.h"
#include "battle/SimScenario.h"
#include "data/GameData.h"
#include "data/TableDataManager.h"
#include "engine/core/FrameClock.h"
#include "engine/core/Random.h"
#include "progress/TestUserDataManager.h"
#include "progress/UserMain.h"
#include "tests/battle/BattleFixture.h"

namespace {

using Json = nlohmann::ordered_json;
namespace fs = std::filesystem;

// The path comes from a source directory fixed at build time, so the tests find their scenarios
// whatever directory they are started from.
fs::path ScenarioDir() {
    return fs::path(LANEHOLD_SOURCE_DIR) / "tests" / "scenarios";
}

// The shipped tables and texts, loaded as the developer set-up loads them.
void LoadGameTables() {
    // Tables are released before the load, so that a second call in one process, as Restart makes,
    // starts from nothing instead of from what an earlier test left.
    TableDataManager::releaseTableData();
    TestUserDataManager loader;
    loader.testMode = true;
    loader.Awake(false);
}

// Every line must be a whole JSON value: Json::parse throws on a blank or cut-off line, and the
// exception fails the test. A newline at the very end adds no entry, and empty text gives an empty
// list.
std::vector<Json> ParseLines(const std::string& text) {
    std::vector<Json> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) lines.push_back(Json::parse(line));
    return lines;
}

// Both bounds are inclusive and a missing one is open, so {"min": 3} takes 3 and 400 but not 2. A
// value that is no number is out of range instead of an error, which lets a pattern be tried on
// any line.
bool InRange(const Json& number, const Json& range) {
    if (!number.is_number()) return false;
    const double value = number.get<double>();
    return (!range.contains("min") || value >= range["min"].get<double>()) &&
           (!range.contains("max") || value <= range["max"].get<double>());
}

// The pattern is a subset test: fields the line has beyond it are ignored, and an empty pattern
// matches any line. For example {"ev": "damage", "amount": {"min": 10}} matches an amount of 12
// but not 9, nor a line without an amount.
bool Matches(const Json& line, const Json& pattern) {
    for (const auto& [key, value] : pattern.items()) {
        const auto found = line.find(key);
        if (found == line.end()) return false;
        // An object in the pattern is read as a range, so it can't be used to ask for an equal
        // object. No kind in the contract table accepts an object, so nothing is lost by that.
        if (value.is_object() ? !InRange(*found, value) : *found != value) return false;
    }
    return true;
}

// The rule is written out again here, apart from the battle code, so that the stars of the end
// line are checked against a second source. The limits belong to the higher rating: 120.0 gives 3,
// 119.9 gives 2, 60.0 gives 2 and 59.9 gives 1.
int StarsFor(double remainTime) {
    return remainTime >= 120.0 ? 3 : remainTime >= 60.0 ? 2 : 1;
}

// ---- The output table of the lanehold-sim contract ----

enum class Kind {
    // Int wants a JSON integer, so 3.0 does not fit it; Number takes both 3 and 3.0. Fields that
    // may come out with or without a fraction therefore need Number.
    Int,
    Number,
    Bool,
    Text,
    // A unit is named by its integer id and a base by a fixed text, so this kind accepts either
    // form.
    Target,
    Team,
    Unit,
    BattleState,
    UnitState,
    Effect,
    Sound,
    Action
};

// The name is a view and owns no text. It stays valid because the table fills it from string
// literals, which live as long as the program.
struct Field {
    std::string_view name;
    Kind kind;
};

// The fields f, t and ev, common to all lines, are left out of the rows; ContractProblem checks
// them on its own and skips them when it looks for unknown fields.
struct EventRow {
    std::string_view ev;
    std::vector<Field> fields;
};

const std::vector<EventRow>& ContractTable() {
    // Built on the first call and kept, so iterators from separate calls to ContractTable() belong
    // to the same vector. A new event or field in the output needs an entry here, or
    // ContractProblem refuses the line; a new row also needs one of the runs in
    // EveryLineOfARunFitsTheContractTable to write it.
    static const std::vector<EventRow> table{
        {"state", {{"state", Kind::BattleState}}},
        {"spawn",
         {{"id", Kind::Int},
          {"team", Kind::Team},
          {"unit", Kind::Unit},
          {"boss", Kind::Bool},
          {"x", Kind::Number},
          {"y", Kind::Number},
          {"layer", Kind::Text},
          {"hp", Kind::Int},
          {"atk", Kind::Int}}},
        {"unitState", {{"id", Kind::Int}, {"state", Kind::UnitState}}},
        {"damage", {{"target", Kind::Target}, {"amount", Kind::Int}, {"hp", Kind::Int}}},
        {"heal", {{"target", Kind::Target}, {"amount", Kind::Int}, {"hp", Kind::Int}}},
        {"death", {{"id", Kind::Int}}},
        {"remove", {{"id", Kind::Int}}},
        {"effect", {{"effect", Kind::Effect}, {"x", Kind::Number}, {"y", Kind::Number}}},
        {"sound", {{"sound", Kind::Sound}}},
        {"energy", {{"energy", Kind::Int}, {"max", Kind::Int}}},
        {"input", {{"do", Kind::Action}, {"slot", Kind::Int}, {"ok", Kind::Bool}}},
        {"boss", {{"index", Kind::Int}, {"unit", Kind::Unit}}},
        {"toast", {{"text", Kind::Text}}},
        {"result",
         {{"state", Kind::BattleState},
          {"remainTime", Kind::Number},
          {"elapsed", Kind::Number},
          {"score", Kind::Int}}},
        {"end",
         {{"state", Kind::BattleState},
          {"frames", Kind::Int},
          {"stars", Kind::Int},
          {"coins", Kind::Int},
          {"jewels", Kind::Int}}},
    };
    return table;
}

template <GameEnum E>
bool IsName(const Json& value) {
    // The type test has to come first, because get<std::string>() throws on a value that is not a
    // string and a misfit should be reported, not thrown.
    return value.is_string() && EnumFromName<E>(value.get<std::string>()).has_value();
}

bool FitsKind(const Json& value, Kind kind) {
    switch (kind) {
        case Kind::Int:
            return value.is_number_integer();
        case Kind::Number:
            return value.is_number();
        case Kind::Bool:
            return value.is_boolean();
        case Kind::Text:
            return value.is_string();
        case Kind::Target:
            return value.is_number_integer() || value == "BASEALLIANCE" || value == "BASEENEMY";
        case Kind::Team:
            return IsName<eUnitTeam>(value);
        case Kind::Unit:
            // NONE is turned down by itself, since a line about a unit must name a real one even
            // where the enum knows that name.
            return IsName<eUnitName>(value) && value != "NONE";
        case Kind::BattleState:
            return IsName<eBattleState>(value);
        case Kind::UnitState:
            return IsName<eUnitState>(value);
        case Kind::Effect:
            return IsName<eEffect>(value);
        case Kind::Sound:
            return IsName<eSound>(value);
        case Kind::Action:
            // The loop relies on the actions being numbered from 0 without gaps and on Tap being
            // the last. An action added after Tap would be reported as a wrong value until this
            // bound is moved.
            for (int i = 0; i <= static_cast<int>(SimAction::Tap); ++i)
                if (value == SimActionName(static_cast<SimAction>(i))) return true;
            return false;
    }
    // Reached only with a value that is none of the enumerators. The switch has no default, so
    // that a compiler can warn when a new Kind lacks its case.
    return false;
}

// What is wrong with one output line by the contract's table; empty when nothing is.
std::string ContractProblem(const Json& line) {
    // Checks stop at the first problem found, so the order decides the message. Being an object
    // comes first, as the look-ups by key below need one.
    if (!line.is_object()) return "not an object";
    // Parsed whole numbers from 0 up are stored as unsigned, so this refuses negative and
    // fractional frames in one test. The contains() before each line[...] matters: reading a
    // missing key of a const object is not allowed.
    if (!line.contains("f") || !line["f"].is_number_unsigned()) return "f is not a frame number";
    if (!line.contains("t") || !line["t"].is_number() || line["t"].get<double>() < 0.0)
        return "t is not a time";
    if (!line.contains("ev") || !line["ev"].is_string()) return "no ev";
    const auto row = std::find_if(ContractTable().begin(), ContractTable().end(),
                                  [&](const EventRow& r) { return line["ev"] == r.ev; });
    if (row == ContractTable().end()) return "unknown ev";
    // This pass finds missing and misfitting fields, the next one finds surplus fields; together
    // they demand exactly the row's set. A death line with id 1 and a team passes here and is then
    // refused with "unknown field team".
    for (const Field& field : row->fields) {
        const auto found = line.find(field.name);
        if (found == line.end()) return "missing " + std::string(field.name);
        if (!FitsKind(*found, field.kind)) return std::string(field.name) + " has the wrong type or value";
    }
    for (const auto& [key, value] : line.items()) {
        if (key == "f" || key == "t" || key == "ev") continue;
        if (std::none_of(row->fields.begin(), row->fields.end(),
                         [&](const Field& f) { return f.name == key; }))
            return "unknown field " + key;
    }
    return {};
}

// All misfits are gathered into one text, so that comparing it with "" prints the whole list when
// a test fails. Lines are counted from 1. An empty list of lines also gives "", so a caller who
// needs output must check for that separately.
std::string ProblemsOf(const std::vector<Json>& lines) {
    std::string problems;
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (const std::string problem = ContractProblem(lines[i]); !problem.empty())
            problems += "line " + std::to_string(i + 1) + ": " + problem + ": " + lines[i].dump() + "\n";
    return problems;
}

// Real tables, the engine reset as for every battle test.
class SimScenarioTest : public battletest::BattleTest {
  protected:
    void SetUp() override {
        // The base resets the engine first and the tables are loaded afterwards, onto the fresh
        // state.
        BattleTest::SetUp();
        LoadGameTables();
    }

    // A fresh engine for a second run in the same test.
    void Restart() {
        // These are the calls the test framework itself makes around a test, made once more in the
        // middle. The pairs still balance, since the framework's own TearDown then closes the
        // second SetUp.
        TearDown();
        SetUp();
    }

    // Returns the complete output as text. The run leaves the engine and the singletons as the
    // battle ended, which some tests read afterwards, so a second Play in the same test needs a
    // Restart before it.
    std::string Play(const SimScenario& scenario, SimInputRunner::Result* result = nullptr) {
        std::ostringstream out;
        const SimInputRunner::Result played = SimInputRunner::Run(scenario, out);
        if (result) *result = played;
        return out.str();
    }

    // The smallest scenario these tests build on, with just a seed and a stage. Each call returns
    // a new value, so a test may change it freely.
    static Json Base() {
        return Json::parse(R"({"seed": 1, "stage": {"difficulty": "NORMAL", "world": 1, "stage": 1}})");
    }
};

// ---- Loader ----

struct BadField {
    const char* patch;  // merged into a valid scenario
    // Given without the leading "s.json: ", which the test puts in front before comparing the
    // whole text.
    const char* message;
};

// Neither the engine nor the tables are set up here, so Parse has to judge these fields without
// them. What depends on the tables is refused later, by Prepare.
class SimScenarioBadFieldTest : public ::testing::TestWithParam<BadField> {};

TEST_P(SimScenarioBadFieldTest, IsRefusedWithOneMessageNamingTheField) {
    Json scenario = Json::parse(R"({"seed": 1, "stage": {"difficulty": "NORMAL", "world": 1, "stage": 1}})");
    const Json patch = Json::parse(GetParam().patch);
    // The merge is shallow: a patch replaces a top-level field as a whole. That is how {"stage":
    // {"difficulty": "NORMAL", "world": 1}} comes to lack its stage number, and why every other
    // stage patch has to repeat the valid parts.
    for (const auto& [key, value] : patch.items()) scenario[key] = value;
    try {
        SimScenario::Parse(scenario, "s.json");
        FAIL() << "accepted " << scenario.dump();
    } catch (const SimScenarioError& e) {
        EXPECT_EQ(std::string(e.what()), std::string("s.json: ") + GetParam().message);
    }
}

// Each case holds one mistake, so that exactly one message can be right. No name generator is
// given, so the framework names the cases by position, and one inserted in the middle renumbers
// those after it.
INSTANTIATE_TEST_SUITE_P(
    EveryField, SimScenarioBadFieldTest,
    ::testing::Values(
        BadField{R"({"speed": 2})", "speed: unknown field"},
        BadField{R"({"seed": -1})", "seed: -1 is below 0"},
        BadField{R"({"seed": 1.5})", "seed: expected a whole number, got 1.5"},
        BadField{R"({"stage": 4161})", "stage: expected an object, got 4161"},
        BadField{R"({"stage": {"difficulty": "NORMAL", "world": 1}})", "stage.stage: missing (1 to 12)"},
        BadField{R"({"stage": {"difficulty": "NONE", "world": 1, "stage": 1}})",
                 "stage.difficulty: NONE is not a difficulty (NORMAL, HARD or HELL)"},
        BadField{R"({"stage": {"difficulty": "normal", "world": 1, "stage": 1}})",
                 "stage.difficulty: \"normal\" is not a name of eDungeonType"},
        BadField{R"({"stage": {"difficulty": "NORMAL", "world": 7, "stage": 1}})",
                 "stage.world: 7 is outside 1 to 6"},
        BadField{R"({"stage": {"difficulty": "NORMAL", "world": 1, "stage": 13}})",
                 "stage.stage: 13 is outside 1 to 12"},
        BadField{R"({"stage": {"difficulty": "HARD", "world": 6, "stage": 2}})",
                 "stage.stage: 2 is outside 1 to 1"},
        BadField{R"({"stage": {"difficulty": "HARD", "world": 1, "stage": 1, "boss": true}})",
                 "stage.boss: unknown field"},
        BadField{R"({"player": []})", "player: expected an object, got an empty array"},
        BadField{R"({"doubleSpeed": 1})", "doubleSpeed: expected true or false, got 1"},
        BadField{R"({"inputs": {}})", "inputs: expected an array, got an empty object"},
        BadField{R"({"inputs": [{"at": 1, "do": "pause"}, 3]})", "inputs[1]: expected an object, got 3"},
        BadField{R"({"inputs": [{"at": 1, "do": "jump"}]})", "inputs[0].do: unknown action \"jump\""},
        BadField{R"({"inputs": [{"at": 1}]})", "inputs[0].do: missing"},
        BadField{R"({"inputs": [{"at": 1, "do": 3}]})", "inputs[0].do: expected an action name, got 3"},
        BadField{R"({"inputs": [{"do": "pause"}]})", "inputs[0]: needs one of at, frame and on"},
        BadField{R"({"inputs": [{"at": 1, "frame": 3, "do": "pause"}]})",
                 "inputs[0].frame: give only one of at, frame and on"},
        BadField{R"({"inputs": [{"at": 1, "on": "LOSE", "do": "pause"}]})",
                 "inputs[0].on: give only one of at, frame and on"},
        BadField{R"({"inputs": [{"at": -1, "do": "pause"}]})", "inputs[0].at: -1 is outside 0 to 36000"},
        BadField{R"({"inputs": [{"at": "2", "do": "pause"}]})", "inputs[0].at: expected a number, got \"2\""},
        BadField{R"({"inputs": [{"frame": -4, "do": "pause"}]})", "inputs[0].frame: -4 is below 0"},
        BadField{R"({"inputs": [{"on": "LOST", "do": "retry"}]})",
                 "inputs[0].on: \"LOST\" is not a name of eBattleState"},
        BadField{R"({"inputs": [{"at": 1, "do": "summon"}]})", "inputs[0].slot: missing (0 to 5)"},
        BadField{R"({"inputs": [{"at": 1, "do": "summon", "slot": 6}]})",
                 "inputs[0].slot: 6 is outside 0 to 5"},
        BadField{R"({"inputs": [{"at": 1, "do": "skill", "slot": 2}]})",
                 "inputs[0].slot: 2 is outside 0 to 1"},
        BadField{R"({"inputs": [{"at": 1, "do": "pause", "slot": 0}]})",
                 "inputs[0].slot: pause takes no slot"},
        BadField{R"({"inputs": [{"at": 1, "do": "tap", "x": 0}]})", "inputs[0].x: unknown field"},
        BadField{R"({"policy": "random"})", "policy: \"random\" is not a policy (none, greedy or player)"},
        BadField{R"({"maxSeconds": 0})", "maxSeconds: must be above 0"},
        BadField{R"({"maxSeconds": 1e9})", "maxSeconds: 1e+09 is outside 0 to 36000"}));

TEST(SimScenarioLoad, ReadsEveryFieldOfTheContractExample) {
    const Json json = Json::parse(R"({
      "seed": 7,
      "stage": {"difficulty": "HARD", "world": 2, "stage": 3},
      "player": {"jewels": 5},
      "doubleSpeed": true,
      "inputs": [{"at": 2.5, "do": "summon", "slot": 4}, {"frame": 90, "do": "recharge"},
                 {"on": "LOSE", "do": "continue"}],
      "policy": "greedy",
      "maxSeconds": 12.5
    })");
    const SimScenario scenario = SimScenario::Parse(json, "x.json");
    EXPECT_EQ(scenario.seed, 7u);
    EXPECT_EQ(scenario.difficulty, eDungeonType::HARD);
    // The index is 4096 + world * 64 + stage, here 4227. The difficulty has no part in it: the
    // HELL stage in the preparation test follows the same formula, so a stage is told apart by
    // difficulty and index together.
    EXPECT_EQ(scenario.StageIndex(), 4096 + 2 * 64 + 3);
    // The player part is kept as the JSON it was; its content is judged in Prepare, against the
    // tables.
    EXPECT_EQ(scenario.player, Json::parse(R"({"jewels": 5})"));
    EXPECT_TRUE(scenario.doubleSpeed);
    ASSERT_EQ(scenario.inputs.size(), 3u);
    EXPECT_EQ(scenario.inputs[0].when, SimInputEntry::When::At);
    EXPECT_DOUBLE_EQ(scenario.inputs[0].at, 2.5);
    EXPECT_EQ(scenario.inputs[0].slot, 4);
    EXPECT_EQ(scenario.inputs[1].when, SimInputEntry::When::Frame);
    EXPECT_EQ(scenario.inputs[1].frame, 90u);
    // An action without a slot carries -1 instead of 0, since 0 is a valid slot.
    EXPECT_EQ(scenario.inputs[1].slot, -1);
    EXPECT_EQ(scenario.inputs[2].on, eBattleState::LOSE);
    EXPECT_EQ(scenario.inputs[2].action, SimAction::Continue);
    EXPECT_EQ(scenario.policy, SimScenario::Policy::Greedy);
    // 12.5 s at 30 frames a second is 375. The limit counts frame time, not game time: doubleSpeed
    // is on in this scenario and does not change the number.
    EXPECT_EQ(scenario.MaxFrames(), 375u);
}

TEST(SimScenarioLoad, ReadsEveryPolicyName) {
    const std::pair<const char*, SimScenario::Policy> cases[] = {{"none", SimScenario::Policy::None},
                                                                 {"greedy", SimScenario::Policy::Greedy},
                                                                 {"player", SimScenario::Policy::Player}};
    for (const auto& [name, policy] : cases) {
        // The seed is left out on purpose or not, but Parse accepts that, so a scenario may do
        // without one.
        Json json = Json::parse(R"({"stage": {"difficulty": "NORMAL", "world": 1, "stage": 1}})");
        json["policy"] = name;
        EXPECT_EQ(SimScenario::Parse(json, "x.json").policy, policy) << name;
    }
}

TEST(SimScenarioLoad, NamesTheFileWhenItIsMissingOrMalformed) {
    const fs::path missing = fs::temp_directory_path() / "lanehold-no-such-scenario.json";
    try {
        SimScenario::Load(missing);
        FAIL();
    } catch (const SimScenarioError& e) {
        EXPECT_EQ(std::string(e.what()), missing.string() + ": cannot be read");
    }
    const fs::path broken = fs::temp_directory_path() / "lanehold-broken-scenario.json";
    std::ofstream(broken) << "{\n  \"seed\": 1,\n  \"stage\": \n}";
    try {
        SimScenario::Load(broken);
        FAIL();
    } catch (const SimScenarioError& e) {
        EXPECT_NE(std::string(e.what()).find("line 4"), std::string::npos) << e.what();
    }
    fs::remove(broken);
}

// ---- Preparation ----

TEST_F(SimScenarioTest, PrepareSelectsTheStageBuildsThePlayerInMemoryAndSeeds) {
    Json json = Base();
    json["seed"] = 42;
    json["doubleSpeed"] = true;
    json["stage"] = Json::parse(R"({"difficulty": "HELL", "world": 3, "stage": 5})");
    json["player"] =
        Json::parse(R"({"units": [{"name": "GUARD", "level": 4}], "party": ["GUARD"], "jewels": 9})");
    const SimScenario scenario = SimScenario::Parse(json, "p.json");
    // Has to live until the end of the test: after Prepare, UserMain works on this object's own
    // store, as the address comparison at the end shows.
    TestUserDataManager built;
    // One number is drawn beforehand so that a draw count of 0 afterwards proves that Prepare
    // reset the generator. Without it, a generator nobody had touched would pass as well.
    engine::Random::Instance().NextU32();
    scenario.Prepare(built);
    const SelectDungeonData& selection = GameData::Instance().SelectedDungeonData;
    EXPECT_EQ(selection.dungeonType(), eDungeonType::HELL);
    EXPECT_EQ(selection.stageIndex(), 4096 + 3 * 64 + 5);
    EXPECT_TRUE(GameData::Instance().DoubleSpeed);
    EXPECT_FLOAT_EQ(engine::FrameClock::Instance().TimeScale(), 1.78f);
    EXPECT_EQ(engine::Random::Instance().GetSeed(), 42u);
    EXPECT_EQ(engine::Random::Instance().DrawCount(), 0u);
    EXPECT_EQ(UserMain::Instance().get_PartyInfo()[0], eUnitName::GUARD);
    EXPECT_EQ(UserMain::Instance().playerPoint(ePointType::JEWEL), 9);
    EXPECT_EQ(&UserMain::Instance().store(), &built.store());
}

TEST_F(SimScenarioTest, PrepareRefusesWhatTheTablesDoNotHaveBeforeChangingAnything) {
    struct Case {
        const char* player;
        const char* message;
    };
    // All of these get through Parse, which runs outside the try block below, and are refused only
    // by Prepare. The second one fails because the party may only name units the player is given,
    // and none are given here.
    const Case cases[] = {
        {R"({"units": [{"name": "PEASANT", "level": 0}]})",
         "p.json: player.units[0].level: 0 is outside 1 to 30"},
        {R"({"party": ["GUARD"]})", "p.json: player.party[0]: GUARD is not among the units"},
        {R"({"units": [{"name": "SKELETONPAWN"}]})",
         "p.json: player.units[0].name: SKELETONPAWN is not an allied unit"},
        {R"({"coins": -5})", "p.json: player.coins: -5 is outside 0 to 9223372036854775807"},
        {R"({"lives": 3})", "p.json: player.lives: unknown field"},
    };
    // A marker selection: Base() asks for NORMAL 1-1, index 4161, so 4162 can only remain if
    // Prepare checked the player before it touched the selected stage.
    GameData::Instance().SelectedDungeonData.set_Dungeon(eDungeonType::HARD, 4162);
    for (const Case& c : cases) {
        Json json = Base();
        json["player"] = Json::parse(c.player);
        const SimScenario scenario = SimScenario::Parse(json, "p.json");
        TestUserDataManager built;
        try {
            scenario.Prepare(built);
            // ADD_FAILURE, unlike FAIL, does not leave the test, so the remaining cases are still
            // tried.
            ADD_FAILURE() << "accepted " << c.player;
        } catch (const SimScenarioError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
        EXPECT_EQ(GameData::Instance().SelectedDungeonData.stageIndex(), 4162) << c.player;
    }
}

// ---- Runs ----

TEST_F(SimScenarioTest, TheSameScenarioAndSeedGiveByteIdenticalOutput) {
    const SimScenario scenario = SimScenario::Load(ScenarioDir() / "story-win-greedy.json");
    const std::string first = Play(scenario);
    Restart();
    const std::string second = Play(scenario);
    // Guards the comparison below, since two empty or very short outputs would be equal without
    // proving anything.
    EXPECT_GT(first.size(), 1000u);
    // Compared inside EXPECT_TRUE so that a failure reports the place of the first difference
    // instead of printing both outputs in full.
    EXPECT_TRUE(first == second)
        << "the runs part at byte "
        << std::mismatch(first.begin(), first.end(), second.begin(), second.end()).first - first.begin();
    Restart();
    SimScenario reseeded = scenario;
    reseeded.seed = scenario.seed + 1;
    // Another seed is another battle (units' chance rolls, sound variants), yet the same start.
    const std::string other = Play(reseeded);
    // Cuts both outputs at their first newline, so the first line alone has to be equal; from
    // there on the two battles may differ.
    EXPECT_EQ(first.substr(0, first.find('\n')), other.substr(0, other.find('\n')));
    EXPECT_NE(first, other);
}

// The lanehold-sim beside this test binary (build/app/ next to build/tests/), or the one LANEHOLD_SIM
// names; empty when neither is there.
fs::path SimBinary() {
    // A path given this way is taken as it stands, without a look at whether the file exists. A
    // wrong one therefore fails the test by its exit status instead of falling back to runs in
    // this process.
    if (const char* named = std::getenv("LANEHOLD_SIM")) return named;
    std::error_code error;
    // This link exists on Linux; where it can't be read the error code is set and the empty path
    // makes the caller play in its own process.
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    if (error) return {};
    // Two steps up from the test binary: build/tests/NAME gives build/tests, then build, and from
    // there app/lanehold-sim.
    const fs::path beside = self.parent_path().parent_path() / "app" / "lanehold-sim";
    return fs::exists(beside, error) ? beside : fs::path();
}

// One `lanehold-sim run` in its own process: its standard output, and its exit status.
std::string RunSimProcess(const fs::path& binary, const fs::path& scenario, const std::string& extra,
                          int& status) {
    // The paths are quoted so that spaces in them survive the shell, while extra is not, so that
    // "--seed 22" arrives as two arguments. The error output is dropped, which leaves the exit
    // status as the sign of a failure.
    const std::string command = "'" + binary.string() + "' run '" + scenario.string() + "' --resources '" +
                                (fs::path(LANEHOLD_SOURCE_DIR) / "resources").string() + "' " + extra +
                                " 2>/dev/null";
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        status = -1;
        return out;
    }
    std::array<char, 65536> chunk{};
    // The pipe is read until it is empty before pclose is called; closing it earlier could cut off
    // a simulator that is still writing. Bytes are appended by count, so the text is kept exactly
    // as written.
    std::size_t n = 0;
    while ((n = std::fread(chunk.data(), 1, chunk.size(), pipe)) > 0) out.append(chunk.data(), n);
    // pclose waits for the process and returns a raw wait status. The exit code can be taken from
    // it only after a normal exit; an end by a signal becomes -1, the same value as a pipe that
    // could not be opened.
    const int raw = pclose(pipe);
    status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return out;
}

std::size_t FirstDifference(const std::string& a, const std::string& b) {
    // The four-iterator form of mismatch also stops at the end of the shorter text, so for "abc"
    // and "abcd" the answer is 3, and for equal texts it is their length.
    return static_cast<std::size_t>(std::mismatch(a.begin(), a.end(), b.begin(), b.end()).first - a.begin());
}

// Two processes (or, without the tool at hand, two runs in this one) give the same bytes for a battle
// full of chance: healers, projectiles, skill rolls and sound variants.
TEST_F(SimScenarioTest, TwoProcessesGiveByteIdenticalOutputAndAnotherSeedAnotherBattle) {
    const fs::path file = ScenarioDir() / "allies-ranged-gun-healer.json";
    const fs::path binary = SimBinary();
    // Written to the test report, because a pass in one process shows less than a pass in two and
    // the two can't be told apart otherwise.
    RecordProperty("runs", binary.empty() ? "in this process" : binary.string());
    std::string first;
    std::string second;
    std::string reseeded;
    if (!binary.empty()) {
        int status = 0;
        first = RunSimProcess(binary, file, "", status);
        ASSERT_EQ(status, 0) << binary;
        second = RunSimProcess(binary, file, "", status);
        ASSERT_EQ(status, 0);
        // The command line overrides the seed in the file, which is 21, so the same file gives
        // another battle without a second copy of it.
        reseeded = RunSimProcess(binary, file, "--seed 22", status);
        ASSERT_EQ(status, 0);
    } else {
        // The same three runs without the tool. The Restart between them stands in for the fresh
        // process that each run gets above.
        const SimScenario scenario = SimScenario::Load(file);
        first = Play(scenario);
        Restart();
        second = Play(scenario);
        Restart();
        SimScenario other = scenario;
        other.seed = 22;
        reseeded = Play(other);
    }
    EXPECT_GT(std::count(first.begin(), first.end(), '\n'), 500);
    EXPECT_TRUE(first == second) << "the runs part at byte " << FirstDifference(first, second);
    EXPECT_FALSE(first == reseeded) << "seed 22 played the battle of seed 21";
    EXPECT_EQ(ProblemsOf(ParseLines(reseeded)), "");
}

// A few runs between them write every kind of line the contract lists, and every line fits its row.
TEST_F(SimScenarioTest, EveryLineOfARunFitsTheContractTable) {
    std::set<std::string> seen;
    bool firstRun = true;
    for (const char* name : {"allies-ranged-gun-healer", "boss-stage", "endless-score", "skill-lightning"}) {
        // SetUp has already prepared the engine for the first run; each later one needs its own
        // reset so that nothing carries over from the battle before.
        if (!firstRun) Restart();
        firstRun = false;
        const std::vector<Json> lines =
            ParseLines(Play(SimScenario::Load(ScenarioDir() / (std::string(name) + ".json"))));
        EXPECT_EQ(ProblemsOf(lines), "") << name;
        // The default keeps a line without ev from throwing here; ProblemsOf has already reported
        // it.
        for (const Json& line : lines) seen.insert(line.value("ev", std::string()));
    }
    // Checks the other direction: a row that none of the four runs wrote is a failure too, so the
    // table can't keep events that are no longer produced unnoticed.
    for (const EventRow& row : ContractTable()) EXPECT_EQ(seen.count(std::string(row.ev)), 1u) << row.ev;
}

TEST(SimContractTable, RefusesLinesThatBreakTheTable) {
    // Each line breaks one rule, in this order: unknown event, no frame, missing field, surplus
    // field, text for an id, unknown target, unknown state, unknown action, number for a boolean,
    // text for a number. The good line after the loop shows that the check does not simply refuse
    // everything.
    const char* const bad[] = {
        R"({"f":1,"t":0,"ev":"jump"})",
        R"({"t":0,"ev":"death","id":1})",
        R"({"f":1,"t":0,"ev":"death"})",
        R"({"f":1,"t":0,"ev":"death","id":1,"team":"ENEMY"})",
        R"({"f":1,"t":0,"ev":"death","id":"1"})",
        R"({"f":1,"t":0,"ev":"damage","target":"BASE","amount":3,"hp":0})",
        R"({"f":1,"t":0,"ev":"state","state":"LOST"})",
        R"({"f":1,"t":0,"ev":"input","do":"jump","slot":-1,"ok":true})",
        R"({"f":1,"t":0,"ev":"input","do":"tap","slot":-1,"ok":1})",
        R"({"f":1,"t":0,"ev":"result","state":"WIN","remainTime":"1","elapsed":0,"score":0})",
    };
    for (const char* line : bad) EXPECT_NE(ContractProblem(Json::parse(line)), "") << line;
    EXPECT_EQ(ContractProblem(
                  Json::parse(R"({"f":1,"t":0.5,"ev":"damage","target":"BASEENEMY","amount":3,"hp":0})")),
              "");
}

TEST_F(SimScenarioTest, MaxSecondsStopsARunThatWouldNotEndAndSaysWhereItStood) {
    Json json = Base();
    json["stage"]["stage"] = 2;
    json["player"] = Json::parse(R"({"stars": {"4161": 1}})");
    // Nothing in the scenario resumes the battle after this pause, so it can't finish by itself
    // and the time limit has to stop it.
    json["inputs"] = Json::parse(R"([{"at": 1.0, "do": "pause"}])");
    json["maxSeconds"] = 20;
    SimInputRunner::Result result;
    const std::vector<Json> lines = ParseLines(Play(SimScenario::Parse(json, "m.json"), &result));
    EXPECT_FALSE(result.ended);
    // 20 s at 30 frames a second. The frames spent in the pause count as well, or the limit would
    // not be reached. The end line is still written, with the state the battle was stopped in.
    EXPECT_EQ(result.frames, 600u);
    EXPECT_EQ(result.state, eBattleState::PAUSE);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back()["ev"], "end");
    EXPECT_EQ(lines.back()["state"], "PAUSE");
    EXPECT_EQ(lines.back()["frames"], 600);
}

TEST_F(SimScenarioTest, AtCountsPlayTimeFromTheFirstFrameOfPlay) {
    Json json = Base();
    json["stage"]["stage"] = 2;
    json["player"] = Json::parse(R"({"stars": {"4161": 1}})");
    // Three entries share the time 2.2 and must be handled in the order listed: the first quit is
    // refused because nothing is paused yet, the pause opens the panel, and the second quit is
    // accepted.
    json["inputs"] = Json::parse(R"([{"at": 0, "do": "recharge"}, {"at": 2.2, "do": "quit"},
                                     {"at": 2.2, "do": "pause"}, {"at": 2.2, "do": "quit"}])");
    const std::vector<Json> lines = ParseLines(Play(SimScenario::Parse(json, "a.json")));
    std::uint64_t playFrame = 0;
    std::vector<Json> inputs;
    for (const Json& line : lines) {
        // 0 means that no PLAY line has been found yet, so only the first one sets the frame and a
        // later return to PLAY would not move it.
        if (line["ev"] == "state" && line["state"] == "PLAY" && playFrame == 0) playFrame = line["f"];
        if (line["ev"] == "input") inputs.push_back(line);
    }
    ASSERT_EQ(inputs.size(), 4u);
    // An input due at 0 is handled in the frame after the one that reports PLAY. The same one
    // frame is contained in the 61 expected below: 1 + 2.2 / (1.1 / 30) = 1 + 60.
    EXPECT_EQ(inputs[0]["f"], playFrame + 1);
    EXPECT_EQ(inputs[0]["ok"], false);  // no energy yet
    // 2.2 s of play at 1.1 x 1/30 s per frame: 60 frames later.
    EXPECT_EQ(inputs[1]["f"], playFrame + 61);
    EXPECT_EQ(inputs[1]["ok"], false);  // quitting needs the pause panel
    EXPECT_EQ(inputs[2]["do"], "pause");
    EXPECT_EQ(inputs[3]["ok"], true);
    EXPECT_EQ(lines.back()["ev"], "end");
}

// The win screen refuses taps for its first two seconds; a tap in that time is reported refused and
// the battle stays on the screen, as a player's early tap does.
TEST_F(SimScenarioTest, ATapOnTheWinScreenIsRefusedUntilItTakesTaps) {
    const SimScenario scenario = SimScenario::Load(ScenarioDir() / "story-win-greedy.json");
    // This run serves to learn the frame in which the result appears. It holds for the second run
    // too, because the same seed repeats the battle and the added taps come after that frame.
    const std::vector<Json> plain = ParseLines(Play(scenario));
    const auto result =
        std::find_if(plain.begin(), plain.end(), [](const Json& l) { return l["ev"] == "result"; });
    ASSERT_NE(result, plain.end());
    const std::uint64_t shown = (*result)["f"];
    Restart();
    SimScenario early = scenario;
    SimInputEntry tap;
    tap.when = SimInputEntry::When::Frame;
    tap.action = SimAction::Tap;
    tap.frame = shown + 1;
    early.inputs.push_back(tap);
    // 2 s of game time at 1.1 is 54.5 frames.
    tap.frame = shown + 56;
    // push_back copies the entry, so the same variable can be given a new frame and added again.
    // Frame 56 lies just past the 54.5 frames of waiting.
    early.inputs.push_back(tap);
    SimInputRunner::Result played;
    const std::vector<Json> lines = ParseLines(Play(early, &played));
    std::vector<Json> taps;
    for (const Json& line : lines)
        if (line["ev"] == "input" && line["do"] == "tap") taps.push_back(line);
    ASSERT_EQ(taps.size(), 2u);
    EXPECT_EQ(taps[0]["f"], shown + 1);
    EXPECT_EQ(taps[0]["ok"], false);
    EXPECT_EQ(taps[1]["f"], shown + 56);
    EXPECT_EQ(taps[1]["ok"], true);
    EXPECT_EQ(lines.back()["ev"], "end");
    // The accepted tap closes the run in its own frame, so the end line carries the same frame
    // number as the tap.
    EXPECT_EQ(lines.back()["f"], shown + 56);
    EXPECT_EQ(played.misreported, 0);
}

// The speed input is the double-speed button: play runs at 1.78 after it and, pressed again while
// paused, at 1.1 once resumed; 2 s of play take about 34 frames at double speed and 55 at normal speed.
TEST_F(SimScenarioTest, SpeedSetsTheGameSpeedAsTheButtonDoes) {
    const std::vector<Json> lines = ParseLines(Play(SimScenario::Load(ScenarioDir() / "speed.json")));
    std::vector<std::uint64_t> frames;
    for (const Json& line : lines)
        if (line["ev"] == "input" && line["ok"] == true) frames.push_back(line["f"]);
    // speed, pause, speed, resume, pause, quit
    ASSERT_EQ(frames.size(), 6u);
    // The indexes follow the list above: 0 to 1 is the stretch from speed to pause, about 33.7
    // frames, and 3 to 4 the one from resume to pause, about 54.5. The tolerance of 1.5 covers
    // inputs falling on whole frames.
    EXPECT_NEAR(static_cast<double>(frames[1] - frames[0]), 2.0 * 30 / 1.78, 1.5);
    EXPECT_NEAR(static_cast<double>(frames[4] - frames[3]), 2.0 * 30 / 1.1, 1.5);
    // Two presses cancel out, and the setting in GameData is still there to be read after the
    // battle.
    EXPECT_FALSE(GameData::Instance().DoubleSpeed);
}

// ---- Scenario files ----

class SimScenarioFileTest : public SimScenarioTest, public ::testing::WithParamInterface<std::string> {};

// The parameter is a scenario's file name without its ending. A refused scenario is compared with
// "error" and done; one that plays goes through the contract table, the listed expectations and
// finally the rules common to all runs.
TEST_P(SimScenarioFileTest, PlaysAsExpected) {
    const fs::path file = ScenarioDir() / (GetParam() + ".json");
    std::ifstream expectFile(ScenarioDir() / (GetParam() + ".expect.json"));
    ASSERT_TRUE(expectFile) << GetParam() << " has no expectations";
    const Json expect = Json::parse(expectFile);

    std::string output;
    // Loading and playing share one try block, since the refusal may come from the file's form or
    // from the preparation of the battle.
    try {
        const SimScenario scenario = SimScenario::Load(file);
        SimInputRunner::Result result;
        output = Play(scenario, &result);
        EXPECT_EQ(result.misreported, 0) << "menu inputs whose ok the press did not bear out";
    } catch (const SimScenarioError& e) {
        ASSERT_TRUE(expect.contains("error")) << e.what();
        EXPECT_EQ(std::string(e.what()), file.string() + ": " + expect["error"].get<std::string>());
        return;
    }
    ASSERT_FALSE(expect.contains("error")) << "accepted; expected " << expect["error"];
    const std::vector<Json> lines = ParseLines(output);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(ProblemsOf(lines), "");
    const Json& last = lines.back();
    EXPECT_EQ(last["ev"], "end");
    // Together with the check above, this makes the end line both the last and the only one. The
    // index printed counts from 0, unlike the line numbers of ProblemsOf.
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) EXPECT_NE(lines[i]["ev"], "end") << "line " << i;
    if (expect.contains("end")) {
        EXPECT_TRUE(Matches(last, expect["end"])) << last.dump();
    }

    if (expect.contains("sequence")) {
        // The position moves forward through all patterns and is not reset. Taking the earliest
        // match for each is enough, as it leaves the most lines for the patterns that follow.
        std::size_t at = 0;
        for (const Json& pattern : expect["sequence"]) {
            while (at < lines.size() && !Matches(lines[at], pattern)) ++at;
            if (at == lines.size()) {
                ADD_FAILURE() << "no " << pattern.dump() << " in order";
                // The search has reached the end of the output, so the remaining patterns would
                // fail as well and just repeat the message.
                break;
            }
            // Steps past the matched line, so that one line can't serve two patterns: the same
            // pattern listed twice needs two lines.
            ++at;
        }
    }
    // A key that is not in the file gives an empty array, so the loop does nothing and each kind
    // of expectation can be left out.
    for (const Json& entry : expect.value("count", Json::array())) {
        const auto n = std::count_if(lines.begin(), lines.end(),
                                     [&](const Json& line) { return Matches(line, entry[0]); });
        if (entry[1].is_object())
            EXPECT_TRUE(InRange(Json(n), entry[1])) << n << " of " << entry[0].dump();
        else
            EXPECT_EQ(n, entry[1].get<long>()) << entry[0].dump();
    }
    for (const Json& pattern : expect.value("absent", Json::array()))
        for (const Json& line : lines) EXPECT_FALSE(Matches(line, pattern)) << line.dump();
    for (const Json& range : expect.value("between", Json::array())) {
        auto from = std::find_if(lines.begin(), lines.end(),
                                 [&](const Json& l) { return Matches(l, range["from"]); });
        // Both ends have to exist. If a missing one were let through, the forbidden patterns would
        // be checked against the wrong stretch of lines.
        ASSERT_NE(from, lines.end()) << range["from"].dump();
        // The search starts after the from line, so a line that matches both patterns can't close
        // its own stretch. The two end lines themselves are not checked: of A, x, B only x is.
        auto to = std::find_if(from + 1, lines.end(), [&](const Json& l) { return Matches(l, range["to"]); });
        ASSERT_NE(to, lines.end()) << range["to"].dump();
        for (auto line = from + 1; line != to; ++line)
            for (const Json& pattern : range["absent"]) EXPECT_FALSE(Matches(*line, pattern)) << line->dump();
    }

    // Rules every run keeps.
    std::uint64_t frame = 0;
    for (const Json& line : lines) {
        // Equal frames are allowed, since one frame can write several lines; a step back is not.
        EXPECT_GE(line["f"].get<std::uint64_t>(), frame) << line.dump();
        frame = line["f"];
    }
    if (last["state"] == "WIN") {
        // Searched from the back, so that the result nearest the end counts if a run, for example
        // one that continues after a defeat, writes more than one.
        const auto result =
            std::find_if(lines.rbegin(), lines.rend(), [](const Json& l) { return l["ev"] == "result"; });
        ASSERT_NE(result, lines.rend());
        EXPECT_EQ(last["stars"], StarsFor((*result)["remainTime"].get<double>())) << result->dump();
    }
}

// Called when the framework registers the tests, before a fixture exists, so it must do without
// the engine and the tables. A new scenario file becomes a test by being put in the directory, and
// then needs its .expect.json.
std::vector<std::string> ScenarioNames() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(ScenarioDir())) {
        const std::string name = entry.path().filename().string();
        const std::string suffix = ".json";
        // speed.json gives "speed", while speed.expect.json also ends in .json and has to be
        // excluded by its longer ending. The size test keeps a file called just ".json" from
        // giving an empty name.
        if (name.size() > suffix.size() && name.ends_with(suffix) && !name.ends_with(".expect.json"))
            names.push_back(name.substr(0, name.size() - suffix.size()));
    }
    // A directory is listed in no fixed order; sorting keeps the order of the tests the same on
    // every machine.
    std::sort(names.begin(), names.end());
    return names;
}

INSTANTIATE_TEST_SUITE_P(Files, SimScenarioFileTest, ::testing::ValuesIn(ScenarioNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             // Test names may hold only letters, digits and underscores, so
                             // story-win-greedy is shown as story_win_greedy. The parameter itself
                             // keeps its hyphens, which the test needs to find the file.
                             std::string name = info.param;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

}  // namespace
