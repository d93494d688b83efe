#include "app/GameApp.h"

#include "app/BattleView.h"
#include "battle/BattleComponents.h"
#include "battle/BattleManager.h"
#include "battle/BattleScene.h"
#include "battle/ReplayRecorder.h"
#include "battle/SimInput.h"
#include "battle/SimInputDriver.h"
#include "battle/SimScenario.h"
#include "data/DataError.h"
#include "data/DefineClass.h"
#include "data/GameData.h"
#include "data/StageData.h"
#include "data/TableDataManager.h"
#include "engine/backend/HeadlessBackend.h"
#include "engine/core/AppPaths.h"
#include "engine/core/FrameClock.h"
#include "engine/core/Log.h"
#include "engine/core/ResourceError.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/SqliteKeyValueStore.h"
#include "progress/PlatformServices.h"
#include "progress/SaveDataError.h"
#include "progress/TestPlayerError.h"
#include "progress/TestUserDataManager.h"
#include "progress/UserMain.h"
#include "shell/main/DeviceLanguage.h"
#include "shell/main/GameScript.h"
#include "shell/main/Main.h"
#include "shell/main/MainScenes.h"
#include "shell/main/TitleManager.h"
#include "shell/ui/IBattleUIHost.h"
#include "shell/ui/IMainStateSource.h"
#include "shell/ui/SoundManager.h"
#include "shell/ui/UIHooks.h"

namespace {

float StartingTimeScale() {
    return GameData::Instance().DoubleSpeed ? DefineClass::DOUBLE_GAME_SPEED : DefineClass::BASE_GAME_SPEED;
}

engine::Node* BattleInterface() {
    BattleManager* manager = BattleManager::Instance();
    return manager ? manager->Owner().Find("BattleUI") : nullptr;
}

}  // namespace

// The shared interface layer asks the main controller where the game is and where a battle's screens
// go; in the developer's game that controller is the app. Unanswered, a battle's first toast built the
// lobby's whole interface for its toast layer, and the lobby's top bar (level, coins) was drawn over
// the battle.
class GameApp::ShellBridge final : public IMainStateSource, public IBattleUIHost {
  public:
    eMainState GetMainState() const override {
        return BattleManager::Instance() ? eMainState::GAME : eMainState::MENU;
    }
    engine::Node* BattleUILayer() override { return BattleInterface(); }
    // The battle's menus are its own; anything else opened in a battle goes on its interface too.
    engine::Node* BattlePopupLayer() override { return BattleInterface(); }
    // The battle's menus bring their own shades; there is no shared backdrop to show.
    void SetPopupBackdrop(bool, int) override {}
};

GameApp::GameApp(GameOptions options)
    : options_(std::move(options)), picker_([this](const StagePicker::Choice& choice) {
          std::string error;
          if (!StartBattle(choice, error)) engine::Log::Error(error);
      }) {}

GameApp::~GameApp() {
    GameScript::SetAutoplay(false);
    ReplayRecorder::Instance().Disable();
    TitleManager::OnApplicationQuit();
    engine::SceneManager& scenes = engine::SceneManager::Instance();
    scenes.RemoveLoadedListener(loadedListener_);
    if (BattleManager* manager = BattleManager::Instance()) {
        manager->SetEventSink(nullptr);
        manager->SetHost(nullptr);
    }
    // The store closes with the app: the sound manager goes back to its own, the record and the shell
    // let go of it.
    if (store_) {
        SoundManager::Instance().SetStore(nullptr);
        PlatformServices::Release();
        if (UserMain::Instance().hasStore() && &UserMain::Instance().store() == store_.get())
            UserMain::releasePlayerData();
        if (Main::UsedStore() == store_.get()) Main::UseStore(nullptr);
    }
    if (shell_) {
        UIHooks& hooks = UIHooks::Instance();
        if (hooks.mainState == shell_) hooks.mainState.reset();
        if (hooks.battle == shell_) hooks.battle.reset();
    }
}

void GameApp::ApplyDevice() {
    engine::Platform& platform = engine::Platform::Instance();
    // The locale's territory stays the country unless one is given: setting a language with a region
    // ("pt_br") must not move the player to Brazil.
    const std::string region = platform.DeviceRegion();
    if (!options_.language.empty()) platform.SetDeviceLanguage(options_.language);
    platform.SetDeviceRegion(options_.country.empty() ? region : options_.country);
}

bool GameApp::Prepare(std::string& error) {
    if (!options_.dataDir.empty()) engine::AppPaths::Instance().SetDataDir(options_.dataDir);
    ApplyDevice();
    BattleComponents::Register();
    BattleView::RegisterBuilder();
    const bool ok = options_.RealGame() ? PrepareGame(error) : PrepareDeveloperBattles(error);
    if (!ok) return false;
    // Battles a person plays are kept as replays; a scenario's battle and a script's are replays already.
    if (options_.testBattle.empty() && options_.script.empty())
        ReplayRecorder::Instance().Enable(engine::AppPaths::Instance().DataDir() / "replays");
    loadedListener_ =
        engine::SceneManager::Instance().AddLoadedListener([this](engine::Scene&) { OnSceneLoaded(); });
    prepared_ = true;
    return true;
}

bool GameApp::PrepareGame(std::string& error) {
    try {
        store_ = std::make_unique<engine::SqliteKeyValueStore>();
    } catch (const std::exception& e) {
        error = std::string("the save store cannot be opened: ") + e.what();
        return false;
    }
    // The record, the start-up flags and the sound switches share the store; the shell reads them.
    Main::UseStore(store_.get());
    MainScenes::Register();
    return true;
}

bool GameApp::PrepareDeveloperBattles(std::string& error) {
    try {
        player_ = std::make_unique<TestUserDataManager>();
        player_->testMode = true;
        player_->testLanguage = DeviceLanguage::Map(options_.language.empty() ? "en" : options_.language);
        player_->Awake(false);
        if (!options_.testBattle.empty()) {
            scenario_ = std::make_unique<SimScenario>(SimScenario::Load(options_.testBattle));
            scenario_->Prepare(*player_);
        }
    } catch (const std::exception& e) {
        // Table rows, language files and scenarios all say which file, row and field is wrong.
        error = e.what();
        return false;
    }
    picker_.RegisterBuilder();
    shell_ = std::make_shared<ShellBridge>();
    UIHooks& hooks = UIHooks::Instance();
    hooks.mainState = shell_;
    hooks.battle = shell_;
    return true;
}

void GameApp::AdoptStoreForSound() {
    try {
        auto store = std::make_unique<engine::SqliteKeyValueStore>();
        if (SoundManager::Instance().SetStore(store.get())) store_ = std::move(store);
    } catch (const std::exception& e) {
        engine::Log::Warning(std::string("sound switches: the save store cannot be opened (") + e.what() +
                             "); music and effects stay on");
    }
}

bool GameApp::OpenWindow(std::string& error) {
    engine::SdlOptions sdl;
    sdl.width = options_.width;
    sdl.height = options_.height;
    sdl.fullscreen = options_.fullscreen;
    // The fonts follow the language the game will show (the device's, mapped); the shell's stored
    // choice may differ, and every font chain covers every language's script.
    sdl.language = std::string(EnumName(DeviceLanguage::Map(engine::Platform::Instance().DeviceLanguage())));
    sdl.screenshot = options_.screenshot;
    sdl.frames = options_.frames;
    // A run that ends after a frame count shows the same picture on every machine.
    sdl.fixedFrameTime = options_.frames > 0;
    if (!backend_.Open(sdl)) {
        error = backend_.Error();
        return false;
    }
    windowOpen_ = true;
    if (!options_.RealGame()) AdoptStoreForSound();
    return true;
}

void GameApp::Begin() {
    if (options_.RealGame()) {
        engine::SceneManager::Instance().LoadScene(MainScenes::kLogoScene);
        return;
    }
    if (scenario_) {
        simInput_ = std::make_unique<SimInput>(*scenario_, quietSink_);
        simInput_->SetAnswersEndScreens(false);
        engine::SceneManager& scenes = engine::SceneManager::Instance();
        scenes.CreatePersistentNode("SimInput").AddComponent<SimInputDriver>().SetInput(simInput_.get());
        scenes.LoadScene(BattleScene::kSceneName);
        return;
    }
    ShowPicker();
}

int GameApp::Run() {
    return backend_.Run();
}

int GameApp::RunScript(std::ostream& out, std::ostream& err) {
    if (windowOpen_) return backend_.RunScript(options_.script, out, err, GameScript::AddCommands);
    engine::HeadlessBackend headless(options_.width, options_.height);
    return headless.RunScript(options_.script, out, err, GameScript::AddCommands);
}

std::string GameApp::Describe(const std::exception& error) const {
    std::string message = error.what();
    const auto* sqlite = dynamic_cast<const engine::SqliteKeyValueStore*>(store_.get());
    if (sqlite && dynamic_cast<const SaveDataError*>(&error))
        message += " (in the save store " + sqlite->Path().string() + ", which was left as it was)";
    return message;
}

void GameApp::ShowError(const std::string& message) {
    if (windowOpen_) backend_.ShowError("Lanehold cannot go on", message);
}

void GameApp::ShowPicker() {
    engine::SceneManager::Instance().LoadScene(StagePicker::kSceneName);
}

bool GameApp::StartBattle(const StagePicker::Choice& choice, std::string& error) {
    const bool endless = choice.world == DefineClass::ENDLESS_WORLD_NUM;
    const std::int32_t index = StageData(choice.world, endless ? 1 : choice.stage).stageIndex();
    TableDataManager& tables = TableDataManager::Instance();
    if (!endless && !tables.get_StageTableData(index)) {
        error = "stage " + std::to_string(choice.world) + "-" + std::to_string(choice.stage) +
                ": JsonData/StageTableData has no row StageIndex " + std::to_string(index);
        return false;
    }
    player_->dungenoType = choice.difficulty;
    player_->worldNum = choice.world;
    player_->stageNum = endless ? 1 : choice.stage;
    player_->unitName = kStartingParty;
    player_->skillName = kStartingSkills;
    player_->buildTestPlayer();
    GameData::Instance().SelectedDungeonData.set_Dungeon(choice.difficulty, index);
    engine::FrameClock::Instance().SetTimeScale(StartingTimeScale());
    ReplayRecorder::Instance().Arm();
    engine::SceneManager::Instance().LoadScene(BattleScene::kSceneName);
    return true;
}

void GameApp::OnSceneLoaded() {
    // In the game itself the shell's main controller is the battle's host.
    if (options_.RealGame()) return;
    BattleManager* manager = BattleManager::Instance();
    if (!manager) return;
    manager->SetHost(this);
    if (simInput_) manager->SetEventSink(simInput_.get());
}

void GameApp::LeaveBattle(eMainState, bool) {
    // The lobby is not part of the developer's game: every way out of a battle leads to the picker.
    if (simInput_) {
        if (BattleManager* manager = BattleManager::Instance()) manager->SetEventSink(nullptr);
    }
    ShowPicker();
}
