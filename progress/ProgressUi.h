#pragma once
#include "data/CoinJewelShopTableData.h"
#include "data/Enums.h"

struct UnitData;
struct SkillData;

// What the player's record asks of the screens: the popups its rules open and the bars it refreshes.
// The shell registers its implementation with UserMain::setUi; without one the requests are only
// logged. Requests made inside an operation arrive after the operation has been stored, never for a
// change that was undone.
class ProgressUi {
  public:
    virtual ~ProgressUi() = default;

    // The affordability check refused: the shop-item popup in its not-enough-currency form.
    virtual void ShowNotEnoughPoint(ePointType type) = 0;
    // A unit or skill bought for the first time (level 1): the shop-item popup announcing it.
    virtual void ShowNewUnit(const UnitData& unit) = 0;
    virtual void ShowNewSkill(const SkillData& skill) = 0;
    // A watched rewarded advert paid out: the coin and jewel shop popup showing its row.
    virtual void ShowRewardAdPoint(const CoinJewelShopTableData& row) = 0;
    // The owned units changed: the top and bottom bars rewrite their texts, unless the title screen is
    // showing (the shell knows which screen is up).
    virtual void UpdateTopBotText() = 0;
    // A balance changed: the top bar shows the new balances.
    virtual void UpdatePlayerInfo() = 0;
};
