/*
 * Carries events from the player's record to the interface: popups are queued through
 * PopUpManager, and bar refreshes go through the hooks in UIHooks. OpenCashShop is the follow-up
 * to the currency refusal and picks its route by where the player is. The object holds no state of
 * its own, so each call looks up the managers and hooks afresh.
 */
#include "lobby/LobbyProgressUi.h"

#include <memory>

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
    // Any type other than COIN takes the jewel texts: COIN reads upgrade texts 8 and 9 with shop
    // text 0, the rest 10 and 11 with shop text 1.
    const bool coins = type == ePointType::COIN;
    // The shop-item popup's currency form plays the refusal sound and offers the shop on YES.
    auto data = std::make_shared<PopupData>(type);
    data->m_PopupType = PopupType::CHOICE;
    data->m_sTitle = texts.UpgradeText(coins ? 8 : 10);
    data->m_sSubText = texts.UpgradeText(coins ? 9 : 11);
    data->m_YesTextName = texts.ShopText(coins ? 0 : 1);
    data->m_NoTextName = texts.CommonUIText(2);
    PopUpManager::Instance().addPopDialog(PopUpUI::SHOPLISTITEMPOP, std::move(data));
}

void LobbyProgressUi::OpenCashShop(ePointType type) {
    // Set before any of the routes below, so the tab choice is in place when the shop comes in.
    GameData::Instance().CashShopType =
        EnumToInt(type == ePointType::COIN ? eCashShopType::COINSHOP : eCashShopType::JEWELSHOP);
    UIManager& screens = UIManager::Instance();
    if (UIHooks::Instance().InGame()) {
        screens.addUIMenuByBattle(eUI_InfoType::CASHSHOPUI);
    } else if (UIBase* now = screens.NowUiBase(); now && now->m_uiInfoType == eUI_InfoType::CASHSHOPUI) {
        now->BringIn();
    } else {
        screens.Dismiss_UI();
        // The current screen has already been dismissed; if the shop cannot be added, it is
        // brought back so the player is not left without one.
        if (!screens.addUIMenu(eUI_InfoType::CASHSHOPUI)) screens.BringIn_UI();
    }
    PopUpManager::Instance().releaseAllPopUp();
}

void LobbyProgressUi::ShowNewUnit(const UnitData& unit) {
    // The unit is copied, so the popup does not depend on the caller's reference after this
    // returns.
    PopUpManager::Instance().addPopDialog(PopUpUI::SHOPLISTITEMPOP,
                                          PopupData(std::make_shared<UnitData>(unit)));
}

void LobbyProgressUi::ShowNewSkill(const SkillData& skill) {
    PopUpManager::Instance().addPopDialog(PopUpUI::SHOPLISTITEMPOP,
                                          PopupData(std::make_shared<SkillData>(skill)));
}

void LobbyProgressUi::ShowRewardAdPoint(const CoinJewelShopTableData& row) {
    // No copy is made here, unlike the unit and skill: PopupData receives the address of the
    // caller's row.
    PopUpManager::Instance().addPopDialog(PopUpUI::COINJEWELSHOPPOP, PopupData(&row));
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
