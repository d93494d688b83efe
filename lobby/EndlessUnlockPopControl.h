#pragma once
#include <memory>

#include "lobby/UnlockInfoPopControl.h"

// ENDLESSUNLOCKPOP: the first clear of the last story stage of a difficulty opened that difficulty's
// endless mode. Shows the difficulty's endless fortress; opened when the lobby screen comes in.
class EndlessUnlockPopControl : public UnlockNoticePop {
  public:
    void initPopUp(std::shared_ptr<PopupData> data) override;
};
