#pragma once
#include <memory>
#include <vector>

#include "data/Enums.h"
#include "engine/scene/NodeHandle.h"
#include "lobby/ArmyUnitInfoUI.h"
#include "shell/ui/UIBase.h"

struct CoinJewelShopTableData;

// One row of the coin and jewel shop: the pile, the amount and its bonus, and the button paying it
// (jewels, or a rewarded advert).
class CashShopListItem {
  public:
    CashShopListItem(engine::Node& node, const CoinJewelShopTableData& row);
    engine::Node* Node() const { return m_Node.Get(); }
    const CoinJewelShopTableData& row() const { return *m_pRow; }
    // A jewel row asks first (shop text 8); an advert row asks the advertising layer.
    void TouchBtnBuy();
    // The pile picture of a row: coin piles grow with the amount; jewels have their own.
    static const char* PileSprite(const CoinJewelShopTableData& row);

  private:
    engine::NodeHandle m_Node;
    const CoinJewelShopTableData* m_pRow;
};

// The coin and jewel shop (CASHSHOPUI): the rows of the shop table of the tab GameData.CashShopType names
// (eCashShopType), in their display order, on two tabs. Bought again from the top bar while it is open,
// it is brought in again on the asked tab rather than stacked.
//
// Script paths: CASHSHOPUI/Panel/m_TabList/m_Btns_Tab0 (jewels), ..Tab1 (coins), the rows
// CASHSHOPUI/Panel/ListBox/m_Contents/{itemName}/m_btnBuy.
class CashShopUI : public UIBase {
  public:
    eCashShopType m_eShopType = eCashShopType::COINSHOP;
    std::vector<std::unique_ptr<CashShopListItem>> m_ItemList;

    CashShopListItem* FindItem(std::string_view itemName) const;

    void BringIn() override;
    void set_ShopType(eCashShopType type);
    void TouchBtnTab(eCashShopType type);
    void TouchBtnClose();

    // The confirmed purchase of a jewel row: paid and granted together, then shown (COINJEWELSHOPPOP).
    static bool Purchase(const CoinJewelShopTableData& row);
    // The advert row: the advert manager shows a rewarded video (the record pays and shows the jewels) or
    // the network notice; without the manager, a registered ResultRewardAd layer, else the notice.
    static void WatchAdvert();
    // The top bar's coin or jewel button (and the shop's own tabs): the shop on that tab, brought in
    // again when it is already the screen on top.
    static void Open(eCashShopType type);

  private:
    void FirstBringIn();
    std::array<TabBtnCont, 2> m_TabBtns;
};
