/*
 * Reads a scenario from JSON, checks it and applies it to the game. Load turns a file into JSON
 * and hands it to Parse, which checks form and ranges without consulting the game's tables and
 * stops at the first bad field. Prepare and PrepareOnRecord come later, when the tables are
 * loaded: they check the stage against them and then set the selected stage, speed and random seed
 * through Enter. Failures reach the caller as SimScenarioError, carrying the source and, where one
 * is known, the field path.
 */
#include "battle/SimScenario.h"

#include <array>
#include <cmath>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>

#include "data/DefineClass.h"
#include "data/GameData.h"
#include "data/StageData.h"
#include "data/TableDataManager.h"
#include "data/ValueForm.h"
#include "engine/core/FrameClock.h"
#include "engine/core/Random.h"
#include "engine/core/ResourceError.h"
#include "engine/core/Resources.h"
#include "progress/TestPlayerError.h"
#include "progress/TestUserDataManager.h"

namespace {

using Json = SimScenario::Json;

// The order must match SimAction: ReadInput casts an index in this array to the enum, and
// SimActionName casts back. A new action needs its name at the same position.
constexpr std::array<std::string_view, 10> kActionNames{"summon", "skill",    "recharge", "pause", "resume",
                                                        "speed",  "continue", "retry",    "quit",  "tap"};
constexpr int kFramesPerSecond = 30;
constexpr std::int32_t kStagesPerWorld = 12;
// Ten hours of frames: more than any battle, small enough that a typo cannot make a run endless.
constexpr double kMaxRunSeconds = 36000.0;

// Reads one scenario, failing with the first bad field.
class Reader {
  public:
    explicit Reader(std::string_view source) : source_(source) {}

    // Being noreturn, it lets the value readers below end in a call to Fail without a return
    // statement after it.
    [[noreturn]] void Fail(const std::string& field, const std::string& reason) const {
        throw SimScenarioError(source_, field, reason);
    }

    // Refusing unknown names turns a misspelt optional field into an error; otherwise its default
    // would silently apply.
    void OnlyFields(const Json& object, const std::string& path,
                    std::initializer_list<std::string_view> allowed) const {
        if (!object.is_object()) Fail(path, "expected an object, got " + ValueForm::Describe(object));
        for (const auto& [name, value] : object.items()) {
            bool known = false;
            for (std::string_view candidate : allowed) known = known || candidate == name;
            if (!known) Fail(Member(path, name), "unknown field");
        }
    }

    // The pointer refers into the given object and is valid as long as that object is. A field
    // written as null counts as present, so it goes on to the type checks instead of being taken
    // as absent.
    static const Json* Find(const Json& object, std::string_view name) {
        const auto found = object.find(name);
        return found == object.end() ? nullptr : &*found;
    }

    // Together with Element this builds the paths in error messages, such as "inputs[2].slot"; an
    // empty path stands for the top level and adds no dot.
    static std::string Member(const std::string& path, std::string_view name) {
        return path.empty() ? std::string(name) : path + "." + std::string(name);
    }
    static std::string Element(const std::string& path, std::size_t index) {
        return path + "[" + std::to_string(index) + "]";
    }

    std::int64_t Whole(const Json& value, const std::string& field, std::int64_t low,
                       std::int64_t high) const {
        // The unsigned test comes before the conversion because a value above the signed maximum,
        // such as 9223372036854775808, would turn negative in get and be reported with the wrong
        // number. A value written as 3.0 is a floating-point number and is refused.
        if (!value.is_number_integer() ||
            (value.is_number_unsigned() &&
             value.get<std::uint64_t>() >
                 static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())))
            Fail(field, "expected a whole number, got " + ValueForm::Describe(value));
        const auto number = value.get<std::int64_t>();
        if (number < low || number > high)
            Fail(field, std::to_string(number) + " is outside " + std::to_string(low) + " to " +
                            std::to_string(high));
        return number;
    }

    // Unlike Whole, this keeps the full unsigned 64-bit range, which seeds and frame numbers may
    // use. The signed branch accepts non-negative values stored as signed and gives negative ones
    // their own message.
    std::uint64_t Unsigned(const Json& value, const std::string& field) const {
        if (value.is_number_unsigned()) return value.get<std::uint64_t>();
        if (value.is_number_integer()) {
            const auto number = value.get<std::int64_t>();
            if (number >= 0) return static_cast<std::uint64_t>(number);
            Fail(field, std::to_string(number) + " is below 0");
        }
        Fail(field, "expected a whole number, got " + ValueForm::Describe(value));
    }

    double Number(const Json& value, const std::string& field, double low, double high) const {
        if (!value.is_number()) Fail(field, "expected a number, got " + ValueForm::Describe(value));
        const double number = value.get<double>();
        // The finite test is needed for NaN, which would pass both range comparisons. Both bounds
        // are inclusive.
        if (!std::isfinite(number) || number < low || number > high)
            Fail(field, ValueForm::NumberText(number) + " is outside " + ValueForm::NumberText(low) + " to " +
                            ValueForm::NumberText(high));
        return number;
    }

    bool Bool(const Json& value, const std::string& field) const {
        if (!value.is_boolean()) Fail(field, "expected true or false, got " + ValueForm::Describe(value));
        return value.get<bool>();
    }

    // A value that is not a string and a string that names no member end in the same error, which
    // quotes the value and the enum's type name.
    template <GameEnum E>
    E Name(const Json& value, const std::string& field) const {
        if (value.is_string())
            if (const std::optional<E> name = EnumFromName<E>(value.get<std::string>())) return *name;
        Fail(field, ValueForm::Describe(value) + " is not a name of " + std::string(EnumTypeName<E>()));
    }

  private:
    std::string source_;
};

void ReadStage(const Reader& in, const Json& stage, SimScenario& scenario) {
    in.OnlyFields(stage, "stage", {"difficulty", "world", "stage"});
    const Json* difficulty = Reader::Find(stage, "difficulty");
    if (!difficulty) in.Fail("stage.difficulty", "missing (NORMAL, HARD or HELL)");
    scenario.difficulty = in.Name<eDungeonType>(*difficulty, "stage.difficulty");
    // NONE is a member of the enum, so Name accepts it and it has to be refused here.
    if (scenario.difficulty == eDungeonType::NONE)
        in.Fail("stage.difficulty", "NONE is not a difficulty (NORMAL, HARD or HELL)");
    const Json* world = Reader::Find(stage, "world");
    if (!world) in.Fail("stage.world", "missing (1 to 5, or 6 for endless mode)");
    scenario.world =
        static_cast<std::int32_t>(in.Whole(*world, "stage.world", 1, DefineClass::ENDLESS_WORLD_NUM));
    const bool endless = scenario.world == DefineClass::ENDLESS_WORLD_NUM;
    // Endless mode may leave the stage out or give 1; other worlds must give it. World 6 alone
    // therefore yields stage 1, while world 3 alone fails with "stage.stage".
    scenario.stage = 1;
    if (const Json* number = Reader::Find(stage, "stage"))
        scenario.stage =
            static_cast<std::int32_t>(in.Whole(*number, "stage.stage", 1, endless ? 1 : kStagesPerWorld));
    else if (!endless)
        in.Fail("stage.stage", "missing (1 to 12)");
}

SimInputEntry ReadInput(const Reader& in, const Json& entry, const std::string& at) {
    in.OnlyFields(entry, at, {"at", "frame", "on", "do", "slot"});
    SimInputEntry input;
    // Counts the moments found so far, so that exactly one is accepted. An entry with both "at"
    // and "on" fails at the second one checked, for example "inputs[0].on".
    int moments = 0;
    if (const Json* value = Reader::Find(entry, "at")) {
        input.when = SimInputEntry::When::At;
        input.at = in.Number(*value, Reader::Member(at, "at"), 0.0, kMaxRunSeconds);
        ++moments;
    }
    if (const Json* value = Reader::Find(entry, "frame")) {
        if (moments) in.Fail(Reader::Member(at, "frame"), "give only one of at, frame and on");
        input.when = SimInputEntry::When::Frame;
        input.frame = in.Unsigned(*value, Reader::Member(at, "frame"));
        ++moments;
    }
    if (const Json* value = Reader::Find(entry, "on")) {
        if (moments) in.Fail(Reader::Member(at, "on"), "give only one of at, frame and on");
        input.when = SimInputEntry::When::On;
        input.on = in.Name<eBattleState>(*value, Reader::Member(at, "on"));
        ++moments;
    }
    if (!moments) in.Fail(at, "needs one of at, frame and on");

    const Json* action = Reader::Find(entry, "do");
    if (!action) in.Fail(Reader::Member(at, "do"), "missing");
    if (!action->is_string())
        in.Fail(Reader::Member(at, "do"), "expected an action name, got " + ValueForm::Describe(*action));
    const std::string& name = action->get_ref<const std::string&>();
    // The position found becomes the enum value: "recharge" stops at index 2. An unknown name runs
    // to the end of the array and must be refused before the cast.
    std::size_t index = 0;
    while (index < kActionNames.size() && kActionNames[index] != name) ++index;
    if (index == kActionNames.size()) in.Fail(Reader::Member(at, "do"), "unknown action \"" + name + "\"");
    input.action = static_cast<SimAction>(index);

    const Json* slot = Reader::Find(entry, "slot");
    const std::string slotField = Reader::Member(at, "slot");
    // The highest slot depends on the action, since the party and the skill buttons differ in
    // number. For an action without a slot, giving one is an error and is not ignored.
    if (input.action == SimAction::Summon || input.action == SimAction::Skill) {
        const std::int64_t last = input.action == SimAction::Summon ? DefineClass::MAX_PARTYUNIT_NUM - 1
                                                                    : DefineClass::MAX_BTNSKILL_NUM - 1;
        if (!slot) in.Fail(slotField, "missing (0 to " + std::to_string(last) + ")");
        input.slot = static_cast<int>(in.Whole(*slot, slotField, 0, last));
    } else if (slot) {
        in.Fail(slotField, name + " takes no slot");
    }
    return input;
}

}  // namespace

// Builds "source: field: reason", dropping the middle part when the field is empty. Moving the
// field afterwards is fine because the base class is initialized before the member, so the message
// has already been built from it.
SimScenarioError::SimScenarioError(std::string_view source, std::string field, const std::string& reason)
    : std::runtime_error(std::string(source) + ": " + (field.empty() ? std::string() : field + ": ") +
                         reason),
      m_sField(std::move(field)) {}

std::string_view SimActionName(SimAction action) {
    return kActionNames[static_cast<std::size_t>(action)];
}

// An unreadable file and malformed JSON both surface as SimScenarioError with an empty field, so
// callers have one exception type to handle for the whole load.
SimScenario SimScenario::Load(const std::filesystem::path& file) {
    const std::string source = file.string();
    std::ifstream in(file, std::ios::binary);
    if (!in) throw SimScenarioError(source, {}, "cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    Json json;
    try {
        json = engine::Resources::ParseJson(text.str(), source, file);
    } catch (const engine::ResourceError& e) {
        // The loader's message already names the file, line and column.
        throw SimScenarioError(source, {}, e.what());
    }
    return Parse(json, source);
}

// Optional fields that are absent keep the defaults of SimScenario. The player object is stored as
// it is, with no look inside; its contents are checked when Prepare builds the player.
SimScenario SimScenario::Parse(const Json& json, std::string_view source) {
    const Reader in(source);
    SimScenario scenario;
    scenario.source = std::string(source);
    in.OnlyFields(json, "", {"seed", "stage", "player", "doubleSpeed", "inputs", "policy", "maxSeconds"});
    if (const Json* seed = Reader::Find(json, "seed")) scenario.seed = in.Unsigned(*seed, "seed");
    const Json* stage = Reader::Find(json, "stage");
    if (!stage) in.Fail("stage", "missing");
    ReadStage(in, *stage, scenario);
    if (const Json* player = Reader::Find(json, "player")) {
        if (!player->is_object())
            in.Fail("player", "expected an object, got " + ValueForm::Describe(*player));
        scenario.player = *player;
    }
    if (const Json* speed = Reader::Find(json, "doubleSpeed"))
        scenario.doubleSpeed = in.Bool(*speed, "doubleSpeed");
    if (const Json* inputs = Reader::Find(json, "inputs")) {
        if (!inputs->is_array()) in.Fail("inputs", "expected an array, got " + ValueForm::Describe(*inputs));
        for (std::size_t i = 0; i < inputs->size(); ++i)
            scenario.inputs.push_back(ReadInput(in, (*inputs)[i], Reader::Element("inputs", i)));
    }
    if (const Json* policy = Reader::Find(json, "policy")) {
        // Comparing the JSON value itself with the text needs no type check first: a number or an
        // object equals none of the names and reaches the error below.
        if (*policy == "none")
            scenario.policy = Policy::None;
        else if (*policy == "greedy")
            scenario.policy = Policy::Greedy;
        else if (*policy == "player")
            scenario.policy = Policy::Player;
        else
            in.Fail("policy", ValueForm::Describe(*policy) + " is not a policy (none, greedy or player)");
    }
    if (const Json* seconds = Reader::Find(json, "maxSeconds")) {
        scenario.maxSeconds = in.Number(*seconds, "maxSeconds", 0.0, kMaxRunSeconds);
        // Number includes its lower bound, so zero gets through and is refused here; it would give
        // a limit of no frames at all.
        if (scenario.maxSeconds <= 0.0) in.Fail("maxSeconds", "must be above 0");
    }
    return scenario;
}

bool SimScenario::IsEndless() const {
    return world == DefineClass::ENDLESS_WORLD_NUM;
}

// CheckStage and Enter both use this index, so the table rows that were checked belong to the
// stage that is then selected.
std::int32_t SimScenario::StageIndex() const {
    return StageData(world, stage).stageIndex();
}

// Rounds up so that any positive limit allows at least one frame: 0.01 s gives 0.3, hence 1 frame,
// and 2.5 s gives 75. The limit counts frames, so double speed does not change it.
std::uint64_t SimScenario::MaxFrames() const {
    return static_cast<std::uint64_t>(std::ceil(maxSeconds * kFramesPerSecond));
}

void SimScenario::CheckStage() const {
    const TableDataManager& tables = TableDataManager::Instance();
    const std::int32_t index = StageIndex();
    const std::string where = "world " + std::to_string(world) + " stage " + std::to_string(stage) + " (" +
                              std::to_string(index) + ")";
    if (IsEndless()) {
        // In endless mode a row for NONE is enough for any difficulty; the stage fails only when
        // both that row and the difficulty's own are absent.
        if (!tables.DicEndlessDifficultyTable().Contains(difficulty) &&
            !tables.DicEndlessDifficultyTable().Contains(eDungeonType::NONE))
            throw SimScenarioError(source, "stage.difficulty",
                                   "the endless table has no row for " + std::string(EnumName(difficulty)));
    } else {
        // A normal stage needs both rows, and each has its own message so that the incomplete
        // table can be told from the error.
        if (!tables.get_StageTableData(index))
            throw SimScenarioError(source, "stage", "the stage table has no row for " + where);
        if (!tables.DicWaveTable().Contains(index))
            throw SimScenarioError(source, "stage", "the wave table has no row for " + where);
    }
}

// Writes to objects shared by the whole process and restores nothing, so each run must enter its
// own scenario before its battle scene is loaded. The time scale follows the same flag as
// DoubleSpeed to keep the two in agreement.
void SimScenario::Enter() const {
    GameData& game = GameData::Instance();
    game.SelectedDungeonData.set_Dungeon(difficulty, StageIndex());
    game.DoubleSpeed = doubleSpeed;
    // What the main state machine does on entering a battle.
    engine::FrameClock::Instance().SetTimeScale(doubleSpeed ? DefineClass::DOUBLE_GAME_SPEED
                                                            : DefineClass::BASE_GAME_SPEED);
    engine::Random::Instance().Seed(seed);
}

// The order matters: the stage is checked before a player is built, and Enter comes last, so a
// refused scenario never gets as far as selecting the stage or setting the speed. Seeding after
// the build also means that random draws made while building the player cannot shift the battle's
// sequence.
void SimScenario::Prepare(TestUserDataManager& player) const {
    CheckStage();
    try {
        // The qualified name is the scenario's JSON; the plain one is the parameter that receives
        // the built player.
        player.buildPlayer(this->player, "player");
    } catch (const TestPlayerError& e) {
        const std::string message = e.what();
        // SimScenarioError puts the field in front of the reason itself, so a message that already
        // starts with it is cut: "player.x: too high" becomes "too high". A message without that
        // prefix is kept whole.
        const std::string prefix = e.field() + ": ";
        throw SimScenarioError(source, e.field(),
                               message.rfind(prefix, 0) == 0 ? message.substr(prefix.size()) : message);
    }
    Enter();
}

// Builds no player, so the battle runs on the record already held.
void SimScenario::PrepareOnRecord() const {
    CheckStage();
    Enter();
}
