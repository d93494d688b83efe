/*
 * Shows a series of timed hints as toasts and points a bouncing arrow at the button each one is
 * about. StartTutorial loads the texts, clears the state and runs the first step; then the driver
 * runs StepTutorial once per frame. That step begins the next hint when its time has come, hides
 * or moves the arrow, and shares deltaTime, tutorialStep and the per-step flags with BeginStep.
 * The arrow has its own clock, deltaTimeArrow, which ends its display.
 */
#include "battle/BattleTutorial.h"

#include "battle/BattleManager.h"
#include "battle/BtnReCharge.h"
#include "battle/BtnSummon.h"
#include "data/TextData.h"
#include "engine/core/FrameClock.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/ui/RectTransform.h"

namespace {

// Gives null for an empty list; an entry in the list must not be null, as it is dereferenced
// unchecked.
engine::Node* FirstSummonButton(const BattleManager& manager) {
    return manager.listScBtnSummon.empty() ? nullptr : &manager.listScBtnSummon.front()->Owner();
}

engine::Node* RechargeButton(const BattleManager& manager) {
    return manager.scBtnReCharge ? &manager.scBtnReCharge->Owner() : nullptr;
}

// Child 0 is the button of slot 0, because BattleScene adds the skill buttons in slot order.
engine::Node* FirstSkillButton(const BattleManager& manager) {
    engine::Node* holder = manager.trBtnSKillObjs;
    return holder && holder->ChildCount() > 0 ? holder->Child(0) : nullptr;
}

}  // namespace

void BattleTutorial::Awake() {
    StartRoutineDriver(Owner().Id());
}

// Also restarts a running tutorial from its first hint. The texts are read once here, from
// consecutive ids beginning at kFirstHintText, so their order in the table must match the steps.
void BattleTutorial::StartTutorial() {
    StopTutorial();
    const TextData& texts = TextData::Instance();
    for (int step = 0; step < kStepCount; ++step)
        hints_[static_cast<std::size_t>(step)] = texts.BattleText(kFirstHintText + step);
    deltaTime = 0.0f;
    deltaTimeArrow = 0.0f;
    tutorialStep = 0;
    isInitTutorialStep.fill(false);
    ien_Tutorial.Start();
    StepTutorial();
}

// Hides the arrow only if the tutorial is running. The step flags stay as they are until the next
// StartTutorial.
void BattleTutorial::StopTutorial() {
    if (!ien_Tutorial.IsRunning()) return;
    HideArrow();
    ien_Tutorial.Stop();
}

bool BattleTutorial::IsArrowShown() const {
    return trImgTutorialArrow && trImgTutorialArrow->ActiveSelf();
}

void BattleTutorial::HideArrow() {
    if (trImgTutorialArrow) trImgTutorialArrow->SetActive(false);
}

// Places the arrow but leaves deltaTimeArrow alone; BeginStep resets it beforehand, so that the
// arrow gets its full time.
void BattleTutorial::ShowTutorialArrow(engine::Node& _tr) {
    if (!trImgTutorialArrow) return;
    // Buttons have their pivots at an edge: the arrow goes over the middle of what the player sees.
    engine::Vec3 target = _tr.Position();
    if (const auto* rect = _tr.GetComponent<engine::RectTransform>()) {
        const engine::Rect r = rect->GetRect();
        // The rectangle is in the button's own space. With x = -100 and width 100, the pivot is at
        // the right edge and the middle is at -50, which is then turned into a world position.
        target = _tr.TransformPoint({r.x + r.width * 0.5f, r.y + r.height * 0.5f, 0.0f});
    }
    trImgTutorialArrow->SetPosition(target);
    // Reading the position back gives it in the space of the arrow's parent. The lift and both
    // bounce limits are in those units, the same ones MoveArrow works in.
    engine::Vec3 local = trImgTutorialArrow->LocalPosition();
    local.y += kArrowAbove;
    trImgTutorialArrow->SetLocalPosition(local);
    arrowDownPos = local;
    arrowUpPos = local + engine::Vec3{0.0f, kArrowBounce, 0.0f};
    isArrowMoveUp = true;
    trImgTutorialArrow->SetActive(true);
}

void BattleTutorial::StepRoutines() {
    if (ien_Tutorial.Due()) StepTutorial();
}

void BattleTutorial::StepTutorial() {
    const float dt = engine::FrameClock::Instance().DeltaTime();
    deltaTime += dt;
    // At most one hint begins per frame.
    for (int step = 0; step < kStepCount; ++step) {
        if (isInitTutorialStep[static_cast<std::size_t>(step)]) continue;
        if (deltaTime >= kStepTimes[static_cast<std::size_t>(step)]) BeginStep(step);
        // Leaves after the first hint not yet begun, due or not, so hints keep their order. If a
        // long frame makes two due, the second begins in the next frame.
        break;
    }
    const BattleManager* manager = BattleManager::Instance();
    // The first hint asks for a summon, so its arrow goes once a unit of the player's side has
    // spawned. Arrows of later hints stay until their time is up.
    if (tutorialStep == 0 && IsArrowShown() && manager && manager->GetSpawnUnitTotalCountAlliance() > 0)
        HideArrow();
    // Asked again because the arrow may just have been hidden; it also guarantees MoveArrow a
    // non-null arrow.
    if (IsArrowShown()) MoveArrow(dt);
}

void BattleTutorial::BeginStep(int step) {
    tutorialStep = step;
    // Set before the manager is looked up, so without a manager the hint counts as begun and is
    // not tried again.
    isInitTutorialStep[static_cast<std::size_t>(step)] = true;
    // An arrow that is still up from the previous hint also gets a fresh kArrowSeconds by this.
    deltaTimeArrow = 0.0f;
    BattleManager* manager = BattleManager::Instance();
    if (!manager) return;
    manager->ShowToast(hints_[static_cast<std::size_t>(step)], kHintSeconds);
    engine::Node* target = nullptr;
    switch (step) {
        case 0:
            target = FirstSummonButton(*manager);
            break;
        case 1:
            // The first hint's arrow may still be up, when the player has not summoned yet.
            if (!IsArrowShown()) target = FirstSummonButton(*manager);
            break;
        case 2:
            target = RechargeButton(*manager);
            break;
        default:
            target = FirstSkillButton(*manager);
            if (!target) engine::Log::Debug("BattleTutorial: no skill button for the last hint's arrow");
            break;
    }
    // Without a target the arrow is left as it is, whether hidden or still over an earlier button.
    if (target) ShowTutorialArrow(*target);
}

void BattleTutorial::MoveArrow(float dt) {
    engine::Vec3 local = trImgTutorialArrow->LocalPosition();
    local.y += (isArrowMoveUp ? dt : -dt) * arrowSpeed;
    trImgTutorialArrow->SetLocalPosition(local);
    // The arrow turns only after passing a limit and is not clamped. With limits 100 and 110 and 4
    // units per frame, it goes 100, 104, 108, 112 and then back down to 96 before it rises again.
    if (isArrowMoveUp && local.y > arrowUpPos.y)
        isArrowMoveUp = false;
    else if (!isArrowMoveUp && local.y < arrowDownPos.y)
        isArrowMoveUp = true;
    deltaTimeArrow += dt;
    if (deltaTimeArrow >= kArrowSeconds) {
        deltaTimeArrow = 0.0f;
        HideArrow();
    }
}
