#include "lobby/CashShopUI.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "data/CoinJewelShopTableData.h"
#include "data/DefineClass.h"
#include "engine/ui/Text.h"
#include "lobby/CoinJewelShopPopControl.h"
#include "lobby/LobbyProgressUi.h"
#include "lobby/ResultRewardAd.h"
#include "lobby/StageInfoIcons.h"
#include "tests/lobby/EntryResultFixture.h"

namespace entrytest {
namespace {

using Kind = eUI_InfoType;

// An advertising layer that pays out at once, or is not ready.
struct FakeAds : ResultRewardAd {
    bool ready = true;
    std::vector<RewardType> shown;
    bool IsRewardedReady() const override { return ready; }
    void ShowRewarded(RewardType type, std::function<void()> onRewarded) override {
        shown.push_back(type);
        onRewarded();
    }
};

class CashShopTest : public EntryResultTest {
  protected:
    void SetUp() override {
        EntryResultTest::SetUp();
        WriteTemplate(UIManager::m_UIObjectArr[static_cast<std::size_t>(EnumToInt(Kind::LOBBY_MENU))]);
    }
    CashShopUI& Open(eCashShopType type) {
        ui().newUIMenu(eUI_Type::MENUUI, Kind::LOBBY_MENU);
        CashShopUI::Open(type);
        auto* screen = dynamic_cast<CashShopUI*>(ui().NowUiBase());
        EXPECT_NE(screen, nullptr);
        return *screen;
    }
    static std::string TextAt(const engine::Node& root, std::string_view path) {
        const engine::Text* text = entryui::TextAt(root, path);
        return text ? text->GetText() : "<no text at " + std::string(path) + ">";
    }
    // The balances as stored: {"1": jewels, "2": coins}.
    Json StoredMoney() {
        return Json::parse(UserMain::Instance().aesStorage().GetString("UserGoods"))["MoneyList"];
    }
    std::int64_t Coins() { return UserMain::Instance().playerPoint(ePointType::COIN); }
    std::int64_t Jewels() { return UserMain::Instance().playerPoint(ePointType::JEWEL); }
};

TEST_F(CashShopTest, EachTabListsItsRowsInDisplayOrder) {
    Player({{"jewels", 0}});
    CashShopUI& shop = Open(eCashShopType::COINSHOP);
    std::vector<std::string> names;
    for (const auto& item : shop.m_ItemList) names.push_back(item->row().m_sItemName);
    EXPECT_EQ(names, (std::vector<std::string>{"coin_1000", "coin_5000", "coin_10000", "coin_20000"}));
    EXPECT_EQ(ChildNames(shop.Owner().Find("Panel/ListBox/m_Contents")), names);
    engine::Node& list = *shop.Owner().Find("Panel/ListBox/m_Contents");
    EXPECT_EQ(TextAt(list, "coin_5000/m_tBonus"), "+500 Bonus");
    EXPECT_EQ(TextAt(list, "coin_5000/m_btnBuy/m_tPrice"), "250");
    EXPECT_FALSE(Shown(list, "coin_1000/m_tBonus"));

    shop.TouchBtnTab(eCashShopType::JEWELSHOP);
    ASSERT_EQ(shop.m_ItemList.size(), 1u);
    EXPECT_EQ(shop.m_ItemList[0]->row().m_sItemName, "jewel_20_ads");
    EXPECT_EQ(GameData::Instance().CashShopType, EnumToInt(eCashShopType::JEWELSHOP));
}

// A coin row asks first; YES pays its jewels and grants its coins and bonus together, stored, and shows
// what came in. Without the jewels nothing changes and the shortfall popup opens.
TEST_F(CashShopTest, CoinPurchaseIsConfirmedPaidAndGrantedInOneStep) {
    Player({{"jewels", 300}, {"coins", 40}});
    CashShopUI& shop = Open(eCashShopType::COINSHOP);
    shop.FindItem("coin_5000")->TouchBtnBuy();
    ASSERT_EQ(PopUpManager::Instance().PopNum(), 1);
    EXPECT_EQ(PopUpManager::Instance().getLastPopUp()->GetPopupData()->m_sInfoText,
              "Buy 5,500 Coins for 250 Jewels?");
    EXPECT_EQ(Coins(), 40);
    PopUpManager::Instance().getLastPopUp()->TouchYesButton();
    EXPECT_EQ(Jewels(), 50);
    EXPECT_EQ(Coins(), 40 + 5000 + 500);
    ASSERT_EQ(PopUpManager::Instance().PopNum(), 1);
    PopupControl* received = PopUpManager::Instance().getLastPopUp();
    EXPECT_EQ(received->popupID(), PopUpUI::COINJEWELSHOPPOP);
    EXPECT_EQ(TextAt(received->Owner(), "Panel/m_tAmount"), "+5,000");
    EXPECT_EQ(TextAt(received->Owner(), "Panel/m_tBonus"), "+500 Bonus");
    EXPECT_EQ(StoredMoney(), Json({{"1", 50}, {"2", 5540}}));

    received->TouchOkButton();
    rec.sounds.clear();
    shop.FindItem("coin_1000")->TouchBtnBuy();
    PopUpManager::Instance().getLastPopUp()->TouchYesButton();
    EXPECT_EQ(Jewels(), 0);
    shop.FindItem("coin_1000")->TouchBtnBuy();
    PopUpManager::Instance().getLastPopUp()->TouchYesButton();
    EXPECT_EQ(Jewels(), 0);
    EXPECT_EQ(Coins(), 6540);
    ASSERT_EQ(PopUpManager::Instance().PopNum(), 2) << "the received popup, then the shortfall";
    EXPECT_EQ(TopPopupTitle(), "Not Enough Jewels");
}

// The advert row goes through the advertising layer: a watched advert pays its jewels and shows them;
// without a layer ready the player is told there is no connection, and nothing is paid.
TEST_F(CashShopTest, AdvertRowAsksTheAdvertisingLayer) {
    Player({{"jewels", 5}});
    CashShopUI& shop = Open(eCashShopType::JEWELSHOP);
    shop.FindItem("jewel_20_ads")->TouchBtnBuy();
    ASSERT_EQ(PopUpManager::Instance().PopNum(), 1);
    EXPECT_EQ(TopPopupTitle(), TextData::Instance().ExText(4));
    EXPECT_EQ(Jewels(), 5);
    PopUpManager::Instance().releaseAllPopUp();

    auto ads = std::make_shared<FakeAds>();
    ResultRewardAd::Source() = ads;
    shop.FindItem("jewel_20_ads")->TouchBtnBuy();
    EXPECT_EQ(ads->shown, std::vector<RewardType>{RewardType::GetDia});
    EXPECT_EQ(Jewels(), 5 + DefineClass::REWARD_ADS_JEWELS_NUM);
    ASSERT_EQ(PopUpManager::Instance().PopNum(), 1);
    EXPECT_EQ(PopUpManager::Instance().getLastPopUp()->popupID(), PopUpUI::COINJEWELSHOPPOP);
    EXPECT_EQ(TextAt(PopUpManager::Instance().getLastPopUp()->Owner(), "Panel/m_tAmount"), "+10");

    PopUpManager::Instance().releaseAllPopUp();
    ads->ready = false;
    shop.FindItem("jewel_20_ads")->TouchBtnBuy();
    EXPECT_EQ(ads->shown.size(), 1u);
    EXPECT_EQ(TopPopupTitle(), TextData::Instance().ExText(4));
}

// The top bar's coin button while the coin and jewel shop is up brings it in again on that tab; there
// is never a second one, and closing it returns to the screen below.
TEST_F(CashShopTest, OpeningTheShopTwiceDoesNotStackIt) {
    Player(Json::object());
    CashShopUI& shop = Open(eCashShopType::JEWELSHOP);
    EXPECT_EQ(shop.m_eShopType, eCashShopType::JEWELSHOP);
    CashShopUI::Open(eCashShopType::COINSHOP);
    EXPECT_EQ(ui().NowUiBase(), &shop);
    EXPECT_EQ(shop.m_eShopType, eCashShopType::COINSHOP);
    EXPECT_EQ(std::count(ui().History().begin(), ui().History().end(), Kind::CASHSHOPUI), 1);
    EXPECT_EQ(ui().GetBaseListCount(), 2);
    // The not-enough popup's way in behaves the same.
    LobbyProgressUi::OpenCashShop(ePointType::JEWEL);
    EXPECT_EQ(std::count(ui().History().begin(), ui().History().end(), Kind::CASHSHOPUI), 1);
    EXPECT_EQ(shop.m_eShopType, eCashShopType::JEWELSHOP);
    shop.TouchBtnClose();
    EXPECT_EQ(Top(), Kind::LOBBY_MENU);
}

}  // namespace
}  // namespace entrytest
