#include "lobby/LobbyProgressUi.h"

#include <any>

#include "data/GameData.h"
#include "data/TextData.h"
#include "progress/SkillData.h"
#include "progress/UnitData.h"
#include "shell/ui/PopUpManager.h"
#include "shell/ui/PopupData.h"
#include "shell/ui/UIHooks.h"
#include "shell/ui/UIManager.h"

LobbyProgressUi& LobbyProgressUi::Instance() {
    static LobbyProgressUi ui;
    return ui;
}

void LobbyProgressUi::ShowNotEnoughPoint(ePointType type) {
    const TextData& texts = TextData::Instance();
    const bool coins = type == ePointType::COIN;
    UIHooks::Instance().PlaySound(eSound::Common_button_cannot);
    PopupData data(PopupType::CHOICE, texts.UpgradeText(coins ? 8 : 10), texts.UpgradeText(coins ? 9 : 11),
                   [type](PopResult result, std::any) {
                       if (result == PopResult::YES) OpenCashShop(type);
                   });
    data.m_ePointType = type;
    data.m_YesTextName = texts.ShopText(coins ? 0 : 1);
    data.m_NoTextName = texts.CommonUIText(2);
    PopUpManager::Instance().addPopDialog(PopUpUI::NORMALPOP, std::move(data));
}

void LobbyProgressUi::OpenCashShop(ePointType type) {
    GameData::Instance().CashShopType =
        EnumToInt(type == ePointType::COIN ? eCashShopType::COINSHOP : eCashShopType::JEWELSHOP);
    UIManager& screens = UIManager::Instance();
    if (UIHooks::Instance().InGame()) {
        screens.addUIMenuByBattle(eUI_InfoType::CASHSHOPUI);
    } else if (UIBase* now = screens.NowUiBase(); now && now->m_uiInfoType == eUI_InfoType::CASHSHOPUI) {
        now->BringIn();
    } else {
        screens.Dismiss_UI();
        if (!screens.addUIMenu(eUI_InfoType::CASHSHOPUI)) screens.BringIn_UI();
    }
    PopUpManager::Instance().releaseAllPopUp();
}

namespace {

void Notice(std::string title, std::string text) {
    PopupData data(PopupType::NOTICE, std::move(title), std::move(text));
    data.m_OkTextName = TextData::Instance().CommonUIText(1);
    PopUpManager::Instance().addPopDialog(PopUpUI::NORMALPOP, std::move(data));
}

}  // namespace

void LobbyProgressUi::ShowNewUnit(const UnitData& unit) {
    const TextData& texts = TextData::Instance();
    const std::string name = texts.UnitNameInfoText(unit.m_eUnitName);
    UIHooks::Instance().PlaySound(eSound::Popup_getcharacter);
    Notice(TextData::Format(texts.UpgradeText(15), name), TextData::Format(texts.UpgradeText(16), name));
}

void LobbyProgressUi::ShowNewSkill(const SkillData& skill) {
    const TextData& texts = TextData::Instance();
    const std::string name = texts.btnSkillNameText(skill.m_eSkillName);
    UIHooks::Instance().PlaySound(eSound::Popup_getcharacter);
    Notice(TextData::Format(texts.UpgradeText(15), name), TextData::Format(texts.UpgradeText(20), name));
}

void LobbyProgressUi::ShowRewardAdPoint(const CoinJewelShopTableData& row) {
    const TextData& texts = TextData::Instance();
    const int entry = row.m_eAcquireType == ePointType::COIN ? 14 : 8;
    Notice(texts.CommonUIText(6), TextData::Format(texts.MainLobbyText(entry), row.m_nAcquireAmount));
}

void LobbyProgressUi::UpdateTopBotText() {
    const UIHooks& hooks = UIHooks::Instance();
    if (hooks.MainState() == eMainState::TITLE) return;
    if (hooks.topBar) hooks.topBar->setUIText();
    if (hooks.bottomBar) hooks.bottomBar->setUIText();
}

void LobbyProgressUi::UpdatePlayerInfo() {
    if (const auto& top = UIHooks::Instance().topBar) top->UpdatePlayerInfo();
}
