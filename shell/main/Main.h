#pragma once
#include <any>
#include <string>
#include <vector>

#include "battle/BattleHost.h"
#include "data/Enums.h"
#include "engine/core/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRef.h"
#include "engine/scene/NodeHandle.h"
#include "shell/ui/IBattleUIHost.h"
#include "shell/ui/IMainControl.h"

namespace engine {
class KeyValueStore;
}

// The game's persistent controller: it sits on the root that survives every scene load (the screens,
// popups and sound hang below the same root) and owns the main state: title, intro, lobby, battle and
// the two ways back from a battle. It answers the device back key outside a battle, restarts the game
// from storage and quits on request. The screens reach it through UIHooks::mainControl, the battle
// through BattleHost.
//
// The player's record and the start-up flags ("LanguageCode", "GDPRAgreeKey", "PlayIntro", ...) live
// in one key-value store, given with UseStore before the scene "Main" is built.
class Main : public engine::Component, public IMainControl, public IBattleUIHost, public BattleHost {
  public:
    // The controller in the loaded scenes, or nullptr before "Main" was built.
    static Main* Instance();
    static void ResetForTests();

    // The store of the record and the flags; it must outlive the controller.
    static void UseStore(engine::KeyValueStore* store);
    static engine::KeyValueStore* UsedStore();
    engine::KeyValueStore& Store() const;

    static constexpr const char* kIntroPath = "Intro/Intro2";
    // Fewer entries than this in the more-games list, and the quit popup's third button opens the
    // developer's store page instead of the list.
    static constexpr std::size_t kMoreGamesListMin = 12;

    // ---- IMainStateSource / IMainControl ----
    eMainState GetMainState() const override { return m_MainState; }
    eMainState MainState() const { return m_MainState; }
    void set_State(eMainState state) override;
    eLanguage language() const override { return m_Language; }
    void setLanguage(eLanguage language) override;
    void restartGame() override;
    void TouchBackKeyQuit() override;
    void EndTitleUI() override;

    // ---- Start-up steps ----
    // The stored language, or the device's mapped and stored; then its texts.
    void initLanguage();
    void make_GDPRAgreePop();
    void GDPRResultPop(PopResult result, const std::any& parameter);
    void PlayIntro();
    void FirstRunApp();
    void ApplicationQuitResult(PopResult result, const std::any& parameter);
    // Flushes the store and quits.
    void ApplicationQuit();

    // The keys of the other games to promote. The desktop has no promotion service: empty unless set.
    void SetMoreGameKeys(std::vector<std::string> keys) { m_MoreGameKeys = std::move(keys); }
    const std::vector<std::string>& MoreGameKeys() const { return m_MoreGameKeys; }

    engine::Node* IntroObject() const { return m_pIntroObj.Get(); }
    engine::Node* DontDestroyRoot() const { return m_pDontDestroy.Get(); }
    bool Initialised() const { return m_bInit; }

    // ---- IBattleUIHost ----
    engine::Node* BattleUILayer() override;
    engine::Node* BattlePopupLayer() override;
    void SetPopupBackdrop(bool visible, int depth) override;

    // ---- BattleHost: the battle is left for the lobby ----
    void LeaveBattle(eMainState mainState, bool openResultScreen) override;

  protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void StartUp();
    void RegisterHooks();
    void OnSceneLoaded();
    void CheckBackKey();
    void BackToLobby(bool bringInBelow);
    // The loading overlay, the lobby state, and the title's leftovers unloaded.
    void EnterLobby();
    void SetInterfaceShown(bool shown);
    void StartAdsReady();
    // The stand-in for the advertising service's start: the desktop has no adverts, so the loading
    // overlay the lobby entry shows goes away on the next frame.
    engine::Routine IE_AdsReady();

    engine::NodeHandle m_pDontDestroy;
    engine::NodeHandle m_pIntroObj;
    eMainState m_MainState = eMainState::INIT;
    eLanguage m_Language = eLanguage::ko;
    bool m_bInit = false;
    std::vector<std::string> m_MoreGameKeys;
    int m_nLoadedListener = 0;
    engine::RoutineHandle ien_AdsReady;
    std::shared_ptr<Main> m_pSelf;

    static inline engine::ComponentRef<Main> pMain;
    static inline engine::KeyValueStore* s_pStore = nullptr;
};
