#pragma once
#include <array>
#include <optional>

#include "data/Enums.h"
#include "engine/core/Math.h"
#include "engine/scene/NodeHandle.h"
#include "progress/BaseData.h"
#include "progress/RechargeData.h"
#include "shell/ui/UIBase.h"

// One panel of the upgrade screen: the base (its picture at that level and hit points) or the recharge
// level.
class ETCInfoItem {
  public:
    ETCInfoItem() = default;
    explicit ETCInfoItem(engine::Node& node);
    engine::Node* Node() const { return m_Node.Get(); }
    void set_BaseData(const BaseData& data, engine::Vec3 position);
    void set_RechargeData(const RechargeData& data, engine::Vec3 position);

  private:
    engine::NodeHandle m_Node;
};

// The base and recharge upgrade screen (ETCINFOUI): the current level beside the next one and the
// purchase of the next; at the top level only the current one, centred, and "MAX".
//
// Script paths: ETCINFOUI/Panel/m_btnBuy, ETCINFOUI/Panel/m_btnClose, the panels
// ETCINFOUI/Panel/Items/m_Item0 (current) and m_Item1 (next).
class ETCInfoUI : public UIBase {
  public:
    static constexpr engine::Vec3 m_lPos{-175.0f, 37.0f, 0.0f};
    static constexpr engine::Vec3 m_rPos{165.0f, 37.0f, 0.0f};
    static constexpr engine::Vec3 m_zeroBase{0.0f, 37.0f, 0.0f};

    eEtcType etcType = eEtcType::BASE;
    std::optional<BaseData> m_pBaseData, sendBaseData;
    std::optional<RechargeData> m_pRechargeData, sendRechargeData;
    std::array<ETCInfoItem, 2> m_aEtcList;
    bool bBuyAcitve = false;
    ePointType m_ePointType = ePointType::NONE;
    std::int64_t m_nGoodsCount = 0;

    void BringIn() override;
    void set_EtcType(eEtcType type);
    void refreshEtcUI();
    void TouchBtnBuy();
    void TouchBtnClose();

  private:
    void set_BuyBtn(bool hasNext, ePointType type, std::int64_t amount);
};
