/*
 * Finds or builds the shared interface root, keeps its layout matched to the window, and opens and
 * closes full screens on its layers. Two records work together: m_pUIBaseList holds each live
 * screen once, while m_pUIStack holds the order of showing, where a kind may occur several times.
 * Opening goes through make_UI, which extends both; closing pops the history and destroys a screen
 * only when no earlier showing needs it. Bars, backdrop and loading overlay are switched through
 * node handles and UIHooks, so a missing node or unregistered hook is passed over.
 */
#include "shell/ui/UIManager.h"

#include <algorithm>

#include "data/GameData.h"
#include "engine/core/Log.h"
#include "engine/render/Screen.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/TemplateLoader.h"
#include "shell/ui/UIHooks.h"

namespace {

// The window shapes where the layout changes: from 1.6 wide per high the canvas follows the height more;
// below 2.085 the narrow layout is used.
constexpr float kWideAspect = 1.6f;
// The two limits are independent: a 16:9 window (about 1.78) is past kWideAspect but below this
// one, so it gets the 0.8 canvas match together with the narrow layout.
constexpr float kExtraWideAspect = 2.085f;

// Searches the persistent scene before the current one, so a manager living there wins. Destroyed
// roots and owners are passed over.
UIManager* FindManager() {
    engine::SceneManager& scenes = engine::SceneManager::Instance();
    for (engine::Scene* scene : {&scenes.Persistent(), &scenes.Current()})
        for (std::size_t i = 0; i < scene->RootCount(); ++i)
            if (engine::Node* root = scene->Root(i); !root->IsDestroyed())
                if (auto* found = root->GetComponentInChildren<UIManager>(true);
                    found && !found->Owner().IsDestroyed())
                    return found;
    return nullptr;
}

}  // namespace

// Indexed by the numeric value of eUI_InfoType, so the order must follow that enum: a row moved
// here opens the wrong template for its kind.
const std::array<std::string, 16> UIManager::m_UIObjectArr = {
    "UI/Title/Title",
    "UI/InGame/InGameUI",
    "UI/LobbyUI",
    "UI/WorldMap/WorldMapUI",
    "UI/WorldMap/EndlessModeUI",
    "UI/WorldMap/StageInfoEnter",
    "UI/Unit/ArmyUnitInfoUI",
    "UI/Unit/UnitInfoUI",
    "UI/Skill/SkillInfoUI",
    "UI/BonusAbility/BonusAbilitiesRateUI",
    "UI/Result/Result_Clear",
    "UI/Shop/UnitSkillShopUI",
    "UI/CoinJewelShop/CoinJewelShopUI",
    "UI/Shop/ETCInfoUI",
    "UI/Option/OptionUI",
    "UI/Intro/IntroTalkUI",
};

// Unlike Instance, this neither makes a manager nor stores the one it finds, so callers must
// handle nullptr.
UIManager* UIManager::Existing() {
    if (UIManager* cached = uiMain.Get()) return cached;
    return FindManager();
}

UIManager& UIManager::Instance() {
    if (UIManager* cached = uiMain.Get()) return *cached;
    UIManager* manager = FindManager();
    if (!manager) {
        engine::Node* parent = nullptr;
        // The provider may be unset or may answer nullptr; both lead to a root in the persistent
        // scene.
        if (const auto& provider = UIHooks::Instance().interfaceParent) parent = provider();
        engine::TemplateLoader& loader = engine::TemplateLoader::Instance();
        engine::Node& root =
            parent ? loader.Instantiate(kUIMainPath, *parent)
                   : loader.Instantiate(kUIMainPath, engine::SceneManager::Instance().Persistent());
        manager = &root.AddComponent<UIManager>();
    }
    uiMain = manager;
    return *manager;
}

// Drops only the cached reference. A manager still alive in the loaded scenes is found again by
// the next lookup.
void UIManager::ResetForTests() {
    uiMain.Reset();
}

// Resolves the layers and bars once by path. AdaptLayout has to come last, as it reads
// m_PageUITrans and canvasScaler.
void UIManager::Awake() {
    engine::Node& root = Owner();
    auto find = [&root](const char* path) { return engine::NodeHandle(root.Find(path)); };
    m_MenuUITrans = find("MenuUI");
    m_PageUITrans = find("PageUI");
    m_Page2UITrans = find("Page2UI");
    m_PopupUITrans = find("PopUpUI");
    m_ToastUITrans = find("ToastUI");
    m_objBackImg = find("PageUI/BackImg");
    m_topUICont = find("MenuUI/TopUI");
    m_botUICont = find("MenuUI/BotUI");
    m_LoadingUICont = find("Loading");
    canvasScaler = root.GetComponent<engine::CanvasScaler>();
    if (!m_PageUITrans) engine::Log::Debug("UIManager: the interface root has no PageUI layer");
    AdaptLayout();
}

void UIManager::Update() {
    const engine::Screen& screen = engine::Screen::Instance();
    // AdaptLayout stores the size it worked with, so this branch runs once per change of window
    // size, not every frame.
    if (screen.Width() != m_nScreenWidth || screen.Height() != m_nScreenHeight) {
        AdaptLayout();
        const UIHooks& hooks = UIHooks::Instance();
        if (hooks.lobbyScenery) hooks.lobbyScenery->ResetCameras();
        if (hooks.topBar) hooks.topBar->RestartEffect();
    }
}

void UIManager::AdaptLayout() {
    const engine::Screen& screen = engine::Screen::Instance();
    m_nScreenWidth = screen.Width();
    m_nScreenHeight = screen.Height();
    // The page layer is the default parent for new screens.
    m_Trans = m_PageUITrans;
    const float aspect = screen.Aspect();
    if (auto* scaler = canvasScaler.Get()) scaler->SetMatchWidthOrHeight(aspect >= kWideAspect ? 0.8f : 0.0f);
    resoultionType =
        aspect < kExtraWideAspect ? eResolutionType::Resolution4_3 : eResolutionType::Resolution18_9;
    // The canvas is laid out after the scaler got its new match value; only then does its height
    // fit the new window and can be passed on to Screen.
    if (auto* canvas = Owner().GetComponent<engine::Canvas>()) {
        canvas->UpdateLayout();
        engine::Screen::Instance().SetCanvasHeight(canvas->Size().y);
    }
}

// Wide windows scale by canvas height: a height of 800 gives 640 / 800 = 0.8. Narrower ones scale
// by window shape: 1280 x 960 gives 0.625 / 0.75, about 0.83. The second formula reaches 1 at
// exactly 1.6 wide per high.
float UIManager::UIEffectScale() const {
    const engine::Screen& screen = engine::Screen::Instance();
    if (screen.Aspect() >= kWideAspect) {
        const auto* canvas = Owner().GetComponent<engine::Canvas>();
        float height = canvas ? canvas->Size().y : screen.CanvasHeight();
        return 640.0f / height;
    }
    return 0.625f / (static_cast<float>(screen.Height()) / static_cast<float>(screen.Width()));
}

// ---- Screens ----

void UIManager::Prune() {
    std::erase_if(m_pUIBaseList, [](const engine::ComponentRef<UIBase>& s) { return !s.Get(); });
}

bool UIManager::InHistory(eUI_InfoType infoType) const {
    return std::find(m_pUIStack.begin(), m_pUIStack.end(), infoType) != m_pUIStack.end();
}

UIBase* UIManager::FindUIBase(eUI_InfoType infoType) {
    Prune();
    for (const auto& screen : m_pUIBaseList)
        if (UIBase* base = screen.Get(); base->m_uiInfoType == infoType) return base;
    return nullptr;
}

// The top of the history decides, not the screen made last. The answer is nullptr with an empty
// history or when the top kind has no live screen.
UIBase* UIManager::NowUiBase() {
    if (m_pUIStack.empty()) return nullptr;
    return FindUIBase(m_pUIStack.back());
}

int UIManager::GetBaseListCount() {
    Prune();
    return static_cast<int>(m_pUIBaseList.size());
}

UIBase* UIManager::newUIMenu(eUI_Type type, eUI_InfoType infoType) {
    Prune();
    if (!m_pUIBaseList.empty()) {
        // Compares with the screen made last. A different family or kind clears everything first;
        // the same one stays and is shown again by make_UI, which adds a second history entry.
        const UIBase* last = m_pUIBaseList.back().Get();
        if (last->m_uiType != type || last->m_uiInfoType != infoType) release_AllUI();
    }
    return make_UI(m_Trans.Get(), type, infoType);
}

UIBase* UIManager::addUIMenu(eUI_InfoType infoType) {
    Prune();
    // An added screen joins the family of the screen made last, or MENUUI when there is none.
    eUI_Type type = m_pUIBaseList.empty() ? eUI_Type::MENUUI : m_pUIBaseList.back().Get()->m_uiType;
    return make_UI(m_Trans.Get(), type, infoType);
}

UIBase* UIManager::addUIMenuByBattle(eUI_InfoType infoType) {
    Prune();
    eUI_Type type = m_pUIBaseList.empty() ? eUI_Type::MENUUI : m_pUIBaseList.back().Get()->m_uiType;
    const UIHooks& hooks = UIHooks::Instance();
    // Matters mainly outside the GAME state, since make_UI picks the battle layer by itself during
    // a battle.
    engine::Node* layer = hooks.battle ? hooks.battle->BattleUILayer() : nullptr;
    return make_UI(layer ? layer : m_Trans.Get(), type, infoType);
}

UIBase* UIManager::make_UI(engine::Node* parent, eUI_Type type, eUI_InfoType infoType) {
    // A kind already in the history reuses its live screen, so the history grows but the list does
    // not. If that screen is gone, a new one is made below.
    if (InHistory(infoType)) {
        if (UIBase* live = FindUIBase(infoType)) {
            m_pUIStack.push_back(infoType);
            live->BringIn();
            return live;
        }
    }
    // Kinds outside the path table, like kinds without a template, give nullptr and leave list and
    // history unchanged.
    const int index = EnumToInt(infoType);
    if (index < 0 || index >= static_cast<int>(m_UIObjectArr.size())) return nullptr;
    const std::string& path = m_UIObjectArr[static_cast<std::size_t>(index)];
    engine::TemplateLoader& loader = engine::TemplateLoader::Instance();
    if (!loader.Exists(path)) {
        engine::Log::Debug("UIManager: no screen template " + path);
        return nullptr;
    }

    const UIHooks& hooks = UIHooks::Instance();
    // The layer chosen here overrides the caller's parent: the battle's layer in a battle,
    // otherwise Page2UI for these two kinds. If that layer is missing, the caller's parent stands.
    if (hooks.InGame()) {
        if (engine::Node* layer = hooks.battle ? hooks.battle->BattleUILayer() : nullptr) parent = layer;
    } else if (infoType == eUI_InfoType::CASHSHOPUI || infoType == eUI_InfoType::BONUSABILITIESUI) {
        if (engine::Node* page2 = m_Page2UITrans.Get()) parent = page2;
    }
    if (!parent) parent = &Owner();

    engine::Node& node = loader.Instantiate(path, *parent);
    // Scripts, tests and the node dump find a screen by its kind's name, whatever its template's root is
    // called.
    node.SetName(std::string(EnumName(infoType)));
    // A controller already in the layout wins over the registered factory; with neither, a plain
    // UIBase is added.
    UIBase* screen = node.GetComponent<UIBase>();
    if (!screen) {
        const auto* factory = UIClassRegistry::Instance().FindScreen(infoType);
        screen = factory ? &(*factory)(node) : &node.AddComponent<UIBase>();
    }
    m_pUIBaseList.emplace_back(screen);
    m_pUIStack.push_back(infoType);
    // FindUIBase matches on the kind stored here, so this must precede BringIn: otherwise
    // NowUiBase, and with it SetTopBotUI, could not find the new screen while it is being brought
    // in.
    screen->set_BaseData(type, infoType);
    screen->BringIn();
    return screen;
}

void UIManager::release_UI() {
    if (m_pUIStack.empty()) return;
    const eUI_InfoType kind = m_pUIStack.back();
    m_pUIStack.pop_back();
    UIBase* screen = FindUIBase(kind);
    if (!screen) return;
    // An earlier showing still needs this screen. With a history of A, B, A, closing the last A
    // only dismisses it; the object lives on for the first entry.
    if (InHistory(kind)) {
        screen->Dismiss();
        return;
    }
    screen->backPopUp();
    std::erase_if(m_pUIBaseList,
                  [screen](const engine::ComponentRef<UIBase>& s) { return s.Get() == screen; });
    screen->Owner().Destroy();
}

void UIManager::release_AllUI() {
    Prune();
    while (!m_pUIBaseList.empty()) {
        UIBase* screen = m_pUIBaseList.back().Get();
        // Taken off the list before its callback runs, so each pass shortens the list. A screen
        // that backPopUp might add would be closed by the loop as well.
        m_pUIBaseList.pop_back();
        if (!screen) continue;
        screen->backPopUp();
        screen->Owner().Destroy();
        // Destroying one screen may take others with it, so dead entries go before the next back()
        // is read.
        Prune();
    }
    m_pUIStack.clear();
}

void UIManager::BringIn_UI() {
    if (UIBase* screen = NowUiBase()) screen->BringIn();
}

void UIManager::Dismiss_UI() {
    if (UIBase* screen = NowUiBase()) screen->Dismiss();
}

// Screens stay in the list and in the history, so they can be brought in again.
void UIManager::Dismiss_AllUI() {
    Prune();
    for (const auto& screen : m_pUIBaseList) screen.Get()->Dismiss();
}

void UIManager::TouchDeviceBackBtn() {
    release_UI();
    // Brings the uncovered screen back in. In a battle it is left as it is.
    if (!UIHooks::Instance().InGame()) BringIn_UI();
    UIHooks::Instance().PlaySound(eSound::Common_button);
}

// ---- Bars, backdrop, overlay ----

void UIManager::SetShown(const engine::NodeHandle& node, bool shown) {
    if (engine::Node* n = node.Get()) n->SetActive(shown);
}

bool UIManager::Shown(const engine::NodeHandle& node) {
    // Reads the node's own switch, so a node under an inactive parent still counts as shown.
    const engine::Node* n = node.Get();
    return n && n->ActiveSelf();
}

void UIManager::hide_MenuUI(bool hide) {
    // bAllHide records the last change made here; the single hide calls do not touch it. Repeating
    // the same value therefore does nothing, even if a bar was switched separately in between.
    if (hide == bAllHide) return;
    hide_TopUI(hide);
    hide_BotUI(hide);
    hide_BackUI(hide);
    bAllHide = hide;
}

void UIManager::hide_TopUI(bool hide) {
    SetShown(m_topUICont, !hide);
}
void UIManager::hide_BotUI(bool hide) {
    SetShown(m_botUICont, !hide);
}

void UIManager::hide_BackUI(bool hide) {
    SetShown(m_objBackImg, !hide);
    // The current screen may have changed while the backdrop was hidden, so its place is worked
    // out again.
    if (!hide) PlaceBackdrop();
}

bool UIManager::IsTopUIShown() const {
    return Shown(m_topUICont);
}
bool UIManager::IsBotUIShown() const {
    return Shown(m_botUICont);
}
bool UIManager::IsBackUIShown() const {
    return Shown(m_objBackImg);
}

void UIManager::PlaceBackdrop() {
    engine::Node* back = m_objBackImg.Get();
    if (!back) return;
    UIBase* screen = NowUiBase();
    if (!screen || screen->Owner().Parent() != back->Parent()) {
        // A screen on another layer: the backdrop covers every screen of the page layer.
        back->SetAsLastSibling();
        return;
    }
    std::size_t screenIndex = screen->Owner().SiblingIndex();
    std::size_t backIndex = back->SiblingIndex();
    // Puts the backdrop directly behind the screen. Taking it out from below shifts the screen
    // down by one: backdrop 0 and screen 3 give target 2, leaving the screen at 3. From above
    // nothing shifts: backdrop 5 and screen 3 give target 3, and the screen moves to 4.
    back->SetSiblingIndex(backIndex < screenIndex ? screenIndex - 1 : screenIndex);
}

void UIManager::showLoading(bool show) {
    SetShown(m_LoadingUICont, show);
    if (const auto& loading = UIHooks::Instance().loading) loading->OnShow(show);
}

void UIManager::showLoadingText(int index) {
    if (const auto& loading = UIHooks::Instance().loading) loading->ShowLoadingText(index);
}

bool UIManager::IsLoadingShown() const {
    return Shown(m_LoadingUICont);
}

// Fits the surroundings to the current screen. The top bar's type changes only for the MENUUI
// family, while bottom bar and backdrop are set for every family. Outside a battle, CASHSHOPUI on
// Page2UI hides the bottom bar and shows the backdrop above the whole page layer.
void UIManager::SetTopBotUI() {
    UIBase* screen = NowUiBase();
    if (!screen) return;
    const UIHooks& hooks = UIHooks::Instance();
    const bool lobby = screen->m_uiInfoType == eUI_InfoType::LOBBY_MENU;
    if (screen->m_uiType == eUI_Type::MENUUI) {
        if (lobby) {
            if (hooks.bottomBar) hooks.bottomBar->CheckEndlessModeBtn();
            if (hooks.topBar) hooks.topBar->setUIType(eTopUIType::LOBBY);
        } else if (hooks.topBar) {
            hooks.topBar->setUIType(eTopUIType::BASIC);
        }
    }
    hide_BotUI(!lobby);
    hide_BackUI(lobby || hooks.InGame());
}

void UIManager::update_TopBotText() {
    update_TopText();
    update_BotText();
}

void UIManager::update_TopText() {
    if (const auto& top = UIHooks::Instance().topBar) top->setUIText();
}

void UIManager::update_BotText() {
    if (const auto& bottom = UIHooks::Instance().bottomBar) bottom->setUIText();
}

void UIManager::UpdatePlayerInfo() {
    if (const auto& top = UIHooks::Instance().topBar) top->UpdatePlayerInfo();
}

void UIManager::restartGame() {
    showLoading(false);
    release_AllUI();
    const UIHooks& hooks = UIHooks::Instance();
    if (hooks.lobbyScenery) hooks.lobbyScenery->SetSceneryActive(false);
    if (hooks.topBar) hooks.topBar->ResetTopUI();
    hide_MenuUI(true);
    // Emptied after the screens are closed, so entries queued by a closing screen are dropped too.
    GameData::Instance().UISaveQueue.clear();
}
