#pragma once
#include <array>
#include <string>
#include <vector>

#include "data/Enums.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRef.h"
#include "engine/scene/Node.h"
#include "engine/scene/NodeHandle.h"
#include "shell/ui/UIBase.h"
#include "shell/ui/UIClassRegistry.h"

namespace engine {
class CanvasScaler;
class Canvas;
}  // namespace engine

// The full screens of the game: their history (a stack of kinds, the top one current), the live screen
// objects, the interface layers, the bars and backdrop, the loading overlay and the layout's fit to the
// window. The manager sits on the root of "2_UIMain", the shared interface that survives scene loads.
//
// A screen kind is made from its template (m_UIObjectArr) and controlled by the class registered for
// it (a plain UIBase when none is):
//
//     UIManager::RegisterScreen<WorldMapUI>(eUI_InfoType::NORMALWORLD);
//     UIManager::Instance().addUIMenu(eUI_InfoType::NORMALWORLD);
class UIManager : public engine::Component {
  public:
    // The manager, found in the loaded scenes or made from "2_UIMain" under UIHooks::interfaceParent.
    static UIManager& Instance();
    // The interface when it has been made already; nullptr rather than making it.
    static UIManager* Existing();
    // Forgets the cached manager (the scenes are reset separately).
    static void ResetForTests();

    template <class T>
    static void RegisterScreen(eUI_InfoType kind) {
        UIClassRegistry::Instance().SetScreen(
            kind, [](engine::Node& root) -> UIBase& { return root.AddComponent<T>(); });
    }

    static constexpr const char* kUIMainPath = "2_UIMain";
    // The template of each screen kind, by the kind's value.
    static const std::array<std::string, 16> m_UIObjectArr;

    // Starts a new screen family: everything is released first unless the last screen made is of the
    // same family and kind. Returns the screen, or nullptr when it could not be made.
    UIBase* newUIMenu(eUI_Type type, eUI_InfoType infoType);
    // Pushes a screen of the last screen's family (MENUUI when none) on the page layer.
    UIBase* addUIMenu(eUI_InfoType infoType);
    UIBase* addUIMenuByManager(eUI_InfoType infoType) { return addUIMenu(infoType); }
    // The same under the battle's interface layer.
    UIBase* addUIMenuByBattle(eUI_InfoType infoType);
    UIBase* addUIMenuBattleScene(eUI_InfoType infoType) { return addUIMenuByBattle(infoType); }

    // Pops the current kind: its screen is only hidden while the kind stands deeper in the history,
    // else destroyed. Does not bring in the screen below.
    void release_UI();
    void release_AllUI();
    void BringIn_UI();
    void Dismiss_UI();
    void Dismiss_AllUI();
    UIBase* NowUiBase();
    UIBase* FindUIBase(eUI_InfoType infoType);
    int GetBaseListCount();
    // The history, oldest first (the last is current).
    const std::vector<eUI_InfoType>& History() const { return m_pUIStack; }

    // The back key on a screen: close it and (outside a battle) bring in the one below.
    void TouchDeviceBackBtn();

    void hide_MenuUI(bool hide);
    void hide_TopUI(bool hide);
    void hide_BotUI(bool hide);
    void hide_BackUI(bool hide);
    bool IsTopUIShown() const;
    bool IsBotUIShown() const;
    bool IsBackUIShown() const;
    bool bAllHide = false;

    void showLoading(bool show);
    void showLoadingText(int index);
    bool IsLoadingShown() const;

    // Fits bars and backdrop to the current screen.
    void SetTopBotUI();
    void update_TopBotText();
    void update_TopText();
    void update_BotText();
    void UpdatePlayerInfo();

    // The in-process restart: overlay off, every screen destroyed, scenery off, top bar reset, bars
    // hidden, saved screen records cleared.
    void restartGame();

    // Layout adaptation to the window's shape (also run by Update when the window size changes).
    void AdaptLayout();
    eResolutionType resoultionType = eResolutionType::Resolution4_3;
    float UIEffectScale() const;
    engine::CanvasScaler* GetCanvasScaler() const { return canvasScaler.Get(); }

    // The layers of "2_UIMain".
    engine::Node* PageLayer() const { return m_PageUITrans.Get(); }
    engine::Node* Page2Layer() const { return m_Page2UITrans.Get(); }
    engine::Node* MenuLayer() const { return m_MenuUITrans.Get(); }
    engine::Node* PopupLayer() const { return m_PopupUITrans.Get(); }
    engine::Node* ToastLayer() const { return m_ToastUITrans.Get(); }
    engine::Node* BackImg() const { return m_objBackImg.Get(); }

  protected:
    void Awake() override;
    void Update() override;

  private:
    UIBase* make_UI(engine::Node* parent, eUI_Type type, eUI_InfoType infoType);
    void Prune();
    bool InHistory(eUI_InfoType infoType) const;
    // Keeps the backdrop right behind the current screen, over the screens below it.
    void PlaceBackdrop();
    static void SetShown(const engine::NodeHandle& node, bool shown);
    static bool Shown(const engine::NodeHandle& node);

    std::vector<engine::ComponentRef<UIBase>> m_pUIBaseList;
    std::vector<eUI_InfoType> m_pUIStack;
    engine::NodeHandle m_Trans;
    engine::NodeHandle m_MenuUITrans;
    engine::NodeHandle m_PageUITrans;
    engine::NodeHandle m_Page2UITrans;
    engine::NodeHandle m_PopupUITrans;
    engine::NodeHandle m_ToastUITrans;
    engine::NodeHandle m_objBackImg;
    engine::NodeHandle m_topUICont;
    engine::NodeHandle m_botUICont;
    engine::NodeHandle m_LoadingUICont;
    engine::ComponentRef<engine::CanvasScaler> canvasScaler;
    int m_nScreenWidth = 0;
    int m_nScreenHeight = 0;

    static inline engine::ComponentRef<UIManager> uiMain;
};
