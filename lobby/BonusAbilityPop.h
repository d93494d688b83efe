#pragma once
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "data/Enums.h"
#include "engine/scene/NodeHandle.h"
#include "progress/UnitData.h"
#include "shell/ui/PopupControl.h"
#include "shell/ui/UIBase.h"

struct BonusAbilityTableData;

// One entry of the bonus ability screens: in the unit popup a slot with its ability, its redraw button
// (for jewels) and its padlock; in the rates list an ability with its drop rate.
class BonusAbilityIcon {
  public:
    using SlotCallback = std::function<void(int slot)>;
    static constexpr const char* m_sLockIconName = "CommonIcon_50";
    static constexpr const char* m_sUnlockIconName = "CommonIcon_51";

    explicit BonusAbilityIcon(engine::Node& node);
    engine::Node* Node() const { return m_Node.Get(); }

    const BonusAbilityTableData* m_pTableData = nullptr;
    int m_nAbilityIndex = 0;
    bool m_bLock = false;
    bool m_bChangeActive = false;
    bool m_bChangeLockActive = false;

    // A rates-list entry: the ability's icon, description and drop rate.
    void setIcon(eBonusAbility ability);
    // A slot of the unit popup, with the popup's redraw and lock callbacks.
    void setDrawBtn(int slot, eBonusAbility ability, bool lock, SlotCallback redraw, SlotCallback lockToggle);
    // Refreshes the slot after a change.
    void setDrawBtn_2(int slot, eBonusAbility ability, bool lock);
    void TouchBtnChange();
    void TouchBtnLock();

  private:
    engine::NodeHandle m_Node;
    SlotCallback m_abilityDel;
    SlotCallback m_abilityDel2;
};

// The drop rates of all twenty abilities, one entry each, made under `content` in a grid.
std::vector<std::unique_ptr<BonusAbilityIcon>> MakeBonusAbilityRates(engine::Node& content);

// BONUSABILITYPOP: the three slots of one owned unit; an unlocked filled slot can be redrawn for
// DRAW_POINT_NUM jewels, a filled slot locked or unlocked. Every change is stored at once.
class BonusAbilityPopControl : public PopupControl {
  public:
    eUnitName unitName() const { return m_pUnitData ? m_pUnitData->m_eUnitName : eUnitName::NONE; }
    std::shared_ptr<UnitData> m_pUnitData;
    std::vector<std::unique_ptr<BonusAbilityIcon>> iconArr;

    void initPopUp(std::shared_ptr<PopupData> data) override;
    void Redraw(int slot);
    void ToggleLock(int slot);
    void TouchBtnRates();

  protected:
    void Awake() override;

  private:
    void Reread();
};

// BONUSABILITIESRATESPOP: the drop rates as a popup.
class BonusAbilitiesPopControl : public PopupControl {
  public:
    std::vector<std::unique_ptr<BonusAbilityIcon>> m_List;
    void initPopUp(std::shared_ptr<PopupData> data) override;
};

// BONUSABILITIESUI: the drop rates as a screen (from the unit information screen).
class BonusAbilitiesRateUI : public UIBase {
  public:
    std::vector<std::unique_ptr<BonusAbilityIcon>> m_List;
    void BringIn() override;
    void TouchBtnRelease();
};
