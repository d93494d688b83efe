/*
 * Builds a complete lobby in memory for each test and gives the tests short ways to drive and read
 * it. Set-up clears the shared singletons, lays out a private resource folder, loads tables and
 * texts from it, and only then builds the player's record and registers the lobby. Tests then open
 * the lobby, tap buttons by path and advance time frame by frame, since nothing moves between
 * calls. Tear-down clears the singletons again, because some of them hold callbacks into the
 * fixture object.
 */
#include "tests/lobby/LobbyFixture.h"

#include <filesystem>
#include <fstream>

#include "data/GameData.h"
#include "data/TableDataManager.h"
#include "data/TableLoader.h"
#include "data/TextData.h"
#include "engine/core/AppPaths.h"
#include "engine/core/FrameClock.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/Random.h"
#include "engine/core/Scheduler.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/render/Screen.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/SpriteSheetCache.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/TemplateLoader.h"
#include "engine/ui/Text.h"
#include "lobby/LobbyBars.h"
#include "lobby/LobbyModule.h"
#include "lobby/LobbyServices.h"
#include "progress/StageManager.h"
#include "progress/TimeManager.h"
#include "progress/UserMain.h"
#include "services/GameService.h"
#include "shell/ui/PopUpManager.h"
#include "shell/ui/ToastMsgManager.h"
#include "shell/ui/ToastMsgManager2.h"
#include "shell/ui/UIClassRegistry.h"
#include "shell/ui/UIHooks.h"
#include "shell/ui/UIManager.h"

namespace lobbytest {

// Runs before and after each test, so neither a test from another fixture nor one that stopped
// half way leaves state behind. A new singleton that the lobby changes belongs in this list. The
// resource root is not in it; tear-down resets that separately.
void LobbyTest::ResetAll() {
    engine::SceneManager::ResetForTests();
    engine::Scheduler::ResetForTests();
    engine::FrameClock::ResetForTests();
    engine::Screen::ResetForTests();
    engine::TemplateLoader::ResetForTests();
    engine::SpriteSheetCache::ResetForTests();
    engine::SortingLayers::ResetForTests();
    engine::Input::ResetForTests();
    engine::EventSystem::ResetForTests();
    engine::Random::ResetForTests();
    engine::Platform::ResetForTests();
    UIManager::ResetForTests();
    PopUpManager::ResetForTests();
    ToastMsgManager::ResetForTests();
    ToastMsgManager2::ResetForTests();
    UIClassRegistry::ResetForTests();
    UIHooks::ResetForTests();
    GameData::ResetForTests();
    UserMain::releasePlayerData();
    TableDataManager::releaseTableData();
    StageManager::ResetForTests();
    TimeManager::ResetForTests();
    GameService::ResetForTests();
    LobbyServices::ResetForTests();
    LobbyBars::ResetForTests();
    TextData::ResetForTests();
}

void LobbyTest::SetUp() {
    ResetAll();
    // The shipped resources, with a folder of interface templates of its own that tests may add to.
    const std::filesystem::path shipped = std::filesystem::path(LANEHOLD_SOURCE_DIR) / "resources";
    // A test may call TearDown and SetUp again on the same fixture, and create_symlink throws when
    // its target already exists, so the folder is emptied first. remove_all deletes a link itself
    // and does not follow it, so the shipped resources stay.
    for (const auto& old : std::filesystem::directory_iterator(dir.Path()))
        std::filesystem::remove_all(old.path());
    for (const auto& entry : std::filesystem::directory_iterator(shipped)) {
        const auto target = dir.Path() / entry.path().filename();
        // UI is a real copy because tests write templates into it; the other entries are only
        // read, so links are enough and quicker.
        if (entry.path().filename() == "UI")
            std::filesystem::copy(entry.path(), target, std::filesystem::copy_options::recursive);
        else
            std::filesystem::create_symlink(entry.path(), target);
    }
    engine::AppPaths::Instance().SetResourceRoot(dir.Path());
    // The clock reads `now` at every call, so a test can move the time by assigning to it.
    engine::Platform::Instance().SetClock([this] { return now; });
    TableLoader::LoadAll();
    ASSERT_TRUE(TextData::Instance().LoadLanguage(eLanguage::en).ok);
    UserMain& user = UserMain::Instance();
    // The store is a member that SetUp does not clear: a second SetUp in the same test finds what
    // the first run saved.
    user.attachStore(store);
    user.set_UnitData();
    user.set_SkillData();
    user.update_userData();
    UIHooks& hooks = UIHooks::Instance();
    hooks.mainState = main;
    hooks.playSound = [this](eSound sound) { sounds.push_back(sound); };
    LobbyModule::Register();
}

void LobbyTest::TearDown() {
    // This must happen while the fixture is still alive, as the clock and sound callbacks capture
    // `this`.
    ResetAll();
    engine::AppPaths::ResetForTests();
}

// `resPath` is relative to the resource root and has no extension: "UI/Popup/X" becomes
// UI/Popup/X.json, replacing a template already there. Keep it below UI; the other folders are
// links, and a write through them would land in the shipped resources.
void LobbyTest::WriteTemplate(const std::string& resPath, const std::string& text) {
    const auto file = dir.Path() / (resPath + ".json");
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

void LobbyTest::Frames(int count) {
    // The rate must match the factor 30 in Seconds(), or times given in seconds would be wrong.
    engine::HeadlessDriver driver(30);
    driver.Run(static_cast<std::uint64_t>(count), [] {
        // Input is taken first, then turned into interface events, then the scene steps, so the
        // scene sees the effect of an event in the same frame.
        engine::Input::Instance().BeginFrame();
        engine::EventSystem::Instance().Process();
        engine::SceneManager::Instance().Step();
    });
}

UIBase& LobbyTest::OpenLobby() {
    UIManager& ui = UIManager::Instance();
    UIBase* lobby = ui.newUIMenu(eUI_Type::MENUUI, eUI_InfoType::LOBBY_MENU);
    // An ASSERT cannot be used here because it needs a function that returns void.
    EXPECT_NE(lobby, nullptr);
    UIHooks::Instance().lobbyScenery->SetSceneryActive(true);
    ui.update_TopBotText();
    ui.UpdatePlayerInfo();
    // One frame has already passed when this returns; tests that count frames have to include it.
    Frames(1);
    return *lobby;
}

// The presses go straight to the button on that very node, not through the event system, so a
// popup lying over it does not block them. No frame is run: a caller that needs the effects of
// later frames must step them itself.
bool LobbyTest::Tap(const std::string& path) {
    engine::Node* node = UIManager::Instance().Owner().Find(path);
    if (!node || !node->ActiveInHierarchy()) return false;
    auto* button = node->GetComponent<engine::Button>();
    if (!button) return false;
    button->Press(engine::Button::kPressDown);
    button->Press(engine::Button::kPressUp);
    button->Press(engine::Button::kClick);
    return true;
}

// Goes through the record's own setters, so whatever a clear sets off happens too: clearing 4428,
// for example, queues the notice that endless mode is open.
void LobbyTest::Clear(eDungeonType type, const std::vector<int>& stages, int stars) {
    UserMain& user = UserMain::Instance();
    for (int stage : stages) {
        user.set_StageStarNum(type, stage, stars);
        user.set_StageClear(type, stage);
    }
}

// A missing node, a node without a label and an empty label all give "". Hidden labels are read as
// well, so use ActiveAt to check that one is visible.
std::string LobbyTest::TextAt(const std::string& path) {
    engine::Node* node = UIManager::Instance().Owner().Find(path);
    auto* text = node ? node->GetComponent<engine::Text>() : nullptr;
    return text ? text->GetText() : std::string();
}

bool LobbyTest::ActiveAt(const std::string& path) {
    engine::Node* node = UIManager::Instance().Owner().Find(path);
    return node && node->ActiveInHierarchy();
}

// Gives the kinds in the order of the popup layer's children. Destroyed nodes are skipped because
// a closed popup can still be among the children for a while.
std::vector<PopUpUI> LobbyTest::OpenPopups() {
    std::vector<PopUpUI> kinds;
    if (engine::Node* layer = UIManager::Instance().PopupLayer())
        for (std::size_t i = 0; i < layer->ChildCount(); ++i)
            if (engine::Node* child = layer->Child(i); child->ActiveSelf() && !child->IsDestroyed())
                if (auto* control = child->GetComponent<PopupControl>()) kinds.push_back(control->popupID());
    return kinds;
}

}  // namespace lobbytest
