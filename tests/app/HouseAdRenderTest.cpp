// The house advert panel (counting down, run out, and the interstitial) and the quit question with its
// house card, drawn offscreen at two window sizes: each must draw (hiding it changes most of the middle
// of the window), and every text they show fits its box in every language and for every tip. With
// LANEHOLD_SHOT_DIR set the pictures are also written there as PNG files.
#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/TextData.h"
#include "engine/scene/Node.h"
#include "lobby/HouseAdPanel.h"
#include "lobby/LobbyModule.h"
#include "lobby/PlatformLobbyServices.h"
#include "progress/GameAdUi.h"
#include "progress/PlatformServices.h"
#include "progress/TestUserDataManager.h"
#include "progress/UserMain.h"
#include "services/AdManager.h"
#include "shell/main/TitlePopups.h"
#include "shell/ui/PopUpManager.h"
#include "shell/ui/PopupData.h"
#include "shell/ui/UIClassRegistry.h"
#include "shell/ui/UIManager.h"
#include "tests/app/AppFixture.h"
#include "tests/app/TextFit.h"

namespace apptest {
namespace {

struct Scene {
    const char* name;
    std::function<engine::Node*()> open;
};

// The adverts of the game over the lobby: a manager that never fails and loads at once, the house panel
// registered on it as the start-up does.
class HouseAds {
  public:
    HouseAds() {
        AdManager::Settings settings = AdManager::LoadSettings();
        settings.service.failureRate = 0.0;
        settings.service.loadSeconds = 0.1f;
        ads = std::make_unique<AdManager>(settings, std::make_shared<GameAdUi>());
        AdManager::SetInstance(ads.get());
        ads->initAds();
        ::HouseAds::Install();
        Run(0.5f);
    }
    ~HouseAds() {
        ::HouseAds::Release();
        PlatformServices::SetReleaseHook({});
        AdManager::SetInstance(nullptr);
    }
    void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 10.0f + 0.5f); ++i) ads->Update(0.1f);
    }
    // The open advert closed, the panel with it.
    void Close() {
        if (ads->service().IsOpen()) ads->service().Close();
        if (HouseAdPanel* panel = HouseAdPanel::Current()) panel->Update();
    }
    // The advert of this kind open on the panel, with `watched` seconds of its countdown gone.
    engine::Node* Open(bool rewarded, float watched, int tip = 0) {
        AdManager& manager = *ads;
        if (manager.service().IsOpen()) manager.service().Close();
        Run(0.5f);
        // The service shows the tips in turn; skip to the one asked for.
        while (true) {
            if (rewarded)
                manager.showRewardAd(RewardType::GetDia);
            else
                manager.fullOnlyView();
            if (!manager.service().IsOpen()) return nullptr;
            if (manager.service().showing().tip == tip % HouseAdService::kTipCount) break;
            // Closed at once: earns nothing.
            manager.service().Close();
            Run(0.5f);
        }
        Run(watched);
        HouseAdPanel* panel = HouseAdPanel::Current();
        if (!panel) return nullptr;
        panel->Update();
        return &panel->Owner();
    }

    std::unique_ptr<AdManager> ads;
};

engine::Node* QuitQuestion() {
    PopUpManager::Instance().releaseAllPopUp();
    const TextData& texts = TextData::Instance();
    PopupData data(PopupType::CHOICE, texts.MainLobbyText(11), texts.MainLobbyText(12));
    data.m_YesTextName = texts.MainLobbyText(11);
    data.m_NoTextName = texts.CommonUIText(2);
    PopupControl* popup = PopUpManager::Instance().addPopDialog(PopUpUI::APPLICATIONQUITPOP, std::move(data));
    return popup ? &popup->Owner() : nullptr;
}

std::vector<Scene> Scenes(HouseAds& ads) {
    return {
        {"housead_running", [&ads] { return ads.Open(true, 1.0f); }},
        {"housead_done", [&ads] { return ads.Open(true, 6.5f, 5); }},
        {"housead_interstitial", [&ads] { return ads.Open(false, 1.0f, 2); }},
        {"quit_house_card",
         [&ads] {
             ads.Close();
             return QuitQuestion();
         }},
    };
}

class HouseAdRenderTest : public WindowTest, public ::testing::WithParamInterface<std::pair<int, int>> {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        Fresh();
    }
    void TearDown() override {
        adverts.reset();
        players.reset();
        Fresh();
        WindowTest::TearDown();
    }
    static void Fresh() {
        PopUpManager::ResetForTests();
        UIClassRegistry::ResetForTests();
        UserMain::releasePlayerData();
    }
    void Lobby() {
        players = std::make_unique<TestUserDataManager>();
        players->buildPlayer({{"units", nlohmann::ordered_json::array({{{"name", "PEASANT"}, {"level", 3}}})},
                              {"party", nlohmann::ordered_json::array({"PEASANT"})}});
        LobbyModule::Register();
        LobbyModule::OnRecordLoaded();
        TitlePopups::Register();
        UIManager::Instance().newUIMenu(eUI_Type::MENUUI, eUI_InfoType::LOBBY_MENU);
        adverts = std::make_unique<HouseAds>();
    }

    std::unique_ptr<TestUserDataManager> players;
    std::unique_ptr<HouseAds> adverts;
};

TEST_P(HouseAdRenderTest, ThePanelAndTheHouseCardDraw) {
    const auto [width, height] = GetParam();
    OpenApp(width, height);
    Lobby();
    for (const Scene& scene : Scenes(*adverts)) {
        SCOPED_TRACE(scene.name);
        engine::Node* root = scene.open();
        ASSERT_NE(root, nullptr);
        ExpectDraws(*root, scene.name, 30);
    }
    ASSERT_NE(QuitQuestion(), nullptr);
    auto* quit = dynamic_cast<ApplicationQuitPopControl*>(PopUpManager::Instance().getLastPopUp());
    ASSERT_NE(quit, nullptr);
    EXPECT_TRUE(quit->HouseCardShown());
}

INSTANTIATE_TEST_SUITE_P(Windows, HouseAdRenderTest,
                         ::testing::Values(std::make_pair(1024, 640), std::make_pair(1920, 1080)));

class HouseAdTextFitTest : public HouseAdRenderTest {};

TEST_F(HouseAdTextFitTest, EveryTextFitsItsBoxInEveryLanguageAndForEveryTip) {
    MakeApp();
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    TextFitBench bench;
    ASSERT_TRUE(bench.ready());
    Lobby();
    std::vector<Scene> scenes = Scenes(*adverts);
    for (int tip = 0; tip < HouseAdService::kTipCount; ++tip) {
        scenes.push_back({"housead_tip", [this, tip] { return adverts->Open(true, 0.0f, tip); }});
        scenes.push_back({"quit_card", [this] {
                              adverts->Close();
                              return QuitQuestion();
                          }});
    }
    int checked = 0;
    for (int l = 0; l < EnumToInt(eLanguage::MAX); ++l) {
        ASSERT_TRUE(bench.SetLanguage(static_cast<eLanguage>(l)));
        for (const Scene& scene : scenes) {
            engine::Node* root = scene.open();
            ASSERT_NE(root, nullptr) << scene.name;
            UIManager::Instance().AdaptLayout();
            checked += bench.Check(*root, scene.name);
        }
    }
    EXPECT_GT(checked, 15 * 150);
}

}  // namespace
}  // namespace apptest
