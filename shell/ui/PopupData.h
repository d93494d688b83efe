#pragma once
#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "data/Enums.h"

struct UnitTableData;
struct PriceTableData;
struct CoinJewelShopTableData;
// The player's records, owned by the progress layer; popups only hold on to them.
struct UnitData;
struct SkillData;
struct BaseData;
struct RechargeData;

// What a popup answers its opener with: the result and the opener's own object back.
using PopupResultDelegate = std::function<void(PopResult result, std::any parameter)>;

// The argument record of a popup: its texts, the opener's answer callback and whichever game records
// a specialised popup shows. Table records are rows of the static tables (alive while the tables are
// loaded; every popup is closed before a restart releases them).
struct PopupData {
    PopupType m_PopupType = PopupType::NONE;
    std::string m_sTitle;
    std::string m_sSubText;
    std::string m_sInfoText;
    std::string m_sNameText;
    std::any m_PopupObject;
    PopupResultDelegate m_ResultDel;
    std::string m_OkTextName;
    std::string m_YesTextName;
    std::string m_NoTextName;
    const UnitTableData* m_pUnitTableData = nullptr;
    const PriceTableData* m_pPriceData = nullptr;
    std::shared_ptr<UnitData> m_pUnitData;
    std::shared_ptr<SkillData> m_pSkillData;
    std::shared_ptr<BaseData> m_pBaesData;
    std::shared_ptr<RechargeData> m_pRechargeData;
    const CoinJewelShopTableData* m_pShopData = nullptr;
    ePointType m_ePointType = ePointType::NONE;
    eBattleSettingType m_eBattleSettingType = eBattleSettingType::UNIT;
    eDungeonType m_eDungeonType = eDungeonType::NONE;
    // Place in the pending-popup queue (PopUpManager::AddPopupSaveQueue); 0 when never queued.
    std::uint64_t m_nQueueOrder = 0;

    PopupData() = default;
    // A notice with this text (in m_sSubText).
    explicit PopupData(std::string text);
    PopupData(std::string text, PopupResultDelegate del);
    PopupData(PopupType type, std::string title, std::string info);
    PopupData(PopupType type, std::string title, std::string info, PopupResultDelegate del);
    explicit PopupData(const UnitTableData* unitTableData);
    explicit PopupData(std::shared_ptr<UnitData> unitData);
    PopupData(std::shared_ptr<UnitData> unitData, PopupResultDelegate del);
    explicit PopupData(std::shared_ptr<SkillData> skillData);
    explicit PopupData(std::shared_ptr<BaseData> baseData);
    explicit PopupData(std::shared_ptr<RechargeData> rechargeData);
    explicit PopupData(const PriceTableData* priceData);
    explicit PopupData(const CoinJewelShopTableData* shopData);
    explicit PopupData(ePointType pointType);
    PopupData(eBattleSettingType battleSettingType, std::string nameText);
    explicit PopupData(eDungeonType dungeonType);

    // The type the popup acts on: NOTICE when that bit is set, else CHOICE when that bit is set, else the
    // stored value.
    PopupType type() const;
    // The button labels; "NotNull" when a label was never given (or given empty), so that a popup keeps
    // its layout's own label then.
    std::string OkTextName() const;
    std::string YesTextName() const;
    std::string NoTextName() const;

    static constexpr const char* kNoLabel = "NotNull";
};
