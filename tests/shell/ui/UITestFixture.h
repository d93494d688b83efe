/*
 * Gives interface tests a private resource folder and fake upper layers that log what the
 * interface asks of them. SetUp resets the singletons, copies the resources, points the engine at
 * the copy and installs the fakes as hooks. A test then adds templates if it needs them, steps
 * time with Frames and checks the log. The fakes share one Recorder by reference, so it must
 * outlive any use of the hooks.
 */
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "data/GameData.h"
#include "engine/core/AppPaths.h"
#include "engine/core/FrameClock.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/Scheduler.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/SpriteSheetCache.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/TemplateLoader.h"
#include "shell/ui/PopUpManager.h"
#include "shell/ui/ToastMsgManager.h"
#include "shell/ui/ToastMsgManager2.h"
#include "shell/ui/UIClassRegistry.h"
#include "shell/ui/UIHooks.h"
#include "shell/ui/UIManager.h"
#include "tests/common/TempDir.h"

namespace uitest {

// Everything the screen and popup layer reaches above itself, recorded.
struct Recorder {
    // Read afresh on each GetMainState call, so a test can switch state midway by assigning here.
    eMainState state = eMainState::MENU;
    // One list for all the fakes, so a test can check order across them, such as a top bar call
    // before a scenery call.
    std::vector<std::string> calls;
    // Kept apart from calls: Take leaves these in place, so a test that counts sounds in stages
    // must clear them itself.
    std::vector<eSound> sounds;
    // SetUp leaves both battle handles unassigned; a test that needs battle layers sets them to
    // its own nodes.
    engine::NodeHandle battleUI;
    engine::NodeHandle battlePopups;

    void Call(std::string what) { calls.push_back(std::move(what)); }
    // Calls recorded since the last Take, then forgotten.
    std::vector<std::string> Take() { return std::exchange(calls, {}); }
};

struct MainState : IMainStateSource {
    Recorder& r;
    explicit MainState(Recorder& rec) : r(rec) {}
    eMainState GetMainState() const override { return r.state; }
};
struct TopBar : ITopBar {
    Recorder& r;
    explicit TopBar(Recorder& rec) : r(rec) {}
    // Logs the enumerator's name after the prefix, so expected strings change if the enumerator is
    // renamed.
    void setUIType(eTopUIType type) override { r.Call("top:" + std::string(EnumName(type))); }
    void setUIText() override { r.Call("top:text"); }
    void UpdatePlayerInfo() override { r.Call("top:player"); }
    void ResetTopUI() override { r.Call("top:reset"); }
    void RestartEffect() override { r.Call("top:effect"); }
};
struct BottomBar : IBottomBar {
    Recorder& r;
    explicit BottomBar(Recorder& rec) : r(rec) {}
    void CheckEndlessModeBtn() override { r.Call("bot:endless"); }
    void setUIText() override { r.Call("bot:text"); }
};
struct Scenery : ILobbyScenery {
    Recorder& r;
    explicit Scenery(Recorder& rec) : r(rec) {}
    void SetSceneryActive(bool active) override { r.Call(active ? "scenery:on" : "scenery:off"); }
    void ResetCameras() override { r.Call("scenery:cameras"); }
};
struct Loading : ILoadingOverlay {
    Recorder& r;
    explicit Loading(Recorder& rec) : r(rec) {}
    void OnShow(bool show) override { r.Call(show ? "loading:on" : "loading:off"); }
    void ShowLoadingText(int index) override { r.Call("loading:text" + std::to_string(index)); }
};
struct Battle : IBattleUIHost {
    Recorder& r;
    explicit Battle(Recorder& rec) : r(rec) {}
    // The handle is resolved at call time, so a layer assigned after SetUp is still picked up.
    engine::Node* BattleUILayer() override { return r.battleUI.Get(); }
    engine::Node* BattlePopupLayer() override { return r.battlePopups.Get(); }
    void SetPopupBackdrop(bool visible, int depth) override {
        // Packs both arguments into one entry: visible at depth 5 gives "battleBack:on:5".
        r.Call(std::string(visible ? "battleBack:on:" : "battleBack:off:") + std::to_string(depth));
    }
};

// A resource folder with the shipped interface resources and room for test templates; every singleton
// the interface touches starts fresh; the upper layers are recording fakes.
class UIFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        // Runs before any hook is installed, because ResetAll also resets UIHooks. It also covers
        // state left by tests that don't use this fixture.
        ResetAll();
        const std::filesystem::path shipped = std::filesystem::path(LANEHOLD_SOURCE_DIR) / "resources";
        // The list mixes a single file with folders; the recursive option matters only for the
        // folders. A missing entry throws, which fails the test here.
        for (const char* entry : {"2_UIMain.json", "UI", "MultipleSprite", "Settings"})
            std::filesystem::copy(shipped / entry, dir / entry, std::filesystem::copy_options::recursive);
        engine::AppPaths::Instance().SetResourceRoot(dir.Path());
        UIHooks& hooks = UIHooks::Instance();
        hooks.mainState = std::make_shared<MainState>(rec);
        hooks.topBar = std::make_shared<TopBar>(rec);
        hooks.bottomBar = std::make_shared<BottomBar>(rec);
        hooks.lobbyScenery = std::make_shared<Scenery>(rec);
        hooks.loading = std::make_shared<Loading>(rec);
        hooks.battle = std::make_shared<Battle>(rec);
        // Captures this, so the hook must not be called once the fixture is gone.
        hooks.playSound = [this](eSound sound) { rec.sounds.push_back(sound); };
    }
    void TearDown() override {
        ResetAll();
        // Separate from ResetAll, which leaves the resource root alone; the root names a folder
        // that belongs to this fixture.
        engine::AppPaths::ResetForTests();
    }
    static void ResetAll() {
        engine::SceneManager::ResetForTests();
        engine::Scheduler::ResetForTests();
        engine::FrameClock::ResetForTests();
        engine::Screen::ResetForTests();
        engine::TemplateLoader::ResetForTests();
        engine::SpriteSheetCache::ResetForTests();
        engine::SortingLayers::ResetForTests();
        engine::Input::ResetForTests();
        engine::EventSystem::ResetForTests();
        UIManager::ResetForTests();
        PopUpManager::ResetForTests();
        ToastMsgManager::ResetForTests();
        ToastMsgManager2::ResetForTests();
        UIClassRegistry::ResetForTests();
        UIHooks::ResetForTests();
        GameData::ResetForTests();
    }

    // A test template at `resPath` (a plain full-screen panel unless given).
    void WriteTemplate(
        const std::string& resPath,
        const std::string& text = R"({"components": [{"type": "Rect", "anchor": "stretch", "size": [0, 0]},
                                                    {"type": "Image", "color": "#203040"}]})") {
        // The extension is added here, so "UI/Test/Panel" becomes UI/Test/Panel.json. Reusing a
        // shipped path overwrites only the temporary copy.
        auto file = dir / (resPath + ".json");
        std::filesystem::create_directories(file.parent_path());
        // The temporary stream closes at the end of this statement, so the text is written out
        // before a test loads it. Binary mode keeps line endings unchanged.
        std::ofstream(file, std::ios::binary) << text;
    }
    // Frames of 1/30 s: input, interface events, the scene step (updates and routines).
    void Frames(int count) {
        // Frames(15) covers half a second. The count must not be negative, since the cast below
        // would turn -1 into a huge unsigned number.
        engine::HeadlessDriver driver(30);
        driver.Run(static_cast<std::uint64_t>(count), [] {
            // Input goes first so that event processing sees this frame's input, and the scene
            // step then runs after the handlers.
            engine::Input::Instance().BeginFrame();
            engine::EventSystem::Instance().Process();
            engine::SceneManager::Instance().Step();
        });
    }

    // Googletest builds a new fixture object for each test, so templates and recorded calls don't
    // carry over.
    lhtest::TempDir dir{"lanehold-ui"};
    Recorder rec;
};

}  // namespace uitest
