/*
 * Plays a scenario's inputs into a running battle by calling the handlers of its buttons, and
 * passes the battle's reports on. Each call of Apply is one input phase: it advances the play
 * clock, queues what has come due, runs the queue until an input has to wait, lets the policy play
 * and then answers an end screen. OnState and OnEnd feed back into it: entered states make inputs
 * due, and after the end nothing more is pressed. Summon, skill and recharge buttons report their
 * own clicks, while PressMenu reports for the menus.
 */
#include "battle/SimInput.h"

#include <string>
#include <utility>

#include "battle/BattleManager.h"
#include "battle/BtnDoubleSpeed.h"
#include "battle/BtnPause.h"
#include "battle/BtnReCharge.h"
#include "battle/BtnSkill.h"
#include "battle/BtnSummon.h"
#include "battle/GameOverUi.h"
#include "battle/LoseUi.h"
#include "battle/PauseUi.h"
#include "battle/WinUi.h"
#include "data/DefineClass.h"
#include "data/GameData.h"
#include "engine/core/FrameClock.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "progress/UserMain.h"

namespace {

// Float steps of 1/30 s x 1.1 do not add up to round numbers exactly; an input at 2.0 s is due when
// the clock is within this of it, as the battle's own timed waits are.
constexpr double kDueTolerance = 1e-5;
constexpr std::size_t kStatesPerFrameReserve = 16;
constexpr int kClick = engine::Button::kClick;

// ArmDue uses this to let one entry into a state trigger at most one input that leads out of it.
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

// On screen, so a player can press it.
bool Shown(const engine::Node* node) {
    return node && node->ActiveInHierarchy();
}

// A node pointer takes the overload above, because a plain function wins over an equally good
// template. Anything else is judged by the node that owns it.
template <class T>
bool Shown(const T* component) {
    return component && Shown(&component->Owner());
}

// Slots are matched by slotIndex, not by place in the list. A slot without a button gives nullptr,
// which Run reports as a refused click.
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

// The battle screen keeps no reference to its pause button; it is looked up when pressed.
BtnPause* PauseButton() {
    const engine::Scene& scene = engine::SceneManager::Instance().Current();
    for (std::size_t i = 0; i < scene.RootCount(); ++i)
        if (BtnPause* button = scene.Root(i)->GetComponentInChildren<BtnPause>(true)) return button;
    return nullptr;
}

PauseUi* PausePanel(const BattleManager& manager) {
    return manager.trPanelPause ? manager.trPanelPause->GetComponent<PauseUi>() : nullptr;
}

BtnDoubleSpeed* SpeedButton(const BattleManager& manager) {
    return manager.objSpeed ? manager.objSpeed->GetComponent<BtnDoubleSpeed>() : nullptr;
}

// The win or game-over screen is up and past its touch block.
bool TakesTap(const BattleManager& manager) {
    if (Shown(manager.scWinUi)) return !manager.scWinUi->isTouchBlock;
    if (Shown(manager.scGameOverUi)) return !manager.scGameOverUi->isTouchBlock;
    return false;
}

}  // namespace

SimInput::SimInput(const SimScenario& scenario, BattleEventSink& out)
    : scenario_(scenario), out_(out), status_(scenario.inputs.size(), Status::Waiting) {
    // An input goes from Waiting to Due to Done and not back, so it is queued at most once and the
    // queue does not outgrow this.
    due_.reserve(scenario.inputs.size());
    entered_.reserve(kStatesPerFrameReserve);
    enteredNow_.reserve(kStatesPerFrameReserve);
}

void SimInput::OnState(eBattleState state) {
    // The state is only noted here, because the call can come from inside a button press that
    // Apply is running. ArmDue acts on it later.
    entered_.push_back(state);
    // A retry starts the battle over, and the player's plan with it.
    if (state == eBattleState::START) player_.Restart();
    out_.OnState(state);
}

void SimInput::OnInput(std::string_view action, int slot, bool ok) {
    // Tells Run that the pressed button reported its click itself.
    sawInput_ = true;
    out_.OnInput(action, slot, ok);
}

void SimInput::OnEnd(eBattleState state, int stars, std::int64_t coins, std::int64_t jewels) {
    ended_ = true;
    out_.OnEnd(state, stars, coins, jewels);
}

void SimInput::Report(SimAction action, int slot, bool ok) {
    out_.OnInput(SimActionName(action), slot, ok);
}

// `reported` was worked out before the press, `accepted` from what changed after it. A difference
// is counted and logged; the report already sent stays as it was.
void SimInput::Confirm(SimAction action, bool reported, bool accepted) {
    if (reported == accepted) return;
    ++misreported_;
    engine::Log::Debug("SimInput: " + std::string(SimActionName(action)) + " was reported " +
                       (reported ? "accepted" : "refused") + " but the button " +
                       (accepted ? "acted" : "did nothing"));
}

void SimInput::Apply(BattleManager& manager) {
    if (ended_) return;
    // The time since the last phase counts only if that phase ended in PLAY. After a phase in PLAY
    // with a delta of 0.05 the clock gains 0.05; after one in PAUSE it gains nothing.
    if (inPlayLastPhase_) playClock_ += lastDelta_;
    ArmDue(manager);
    while (dueHead_ < due_.size()) {
        const SimInputEntry& input = scenario_.inputs[due_[dueHead_]];
        // An input that is not ready holds back all those queued behind it, which keeps them in
        // order. It is tried again in the next phase.
        if (!Ready(manager, input)) break;
        // Marked done and taken off the queue before it runs, so nothing the press sets off can
        // find it still pending.
        status_[due_[dueHead_]] = Status::Done;
        ++dueHead_;
        Run(manager, input.action, input.slot);
        // The press may have ended the battle; the manager is not used after that.
        if (ended_) return;
    }
    // The policies come after the scripted inputs and play only if those left the battle in PLAY.
    if (scenario_.policy == SimScenario::Policy::Greedy && manager.battleState == eBattleState::PLAY)
        RunGreedy(manager);
    if (scenario_.policy == SimScenario::Policy::Player && manager.battleState == eBattleState::PLAY)
        player_.Play(manager, inPlayLastPhase_ ? lastDelta_ : 0.0f);
    AnswerEndScreen(manager);
    // Kept for the next call, which uses both to advance the play clock.
    inPlayLastPhase_ = manager.battleState == eBattleState::PLAY;
    lastDelta_ = engine::FrameClock::Instance().DeltaTime();
}

void SimInput::ArmDue(const BattleManager& manager) {
    const std::vector<SimInputEntry>& inputs = scenario_.inputs;
    // States entered while the inputs below run are armed at the next input phase.
    enteredNow_.clear();
    // The swap leaves entered_ empty for new states, and both vectors keep their memory.
    std::swap(entered_, enteredNow_);
    for (const eBattleState state : enteredNow_) {
        for (std::size_t i = 0; i < inputs.size(); ++i) {
            if (status_[i] != Status::Waiting || inputs[i].when != SimInputEntry::When::On ||
                inputs[i].on != state)
                continue;
            status_[i] = Status::Due;
            due_.push_back(i);
            // With a Continue and then a Quit both set on LOSE, the first loss takes the Continue
            // and the second the Quit. Inputs listed before the Continue that do not change the
            // state, such as Speed, are armed along with it.
            if (ChangesState(inputs[i].action)) break;
        }
    }
    // Stays set once the battle has first been in PLAY. Until then even an input at 0 s waits.
    if (manager.battleState == eBattleState::PLAY) playing_ = true;
    const std::uint64_t frame = engine::FrameClock::Instance().FrameCount();
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        if (status_[i] != Status::Waiting) continue;
        // Frame inputs compare with the clock's own frame count, and `<=` catches up on a frame
        // that was passed. For timed inputs, 2.0 s is due at a play clock of 1.999995. Inputs that
        // come due in the same phase are queued in the scenario's order, not by their times.
        const bool due = inputs[i].when == SimInputEntry::When::Frame
                             ? inputs[i].frame <= frame
                             : inputs[i].when == SimInputEntry::When::At && playing_ &&
                                   inputs[i].at <= playClock_ + kDueTolerance;
        if (!due) continue;
        status_[i] = Status::Due;
        due_.push_back(i);
    }
}

bool SimInput::Ready(const BattleManager& manager, const SimInputEntry& input) const {
    const eBattleState state = manager.battleState;
    // Only inputs tied to a state wait for an end screen. One given by frame or time is pressed at
    // once, and if it comes too early it is reported as refused.
    if (input.when != SimInputEntry::When::On || !IsEndState(state)) return true;
    if (state == eBattleState::LOSE) {
        // LOSE is entered before its screen has to be up, so the three answers to that screen wait
        // until it shows. Other inputs go ahead.
        const bool answersScreen = input.action == SimAction::Continue || input.action == SimAction::Retry ||
                                   input.action == SimAction::Quit;
        return !answersScreen || Shown(manager.scLoseUi);
    }
    return input.action != SimAction::Tap || TakesTap(manager);
}

void SimInput::Run(BattleManager& manager, SimAction action, int slot) {
    sawInput_ = false;
    switch (action) {
        case SimAction::Summon:
            if (BtnSummon* button = SummonButton(manager, slot)) button->OnBtnSummon(kClick);
            // Covers a slot without a button as well as a button that reported nothing, so each
            // such click gives a report.
            if (!sawInput_) Report(action, slot, false);
            return;
        case SimAction::Skill:
            if (BtnSkill* button = SkillButton(manager, slot)) button->OnBtnSkill(kClick);
            if (!sawInput_) Report(action, slot, false);
            return;
        case SimAction::Recharge:
            if (manager.scBtnReCharge) manager.scBtnReCharge->OnBtnRecharge(kClick);
            if (!sawInput_) Report(action, -1, false);
            return;
        default:
            PressMenu(manager, action);
            return;
    }
}

void SimInput::PressMenu(BattleManager& manager, SimAction action) {
    // Kept from before the press, so that Confirm can be given the change and not just the state
    // afterwards.
    const eBattleState state = manager.battleState;
    switch (action) {
        case SimAction::Pause: {
            BtnPause* button = PauseButton();
            const bool reachable = Shown(button);
            const bool ok = reachable && state == eBattleState::PLAY;
            // Reported before the press, so the click stands ahead of the reports it causes.
            Report(action, -1, ok);
            // A button on screen is pressed even when `ok` is false. Its own guards then have to
            // refuse, and Confirm notes it if they do not.
            if (reachable) button->OnBtnPause(kClick);
            Confirm(action, ok, state != eBattleState::PAUSE && manager.battleState == eBattleState::PAUSE);
            return;
        }
        case SimAction::Resume: {
            PauseUi* panel = PausePanel(manager);
            const bool reachable = panel && Shown(panel->trBtnResume);
            const bool ok = reachable && state == eBattleState::PAUSE;
            Report(action, -1, ok);
            if (reachable) panel->OnBtnResume(kClick);
            Confirm(action, ok, state == eBattleState::PAUSE && manager.battleState != eBattleState::PAUSE);
            return;
        }
        case SimAction::Speed: {
            // The speed button works in every state; it is only missing from tutorial battles.
            BtnDoubleSpeed* button = SpeedButton(manager);
            const bool ok = Shown(button);
            const bool wasDouble = GameData::Instance().DoubleSpeed;
            Report(action, -1, ok);
            if (ok) button->OnBtnSpeed(kClick);
            // The setting is compared with its value before the press, as the battle's state says
            // nothing about the speed.
            Confirm(action, ok, GameData::Instance().DoubleSpeed != wasDouble);
            return;
        }
        case SimAction::Continue: {
            LoseUi* lose = manager.scLoseUi;
            const bool reachable = lose && Shown(lose->trBtnContinue);
            // Short of jewels the button still clicks (and opens the shop's offer) but the battle stays lost.
            const bool ok =
                reachable && state == eBattleState::LOSE && !manager.isEndlessMode &&
                UserMain::Instance().playerPoint(ePointType::JEWEL) >= GameData::Instance().ContinueJewel;
            Report(action, -1, ok);
            if (reachable) lose->OnBtnContinue(kClick);
            Confirm(action, ok, state == eBattleState::LOSE && manager.battleState != eBattleState::LOSE);
            return;
        }
        case SimAction::Retry: {
            LoseUi* lose = manager.scLoseUi;
            const bool reachable = lose && Shown(lose->trBtnRetry);
            const bool ok = reachable && state == eBattleState::LOSE;
            Report(action, -1, ok);
            if (reachable) lose->OnBtnRetry(kClick);
            Confirm(action, ok, state == eBattleState::LOSE && manager.battleState != eBattleState::LOSE);
            return;
        }
        case SimAction::Quit: {
            // The pause panel's quit asks first: the press opens the confirmation and a second press
            // confirms. The lose screen's quit leaves at once.
            PauseUi* panel = PausePanel(manager);
            LoseUi* lose = manager.scLoseUi;
            if (panel && Shown(panel->trBtnQuit)) {
                const bool ok = state == eBattleState::PAUSE;
                Report(action, -1, ok);
                panel->OnBtnQuit(kClick);
                // The second press is made only if the first one opened the confirmation. Both
                // together give one report.
                if (panel->IsQuitPopupOpen()) panel->OnBtnQuitPopupQuit(kClick);
                // OnEnd sets ended_ during the press, so a quit counts as accepted only if the
                // battle really ended in it.
                Confirm(action, ok, ended_);
            } else if (lose && Shown(lose->trBtnQuit)) {
                const bool ok = state == eBattleState::LOSE;
                Report(action, -1, ok);
                lose->OnBtnQuit(kClick);
                Confirm(action, ok, ended_);
            } else {
                Report(action, -1, false);
            }
            return;
        }
        case SimAction::Tap: {
            // The win screen is looked at first, as in TakesTap, so both judge the same screen.
            if (Shown(manager.scWinUi)) {
                const bool ok = state == eBattleState::WIN && !manager.scWinUi->isTouchBlock;
                Report(action, -1, ok);
                manager.scWinUi->OnBtnScreenClick();
                Confirm(action, ok, ended_);
            } else if (Shown(manager.scGameOverUi)) {
                const bool ok = state == eBattleState::GAMEOVER && !manager.scGameOverUi->isTouchBlock;
                Report(action, -1, ok);
                manager.scGameOverUi->OnBtnScreenClick();
                Confirm(action, ok, ended_);
            } else {
                Report(action, -1, false);
            }
            return;
        }
        default:
            return;
    }
}

void SimInput::RunGreedy(BattleManager& manager) {
    // Buttons are tried in list order, once a phase. CanSummon is asked right before each press,
    // so what an earlier summon changed is taken into account.
    for (BtnSummon* button : manager.listScBtnSummon)
        if (button->unitName != eUnitName::NONE && button->CanSummon()) button->OnBtnSummon(2);
    for (int slot = 0; slot < DefineClass::MAX_BTNSKILL_NUM; ++slot) {
        // Checked again for each slot, because the skill used before may have decided the battle.
        if (manager.battleState != eBattleState::PLAY) return;
        BtnSkill* button = SkillButton(manager, slot);
        if (button && button->skillName != eSkillName::NONE && !button->isCoolTime) button->OnBtnSkill(2);
    }
}

void SimInput::AnswerEndScreen(BattleManager& manager) {
    const eBattleState state = manager.battleState;
    // Queued inputs come first: one that still waits for the screen may be the scenario's own
    // answer to it.
    if (!answersEndScreens_ || ended_ || !IsEndState(state) || dueHead_ < due_.size()) return;
    const std::vector<SimInputEntry>& inputs = scenario_.inputs;
    for (std::size_t i = 0; i < inputs.size(); ++i)
        if (status_[i] == Status::Waiting && inputs[i].when == SimInputEntry::When::Frame) return;
    if (state == eBattleState::LOSE) {
        // A lose screen that is not up yet is simply looked at again in the next phase.
        if (Shown(manager.scLoseUi)) Run(manager, SimAction::Quit, -1);
    } else if (TakesTap(manager)) {
        Run(manager, SimAction::Tap, -1);
    }
}
