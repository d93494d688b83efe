#include "battle/SimInput.h"

#include <utility>

#include "battle/BattleManager.h"
#include "battle/BtnReCharge.h"
#include "battle/BtnSkill.h"
#include "battle/BtnSummon.h"
#include "data/DefineClass.h"
#include "data/GameData.h"
#include "engine/core/FrameClock.h"
#include "engine/scene/Node.h"
#include "progress/UserMain.h"

namespace {

// Float steps of 1/30 s x 1.1 do not add up to round numbers exactly; an input at 2.0 s is due when
// the clock is within this of it, as the battle's own timed waits are.
constexpr double kDueTolerance = 1e-5;
constexpr std::size_t kStatesPerFrameReserve = 16;

bool ChangesState(SimAction action) {
    switch (action) {
        case SimAction::Pause:
        case SimAction::Resume:
        case SimAction::Continue:
        case SimAction::Retry:
        case SimAction::Quit:
        case SimAction::Tap:
            return true;
        default:
            return false;
    }
}

bool IsEndState(eBattleState state) {
    return state == eBattleState::WIN || state == eBattleState::LOSE || state == eBattleState::GAMEOVER;
}

BtnSummon* SummonButton(const BattleManager& manager, int slot) {
    for (BtnSummon* button : manager.listScBtnSummon)
        if (button->slotIndex == slot) return button;
    return nullptr;
}

BtnSkill* SkillButton(const BattleManager& manager, int slot) {
    if (!manager.trBtnSKillObjs) return nullptr;
    for (std::size_t i = 0; i < manager.trBtnSKillObjs->ChildCount(); ++i)
        if (BtnSkill* button = manager.trBtnSKillObjs->Child(i)->GetComponent<BtnSkill>())
            if (button->slotIndex == slot) return button;
    return nullptr;
}

}  // namespace

SimInput::SimInput(const SimScenario& scenario, BattleEventSink& out)
    : scenario_(scenario), out_(out), status_(scenario.inputs.size(), Status::Waiting) {
    due_.reserve(scenario.inputs.size());
    entered_.reserve(kStatesPerFrameReserve);
    enteredNow_.reserve(kStatesPerFrameReserve);
}

void SimInput::OnState(eBattleState state) {
    entered_.push_back(state);
    resultShown_ = false;
    out_.OnState(state);
}

void SimInput::OnInput(std::string_view action, int slot, bool ok) {
    sawInput_ = true;
    out_.OnInput(action, slot, ok);
}

void SimInput::OnResult(eBattleState state, float remainTime, float elapsed, int score) {
    resultShown_ = true;
    resultTime_ = engine::FrameClock::Instance().Time();
    out_.OnResult(state, remainTime, elapsed, score);
}

void SimInput::OnEnd(eBattleState state, int stars, std::int64_t coins, std::int64_t jewels) {
    ended_ = true;
    out_.OnEnd(state, stars, coins, jewels);
}

void SimInput::Report(SimAction action, int slot, bool ok) {
    out_.OnInput(SimActionName(action), slot, ok);
}

double SimInput::ResultAge() const {
    const engine::FrameClock& clock = engine::FrameClock::Instance();
    // Time() already holds this frame's step; the screen has been up since the end of its own frame.
    return clock.Time() - clock.DeltaTime() - resultTime_;
}

void SimInput::Apply(BattleManager& manager) {
    if (ended_) return;
    if (inPlayLastPhase_) playClock_ += lastDelta_;
    ArmDue(manager);
    while (dueHead_ < due_.size()) {
        const SimInputEntry& input = scenario_.inputs[due_[dueHead_]];
        if (!Ready(manager, input.action)) break;
        status_[due_[dueHead_]] = Status::Done;
        ++dueHead_;
        Run(manager, input.action, input.slot);
        if (ended_) return;
    }
    if (scenario_.policy == SimScenario::Policy::Greedy && manager.battleState == eBattleState::PLAY)
        RunGreedy(manager);
    AnswerEndScreen(manager);
    inPlayLastPhase_ = manager.battleState == eBattleState::PLAY;
    lastDelta_ = engine::FrameClock::Instance().DeltaTime();
}

void SimInput::ArmDue(const BattleManager& manager) {
    const std::vector<SimInputEntry>& inputs = scenario_.inputs;
    // States entered while the inputs below run are armed at the next input phase.
    enteredNow_.clear();
    std::swap(entered_, enteredNow_);
    for (const eBattleState state : enteredNow_) {
        for (std::size_t i = 0; i < inputs.size(); ++i) {
            if (status_[i] != Status::Waiting || inputs[i].when != SimInputEntry::When::On ||
                inputs[i].on != state)
                continue;
            status_[i] = Status::Due;
            due_.push_back(i);
            if (ChangesState(inputs[i].action)) break;
        }
    }
    if (manager.battleState == eBattleState::PLAY) playing_ = true;
    const std::uint64_t frame = engine::FrameClock::Instance().FrameCount();
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        if (status_[i] != Status::Waiting) continue;
        const bool due = inputs[i].when == SimInputEntry::When::Frame
                             ? inputs[i].frame <= frame
                             : inputs[i].when == SimInputEntry::When::At && playing_ &&
                                   inputs[i].at <= playClock_ + kDueTolerance;
        if (!due) continue;
        status_[i] = Status::Due;
        due_.push_back(i);
    }
}

bool SimInput::Ready(const BattleManager& manager, SimAction action) const {
    const eBattleState state = manager.battleState;
    if (!IsEndState(state)) return true;
    const bool answersScreen =
        state == eBattleState::LOSE
            ? action == SimAction::Continue || action == SimAction::Retry || action == SimAction::Quit
            : action == SimAction::Tap;
    if (!answersScreen) return true;
    if (!resultShown_) return false;
    return action != SimAction::Tap || ResultAge() + kDueTolerance >= kTouchBlockSeconds;
}

void SimInput::Run(BattleManager& manager, SimAction action, int slot) {
    const eBattleState state = manager.battleState;
    const bool screen = IsEndState(state) && resultShown_;
    sawInput_ = false;
    switch (action) {
        case SimAction::Summon:
            if (BtnSummon* button = SummonButton(manager, slot)) button->OnBtnSummon(2);
            if (!sawInput_) Report(action, slot, false);
            return;
        case SimAction::Skill:
            if (BtnSkill* button = SkillButton(manager, slot)) button->OnBtnSkill(2);
            if (!sawInput_) Report(action, slot, false);
            return;
        case SimAction::Recharge:
            if (manager.scBtnReCharge) manager.scBtnReCharge->OnBtnRecharge(2);
            if (!sawInput_) Report(action, -1, false);
            return;
        case SimAction::Pause: {
            const bool ok = state == eBattleState::PLAY;
            Report(action, -1, ok);
            if (ok) manager.RequestPause();
            return;
        }
        case SimAction::Resume: {
            const bool ok = state == eBattleState::PAUSE;
            Report(action, -1, ok);
            if (ok) manager.SetBattleState(eBattleState::RESUME);
            return;
        }
        case SimAction::Speed: {
            GameData& game = GameData::Instance();
            game.DoubleSpeed = !game.DoubleSpeed;
            Report(action, -1, true);
            // A paused battle stays frozen; resuming picks the new speed up.
            if (state != eBattleState::PAUSE)
                engine::FrameClock::Instance().SetTimeScale(game.DoubleSpeed ? DefineClass::DOUBLE_GAME_SPEED
                                                                             : DefineClass::BASE_GAME_SPEED);
            return;
        }
        case SimAction::Continue: {
            UserMain& user = UserMain::Instance();
            const std::int32_t price = GameData::Instance().ContinueJewel;
            const bool ok = state == eBattleState::LOSE && screen && !manager.isEndlessMode &&
                            user.playerPoint(ePointType::JEWEL) >= price;
            Report(action, -1, ok);
            if (!ok) return;
            user.updateUserGoods(ePointType::JEWEL, -static_cast<std::int64_t>(price));
            manager.SetBattleState(eBattleState::CONTINUE);
            return;
        }
        case SimAction::Retry: {
            const bool ok = state == eBattleState::LOSE && screen;
            Report(action, -1, ok);
            if (ok) manager.Retry();
            return;
        }
        case SimAction::Quit: {
            const bool ok = state == eBattleState::PAUSE || (state == eBattleState::LOSE && screen);
            Report(action, -1, ok);
            if (!ok) return;
            if (state == eBattleState::PAUSE) engine::FrameClock::Instance().SetTimeScale(1.0f);
            manager.GotoMainScene();
            return;
        }
        case SimAction::Tap: {
            const bool ok = (state == eBattleState::WIN || state == eBattleState::GAMEOVER) && screen &&
                            ResultAge() + kDueTolerance >= kTouchBlockSeconds;
            Report(action, -1, ok);
            if (!ok) return;
            if (state == eBattleState::WIN)
                manager.GotoMainSceneWin();
            else
                manager.GotoMainSceneGameOver();
            return;
        }
    }
}

void SimInput::RunGreedy(BattleManager& manager) {
    for (BtnSummon* button : manager.listScBtnSummon)
        if (button->unitName != eUnitName::NONE && button->CanSummon()) button->OnBtnSummon(2);
    for (int slot = 0; slot < DefineClass::MAX_BTNSKILL_NUM; ++slot) {
        if (manager.battleState != eBattleState::PLAY) return;
        BtnSkill* button = SkillButton(manager, slot);
        if (button && button->skillName != eSkillName::NONE && !button->isCoolTime) button->OnBtnSkill(2);
    }
}

void SimInput::AnswerEndScreen(BattleManager& manager) {
    const eBattleState state = manager.battleState;
    if (ended_ || !IsEndState(state) || !resultShown_ || dueHead_ < due_.size()) return;
    const std::vector<SimInputEntry>& inputs = scenario_.inputs;
    for (std::size_t i = 0; i < inputs.size(); ++i)
        if (status_[i] == Status::Waiting && inputs[i].when == SimInputEntry::When::Frame) return;
    if (state == eBattleState::LOSE)
        Run(manager, SimAction::Quit, -1);
    else if (ResultAge() + kDueTolerance >= kTouchBlockSeconds)
        Run(manager, SimAction::Tap, -1);
}
