/*
 * Runs the pause panel: its texts, its two quit confirmations and the back key. OnEnable resets
 * the panel for the current battle mode whenever it is activated, and Update turns the back key
 * into the same handler calls the buttons make. The handlers ignore presses unless the battle is
 * in PAUSE, and leaving goes through the battle manager, either by resuming or by going to the
 * main scene.
 */
#include "battle/PauseUi.h"

#include <string>

#include "battle/BattleLabel.h"
#include "battle/BattleManager.h"
#include "battle/BattleMenus.h"
#include "data/TextData.h"
#include "engine/core/FrameClock.h"
#include "engine/core/Resources.h"
#include "engine/input/Input.h"
#include "engine/render/SpriteSheetCache.h"
#include "engine/scene/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace {

constexpr int kResumeText = 0;
constexpr int kQuitText = 1;
constexpr int kRetreatInfoText = 4;
constexpr int kRetreatText = 5;

void SetShown(engine::Node* node, bool shown) {
    if (node) node->SetActive(shown);
}

}  // namespace

void PauseUi::Awake() {
    engine::Node& root = Owner();
    BattleMenus::Bind(root, "OnBtnResume", [this] { OnBtnResume(2); });
    BattleMenus::Bind(root, "OnBtnQuit", [this] { OnBtnQuit(2); });
    BattleMenus::Bind(root, "OnBtnQuitPopupClose", [this] { OnBtnQuitPopupClose(2); });
    BattleMenus::Bind(root, "OnBtnQuitPopupQuit", [this] { OnBtnQuitPopupQuit(2); });
    BattleMenus::Bind(root, "OnBtnQuitPopupCancle", [this] { OnBtnQuitPopupCancle(2); });
}

// True implies that the manager exists, which is why the handlers use BattleManager::Instance()
// without a null test after this check.
bool PauseUi::Paused() {
    const BattleManager* manager = BattleManager::Instance();
    return manager && manager->battleState == eBattleState::PAUSE;
}

void PauseUi::OnEnable() {
    // Makes the first Update after activation ignore the back key, even when the battle is paused
    // already.
    pausedBefore_ = false;
    // A confirmation left open when the panel was last hidden must not reappear with it.
    CloseQuitPopups();
    const BattleManager* manager = BattleManager::Instance();
    const bool endless = manager && manager->isEndlessMode;
    const TextData& texts = TextData::Instance();
    BattleLabel::SetText(m_tResume, texts.BattleText(kResumeText));
    constexpr int kPausedText = 69;
    BattleLabel::SetText(m_tTitle, texts.BattleText(kPausedText));
    BattleLabel::SetText(m_tQuit, texts.BattleText(endless ? kRetreatText : kQuitText));
    BattleLabel::SetShown(m_tRetreatInfo, endless);
    if (endless) {
        BattleLabel::SetText(m_tRetreatInfo, texts.BattleText(kRetreatInfoText));
        const std::string sheet(TextData::MultiSpriteUiMainPath);
        // Without the sheet the quit button keeps the sprite it has.
        if (m_iQuit && engine::Resources::Instance().Exists(sheet))
            m_iQuit->SetSprite(engine::SpriteSheetCache::Instance().FindSprite(sheet, kSpriteQuitEndless));
    }
}

void PauseUi::Update() {
    const bool paused = Paused();
    const bool wasPaused = pausedBefore_;
    // Stored before the early return, so it follows the state on frames without a key press too.
    // If the pause is first seen in frame 1, wasPaused is false there and the key is ignored; in
    // frame 2 both are true and the key acts.
    pausedBefore_ = paused;
    if (!paused || !wasPaused || !engine::Input::Instance().BackKeyDown()) return;
    if (IsQuitPopupOpen())
        OnBtnQuitPopupClose(2);
    else
        OnBtnResume(2);
}

// Either popup counts, whatever the battle mode; one that is not set counts as closed.
bool PauseUi::IsQuitPopupOpen() const {
    return (objQuitPopup && objQuitPopup->ActiveSelf()) ||
           (objQuitEndlessPopup && objQuitEndlessPopup->ActiveSelf());
}

void PauseUi::CloseQuitPopups() {
    SetShown(objQuitPopup, false);
    SetShown(objQuitEndlessPopup, false);
}

void PauseUi::OnBtnResume(int type) {
    if (!BattleMenus::Clicked(trBtnResume, type) || !Paused()) return;
    BattleMenus::PlaySelect();
    CloseQuitPopups();
    Owner().SetActive(false);
    BattleManager::Instance()->SetBattleState(eBattleState::RESUME);
}

void PauseUi::OnBtnQuit(int type) {
    if (!BattleMenus::Clicked(trBtnQuit, type) || !Paused()) return;
    BattleMenus::PlaySelect();
    const bool endless = BattleManager::Instance()->isEndlessMode;
    // The panel itself stays active underneath, so closing the confirmation returns to it.
    SetShown(endless ? objQuitEndlessPopup : objQuitPopup, true);
}

void PauseUi::OnBtnQuitPopupClose(int type) {
    if (!BattleMenus::Clicked(trQuitPopupBtnClose, type) || !Paused()) return;
    BattleMenus::PlaySelect();
    CloseQuitPopups();
}

void PauseUi::OnBtnQuitPopupCancle(int type) {
    if (!BattleMenus::Clicked(trQuitPopupBtnCancle, type) || !Paused()) return;
    BattleMenus::PlaySelect();
    CloseQuitPopups();
}

void PauseUi::OnBtnQuitPopupQuit(int type) {
    // Unlike the other handlers, this one also needs an open confirmation, so the battle cannot be
    // left without that step.
    if (!BattleMenus::Clicked(trQuitPopupBtnQuit, type) || !Paused() || !IsQuitPopupOpen()) return;
    BattleMenus::PlaySelect();
    // The lobby runs at normal time; the battle's pause must not follow the player there.
    engine::FrameClock::Instance().SetTimeScale(1.0f);
    BattleManager::Instance()->GotoMainScene();
}
