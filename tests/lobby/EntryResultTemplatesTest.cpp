// The layouts of these screens and popups against their code: every button in them is bound, and the
// parts the script commands reach by path are where the documentation says.
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "lobby/ArmyUnitInfoUI.h"
#include "tests/lobby/EntryResultFixture.h"

namespace entrytest {
namespace {

using Kind = eUI_InfoType;

class EntryResultTemplatesTest : public EntryResultTest {
  protected:
    // Collects the buttons with no handler as path plus handler name, hidden ones included, so a
    // failed comparison prints which button is unbound and which handler its layout asked for.
    static std::vector<std::string> UnboundButtons(const engine::Node& root) {
        std::vector<std::string> unbound;
        for (engine::Button* button : root.GetComponentsInChildren<engine::Button>(true))
            if (!button->HasHandler())
                unbound.push_back(button->Owner().Path() + " (" + button->HandlerName() + ")");
        return unbound;
    }
};

// The record, the selected stage and the expected paths go together: GUARD and WHIRLWIND are
// looked up as list entries on the army screen, so both must be in the player built here, and
// HEADCRACKED is looked up in the enemy list of the selected stage 4172. Change one and the paths
// have to follow.
TEST_F(EntryResultTemplatesTest, EveryButtonIsBoundAndTheScriptPathsExist) {
    Player({{"units", Json::array({{{"name", "PEASANT"}, {"level", 1}}, {{"name", "GUARD"}, {"level", 1}}})},
            {"party", Json::array({"PEASANT"})},
            {"skills", Json::array({{{"name", "WHIRLWIND"}, {"level", 1}}})}});
    GameData::Instance().SelectedDungeonData.set_Dungeon(eDungeonType::NORMAL, 4172);
    struct Case {
        Kind kind;
        std::vector<const char*> paths;
    };
    const std::vector<Case> cases = {
        {Kind::STAGEINFOENTER,
         {"m_btnStart", "Panel/m_btnClose", "Panel/m_btnArmy", "Panel/ArmyBox/Slots/PartySlot5",
          "Panel/ArmyBox/Slots/SkillSlot1", "Panel/m_objGeneralStage/EnemyBox/m_monListTr/HEADCRACKED"}},
        {Kind::ARMYUNITINFOUI,
         {"Panel/m_TabList/m_Btns_Tab0", "Panel/m_TabList/m_Btns_Tab1", "Panel/ListBox/m_Contents0/GUARD",
          "Panel/ListBox/m_Contents1/WHIRLWIND", "Panel/ListBox/m_btnPrev", "Panel/ListBox/m_btnNext",
          "Panel/m_BattleSettingObjs0/PartySlot0", "Panel/m_BattleSettingObjs1/SkillSlot1", "Panel/m_Btn_Ok",
          "Panel/m_btnClose"}},
        {Kind::RESULT_CLEAR, {"Panel/m_btnOk", "Panel/m_btnRewardAd"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(EnumName(c.kind));
        // Each screen opens on an emptied interface, so nothing found below belongs to the case
        // before.
        ui().release_AllUI();
        UIBase* screen = ui().addUIMenu(c.kind);
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->Owner().Name(), EnumName(c.kind));
        // Both lists made.
        if (auto* army = dynamic_cast<ArmyUnitInfoUI*>(screen)) army->TouchBtnTab(eBattleSettingType::SKILL);
        // Comparing with an empty list, rather than testing for emptiness, makes a failure print
        // the names of the unbound buttons.
        EXPECT_EQ(UnboundButtons(screen->Owner()), std::vector<std::string>{});
        for (const char* path : c.paths) EXPECT_NE(screen->Owner().Find(path), nullptr) << path;
    }
    for (PopUpUI kind : {PopUpUI::UNLOCKINFOPOP, PopUpUI::ENDLESSUNLOCKPOP}) {
        SCOPED_TRACE(EnumName(kind));
        PopupControl* popup = PopUpManager::Instance().addPopDialog(kind, PopupData(eDungeonType::NORMAL));
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(UnboundButtons(popup->Owner()), std::vector<std::string>{});
        // Pressing OK comes last, since the popup is not to be used once it has been answered.
        popup->TouchOkButton();
    }
}

}  // namespace
}  // namespace entrytest
