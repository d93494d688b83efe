/*
 * Exercises the lobby's upgrade screens: the shop list, the unit, skill, base and recharge
 * information screens, the bonus ability popup and the rate list. A test writes a player record
 * with Player, puts the wanted tab, unit or skill into GameData, and opens the screen on top of
 * the lobby menu. It then calls the button handlers directly and compares labels, the player's
 * data in memory, the saved JSON, popups and sounds. The GameData fields must be set before
 * opening, because the screens take their subject from there. Where one test uses several records,
 * the old UI is released so that the next screen is built afresh.
 */
#include "lobby/UnitSkillShopUI.h"

#include <gtest/gtest.h>

#include "data/DefineClass.h"
#include "data/UnitTableData.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "lobby/BonusAbilityPop.h"
#include "lobby/ETCInfoUI.h"
#include "lobby/ShopCommon.h"
#include "lobby/ShopListItemPopControl.h"
#include "lobby/SkillInfoUI.h"
#include "lobby/StageInfoIcons.h"
#include "lobby/UnitInfoUI.h"
#include "tests/lobby/EntryResultFixture.h"

namespace entrytest {
namespace {

using Kind = eUI_InfoType;
using U = eUnitName;
using B = eBonusAbility;

// Builds one entry for Player's "units" list. Without a bonus the key is left out altogether
// rather than stored as null: Unit("GUARD", 4) is just the name and the level.
Json Unit(const char* name, int level, Json bonus = Json()) {
    Json unit = {{"name", name}, {"level", level}};
    if (!bonus.is_null()) unit["bonus"] = std::move(bonus);
    return unit;
}

// Openers and readers shared by the shop tests. The text and colour readers accept a null root or
// an unknown path, so a renamed node shows up as a failed comparison and not as a crash.
class ShopScreensTest : public EntryResultTest {
  protected:
    void SetUp() override {
        EntryResultTest::SetUp();
        // Open puts the lobby menu beneath every screen, so its template has to be there for all
        // tests of this class.
        WriteTemplate(UIManager::m_UIObjectArr[static_cast<std::size_t>(EnumToInt(Kind::LOBBY_MENU))]);
    }
    template <class T>
    T& Open(Kind kind) {
        // The menu at the bottom gives back and close buttons a screen to return to;
        // RatesListEveryAbilityWithItsRate ends on it.
        ui().newUIMenu(eUI_Type::MENUUI, Kind::LOBBY_MENU);
        auto* screen = dynamic_cast<T*>(ui().addUIMenu(kind));
        // Not ASSERT, since gtest's fatal assertions cannot leave a function that returns a value.
        EXPECT_NE(screen, nullptr) << EnumName(kind);
        return *screen;
    }
    UnitSkillShopUI& Shop(eBattleSettingType tab) {
        // The tab is handed over through GameData, so this assignment has to come before Open.
        GameData::Instance().n_battleSettingNum = EnumToInt(tab);
        return Open<UnitSkillShopUI>(Kind::SHOPUI);
    }
    UnitInfoUI& Info(U name) {
        GameData::Instance().UnitUIName = name;
        return Open<UnitInfoUI>(Kind::UNITINFOUI);
    }
    static std::string TextOf(const engine::Node* root, std::string_view path) {
        const engine::Text* text = root ? entryui::TextAt(*root, path) : nullptr;
        // The path is part of the fallback, so the failure message names the node that was not
        // found.
        return text ? text->GetText() : "<no text at " + std::string(path) + ">";
    }
    // An Image on the node wins over a Text, so for a node with both the image's colour is
    // returned. With neither, the result is a default colour.
    static engine::Color ColorOf(const engine::Node* root, std::string_view path) {
        const engine::Node* node = root ? root->Find(path) : nullptr;
        if (const auto* image = node ? node->GetComponent<engine::Image>() : nullptr)
            return image->GetColor();
        if (const engine::Text* text = root ? entryui::TextAt(*root, path) : nullptr) return text->GetColor();
        return {};
    }
    // Compares red, green and blue with a small tolerance for float rounding; alpha is ignored.
    static bool Same(engine::Color a, engine::Color b) {
        return std::abs(a.r - b.r) < 1e-4f && std::abs(a.g - b.g) < 1e-4f && std::abs(a.b - b.b) < 1e-4f;
    }
    std::int64_t Coins() { return UserMain::Instance().playerPoint(ePointType::COIN); }
    std::int64_t Jewels() { return UserMain::Instance().playerPoint(ePointType::JEWEL); }
    // Null until the player owns the unit. The pointer leads to the live record, so a test that
    // needs the earlier values copies the UnitData before acting.
    const UnitData* Owned(U name) { return UserMain::Instance().get_UnitData(name); }
    // Reads the saved list, not the one in memory, which shows that a change was also stored. A
    // unit that is not saved gives a null Json.
    Json StoredUnit(U name) {
        for (const Json& unit : StoredJson("UnitList"))
            if (unit["UnitName"] == EnumName(name)) return unit;
        return Json();
    }
    ShopListItemPopControl* ItemPopup() {
        return dynamic_cast<ShopListItemPopControl*>(PopUpManager::Instance().getLastPopUp());
    }
};

// ---- The shop ----

TEST_F(ShopScreensTest, ListsEveryAllyOnceWithHeroesOnTheirOwnTab) {
    // GUARD is put before PEASANT on purpose: the list must keep the player's order for owned
    // units.
    Player({{"units", Json::array({Unit("GUARD", 4), Unit("PEASANT", 2)})}});
    UnitSkillShopUI& shop = Shop(eBattleSettingType::UNIT);
    std::vector<U> listed;
    for (const auto& item : shop.m_UnitList) listed.push_back(item->unitName());
    // Owned first, in the owned order, then the rest in table order.
    ASSERT_EQ(listed.size(), static_cast<std::size_t>(EnumToInt(U::ALLIANCE_MAX) - 1));
    EXPECT_EQ(listed[0], U::GUARD);
    EXPECT_EQ(listed[1], U::PEASANT);
    // The first table unit not yet listed: GUARD and PEASANT are already shown above and must not
    // come twice.
    EXPECT_EQ(listed[2], U::SWORDMAN);
    for (const auto& item : shop.m_UnitList) {
        // Units without m_bSpawnLine are the heroes; their entries hang under the second contents
        // node, which stays hidden until its tab is chosen.
        const bool hero = !item->tableData()->m_bSpawnLine;
        EXPECT_EQ(item->Node()->Parent()->Name(), hero ? "m_Contents1" : "m_Contents0")
            << EnumName(item->unitName());
    }
    EXPECT_TRUE(Shown(shop.Owner(), "Panel/ListBox/m_Contents0"));
    EXPECT_FALSE(Shown(shop.Owner(), "Panel/ListBox/m_Contents1"));
    // A page at a time.
    EXPECT_EQ(shop.PageCount(), 3);
    // Entries of other pages exist all the time and are merely inactive, so FindUnit finds
    // RIFLEMAN although page 0 does not show it.
    EXPECT_TRUE(shop.FindUnit(U::GUARD)->Node()->ActiveSelf());
    EXPECT_FALSE(shop.FindUnit(U::RIFLEMAN)->Node()->ActiveSelf());
    EXPECT_FALSE(Shown(shop.Owner(), "Panel/ListBox/m_btnPrev"));
    shop.TouchBtnNextPage();
    EXPECT_EQ(shop.Page(), 1);
    EXPECT_FALSE(shop.FindUnit(U::GUARD)->Node()->ActiveSelf());

    // A hero opens its information screen with the heroes' tab remembered.
    shop.TouchBtnTab(eBattleSettingType::UNIT_HERO);
    EXPECT_TRUE(Shown(shop.Owner(), "Panel/ListBox/m_Contents1"));
    // The unlock happens after the shop was built, so the tab and the entry are given their data
    // again before the press; a locked entry would refuse it.
    UserMain::Instance().setUnlockUnit(U::WARLORD);
    shop.set_BattleSettingType(eBattleSettingType::UNIT_HERO);
    ShopUnitListItem* warlord = shop.FindUnit(U::WARLORD);
    ASSERT_NE(warlord, nullptr);
    shop.FindUnit(U::WARLORD)->set_UnitData(warlord->shown());
    warlord->TouchBtnItem();
    EXPECT_EQ(Top(), Kind::UNITINFOUI);
    EXPECT_EQ(GameData::Instance().n_battleSettingNum, EnumToInt(eBattleSettingType::UNIT_HERO));
    EXPECT_EQ(GameData::Instance().UnitUIName, U::WARLORD);
    // Back to the shop on the heroes' tab.
    ui().TouchDeviceBackBtn();
    EXPECT_EQ(Top(), Kind::SHOPUI);
    EXPECT_EQ(shop.m_eBattleSettingType, eBattleSettingType::UNIT_HERO);
}

// Four states side by side: owned below the top, owned at the top level 30, unlocked but not
// owned, and locked. A locked entry still shows its price and "Buy", but with the lock, the darker
// colours and no active button.
TEST_F(ShopScreensTest, EntriesShowLevelsPricesAndLocks) {
    Player({{"units", Json::array({Unit("PEASANT", 12), Unit("ARCHER", 30)})}});
    UserMain::Instance().setUnlockUnit(U::KNIGHT);
    UnitSkillShopUI& shop = Shop(eBattleSettingType::UNIT);
    struct Case {
        U name;
        const char* level;
        const char* caption;  // the price label
        bool locked;
    };
    for (const Case& c : {Case{U::PEASANT, "Lv 12", "Upgrade", false}, Case{U::ARCHER, "Lv 30", "", false},
                          Case{U::KNIGHT, "Lv 1", "Buy", false}, Case{U::SWORDMAN, "Lv 1", "Buy", true}}) {
        SCOPED_TRACE(EnumName(c.name));
        ShopUnitListItem* item = shop.FindUnit(c.name);
        ASSERT_NE(item, nullptr);
        engine::Node* node = item->Node();
        EXPECT_EQ(TextOf(node, "m_tLevel"), c.level);
        EXPECT_EQ(item->buyActive(), !c.locked);
        EXPECT_EQ(Shown(*node, "m_objLock"), c.locked);
        EXPECT_EQ(Shown(*node, "m_tUnlock"), c.locked);
        EXPECT_EQ(Same(ColorOf(node, "Face/m_Img_Unit"), shopui::kLockedFace), c.locked);
        EXPECT_EQ(Same(ColorOf(node, "m_tName"), shopui::kLockedName), c.locked);
        // The price is empty at the top level, which is why ARCHER at 30 shows "MAX" and no
        // caption.
        const std::optional<GoodsPrice> price =
            UserMain::UnitPrice(*item->tableData(), item->shown().level());
        EXPECT_EQ(TextOf(node, "m_objPrice/m_tPrice"), price ? shopui::Amount(price->m_nAmount) : "MAX");
        EXPECT_EQ(Shown(*node, "m_objPrice/m_tBuy"), *c.caption != '\0');
        if (*c.caption) {
            EXPECT_EQ(TextOf(node, "m_objPrice/m_tBuy"), c.caption);
        }
    }
    // The level-0 preview is priced and described at level 1.
    const ShopUnitListItem& knight = *shop.FindUnit(U::KNIGHT);
    // KNIGHT is not owned, so its own data is at level 0; next() holds level 1, the level a
    // purchase would give, and the stats come from there.
    EXPECT_EQ(TextOf(knight.Node(), "m_tStats"),
              TextData::Format("HP : {0}\nATK : {1}", knight.next()->hpMax(), knight.next()->atk()));
    EXPECT_EQ(TextOf(shop.FindUnit(U::SWORDMAN)->Node(), "m_tUnlock"), "Clear Normal Stage 2 to unlock");

    // A locked unit only refuses.
    rec.sounds.clear();
    // The refusal sound alone and an unchanged top screen show that the press went no further.
    shop.FindUnit(U::SWORDMAN)->TouchBtnItem();
    EXPECT_EQ(rec.sounds, std::vector<eSound>{eSound::Common_button_cannot});
    EXPECT_EQ(Top(), Kind::SHOPUI);
}

TEST_F(ShopScreensTest, BaseAndRechargeEntriesPriceTheNextLevel) {
    struct Case {
        int base, recharge;
        const char* basePrice;
        const char* rechargePrice;
    };
    // Base 7 costs 150 jewels, recharge 4 150 jewels; base 2 400 coins, recharge 2 500 coins.
    for (const Case& c : {Case{6, 3, "150", "150"}, Case{7, 4, "MAX", "MAX"}, Case{1, 1, "400", "500"}}) {
        SCOPED_TRACE(c.base);
        Player({{"baseLev", c.base}, {"rechargeLev", c.recharge}});
        // Drops the screen of the previous case, so the entries are built from the record just
        // written.
        UIManager::Instance().release_AllUI();
        UnitSkillShopUI& shop = Shop(eBattleSettingType::ETC);
        EXPECT_EQ(shop.m_eBattleSettingType, eBattleSettingType::ETC);
        EXPECT_TRUE(Shown(shop.Owner(), "Panel/ListBox/m_Contents3"));
        ASSERT_EQ(shop.m_EtcList.size(), 2u);
        EXPECT_EQ(TextOf(shop.m_EtcList[0]->Node(), "m_objPrice/m_tPrice"), c.basePrice);
        EXPECT_EQ(TextOf(shop.m_EtcList[1]->Node(), "m_objPrice/m_tPrice"), c.rechargePrice);
        // The status label belongs to the finished base only, so among these cases it appears for
        // level 7 alone.
        EXPECT_EQ(Shown(*shop.m_EtcList[0]->Node(), "m_tStatus"), c.base == 7);
    }
}

// ---- The unit information screen ----

TEST_F(ShopScreensTest, BuyingAnUnlockedUnitPutsItIntoTheFirstEmptySlot) {
    // The party has a gap in its second place. KNIGHT must land there and neither push GUARD aside
    // nor go to the end; the saved party is filled up with NONE to six places.
    Player({{"units", Json::array({Unit("PEASANT", 1), Unit("GUARD", 1)})},
            {"party", Json::array({"PEASANT", "NONE", "GUARD"})},
            {"coins", 1000}});
    UserMain::Instance().setUnlockUnit(U::KNIGHT);
    UnitInfoUI& info = Info(U::KNIGHT);
    EXPECT_EQ(info.m_pUnitData.level(), 0);
    // Level 0 stands for not owned, so the price asked for is the one from 0 to 1. After the
    // purchase the same call with 1 gives the price of level 2.
    const GoodsPrice price = *UserMain::UnitPrice(*info.m_pNextUnitData->unitTableData(), 0);
    EXPECT_EQ(TextOf(&info.Owner(), "Panel/Info/m_btnBuy/m_tBuy"), "Buy");
    EXPECT_EQ(TextOf(&info.Owner(), "Panel/Info/m_btnBuy/m_tPrice"), shopui::Amount(price.m_nAmount));
    EXPECT_EQ(TextOf(&info.Owner(), "Panel/Left/m_tName"), "Knight LV 1");
    // A unit that is not owned is previewed at level 1 without a next level beside it; the label
    // appears once the purchase is made.
    EXPECT_FALSE(Shown(info.Owner(), "Panel/Info/m_tNextLv"));

    rec.sounds.clear();
    info.TouchBtnBuy();
    ASSERT_NE(Owned(U::KNIGHT), nullptr);
    EXPECT_EQ(Owned(U::KNIGHT)->level(), 1);
    EXPECT_EQ(Coins(), 1000 - price.m_nAmount);
    EXPECT_EQ(StoredUnit(U::KNIGHT)["UnitLv"], 1);
    EXPECT_EQ(StoredJson("PartyUnitList"),
              Json::array({"PEASANT", "KNIGHT", "GUARD", "NONE", "NONE", "NONE"}));
    ShopListItemPopControl* popup = ItemPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->form(), ShopListItemPopControl::Form::Unit);
    // The unit already found a place, so the popup has no reason to offer the army screen.
    EXPECT_FALSE(popup->offersMove());
    EXPECT_EQ(TextOf(&popup->Owner(), "Panel/TitleBg/m_tTitle"), "Knight Unlocked!");
    EXPECT_NE(popup->Owner().Find("Panel/m_trIcon/Fx_Ch_Lv_Up"), nullptr);
    // The screen shows level 1 and the level-2 price now.
    EXPECT_EQ(TextOf(&info.Owner(), "Panel/Info/m_btnBuy/m_tBuy"), "Level Up");
    EXPECT_EQ(*info.m_Price, *UserMain::UnitPrice(*info.m_pNextUnitData->unitTableData(), 1));
    EXPECT_TRUE(Shown(info.Owner(), "Panel/Info/m_tNextLv"));
    EXPECT_NE(info.Owner().Find("Panel/Left/m_trFigure/Fx_Ch_Lv_Up"), nullptr);
    // Both the popup and the screen play the level-up effect, yet the sound must be heard once,
    // not once for each.
    EXPECT_EQ(std::count(rec.sounds.begin(), rec.sounds.end(), eSound::Recharge_lvup), 1);
}

TEST_F(ShopScreensTest, WithAFullPartyTheNewUnitPopupOffersTheArmyScreen) {
    // All six places are taken, so the purchase succeeds but the unit stays outside the party, and
    // the popup offers to go and change it.
    Player({{"units", Json::array({Unit("PEASANT", 1), Unit("GUARD", 1), Unit("SWORDMAN", 1),
                                   Unit("ARCHER", 1), Unit("MAGE", 1), Unit("HEALER", 1)})},
            {"party", Json::array({"PEASANT", "GUARD", "SWORDMAN", "ARCHER", "MAGE", "HEALER"})},
            {"coins", 1000}});
    UserMain::Instance().setUnlockUnit(U::KNIGHT);
    Info(U::KNIGHT).TouchBtnBuy();
    ShopListItemPopControl* popup = ItemPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->offersMove());
    EXPECT_EQ(TextOf(&popup->Owner(), "Panel/m_tInfo"), TextData::Instance().UpgradeText(17));
    EXPECT_FALSE(Shown(popup->Owner(), "Panel/btn_OK"));
    // The last place is looked at because a forced insertion would most easily push out the unit
    // there.
    EXPECT_EQ(UserMain::Instance().get_PartyInfo()[5], U::HEALER);
    // A marker value, so the check after the press shows that TouchYesButton itself chose the unit
    // tab.
    GameData::Instance().n_battleSettingNum = 3;
    popup->TouchYesButton();
    EXPECT_EQ(Top(), Kind::ARMYUNITINFOUI);
    EXPECT_EQ(GameData::Instance().n_battleSettingNum, EnumToInt(eBattleSettingType::UNIT));
    EXPECT_EQ(PopUpManager::Instance().PopNum(), 0);
}

// Each case leaves a single reason to refuse: ARCHER has coins but is at the top, GUARD can rise
// but has 3 coins, SWORDMAN could be paid for but is locked. The top level refuses without a
// popup, the other two explain themselves in one.
TEST_F(ShopScreensTest, RefusedPurchasesChangeNothing) {
    struct Case {
        const char* what;
        Json player;
        U unit;
        bool unlock;
        const char* popupTitle;  // "" for none
    };
    const Case cases[] = {
        {"top level", {{"units", Json::array({Unit("ARCHER", 30)})}, {"coins", 99999}}, U::ARCHER, false, ""},
        {"short of coins",
         {{"units", Json::array({Unit("GUARD", 5)})}, {"coins", 3}},
         U::GUARD,
         false,
         "Not Enough Coins"},
        {"not unlocked", {{"coins", 99999}}, U::SWORDMAN, false, "Swordsman"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Player(c.player);
        // Otherwise the popup of the previous case could be taken for the answer to this one.
        PopUpManager::Instance().releaseAllPopUp();
        UIManager::Instance().release_AllUI();
        // The saved text is compared as a whole, so a change to any unit in it is noticed, not
        // just to the one pressed.
        const std::string before = Store().GetString("UnitList");
        const std::int64_t coins = Coins();
        UnitInfoUI& info = Info(c.unit);
        if (c.unit == U::ARCHER) {
            EXPECT_EQ(TextOf(&info.Owner(), "Panel/Info/m_btnBuy/m_tPrice"), "MAX");
            EXPECT_FALSE(Shown(info.Owner(), "Panel/Info/m_btnBuy/m_iPointIcon"));
            EXPECT_FALSE(info.m_bBuyActive);
        }
        info.TouchBtnBuy();
        EXPECT_EQ(Store().GetString("UnitList"), before);
        EXPECT_EQ(Coins(), coins);
        EXPECT_EQ(TopPopupTitle(), c.popupTitle);
        if (*c.popupTitle) {
            // Exactly one popup: the refusal must not be followed by a purchase notice.
            EXPECT_EQ(PopUpManager::Instance().PopNum(), 1);
        }
    }
}

// The draw button redraws the first slot for jewels, never into the ability it had; a locked slot keeps
// its ability and costs nothing.
TEST_F(ShopScreensTest, DrawRedrawsTheFirstSlotUnlessLocked) {
    // The first slot opens at level 10. PEASANT at 9 is one step below it, GUARD at 12 is past it
    // but short of the second slot at 20. The 2400 jewels cover the ten draws, 200 each.
    Player({{"units",
             Json::array({Unit("PEASANT", 9), Unit("GUARD", 12, Json::array({"ATK_UP_1", "NONE", "NONE"}))})},
            {"jewels", 200 * 12},
            {"coins", 99999}});
    UnitInfoUI& low = Info(U::PEASANT);
    EXPECT_FALSE(low.m_bBonusChangeActive);
    EXPECT_TRUE(Shown(low.Owner(), "Panel/Bonus/m_objBonusLock"));
    rec.sounds.clear();
    // With the section closed the press ends in the refusal sound, before any popup is made.
    low.TouchBtnOpenBuyPop();
    EXPECT_EQ(rec.sounds, std::vector<eSound>{eSound::Common_button_cannot});
    EXPECT_EQ(PopUpManager::Instance().PopNum(), 0);
    // Level 10 draws the first slot and opens the section.
    low.TouchBtnBuy();
    EXPECT_NE(Owned(U::PEASANT)->bonusAbility()[0], B::NONE);
    EXPECT_TRUE(low.m_bBonusChangeActive);
    EXPECT_FALSE(Shown(low.Owner(), "Panel/Bonus/m_objBonusLock"));

    UIManager::Instance().release_AllUI();
    UnitInfoUI& info = Info(U::GUARD);
    EXPECT_EQ(TextOf(&info.Owner(), "Panel/Bonus/Slots/m_BonusAbilityObj1/m_tText"), "LV: 20");
    EXPECT_FALSE(Shown(info.Owner(), "Panel/Bonus/Slots/m_BonusAbilityObj1/m_btnLock"));
    // The draw is random, so a single one could differ from the old ability by luck; ten in a row
    // make a repeat likely to show.
    for (int i = 0; i < 10; ++i) {
        // Read anew on every turn, because each draw is compared with the one just before it and
        // not with the starting ability.
        const B previous = Owned(U::GUARD)->bonusAbility()[0];
        const std::int64_t jewels = Jewels();
        info.TouchBtnDrawBonus();
        EXPECT_NE(Owned(U::GUARD)->bonusAbility()[0], previous);
        EXPECT_EQ(Jewels(), jewels - DefineClass::DRAW_POINT_NUM);
        EXPECT_EQ(StoredUnit(U::GUARD)["BonusAbility"][0], EnumName(Owned(U::GUARD)->bonusAbility()[0]));
    }
    // An empty slot has no padlock to press; the filled one locks and survives the draw.
    info.TouchBtnLock(1);
    // Slot 1 still holds NONE at level 12, so there is nothing to keep and the lock stays off.
    EXPECT_FALSE(Owned(U::GUARD)->bonusAbilityLock()[1]);
    info.TouchBtnLock(0);
    ASSERT_TRUE(Owned(U::GUARD)->bonusAbilityLock()[0]);
    EXPECT_EQ(StoredUnit(U::GUARD)["BonusAbilityLock"][0], true);
    // Ability and balance are noted only after locking, so the last draw is measured by itself:
    // same ability, same jewels, refusal sound.
    const B kept = Owned(U::GUARD)->bonusAbility()[0];
    const std::int64_t jewels = Jewels();
    rec.sounds.clear();
    info.TouchBtnDrawBonus();
    EXPECT_EQ(Owned(U::GUARD)->bonusAbility()[0], kept);
    EXPECT_EQ(Jewels(), jewels);
    EXPECT_EQ(rec.sounds, std::vector<eSound>{eSound::Common_button_cannot});
}

// ---- The bonus ability popup and the rates ----

TEST_F(ShopScreensTest, BonusPopupRedrawsOnlyUnlockedFilledSlots) {
    // At level 22 the slots for 10 and 20 are filled and the one for 30 is empty. 500 jewels pay
    // for two redraws and leave 100, too little for a third.
    Player({{"units", Json::array({Unit("GUARD", 22, Json::array({"HP_UP_1", "BOMB", "NONE"}))})},
            {"jewels", 500}});
    UnitInfoUI& info = Info(U::GUARD);
    // Locked on the screen before the popup opens, which shows that the popup takes over the lock
    // state.
    info.TouchBtnLock(1);
    info.TouchBtnOpenBuyPop();
    auto* popup = dynamic_cast<BonusAbilityPopControl*>(PopUpManager::Instance().getLastPopUp());
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->iconArr.size(), 3u);
    EXPECT_EQ(TextOf(&popup->Owner(), "Panel/m_tUnit"), "Guard LV 22");
    BonusAbilityIcon& empty = *popup->iconArr[2];
    EXPECT_EQ(TextOf(empty.Node(), "m_tText"), "Unlocks at Lv 30");
    EXPECT_FALSE(empty.m_bChangeActive);
    EXPECT_FALSE(empty.m_bChangeLockActive);
    BonusAbilityIcon& locked = *popup->iconArr[1];
    EXPECT_TRUE(locked.m_bLock);
    EXPECT_FALSE(locked.m_bChangeActive);

    struct Press {
        int slot;
        bool redraws;
    };
    // The two refused presses come first, on the locked and on the empty slot, while there are
    // jewels enough; slot 0 then costs 200 and leaves 300.
    for (const Press& p : {Press{1, false}, Press{2, false}, Press{0, true}}) {
        SCOPED_TRACE(p.slot);
        // A copy, not a reference: the redraw changes the owned unit in place, and a reference
        // would compare it with itself.
        const UnitData before = *Owned(U::GUARD);
        const std::int64_t jewels = Jewels();
        popup->iconArr[static_cast<std::size_t>(p.slot)]->TouchBtnChange();
        const UnitData& after = *Owned(U::GUARD);
        EXPECT_EQ(after.bonusAbility()[static_cast<std::size_t>(p.slot)] !=
                      before.bonusAbility()[static_cast<std::size_t>(p.slot)],
                  p.redraws);
        EXPECT_EQ(Jewels(), p.redraws ? jewels - DefineClass::DRAW_POINT_NUM : jewels);
    }
    // Unlocked, the second slot can be redrawn at once.
    locked.TouchBtnLock();
    EXPECT_FALSE(Owned(U::GUARD)->bonusAbilityLock()[1]);
    EXPECT_TRUE(locked.m_bChangeActive);
    const B bomb = Owned(U::GUARD)->bonusAbility()[1];
    locked.TouchBtnChange();
    EXPECT_NE(Owned(U::GUARD)->bonusAbility()[1], bomb);
    // 500 minus two redraws of 200. The next press needs 200 again and therefore fails for want of
    // jewels.
    EXPECT_EQ(Jewels(), 100);
    // Short of jewels: nothing changes and the shortfall is told.
    const UnitData before = *Owned(U::GUARD);
    popup->iconArr[0]->TouchBtnChange();
    EXPECT_EQ(Owned(U::GUARD)->bonusAbility(), before.bonusAbility());
    EXPECT_EQ(TopPopupTitle(), "Not Enough Jewels");
    // Closing the popup shows the changes on the screen.
    PopUpManager::Instance().releaseAllPopUp();
    popup->TouchBackButton();
    EXPECT_EQ(info.m_pUnitData.bonusAbility(), Owned(U::GUARD)->bonusAbility());
}

TEST_F(ShopScreensTest, RatesListEveryAbilityWithItsRate) {
    Player(Json::object());
    auto& rates = Open<BonusAbilitiesRateUI>(Kind::BONUSABILITIESUI);
    ASSERT_EQ(rates.m_List.size(), 20u);
    EXPECT_EQ(rates.m_List.front()->m_pTableData->m_eBonusAbility, B::ATK_UP_1);
    // The chance of a draw: the weight's share of the table's total (120 and 10 of 1000).
    ASSERT_EQ(TableDataManager::Instance().DrawRateList().back(), 1000);
    EXPECT_EQ(TextOf(rates.m_List.front()->Node(), "m_tRate"), "Drop Rate\n12.0 %");
    EXPECT_EQ(TextOf(rates.m_List.back()->Node(), "m_tRate"), "Drop Rate\n1.0 %");
    EXPECT_EQ(TextOf(rates.m_List.front()->Node(), "m_tText"), "Increases ATK by 5%.");
    rates.TouchBtnRelease();
    EXPECT_EQ(Top(), Kind::LOBBY_MENU);
}

// ---- Skills, base and recharge ----

TEST_F(ShopScreensTest, SkillPanelsFollowTheLevel) {
    struct Case {
        int level;  // 0: not owned
        std::vector<int> shown;
        bool centred;
    };
    // Two panels, current and next level, are shown only when both exist. Not owned, only level 1
    // is there; at 30 there is no next level. In both cases the single panel moves to the centre.
    for (const Case& c : {Case{0, {1}, true}, Case{5, {5, 6}, false}, Case{30, {30}, true}}) {
        SCOPED_TRACE(c.level);
        Json skills = Json::array({{{"name", "WHIRLWIND"}, {"level", 1}}});
        if (c.level > 0) skills.push_back({{"name", "SNOWSTORM"}, {"level", c.level}});
        Player({{"skills", skills}, {"coins", 99999}});
        // Needed for the case with level 0, where the skill is not owned and could not be bought
        // while locked.
        UserMain::Instance().setUnlockSkill(eSkillName::SNOWSTORM);
        UIManager::Instance().release_AllUI();
        GameData::Instance().SkillUIName = eSkillName::SNOWSTORM;
        auto& info = Open<SkillInfoUI>(Kind::SKILLINFOUI);
        std::vector<int> shown;
        // Only active panels are collected, so a hidden panel with an outdated level does not
        // disturb the comparison.
        for (const SkillInfoItem& item : info.m_Items)
            if (item.Node()->ActiveSelf()) shown.push_back(item.shownLevel());
        EXPECT_EQ(shown, c.shown);
        const engine::Vec3 first = info.m_Items[0].Node()->LocalPosition();
        EXPECT_FLOAT_EQ(first.x, c.centred ? SkillInfoUI::kCentre.x : SkillInfoUI::kLeft.x);
        // Coins are plentiful in each case, so the level alone decides whether the button is
        // active.
        EXPECT_EQ(info.m_bBuyActive, c.level < 30);
    }
    // Buying the preview makes it level 1, announced, and the close returns to the skill tab.
    PopUpManager::Instance().releaseAllPopUp();
    Player({{"coins", 99999}});
    UserMain::Instance().setUnlockSkill(eSkillName::SNOWSTORM);
    UIManager::Instance().release_AllUI();
    // SkillUIName still holds SNOWSTORM from the loop, and the new record does not own it, so the
    // screen opens on the preview again.
    auto& info = Open<SkillInfoUI>(Kind::SKILLINFOUI);
    info.TouchBtnBuy();
    ASSERT_TRUE(UserMain::Instance().haveSkill(eSkillName::SNOWSTORM));
    EXPECT_EQ(ItemPopup()->form(), ShopListItemPopControl::Form::Skill);
    const std::vector<eSkillName>& chosen = UserMain::Instance().get_SkillInfo();
    // A bought skill is also put among the selected ones, in memory and in the saved list.
    EXPECT_NE(std::find(chosen.begin(), chosen.end(), eSkillName::SNOWSTORM), chosen.end());
    EXPECT_NE(StoredJson("SelectedSkillList").dump().find("SNOWSTORM"), std::string::npos);
    info.TouchBtnClose();
    EXPECT_EQ(GameData::Instance().n_battleSettingNum, EnumToInt(eBattleSettingType::SKILL));
}

TEST_F(ShopScreensTest, BaseUpgradeToTheTopLevel) {
    // With no coins at all, the upgrade can succeed only if the jewels are charged.
    Player({{"baseLev", 6}, {"coins", 0}, {"jewels", 700}});
    GameData::Instance().EtcInfoType = EnumToInt(eEtcType::BASE);
    auto& etc = Open<ETCInfoUI>(Kind::ETCINFOUI);
    EXPECT_TRUE(etc.bBuyAcitve);
    EXPECT_EQ(etc.m_ePointType, ePointType::JEWEL);
    // Base level 7: 150 jewels.
    EXPECT_EQ(etc.m_nGoodsCount, 150);
    // At level 6 both panels are there, the current one on the left and level 7 beside it.
    EXPECT_TRUE(etc.m_aEtcList[1].Node()->ActiveSelf());
    EXPECT_FLOAT_EQ(etc.m_aEtcList[0].Node()->LocalPosition().x, ETCInfoUI::m_lPos.x);
    etc.TouchBtnBuy();
    EXPECT_EQ(UserMain::Instance().getBaseLev(), 7);
    EXPECT_EQ(Jewels(), 700 - 150);
    // The top level: only the current one, centred, and MAX that does nothing.
    EXPECT_FALSE(etc.bBuyAcitve);
    EXPECT_FALSE(etc.m_aEtcList[1].Node()->ActiveSelf());
    EXPECT_FLOAT_EQ(etc.m_aEtcList[0].Node()->LocalPosition().x, ETCInfoUI::m_zeroBase.x);
    EXPECT_EQ(TextOf(&etc.Owner(), "Panel/m_btnBuy/m_tPrice"), "MAX");
    // 550 jewels remain, more than the last step cost, so the unchanged balance shows that the top
    // level stops the purchase and not the price.
    etc.TouchBtnBuy();
    EXPECT_EQ(Jewels(), 700 - 150);
    etc.TouchBtnClose();
    EXPECT_EQ(GameData::Instance().n_battleSettingNum, EnumToInt(eBattleSettingType::ETC));

    // The recharge level, short of coins: nothing changes.
    Player({{"rechargeLev", 2}, {"coins", 10}});
    UIManager::Instance().release_AllUI();
    // The same screen class serves both upgrades; EtcInfoType picks which one, so it is set before
    // the screen is opened again.
    GameData::Instance().EtcInfoType = EnumToInt(eEtcType::RECHARGE);
    auto& recharge = Open<ETCInfoUI>(Kind::ETCINFOUI);
    recharge.TouchBtnBuy();
    EXPECT_EQ(UserMain::Instance().getRechargeLev(), 2);
    EXPECT_EQ(Coins(), 10);
    EXPECT_EQ(TopPopupTitle(), "Not Enough Coins");
}

// The army screen's information button opens the unit screen for that unit; back, the unit tab again.
TEST_F(ShopScreensTest, ArmyInformationButtonOpensTheUnitScreen) {
    Player({{"units", Json::array({Unit("GUARD", 3)})}});
    // The army screen takes its tab from GameData too, so it is set first; the check at the end
    // expects this tab after the return.
    GameData::Instance().n_battleSettingNum = EnumToInt(eBattleSettingType::UNIT);
    auto& army = Open<ArmyUnitInfoUI>(Kind::ARMYUNITINFOUI);
    for (auto& icon : army.m_UnitIconList)
        if (icon->unitName() == U::GUARD) icon->TouchBtnInfo();
    EXPECT_EQ(Top(), Kind::UNITINFOUI);
    // Taken from the manager because the icon opened this screen itself, without going through
    // Open. Level 3 then confirms that it shows the pressed GUARD from the record.
    auto* info = dynamic_cast<UnitInfoUI*>(ui().NowUiBase());
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->m_pUnitData.level(), 3);
    info->TouchBtnClose();
    EXPECT_EQ(Top(), Kind::ARMYUNITINFOUI);
    EXPECT_EQ(army.m_eBattleSettingType, eBattleSettingType::UNIT);
}

}  // namespace
}  // namespace entrytest
