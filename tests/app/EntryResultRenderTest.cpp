// The stage entry, army and result screens and their popups drawn offscreen at two window sizes: each
// must draw (hiding it changes most of the middle of the window), and every text they show fits its box
// in every language. With LANEHOLD_SHOT_DIR set the pictures are also written there as PNG files.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "battle/BattleManager.h"
#include "battle/LoseUi.h"
#include "data/DefineClass.h"
#include "data/GameData.h"
#include "data/TextData.h"
#include "engine/scene/Node.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "lobby/ArmyUnitInfoUI.h"
#include "lobby/LobbyModule.h"
#include "lobby/LobbyProgressUi.h"
#include "lobby/RateOurGame.h"
#include "progress/StageManager.h"
#include "progress/TestUserDataManager.h"
#include "progress/UserMain.h"
#include "shell/ui/PopUpManager.h"
#include "shell/ui/TransManager.h"
#include "shell/ui/UIClassRegistry.h"
#include "shell/ui/UIManager.h"
#include "tests/app/AppFixture.h"
#include "tests/app/TextFit.h"

namespace apptest {
namespace {

using Json = nlohmann::ordered_json;
using Kind = eUI_InfoType;

// Picked to suit the scenes: stage 4236, used by stage_entry and result_story, already has one
// star, and the first best score of 120 lies below both numbers result_endless passes. WARLORD is
// missing, so popup_unlock announces a unit the player does not own. The nested braces after
// "stars" make a JSON object, {"4236": 1}, whereas the lists are spelled with Json::array.
const Json kPlayer = {
    {"units",
     Json::array({{{"name", "PEASANT"}, {"level", 12}, {"bonus", Json::array({"ATK_UP_2", "NONE", "NONE"})}},
                  {{"name", "GUARD"}, {"level", 24}, {"bonus", Json::array({"HP_UP_1", "SHOCK_2", "NONE"})}},
                  {{"name", "SWORDMAN"}, {"level", 8}},
                  {{"name", "ARCHER"},
                   {"level", 30},
                   {"bonus", Json::array({"BOMB", "HP_DRAIN_1", "DEC_COOLDOWN_3"})}},
                  {{"name", "MAGE"}, {"level", 3}},
                  {{"name", "HEALER"}, {"level", 5}},
                  {{"name", "KNIGHT"}, {"level", 1}},
                  {{"name", "WIZARD"}, {"level", 2}}})},
    {"party", Json::array({"PEASANT", "GUARD", "ARCHER", "MAGE"})},
    {"skills", Json::array({{{"name", "WHIRLWIND"}, {"level", 3}},
                            {{"name", "SNOWSTORM"}, {"level", 1}},
                            {{"name", "LIGHTNING"}, {"level", 7}}})},
    {"selectedSkills", Json::array({"WHIRLWIND", "LIGHTNING"})},
    {"stars", {{"4236", 1}}},
    {"jewels", 40},
    {"coins", 1200},
    {"bestScore", Json::array({120, 0, 0})}};

// One screen or popup as the player meets it.
struct Scene {
    const char* name;
    // Gives back the root node of what was opened, or null on failure. The player must be in place
    // before it is called.
    std::function<engine::Node*()> open;
};

// Besides running the drawing test, this class lends its static Fresh() and Scenes() to
// EntryResultTextFitTest, so both tests walk the same list; that is why its members are public.
class EntryResultRenderTest : public WindowTest, public ::testing::WithParamInterface<std::pair<int, int>> {
  public:
    void SetUp() override {
        WindowTest::SetUp();
        Fresh();
    }
    // Taken down in reverse: the player built by the test, then the shared managers, then the
    // window and app.
    void TearDown() override {
        players.reset();
        Fresh();
        WindowTest::TearDown();
    }
    // Clears the state that outlives a single test because it belongs to the process. A new
    // singleton used by these screens needs its reset here, or its state carries over into the
    // next test.
    static void Fresh() {
        PopUpManager::ResetForTests();
        UIClassRegistry::ResetForTests();
        TransManager::ResetForTests();
        RateOurGame::ResetForTests();
        UserMain::releasePlayerData();
    }
    // Call after OpenApp and before the first scene. The record is built before OnRecordLoaded
    // runs, so the lobby finds kPlayer and not an empty record.
    void Player() {
        players = std::make_unique<TestUserDataManager>();
        players->buildPlayer(kPlayer);
        LobbyModule::Register();
        LobbyModule::OnRecordLoaded();
    }
    // Clears all screens and popups before adding the new one, so a node returned earlier must not
    // be used after this call.
    static engine::Node* Screen(Kind kind) {
        UIManager& ui = UIManager::Instance();
        ui.release_AllUI();
        PopUpManager::Instance().releaseAllPopUp();
        UIBase* screen = ui.addUIMenu(kind);
        return screen ? &screen->Owner() : nullptr;
    }
    // Each closure stores its selection in GameData or its result in StageManager and only then
    // opens the screen that shows it. Because the writes happen on opening, the list can be built
    // once and walked in order, and a scene that sets its own state does not depend on its
    // neighbours.
    static std::vector<Scene> Scenes() {
        GameData& game = GameData::Instance();
        return {
            {"stage_entry",
             [&game] {
                 game.SelectedDungeonData.set_Dungeon(eDungeonType::NORMAL, 4236);
                 return Screen(Kind::STAGEINFOENTER);
             }},
            {"stage_entry_endless",
             [&game] {
                 // Endless play is chosen by the stage index, not by the dungeon type: HARD is
                 // used here and NORMAL in result_endless, both with ENDLESS_STAGE_IDX.
                 game.SelectedDungeonData.set_Dungeon(eDungeonType::HARD, DefineClass::ENDLESS_STAGE_IDX);
                 return Screen(Kind::STAGEINFOENTER);
             }},
            {"army_units",
             [&game] {
                 // The same field picks the part of the army screen: 0 for units here, 2 for
                 // skills in the next scene.
                 game.n_battleSettingNum = 0;
                 return Screen(Kind::ARMYUNITINFOUI);
             }},
            {"army_skills",
             [&game] {
                 game.n_battleSettingNum = 2;
                 return Screen(Kind::ARMYUNITINFOUI);
             }},
            {"result_story",
             [&game] {
                 game.SelectedDungeonData.set_Dungeon(eDungeonType::NORMAL, 4236);
                 // The result has to be stored after the dungeon is selected and before the result
                 // screen opens.
                 StageManager::Instance().setStageClear(131.0f);
                 return Screen(Kind::RESULT_CLEAR);
             }},
            {"result_endless",
             [&game] {
                 game.SelectedDungeonData.set_Dungeon(eDungeonType::NORMAL, DefineClass::ENDLESS_STAGE_IDX);
                 StageManager::Instance().setEndlessScore(312.0f, 245);
                 return Screen(Kind::RESULT_CLEAR);
             }},
            {"popup_unlock",
             [] {
                 // No result is set here, so the screen under this popup and the next one relies
                 // on what result_endless stored. Keep both after a scene that stores a result.
                 Screen(Kind::RESULT_CLEAR);
                 PopupControl* p = PopUpManager::Instance().addPopDialog(
                     PopUpUI::UNLOCKINFOPOP, PopupData(eBattleSettingType::UNIT, "WARLORD"));
                 return p ? &p->Owner() : nullptr;
             }},
            {"popup_endless_unlock",
             [] {
                 Screen(Kind::RESULT_CLEAR);
                 PopupControl* p = PopUpManager::Instance().addPopDialog(PopUpUI::ENDLESSUNLOCKPOP,
                                                                         PopupData(eDungeonType::HARD));
                 return p ? &p->Owner() : nullptr;
             }},
            {"popup_not_enough",
             [] {
                 // The entry screen below opens on the dungeon selected last, which in this order
                 // is the endless stage from result_endless.
                 Screen(Kind::STAGEINFOENTER);
                 LobbyProgressUi::Instance().ShowNotEnoughPoint(ePointType::JEWEL);
                 // ShowNotEnoughPoint hands nothing back here, so the popup it raised is fetched
                 // as the newest one, or null if none appeared.
                 PopupControl* p = PopUpManager::Instance().getLastPopUp();
                 return p ? &p->Owner() : nullptr;
             }},
        };
    }

    std::unique_ptr<TestUserDataManager> players;
};

// Scenes share one app and one player within a run, so state written by an early scene is still
// there for the later ones; a null root stops the run.
TEST_P(EntryResultRenderTest, EveryScreenDraws) {
    const auto [width, height] = GetParam();
    OpenApp(width, height);
    Player();
    for (const Scene& scene : Scenes()) {
        SCOPED_TRACE(scene.name);
        engine::Node* root = scene.open();
        ASSERT_NE(root, nullptr);
        ExpectDraws(*root, scene.name, 150);
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, EntryResultRenderTest,
                         ::testing::Values(std::make_pair(1024, 640), std::make_pair(1920, 1080)));

// Measures texts without the window of WindowTest, but needs the same clean managers around each
// test.
class EntryResultTextFitTest : public AppTest {
  protected:
    void SetUp() override {
        AppTest::SetUp();
        EntryResultRenderTest::Fresh();
    }
    void TearDown() override {
        players.reset();
        EntryResultRenderTest::Fresh();
        AppTest::TearDown();
    }

    std::unique_ptr<TestUserDataManager> players;
};

// SDL's video has to be up before the bench is made, and the player before the first scene opens.
// The player is built once for all languages.
TEST_F(EntryResultTextFitTest, EveryTextFitsItsBoxInEveryLanguage) {
    MakeApp();
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    TextFitBench bench;
    ASSERT_TRUE(bench.ready()) << SDL_GetError();
    players = std::make_unique<TestUserDataManager>();
    players->buildPlayer(kPlayer);
    LobbyModule::Register();
    LobbyModule::OnRecordLoaded();
    int checked = 0;
    for (int l = 0; l < EnumToInt(eLanguage::MAX); ++l) {
        ASSERT_TRUE(bench.SetLanguage(static_cast<eLanguage>(l)));
        // The result scenes store a clear and an endless score on every pass. Without this reset
        // the second language would start from the results of the first and might show other
        // texts.
        StageManager::ResetForTests();
        for (const Scene& scene : EntryResultRenderTest::Scenes()) {
            // The name test below runs only on a node that exists, so a scene that failed to open
            // still reaches the assertion and is reported, not skipped.
            engine::Node* root = scene.open();
            // The generic popup's layout and texts are checked with that popup.
            if (root && root->Name() == "NORMALPOP") continue;
            ASSERT_NE(root, nullptr) << scene.name;
            UIManager::Instance().AdaptLayout();
            checked += bench.Check(*root, scene.name);
        }
    }
    // At least 901 checks are needed (15 * 60 = 900), so screens that open with no texts to
    // measure cannot pass unnoticed.
    EXPECT_GT(checked, 15 * 60);
}

}  // namespace
}  // namespace apptest

namespace apptest {
namespace {

// A continue without the jewels for it: the battle keeps its lose screen and the record's refusal opens
// the not-enough popup over the battle, on the battle's popup layer.
TEST_F(AppTest, AContinueWithoutTheJewelsSaysWhyInTheBattle) {
    // AppTest has none of the clean-up of the fixtures above, so this test resets the popup and
    // interface registries itself, both here and at its end.
    MakeApp();
    StartPlaying();
    PopUpManager::ResetForTests();
    UIClassRegistry::ResetForTests();
    LobbyModule::Register();
    LobbyModule::OnRecordLoaded();
    BattleManager& manager = Manager();
    // The premise of the test: with enough jewels the continue would not be refused and the checks
    // below would mean nothing.
    ASSERT_LT(UserMain::Instance().playerPoint(ePointType::JEWEL), GameData::Instance().ContinueJewel);
    manager.SetBattleState(eBattleState::LOSE);
    ASSERT_NE(manager.scLoseUi, nullptr);
    manager.scLoseUi->OnBtnContinue(2);
    EXPECT_EQ(manager.battleState, eBattleState::LOSE);
    // Exactly one: the refusal must neither stay silent nor stack a second popup.
    ASSERT_EQ(PopUpManager::Instance().PopNum(), 1);
    PopupControl* popup = PopUpManager::Instance().getLastPopUp();
    // Compared with the text table and not with a literal, so the check holds in whichever
    // language is loaded.
    EXPECT_EQ(popup->GetPopupData()->m_sTitle, TextData::Instance().UpgradeText(10));
    // A popup under UIManager's node would belong to the lobby's interface, not to the battle's
    // layer.
    EXPECT_FALSE(popup->Owner().IsChildOf(UIManager::Instance().Owner()));
    // Refusing closes the popup alone; the battle must still be lost afterwards, so the player is
    // back at the lose screen.
    popup->TouchNoButton();
    EXPECT_EQ(PopUpManager::Instance().PopNum(), 0);
    EXPECT_EQ(manager.battleState, eBattleState::LOSE);
    // Detaches the interface from the player record before the registries are reset, so the record
    // keeps no link to it into later tests.
    UserMain::Instance().setUi(nullptr);
    PopUpManager::ResetForTests();
    UIClassRegistry::ResetForTests();
}

}  // namespace
}  // namespace apptest
