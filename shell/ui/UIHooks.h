#pragma once
#include <functional>
#include <memory>

#include "data/Enums.h"
#include "shell/ui/IBattleUIHost.h"
#include "shell/ui/IBottomBar.h"
#include "shell/ui/ILoadingOverlay.h"
#include "shell/ui/ILobbyScenery.h"
#include "shell/ui/IMainControl.h"
#include "shell/ui/IMainStateSource.h"
#include "shell/ui/ITopBar.h"

namespace engine {
class Node;
}

// Where the screen and popup layer reaches the layers above it: the main state machine, the battle,
// the lobby's bars and scenery, the loading overlay's texts and the sound. Those layers register their
// parts here when they start; anything not registered is simply skipped, so the screens and popups
// work on their own (as in tests, which register recording fakes).
class UIHooks {
  public:
    static UIHooks& Instance();
    // Nothing registered; the sound goes to the SoundManager again.
    static void ResetForTests();

    std::shared_ptr<IMainStateSource> mainState;
    // The main state machine's requests (usually the same object as mainState).
    std::shared_ptr<IMainControl> mainControl;
    std::shared_ptr<IBattleUIHost> battle;
    std::shared_ptr<ITopBar> topBar;
    std::shared_ptr<IBottomBar> bottomBar;
    std::shared_ptr<ILoadingOverlay> loading;
    std::shared_ptr<ILobbyScenery> lobbyScenery;
    // The object the shared interface root ("2_UIMain") is made under: the main controller's parent.
    // Without one it becomes a root of the persistent scene.
    std::function<engine::Node*()> interfaceParent;
    // Plays an effect sound: SoundManager::PlayEffect unless replaced (tests record instead).
    std::function<void(eSound)> playSound;

    // Whether a main controller exists, and its state (None without one).
    bool HasMain() const { return static_cast<bool>(mainState); }
    eMainState MainState() const { return mainState ? mainState->GetMainState() : eMainState::None; }
    bool InGame() const { return MainState() == eMainState::GAME; }
    void PlaySound(eSound sound) const;

  private:
    UIHooks();
};
