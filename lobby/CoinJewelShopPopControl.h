#pragma once
#include <memory>

#include "shell/ui/PopupControl.h"

// COINJEWELSHOPPOP: what a row of the coin and jewel shop gave (a purchase or a watched advert): the
// currency's pile, the amount and the bonus. Its data carries the row (PopupData::m_pShopData).
class CoinJewelShopPopControl : public PopupControl {
  public:
    void initPopUp(std::shared_ptr<PopupData> data) override;
};
