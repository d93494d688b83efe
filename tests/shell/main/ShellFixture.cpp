/*
 * Runs the shell from a clean state: SetUp() resets the process-wide singletons, Start() builds
 * the main scene on a headless backend, and Step(), Seconds() and Back() move it on by frames.
 * Popups(), Top() and Screens() read where it has got to. The device, the overlay and the store's
 * flags are prepared between SetUp() and Start(), because the first frame already runs with them.
 * Stepping needs the backend that Start() creates.
 */
#include "tests/shell/main/ShellFixture.h"

#include <filesystem>
#include <fstream>

#include "data/GameData.h"
#include "data/TableDataManager.h"
#include "data/TextData.h"
#include "engine/audio/AudioSystem.h"
#include "engine/backend/Application.h"
#include "engine/core/AppPaths.h"
#include "engine/core/FrameClock.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scheduler.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteSheetCache.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/TemplateLoader.h"
#include "progress/PlatformServices.h"
#include "progress/StageManager.h"
#include "progress/UserMain.h"
#include "shell/main/GameScript.h"
#include "shell/main/Main.h"
#include "shell/main/MainScenes.h"
#include "shell/main/ResourceManager.h"
#include "shell/main/TitleManager.h"
#include "shell/ui/GameLinks.h"
#include "shell/ui/PopUpManager.h"
#include "shell/ui/PopupControl.h"
#include "shell/ui/SoundManager.h"
#include "shell/ui/ToastMsgManager.h"
#include "shell/ui/UIHooks.h"
#include "shell/ui/UIManager.h"

namespace shelltest {
namespace {

const std::filesystem::path kResources = std::filesystem::path(LANEHOLD_SOURCE_DIR) / "resources";

// Runs before and after a test, since the singletons outlive the fixture object and would carry
// state into the next one. Another singleton used by the shell needs its reset added here.
void ResetEverything() {
    engine::SceneManager::ResetForTests();
    engine::Scheduler::ResetForTests();
    engine::FrameClock::ResetForTests();
    engine::Input::ResetForTests();
    engine::Random::ResetForTests();
    engine::Application::ResetForTests();
    engine::EventSystem::ResetForTests();
    engine::Screen::ResetForTests();
    engine::Platform::ResetForTests();
    engine::AudioSystem::ResetForTests();
    engine::TemplateLoader::Instance().ClearCache();
    engine::SpriteSheetCache::Instance().Clear();
    SoundManager::ResetForTests();
    ToastMsgManager::ResetForTests();
    UIManager::ResetForTests();
    PopUpManager::ResetForTests();
    UIHooks::ResetForTests();
    GameData::ResetForTests();
    StageManager::ResetForTests();
    PlatformServices::Release();
    UserMain::releasePlayerData();
    TableDataManager::releaseTableData();
    TextData::ResetForTests();
    GameScript::SetAutoplay(false);
    TitleManager::OnApplicationQuit();
    Main::ResetForTests();
    ResourceManager::ResetForTests();
    GameLinks::ResetForTests();
}

}  // namespace

// The bonus time is the platform's clock plus one day, so a test that sets its own clock has to do
// so before calling this.
void StoreSeenEverything(engine::MemoryKeyValueStore& store, eLanguage language) {
    store.SetInt(TextData::GDPRAgreeKey, 1);
    store.SetInt(TextData::GameAgreeKey, 1);
    store.SetInt("LanguageCode", EnumToInt(language));
    store.SetInt(TextData::PlayIntro, 1);
    // Today's daily bonus already taken, so its popup does not stand over the lobby.
    store.SetString("DairyBonusTime", engine::Platform::Instance().Now().AddDays(1).ToString());
}

void ShellTest::SetUp() {
    engine::Log::ResetForTests();
    engine::AppPaths::Instance().SetResourceRoot(kResources);
    ResetEverything();
    // Comes after ResetEverything(), which resets the platform that holds these values.
    Device("en", "us");
}

// Scenes are dropped while the headless backend still exists; the backend goes next and the
// remaining singletons after it.
void ShellTest::TearDown() {
    engine::SceneManager::ResetForTests();
    headless.reset();
    ResetEverything();
    engine::AppPaths::ResetForTests();
    engine::Log::ResetForTests();
}

void ShellTest::Device(const std::string& language, const std::string& country) {
    engine::Platform& platform = engine::Platform::Instance();
    platform.SetDeviceLanguage(language);
    platform.SetDeviceRegion(country);
}

// Turns links into real folders just along the paths of the extra files. For A/B/c.json, the links
// A and A/B become folders of links to the real entries, and c.json is then written into the
// second. Call it before Start(), since resources loaded earlier came from the old root.
void ShellTest::Overlay(const std::vector<std::pair<std::string, std::string>>& files) {
    namespace fs = std::filesystem;
    // Links to the real folders and files, level by level, down to the folders the extra files need.
    auto mirror = [](const fs::path& from, const fs::path& to) {
        fs::create_directories(to);
        // Entries already present are kept, so mirroring a folder again for a second file does not
        // undo the first.
        for (const auto& entry : fs::directory_iterator(from))
            if (!fs::exists(to / entry.path().filename()))
                fs::create_symlink(entry.path(), to / entry.path().filename());
    };
    mirror(kResources, overlay.Path());
    for (const auto& [path, text] : files) {
        fs::path relative = fs::path(path).parent_path();
        fs::path real = kResources, copy = overlay.Path();
        for (const auto& part : relative) {
            real /= part;
            copy /= part;
            // Removes the link, not the folder behind it. A folder made for an earlier file is no
            // link and stays.
            if (fs::is_symlink(copy)) fs::remove(copy);
            if (fs::exists(real))
                mirror(real, copy);
            else
                fs::create_directories(copy);
        }
        // The mirrored folder links the real file: the link goes, never the file behind it.
        const fs::path target = overlay.Path() / path;
        if (fs::is_symlink(target)) fs::remove(target);
        std::ofstream(target) << text;
    }
    engine::AppPaths::Instance().SetResourceRoot(overlay.Path());
}

// The store is handed over and the scene registered before the load, because the step that follows
// builds the scene and runs its first frame. TheMain() throws if that gave no controller.
Main& ShellTest::Start() {
    Main::UseStore(&store);
    MainScenes::Register();
    headless = std::make_unique<engine::HeadlessBackend>();
    engine::SceneManager::Instance().LoadScene(MainScenes::kMainScene);
    Step();
    return TheMain();
}

void ShellTest::Step(int steps) {
    headless->Step(static_cast<std::uint64_t>(steps));
}

void ShellTest::Seconds(double seconds) {
    // Adding 0.5 rounds to the nearest frame: at 30 frames per second, 0.06 s gives 1.8 + 0.5 =
    // 2.3, so 2 steps instead of 1.
    Step(static_cast<int>(seconds * engine::FrameClock::Instance().TargetFrameRate() + 0.5));
}

void ShellTest::Back() {
    engine::Input::Instance().InjectBackKey();
    Step();
}

Main& ShellTest::TheMain() const {
    Main* main = Main::Instance();
    if (!main) throw std::runtime_error("no main controller");
    return *main;
}

eMainState ShellTest::State() const {
    return TheMain().MainState();
}

std::vector<PopUpUI> ShellTest::Popups() const {
    std::vector<PopUpUI> kinds;
    // GameScript reports the popups by enumerator name, so the names are turned back into PopUpUI
    // values.
    const nlohmann::ordered_json state = GameScript::State();
    for (const auto& name : state["popups"]) kinds.push_back(*EnumFromName<PopUpUI>(name.get<std::string>()));
    return kinds;
}

PopupControl* ShellTest::Top() const {
    return PopUpManager::Instance().getLastPopUp();
}

std::vector<eUI_InfoType> ShellTest::Screens() const {
    return UIManager::Instance().History();
}

// A failed ASSERT leaves this function but not the test that called it, so the test's next lines
// still run, with the popup unanswered.
void ShellTest::Ok(PopUpUI expected) {
    PopupControl* top = Top();
    ASSERT_NE(top, nullptr) << "no popup open, expected " << EnumName(expected);
    ASSERT_EQ(top->popupID(), expected);
    top->TouchOkButton();
    Step();
}

}  // namespace shelltest
