#pragma once
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/Enums.h"
#include "engine/scene/NodeHandle.h"
#include "lobby/StageInfoIcons.h"
#include "shell/ui/UIBase.h"

struct UnitData;
struct SkillData;
struct UnitTableData;
struct SkillTableData;

// A tab button of the army screen: the inactive look over it, a notice badge and its caption.
class TabBtnCont {
  public:
    TabBtnCont() = default;
    explicit TabBtnCont(engine::Node& button);

    engine::Node* Node() const { return m_Node.Get(); }
    // 0 to 3: the upgrade text of that number; 4: "Army" (main lobby text 2); others keep the text.
    void setText(int index);
    void SetSelected(bool selected);

  private:
    engine::NodeHandle m_Node;
    engine::NodeHandle m_Unselect;
    engine::NodeHandle m_Notice;
};

// One owned unit in the army screen's list: face, energy cost, level, bonus ability markers, a check
// mark while it is in the party, and an information button.
class UnitListIcon {
  public:
    using Callback = std::function<void(UnitListIcon&)>;
    explicit UnitListIcon(engine::Node& node);

    engine::Node* m_Trans() const { return m_Node.Get(); }
    eUnitName unitName() const { return m_eUnitName; }
    const UnitData* unitData() const;
    const UnitTableData* unitTableData() const { return m_pTableData; }
    bool m_bIsSelect = false;

    void set_UnitData(const UnitData& data);
    void set_UnitData(const UnitData& data, Callback callback);
    // Reads the player's record of its unit again (level and bonus abilities change in the unit screens).
    void refreshUnitData();
    void set_CheckSelect(bool selected);
    void TouchBtnObj();
    void TouchBtnInfo();

  private:
    engine::NodeHandle m_Node;
    eUnitName m_eUnitName = eUnitName::NONE;
    const UnitTableData* m_pTableData = nullptr;
    Callback m_UnitDel;
};

// One owned battle skill in the army screen's list: icon, level, name, what it does, a check mark while
// it is selected, and an upgrade button.
class SkillListIcon {
  public:
    using Callback = std::function<void(SkillListIcon&)>;
    explicit SkillListIcon(engine::Node& node);

    engine::Node* m_Trans() const { return m_Node.Get(); }
    eSkillName skillName() const { return m_eSkillName; }
    bool m_bIsSelect = false;

    void set_SkillData(const SkillData& data);
    void set_SkillData(const SkillData& data, Callback callback);
    void set_CheckSelect(bool selected);
    void TouchBtnObj();
    void TouchBtnUpgrade();

  private:
    engine::NodeHandle m_Node;
    eSkillName m_eSkillName = eSkillName::NONE;
    const SkillTableData* m_pTableData = nullptr;
    Callback m_SkillDel;
};

// The army screen (ARMYUNITINFOUI): the unit tab lists every owned unit above the six party slots, the
// skill tab every owned skill above the two skill slots. Tapping a list entry adds it to the first
// empty slot or takes it out again; tapping a filled slot takes its entry out. Every change is stored
// at once (UserMain::set_PartyInfo / set_SkillInfo), so the screen can be left any way.
//
// Script paths: ARMYUNITINFOUI/Panel/m_TabList/m_Btns_Tab0 (units) and .../m_Btns_Tab1 (skills);
// the list entries ARMYUNITINFOUI/Panel/ListBox/m_Contents0/<UNIT> and .../m_Contents1/<SKILL>, named
// by the unit or skill kind, with the paging arrows ARMYUNITINFOUI/Panel/ListBox/m_btnPrev and m_btnNext
// (an entry is active only on its page); the slots ARMYUNITINFOUI/Panel/m_BattleSettingObjs0/PartySlot0..5
// and .../m_BattleSettingObjs1/SkillSlot0..1; OK is ARMYUNITINFOUI/Panel/m_Btn_Ok.
class ArmyUnitInfoUI : public UIBase {
  public:
    static constexpr int kPartySlots = 6;
    static constexpr int kSkillSlots = 2;
    static constexpr const char* kIconPath = "UI/Unit/{0}";
    // The list grids: columns, rows (one page) and the pitch of an entry.
    static constexpr int kUnitColumns = 7;
    static constexpr int kUnitRows = 2;
    static constexpr int kSkillColumns = 2;
    static constexpr int kSkillRows = 2;

    eBattleSettingType m_eBattleSettingType = eBattleSettingType::UNIT;
    std::array<entryui::UnitIconObj, kPartySlots> m_partyUniticonList;
    std::array<entryui::SkillIconObj, kSkillSlots> m_selectedSkillIconList;
    std::vector<eUnitName> m_UnitDataList;
    std::vector<std::unique_ptr<UnitListIcon>> m_UnitIconList;
    std::vector<eSkillName> m_SkillDataList;
    std::vector<std::unique_ptr<SkillListIcon>> m_SkillIconList;

    const std::array<eUnitName, kPartySlots>& partyUnitList() const { return m_PartyList; }
    const std::array<eSkillName, kSkillSlots>& selectedSkillList() const { return m_SelectedSkillList; }
    int Page() const { return m_nPage; }
    int PageCount() const;

    void BringIn() override;
    void set_BattleSettingType(eBattleSettingType type);
    void TouchBtnTab(eBattleSettingType type);
    void TouchBtnOk();
    void TouchBtnClose();
    void TouchBtnPage(int step);

    void InvenUnitIcon_ClickDel(UnitListIcon& icon);
    void InvenSkillIcon_ClickDel(SkillListIcon& icon);
    void TouchReleaseEmptyUnitSlot(int index);
    void TouchReleaseEmptySkillSlot(int index);
    void setSwitchingUI(int index);
    void setSwitchingSkillUI(int index);

  private:
    void FirstBringIn();
    void LayoutTabs();
    void BuildUnitList();
    void set_PartyInfo();
    void refreshPartyInfo();
    void BuildSkillList();
    void set_SkillInfo();
    void refreshSkillInfo();
    void RefreshUnitChecks();
    void RefreshSkillChecks();
    // Places the open tab's entries on the grid and shows only those of the current page.
    void LayoutList();
    // Plays the refusal sound and says why in a toast.
    void Refuse(std::string why) const;

    std::array<eUnitName, kPartySlots> m_PartyList{};
    std::array<eSkillName, kSkillSlots> m_SelectedSkillList{};
    std::array<TabBtnCont, 2> m_Btns_Tab;
    engine::NodeHandle m_TabList;
    std::array<engine::NodeHandle, 2> m_Contents;
    std::array<engine::NodeHandle, 2> m_BattleSettingObjs;
    int m_nPage = 0;
};
