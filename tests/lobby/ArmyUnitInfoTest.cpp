/*
 * Opens the army screen over the lobby menu and checks that tapping entries, slots, tabs and info
 * buttons changes what the player has stored. A test writes a player record with Player, calls
 * Open, then taps through the screen's own methods and compares three places that must agree: the
 * list entries' selection flags, the slot icons and the stored JSON lists. The tab to open travels
 * through the shared GameData, so it has to be set before the screen comes up. Party and skill
 * lists have a fixed length, with NONE filling the free slots at the end.
 */
#include "lobby/ArmyUnitInfoUI.h"

#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "tests/lobby/EntryResultFixture.h"

namespace entrytest {
namespace {

using Kind = eUI_InfoType;
using U = eUnitName;
using S = eSkillName;

// Builds owned-unit records that all have level 1; tests that need another level or bonus
// abilities write their JSON by hand. Starting from Json::array() makes an empty name list give []
// rather than null.
Json Units(const std::vector<const char*>& names) {
    Json units = Json::array();
    for (const char* name : names) units.push_back({{"name", name}, {"level", 1}});
    return units;
}

// Adds opening the screen, finding list entries by name and reading the stored lists back to the
// shared entry fixture.
class ArmyUnitInfoTest : public EntryResultTest {
  protected:
    // The base fixture is set up first; the lobby menu's template is then written because Open
    // places that menu beneath the army screen.
    void SetUp() override {
        EntryResultTest::SetUp();
        WriteTemplate(UIManager::m_UIObjectArr[static_cast<std::size_t>(EnumToInt(Kind::LOBBY_MENU))]);
    }
    // The tab number goes into GameData before the screen is added, because the screen takes its
    // first tab from there. The lobby menu is opened first so that the army screen has something
    // below it in the history.
    ArmyUnitInfoUI& Open(eBattleSettingType tab = eBattleSettingType::UNIT) {
        GameData::Instance().n_battleSettingNum = EnumToInt(tab);
        ui().newUIMenu(eUI_Type::MENUUI, Kind::LOBBY_MENU);
        auto* screen = dynamic_cast<ArmyUnitInfoUI*>(ui().addUIMenu(Kind::ARMYUNITINFOUI));
        EXPECT_NE(screen, nullptr);
        return *screen;
    }
    // ADD_FAILURE marks the test as failed but does not end it, so a name that is not found still
    // returns the first entry to give the caller a reference.
    static UnitListIcon& UnitEntry(ArmyUnitInfoUI& screen, U name) {
        for (auto& icon : screen.m_UnitIconList)
            if (icon->unitName() == name) return *icon;
        ADD_FAILURE() << "no list entry for " << EnumName(name);
        return *screen.m_UnitIconList.front();
    }
    // Same search and same fallback as UnitEntry, over the skill list.
    static SkillListIcon& SkillEntry(ArmyUnitInfoUI& screen, S name) {
        for (auto& icon : screen.m_SkillIconList)
            if (icon->skillName() == name) return *icon;
        ADD_FAILURE() << "no list entry for " << EnumName(name);
        return *screen.m_SkillIconList.front();
    }
    // The party as the store holds it now.
    Json StoredParty() { return StoredJson("PartyUnitList"); }
    // Two names in slot order, for example ["SNOWSTORM","NONE"] when only the first slot is taken.
    Json StoredSkills() { return StoredJson("SelectedSkillList"); }
    // As stored: by name, empty slots as NONE.
    template <class E>
    static Json Names(const std::vector<E>& names) {
        // Callers spell out the template argument, as in Names<U>({...}), because E cannot be
        // deduced from a braced list.
        Json out = Json::array();
        for (E n : names) out.push_back(std::string(EnumName(n)));
        return out;
    }
};

TEST_F(ArmyUnitInfoTest, FullPartyRefusesASeventhAndRemovalCompactsAndSavesAtOnce) {
    // Seven units are owned and six placed, which fills the party and leaves HEALER as the one
    // that cannot join.
    Player({{"units", Units({"PEASANT", "GUARD", "SWORDMAN", "ARCHER", "KNIGHT", "MAGE", "HEALER"})},
            {"party", Json::array({"PEASANT", "GUARD", "SWORDMAN", "ARCHER", "KNIGHT", "MAGE"})}});
    ArmyUnitInfoUI& screen = Open();
    const Json full = Names<U>({U::PEASANT, U::GUARD, U::SWORDMAN, U::ARCHER, U::KNIGHT, U::MAGE});
    // Opening the screen must leave the stored party as it was.
    EXPECT_EQ(StoredParty(), full);
    EXPECT_TRUE(UnitEntry(screen, U::GUARD).m_bIsSelect);
    EXPECT_FALSE(UnitEntry(screen, U::HEALER).m_bIsSelect);

    // Drops the sounds made while opening, so that the exact comparison below sees the refused tap
    // alone.
    rec.sounds.clear();
    UnitEntry(screen, U::HEALER).TouchBtnObj();
    EXPECT_EQ(StoredParty(), full);
    EXPECT_FALSE(UnitEntry(screen, U::HEALER).m_bIsSelect);
    EXPECT_EQ(rec.sounds, std::vector<eSound>{eSound::Common_button_cannot});

    // Tapping a selected entry takes its unit out. GUARD leaves slot 1, the four units behind it
    // move up one place (SWORDMAN from 2 to 1, MAGE from 5 to 4), and slot 5 becomes NONE.
    UnitEntry(screen, U::GUARD).TouchBtnObj();
    const Json afterRemoval = Names<U>({U::PEASANT, U::SWORDMAN, U::ARCHER, U::KNIGHT, U::MAGE, U::NONE});
    EXPECT_EQ(StoredParty(), afterRemoval);
    EXPECT_FALSE(UnitEntry(screen, U::GUARD).m_bIsSelect);
    // The slot icons have to follow the compacted order, and the icon of the freed last slot is
    // hidden.
    EXPECT_EQ(screen.m_partyUniticonList[1].unitName(), U::SWORDMAN);
    EXPECT_FALSE(screen.m_partyUniticonList[5].IsVisible());

    // The tap that was refused before now succeeds, as slot 5 is free.
    UnitEntry(screen, U::HEALER).TouchBtnObj();
    EXPECT_EQ(StoredParty(), Names<U>({U::PEASANT, U::SWORDMAN, U::ARCHER, U::KNIGHT, U::MAGE, U::HEALER}));
    EXPECT_TRUE(UnitEntry(screen, U::HEALER).m_bIsSelect);
    EXPECT_EQ(screen.m_partyUniticonList[5].unitName(), U::HEALER);
    // The record in memory is the stored one.
    EXPECT_EQ(UserMain::Instance().partyUnitInfoList()[5], U::HEALER);
}

TEST_F(ArmyUnitInfoTest, TappingAPartySlotTakesItsUnitOut) {
    // Three units leave slots 3 to 5 empty from the start.
    Player({{"units", Units({"PEASANT", "GUARD", "SWORDMAN"})},
            {"party", Json::array({"PEASANT", "GUARD", "SWORDMAN"})}});
    ArmyUnitInfoUI& screen = Open();
    // Slot 1 holds GUARD. Its list entry must lose the selection too, although the tap was on the
    // slot and not on the entry.
    screen.TouchReleaseEmptyUnitSlot(1);
    EXPECT_EQ(StoredParty(), Names<U>({U::PEASANT, U::SWORDMAN, U::NONE, U::NONE, U::NONE, U::NONE}));
    EXPECT_FALSE(UnitEntry(screen, U::GUARD).m_bIsSelect);
    EXPECT_TRUE(UnitEntry(screen, U::SWORDMAN).m_bIsSelect);
    // An empty slot changes nothing; an index out of range reads slot 0.
    screen.TouchReleaseEmptyUnitSlot(4);
    EXPECT_EQ(StoredParty(), Names<U>({U::PEASANT, U::SWORDMAN, U::NONE, U::NONE, U::NONE, U::NONE}));
    // Slot 0 holds PEASANT here, so -3 takes PEASANT out and SWORDMAN moves from slot 1 to slot 0.
    screen.TouchReleaseEmptyUnitSlot(-3);
    EXPECT_EQ(StoredParty(), Names<U>({U::SWORDMAN, U::NONE, U::NONE, U::NONE, U::NONE, U::NONE}));
    // Added back into the first empty slot.
    UnitEntry(screen, U::GUARD).TouchBtnObj();
    EXPECT_EQ(StoredParty(), Names<U>({U::SWORDMAN, U::GUARD, U::NONE, U::NONE, U::NONE, U::NONE}));
}

// The skill list follows the party's rules with two slots instead of six: a full list refuses, a
// removal closes the gap and an addition takes the first free slot.
TEST_F(ArmyUnitInfoTest, TwoSkillSlots) {
    Player({{"units", Units({"PEASANT"})},
            {"party", Json::array({"PEASANT"})},
            {"skills", Json::array({{{"name", "WHIRLWIND"}, {"level", 1}},
                                    {{"name", "SNOWSTORM"}, {"level", 4}},
                                    {{"name", "LIGHTNING"}, {"level", 2}}})},
            {"selectedSkills", Json::array({"WHIRLWIND", "SNOWSTORM"})}});
    ArmyUnitInfoUI& screen = Open(eBattleSettingType::SKILL);
    EXPECT_EQ(screen.m_eBattleSettingType, eBattleSettingType::SKILL);
    // The setting panels carry the tab's number, and only the open tab's panel may be visible.
    EXPECT_TRUE(Shown(screen.Owner(), "Panel/m_BattleSettingObjs1"));
    EXPECT_FALSE(Shown(screen.Owner(), "Panel/m_BattleSettingObjs0"));
    const Json both = Names<S>({S::WHIRLWIND, S::SNOWSTORM});
    EXPECT_EQ(StoredSkills(), both);
    // Both slots are taken, so a third skill changes neither the store nor its own selection flag.
    SkillEntry(screen, S::LIGHTNING).TouchBtnObj();
    EXPECT_EQ(StoredSkills(), both);
    EXPECT_FALSE(SkillEntry(screen, S::LIGHTNING).m_bIsSelect);
    // WHIRLWIND leaves slot 0 and SNOWSTORM moves there from slot 1, which is the slot LIGHTNING
    // then gets.
    SkillEntry(screen, S::WHIRLWIND).TouchBtnObj();
    EXPECT_EQ(StoredSkills(), Names<S>({S::SNOWSTORM, S::NONE}));
    SkillEntry(screen, S::LIGHTNING).TouchBtnObj();
    EXPECT_EQ(StoredSkills(), Names<S>({S::SNOWSTORM, S::LIGHTNING}));
    // After the earlier move slot 0 holds SNOWSTORM, so this tap drops SNOWSTORM and LIGHTNING
    // moves up.
    screen.TouchReleaseEmptySkillSlot(0);
    EXPECT_EQ(StoredSkills(), Names<S>({S::LIGHTNING, S::NONE}));
    EXPECT_FALSE(SkillEntry(screen, S::SNOWSTORM).m_bIsSelect);
    // The entry's texts: level, name and what the skill does at that level.
    engine::Node* snow = SkillEntry(screen, S::SNOWSTORM).m_Trans();
    EXPECT_EQ(snow->Find("IconBack/m_Txts_SkillInfo0")->GetComponent<engine::Text>()->GetText(), "Lv 4");
    // Checks only that there is a description, so rewording the skill text does not break the
    // test.
    EXPECT_FALSE(snow->Find("m_Txts_SkillInfo1")->GetComponent<engine::Text>()->GetText().empty());
}

TEST_F(ArmyUnitInfoTest, UnitListShowsCostLevelAndBonusAbilitiesAndGrowsOnBringIn) {
    // PEASANT has a bonus ability in the first of three slots and GUARD has no bonus field at all,
    // so both forms of the record are read.
    Player({{"units",
             Json::array(
                 {{{"name", "PEASANT"}, {"level", 12}, {"bonus", Json::array({"HP_UP_2", "NONE", "NONE"})}},
                  {{"name", "GUARD"}, {"level", 1}}})},
            {"party", Json::array({"PEASANT"})}});
    ArmyUnitInfoUI& screen = Open();
    ASSERT_EQ(screen.m_UnitIconList.size(), 2u);
    engine::Node* peasant = UnitEntry(screen, U::PEASANT).m_Trans();
    EXPECT_EQ(peasant->Name(), "PEASANT");
    EXPECT_EQ(peasant->Find("LevBack/m_tUnitLev")->GetComponent<engine::Text>()->GetText(), "LV 12");
    // The expected cost is read from the unit table, so rebalancing the table does not break the
    // test.
    EXPECT_EQ(peasant->Find("CostBack/m_Txt_Cost")->GetComponent<engine::Text>()->GetText(),
              std::to_string(TableDataManager::Instance().get_UnitTable(U::PEASANT).m_nCost));
    EXPECT_TRUE(Shown(*peasant, "m_objBonusAbility0"));
    // A bonus slot holding NONE hides its object instead of showing an empty icon.
    EXPECT_FALSE(Shown(*peasant, "m_objBonusAbility1"));
    auto* icon = peasant->Find("m_objBonusAbility0/m_iBonusAbilityIcon0")->GetComponent<engine::Image>();
    ASSERT_NE(icon->GetSprite(), nullptr);
    // The icon name has no number in it although the ability is HP_UP_2.
    EXPECT_EQ(icon->GetSprite()->name, "BAIcon_HPUP");

    // A unit bought while the screen stands in the history is listed last on the next bring-in.
    ui().Dismiss_UI();
    // The screen is used again after the dismissal, so dismissing must not destroy it. The new
    // unit is added straight to the player record, and BringIn has to pick it up.
    UserMain& user = UserMain::Instance();
    user.updateDicUserUnit(UnitData(U::ARCHER, 1, UnitData::Slots{}));
    screen.BringIn();
    ASSERT_EQ(screen.m_UnitIconList.size(), 3u);
    EXPECT_EQ(screen.m_UnitIconList.back()->unitName(), U::ARCHER);
    // The nodes under the list must stand in the same order as m_UnitIconList, with the earlier
    // entries neither repeated nor moved.
    EXPECT_EQ(ChildNames(screen.Owner().Find("Panel/ListBox/m_Contents0")),
              (std::vector<std::string>{"PEASANT", "GUARD", "ARCHER"}));
}

TEST_F(ArmyUnitInfoTest, ListPagesAndTabs) {
    std::vector<const char*> many = {"PEASANT", "GUARD",   "SWORDMAN", "ARCHER",   "KNIGHT",
                                     "MAGE",    "HEALER",  "SPEARMAN", "THIEF",    "RANGER",
                                     "WIZARD",  "WARLOCK", "HUNTRESS", "ASSASSIN", "CENTURION"};
    // Fifteen units are one more than a page holds: entries 0 to 13 fill page 0 and entry 14 is
    // alone on page 1.
    Player({{"units", Units(many)}, {"party", Json::array({"PEASANT"})}});
    ArmyUnitInfoUI& screen = Open();
    EXPECT_EQ(screen.PageCount(), 2);
    EXPECT_TRUE(screen.m_UnitIconList[13]->m_Trans()->ActiveSelf());
    EXPECT_FALSE(screen.m_UnitIconList[14]->m_Trans()->ActiveSelf());
    // The argument is a step, not a page number. The first call goes from page 0 to 1; the same
    // call again would lead to page 2, which does not exist, and is refused with a sound.
    screen.TouchBtnPage(1);
    EXPECT_EQ(screen.Page(), 1);
    EXPECT_FALSE(screen.m_UnitIconList[0]->m_Trans()->ActiveSelf());
    EXPECT_TRUE(screen.m_UnitIconList[14]->m_Trans()->ActiveSelf());
    rec.sounds.clear();
    screen.TouchBtnPage(1);  // no third page
    EXPECT_EQ(screen.Page(), 1);
    EXPECT_EQ(rec.sounds, std::vector<eSound>{eSound::Common_button_cannot});
    // Changing the tab goes back to page 0, since the page reached in one list need not exist in
    // the other.
    screen.TouchBtnTab(eBattleSettingType::SKILL);
    EXPECT_EQ(screen.Page(), 0);
    EXPECT_TRUE(Shown(screen.Owner(), "Panel/ListBox/m_Contents1"));
    EXPECT_FALSE(Shown(screen.Owner(), "Panel/ListBox/m_Contents0"));
    // The open tab is drawn in front, without the inactive look.
    engine::Node* tabs = screen.Owner().Find("Panel/m_TabList");
    // Later children are drawn over earlier ones, so the open tab's node has to be the last child.
    // Look tabs up by name, as their positions change.
    EXPECT_EQ(tabs->Child(tabs->ChildCount() - 1)->Name(), "m_Btns_Tab1");
    EXPECT_FALSE(Shown(screen.Owner(), "Panel/m_TabList/m_Btns_Tab1/m_Unselect"));
    EXPECT_TRUE(Shown(screen.Owner(), "Panel/m_TabList/m_Btns_Tab0/m_Unselect"));
}

// Without an information screen's template (a damaged install), the army screen must stay up rather
// than vanish.
TEST_F(ArmyUnitInfoTest, InformationButtonsNeverLeaveThePlayerWithoutAScreen) {
    // The templates are removed before the army screen opens, so neither information screen can be
    // built until one is written again below.
    for (Kind kind : {Kind::UNITINFOUI, Kind::SKILLINFOUI})
        std::filesystem::remove(
            dir / (UIManager::m_UIObjectArr[static_cast<std::size_t>(EnumToInt(kind))] + ".json"));
    Player({{"units", Units({"PEASANT"})}, {"skills", Json::array({{{"name", "WHIRLWIND"}, {"level", 1}}})}});
    ArmyUnitInfoUI& screen = Open();
    // The information screen fails to open, so the army screen has to remain both top of the
    // history and active. The chosen unit is noted in GameData all the same.
    UnitEntry(screen, U::PEASANT).TouchBtnInfo();
    EXPECT_EQ(Top(), Kind::ARMYUNITINFOUI);
    EXPECT_TRUE(screen.Owner().ActiveSelf());
    EXPECT_EQ(GameData::Instance().UnitUIName, U::PEASANT);

    // With its template back, the skill screen opens. This is the case in which the army screen is
    // hidden, and it stays in the history for the way back.
    WriteTemplate(UIManager::m_UIObjectArr[static_cast<std::size_t>(EnumToInt(Kind::SKILLINFOUI))]);
    screen.TouchBtnTab(eBattleSettingType::SKILL);
    SkillEntry(screen, S::WHIRLWIND).TouchBtnUpgrade();
    EXPECT_EQ(Top(), Kind::SKILLINFOUI);
    EXPECT_FALSE(screen.Owner().ActiveSelf());
    EXPECT_EQ(GameData::Instance().SkillUIName, S::WHIRLWIND);
    // Back from the skill screen: the army screen again, on the tab GameData names.
    GameData::Instance().n_battleSettingNum = EnumToInt(eBattleSettingType::SKILL);
    ui().TouchDeviceBackBtn();
    EXPECT_EQ(Top(), Kind::ARMYUNITINFOUI);
    EXPECT_TRUE(screen.Owner().ActiveSelf());
    EXPECT_EQ(screen.m_eBattleSettingType, eBattleSettingType::SKILL);
}

}  // namespace
}  // namespace entrytest
