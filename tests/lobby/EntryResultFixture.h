#pragma once
// The stage entry, army and result screens on the shipped resources: the real tables, English texts
// and templates, a player built from a scenario-style object on a memory store, the lobby layer's
// registrations, and recording fakes for the main state machine and the scene loads.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "data/TableDataManager.h"
#include "data/TableLoader.h"
#include "data/TextData.h"
#include "engine/render/Sprite.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Image.h"
#include "lobby/LobbyModule.h"
#include "lobby/RateOurGame.h"
#include "lobby/ResultRewardAd.h"
#include "progress/StageManager.h"
#include "progress/TestUserDataManager.h"
#include "progress/UserMain.h"
#include "shell/ui/StaticUtils.h"
#include "shell/ui/TransManager.h"
#include "tests/shell/ui/UITestFixture.h"

namespace entrytest {

using Json = nlohmann::ordered_json;

// The main state machine as the screens see it: records each state it is asked for, with whatever the
// test wants to know at that moment.
struct FakeMain : IMainControl {
    uitest::Recorder& r;
    std::function<void(eMainState)> onSetState;
    std::vector<eMainState> states;
    explicit FakeMain(uitest::Recorder& rec) : r(rec) {}
    eMainState GetMainState() const override { return r.state; }
    void set_State(eMainState state) override {
        if (onSetState) onSetState(state);
        states.push_back(state);
        r.state = state;
    }
    eLanguage language() const override { return eLanguage::en; }
    void setLanguage(eLanguage) override {}
    void restartGame() override {}
    void TouchBackKeyQuit() override {}
    void EndTitleUI() override {}
};

class EntryResultTest : public uitest::UIFixture {
  protected:
    void SetUp() override {
        UIFixture::SetUp();
        const std::filesystem::path shipped = std::filesystem::path(LANEHOLD_SOURCE_DIR) / "resources";
        for (const char* entry : {"JsonData", "LocalTxt"})
            std::filesystem::copy(shipped / entry, dir / entry, std::filesystem::copy_options::recursive);
        TableDataManager::releaseTableData();
        TableLoader::LoadAll();
        TextData::ResetForTests();
        ASSERT_TRUE(TextData::Instance().LoadLanguage(eLanguage::en));
        StageManager::ResetForTests();
        TransManager::ResetForTests();
        RateOurGame::ResetForTests();
        ResultRewardAd::Source().reset();
        main = std::make_shared<FakeMain>(rec);
        UIHooks::Instance().mainState = main;
        UIHooks::Instance().mainControl = main;
        engine::SceneManager::Instance().RegisterBuilder("Battle", [this](engine::Scene&) { ++battleLoads; });
        LobbyModule::Register();
    }
    void TearDown() override {
        ResultRewardAd::Source().reset();
        players.reset();
        UserMain::releasePlayerData();
        TableDataManager::releaseTableData();
        TextData::ResetForTests();
        StageManager::ResetForTests();
        UIFixture::TearDown();
    }

    // A player of the lanehold-sim "player" form; the lobby's record hooks attached.
    void Player(const Json& player) {
        players = std::make_unique<TestUserDataManager>();
        players->buildPlayer(player);
        LobbyModule::OnRecordLoaded();
    }
    engine::KeyValueStore& Store() { return players->store(); }
    Json StoredJson(const char* key) { return Json::parse(Store().GetString(key)); }

    static UIManager& ui() { return UIManager::Instance(); }
    static eUI_InfoType Top() { return ui().History().empty() ? eUI_InfoType::MAX : ui().History().back(); }
    // The live (not destroyed) children of a node, by name.
    static std::vector<std::string> ChildNames(const engine::Node* node) {
        std::vector<std::string> names;
        if (!node) return names;
        for (std::size_t i = 0; i < node->ChildCount(); ++i)
            if (const engine::Node* child = node->Child(i); !child->IsDestroyed())
                names.push_back(child->Name());
        return names;
    }
    static bool Shown(const engine::Node& root, const std::string& path) {
        const engine::Node* node = root.Find(path);
        return node && node->ActiveSelf();
    }
    std::string TopPopupTitle() {
        PopupControl* popup = PopUpManager::Instance().getLastPopUp();
        if (!popup || !popup->GetPopupData()) return {};
        return popup->GetPopupData()->m_sTitle;
    }

    std::shared_ptr<FakeMain> main;
    std::unique_ptr<TestUserDataManager> players;
    int battleLoads = 0;
};

}  // namespace entrytest
