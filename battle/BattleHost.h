#pragma once
#include "data/Enums.h"

// What the battle asks of the application around it when the player leaves for the lobby. The main
// state machine (a higher layer) registers one with the battle manager: it sets the main state, loads
// the lobby scene and, when asked, opens the result screen there. Without one the battle only reports
// its end (headless runs stop there).
class BattleHost {
  public:
    virtual ~BattleHost() = default;
    virtual void LeaveBattle(eMainState mainState, bool openResultScreen) = 0;
};
