/*
 * Drives the game from title to lobby to battle and back as one state machine, on a node that
 * outlives scene loads. Awake sets up the hooks, the interface, the sound and the language once;
 * after that set_State does the work of entering a state, and Update moves INIT on to TITLE. The
 * battle and the screens reach the controller through UIHooks, which does not own it. A key-value
 * store must be given with UseStore before Awake, and restartGame returns to INIT without
 * repeating the one-time setup.
 */
#include "shell/main/Main.h"

#include <memory>
#include <stdexcept>

#include "battle/BattleManager.h"
#include "data/DefineClass.h"
#include "data/GameData.h"
#include "data/TableDataManager.h"
#include "data/TextData.h"
#include "engine/core/FrameClock.h"
#include "engine/core/Log.h"
#include "engine/core/ResourceError.h"
#include "engine/core/Resources.h"
#include "engine/core/Scheduler.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/TemplateLoader.h"
#include "lobby/GameServiceScreen.h"
#include "lobby/HouseAdPanel.h"
#include "lobby/LobbyModule.h"
#include "lobby/LobbyWarmup.h"
#include "lobby/PlatformManager.h"
#include "lobby/RateOurGame.h"
#include "progress/UserMain.h"
#include "shell/main/DeviceLanguage.h"
#include "shell/main/LoadingUIControl.h"
#include "shell/main/MainScenes.h"
#include "shell/main/ShellScreens.h"
#include "shell/main/TitleManager.h"
#include "shell/main/TitlePopups.h"
#include "shell/ui/GameLinks.h"
#include "shell/ui/PopUpManager.h"
#include "shell/ui/PopupData.h"
#include "shell/ui/SoundManager.h"
#include "shell/ui/UIHooks.h"
#include "shell/ui/UIManager.h"

namespace {

constexpr std::string_view kLanguageCode = "LanguageCode";

// Looks in the persistent scene first, where StartUp moves the controller, and then in the current
// one. Destroyed nodes are passed over, so a controller on its way out is not handed back.
Main* FindInScenes() {
    engine::SceneManager& scenes = engine::SceneManager::Instance();
    for (engine::Scene* scene : {&scenes.Persistent(), &scenes.Current()})
        for (std::size_t i = 0; i < scene->RootCount(); ++i)
            if (engine::Node* root = scene->Root(i); !root->IsDestroyed())
                if (Main* found = root->GetComponentInChildren<Main>(true);
                    found && !found->Owner().IsDestroyed())
                    return found;
    return nullptr;
}

// The layers' classes, registered when the controller starts (a restart keeps them; registering again
// changes nothing).
void RegisterLayers() {
    TitlePopups::Register();
    LobbyModule::Register();
    ShellScreens::Register();
    // The lobby's screens are made ahead for the window while the logo runs.
    LobbyWarmup::Register();
}

void SetScenery(bool on) {
    if (const auto& scenery = UIHooks::Instance().lobbyScenery) scenery->SetSceneryActive(on);
}

}  // namespace

// The search runs only while the cached reference is empty; a failed search is not remembered, so
// the next call looks again.
Main* Main::Instance() {
    if (Main* cached = pMain.Get()) return cached;
    Main* found = FindInScenes();
    if (found) pMain = found;
    return found;
}

void Main::ResetForTests() {
    pMain.Reset();
    s_pStore = nullptr;
}

// Keeps a plain pointer, so the store must outlive the controller, which still saves through it
// when quitting.
void Main::UseStore(engine::KeyValueStore* store) {
    s_pStore = store;
}

engine::KeyValueStore* Main::UsedStore() {
    return s_pStore;
}

engine::KeyValueStore& Main::Store() const {
    if (!s_pStore)
        throw std::logic_error("Main: no store was given (Main::UseStore) before the shell started");
    return *s_pStore;
}

void Main::Awake() {
    pMain = this;
    StartUp();
}

void Main::StartUp() {
    // Keeps the hooks and the scene listener from being registered twice.
    if (m_bInit) return;
    m_bInit = true;
    // The developer's debug log stays off for the player; warnings and errors still reach standard error.
    engine::Log::SetEnabled(false);
    // The window keeps the screen awake itself (the desktop backend disables the screen saver).
    engine::Node* root = &Owner();
    while (root->Parent()) root = root->Parent();
    // The topmost ancestor is kept, not just this node, so the whole tree around the controller
    // survives a scene change.
    engine::SceneManager& scenes = engine::SceneManager::Instance();
    scenes.KeepAcrossLoads(*root);
    m_pDontDestroy = engine::NodeHandle(root);
    // Needs m_pDontDestroy to be set already, because RegisterHooks copies that handle into the
    // interfaceParent hook.
    RegisterHooks();
    RegisterLayers();
    MainScenes::RegisterLobbyScene();
    // The listener captures this, so its number is kept for OnDestroy to remove it.
    m_nLoadedListener = scenes.AddLoadedListener([this](engine::Scene&) { OnSceneLoaded(); });

    // The shared interface, the popups and the sound come up with the controller, under its root.
    UIManager& ui = UIManager::Instance();
    PopUpManager::Instance();
    if (engine::Node* loadingNode = ui.Owner().Find("Loading")) {
        auto* loading = loadingNode->GetComponent<LoadingUIControl>();
        // The component is added only if the template has none, so a node that already carries one
        // does not get a second.
        if (!loading) loading = &loadingNode->AddComponent<LoadingUIControl>();
        // Shares the empty owner of m_pSelf: the pointer reaches the overlay but does not keep it
        // alive.
        UIHooks::Instance().loading = std::shared_ptr<ILoadingOverlay>(m_pSelf, loading);
    }
    SoundManager::Instance().SetStore(&Store());
    initLanguage();
    // INIT does nothing by itself; the next Update moves on to TITLE, after the setup has
    // finished.
    set_State(eMainState::INIT);
}

void Main::RegisterHooks() {
    // The hooks do not own the controller: the node does. The empty owner makes that explicit.
    m_pSelf = std::shared_ptr<Main>(std::shared_ptr<Main>(), this);
    UIHooks& hooks = UIHooks::Instance();
    hooks.mainState = m_pSelf;
    hooks.mainControl = m_pSelf;
    hooks.battle = m_pSelf;
    // The hook holds a copy of the handle rather than a node reference, and asks it again on each
    // call.
    engine::NodeHandle root = m_pDontDestroy;
    hooks.interfaceParent = [root]() { return root.Get(); };
}

void Main::OnDestroy() {
    engine::SceneManager::Instance().RemoveLoadedListener(m_nLoadedListener);
    UIHooks& hooks = UIHooks::Instance();
    // A hook is cleared only if it still points here, so one that another controller has taken
    // over stays in place.
    if (hooks.mainState.get() == this) hooks.mainState.reset();
    if (hooks.mainControl.get() == this) hooks.mainControl.reset();
    if (hooks.battle.get() == this) hooks.battle.reset();
    hooks.loading.reset();
    hooks.interfaceParent = nullptr;
    if (pMain.Get() == this) pMain.Reset();
}

void Main::Update() {
    // The key is handled before INIT turns into TITLE, so one frame's press is judged by the state
    // the frame began with.
    CheckBackKey();
    if (m_MainState == eMainState::INIT) set_State(eMainState::TITLE);
}

// ---- Language ----

void Main::initLanguage() {
    engine::KeyValueStore& store = Store();
    std::optional<eLanguage> language;
    // HasKey tells a missing entry from a stored 0, which is itself within the valid range.
    if (store.HasKey(kLanguageCode)) {
        const std::int64_t stored = store.GetInt(kLanguageCode, 0);
        // Accepts 0 up to MAX - 1. A stored -1, or MAX itself, gives no value and falls through to
        // the device's language.
        const auto value = stored >= 0 && stored < EnumToInt(eLanguage::MAX)
                               ? EnumFromValue<eLanguage>(static_cast<int>(stored))
                               : std::nullopt;
        if (value)
            language = *value;
        else
            engine::Log::Warning("stored LanguageCode " + std::to_string(stored) +
                                 " is no language; the device's language is used again");
    }
    if (!language) {
        language = DeviceLanguage::Map(engine::Platform::Instance().DeviceLanguage());
        // Written back at once, so later starts keep this language even if the device's setting
        // changes.
        store.SetInt(kLanguageCode, EnumToInt(*language));
    }
    m_Language = *language;
    const TextData::LoadResult texts = TextData::Instance().LoadLanguage(m_Language);
    // Without its texts the game cannot go on, so the failure is thrown with the file's path and
    // the loader's reason.
    if (!texts) {
        const std::string path = TextData::LanguageFilePath(m_Language);
        throw engine::ResourceError(path, engine::Resources::Instance().FullPath(path), texts.error);
    }
    if (m_MainState != eMainState::TITLE) UIManager::Instance().update_TopBotText();
}

void Main::setLanguage(eLanguage language) {
    // Only stores the choice; the texts on screen stay as they are until initLanguage loads the
    // new ones, which restartGame does.
    if (language == m_Language || language == eLanguage::MAX) return;
    m_Language = language;
    Store().SetInt(kLanguageCode, EnumToInt(language));
}

// ---- States ----

void Main::set_State(eMainState state) {
    // Stored first: the title's steps may set the next state from inside this call.
    m_MainState = state;
    UIManager& ui = UIManager::Instance();
    engine::FrameClock& clock = engine::FrameClock::Instance();
    switch (state) {
        case eMainState::TITLE:
            ui.hide_MenuUI(true);
            TitleManager::Instance().set_Stete(eTITLESTATE::INIT);
            break;
        case eMainState::INTRO:
            SetScenery(false);
            PlayIntro();
            if (!ui.addUIMenu(eUI_InfoType::INTROTALKUI)) {
                // An intro that cannot be shown must not lock the player out of the game; it is shown
                // at the next start that has it ("PlayIntro" stays unset).
                engine::Log::Warning("the intro screen " +
                                     UIManager::m_UIObjectArr[EnumToInt(eUI_InfoType::INTROTALKUI)] +
                                     " cannot be made; the game goes on to the lobby");
                // Calls set_State again from inside this call and leaves MENU as the state, so
                // nothing after it may assume INTRO.
                EnterLobby();
                break;
            }
            ui.hide_BackUI(true);
            break;
        case eMainState::MENU:
            // The intro's scenery is cleared away here, whichever way the intro ended; the handle
            // is empty if it was never shown.
            if (engine::Node* intro = m_pIntroObj.Get()) intro->Destroy();
            m_pIntroObj = engine::NodeHandle();
            ui.hide_MenuUI(false);
            SetScenery(true);
            SoundManager::Instance().PlayBGM(eSound::BGM_Lobby, true);
            ui.newUIMenu(eUI_Type::MENUUI, eUI_InfoType::LOBBY_MENU);
            if (GameData::Instance().FirstRunApp) {
                // Cleared before the call, so coming back to MENU does not repeat the first-run
                // step.
                GameData::Instance().FirstRunApp = false;
                FirstRunApp();
            }
            ui.update_TopText();
            break;
        case eMainState::GAME:
            ui.hide_MenuUI(true);
            SetInterfaceShown(false);
            SetScenery(false);
            // The battle's speed is a global time scale, which BackToLobby sets back to the base
            // speed.
            clock.SetTimeScale(GameData::Instance().DoubleSpeed ? DefineClass::DOUBLE_GAME_SPEED
                                                                : DefineClass::BASE_GAME_SPEED);
            break;
        case eMainState::GAMEEND:
            // GAMEEND and GAMECLEAR do not last: BackToLobby replaces either with MENU before this
            // call returns.
            BackToLobby(true);
            break;
        case eMainState::GAMECLEAR:
            BackToLobby(false);
            // Queued behind the result screen; its answer leads to the game's own page.
            RateOurGame::checkRateOurGame();
            break;
        case eMainState::None:
        case eMainState::INIT:
            break;
    }
}

void Main::BackToLobby(bool bringInBelow) {
    UIManager& ui = UIManager::Instance();
    SoundManager::Instance().PlayBGM(eSound::BGM_Lobby, true);
    SetInterfaceShown(true);
    // The stage entry screen goes; without a result screen the world map below it comes back.
    ui.release_UI();
    if (bringInBelow) ui.BringIn_UI();
    ui.hide_MenuUI(false);
    ui.hide_BotUI(true);
    // Set directly, not through set_State: its MENU case would open the lobby menu anew, while
    // here the screens below the released one are to stay.
    m_MainState = eMainState::MENU;
    SetScenery(true);
    // Undoes the double speed a battle may have set, which would otherwise speed up the lobby too.
    engine::FrameClock::Instance().SetTimeScale(DefineClass::BASE_GAME_SPEED);
}

void Main::SetInterfaceShown(bool shown) {
    // The shared interface is drawn by its own canvas: switching the canvas's node is the interface
    // camera's switch. The battle draws its own controls meanwhile.
    UIManager::Instance().Owner().SetActive(shown);
}

void Main::EndTitleUI() {
    // On a first start this runs twice. The missing key leads to INTRO; the intro stores the key
    // before it calls here again, and the second call goes on to the lobby.
    if (!Store().HasKey(TextData::PlayIntro)) {
        set_State(eMainState::INTRO);
        return;
    }
    EnterLobby();
}

void Main::EnterLobby() {
    UIManager& ui = UIManager::Instance();
    // Shown before the state becomes MENU: the overlay picks its backdrop by the main state, so
    // coming straight from the title it is black while the lobby is built.
    ui.showLoading(true);
    ui.showLoadingText(1);
    StartAdsReady();
    set_State(eMainState::MENU);
    // What the title alone needed (its popups' templates) is read again if it is ever needed.
    engine::TemplateLoader::Instance().ClearCache();
}

void Main::StartAdsReady() {
    engine::Scheduler& scheduler = engine::Scheduler::Instance();
    // A second entry replaces the waiting routine. Running it under this node's id lets
    // restartGame stop it together with the controller's other routines.
    scheduler.Stop(ien_AdsReady);
    ien_AdsReady = scheduler.Start(Owner().Id(), IE_AdsReady());
}

engine::Routine Main::IE_AdsReady() {
    // The one-frame wait keeps the overlay up for the frame in which the menu is opened.
    co_await engine::NextFrame();
    UIManager::Instance().showLoading(false);
}

void Main::PlayIntro() {
    engine::TemplateLoader& loader = engine::TemplateLoader::Instance();
    engine::Node* parent = m_pDontDestroy.Get();
    // The scenery is only decoration: if it is missing the intro screen still opens, with nothing
    // behind it.
    if (!parent || !loader.Exists(kIntroPath)) {
        engine::Log::Warning(std::string("the intro scenery ") + kIntroPath + " is missing");
        return;
    }
    // Replaces scenery left from an earlier run, so two copies never stand under the root.
    if (engine::Node* old = m_pIntroObj.Get()) old->Destroy();
    engine::Node& intro = loader.Instantiate(kIntroPath, *parent);
    // Behind the interface, which is the root's first child.
    intro.SetAsFirstSibling();
    m_pIntroObj = engine::NodeHandle(&intro);
}

void Main::FirstRunApp() {
    // The daily bonus popup opens only if the player's progress reports a reward day.
    if (UserMain::Instance().checkRewardDay(false))
        PopUpManager::Instance().addPopDialog(PopUpUI::DAIRYBONUSPOP, PopupData());
}

// ---- Consent ----

void Main::make_GDPRAgreePop() {
    // Written before the player answers; the agreement has its own key, which GDPRResultPop sets
    // on OK.
    Store().SetInt(TextData::GDPRBtnKey, 1);
    GameData::Instance().bEU_Country = true;
    auto data = std::make_shared<PopupData>(
        PopupType::NOTICE, std::string(TextData::GDPRInfoText[0]), std::string(TextData::GDPRInfoText[1]),
        [this](PopResult result, const std::any& parameter) { GDPRResultPop(result, parameter); });
    data->m_OkTextName =
        std::string(TextData::GDPRInfoText[9]) + "\n" + std::string(TextData::GDPRInfoText[10]);
    // The title goes on from the popup's answer, so a popup that cannot be made would leave it
    // waiting; throwing makes the failure visible.
    if (!PopUpManager::Instance().addPopDialog(PopUpUI::GDPRPOP, data))
        throw engine::ResourceError(PopUpManager::PopupResourcePath(PopUpUI::GDPRPOP), {},
                                    "the consent popup cannot be made");
}

void Main::GDPRResultPop(PopResult result, const std::any&) {
    // Any answer but OK stores nothing and leaves the title at its present step.
    if (result != PopResult::OK) return;
    Store().SetInt(TextData::GDPRAgreeKey, 1);
    TitleManager::Instance().set_Stete(eTITLESTATE::LOGO);
}

// ---- Back key and quitting ----

void Main::CheckBackKey() {
    // The key goes to one taker, asked in order: the advert, the loading overlay (which swallows
    // it), the title's popups, the open popups, the game service, and last the lobby's screens.
    if (!engine::Input::Instance().BackKeyDown()) return;
    // An advert covers everything: the back key is its close button.
    if (HouseAdPanel::HandleBackKey()) return;
    UIManager& ui = UIManager::Instance();
    if (ui.IsLoadingShown()) return;
    PopUpManager& popups = PopUpManager::Instance();
    if (m_MainState == eMainState::TITLE) {
        PopupControl* top = popups.getLastPopUp();
        // The title itself has no back action; the key matters only while a popup is open.
        if (!top) return;
        switch (top->popupID()) {
            // Backing out of the consent popup quits at once, without the question that AGREEPOP
            // asks.
            case PopUpUI::GDPRPOP:
                ApplicationQuit();
                break;
            // The logo popup cannot be skipped with the back key.
            case PopUpUI::LOGOPOP:
                break;
            case PopUpUI::AGREEPOP:
                TouchBackKeyQuit();
                break;
            default:
                popups.checkDeviceBackButton();
                break;
        }
        return;
    }
    if (popups.checkDeviceBackButton()) return;
    // The game service's screens lie over the lobby until closed.
    if (GameServiceScreen::BackKey()) return;
    if (m_MainState != eMainState::MENU) return;
    // With a single screen on the stack there is nothing to go back to, so the key asks about
    // quitting. With two or more it closes the top one.
    if (ui.GetBaseListCount() < 2) {
        TouchBackKeyQuit();
        return;
    }
    const UIBase* now = ui.NowUiBase();
    // Leaving the result screen with the key also opens the popups saved up during the battle,
    // before the screen handles the key.
    if (now && now->m_uiInfoType == eUI_InfoType::RESULT_CLEAR &&
        !GameData::Instance().PopupSaveQueue.empty())
        popups.OpenResultSavedPopups();
    ui.TouchDeviceBackBtn();
}

void Main::TouchBackKeyQuit() {
    const TextData& texts = TextData::Instance();
    auto data = std::make_shared<PopupData>(
        PopupType::CHOICE, texts.MainLobbyText(11), texts.MainLobbyText(12),
        [this](PopResult result, const std::any& parameter) { ApplicationQuitResult(result, parameter); });
    data->m_YesTextName = texts.MainLobbyText(11);
    data->m_NoTextName = texts.CommonUIText(2);
    PopUpManager::Instance().addPopDialog(PopUpUI::APPLICATIONQUITPOP, data);
}

void Main::ApplicationQuitResult(PopResult result, const std::any&) {
    switch (result) {
        // OK is the button for other games, not a yes to quitting: it opens the store page while
        // the list is shorter than kMoreGamesListMin, otherwise the popup with the list. YES
        // quits, and other answers change nothing.
        case PopResult::OK:
            if (m_MoreGameKeys.size() < kMoreGamesListMin)
                GameLinks::Open(GameLinks::Get().storePage);
            else
                PopUpManager::Instance().addPopDialog(PopUpUI::MOREGAMEPOPUP, PopupData());
            break;
        case PopResult::YES:
            ApplicationQuit();
            break;
        default:
            break;
    }
}

void Main::ApplicationQuit() {
    engine::Log::Info("ApplicationQuit");
    if (pMain.Get() == this) pMain.Reset();
    // Saved before the quit is requested, so settings changed in this run are written out first.
    if (s_pStore) s_pStore->Save();
    TitleManager::OnApplicationQuit();
    engine::Platform::Instance().RequestQuit();
}

// ---- Restart ----

void Main::restartGame() {
    // Routines stop first, so none of the controller's own wakes up while the data below is being
    // released.
    engine::Scheduler::Instance().StopOwner(Owner().Id());
    if (engine::Node* intro = m_pIntroObj.Get()) intro->Destroy();
    m_pIntroObj = engine::NodeHandle();
    UIManager::Instance().restartGame();
    PopUpManager& popups = PopUpManager::Instance();
    // Popups go before the tables and the player data are released, so none stays open over data
    // that is gone.
    popups.releaseAllPopUp();
    PopUpManager::ClearPopupSaveQueue();
    TableDataManager::releaseTableData();
    PlatformManager::Restart();
    UserMain::releasePlayerData();
    GameData::Instance().reset_GameData();
    // A language chosen before the restart is the one the title shows.
    initLanguage();
    // Takes the same way as a fresh start: the next Update turns INIT into TITLE.
    set_State(eMainState::INIT);
}

// ---- Battle ----

engine::Node* Main::BattleUILayer() {
    BattleManager* manager = BattleManager::Instance();
    // Null when no battle is running or its node has no "BattleUI" child, so callers must check.
    return manager ? manager->Owner().Find("BattleUI") : nullptr;
}

engine::Node* Main::BattlePopupLayer() {
    // The battle's menus are its own; anything else opened in a battle goes on its interface too.
    return BattleUILayer();
}

void Main::SetPopupBackdrop(bool, int) {
    // The battle's menus bring their own shades.
}

void Main::OnSceneLoaded() {
    // Runs after each scene load. A scene without a battle has no manager and is left alone; a
    // battle scene gets this controller as its host.
    if (BattleManager* manager = BattleManager::Instance()) manager->SetHost(this);
}

void Main::LeaveBattle(eMainState mainState, bool openResultScreen) {
    // The state comes first because BackToLobby releases the top screen. Were the result screen
    // added before it, that one would be released instead of the stage entry screen.
    set_State(mainState);
    engine::SceneManager::Instance().LoadScene(MainScenes::kLobbyScene);
    if (openResultScreen) UIManager::Instance().addUIMenu(eUI_InfoType::RESULT_CLEAR);
}
