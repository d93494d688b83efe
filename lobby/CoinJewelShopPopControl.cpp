/*
 * Fills the popup that shows what a shop row gave, then plays its sound and effect and brings it
 * in. It only displays: CashShopUI::Purchase has already completed the purchase when it adds this
 * popup.
 */
#include "lobby/CoinJewelShopPopControl.h"

#include "data/CoinJewelShopTableData.h"
#include "data/DefineClass.h"
#include "data/TextData.h"
#include "engine/scene/Node.h"
#include "lobby/CashShopUI.h"
#include "lobby/EffectManager.h"
#include "lobby/ShopCommon.h"
#include "lobby/StageInfoIcons.h"
#include "shell/ui/PopupData.h"
#include "shell/ui/UIHooks.h"

void CoinJewelShopPopControl::initPopUp(std::shared_ptr<PopupData> data) {
    PopupControl::initPopUp(data);
    engine::Node& root = Owner();
    const TextData& texts = TextData::Instance();
    // Without data or a row, the pile, amount and bonus keep whatever the layout holds, while the
    // sound and the popup itself still come.
    const CoinJewelShopTableData* row = data ? data->m_pShopData : nullptr;
    entryui::SetText(root, "Panel/TitleBg/m_tTitle", texts.ShopText(5));
    entryui::SetText(root, "Panel/btn_OK", texts.CommonUIText(1));
    if (row) {
        // An advert pays its fixed jewels, not the row's listed amount.
        const std::int64_t amount = row->m_ePaymentType == ePaymentType::ADS
                                        ? DefineClass::REWARD_ADS_JEWELS_NUM
                                        : row->m_nAcquireAmount;
        // Uses the same picture choice as the shop row, so the pile shown here matches the one
        // that was tapped.
        entryui::SetImage(entryui::Part(root, "Panel/m_iPile"),
                          shopui::EcoSprite(CashShopListItem::PileSprite(*row)));
        entryui::SetText(root, "Panel/m_tAmount", "+" + shopui::Amount(amount));
        // An advert row shows no bonus here even if its table entry lists one, in line with its
        // fixed amount.
        const bool bonus = row->m_nBonusAmount > 0 && row->m_ePaymentType != ePaymentType::ADS;
        entryui::SetShown(entryui::Part(root, "Panel/m_tBonus"), bonus);
        if (bonus)
            entryui::SetText(root, "Panel/m_tBonus",
                             TextData::Format(texts.ShopText(64), shopui::Amount(row->m_nBonusAmount)));
    }
    UIHooks::Instance().PlaySound(eSound::Popup_getcharacter);
    if (engine::Node* pile = entryui::Part(root, "Panel/m_iPile"))
        EffectManager::addUIOneShotEffect(EffectManager::kLevelUp, *pile, {}, "popUI");
    BringIn();
}
