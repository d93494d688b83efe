// The shop, information, upgrade, coin and jewel shop and bonus ability screens and their popups drawn
// offscreen at two window sizes: each must draw (hiding it changes most of the middle of the window),
// and every text they show fits its box in every language. With LANEHOLD_SHOT_DIR set the pictures are
// also written there as PNG files.
#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "data/GameData.h"
#include "data/TableDataManager.h"
#include "data/TableLoader.h"
#include "data/TextData.h"
#include "engine/scene/Node.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "lobby/LobbyModule.h"
#include "lobby/LobbyProgressUi.h"
#include "progress/BaseData.h"
#include "progress/StageManager.h"
#include "progress/TestUserDataManager.h"
#include "progress/UserMain.h"
#include "shell/ui/PopUpManager.h"
#include "shell/ui/PopupData.h"
#include "shell/ui/TransManager.h"
#include "shell/ui/UIClassRegistry.h"
#include "shell/ui/UIManager.h"
#include "tests/app/AppFixture.h"
#include "tests/app/TextFit.h"

namespace apptest {
namespace {

using Json = nlohmann::ordered_json;
using Kind = eUI_InfoType;

// The record is shaped for the scenes below: ARCHER and LIGHTNING at level 30 feed the "max"
// screens, MAGE at level 3 the "low" one, and GUARD has two bonuses and a free slot. KNIGHT and
// SNOWSTORM are left out on purpose of the previews, which need a unit and a skill the player does
// not own. Changing a level or adding a name here changes which state a scene shows.
const Json kShopper = {
    {"units",
     Json::array({{{"name", "PEASANT"}, {"level", 12}, {"bonus", Json::array({"ATK_UP_2", "NONE", "NONE"})}},
                  {{"name", "GUARD"}, {"level", 24}, {"bonus", Json::array({"HP_UP_1", "SHOCK_2", "NONE"})}},
                  {{"name", "ARCHER"},
                   {"level", 30},
                   {"bonus", Json::array({"BOMB", "DEC_ENERGY_COST", "DEC_COOLDOWN_3"})}},
                  {{"name", "MAGE"}, {"level", 3}},
                  {{"name", "WARLORD"}, {"level", 5}}})},
    {"party", Json::array({"PEASANT", "GUARD", "ARCHER", "MAGE", "WARLORD"})},
    {"skills", Json::array({{{"name", "WHIRLWIND"}, {"level", 3}}, {{"name", "LIGHTNING"}, {"level", 30}}})},
    {"selectedSkills", Json::array({"WHIRLWIND", "LIGHTNING"})},
    {"baseLev", 3},
    {"rechargeLev", 4},
    {"jewels", 640},
    {"coins", 12500}};

// Opening is deferred to `open`, since one scene closes the one before it. It returns the root
// node to draw or measure, or null if nothing opened; use that node before opening the next scene.
struct Scene {
    const char* name;
    std::function<engine::Node*()> open;
};

// Interfaces and popups left by the previous scene are released first, so each picture or text
// check sees one screen alone.
engine::Node* Screen(Kind kind) {
    UIManager& ui = UIManager::Instance();
    ui.release_AllUI();
    PopUpManager::Instance().releaseAllPopUp();
    UIBase* screen = ui.addUIMenu(kind);
    return screen ? &screen->Owner() : nullptr;
}

// The screen below must come first: Screen() releases popups, so the other order would close the
// one just added. Only the popup's node is returned; a screen that fails to open underneath is not
// reported here.
engine::Node* Popup(Kind under, PopUpUI kind, PopupData data) {
    Screen(under);
    PopupControl* popup = PopUpManager::Instance().addPopDialog(kind, std::move(data));
    return popup ? &popup->Owner() : nullptr;
}

// Screens take their subject from GameData fields, not from arguments. Each closure therefore
// writes its field when it is opened, not while this list is built; otherwise the last write would
// win and shop(0) to shop(3) would all open on tab 3.
std::vector<Scene> Scenes() {
    GameData& game = GameData::Instance();
    // The tab is copied and `game` refers to the GameData instance itself, so the inner closure
    // stays usable after Scenes() has returned.
    auto shop = [&game](int tab) {
        return [&game, tab] {
            game.n_battleSettingNum = tab;
            return Screen(Kind::SHOPUI);
        };
    };
    auto unit = [&game](eUnitName name) {
        return [&game, name] {
            game.UnitUIName = name;
            return Screen(Kind::UNITINFOUI);
        };
    };
    auto skill = [&game](eSkillName name) {
        return [&game, name] {
            game.SkillUIName = name;
            return Screen(Kind::SKILLINFOUI);
        };
    };
    // EtcInfoType, like CashShopType below, is stored as a plain integer, hence the EnumToInt on
    // the way in.
    auto etc = [&game](eEtcType type) {
        return [&game, type] {
            game.EtcInfoType = EnumToInt(type);
            return Screen(Kind::ETCINFOUI);
        };
    };
    auto cash = [&game](eCashShopType type) {
        return [&game, type] {
            game.CashShopType = EnumToInt(type);
            return Screen(Kind::CASHSHOPUI);
        };
    };
    // Order matters for what lies behind the popups. Those that set no field of their own open
    // their screen on the last selection written: popup_base_up, for example, opens ETCINFOUI
    // after etc_recharge_max has chosen RECHARGE.
    return {
        {"shop_units", shop(0)},
        {"shop_heroes", shop(1)},
        {"shop_skills", shop(2)},
        {"shop_base", shop(3)},
        {"unit_info", unit(eUnitName::GUARD)},
        {"unit_info_preview", unit(eUnitName::KNIGHT)},
        {"unit_info_max", unit(eUnitName::ARCHER)},
        {"unit_info_low", unit(eUnitName::MAGE)},
        {"skill_info", skill(eSkillName::WHIRLWIND)},
        {"skill_info_preview", skill(eSkillName::SNOWSTORM)},
        {"skill_info_max", skill(eSkillName::LIGHTNING)},
        {"etc_base", etc(eEtcType::BASE)},
        {"etc_recharge_max", etc(eEtcType::RECHARGE)},
        {"coin_shop", cash(eCashShopType::COINSHOP)},
        {"jewel_shop", cash(eCashShopType::JEWELSHOP)},
        {"bonus_rates", [] { return Screen(Kind::BONUSABILITIESUI); }},
        {"popup_new_unit",
         [] {
             return Popup(Kind::SHOPUI, PopUpUI::SHOPLISTITEMPOP,
                          PopupData(std::make_shared<UnitData>(eUnitName::KNIGHT, 1, UnitData::Slots{})));
         }},
        {"popup_new_skill",
         [] {
             return Popup(Kind::SHOPUI, PopUpUI::SHOPLISTITEMPOP,
                          PopupData(std::make_shared<SkillData>(eSkillName::SNOWSTORM, 1)));
         }},
        {"popup_base_up",
         [] {
             // One level above the record's baseLev of 3, so the popup describes the next base
             // level.
             return Popup(Kind::ETCINFOUI, PopUpUI::SHOPLISTITEMPOP,
                          PopupData(std::make_shared<BaseData>(4)));
         }},
        {"popup_not_enough",
         [] {
             // Here the popup is raised by LobbyProgressUi and not by this code, so it is picked
             // up afterwards as the last one open. Screen() has already released older popups,
             // which keeps a leftover from being mistaken for it.
             Screen(Kind::UNITINFOUI);
             LobbyProgressUi::Instance().ShowNotEnoughPoint(ePointType::COIN);
             PopupControl* p = PopUpManager::Instance().getLastPopUp();
             return p ? &p->Owner() : nullptr;
         }},
        {"popup_coins_received",
         [] {
             // The table row is looked up when the scene opens, so MakeShopper must have loaded
             // the tables by then.
             return Popup(Kind::CASHSHOPUI, PopUpUI::COINJEWELSHOPPOP,
                          PopupData(TableDataManager::Instance().DicCoinJewelShopTable().Find(13)));
         }},
        {"popup_bonus_abilities",
         [&game] {
             // The popup gets its own copy of the player's GUARD. The pointer is dereferenced
             // unchecked, so GUARD has to stay in kShopper.
             game.UnitUIName = eUnitName::GUARD;
             return Popup(
                 Kind::UNITINFOUI, PopUpUI::BONUSABILITYPOP,
                 PopupData(std::make_shared<UnitData>(*UserMain::Instance().get_UnitData(eUnitName::GUARD))));
         }},
        {"popup_bonus_rates",
         [] { return Popup(Kind::UNITINFOUI, PopUpUI::BONUSABILITIESRATESPOP, PopupData()); }},
    };
}

class EconomyRenderTest : public WindowTest, public ::testing::WithParamInterface<std::pair<int, int>> {
  public:
    void SetUp() override {
        WindowTest::SetUp();
        Fresh();
    }
    // The test's player goes first, then the shared state, and the base fixture's app last, the
    // reverse of how they were set up.
    void TearDown() override {
        players.reset();
        Fresh();
        WindowTest::TearDown();
    }
    // These managers are shared by the whole process, so they are cleared before and after each
    // test to keep one test's screens and player out of the next. Static and public because
    // EconomyTextFitTest, which is not derived from this class, calls it too.
    static void Fresh() {
        PopUpManager::ResetForTests();
        UIClassRegistry::ResetForTests();
        TransManager::ResetForTests();
        UserMain::releasePlayerData();
    }
    // Null until MakeShopper fills it; held by the fixture so that it lives as long as the screens
    // of the test.
    std::unique_ptr<TestUserDataManager> players;
};

// Shared by both fixtures, which pass their own pointer to fill. The steps build on each other:
// tables, then the record made from kShopper, then the lobby's registration and its record-loaded
// hook, and last the unlocks, which are written to the finished record. Call it after the app
// exists and before opening a scene.
void MakeShopper(std::unique_ptr<TestUserDataManager>& players) {
    // The battle harness reads only the battle's tables; the lobby needs every one, as the game reads them.
    TableDataManager::releaseTableData();
    TableLoader::LoadAll();
    players = std::make_unique<TestUserDataManager>();
    players->buildPlayer(kShopper);
    LobbyModule::Register();
    LobbyModule::OnRecordLoaded();
    // One unit and one skill bought with progress, not yet owned.
    UserMain::Instance().setUnlockUnit(eUnitName::KNIGHT);
    UserMain::Instance().setUnlockSkill(eSkillName::SNOWSTORM);
}

// A scene that does not open ends the run at once, as there is no node to draw; the trace names
// the scene in any failure inside ExpectDraws.
TEST_P(EconomyRenderTest, EveryScreenDraws) {
    const auto [width, height] = GetParam();
    OpenApp(width, height);
    MakeShopper(players);
    for (const Scene& scene : Scenes()) {
        SCOPED_TRACE(scene.name);
        engine::Node* root = scene.open();
        ASSERT_NE(root, nullptr);
        ExpectDraws(*root, scene.name, 150);
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, EconomyRenderTest,
                         ::testing::Values(std::make_pair(1024, 640), std::make_pair(1920, 1080)));

// Built on AppTest rather than WindowTest, so the test starts SDL's video itself before it makes
// the bench.
class EconomyTextFitTest : public AppTest {
  protected:
    void SetUp() override {
        AppTest::SetUp();
        EconomyRenderTest::Fresh();
    }
    void TearDown() override {
        players.reset();
        EconomyRenderTest::Fresh();
        AppTest::TearDown();
    }
    std::unique_ptr<TestUserDataManager> players;
};

TEST_F(EconomyTextFitTest, EveryTextFitsItsBoxInEveryLanguage) {
    MakeApp();
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    TextFitBench bench;
    ASSERT_TRUE(bench.ready()) << SDL_GetError();
    MakeShopper(players);
    int checked = 0;
    // Relies on the eLanguage values running from 0 without gaps up to MAX. Every scene is opened
    // again after the switch, so its texts are built in the language being measured.
    for (int l = 0; l < EnumToInt(eLanguage::MAX); ++l) {
        ASSERT_TRUE(bench.SetLanguage(static_cast<eLanguage>(l)));
        for (const Scene& scene : Scenes()) {
            engine::Node* root = scene.open();
            ASSERT_NE(root, nullptr) << scene.name;
            // Lays the new screen out before its boxes are measured against their texts.
            UIManager::Instance().AdaptLayout();
            checked += bench.Check(*root, scene.name);
        }
    }
    // Guards against passing without measuring anything: Check's results, summed over all
    // languages and scenes, must exceed 15 * 300 = 4500.
    EXPECT_GT(checked, 15 * 300);
}

}  // namespace
}  // namespace apptest
