#pragma once
#include <array>
#include <optional>

#include "engine/core/Math.h"
#include "engine/scene/NodeHandle.h"
#include "progress/GoodsPrice.h"
#include "progress/SkillData.h"
#include "shell/ui/UIBase.h"

// One panel of the skill information screen: the skill's icon, name, level and description at a level.
class SkillInfoItem {
  public:
    SkillInfoItem() = default;
    explicit SkillInfoItem(engine::Node& node);
    engine::Node* Node() const { return m_Node.Get(); }
    int shownLevel() const { return m_nLevel; }
    void set_SkillData(const SkillData& data, engine::Vec3 position);

  private:
    engine::NodeHandle m_Node;
    int m_nLevel = 0;
};

// The skill information screen (SKILLINFOUI) for GameData.SkillUIName: the skill now beside its next
// level (only the next for one not owned, only the current at the top level, centred) and the purchase.
//
// Script paths: SKILLINFOUI/Panel/m_btnBuy, SKILLINFOUI/Panel/m_btnClose; the panels
// SKILLINFOUI/Panel/Items/m_Item0 and m_Item1.
class SkillInfoUI : public UIBase {
  public:
    static constexpr engine::Vec3 kLeft{-175.0f, 37.0f, 0.0f};
    static constexpr engine::Vec3 kRight{165.0f, 37.0f, 0.0f};
    static constexpr engine::Vec3 kCentre{0.0f, 37.0f, 0.0f};

    SkillData m_pSkillData;
    std::optional<SkillData> m_pNextSkillData;
    std::optional<GoodsPrice> m_Price;
    bool m_bBuyActive = false;
    std::array<SkillInfoItem, 2> m_Items;

    void BringIn() override;
    void setSkillInfo();
    void TouchBtnBuy();
    void TouchBtnClose();

  private:
    void FirstBringIn();
};
