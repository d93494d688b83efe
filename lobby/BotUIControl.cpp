/*
 * Runs the lobby's main buttons: fills their captions, scales them while pressed and opens the
 * screen, popup or outside page behind them. Awake looks up the nodes and binds the handlers, so
 * setUiText and checkEndlssMode have an effect only after it. The lock node over the endless mode
 * is also the state itself: checkEndlssMode hides it and OnButtonClickEndless tests it. Handlers
 * that pass data to the next screen write it to GameData before adding that screen.
 */
#include "lobby/BotUIControl.h"

#include <memory>

#include "data/DefineClass.h"
#include "data/GameData.h"
#include "data/StageData.h"
#include "data/TextData.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "lobby/LobbyServices.h"
#include "lobby/WorldMapData.h"
#include "progress/UserMain.h"
#include "shell/ui/PopUpManager.h"
#include "shell/ui/StaticUtils.h"
#include "shell/ui/UIHooks.h"
#include "shell/ui/UIManager.h"

namespace {

constexpr float kPressScale = 0.08f;
// With fewer keys than this the maker's store page stands in for the more-games popup.
constexpr std::size_t kMoreGamePopupKeys = 12;

// A missing node gives an empty reference, which Set skips, so a layout without one of the
// captions still works.
engine::ComponentRef<engine::Text> TextAt(engine::Node& root, std::string_view name) {
    engine::Node* node = root.FindDeep(name);
    return node ? node->GetComponent<engine::Text>() : nullptr;
}

// Writes only a changed text, so setUiText can be called repeatedly without touching captions that
// are already right.
void Set(const engine::ComponentRef<engine::Text>& text, std::string value) {
    if (auto* t = text.Get(); t && t->GetText() != value) t->SetText(std::move(value));
}

void Click() {
    UIHooks::Instance().PlaySound(eSound::Common_button);
}

}  // namespace

void BotUIControl::Awake() {
    engine::Node& root = Owner();
    m_objEndlessLock = engine::NodeHandle(root.FindDeep("m_objEndlessLock"));
    m_tDailyText = TextAt(root, "m_tDailyText");
    m_tArmy = TextAt(root, "m_tArmy");
    m_tUpgrade = TextAt(root, "m_tUpgrade");
    m_tStageMode = TextAt(root, "m_tStageMode");
    m_tEndlessMode = TextAt(root, "m_tEndlessMode");
    m_tCompleteStage = TextAt(root, "m_tCompleteStage");
    m_tOption = TextAt(root, "m_tOption");
    Bind("OnButtonClickPlay", [this] { OnButtonClickPlay(); });
    Bind("OnButtonClickEndless", [this] { OnButtonClickEndless(); });
    Bind("OnButtonClickArmy", [this] { OnButtonClickArmy(); });
    Bind("OnButtonClickShop", [this] { OnButtonClickShop(); });
    Bind("OnButtonClickDaily", [this] { OnButtonClickDaily(); });
    Bind("OnButtonOption", [this] { OnButtonOption(); });
    Bind("OnButtonClickMoreGame", [this] { OnButtonClickMoreGame(); });
    Bind("OnButtonClickSocial", [this] { OnButtonClickSocial(); });
}

// Gives every button the same press feedback around its own action. The node comes from the
// pressed button, so the scaling needs no lookup by name.
void BotUIControl::Bind(const char* handler, std::function<void()> onClick) {
    engine::Button::Bind(Owner(), handler, [this, onClick](engine::Button& button, int press) {
        // Down and up only scale the button; any other press value counts as the click and runs
        // the action.
        if (press == engine::Button::kPressDown)
            OnButtonDown(button.Owner());
        else if (press == engine::Button::kPressUp)
            OnButtonUp(button.Owner());
        else
            onClick();
    });
}

void BotUIControl::setUiText() {
    const TextData& text = TextData::Instance();
    Set(m_tDailyText, text.MainLobbyText(1));
    Set(m_tArmy, text.MainLobbyText(2));
    Set(m_tUpgrade, text.UpgradeText(1));
    Set(m_tStageMode, text.MainLobbyText(4));
    Set(m_tEndlessMode, text.MainLobbyText(5));
    Set(m_tCompleteStage, text.MainLobbyText(6));
    Set(m_tOption, text.OptionText(0));
}

// Only ever hides the lock, once the last normal stage has at least one star. Without a store it
// returns early and the lock stays as it was.
void BotUIControl::checkEndlssMode() {
    UserMain& user = UserMain::Instance();
    if (!user.hasStore()) return;
    if (user.get_StageStarNum(eDungeonType::NORMAL, DefineClass::MAX_STAGE_IDX) > 0)
        if (engine::Node* lock = m_objEndlessLock.Get()) lock->SetActive(false);
}

void BotUIControl::OnButtonClickPlay() {
    const UserMain& user = UserMain::Instance();
    const eDungeonType type = user.get_NowDungeon();
    const StageData stage = user.get_NowStage(type);
    GameData& game = GameData::Instance();
    // Both records describe the player's current stage and are set before the world screen is
    // added, so it can read them as soon as it opens.
    game.WorldUIData = std::make_shared<WorldUIData>(type, stage.worldNum(), stage.stageIndex());
    game.SelectedDungeonData.set_Dungeon(type, stage.stageIndex());
    UIManager::Instance().addUIMenu(eUI_InfoType::NORMALWORLD);
    Click();
}

void BotUIControl::OnButtonClickEndless() {
    // A lock node that is missing counts as unlocked; one that is still active swallows the click
    // without a sound.
    if (engine::Node* lock = m_objEndlessLock.Get(); lock && lock->ActiveSelf()) return;
    UIManager::Instance().addUIMenu(eUI_InfoType::ENDLESSMODE);
    Click();
}

void BotUIControl::OnButtonClickArmy() {
    GameData::Instance().n_battleSettingNum = 0;
    UIManager::Instance().addUIMenu(eUI_InfoType::ARMYUNITINFOUI);
    Click();
}

void BotUIControl::OnButtonClickShop() {
    GameData::Instance().n_battleSettingNum = 0;
    UIManager::Instance().addUIMenu(eUI_InfoType::SHOPUI);
    Click();
}

void BotUIControl::OnButtonClickDaily() {
    PopUpManager::Instance().addPopDialog(PopUpUI::DAIRYBONUSPOP, std::make_shared<PopupData>());
    Click();
}

void BotUIControl::OnButtonOption() {
    LobbyServices::Instance().CheckSaveDate();
    UIManager::Instance().addUIMenu(eUI_InfoType::OPTIONUI);
    Click();
}

void BotUIControl::OnButtonClickMoreGame() {
    Click();
    LobbyServices& services = LobbyServices::Instance();
    // 11 keys open the store page, 12 open the popup.
    if (services.moreGameKeyList().size() < kMoreGamePopupKeys)
        services.OpenDeveloperPage();
    else
        PopUpManager::Instance().addPopDialog(PopUpUI::MOREGAMEPOPUP, std::make_shared<PopupData>());
}

void BotUIControl::OnButtonClickSocial() {
    LobbyServices::Instance().OpenSocialPage();
    Click();
}

// Press and release pass the same kPressScale and differ only in the flag, so the two size changes
// stay matched.
void BotUIControl::OnButtonDown(engine::Node& transform) {
    StaticUtils::ButtonSizeChange(transform, kPressScale, true);
}

void BotUIControl::OnButtonUp(engine::Node& transform) {
    StaticUtils::ButtonSizeChange(transform, kPressScale, false);
}
