/*
 * Lets a test open single screens, press their buttons and read their texts without the real main
 * controller. SetUp() resets the singletons, copies the interface resources, puts a FakeMain
 * behind the UI hooks and registers the screens; the helpers then work through UIManager,
 * PopUpManager and the node tree. A click acts at once, while work left to a later frame needs
 * Frames(). A fixture built on this one calls the base SetUp() first and loads the tables and
 * services it needs itself.
 */
#pragma once
// The shell's own screens in a test: the shipped interface resources, texts and sounds in a folder of
// the test's own (so a test may replace a setting), one in-memory store for the record and the sound
// switches, and a recording main state machine.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/Enums.h"
#include "data/GameData.h"
#include "data/TableDataManager.h"
#include "data/TableLoader.h"
#include "data/TextData.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/AppPaths.h"
#include "engine/core/FrameClock.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/Scheduler.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/render/Screen.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/SpriteSheetCache.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/MemoryKeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/TemplateLoader.h"
#include "engine/ui/Text.h"
#include "progress/PlatformServices.h"
#include "progress/UserMain.h"
#include "services/LocalGameCenter.h"
#include "services/LocalNotifications.h"
#include "services/LocalProfile.h"
#include "services/PlatformPlugInAndroid.h"
#include "services/ThirdPartyManager.h"
#include "shell/main/OptionSettings.h"
#include "shell/main/ShellScreens.h"
#include "shell/ui/IMainControl.h"
#include "shell/ui/NormalPopControl.h"
#include "shell/ui/PopUpManager.h"
#include "shell/ui/PopupData.h"
#include "shell/ui/SoundManager.h"
#include "shell/ui/ToastMsgManager.h"
#include "shell/ui/ToastMsgManager2.h"
#include "shell/ui/UIClassRegistry.h"
#include "shell/ui/UIHooks.h"
#include "shell/ui/UIManager.h"
#include "tests/common/TempDir.h"

namespace shelltest {

// The main state machine as the screens see it, recording every request in order.
struct FakeMain : IMainControl {
    eMainState state = eMainState::MENU;
    eLanguage current = eLanguage::en;
    std::vector<std::string> calls;

    eMainState GetMainState() const override { return state; }
    // Recorded and applied, so a screen that asks again sees the new state.
    void set_State(eMainState s) override {
        calls.push_back("set_State:" + std::string(EnumName(s)));
        state = s;
    }
    eLanguage language() const override { return current; }
    // Recorded without being applied: current keeps its value, and a test that wants another
    // language sets the field.
    void setLanguage(eLanguage language) override {
        calls.push_back("setLanguage:" + std::string(EnumName(language)));
    }
    void restartGame() override { calls.push_back("restartGame"); }
    void TouchBackKeyQuit() override { calls.push_back("TouchBackKeyQuit"); }
    void EndTitleUI() override { calls.push_back("EndTitleUI"); }
};

// Singletons are given the address of members such as the store, so TearDown() resets them before
// the members are destroyed.
class ShellScreensTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetAll();
        const std::filesystem::path shipped = std::filesystem::path(LANEHOLD_SOURCE_DIR) / "resources";
        // LoadShippedTables() reads the source tree and not this copy, so a table it loads need
        // not be listed here.
        for (const char* entry : {"2_UIMain.json", "UI", "MultipleSprite", "Settings", "LocalTxt", "Sound"})
            std::filesystem::copy(shipped / entry, dir / entry, std::filesystem::copy_options::recursive);
        engine::AppPaths::Instance().SetResourceRoot(dir.Path());
        UIHooks& hooks = UIHooks::Instance();
        // One object serves both hooks, so a state set through mainControl is the one read through
        // mainState.
        main = std::make_shared<FakeMain>();
        hooks.mainState = main;
        hooks.mainControl = main;
        // The hook captures this, so it has to be gone before the fixture is; the ResetAll() in
        // TearDown() sees to that.
        hooks.playSound = [this](eSound sound) { sounds.push_back(sound); };
        // A failure here leaves this SetUp() early. gtest then skips the test body, though a
        // derived SetUp() that called this one still runs on.
        ASSERT_TRUE(TextData::Instance().LoadLanguage(eLanguage::en));
        UserMain::Instance().attachStore(store);
        SoundManager::Instance().SetStore(&store);
        // Has to follow ResetAll(), which resets the class registry.
        ShellScreens::Register();
    }
    void TearDown() override {
        ResetAll();
        engine::AppPaths::ResetForTests();
    }
    // Called at both ends of a test. The tables and singletons such as LocalProfile and
    // ThirdPartyManager are not in the list, so a derived fixture that uses them resets them
    // itself.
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
        engine::AudioSystem::ResetForTests();
        engine::Platform::ResetForTests();
        SoundManager::ResetForTests();
        UIManager::ResetForTests();
        PopUpManager::ResetForTests();
        ToastMsgManager::ResetForTests();
        ToastMsgManager2::ResetForTests();
        UIClassRegistry::ResetForTests();
        UIHooks::ResetForTests();
        GameData::ResetForTests();
        PlatformServices::Release();
        UserMain::releasePlayerData();
        OptionSettings::SetCloudLayer({}, {});
        TextData::ResetForTests();
    }

    // Frames of 1/30 s, in the engine's order.
    void Frames(int count) {
        // Input begins the frame, the event system processes it, and the scenes step last, so they
        // see what that frame's input did. For timed checks, Frames(60) is 2 s.
        engine::HeadlessDriver driver(30);
        driver.Run(static_cast<std::uint64_t>(count), [] {
            engine::Input::Instance().BeginFrame();
            engine::EventSystem::Instance().Process();
            engine::SceneManager::Instance().Step();
        });
    }

    // The game's own tables, as the title loads them.
    static void LoadShippedTables() {
        const std::filesystem::path shipped = std::filesystem::path(LANEHOLD_SOURCE_DIR) / "resources";
        // Ids run from 0 to TABLE_COUNT - 1, and a table may be spread over several files, loaded
        // in the order ResourcePaths() gives. A file that cannot be opened makes the parse throw.
        for (int id = 0; id < TableDataManager::TABLE_COUNT; ++id) {
            for (const std::string& path : TableLoader::ResourcePaths(id)) {
                std::ifstream in(shipped / (path + ".json"));
                TableDataManager::Instance().loadData(id, TableDataManager::Json::parse(in));
            }
        }
    }
    // The platform services and their process-long layers as a new process finds them.
    static void ResetPlatformServices() {
        // The services are released before the layers they work with are reset.
        PlatformServices::Release();
        ThirdPartyManager::ResetForTests();
        PlatformPlugInAndroid::ResetForTests();
        LocalProfile::ResetForTests();
        LocalGameCenter::ResetForTests();
        LocalNotifications::ResetForTests();
    }

    // Throws when the screen cannot be made or has another class, so the caller gets a usable
    // reference or a failed test.
    template <class T>
    T& OpenScreen(eUI_InfoType kind) {
        UIBase* screen = UIManager::Instance().addUIMenu(kind);
        if (!screen) throw std::runtime_error("the screen could not be made");
        T* typed = dynamic_cast<T*>(screen);
        if (!typed) throw std::runtime_error("the screen has another class");
        return *typed;
    }

    // A click on the button named `name` at or below `root`, as the event system gives it.
    static void Click(engine::Node& root, std::string_view name) {
        engine::Node* node = name == root.Name() ? &root : root.FindDeep(name);
        if (!node) throw std::runtime_error("no button " + std::string(name));
        auto* button = node->GetComponent<engine::Button>();
        if (!button) throw std::runtime_error(std::string(name) + " is not a button");
        // The press goes straight to the button component in the three steps of a real click.
        // There is no hit test here, so the button's position and what lies over it play no part.
        button->Press(engine::Button::kPressDown);
        button->Press(engine::Button::kPressUp);
        button->Press(engine::Button::kClick);
    }

    // A missing node or text component gives a marker with the name in it, so a comparison fails
    // and shows which node was looked for.
    static std::string TextOf(engine::Node& root, std::string_view name) {
        engine::Node* node = root.FindDeep(name);
        auto* text = node ? node->GetComponent<engine::Text>() : nullptr;
        return text ? text->GetText() : "<no text " + std::string(name) + ">";
    }

    // A missing node counts as inactive, so a false result does not prove that the node exists.
    static bool ActiveAt(engine::Node& root, std::string_view name) {
        engine::Node* node = root.FindDeep(name);
        return node && node->ActiveInHierarchy();
    }

    // The popup on top, or nullptr.
    static PopupControl* TopPopup() { return PopUpManager::Instance().getLastPopUp(); }

    // resPath is relative to the resources and has no .json ending. An existing file in the test's
    // copy is replaced; a value cached from it earlier stays until that cache is reset.
    void WriteResource(const std::string& resPath, const std::string& text) {
        auto file = dir / (resPath + ".json");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }

    lhtest::TempDir dir{"lanehold-shell-screens"};
    // Used by the record and SoundManager alike, so a test can read what either of them saved.
    engine::MemoryKeyValueStore store;
    std::shared_ptr<FakeMain> main;
    std::vector<eSound> sounds;
};

}  // namespace shelltest
