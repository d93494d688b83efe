#pragma once
#include "data/Enums.h"

// The behaviour of the top bar (goods, player level) that the lobby layer provides; the bar's node
// itself is part of the "2_UIMain" layout and is shown and hidden by UIManager.
class ITopBar {
  public:
    virtual ~ITopBar() = default;
    virtual void setUIType(eTopUIType type) = 0;
    virtual void setUIText() = 0;
    virtual void UpdatePlayerInfo() = 0;
    // Back to its start-up state (a game restart).
    virtual void ResetTopUI() = 0;
    // The window changed shape: effects placed for the old shape start again.
    virtual void RestartEffect() = 0;
};
