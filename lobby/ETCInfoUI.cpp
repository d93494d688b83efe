/*
 * Shows the current base or recharge level beside the next one and sells the next. etcType selects
 * which of the two is shown, and refreshEtcUI rebuilds everything from the levels in UserMain: the
 * panels, the arrow and, through set_BuyBtn, the button state that TouchBtnBuy checks. A purchase
 * changes the record first and then runs the same refresh, so the screen keeps no level count of
 * its own.
 */
#include "lobby/ETCInfoUI.h"

#include "data/BaseTableData.h"
#include "data/GameData.h"
#include "data/RechargeTableData.h"
#include "data/TextData.h"
#include "engine/scene/Node.h"
#include "lobby/EffectManager.h"
#include "lobby/ShopCommon.h"
#include "lobby/StageInfoIcons.h"
#include "progress/UserMain.h"
#include "shell/ui/UIHooks.h"
#include "shell/ui/UIManager.h"

namespace {

constexpr float kMaxX = 20.0f;

}  // namespace

ETCInfoItem::ETCInfoItem(engine::Node& node) : m_Node(node) {}

// Fills and places one panel; an item with no node, such as a default-made one whose part was not
// found, is left alone.
void ETCInfoItem::set_BaseData(const BaseData& data, engine::Vec3 position) {
    engine::Node* node = m_Node.Get();
    if (!node) return;
    const TextData& texts = TextData::Instance();
    shopui::SetEtcHead(*node, eEtcType::BASE, data.m_nBaseIndex);
    entryui::SetText(*node, "m_tInfo", TextData::Format(texts.UpgradeText(21), data.m_nBaseHp));
    node->SetLocalPosition(position);
}

void ETCInfoItem::set_RechargeData(const RechargeData& data, engine::Vec3 position) {
    engine::Node* node = m_Node.Get();
    if (!node) return;
    const TextData& texts = TextData::Instance();
    shopui::SetEtcHead(*node, eEtcType::RECHARGE, data.m_nRechargeIndex);
    // The figure here is the recharge level index itself, where the base panel shows hit points.
    entryui::SetText(*node, "m_tInfo", TextData::Format(texts.UpgradeText(23), data.m_nRechargeIndex));
    node->SetLocalPosition(position);
}

void ETCInfoUI::BringIn() {
    UIBase::BringIn();
    // The title, the panels and the button bindings are set up on the first opening only. The type
    // is read from GameData here too, so a later BringIn keeps the current etcType unless
    // set_EtcType changes it.
    if (!m_bInit) {
        m_bInit = true;
        const TextData& texts = TextData::Instance();
        entryui::SetText(
            Owner(), "Panel/TitleBg/m_tTitle",
            TextData::Format(TextData::StatInfoText[12], texts.ShopText(10), texts.MainLobbyText(3)));
        for (int i = 0; i < 2; ++i)
            if (engine::Node* item = entryui::Part(Owner(), "Panel/Items/m_Item" + std::to_string(i)))
                m_aEtcList[static_cast<std::size_t>(i)] = ETCInfoItem(*item);
        BindButton("TouchBtnBuy", [this] { TouchBtnBuy(); });
        BindButton("TouchBtnClose", [this] { TouchBtnClose(); });
        // Anything other than RECHARGE falls back to the base.
        etcType = GameData::Instance().EtcInfoType == EnumToInt(eEtcType::RECHARGE) ? eEtcType::RECHARGE
                                                                                    : eEtcType::BASE;
    }
    // Runs on each opening, since the levels may have changed while the screen was away.
    refreshEtcUI();
}

void ETCInfoUI::set_EtcType(eEtcType type) {
    etcType = type;
    refreshEtcUI();
}

void ETCInfoUI::refreshEtcUI() {
    UserMain& user = UserMain::Instance();
    bool hasNext = false;
    ePointType type = ePointType::NONE;
    std::int64_t amount = 0;
    if (etcType == eEtcType::BASE) {
        const int level = user.getBaseLev();
        m_pBaseData.emplace(level);
        // Cleared first so that the next level of an earlier refresh can't remain once the top
        // level is reached.
        sendBaseData.reset();
        if (level < UserMain::MAX_BASE_LEV) sendBaseData.emplace(level + 1);
        // Two things are needed for a next level: room below the maximum and a table entry for it.
        // If the entry is missing, the screen behaves as at the top level, which also protects the
        // price reads below.
        hasNext = sendBaseData && sendBaseData->m_pBaseTableData;
        // The current panel stands on the left when there is a next one, and in the centre when it
        // is alone.
        m_aEtcList[0].set_BaseData(*m_pBaseData, hasNext ? m_lPos : m_zeroBase);
        if (hasNext) {
            m_aEtcList[1].set_BaseData(*sendBaseData, m_rPos);
            type = sendBaseData->m_pBaseTableData->m_ePointType;
            amount = sendBaseData->m_pBaseTableData->m_nPriceAmount;
        }
    } else {
        const int level = user.getRechargeLev();
        m_pRechargeData.emplace(level);
        sendRechargeData.reset();
        if (level < UserMain::MAX_RECHARGE_LEV) sendRechargeData.emplace(level + 1);
        // Same rule as for the base: no table entry means no next level and no price.
        hasNext = sendRechargeData && sendRechargeData->m_pRechargeTableData;
        m_aEtcList[0].set_RechargeData(*m_pRechargeData, hasNext ? m_lPos : m_zeroBase);
        if (hasNext) {
            m_aEtcList[1].set_RechargeData(*sendRechargeData, m_rPos);
            type = sendRechargeData->m_pRechargeTableData->m_eUpgradePriceType;
            amount = sendRechargeData->m_pRechargeTableData->m_nUpgradePrice;
        }
    }
    if (!hasNext && m_aEtcList[1].Node()) m_aEtcList[1].Node()->SetLocalPosition(m_zeroBase);
    entryui::SetShown(m_aEtcList[1].Node(), hasNext);
    entryui::SetShown(entryui::Part(Owner(), "Panel/Items/m_objArrow"), hasNext);
    set_BuyBtn(hasNext, type, amount);
}

void ETCInfoUI::set_BuyBtn(bool hasNext, ePointType type, std::int64_t amount) {
    // The flag says only that a next level exists, not that the player can pay for it.
    bBuyAcitve = hasNext;
    m_ePointType = hasNext ? type : ePointType::NONE;
    m_nGoodsCount = hasNext ? amount : 0;
    engine::Node* buy = entryui::Part(Owner(), "Panel/m_btnBuy");
    // With no next level the button is given no price at all, which is different from a price of
    // zero.
    shopui::SetPriceButton(buy, hasNext ? std::optional<GoodsPrice>(GoodsPrice{type, amount}) : std::nullopt,
                           TextData::Instance().UnitInfoText(3), false, kMaxX);
    shopui::SetTextColor(buy ? buy->Find("m_tBuy") : nullptr, shopui::kPriceGold);
}

void ETCInfoUI::TouchBtnBuy() {
    // Stops a tap at the top level before the record is asked to buy anything.
    if (!bBuyAcitve) {
        UIHooks::Instance().PlaySound(eSound::Common_button_cannot);
        return;
    }
    UserMain& user = UserMain::Instance();
    // The record checks the price, pays and stores the level in one step.
    const bool bought = etcType == eEtcType::BASE ? user.buyBaseLevel() : user.buyRechargeLevel();
    // A refused purchase leaves the panels as they are and skips the effect and the level-up
    // sound.
    if (!bought) return;
    // Refreshed before the effect, so it plays over the new level: after buying level 5, the first
    // panel already shows 5 and the second 6, if there is one.
    refreshEtcUI();
    if (engine::Node* now = m_aEtcList[0].Node())
        EffectManager::addUIOneShotEffect(EffectManager::kLevelUp, *now, {0.0f, 60.0f, 0.0f}, "pUI");
    UIHooks::Instance().PlaySound(eSound::Recharge_lvup);
}

void ETCInfoUI::TouchBtnClose() {
    UIHooks::Instance().PlaySound(eSound::Common_button);
    // Stored before the back step, so the value is in place for whatever that step brings in.
    GameData::Instance().n_battleSettingNum = EnumToInt(eBattleSettingType::ETC);
    UIManager::Instance().TouchDeviceBackBtn();
}
