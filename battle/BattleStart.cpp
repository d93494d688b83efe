/*
 * Plays the battle's intro as a state machine that advances once per due frame. PlayBattleStartAni
 * resets the state, switches the node on, starts the routine and takes the first step itself. From
 * there aniStep runs 0, 1, 2, 4, 5, and the last state stops the routine, hides the node and lets
 * the manager begin the battle. Absent images are skipped without changing the timing.
 */
#include "battle/BattleStart.h"

#include "battle/BattleLabel.h"
#include "battle/BattleManager.h"
#include "engine/core/FrameClock.h"
#include "engine/scene/Node.h"
#include "engine/ui/Image.h"

namespace {

constexpr float kGrowPerSecond = 3.0f;
constexpr float kFlashDelay = 0.5f;
constexpr float kFadeDelay = 1.0f;
// The fade is counted in frames, not seconds: about 50 of them.
constexpr float kFadePerFrame = 0.02f;
constexpr engine::Color kOpaque{1.0f, 1.0f, 1.0f, 1.0f};
constexpr engine::Color kClear{1.0f, 1.0f, 1.0f, 0.0f};

engine::Color Towards(engine::Color from, engine::Color to, float t) {
    return {engine::Lerp(from.r, to.r, t), engine::Lerp(from.g, to.g, t), engine::Lerp(from.b, to.b, t),
            engine::Lerp(from.a, to.a, t)};
}

}  // namespace

void BattleStart::Awake() {
    StartRoutineDriver(Owner().Id());
}

void BattleStart::PlayBattleStartAni() {
    aniStep = 0;
    fadeColor_ = kOpaque;
    SetImageColors(kOpaque);
    BattleLabel::SetShown(imgBg, false);
    if (start_Fx) start_Fx->SetActive(false);
    Owner().SetActive(true);
    ien_BattleStart.Start();
    // Step 0 runs within this call, so the background is shown at scale 0 at once and starts
    // growing on the next step.
    StepBattleStart();
}

void BattleStart::SetImageColors(engine::Color color) {
    if (imgBg) imgBg->SetColor(color);
    if (imgBattle) imgBattle->SetColor(color);
}

void BattleStart::StepBattleStart() {
    const float dt = engine::FrameClock::Instance().DeltaTime();
    switch (aniStep) {
        case 0:
            bgScale_ = 0.0f;
            if (imgBg) imgBg->Owner().SetLocalScale({0.0f, 0.0f, 1.0f});
            BattleLabel::SetShown(imgBg, true);
            aniStep = 1;
            break;
        case 1:
            // At 60 frames per second each step adds 0.05, so full size takes about 20 steps, a
            // third of a second. The clamp below removes the overshoot of a long frame.
            bgScale_ += kGrowPerSecond * dt;
            if (bgScale_ >= 1.0f) {
                bgScale_ = 1.0f;
                aniStep = 2;
                wait_.Begin(kFlashDelay);
            }
            if (imgBg) imgBg->Owner().SetLocalScale({bgScale_, bgScale_, 1.0f});
            break;
        case 2:
            if (!wait_.Done()) break;
            if (start_Fx) start_Fx->SetActive(true);
            aniStep = 4;
            wait_.Begin(kFadeDelay);
            break;
        case 4:
            if (!wait_.Done()) break;
            aniStep = 5;
            fadeProgress_ = 0.0f;
            break;
        case 5:
            // The blend starts from the current colour, not from opaque, so the steps compound:
            // alpha goes 1, 0.98, 0.94, 0.88 and is below 1 percent after some 20 steps. The
            // remaining steps still count towards the start of play.
            fadeColor_ = Towards(fadeColor_, kClear, fadeProgress_);
            SetImageColors(fadeColor_);
            fadeProgress_ += kFadePerFrame;
            if (fadeProgress_ < 1.0f) break;
            // The banner is finished and hidden before the manager is told, so nothing the manager
            // does in that call is undone here.
            ien_BattleStart.Stop();
            Owner().SetActive(false);
            if (BattleManager* manager = BattleManager::Instance()) manager->SetBattleStartState();
            break;
        default:
            break;
    }
}

void BattleStart::StepRoutines() {
    if (ien_BattleStart.Due()) StepBattleStart();
}
