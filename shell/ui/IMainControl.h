#pragma once
#include "data/Enums.h"
#include "shell/ui/IMainStateSource.h"

// What the screens below the main state machine may ask of it: change the main state (the stage entry
// starts a battle with GAME), read and change the language, restart the game from storage, ask to quit.
// The main state machine registers itself through UIHooks::mainControl; without one (tests of a single
// screen) the screens skip these requests.
class IMainControl : public IMainStateSource {
  public:
    // Stores the state, then runs its entry actions.
    virtual void set_State(eMainState state) = 0;
    virtual eLanguage language() const = 0;
    // Stores the language (it takes effect with the restart that follows).
    virtual void setLanguage(eLanguage language) = 0;
    // Everything released and rebuilt from storage; the title runs again.
    virtual void restartGame() = 0;
    // The quit confirmation popup.
    virtual void TouchBackKeyQuit() = 0;
    // The title or intro is over: on to the intro or the lobby.
    virtual void EndTitleUI() = 0;
};
