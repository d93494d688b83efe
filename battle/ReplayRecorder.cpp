/*
 * Keeps a battle's seed, its starting data and its clicks, and turns them into a scenario file
 * when the battle ends. Arm seeds the random numbers, Attach takes the snapshot and puts the
 * recorder in the manager's sink, and Record stores clicks by frame. OnEnd writes the file and
 * leaves the manager with the sink the reports went on to. Attach does nothing without an Arm
 * before it, and menu clicks count only between Attach and OnEnd.
 */
#include "battle/ReplayRecorder.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <random>
#include <system_error>

#include "battle/BattleManager.h"
#include "battle/GameOverUi.h"
#include "battle/WinUi.h"
#include "data/DefineClass.h"
#include "data/GameData.h"
#include "engine/core/FrameClock.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "progress/UserMain.h"

namespace {

using Json = SimScenario::Json;

// Write hands the view's data() to "%s", so the views returned here must stay whole string
// literals, which end in a null character. Any difficulty but HARD and HELL gets "N".
std::string_view DifficultyLetter(eDungeonType difficulty) {
    switch (difficulty) {
        case eDungeonType::HARD:
            return "H";
        case eDungeonType::HELL:
            return "L";
        default:
            return "N";
    }
}

// The player's battle data in the shape a scenario's "player" is read in.
Json PlayerJson() {
    // Attach calls this during the battle's set-up, so the jewels, coins and levels are those the
    // battle starts with, not those it ends with.
    const UserMain& user = UserMain::Instance();
    Json player = Json::object();
    Json units = Json::array();
    for (const auto& [name, unit] : user.DicUnitData()) {
        Json bonus = Json::array();
        for (const eBonusAbility slot : unit.bonusAbility()) bonus.push_back(std::string(EnumName(slot)));
        units.push_back({{"name", std::string(EnumName(name))}, {"level", unit.level()}, {"bonus", bonus}});
    }
    player["units"] = units;
    Json party = Json::array();
    for (const eUnitName name : user.partyUnitInfoList()) party.push_back(std::string(EnumName(name)));
    player["party"] = party;
    Json skills = Json::array();
    for (const auto& [name, skill] : user.DicSkillData())
        skills.push_back({{"name", std::string(EnumName(name))}, {"level", skill.m_nSkillLv}});
    player["skills"] = skills;
    Json selected = Json::array();
    for (const eSkillName name : user.selectedSillInfoList()) selected.push_back(std::string(EnumName(name)));
    player["selectedSkills"] = selected;
    player["baseLev"] = std::max(1, user.getBaseLev());
    player["rechargeLev"] = std::max(1, user.getRechargeLev());
    player["jewels"] = user.playerPoint(ePointType::JEWEL);
    player["coins"] = user.playerPoint(ePointType::COIN);
    // The order is fixed: normal, hard, hell. The braces make a JSON array of three numbers.
    player["bestScore"] = {user.get_BestScore(eDungeonType::NORMAL), user.get_BestScore(eDungeonType::HARD),
                           user.get_BestScore(eDungeonType::HELL)};
    return player;
}

}  // namespace

ReplayRecorder& ReplayRecorder::Instance() {
    static ReplayRecorder recorder;
    return recorder;
}

void ReplayRecorder::Enable(std::filesystem::path folder) {
    folder_ = std::move(folder);
    enabled_ = true;
    inputs_.reserve(kInputReserve);
}

void ReplayRecorder::Disable() {
    enabled_ = armed_ = attached_ = false;
    out_ = output_ = nullptr;
    manager_ = nullptr;
}

void ReplayRecorder::Arm() {
    if (!enabled_) return;
    std::random_device device;
    // std::random_device gives 32 bits a call, so two draws fill the upper and lower halves of the
    // seed.
    Arm((static_cast<std::uint64_t>(device()) << 32) ^ device());
}

void ReplayRecorder::Arm(std::uint64_t seed) {
    if (!enabled_) return;
    seed_ = seed;
    engine::Random::Instance().Seed(seed);
    armed_ = true;
    // Arming again while a recording is still open gives that recording up: with attached_ false,
    // OnEnd only passes its report on and writes no file.
    attached_ = false;
}

void ReplayRecorder::Attach(BattleManager& manager) {
    if (!armed_) return;
    // One Arm serves one battle. Another Attach without a new Arm leaves the manager's sink alone.
    armed_ = false;
    attached_ = true;
    manager_ = &manager;
    const GameData& game = GameData::Instance();
    difficulty_ = game.SelectedDungeonData.dungeonType();
    // A selection that was never made still has to give a stage that can be written: NONE becomes
    // NORMAL, and a world or stage of 0 becomes 1.
    if (difficulty_ == eDungeonType::NONE) difficulty_ = eDungeonType::NORMAL;
    world_ = std::max(1, game.SelectedDungeonData.worldNum());
    stage_ = std::max(1, game.SelectedDungeonData.stageNum());
    doubleSpeed_ = game.DoubleSpeed;
    player_ = PlayerJson();
    inputs_.clear();
    // Inputs are counted from here. With the attach at frame 1200, a click at frame 1275 is stored
    // as 75.
    firstFrame_ = engine::FrameClock::Instance().FrameCount();
    // The manager's sink must be read before SetEventSink replaces it; afterwards the recorder
    // would pass its reports on to itself.
    out_ = output_ ? output_ : &manager.Events();
    manager.SetEventSink(this);
}

void ReplayRecorder::Record(SimAction action, int slot) {
    inputs_.push_back({engine::FrameClock::Instance().FrameCount() - firstFrame_, action, slot});
}

void ReplayRecorder::OnInput(std::string_view action, int slot, bool ok) {
    // The summon, skill and recharge buttons report their own clicks, refused ones too: a refused click
    // is replayed as well, so that its report comes back with it.
    if (action == "summon") Record(SimAction::Summon, slot);
    if (action == "skill") Record(SimAction::Skill, slot);
    if (action == "recharge") Record(SimAction::Recharge, -1);
    // Action names other than these three are passed on without being recorded. Menu clicks take
    // the path through OnMenuClick instead.
    out_->OnInput(action, slot, ok);
}

void ReplayRecorder::OnMenuClick(std::string_view handlerName) {
    if (!attached_ || !manager_) return;
    const BattleManager& manager = *manager_;
    // The state is read before the button acts, so `ok` tells whether the click will be accepted,
    // not what it led to.
    const eBattleState state = manager.battleState;
    // The menus do not report their clicks; the simulator reports them as it presses, with `ok` read
    // from the guards the button acts on, and so does the recorder, so that both streams agree.
    SimAction action;
    bool ok = false;
    if (handlerName == "OnBtnPause") {
        action = SimAction::Pause;
        ok = state == eBattleState::PLAY;
    } else if (handlerName == "OnBtnResume") {
        action = SimAction::Resume;
        ok = state == eBattleState::PAUSE;
    } else if (handlerName == "OnBtnSpeed") {
        action = SimAction::Speed;
        ok = true;
    } else if (handlerName == "OnBtnContinue") {
        action = SimAction::Continue;
        ok = state == eBattleState::LOSE && !manager.isEndlessMode &&
             UserMain::Instance().playerPoint(ePointType::JEWEL) >= GameData::Instance().ContinueJewel;
    } else if (handlerName == "OnBtnRetry") {
        action = SimAction::Retry;
        ok = state == eBattleState::LOSE;
    } else if (handlerName == "OnBtnQuitPopupQuit") {
        // The pause panel's quit only opens its confirmation; a replayed quit confirms at once.
        action = SimAction::Quit;
        ok = state == eBattleState::PAUSE;
    } else if (handlerName == "OnBtnQuit" && state == eBattleState::LOSE) {
        // In any other state OnBtnQuit matches no branch and ends in the return below, so opening
        // the confirmation leaves no input.
        action = SimAction::Quit;
        ok = true;
    } else if (handlerName == "OnBtnScreenClick") {
        action = SimAction::Tap;
        ok = (state == eBattleState::WIN && manager.scWinUi && !manager.scWinUi->isTouchBlock) ||
             (state == eBattleState::GAMEOVER && manager.scGameOverUi && !manager.scGameOverUi->isTouchBlock);
    } else {
        return;
    }
    // A click is stored even when `ok` is false, and it is stored before it is reported.
    Record(action, -1);
    out_->OnInput(SimActionName(action), -1, ok);
}

void ReplayRecorder::OnEnd(eBattleState state, int stars, std::int64_t coins, std::int64_t jewels) {
    // The report goes on first, so the outer sink has it whether or not the file can be written.
    out_->OnEnd(state, stars, coins, jewels);
    if (!attached_) return;
    attached_ = false;
    Write();
    if (manager_) manager_->SetEventSink(out_);
    manager_ = nullptr;
}

Json ReplayRecorder::ToJson() const {
    Json json = Json::object();
    json["seed"] = seed_;
    Json stage = {{"difficulty", std::string(EnumName(difficulty_))}, {"world", world_}};
    // An endless battle has no stage number, so the key is left out.
    if (world_ != DefineClass::ENDLESS_WORLD_NUM) stage["stage"] = stage_;
    json["stage"] = stage;
    json["player"] = player_;
    json["doubleSpeed"] = doubleSpeed_;
    Json inputs = Json::array();
    for (const Entry& entry : inputs_) {
        Json input = {{"frame", entry.frame}, {"do", std::string(SimActionName(entry.action))}};
        // The other actions carry -1 as their slot, which is not written.
        if (entry.action == SimAction::Summon || entry.action == SimAction::Skill) input["slot"] = entry.slot;
        inputs.push_back(std::move(input));
    }
    json["inputs"] = std::move(inputs);
    return json;
}

void ReplayRecorder::Write() {
    // Cleared first, so that each early return below leaves it empty.
    lastWritten_.clear();
    std::error_code error;
    std::filesystem::create_directories(folder_, error);
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char date[32];
    // The fields have fixed widths and run from year to second, so sorting by name is sorting by
    // time, which Prune relies on.
    std::strftime(date, sizeof date, "%Y-%m-%dT%H-%M-%S", &local);
    char where[32];
    if (world_ == DefineClass::ENDLESS_WORLD_NUM)
        std::snprintf(where, sizeof where, "%sendless", DifficultyLetter(difficulty_).data());
    else
        std::snprintf(where, sizeof where, "%s%d-%02d", DifficultyLetter(difficulty_).data(), world_, stage_);
    std::filesystem::path file = folder_ / (std::string(date) + "_" + where + ".json");
    // A second battle of the same stage within the same second gets "-2", the next one "-3", so no
    // earlier replay is overwritten.
    for (int n = 2; std::filesystem::exists(file, error); ++n)
        file = folder_ / (std::string(date) + "_" + where + "-" + std::to_string(n) + ".json");
    std::filesystem::path temp = file;
    // The text goes to a ".json.tmp" file that is renamed when complete. A half-written file
    // therefore does not carry the replay's name, and Prune does not count it.
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << ToJson().dump(2) << '\n';
        // Closing flushes the buffer, so a write that fails only then still shows in the check
        // below.
        out.close();
        if (!out) {
            std::filesystem::remove(temp, error);
            engine::Log::Warning("replay: " + temp.string() + " cannot be written; the battle was not kept");
            return;
        }
    }
    std::filesystem::rename(temp, file, error);
    if (error) {
        std::filesystem::remove(temp, error);
        engine::Log::Warning("replay: " + file.string() + " cannot be written (" + error.message() +
                             "); the battle was not kept");
        return;
    }
    lastWritten_ = file;
    // Old replays are removed only once the new one is in place, so a failed write costs none of
    // them.
    Prune();
}

void ReplayRecorder::Prune() const {
    std::error_code error;
    std::vector<std::filesystem::path> replays;
    for (const auto& entry : std::filesystem::directory_iterator(folder_, error))
        if (entry.is_regular_file(error) && entry.path().extension() == ".json")
            replays.push_back(entry.path());
    if (replays.size() <= kKept) return;
    // Names start with the date, so they sort oldest first.
    std::sort(replays.begin(), replays.end());
    // With 22 files and 20 kept, i = 0 and 1 are removed, since 2 + 20 is no longer below 22.
    for (std::size_t i = 0; i + kKept < replays.size(); ++i) std::filesystem::remove(replays[i], error);
}
