/*
 * Drives the lobby's top bar inside an opened lobby: gift box, balances, layouts, shop, back,
 * advert and game service buttons, and effect scaling. A test sets up the record or a screen
 * template where it needs one, opens the lobby, then moves the fixture's clock, runs frames or
 * presses buttons by scene path. Results are read from the bar, the popup stack, the UI history
 * and the recorded sounds. Much of that state sits in singletons, so popups and sounds are cleared
 * between steps. A second fixture adds the local game service, with which the buttons sign in and
 * open screens instead of a notice.
 */
#include "lobby/TopUIControl.h"

#include <gtest/gtest.h>

#include <chrono>

#include "data/GameData.h"
#include "data/TextData.h"
#include "engine/platform/Platform.h"
#include "engine/render/Screen.h"
#include "engine/scene/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "lobby/GameServiceScreen.h"
#include "lobby/LobbyBars.h"
#include "lobby/LobbyGameService.h"
#include "lobby/LobbyServices.h"
#include "lobby/UIEffectControl.h"
#include "progress/PlatformServices.h"
#include "progress/TimeManager.h"
#include "progress/UserMain.h"
#include "services/LocalGameCenter.h"
#include "services/LocalProfile.h"
#include "services/PlatformPlugInAndroid.h"
#include "services/ThirdPartyManager.h"
#include "shell/ui/NormalPopControl.h"
#include "shell/ui/PopUpManager.h"
#include "shell/ui/UIManager.h"
#include "tests/lobby/LobbyFixture.h"

namespace lobbytest {
namespace {

class TopUIControlTest : public LobbyTest {
  protected:
    // EXPECT instead of ASSERT because gtest's fatal assertions return without a value, so they
    // cannot be used in a function that returns a reference.
    TopUIControl& Top() {
        TopUIControl* top = LobbyBars::Top();
        EXPECT_NE(top, nullptr);
        return *top;
    }
    static std::int64_t Points(ePointType type) { return UserMain::Instance().playerPoint(type); }
    // The cast gives null both for an empty stack and for a popup of another class, so callers
    // assert on the pointer before reading its title or text.
    static NormalPopControl* TopNotice() {
        return dynamic_cast<NormalPopControl*>(PopUpManager::Instance().getLastPopUp());
    }
};

// The draws are the two ends of each band: 0 to 5 gives 30 jewels, 6 to 20 gives 10 jewels, 21 to
// 40 gives 1200 coins and 41 to 99 gives 500 coins. A boundary moved by one changes the gift of
// one of these numbers.
TEST_F(TopUIControlTest, TheGiftTableSplitsTheDrawAtItsBoundaries) {
    struct Case {
        int r;
        ePointType currency;
        int amount;
    };
    const Case cases[] = {{0, ePointType::JEWEL, 30},   {5, ePointType::JEWEL, 30},
                          {6, ePointType::JEWEL, 10},   {20, ePointType::JEWEL, 10},
                          {21, ePointType::COIN, 1200}, {40, ePointType::COIN, 1200},
                          {41, ePointType::COIN, 500},  {99, ePointType::COIN, 500}};
    OpenLobby();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.r);
        EXPECT_EQ(TopUIControl::GiftForDraw(c.r).currency, c.currency);
        EXPECT_EQ(TopUIControl::GiftForDraw(c.r).amount, c.amount);
        // The same through the box itself: open it, take the gift, see the balance.
        now = now.AddDays(2);
        // A claim closes the box for a day, so two days pass before each round; the frames then
        // let the bar notice the new time and set m_bGiftBoxActive.
        Frames(31);
        TopUIControl& top = Top();
        ASSERT_TRUE(top.m_bGiftBoxActive);
        const std::int64_t before = Points(c.currency);
        // Replacing the draw makes the tap predictable: with 21, for instance, the coin balance
        // must rise by exactly 1200.
        top.m_DrawGift = [&c] { return c.r; };
        top.TouchBtnGiftBox();
        EXPECT_EQ(Points(c.currency), before + c.amount);
        ASSERT_NE(TopNotice(), nullptr);
        EXPECT_EQ(TopNotice()->m_tTitleName.Get()->GetText(), "Gift Box");
        // Only the number is searched for, so the wording around the amount may change without
        // breaking the test.
        EXPECT_NE(TopNotice()->m_tInfo.Get()->GetText().find(std::to_string(c.amount)), std::string::npos);
        // Without this the next round could find the old notice and pass on it.
        PopUpManager::Instance().releaseAllPopUp();
    }
}

// Follows one full cycle of the box: open, claimed, counting down, refusing a tap, and open again
// a day later. Label, tint and m_bGiftBoxActive are checked together, since the player sees the
// first two and the tap depends on the state.
TEST_F(TopUIControlTest, AfterAClaimTheBoxCountsDownADayAndRefusesUntilThen) {
    OpenLobby();
    TopUIControl& top = Top();
    // The first read stores now (the box shows 00:00:00); once that moment has passed the box is open.
    now = now.AddSeconds(1);
    Frames(31);
    ASSERT_TRUE(top.m_bGiftBoxActive);
    EXPECT_EQ(top.m_tGiftBox.Get()->GetText(), "Gift Box");
    EXPECT_EQ(top.m_iGiftBox.Get()->GetColor().r, 1.0f);

    // 50 lies in the 41 to 99 band, hence the 500 coins expected below.
    top.m_DrawGift = [] { return 50; };
    const std::int64_t coins = Points(ePointType::COIN);
    top.TouchBtnGiftBox();
    EXPECT_EQ(Points(ePointType::COIN), coins + 500);
    PopUpManager::Instance().releaseAllPopUp();
    // Three seconds into a wait of 24 hours the label should read about 23:59:57. Comparing only
    // the first six characters leaves the seconds free.
    now = now.AddSeconds(3);
    Frames(31);
    EXPECT_FALSE(top.m_bGiftBoxActive);
    const std::string shown = top.m_tGiftBox.Get()->GetText();
    EXPECT_EQ(shown.substr(0, 6), "23:59:") << shown;
    EXPECT_FLOAT_EQ(top.m_iGiftBox.Get()->GetColor().r, 0.5f);

    // A tap while it counts: only the refusal, nothing granted.
    TakeSounds();
    top.TouchBtnGiftBox();
    EXPECT_EQ(TakeSounds(), std::vector<eSound>{eSound::Common_button_cannot});
    EXPECT_EQ(Points(ePointType::COIN), coins + 500);
    EXPECT_EQ(PopUpManager::Instance().PopNum(), 0);

    // Together with the three seconds already passed this is more than the full day, so the
    // countdown is over.
    now = now.AddDays(1);
    Frames(31);
    EXPECT_TRUE(top.m_bGiftBoxActive);
    EXPECT_EQ(top.m_tGiftBox.Get()->GetText(), "Gift Box");
    EXPECT_FLOAT_EQ(top.m_iGiftBox.Get()->GetColor().r, 1.0f);
}

TEST_F(TopUIControlTest, TheBarShowsTheBalancesAndChangesLayoutOnlyWhenAskedForAnother) {
    UserMain::Instance().updateUserGoods(ePointType::COIN, 4321);
    UserMain::Instance().updateUserGoods(ePointType::JEWEL, 17);
    OpenLobby();
    TopUIControl& top = Top();
    // Entry 0 of the list is the jewel label and entry 1 the coin label. The expected text is read
    // back from the player's record, so a starting balance does not matter.
    EXPECT_EQ(top.TopGoodUIList[0].Get()->GetText(), std::to_string(Points(ePointType::JEWEL)));
    EXPECT_EQ(top.TopGoodUIList[1].Get()->GetText(), std::to_string(Points(ePointType::COIN)));
    EXPECT_EQ(top.m_TopKind, eTopUIType::LOBBY);
    EXPECT_TRUE(top.m_objLeft.Get()->ActiveSelf());
    EXPECT_TRUE(top.m_objRight.Get()->ActiveSelf());
    EXPECT_FALSE(top.m_tGameVersion.Get()->GetText().empty());

    // Hiding the left group by hand leaves a mark: had the repeated LOBBY request laid the bar out
    // again, the group would be active afterwards.
    top.m_objLeft.Get()->SetActive(false);
    top.SetTopUIType(eTopUIType::LOBBY);  // the same layout again changes nothing
    EXPECT_FALSE(top.m_objLeft.Get()->ActiveSelf());
    top.SetTopUIType(eTopUIType::BASIC);
    EXPECT_FALSE(top.m_objLeft.Get()->ActiveSelf());
    // The left group was hidden already, so it is the right one that proves BASIC hides the
    // groups.
    EXPECT_FALSE(top.m_objRight.Get()->ActiveSelf());
    // A real change of layout this time, so the hand-made mark is overwritten and the group
    // returns.
    top.SetTopUIType(eTopUIType::LOBBY);
    EXPECT_TRUE(top.m_objLeft.Get()->ActiveSelf());
}

// Two failures are told apart by their sounds: unreachable, the advert button shows its notice
// silently; reachable, it plays the normal button sound first and still ends in one popup.
TEST_F(TopUIControlTest, WithoutTheServicesTheAdvertAndGameServiceButtonsShowTheNetworkNotice) {
    OpenLobby();
    TopUIControl& top = Top();
    engine::Platform::Instance().SetNetworkReachable(false);
    TakeSounds();
    top.OnButtonAD();
    ASSERT_NE(TopNotice(), nullptr);
    EXPECT_EQ(TopNotice()->m_tTitleName.Get()->GetText(), TextData::Instance().ExText(4));
    EXPECT_TRUE(TakeSounds().empty());
    PopUpManager::Instance().releaseAllPopUp();

    // With a connection the request goes to the advert layer, which has no service here either.
    engine::Platform::Instance().SetNetworkReachable(true);
    top.OnButtonAD();
    EXPECT_EQ(TakeSounds(), std::vector<eSound>{eSound::Common_button});
    EXPECT_EQ(PopUpManager::Instance().PopNum(), 1);
    PopUpManager::Instance().releaseAllPopUp();

    // TouchBtnGameCenter is a toggle. The achievement and leaderboard buttons start folded away,
    // the first tap shows them and the second hides them again.
    EXPECT_FALSE(top.m_iAchivement.Get()->ActiveSelf());
    ASSERT_TRUE(Tap("MenuUI/TopUI/m_objRight/TouchBtnGameCenter"));
    EXPECT_TRUE(top.m_iAchivement.Get()->ActiveSelf());
    EXPECT_TRUE(top.m_iLeaderBoard.Get()->ActiveSelf());
    ASSERT_TRUE(Tap("MenuUI/TopUI/m_objRight/TouchBtnLeaderBoard"));
    // The full list is compared, so a second popup on top of the notice would fail as well.
    EXPECT_EQ(OpenPopups(), std::vector<PopUpUI>{PopUpUI::NORMALPOP});
    PopUpManager::Instance().releaseAllPopUp();
    ASSERT_TRUE(Tap("MenuUI/TopUI/m_objRight/TouchBtnGameCenter"));
    EXPECT_FALSE(top.m_iLeaderBoard.Get()->ActiveSelf());
}

TEST_F(TopUIControlTest, TheShopButtonsOpenTheCoinAndJewelShopOnTheirTabOnce) {
    // The shop screen is built from its template, which therefore has to exist before a button
    // asks for it.
    WriteTemplate(UIManager::m_UIObjectArr[static_cast<std::size_t>(EnumToInt(eUI_InfoType::CASHSHOPUI))]);
    OpenLobby();
    UIManager& ui = UIManager::Instance();
    ASSERT_TRUE(Tap("MenuUI/TopUI/Coin/OnButtonShop"));
    EXPECT_EQ(ui.History().back(), eUI_InfoType::CASHSHOPUI);
    EXPECT_EQ(GameData::Instance().CashShopType, EnumToInt(eCashShopType::COINSHOP));
    // Remembered after the first opening; the jewel button must switch CashShopType while the
    // history keeps this length.
    const std::size_t depth = ui.History().size();
    // Already the current screen: shown again on the other tab, not pushed a second time.
    ASSERT_TRUE(Tap("MenuUI/TopUI/Jewel/OnButtonShop"));
    EXPECT_EQ(ui.History().size(), depth);
    EXPECT_EQ(GameData::Instance().CashShopType, EnumToInt(eCashShopType::JEWELSHOP));
    EXPECT_TRUE(ui.NowUiBase()->Owner().ActiveSelf());
}

// The world screen is opened first so that there is something to go back from. In GAMEEND the
// press leaves the history alone; in MENU the same button returns to the lobby menu.
TEST_F(TopUIControlTest, TheBackButtonActsOnlyInTheMenuState) {
    OpenLobby();
    UIManager& ui = UIManager::Instance();
    ASSERT_TRUE(Tap("MenuUI/BotUI/OnButtonClickPlay"));
    ASSERT_EQ(ui.History().back(), eUI_InfoType::NORMALWORLD);
    main->state = eMainState::GAMEEND;
    Top().OnButtonBack();
    EXPECT_EQ(ui.History().back(), eUI_InfoType::NORMALWORLD);
    main->state = eMainState::MENU;
    ASSERT_TRUE(Tap("MenuUI/TopUI/OnButtonBack"));
    EXPECT_EQ(ui.History().back(), eUI_InfoType::LOBBY_MENU);
}

TEST_F(TopUIControlTest, EffectsScaleWithTheInterfaceOnlyWhenItIsScaled) {
    OpenLobby();
    UIEffectControl* effects = Top().UIEffectCont.Get();
    ASSERT_NE(effects, nullptr);
    ASSERT_FALSE(effects->EffectTrList.empty());
    engine::Node* glow = effects->EffectTrList[0].Get();
    const engine::Vec3 laidOut = effects->oriScaleList[0];
    struct Case {
        int width, height;
        bool scaled;
    };
    // 1024 by 640 is the size at which the effect scale is exactly 1; the two larger sizes give
    // another factor.
    for (const Case c : {Case{1024, 640, false}, Case{1920, 1080, true}, Case{2400, 1080, true}}) {
        SCOPED_TRACE(c.width);
        engine::Screen::Instance().SetSize(c.width, c.height);
        Frames(1);  // the manager lays the interface out again and restarts the effects
        const float scale = UIManager::Instance().UIEffectScale();
        EXPECT_EQ(scale != 1.0f, c.scaled) << scale;
        // A deliberately wrong scale. ScaleEffects must start from the stored oriScaleList value:
        // with a laid-out 1 and a factor of 1.5 the result is 1.5, not 4.5, so repeated calls do
        // not add up.
        glow->SetLocalScale({3.0f, 3.0f, 1.0f});
        effects->ScaleEffects();
        // Exactly 1 leaves the effect as it is.
        EXPECT_FLOAT_EQ(glow->LocalScale().x, c.scaled ? laidOut.x * scale : 3.0f);
    }
    // Before the lobby (the title) nothing is scaled.
    glow->SetLocalScale({2.0f, 2.0f, 1.0f});
    // The screen still has its last size, whose factor is not 1, so it is the TITLE state alone
    // that keeps the 2.
    main->state = eMainState::TITLE;
    effects->ScaleEffects();
    EXPECT_EQ(glow->LocalScale().x, 2.0f);
}

// With the local game service installed on the record, as the start-up does.
class TopUIGameServiceTest : public TopUIControlTest {
  protected:
    // The reset comes before Install so that the services start from nothing, whatever an earlier
    // test in the same process left behind.
    void SetUp() override {
        TopUIControlTest::SetUp();
        Reset();
        PlatformServices::Install(eLanguage::en);
    }
    void TearDown() override {
        // Reverse order of SetUp: the services go while the base fixture still stands.
        Reset();
        TopUIControlTest::TearDown();
    }
    static void Reset() {
        LobbyGameService::ResetForTests();
        PlatformServices::Release();
        ThirdPartyManager::ResetForTests();
        PlatformPlugInAndroid::ResetForTests();
        LocalProfile::ResetForTests();
        LocalGameCenter::ResetForTests();
    }
    // A missing label becomes a readable mismatch in the test output instead of a null access.
    static std::string Text(const engine::ComponentRef<engine::Text>& text) {
        return text.Get() ? text.Get()->GetText() : "<none>";
    }
};

// Walks through signed out, signed in by way of the achievements button, signed out and in again
// by the bar's own button. EtcPopupText 29 is the label while signed out, 30 while signed in.
TEST_F(TopUIGameServiceTest, TheServiceButtonsSignInAndOpenTheServicesScreensAndShowTheState) {
    const TextData& texts = TextData::Instance();
    OpenLobby();
    TopUIControl& top = Top();
    ASSERT_TRUE(top.m_iSignIn.Get() && top.m_objSignedIn.Get());
    EXPECT_FALSE(top.m_iSignIn.Get()->ActiveSelf()) << "folded away with the other two";
    EXPECT_FALSE(top.m_objSignedIn.Get()->ActiveSelf());
    ASSERT_TRUE(Tap("MenuUI/TopUI/m_objRight/TouchBtnGameCenter"));
    EXPECT_EQ(Text(top.m_tSignIn), texts.EtcPopupText(29));

    // Signed out, the achievements button signs in first, then shows the screen.
    ASSERT_TRUE(Tap("MenuUI/TopUI/m_objRight/TouchBtnAchivement"));
    EXPECT_TRUE(LobbyServices::Instance().isAuthorized());
    // The fallback differs from the expected value here and in the later check (0 against 1, then
    // -1 against 0), so a key that was never written cannot pass.
    EXPECT_EQ(store.GetInt(LocalProfile::kSignedInKey, 0), 1);
    ASSERT_NE(GameServiceScreen::Current(), nullptr);
    EXPECT_EQ(GameServiceScreen::Current()->kind(), GameServiceScreen::Kind::Achievements);
    EXPECT_TRUE(top.m_objSignedIn.Get()->ActiveSelf()) << "the bar shows the sign-in at once";
    EXPECT_EQ(Text(top.m_tSignIn), texts.EtcPopupText(30));
    EXPECT_TRUE(PopUpManager::Instance().PopNum() == 0) << "no network notice any more";
    // Closed so that the next Current() can only be the screen opened by the leaderboard button.
    GameServiceScreen::Close();

    // Signed in, the leaderboards open at once; the bar's own button signs out.
    ASSERT_TRUE(Tap("MenuUI/TopUI/m_objRight/TouchBtnLeaderBoard"));
    ASSERT_NE(GameServiceScreen::Current(), nullptr);
    EXPECT_EQ(GameServiceScreen::Current()->kind(), GameServiceScreen::Kind::Leaderboards);
    GameServiceScreen::Close();
    ASSERT_TRUE(Tap("MenuUI/TopUI/m_objRight/TouchBtnSignIn"));
    EXPECT_FALSE(LobbyServices::Instance().isAuthorized());
    EXPECT_EQ(store.GetInt(LocalProfile::kSignedInKey, -1), 0);
    EXPECT_FALSE(top.m_objSignedIn.Get()->ActiveSelf());
    EXPECT_EQ(Text(top.m_tSignIn), texts.EtcPopupText(29));
    ASSERT_TRUE(Tap("MenuUI/TopUI/m_objRight/TouchBtnSignIn"));
    EXPECT_TRUE(LobbyServices::Instance().isAuthorized());
    EXPECT_EQ(Text(top.m_tSignIn), texts.EtcPopupText(30));
}

}  // namespace
}  // namespace lobbytest
