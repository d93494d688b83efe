#pragma once
#include "data/Enums.h"

// Tells the screen and popup layer the game's main state. The main state machine (a higher layer)
// registers one through UIHooks; without one the game counts as having no main controller yet.
class IMainStateSource {
  public:
    virtual ~IMainStateSource() = default;
    virtual eMainState GetMainState() const = 0;
};
