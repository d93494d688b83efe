#pragma once
#include "progress/ProgressUi.h"

// The lobby's answer to the player's record: its refusals and announcements become popups and its
// changes refresh the bars. Attached with UserMain::setUi each time the record is read.
// A lack of currency and a first unit or skill are told in the shop-item popup (SHOPLISTITEMPOP), the
// jewels of a watched advert in the coin and jewel popup (COINJEWELSHOPPOP).
class LobbyProgressUi final : public ProgressUi {
  public:
    static LobbyProgressUi& Instance();

    // Not enough coins or jewels: says so and offers the coin and jewel shop (CASHSHOPUI) on the right
    // tab; works in a battle too (the continue offer of the lose screen).
    void ShowNotEnoughPoint(ePointType type) override;
    void ShowNewUnit(const UnitData& unit) override;
    void ShowNewSkill(const SkillData& skill) override;
    void ShowRewardAdPoint(const CoinJewelShopTableData& row) override;
    void UpdateTopBotText() override;
    void UpdatePlayerInfo() override;

    // The not-enough popup's YES: the shop screen on the currency's tab, every popup closed.
    static void OpenCashShop(ePointType type);
};
