/*
 * Init fills and shows the win screen and starts a timed block on taps. StepRoutines lifts the
 * block once the wait is done, and from then on OnBtnScreenClick hands over to the battle manager.
 * isTouchBlock is the state these three share.
 */
#include "battle/WinUi.h"

#include "battle/BattleLabel.h"
#include "battle/BattleManager.h"
#include "battle/BattleTimer.h"
#include "battle/ReplayRecorder.h"
#include "data/TextData.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "progress/StageManager.h"

namespace {

constexpr int kTouchText = 14;
constexpr int kTitleText = 64;

}  // namespace

void WinUi::Awake() {
    StartRoutineDriver(Owner().Id());
    // A tap anywhere on the screen; no press feedback on a whole screen.
    engine::Button::Bind(Owner(), "OnBtnScreenClick", [this](engine::Button&, int pressType) {
        if (pressType != engine::Button::kClick) return;
        // Recorded before OnBtnScreenClick decides, so taps ignored during the block are recorded
        // too.
        ReplayRecorder::Instance().OnMenuClick("OnBtnScreenClick");
        OnBtnScreenClick();
    });
}

void WinUi::Init() {
    isTouchBlock = true;
    if (trWin && trWinPos) {
        const engine::Vec3 at = trWinPos->Position();
        trWin->SetPosition({at.x, at.y, kBannerDepth});
    }
    BattleLabel::SetText(textTouch, TextData::Instance().BattleText(kTouchText));
    BattleLabel::SetText(m_tTitle, TextData::Instance().BattleText(kTitleText));
    const BattleManager* manager = BattleManager::Instance();
    // Without a manager or timer no star is shown. With 2 earned, indexes 0 and 1 are active and
    // index 2 is not.
    shownStars = manager && manager->scBattleTimer
                     ? StageManager::StarsFor(manager->scBattleTimer->GetBattleTime())
                     : 0;
    for (std::size_t i = 0; i < trStarsEarned.size(); ++i)
        if (trStarsEarned[i]) trStarsEarned[i]->SetActive(static_cast<int>(i) < shownStars);
    // The touch text stays hidden while taps are ignored; StepRoutines shows it when the block
    // ends.
    BattleLabel::SetShown(textTouch, false);
    Owner().SetActive(true);
    wait_.Begin(kTouchBlockSeconds);
    ien_TouchBlock.Start();
}

void WinUi::StepRoutines() {
    if (!ien_TouchBlock.Due() || !wait_.Done()) return;
    ien_TouchBlock.Stop();
    isTouchBlock = false;
    BattleLabel::SetShown(textTouch, true);
}

void WinUi::OnBtnScreenClick() {
    BattleManager* manager = BattleManager::Instance();
    // The state is checked as well as the block, so a tap outside WIN does nothing.
    if (isTouchBlock || !manager || manager->battleState != eBattleState::WIN) return;
    manager->GotoMainSceneWin();
}
