/*
 * Fills a popup's argument record through one constructor per use and normalises what popups read
 * back. The constructors for a message or a title set a type; the others leave it at NONE, and
 * members a constructor does not take keep their defaults. Table rows are stored as plain pointers
 * and not owned, while player records are held by shared ownership.
 */
#include "shell/ui/PopupData.h"

namespace {

std::string Label(const std::string& label) {
    return label.empty() ? PopupData::kNoLabel : label;
}

// Tests a single flag, as a stored type may combine several.
bool HasBit(PopupType value, PopupType bit) {
    return (EnumToInt(value) & EnumToInt(bit)) != 0;
}

}  // namespace

// The text goes to m_sSubText, whereas the constructors with a title put their body in
// m_sInfoText.
PopupData::PopupData(std::string text) : m_PopupType(PopupType::NOTICE), m_sSubText(std::move(text)) {}

PopupData::PopupData(std::string text, PopupResultDelegate del)
    : m_PopupType(PopupType::NOTICE), m_sSubText(std::move(text)), m_ResultDel(std::move(del)) {}

PopupData::PopupData(PopupType type, std::string title, std::string info)
    : m_PopupType(type), m_sTitle(std::move(title)), m_sInfoText(std::move(info)) {}

PopupData::PopupData(PopupType type, std::string title, std::string info, PopupResultDelegate del)
    : m_PopupType(type),
      m_sTitle(std::move(title)),
      m_sInfoText(std::move(info)),
      m_ResultDel(std::move(del)) {}

PopupData::PopupData(const UnitTableData* unitTableData) : m_pUnitTableData(unitTableData) {}

PopupData::PopupData(std::shared_ptr<UnitData> unitData) : m_pUnitData(std::move(unitData)) {}

PopupData::PopupData(std::shared_ptr<UnitData> unitData, PopupResultDelegate del)
    : m_ResultDel(std::move(del)), m_pUnitData(std::move(unitData)) {}

PopupData::PopupData(std::shared_ptr<SkillData> skillData) : m_pSkillData(std::move(skillData)) {}

PopupData::PopupData(std::shared_ptr<BaseData> baseData) : m_pBaesData(std::move(baseData)) {}

PopupData::PopupData(std::shared_ptr<RechargeData> rechargeData) : m_pRechargeData(std::move(rechargeData)) {}

PopupData::PopupData(const PriceTableData* priceData) : m_pPriceData(priceData) {}

PopupData::PopupData(const CoinJewelShopTableData* shopData) : m_pShopData(shopData) {}

PopupData::PopupData(ePointType pointType) : m_ePointType(pointType) {}

PopupData::PopupData(eBattleSettingType battleSettingType, std::string nameText)
    : m_sNameText(std::move(nameText)), m_eBattleSettingType(battleSettingType) {}

PopupData::PopupData(eDungeonType dungeonType) : m_eDungeonType(dungeonType) {}

// Reduces a flag combination to one value that callers can compare directly: NOTICE and CHOICE
// together give NOTICE, and further bits beside either are dropped.
PopupType PopupData::type() const {
    if (HasBit(m_PopupType, PopupType::NOTICE)) return PopupType::NOTICE;
    if (HasBit(m_PopupType, PopupType::CHOICE)) return PopupType::CHOICE;
    return m_PopupType;
}

// The result is never empty, so a caller that wants to keep the layout's label has to compare with
// kNoLabel.
std::string PopupData::OkTextName() const {
    return Label(m_OkTextName);
}
std::string PopupData::YesTextName() const {
    return Label(m_YesTextName);
}
std::string PopupData::NoTextName() const {
    return Label(m_NoTextName);
}
