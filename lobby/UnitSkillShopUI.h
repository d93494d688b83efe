#pragma once
#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "data/Enums.h"
#include "engine/scene/NodeHandle.h"
#include "lobby/ArmyUnitInfoUI.h"
#include "progress/GoodsPrice.h"
#include "progress/SkillData.h"
#include "progress/UnitData.h"
#include "shell/ui/UIBase.h"

struct UnitTableData;

// One unit of the shop list: owned (its level, stats and the next level's), or a level-0 preview of one
// not owned yet; locked units are dark and grey and say what unlocks them.
class ShopUnitListItem {
  public:
    explicit ShopUnitListItem(engine::Node& node);
    engine::Node* Node() const { return m_Node.Get(); }
    eUnitName unitName() const { return m_Data.m_eUnitName; }
    const UnitData& shown() const { return m_Data; }
    const std::optional<UnitData>& next() const { return m_Next; }
    const UnitTableData* tableData() const { return m_pTableData; }
    bool buyActive() const { return m_bBuyActive; }

    void set_UnitData(const UnitData& data);
    // Opens the unit's information screen (from the shop, which it hides); a locked unit is refused.
    void TouchBtnItem();

  private:
    engine::NodeHandle m_Node;
    UnitData m_Data;
    std::optional<UnitData> m_Next;
    const UnitTableData* m_pTableData = nullptr;
    bool m_bBuyActive = false;
};

class ShopSkillListItem {
  public:
    explicit ShopSkillListItem(engine::Node& node);
    engine::Node* Node() const { return m_Node.Get(); }
    eSkillName skillName() const { return m_Data.m_eSkillName; }
    const SkillData& shown() const { return m_Data; }
    bool buyActive() const { return m_bBuyActive; }

    void set_SkillData(const SkillData& data);
    void TouchBtnItem();

  private:
    engine::NodeHandle m_Node;
    SkillData m_Data;
    std::optional<SkillData> m_Next;
    bool m_bBuyActive = false;
};

// The base or the recharge level in the shop: the current level, what the next one gives and its price.
class ShopEtcListItem {
  public:
    ShopEtcListItem(engine::Node& node, eEtcType kind);
    engine::Node* Node() const { return m_Node.Get(); }
    eEtcType kind() const { return m_eKind; }
    const std::optional<GoodsPrice>& price() const { return m_Price; }

    void set_BaseData(int level);
    void set_RechargeData(int level);
    // Opens the upgrade screen for this item, where the purchase happens.
    void TouchBtnItem();

  private:
    engine::NodeHandle m_Node;
    eEtcType m_eKind;
    std::optional<GoodsPrice> m_Price;
};

// The shop (SHOPUI): units, heroes, skills and the base's upgrades on four tabs, a page of entries at a
// time. Opens on the tab GameData.n_battleSettingNum names; an entry leads to its information or upgrade
// screen.
//
// Script paths: SHOPUI/Panel/m_TabList/m_Btns_Tab0..3, SHOPUI/Panel/ListBox/m_btnPrev|m_btnNext, the
// entries SHOPUI/Panel/ListBox/m_Contents{tab}/{UNIT or SKILL name, BASE, RECHARGE}.
class UnitSkillShopUI : public UIBase {
  public:
    static constexpr int kTabs = 4;
    static constexpr int kUnitsPerPage = 8;
    static constexpr int kSkillsPerPage = 6;

    eBattleSettingType m_eBattleSettingType = eBattleSettingType::UNIT;
    std::vector<std::unique_ptr<ShopUnitListItem>> m_UnitList;
    std::vector<std::unique_ptr<ShopSkillListItem>> m_SkillList;
    std::vector<std::unique_ptr<ShopEtcListItem>> m_EtcList;

    ShopUnitListItem* FindUnit(eUnitName name) const;
    ShopSkillListItem* FindSkill(eSkillName name) const;
    int Page() const { return m_nPage[static_cast<std::size_t>(EnumToInt(m_eBattleSettingType))]; }
    int PageCount() const;

    void BringIn() override;
    void set_BattleSettingType(eBattleSettingType type);
    void TouchBtnTab(eBattleSettingType type);
    void TouchBtnPrevPage();
    void TouchBtnNextPage();
    void TouchBtnClose();

  private:
    void FirstBringIn();
    void set_UnitList();
    void set_SkillList();
    void set_EtcList();
    void LayoutPage();
    engine::Node* Contents(eBattleSettingType type) const;

    std::array<TabBtnCont, kTabs> m_TabBtns;
    std::array<int, kTabs> m_nPage{};
};
