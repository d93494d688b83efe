#pragma once
#include "data/Enums.h"
#include "shell/ui/PopupControl.h"

// The language popup of the options: the fifteen languages, each in its own name, the current one
// marked. Choosing another language stores it (Main.setLanguage) and restarts the game
// (Main.restartGame), so the title runs again and every text comes in the new language; choosing the
// current one only closes the popup.
//
// Layout: buttons "OnBtnLanguage_<code>" (handler "OnBtnLanguage"; the code is the eLanguage name, e.g.
// "OnBtnLanguage_pt_br") with a child text "Label", the marker "Selected", the title "m_tTitle" and a
// close button ("TouchBackButton").
class LanguagePop : public PopupControl {
  public:
    static constexpr const char* kButtonPrefix = "OnBtnLanguage_";

    void initPopUp(std::shared_ptr<PopupData> data) override;
    void OnBtnLanguage(eLanguage language);

  protected:
    void Awake() override;

  private:
    static eLanguage CurrentLanguage();
};
