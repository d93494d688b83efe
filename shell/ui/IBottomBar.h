#pragma once

// The behaviour of the lobby's bottom bar that the lobby layer provides; UIManager shows the bar only
// on the lobby screen.
class IBottomBar {
  public:
    virtual ~IBottomBar() = default;
    // Re-checks whether the endless-mode button is open, when the lobby screen comes in.
    virtual void CheckEndlessModeBtn() = 0;
    virtual void setUIText() = 0;
};
