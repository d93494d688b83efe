#pragma once
#include <memory>
#include <string>

#include "shell/ui/PopupControl.h"

// The unlock notices' shared look: a ribbon title, a picture, a text, OK and an optional second button
// ("btn_Shop", answering YES).
class UnlockNoticePop : public PopupControl {
  protected:
    void Fill(const std::string& title, const std::string& info, bool withShopButton);
};

// UNLOCKINFOPOP: a unit or skill became available in the shop through stage progress. Queued by the
// record's unlock check during the battle and opened by the result screen's OK. "Go to Shop" opens the
// unit or skill information screen, where it can be bought, when the game has that screen; otherwise
// only OK is offered.
class UnlockInfoPopControl : public UnlockNoticePop {
  public:
    void initPopUp(std::shared_ptr<PopupData> data) override;
    void TouchYesButton() override;

  private:
    eUI_InfoType m_eInfoScreen = eUI_InfoType::UNITINFOUI;
};
