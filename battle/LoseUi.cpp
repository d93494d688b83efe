/*
 * Presents a lost battle and turns the player's choice into a call on the battle manager.
 * ShowLoseUi fills the labels, picks the reason for the loss and moves the banner into view;
 * HideLoseUi undoes the placement. Each button handler goes through the same gates in order: the
 * press is checked, then Lost() must return a manager, and then the select sound plays and the
 * choice is carried out.
 */
#include "battle/LoseUi.h"

#include "battle/BattleLabel.h"
#include "battle/BattleManager.h"
#include "battle/BattleMenus.h"
#include "battle/BattleTimer.h"
#include "data/GameData.h"
#include "data/TextData.h"
#include "engine/scene/Node.h"
#include "progress/UserMain.h"

namespace {

constexpr int kContinueText = 19;
constexpr int kRetryText = 13;
constexpr int kQuitText = 3;

}  // namespace

void LoseUi::Awake() {
    engine::Node& root = Owner();
    // The bound callbacks carry no press type, so 2 is handed to each handler for Clicked to
    // judge.
    BattleMenus::Bind(root, "OnBtnContinue", [this] { OnBtnContinue(2); });
    BattleMenus::Bind(root, "OnBtnRetry", [this] { OnBtnRetry(2); });
    BattleMenus::Bind(root, "OnBtnQuit", [this] { OnBtnQuit(2); });
}

// Null both when there is no manager and when the battle is in another state than LOSE, so one
// null test covers both cases for the handlers.
BattleManager* LoseUi::Lost() {
    BattleManager* manager = BattleManager::Instance();
    return manager && manager->battleState == eBattleState::LOSE ? manager : nullptr;
}

void LoseUi::ShowLoseUi() {
    const TextData& texts = TextData::Instance();
    BattleLabel::SetText(m_tContinue, texts.BattleText(kContinueText));
    BattleLabel::SetText(m_tRetry, texts.BattleText(kRetryText));
    BattleLabel::SetText(m_tQuit, texts.BattleText(kQuitText));
    BattleLabel::SetNumber(m_tContinueJewelNum, GameData::Instance().ContinueJewel);
    const BattleManager* manager = BattleManager::Instance();
    constexpr int kTitleText = 65, kBaseFallenText = 66, kTimeUpText = 67;
    // A missing manager or timer counts as no time-out, which gives the fallen-base text.
    const bool timeUp = manager && manager->scBattleTimer && manager->scBattleTimer->isTimeOverLose;
    BattleLabel::SetText(m_tTitle, texts.BattleText(kTitleText));
    BattleLabel::SetText(m_tReason, texts.BattleText(timeUp ? kTimeUpText : kBaseFallenText));
    if (trBtnContinue) trBtnContinue->SetActive(!(manager && manager->isEndlessMode));
    if (trLose && trLosePos) {
        // The banner takes x and y from the marker but keeps its own depth, whatever z the marker
        // has.
        const engine::Vec3 at = trLosePos->Position();
        trLose->SetPosition({at.x, at.y, kBannerDepth});
    }
    Owner().SetActive(true);
}

void LoseUi::HideLoseUi() {
    if (trLose) trLose->SetPosition(kParkedPos);
    Owner().SetActive(false);
}

void LoseUi::OnBtnContinue(int type) {
    if (!BattleMenus::Clicked(trBtnContinue, type)) return;
    BattleManager* manager = Lost();
    // The button is hidden in endless battles, but the handler refuses them by itself too.
    if (!manager || manager->isEndlessMode) return;
    BattleMenus::PlaySelect();
    // Read once, so the amount checked is the amount taken: at a price of 30 the check asks for 30
    // and the update adds -30.
    const std::int32_t price = GameData::Instance().ContinueJewel;
    UserMain& user = UserMain::Instance();
    // Without the jewels the check opens the not-enough-currency popup and the lose screen stays.
    if (!user.checkPlayerPoint(ePointType::JEWEL, price)) return;
    user.updateUserGoods(ePointType::JEWEL, -price);
    manager->SetBattleState(eBattleState::CONTINUE);
}

void LoseUi::OnBtnRetry(int type) {
    if (!BattleMenus::Clicked(trBtnRetry, type)) return;
    BattleManager* manager = Lost();
    if (!manager) return;
    BattleMenus::PlaySelect();
    manager->Retry();
}

void LoseUi::OnBtnQuit(int type) {
    if (!BattleMenus::Clicked(trBtnQuit, type)) return;
    BattleManager* manager = Lost();
    if (!manager) return;
    BattleMenus::PlaySelect();
    manager->GotoMainScene();
}
