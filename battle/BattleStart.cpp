/*
 * Plays the banner as a small state machine, with aniStep as the state and one state handled per
 * step. PlayBattleStartAni resets the shared fields and runs the first step itself; after that the
 * driver calls StepRoutines, which steps once per frame. The states grow the background, wait,
 * show the flash, wait again and fade. The last one hides the banner and tells the manager to
 * begin.
 */
#include "battle/BattleStart.h"

#include "battle/BattleLabel.h"
#include "battle/BattleManager.h"
#include "data/TextData.h"
#include "engine/core/FrameClock.h"
#include "engine/scene/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace {

// The scale goes from 0 to 1, so growing takes a third of a second.
constexpr float kGrowPerSecond = 3.0f;
constexpr float kFlashDelay = 0.5f;
constexpr float kFadeDelay = 1.0f;
// The fade is counted in frames, not seconds: about 50 of them.
constexpr float kFadePerFrame = 0.02f;
constexpr engine::Color kOpaque{1.0f, 1.0f, 1.0f, 1.0f};
// Same white as kOpaque with alpha 0, so the fade changes only the alpha and never tints the
// images.
constexpr engine::Color kClear{1.0f, 1.0f, 1.0f, 0.0f};

engine::Color Towards(engine::Color from, engine::Color to, float t) {
    return {engine::Lerp(from.r, to.r, t), engine::Lerp(from.g, to.g, t), engine::Lerp(from.b, to.b, t),
            engine::Lerp(from.a, to.a, t)};
}

}  // namespace

// Only the stage text takes the world and stage numbers; the endless text is used as it stands. An
// empty difficulty name leaves out the dash as well.
std::string BattleStart::StageCaption(const BattleManager& manager) {
    const TextData& texts = TextData::Instance();
    constexpr int kStageText = 70, kEndlessText = 71;
    std::string place = manager.isEndlessMode ? texts.BattleText(kEndlessText)
                                              : TextData::Format(texts.BattleText(kStageText),
                                                                 manager.worldNum, manager.stageNum);
    const std::string difficulty = texts.set_DiffiText(manager.dungonType);
    return difficulty.empty() ? place : place + " - " + difficulty;
}

// Halfway, at 0.3 s, t is 0.5, which gives scale 0.95 and alpha 0.5. Only state 4 calls this, so
// kFlashSeconds has to stay below kFadeDelay for the flash to reach its end. A node without an
// Image just grows.
void BattleStart::StepFlash(float dt) {
    if (!start_Fx) return;
    constexpr float kFlashSeconds = 0.6f;
    flashTime_ += dt;
    const float t = engine::Clamp01(flashTime_ / kFlashSeconds);
    const float scale = 0.5f + 0.9f * t;
    start_Fx->SetLocalScale({scale, scale, 1.0f});
    if (auto* image = start_Fx->GetComponent<engine::Image>()) image->SetColor({1.0f, 1.0f, 1.0f, 1.0f - t});
    if (t >= 1.0f) start_Fx->SetActive(false);
}

void BattleStart::Awake() {
    // Without the driver, only the step run by PlayBattleStartAni would happen and aniStep would
    // stay at 1.
    StartRoutineDriver(Owner().Id());
}

// Resets everything an earlier run may have left, so the banner can be played again after a stop
// or a finished run.
void BattleStart::PlayBattleStartAni() {
    aniStep = 0;
    fadeColor_ = kOpaque;
    SetImageColors(kOpaque);
    BattleLabel::SetShown(imgBg, false);
    if (start_Fx) start_Fx->SetActive(false);
    flashTime_ = 0.0f;
    if (const BattleManager* manager = BattleManager::Instance())
        BattleLabel::SetText(m_tStage, StageCaption(*manager));
    Owner().SetActive(true);
    ien_BattleStart.Start();
    StepBattleStart();
}

void BattleStart::SetImageColors(engine::Color color) {
    if (imgBg) imgBg->SetColor(color);
    if (imgBattle) imgBattle->SetColor(color);
    if (m_tStage) m_tStage->SetColor(color);
}

// A change of state takes effect in the next step, so each state lasts at least one frame. The
// states run 0, 1, 2, 4, 5.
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
            bgScale_ += kGrowPerSecond * dt;
            if (bgScale_ >= 1.0f) {
                // A long frame can overshoot: 0.4 s from zero would give 1.2. The clamp comes
                // before the scale is applied below.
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
            StepFlash(dt);
            if (!wait_.Done()) break;
            aniStep = 5;
            fadeProgress_ = 0.0f;
            break;
        case 5:
            // The blend starts from the colour of the previous frame, not from kOpaque, so the
            // steps multiply: alpha goes 1, 0.98, 0.94, 0.88 and is near 0.38 after ten frames.
            // Most of the fade is therefore seen early.
            fadeColor_ = Towards(fadeColor_, kClear, fadeProgress_);
            SetImageColors(fadeColor_);
            fadeProgress_ += kFadePerFrame;
            if (fadeProgress_ < 1.0f) break;
            // The routine ends before the manager is called, so a banner started from within that
            // call would not be stopped here. StopBattleStartAni never gets this far and so does
            // not start play.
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
