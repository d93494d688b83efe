// The coin and jewel shop's purchase in the player's record: jewels paid and the row's amount, bonus and
// bonus unit granted together, or nothing at all.
#include <gtest/gtest.h>

#include "data/CoinJewelShopTableData.h"
#include "engine/storage/StoreError.h"
#include "progress/UserMain.h"
#include "tests/progress/ProgressFixture.h"

namespace {

using lhtest::Json;

class CashShopPurchaseTest : public lhtest::ProgressTest {
  protected:
    UserMain& User() { return UserMain::Instance(); }
    static CoinJewelShopTableData Row(int price, int amount, int bonus, eUnitName product = eUnitName::NONE) {
        CoinJewelShopTableData row;
        row.m_nIndex = 90;
        row.m_eShopType = eCashShopType::COINSHOP;
        row.m_sItemName = "coin_test";
        row.m_eAcquireType = ePointType::COIN;
        row.m_nAcquireAmount = amount;
        row.m_nBonusAmount = bonus;
        row.m_eBonusProduct = product;
        row.m_ePaymentType = ePaymentType::JEWEL;
        row.m_nPriceJewel = price;
        return row;
    }
};

TEST_F(CashShopPurchaseTest, PaysAndGrantsAmountPlusBonus) {
    struct Case {
        int jewels, price, amount, bonus;
        bool bought;
        std::int64_t jewelsAfter, coinsAfter;
    };
    // The new player holds 200 coins; a negative bonus means none.
    for (const Case& c : {Case{300, 250, 5000, 500, true, 50, 5700}, Case{50, 50, 1000, -1, true, 0, 1200},
                          Case{249, 250, 5000, 500, false, 249, 200}}) {
        SCOPED_TRACE(c.price);
        if (!User().hasStore()) StartUp();
        User().updateUserGoods(ePointType::JEWEL, c.jewels - User().playerPoint(ePointType::JEWEL));
        User().updateUserGoods(ePointType::COIN, 200 - User().playerPoint(ePointType::COIN));
        ui.events.clear();
        EXPECT_EQ(User().buyCashShopItem(Row(c.price, c.amount, c.bonus)), c.bought);
        EXPECT_EQ(User().playerPoint(ePointType::JEWEL), c.jewelsAfter);
        EXPECT_EQ(User().playerPoint(ePointType::COIN), c.coinsAfter);
        EXPECT_EQ(ui.Popups(),
                  c.bought ? std::vector<std::string>{} : std::vector<std::string>{"NotEnough JEWEL"});
        // What is stored is what is shown.
        EXPECT_EQ(Deciphered(store, "UserGoods"),
                  Json({{"MoneyList", {{"1", c.jewelsAfter}, {"2", c.coinsAfter}}}}).dump());
    }
}

TEST_F(CashShopPurchaseTest, AdvertRowsAreNotSoldForJewels) {
    StartUp();
    User().updateUserGoods(ePointType::JEWEL, 500);
    CoinJewelShopTableData advert = Row(0, 10, -1);
    advert.m_ePaymentType = ePaymentType::ADS;
    EXPECT_FALSE(User().buyCashShopItem(advert));
    EXPECT_EQ(User().playerPoint(ePointType::JEWEL), 500);
    EXPECT_EQ(User().playerPoint(ePointType::COIN), 200);
}

// A row with a bonus unit writes the balances and the unit list; when the second write fails, the jewels
// are not gone and nothing was granted.
TEST_F(CashShopPurchaseTest, AFailedWriteLeavesTheJewelsAndGrantsNothing) {
    lhtest::FailingStore failing;
    StartUp(failing);
    User().updateUserGoods(ePointType::JEWEL, 500);
    const Json before = User().get_AllGameData();
    failing.failKey = "UnitList";
    EXPECT_THROW(User().buyCashShopItem(Row(250, 5000, 500, eUnitName::KNIGHT)), engine::StoreError);
    EXPECT_EQ(User().get_AllGameData(), before);
    EXPECT_EQ(User().playerPoint(ePointType::JEWEL), 500);
    EXPECT_FALSE(User().haveUnit(eUnitName::KNIGHT));

    failing.failKey.clear();
    ASSERT_TRUE(User().buyCashShopItem(Row(250, 5000, 500, eUnitName::KNIGHT)));
    EXPECT_EQ(User().playerPoint(ePointType::JEWEL), 250);
    EXPECT_EQ(User().playerPoint(ePointType::COIN), 5700);
    ASSERT_TRUE(User().haveUnit(eUnitName::KNIGHT));
    EXPECT_EQ(User().get_UnitData(eUnitName::KNIGHT)->level(), 1);
}

}  // namespace
