/*
 * Shows the end screen of a battle and holds back taps until a short wait has run out. Init blocks
 * taps and starts the wait, StepRoutines lifts the block once, and an accepted tap hands over to
 * the battle manager.
 */
#include "battle/GameOverUi.h"

#include "battle/BattleLabel.h"
#include "battle/BattleManager.h"
#include "battle/ReplayRecorder.h"
#include "data/TextData.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

void GameOverUi::Awake() {
    StartRoutineDriver(Owner().Id());
    // A tap anywhere on the screen; no press feedback on a whole screen.
    engine::Button::Bind(Owner(), "OnBtnScreenClick", [this](engine::Button&, int pressType) {
        if (pressType != engine::Button::kClick) return;
        // Reported before the block is tested, so a tap that OnBtnScreenClick then ignores reaches
        // the recorder too.
        ReplayRecorder::Instance().OnMenuClick("OnBtnScreenClick");
        OnBtnScreenClick();
    });
}

void GameOverUi::Init() {
    isTouchBlock = true;
    // The screen's own prompt; a layout without one shows the win screen's.
    if (textTouch && textTouch->GetText().empty()) textTouch->SetText(TextData::Instance().BattleText(14));
    BattleLabel::SetShown(textTouch, false);
    constexpr int kTitleText = 68;
    BattleLabel::SetText(m_tTitle, TextData::Instance().BattleText(kTitleText));
    Owner().SetActive(true);
    wait_.Begin(kTouchBlockSeconds);
    ien_TouchBlock.Start();
}

void GameOverUi::StepRoutines() {
    // The wait is consulted just on steps where the routine is due.
    if (!ien_TouchBlock.Due() || !wait_.Done()) return;
    ien_TouchBlock.Stop();
    isTouchBlock = false;
    BattleLabel::SetShown(textTouch, true);
}

void GameOverUi::OnBtnScreenClick() {
    BattleManager* manager = BattleManager::Instance();
    // The state is tested as well as the block, so a tap does nothing once the battle has left
    // GAMEOVER.
    if (isTouchBlock || !manager || manager->battleState != eBattleState::GAMEOVER) return;
    manager->GotoMainSceneGameOver();
}
