/*
 * Opens the stage entry screen as if a stage had just been picked on the world map and checks what
 * it shows and where its buttons lead. Player loads a record, Open selects the difficulty and
 * stage and returns the screen, and the tests then read its nodes: the enemy icons and their
 * spacing, titles, stars, and the party and skill slots. The last tests follow the ways out, to
 * the army screen for an empty slot or party, or into the battle. Tests that open several stages
 * release all screens after each one.
 */
#include "lobby/StageInfoEnterUI.h"

#include <gtest/gtest.h>

#include <set>

#include "data/DefineClass.h"
#include "data/StageTableData.h"
#include "data/WaveTableData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "lobby/ArmyUnitInfoUI.h"
#include "tests/lobby/EntryResultFixture.h"

namespace entrytest {
namespace {

using Kind = eUI_InfoType;
constexpr const char* kMonList = "Panel/m_objGeneralStage/EnemyBox/m_monListTr";

class StageInfoEnterTest : public EntryResultTest {
  protected:
    void SetUp() override {
        EntryResultTest::SetUp();
        for (Kind kind : {Kind::LOBBY_MENU, Kind::NORMALWORLD})
            WriteTemplate(UIManager::m_UIObjectArr[static_cast<std::size_t>(EnumToInt(kind))]);
    }
    // The world map stands below, as when a stage was picked there.
    StageInfoEnterUI& Open(eDungeonType difficulty, int stageIndex) {
        ui().newUIMenu(eUI_Type::MENUUI, Kind::LOBBY_MENU);
        ui().addUIMenu(Kind::NORMALWORLD);
        // Picked on the map (its own bring-in selects the next playable stage first).
        GameData::Instance().SelectedDungeonData.set_Dungeon(difficulty, stageIndex);
        ui().Dismiss_AllUI();
        auto* screen = dynamic_cast<StageInfoEnterUI*>(ui().addUIMenu(Kind::STAGEINFOENTER));
        EXPECT_NE(screen, nullptr);
        return *screen;
    }
    static std::vector<std::string> Enemies(const StageInfoEnterUI& screen) {
        return ChildNames(screen.Owner().Find(kMonList));
    }
    // A destroyed icon can still be among the children until the engine removes it, so i counts
    // the live ones only. An index past them throws from at() instead of returning a wrong icon.
    static engine::Node& Icon(const StageInfoEnterUI& screen, std::size_t i) {
        engine::Node* list = screen.Owner().Find(kMonList);
        std::vector<engine::Node*> live;
        for (std::size_t k = 0; k < list->ChildCount(); ++k)
            if (!list->Child(k)->IsDestroyed()) live.push_back(list->Child(k));
        return *live.at(i);
    }
};

// The player most tests start from: party slots 0 and 1 and skill slot 0 are filled, the rest are
// empty. Tests copy it before changing a part.
const Json kStarter = {
    {"units", Json::array({{{"name", "PEASANT"}, {"level", 3}}, {{"name", "GUARD"}, {"level", 1}}})},
    {"party", Json::array({"PEASANT", "GUARD"})},
    {"skills", Json::array({{{"name", "WHIRLWIND"}, {"level", 1}}})},
    {"selectedSkills", Json::array({"WHIRLWIND"})}};

TEST_F(StageInfoEnterTest, EnemyListOrderBossBadgeAndTwins) {
    struct Case {
        int stage;
        std::vector<std::string> names;
    };
    // The names are those of the icon nodes in list order. In 4230 GOBLINGUARD stays, as its big
    // kind is not among the bosses there; in 4172 it is left out.
    const std::vector<Case> cases = {
        // Two bosses: the later one first, the lead boss second; its normal twin is left out.
        {4172, {"HEADCRACKED", "GOBLINGUARDBIG", "GOBLINTHIEF", "SKELETONARCHER", "SKELETONPAWN"}},
        {4230, {"ORCWARRIORBIG", "GOBLINTHIEF", "ORCMAGE", "ORCSPEARMAN", "GOBLINGUARD", "ORCSHAMAN"}},
        // No boss: the monsters in table order, then the tower.
        {4170, {"GOBLINTHIEF", "SKELETONARCHER", "SKELETONPAWN", "GOBLINGUARD", "CANNONTOWER"}},
    };
    Player(kStarter);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        StageInfoEnterUI& screen = Open(eDungeonType::NORMAL, c.stage);
        EXPECT_EQ(Enemies(screen), c.names);
        // Only the first icon carries the badge, even in 4172, where the second one is a boss too.
        const bool boss = c.stage != 4170;
        for (std::size_t i = 0; i < c.names.size(); ++i)
            EXPECT_EQ(Shown(Icon(screen, i), "m_Obj_isBoss"), boss && i == 0) << i;
        ui().release_AllUI();
    }
    // The big boss shows the face of its normal-size kind.
    StageInfoEnterUI& screen = Open(eDungeonType::NORMAL, 4230);
    auto* face = Icon(screen, 0).Find("m_Img_MonUnit")->GetComponent<engine::Image>();
    ASSERT_NE(face->GetSprite(), nullptr);
    EXPECT_EQ(face->GetSprite()->name, "ORCWARRIOR");
}

TEST_F(StageInfoEnterTest, EveryStageShowsTheEnemiesOfItsWaves) {
    Player(kStarter);
    const TableDataManager& tables = TableDataManager::Instance();
    int checked = 0;
    for (const auto& [index, stage] : tables.DicStageTable()) {
        if (stage.IsEndless()) continue;
        bool hasBoss = false;
        const std::vector<eUnitName> names = StageInfoEnterUI::EnemyNames(stage, hasBoss);
        std::set<eUnitName> shown(names.begin(), names.end());
        // A normal monster left out because its big kind is on the list counts as shown through
        // that kind's face: ORCWARRIORBIG adds ORCWARRIOR. Without this the waves' own monsters
        // would seem to be missing.
        for (eUnitName n : names) shown.insert(entryui::MonListPicture(n));
        for (eUnitName monster : tables.get_WaveTableData(eDungeonType::NORMAL, index).m_eMonName)
            EXPECT_TRUE(shown.count(monster)) << index << " misses " << EnumName(monster);
        for (eUnitName boss : stage.m_eBoss) {
            // NONE marks an unused boss entry and has no icon.
            if (boss == eUnitName::NONE) continue;
            EXPECT_TRUE(shown.count(boss)) << index;
        }
        ++checked;
    }
    // Guards against a table that loads empty or short, where the loop would pass without checking
    // much.
    EXPECT_EQ(checked, 60);
}

TEST_F(StageInfoEnterTest, EnemyIconSpacingByCount) {
    struct Case {
        int stage;
        std::size_t count;
        float spacing;
        float scale;
    };
    // Nine icons still fit at full size; with the ten of 4362 they are set closer and drawn at
    // 0.95.
    const std::vector<Case> cases = {
        {4161, 1, 0.0f, 1.0f},   // one enemy: at the centre
        {4421, 9, 80.0f, 1.0f},  // nine: 80 apart at full scale
        {4362, 10, 75.0f, 0.95f},
        {4236, 11, 75.0f, 0.95f},
    };
    Player(kStarter);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        StageInfoEnterUI& screen = Open(eDungeonType::NORMAL, c.stage);
        // Stops here on a wrong count, since Icon would throw for an index that has no icon.
        ASSERT_EQ(Enemies(screen).size(), c.count);
        for (std::size_t i = 0; i < c.count; ++i) {
            engine::Node& icon = Icon(screen, i);
            const float x = icon.GetComponent<engine::RectTransform>()->AnchoredPosition().x;
            // The row is centred on 0: nine icons 80 apart run from -320 to 320, and ten icons 75
            // apart from -337.5 to 337.5.
            const float expected = c.count == 1 ? 0.0f
                                                : c.spacing * static_cast<float>(i) -
                                                      c.spacing * static_cast<float>(c.count - 1) * 0.5f;
            EXPECT_FLOAT_EQ(x, expected) << i;
            EXPECT_FLOAT_EQ(icon.LocalScale().x, c.scale) << i;
        }
        ui().release_AllUI();
    }
}

TEST_F(StageInfoEnterTest, TitleDifficultyStarsAndNoDuplicatesOnBringInAgain) {
    Json player = kStarter;
    // Stars are kept per difficulty, so the key is 8323 and not 4227; a lookup without the offset
    // would light no star.
    player["stars"] = {{"8323", 2}};  // HARD: 4227 + 4096
    Player(player);
    StageInfoEnterUI& screen = Open(eDungeonType::HARD, 4227);  // world 2, stage 3
    const engine::Node& root = screen.Owner();
    EXPECT_EQ(root.Find("Panel/m_rTransTopBack/m_stageTitle")->GetComponent<engine::Text>()->GetText(),
              "Stage 15");
    EXPECT_EQ(root.Find("Panel/m_objGeneralStage/m_Txt_Difficult")->GetComponent<engine::Text>()->GetText(),
              "Hard");
    EXPECT_EQ(root.Find("m_btnStart/m_tStart")->GetComponent<engine::Text>()->GetText(), "Start");
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(Shown(root, "Panel/m_objGeneralStage/Stars/m_aStar" + std::to_string(k)), k < 2) << k;
    const std::size_t count = Enemies(screen).size();
    // Coming back to the screen brings it in again, and each time the list must be rebuilt and not
    // added to.
    screen.BringIn();
    screen.BringIn();
    EXPECT_EQ(Enemies(screen).size(), count);
    EXPECT_FALSE(Shown(root, "Panel/m_objEndlessStage"));
}

TEST_F(StageInfoEnterTest, EndlessLayoutShowsTheFortressOfTheDifficulty) {
    Player(kStarter);
    StageInfoEnterUI& screen = Open(eDungeonType::HELL, DefineClass::ENDLESS_STAGE_IDX);
    const engine::Node& root = screen.Owner();
    // The endless stage index switches the whole layout: the enemy list stays empty and the
    // fortress picture takes its place.
    EXPECT_TRUE(screen.IsEndlessLayout());
    EXPECT_TRUE(Shown(root, "Panel/m_objEndlessStage"));
    EXPECT_FALSE(Shown(root, "Panel/m_objGeneralStage"));
    EXPECT_TRUE(Enemies(screen).empty());
    auto* base =
        root.Find("Panel/m_objEndlessStage/EnemyBox/m_iEndlessEnemyBase")->GetComponent<engine::Image>();
    ASSERT_NE(base->GetSprite(), nullptr);
    EXPECT_EQ(base->GetSprite()->name, "c_3_rs");
    EXPECT_EQ(root.Find("Panel/m_rTransTopBack/m_stageTitle")->GetComponent<engine::Text>()->GetText(),
              "Endless Mode");
    EXPECT_EQ(root.Find("Panel/m_objEndlessStage/EnemyBox/m_tEndlessDifficulty")
                  ->GetComponent<engine::Text>()
                  ->GetText(),
              "Hell");
    EXPECT_EQ(root.Find("Panel/m_rTransTopBack")->GetComponent<engine::RectTransform>()->SizeDelta().x,
              -300.0f);
    EXPECT_EQ(root.Find("Panel/ArmyBox/m_tYourArmy")->GetComponent<engine::Text>()->FontSize(), 26);
}

TEST_F(StageInfoEnterTest, PartyWithGapsIsShownCompacted) {
    Json player = kStarter;
    // The party below names ARCHER, so the player is given that unit first.
    player["units"].push_back({{"name", "ARCHER"}, {"level", 2}});
    Player(player);
    // Stored with gaps, as an older version could leave it.
    UserMain::Instance().set_PartyInfo(
        {eUnitName::NONE, eUnitName::GUARD, eUnitName::NONE, eUnitName::ARCHER});
    StageInfoEnterUI& screen = Open(eDungeonType::NORMAL, 4161);
    // The gaps close and the order stays: NONE, GUARD, NONE, ARCHER becomes GUARD, ARCHER and then
    // only NONE.
    EXPECT_EQ(screen.partyUnitList()[0], eUnitName::GUARD);
    EXPECT_EQ(screen.partyUnitList()[1], eUnitName::ARCHER);
    for (std::size_t i = 2; i < 6; ++i) EXPECT_EQ(screen.partyUnitList()[i], eUnitName::NONE);
    EXPECT_EQ(screen.m_partyUnitIconList[1].unitName(), eUnitName::ARCHER);
    // Slot 2 is the first one left empty after the compaction and shows the placeholder picture.
    auto* empty = screen.Owner().Find("Panel/ArmyBox/Slots/PartySlot2/Icon")->GetComponent<engine::Image>();
    ASSERT_NE(empty->GetSprite(), nullptr);
    EXPECT_EQ(empty->GetSprite()->name, "CommonIcon_33");
    // One skill: the second skill slot shows no icon.
    EXPECT_TRUE(screen.m_selectedSkillIconList[0].IsVisible());
    EXPECT_FALSE(screen.m_selectedSkillIconList[1].IsVisible());
}

TEST_F(StageInfoEnterTest, EmptySlotsLeadToTheArmyScreenOnTheirTab) {
    struct Case {
        bool skill;
        int slot;
        bool opens;
        eBattleSettingType tab;
    };
    // Slots 0 and 1 are taken by the starter party, so 2 is the first that can open the army
    // screen.
    const std::vector<Case> cases = {
        {false, 0, false, eBattleSettingType::UNIT},  // filled: nothing
        {false, 2, true, eBattleSettingType::UNIT},
        {false, 99, false, eBattleSettingType::UNIT},  // out of range reads slot 0
        {true, 0, false, eBattleSettingType::SKILL},
        {true, 1, true, eBattleSettingType::SKILL},
    };
    Player(kStarter);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.skill << " " << c.slot);
        StageInfoEnterUI& screen = Open(eDungeonType::NORMAL, 4161);
        if (c.skill)
            screen.TouchEmptySkillSlot(c.slot);
        else
            screen.TouchEmptyUnitSlot(c.slot);
        EXPECT_EQ(Top(), c.opens ? Kind::ARMYUNITINFOUI : Kind::STAGEINFOENTER);
        if (c.opens) {
            auto* army = dynamic_cast<ArmyUnitInfoUI*>(ui().NowUiBase());
            ASSERT_NE(army, nullptr);
            EXPECT_EQ(army->m_eBattleSettingType, c.tab);
            // The entry screen is only hidden under the army screen, so the reference stays valid
            // and is used again after the close.
            EXPECT_FALSE(screen.Owner().ActiveSelf());
            // Closing the army screen brings the stage entry back in.
            army->TouchBtnOk();
            EXPECT_EQ(Top(), Kind::STAGEINFOENTER);
            EXPECT_TRUE(screen.Owner().ActiveSelf());
        }
        ui().release_AllUI();
    }
}

TEST_F(StageInfoEnterTest, StartWithAnEmptyPartyAsksToSetUpTheArmy) {
    Json player = kStarter;
    // The units are still owned; only the party is empty, and that alone must stop the start.
    player["party"] = Json::array();
    Player(player);
    StageInfoEnterUI& screen = Open(eDungeonType::NORMAL, 4161);
    screen.TouchBtnStart();
    // No state change and no battle load may have begun before the question is answered.
    EXPECT_TRUE(main->states.empty());
    EXPECT_EQ(battleLoads, 0);
    ASSERT_EQ(PopUpManager::Instance().PopNum(), 1);
    EXPECT_EQ(TopPopupTitle(), "Empty Party");
    EXPECT_EQ(PopUpManager::Instance().getLastPopUp()->GetPopupData()->m_sInfoText,
              "Your party has no units. Set up your army before you start.");
    PopUpManager::Instance().getLastPopUp()->TouchYesButton();
    EXPECT_EQ(Top(), Kind::ARMYUNITINFOUI);
    EXPECT_EQ(GameData::Instance().n_battleSettingNum, 0);
}

TEST_F(StageInfoEnterTest, StartPreparesTheStageThenEntersTheGameState) {
    Player(kStarter);
    StageManager& stages = StageManager::Instance();
    // Values as a battle before this one would leave them, so that clearing them can be seen.
    stages.clearTime = 77.0f;
    stages.stageStarNum = 2;
    StageInfoEnterUI& screen = Open(eDungeonType::NORMAL, 4162);
    bool prepared = false;
    bool dismissed = false;
    std::optional<std::string> load;
    // Runs inside the state change, so it records what was already done at that moment. Checks
    // after TouchBtnStart could not tell whether the stage was prepared before or after the game
    // state was entered.
    main->onSetState = [&](eMainState) {
        prepared = stages.clearTime == 0.0f && stages.stageStarNum == 0;
        // Hidden, not released: the check at the end still finds the entry screen on top of the
        // history.
        dismissed = !screen.Owner().ActiveSelf();
        load = engine::SceneManager::Instance().PendingLoad();
    };
    rec.sounds.clear();
    screen.TouchBtnStart();
    EXPECT_EQ(main->states, std::vector<eMainState>{eMainState::GAME});
    EXPECT_TRUE(prepared);
    EXPECT_TRUE(dismissed);
    // Outside a step the load is applied at once; either way the battle scene was asked for first.
    EXPECT_TRUE(battleLoads == 1 || load == std::optional<std::string>("Battle"));
    EXPECT_EQ(rec.sounds, std::vector<eSound>{eSound::Common_button});
    // The stage entry stays in the history for the battle.
    EXPECT_EQ(Top(), Kind::STAGEINFOENTER);
}

}  // namespace
}  // namespace entrytest
