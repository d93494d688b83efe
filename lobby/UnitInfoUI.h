#pragma once
#include <any>
#include <array>
#include <optional>

#include "data/Enums.h"
#include "engine/scene/NodeHandle.h"
#include "progress/GoodsPrice.h"
#include "progress/UnitData.h"
#include "shell/ui/UIBase.h"

// One bonus slot shown on the unit information screen: the ability's icon and value (or the level the
// slot opens at) and its padlock.
class BonusAbilityObj {
  public:
    static constexpr const char* m_sLockIconName = "CommonIcon_50";
    static constexpr const char* m_sUnlockIconName = "CommonIcon_51";

    BonusAbilityObj() = default;
    explicit BonusAbilityObj(engine::Node& node);
    engine::Node* Node() const { return m_Node.Get(); }
    bool m_bLock = false;

    void set_BonusAbilityObj(int slot, eBonusAbility ability, bool lock);
    // The short value of an ability: its amount and unit, as the slot shows it.
    static std::string ValueText(eBonusAbility ability);

  private:
    engine::NodeHandle m_Node;
};

// The unit information screen (UNITINFOUI) for GameData.UnitUIName: the unit now and at its next level
// (a level-0 preview of one not owned), its own skill, its three bonus slots, and the purchase of the next
// level. From level 10 the slots can be redrawn, locked and managed in the bonus ability popup.
//
// Script paths: UNITINFOUI/Panel/Info/m_btnBuy, UNITINFOUI/Panel/Bonus/m_btnDraw, .../m_btnOpenBuyPop,
// .../m_btnRate, the padlocks UNITINFOUI/Panel/Bonus/Slots/m_BonusAbilityObj0..2/m_btnLock,
// UNITINFOUI/Panel/m_btnClose.
class UnitInfoUI : public UIBase {
  public:
    enum class DrawAniState { NONE = 0, EffStart = 1, EffEnd = 2 };

    UnitData m_pUnitData;
    std::optional<UnitData> m_pNextUnitData;
    std::optional<GoodsPrice> m_Price;
    bool m_bBuyActive = false;
    bool m_bBonusChangeActive = false;
    DrawAniState m_eDrawState = DrawAniState::NONE;
    std::array<BonusAbilityObj, UnitData::BONUS_SLOT_NUM> m_BonusAbilityObjs;

    bool Owned() const;

    void BringIn() override;
    void setUnitInfo();
    void setBonusAbilityInfo();
    void TouchBtnBuy();
    void TouchBtnLock(int slot);
    void TouchBtnOpenBuyPop();
    void TouchBtnDrawBonus();
    // The confirmation of a draw: the same draw and payment on YES, without the button's sounds.
    void ResultPopupDraw(PopResult result, const std::any& parameter);
    void TouchBtnBonusAbilitiesRate();
    void TouchBtnClose();

  private:
    void FirstBringIn();
    void ReadRecord();
    bool Draw();
};
