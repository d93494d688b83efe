/*
 * Drives the UI manager through sequences of opening, closing and going back, and checks the
 * history, the live screens, the layers and the bars after the steps. The history may hold a kind
 * several times while that kind has a single live screen, and this difference decides whether
 * closing a screen hides or destroys it. State is read in two ways: through the manager's getters,
 * and through the fixture's recorder, which lists the requests to bars, loading overlay and
 * scenery in order. Taking the record empties it, so tests take it once before the steps they want
 * to observe.
 */
#include "shell/ui/UIManager.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <string>
#include <vector>

#include "data/DefineClass.h"
#include "engine/render/Screen.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TemplateLoader.h"
#include "shell/ui/UISaveForm.h"
#include "tests/shell/ui/UITestFixture.h"

namespace {

using Kind = eUI_InfoType;
using engine::Node;

// A screen class that counts what the manager asks of it.
class CountingScreen : public UIBase {
  public:
    // Static, because the manager creates the screens itself and a count must still be readable
    // after its screen has been destroyed.
    static inline int bringIns = 0;
    static inline int backPopUps = 0;
    void BringIn() override {
        ++bringIns;
        UIBase::BringIn();
    }
    void backPopUp() override { ++backPopUps; }
};

class UIManagerTest : public uitest::UIFixture {
  protected:
    void SetUp() override {
        UIFixture::SetUp();
        // A kind's enum value is the index of its template path in m_UIObjectArr.
        for (Kind kind : {Kind::LOBBY_MENU, Kind::NORMALWORLD, Kind::STAGEINFOENTER, Kind::RESULT_CLEAR,
                          Kind::CASHSHOPUI, Kind::OPTIONUI, Kind::INTROTALKUI})
            WriteTemplate(UIManager::m_UIObjectArr[static_cast<std::size_t>(EnumToInt(kind))]);
        // Static counters outlive a test, so each test has to start them from zero.
        CountingScreen::bringIns = CountingScreen::backPopUps = 0;
    }
    static UIManager& ui() { return UIManager::Instance(); }
    static std::vector<Kind> History() { return ui().History(); }
    // Whether the screen of this kind exists and is shown.
    static bool Shown(Kind kind) {
        UIBase* screen = ui().FindUIBase(kind);
        // Existence is not enough: a screen that was only hidden is still found. Dismissing clears
        // both the active state of the node and m_bRun, so both are asked.
        return screen && screen->Owner().ActiveSelf() && screen->m_bRun;
    }
};

TEST_F(UIManagerTest, TheSharedRootIsMadeOnceWithItsLayers) {
    UIManager& manager = ui();
    EXPECT_EQ(&UIManager::Instance(), &manager);
    EXPECT_EQ(manager.Owner().Name(), "2_UIMain");
    for (Node* layer : {manager.PageLayer(), manager.Page2Layer(), manager.MenuLayer(), manager.PopupLayer(),
                        manager.ToastLayer(), manager.BackImg()})
        EXPECT_NE(layer, nullptr);
    EXPECT_TRUE(manager.IsTopUIShown());
    EXPECT_FALSE(manager.IsBackUIShown());
    EXPECT_FALSE(manager.IsLoadingShown());
    // Found again after the cache is dropped, not made twice.
    UIManager::ResetForTests();
    EXPECT_EQ(&UIManager::Instance(), &manager);
}

TEST_F(UIManagerTest, ShippedInterfaceTemplatesLoad) {
    engine::TemplateLoader& loader = engine::TemplateLoader::Instance();
    for (const char* path :
         {"2_UIMain", "UI/Popup/NORMALPOP", "UI/Popup/BIGPOP", "UI/toastMsg", "UI/Common/Backdrop",
          "UI/Common/ScreenBackdrop", "UI/Common/ButtonGold", "UI/Common/ButtonGreen", "UI/Common/ButtonRed",
          "UI/Common/ButtonWood", "UI/Common/CloseButton"}) {
        // Puts the path into the failure message; the macro below would only print the expression,
        // which is the same for each path.
        SCOPED_TRACE(path);
        EXPECT_NO_THROW(loader.Load(path));
    }
    // The popup templates carry what the generic popup looks for.
    Node& popup = loader.Instantiate("UI/Popup/NORMALPOP", engine::SceneManager::Instance().Current());
    for (const char* name : {"btn_OK", "btn_Yes", "btn_No", "btn_Cancel", "TitleName", "Info"})
        EXPECT_NE(popup.FindDeep(name), nullptr) << name;
}

TEST_F(UIManagerTest, RepeatedKindsInTheHistory) {
    UIBase* lobby = ui().newUIMenu(eUI_Type::MENUUI, Kind::LOBBY_MENU);
    UIBase* world = ui().addUIMenu(Kind::NORMALWORLD);
    ui().addUIMenu(Kind::STAGEINFOENTER);
    // Pushing a kind that is already live brings the same screen back.
    EXPECT_EQ(ui().addUIMenu(Kind::NORMALWORLD), world);
    EXPECT_EQ(History(), (std::vector<Kind>{Kind::LOBBY_MENU, Kind::NORMALWORLD, Kind::STAGEINFOENTER,
                                            Kind::NORMALWORLD}));
    // Four history entries but three live screens, because both NORMALWORLD entries share one.
    EXPECT_EQ(ui().GetBaseListCount(), 3);
    EXPECT_EQ(ui().NowUiBase(), world);
    EXPECT_EQ(world->m_uiType, eUI_Type::MENUUI);

    // Popped while it still stands deeper: only hidden.
    ui().release_UI();
    EXPECT_EQ(ui().GetBaseListCount(), 3);
    EXPECT_FALSE(Shown(Kind::NORMALWORLD));
    EXPECT_EQ(ui().FindUIBase(Kind::NORMALWORLD), world);
    // The stage screen's last occurrence: destroyed.
    ui().release_UI();
    EXPECT_EQ(ui().GetBaseListCount(), 2);
    EXPECT_EQ(ui().FindUIBase(Kind::STAGEINFOENTER), nullptr);
    // The first release left the world map hidden. Now that it is on top again, this call shows
    // the same screen.
    ui().BringIn_UI();
    EXPECT_TRUE(Shown(Kind::NORMALWORLD));
    // The same call that only hid the world map before now destroys it, since no other entry
    // refers to it.
    ui().release_UI();
    EXPECT_EQ(ui().FindUIBase(Kind::NORMALWORLD), nullptr);
    EXPECT_EQ(ui().NowUiBase(), lobby);
    ui().release_UI();
    ui().release_UI();  // an empty history: nothing happens
    EXPECT_EQ(ui().GetBaseListCount(), 0);
    EXPECT_EQ(ui().NowUiBase(), nullptr);
    // With an empty history there is no current screen to act on, and both calls must cope with
    // that.
    ui().BringIn_UI();
    ui().Dismiss_UI();
}

TEST_F(UIManagerTest, BackFromStageEntryToWorldMapAndToTheLobby) {
    ui().newUIMenu(eUI_Type::MENUUI, Kind::LOBBY_MENU);
    EXPECT_TRUE(ui().IsBotUIShown());
    EXPECT_FALSE(ui().IsBackUIShown());
    ui().addUIMenu(Kind::NORMALWORLD);
    ui().addUIMenu(Kind::STAGEINFOENTER);
    // Drops what opening the three screens recorded, so that the lists below hold the back steps
    // alone.
    rec.Take();

    ui().TouchDeviceBackBtn();
    EXPECT_EQ(ui().NowUiBase()->m_uiInfoType, Kind::NORMALWORLD);
    EXPECT_TRUE(Shown(Kind::NORMALWORLD));
    EXPECT_TRUE(ui().IsBackUIShown());
    EXPECT_FALSE(ui().IsBotUIShown());
    EXPECT_EQ(rec.Take(), (std::vector<std::string>{"top:BASIC"}));
    EXPECT_EQ(rec.sounds, (std::vector<eSound>{eSound::Common_button}));

    ui().TouchDeviceBackBtn();
    EXPECT_EQ(ui().NowUiBase()->m_uiInfoType, Kind::LOBBY_MENU);
    EXPECT_TRUE(ui().IsBotUIShown());
    EXPECT_FALSE(ui().IsBackUIShown());
    // Returning to the lobby sets both bars, the bottom one first, while the step to the world map
    // touched only the top bar. The comparison is sensitive to this order.
    EXPECT_EQ(rec.Take(), (std::vector<std::string>{"bot:endless", "top:LOBBY"}));
}

TEST_F(UIManagerTest, TheBackdropSitsRightBehindTheCurrentScreen) {
    UIBase* lobby = ui().newUIMenu(eUI_Type::MENUUI, Kind::LOBBY_MENU);
    UIBase* world = ui().addUIMenu(Kind::NORMALWORLD);
    Node* back = ui().BackImg();
    ASSERT_TRUE(ui().IsBackUIShown());
    // Drawn over the lobby, which stays active below, and under the world map.
    EXPECT_GT(back->SiblingIndex(), lobby->Owner().SiblingIndex());
    // Siblings are drawn in index order, so a difference of exactly one leaves no room for another
    // screen between the backdrop and the world map.
    EXPECT_EQ(back->SiblingIndex() + 1, world->Owner().SiblingIndex());
}

TEST_F(UIManagerTest, BringInStretchesAndPlacesTheScreen) {
    UIBase* world = ui().newUIMenu(eUI_Type::MENUUI, Kind::NORMALWORLD);
    EXPECT_EQ(world->Owner().LocalPosition(), DefineClass::UI_POSITION);
    // The screen is stretched to the full canvas, which measures 1024 x 640 at the window size the
    // tests start with.
    EXPECT_EQ(world->Owner().GetComponent<engine::RectTransform>()->Size(), engine::Vec2(1024, 640));
    EXPECT_TRUE(world->m_bRun);
    world->Dismiss();
    EXPECT_FALSE(world->m_bRun);
    EXPECT_FALSE(world->Owner().ActiveSelf());
    UIBase* intro = ui().addUIMenu(Kind::INTROTALKUI);
    // The intro talk is an exception to UI_POSITION: it sits at the origin, and m_Pos agrees with
    // the node.
    EXPECT_EQ(intro->Owner().LocalPosition(), engine::Vec3::Zero());
    EXPECT_EQ(intro->m_Pos, engine::Vec3::Zero());
}

TEST_F(UIManagerTest, NewFamilyOrKindReleasesEverything) {
    // The class is chosen when a screen is made, so it has to be registered before the lobby is
    // first opened.
    UIManager::RegisterScreen<CountingScreen>(Kind::LOBBY_MENU);
    UIBase* lobby = ui().newUIMenu(eUI_Type::MENUUI, Kind::LOBBY_MENU);
    ASSERT_NE(dynamic_cast<CountingScreen*>(lobby), nullptr);
    // Same family and kind: nothing is released, the lobby is pushed again.
    EXPECT_EQ(ui().newUIMenu(eUI_Type::MENUUI, Kind::LOBBY_MENU), lobby);
    EXPECT_EQ(History().size(), 2u);
    // The second push brings the live lobby in again instead of making another one, hence two
    // calls on one screen.
    EXPECT_EQ(CountingScreen::bringIns, 2);
    ui().addUIMenu(Kind::OPTIONUI);
    // The last screen made (options) differs from the lobby: everything goes first.
    UIBase* fresh = ui().newUIMenu(eUI_Type::MENUUI, Kind::LOBBY_MENU);
    // Not compared with the old pointer: that screen has been destroyed, and a new one may be
    // given the same address.
    EXPECT_NE(fresh, nullptr);
    // One call, although the lobby stood twice in the history when everything was released.
    EXPECT_EQ(CountingScreen::backPopUps, 1);
    EXPECT_EQ(History(), (std::vector<Kind>{Kind::LOBBY_MENU}));
    EXPECT_EQ(ui().GetBaseListCount(), 1);
}

TEST_F(UIManagerTest, AScreenThatCannotBeMadeChangesNothing) {
    ui().newUIMenu(eUI_Type::MENUUI, Kind::LOBBY_MENU);
    // Makes sure that the template is absent. If there was no such file, remove returns false and
    // does not throw.
    std::filesystem::remove(
        dir / (UIManager::m_UIObjectArr[static_cast<std::size_t>(EnumToInt(Kind::SHOPUI))] + ".json"));
    EXPECT_EQ(ui().addUIMenu(Kind::SHOPUI), nullptr);  // its template is missing
    EXPECT_EQ(ui().addUIMenu(Kind::MAX), nullptr);
    // A failed push must leave no entry behind, or going back would later arrive at a screen that
    // does not exist.
    EXPECT_EQ(History(), (std::vector<Kind>{Kind::LOBBY_MENU}));
    EXPECT_EQ(ui().GetBaseListCount(), 1);
    // A plain UIBase controls a kind nobody registered.
    EXPECT_EQ(typeid(*ui().NowUiBase()), typeid(UIBase));
}

TEST_F(UIManagerTest, LayersForTheSecondPageAndForBattles) {
    ui().newUIMenu(eUI_Type::MENUUI, Kind::LOBBY_MENU);
    UIBase* cash = ui().addUIMenu(Kind::CASHSHOPUI);
    EXPECT_EQ(cash->Owner().Parent(), ui().Page2Layer());

    Node& battleUI = engine::SceneManager::Instance().Current().CreateNode("BattleUI");
    battleUI.AddComponent<engine::RectTransform>();
    rec.battleUI = engine::NodeHandle(&battleUI);
    // Switched only after the two menu screens exist, so that they keep their ordinary layers and
    // just the result screen goes under the battle's node.
    rec.state = eMainState::GAME;
    // Hides the screens but keeps them in the history, which is why the cash shop is the current
    // screen again at the end.
    ui().Dismiss_AllUI();
    EXPECT_FALSE(Shown(Kind::LOBBY_MENU));
    EXPECT_FALSE(Shown(Kind::CASHSHOPUI));
    UIBase* result = ui().addUIMenu(Kind::RESULT_CLEAR);
    EXPECT_EQ(result->Owner().Parent(), &battleUI);
    // No backdrop over a battle.
    EXPECT_FALSE(ui().IsBackUIShown());
    // The back key in a battle closes without bringing the screen below back.
    ui().TouchDeviceBackBtn();
    EXPECT_FALSE(Shown(Kind::CASHSHOPUI));
    EXPECT_EQ(ui().NowUiBase()->m_uiInfoType, Kind::CASHSHOPUI);
}

TEST_F(UIManagerTest, BarsHideTogetherOnlyOnAChange) {
    ui().hide_MenuUI(true);
    EXPECT_FALSE(ui().IsTopUIShown());
    EXPECT_FALSE(ui().IsBotUIShown());
    EXPECT_FALSE(ui().IsBackUIShown());
    EXPECT_TRUE(ui().bAllHide);
    // Already hidden together: a single bar shown since is left alone.
    ui().hide_TopUI(false);
    // bAllHide is still set, so this call changes nothing and the top bar stays visible.
    ui().hide_MenuUI(true);
    EXPECT_TRUE(ui().IsTopUIShown());
    ui().hide_MenuUI(false);
    EXPECT_TRUE(ui().IsBotUIShown());
    // Showing the bars together turns the backdrop on as well, although a fresh manager starts
    // without it.
    EXPECT_TRUE(ui().IsBackUIShown());
    EXPECT_FALSE(ui().bAllHide);
}

TEST_F(UIManagerTest, LoadingOverlayAndBarTexts) {
    ui().showLoading(true);
    EXPECT_TRUE(ui().IsLoadingShown());
    ui().showLoadingText(3);
    ui().update_TopBotText();
    ui().UpdatePlayerInfo();
    // Four calls give five entries, because update_TopBotText addresses both bars, the top one
    // first.
    EXPECT_EQ(rec.Take(), (std::vector<std::string>{"loading:on", "loading:text3", "top:text", "bot:text",
                                                    "top:player"}));
}

TEST_F(UIManagerTest, RestartDropsEveryScreenAndHidesTheBars) {
    ui().newUIMenu(eUI_Type::MENUUI, Kind::LOBBY_MENU);
    ui().addUIMenu(Kind::NORMALWORLD);
    ui().showLoading(true);
    // Planted so that the check further down can see the restart empty the queue.
    GameData::Instance().UISaveQueue[Kind::NORMALWORLD] = std::make_shared<UISaveForm>();
    rec.Take();
    ui().restartGame();
    EXPECT_EQ(ui().GetBaseListCount(), 0);
    EXPECT_TRUE(History().empty());
    EXPECT_FALSE(ui().IsLoadingShown());
    EXPECT_FALSE(ui().IsTopUIShown());
    EXPECT_FALSE(ui().IsBotUIShown());
    EXPECT_TRUE(GameData::Instance().UISaveQueue.empty());
    EXPECT_EQ(rec.Take(), (std::vector<std::string>{"loading:off", "scenery:off", "top:reset"}));
}

TEST_F(UIManagerTest, LayoutFollowsTheWindowShape) {
    struct Case {
        int width;
        int height;
        float match;
        eResolutionType resolution;
        float canvasHeight;
        float effectScale;
    };
    // The expected heights follow from a 1024 x 640 reference: scale = (width / 1024)^(1 - match)
    // x (height / 640)^match. For 1920 x 1080 this is 1.875^0.2 x 1.6875^0.8 = 1.7234, and 1080 /
    // 1.7234 is about 626.65. The effect scale is 640 divided by the canvas height. At 1024 x 768
    // the match is 0, so the width alone decides: the scale is 1, the canvas is 768 high and
    // effects shrink to 0.8333.
    const Case cases[] = {
        {1024, 640, 0.8f, eResolutionType::Resolution4_3, 640.0f, 1.0f},
        {1920, 1080, 0.8f, eResolutionType::Resolution4_3, 626.65495f, 640.0f / 626.65495f},
        {2340, 1080, 0.8f, eResolutionType::Resolution18_9, 602.34533f, 640.0f / 602.34533f},
        {1024, 768, 0.0f, eResolutionType::Resolution4_3, 768.0f, 0.625f / 0.75f},
    };
    UIManager& manager = ui();
    rec.Take();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        engine::Screen::Instance().SetSize(c.width, c.height);
        // Runs one frame before the checks, so that the manager has had its turn to react to the
        // new size.
        Frames(1);
        EXPECT_FLOAT_EQ(manager.GetCanvasScaler()->MatchWidthOrHeight(), c.match);
        // The type does not follow from the match value: 1920 x 1080 and 1024 x 768 share
        // Resolution4_3 with matches of 0.8 and 0.
        EXPECT_EQ(manager.resoultionType, c.resolution);
        EXPECT_NEAR(engine::Screen::Instance().CanvasHeight(), c.canvasHeight, 1e-2f);
        EXPECT_NEAR(manager.UIEffectScale(), c.effectScale, 1e-4f);
    }
    // Each change of shape re-fitted the scenery cameras and the top bar's effects (the first case is
    // the shape the manager started with).
    EXPECT_EQ(rec.Take(), (std::vector<std::string>{"scenery:cameras", "top:effect", "scenery:cameras",
                                                    "top:effect", "scenery:cameras", "top:effect"}));
}

}  // namespace
