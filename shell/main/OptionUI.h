#pragma once
#include "engine/scene/ComponentRef.h"
#include "engine/scene/NodeHandle.h"
#include "shell/ui/UIBase.h"

namespace engine {
class Node;
class Text;
}  // namespace engine
class CreditsPanel;

// The options screen: the music, sound effect and reminder switches, the language (through
// LANGUAGEPOP), how to play (HOWTOPLAYPOP), the cloud backup and restore with the date of the last
// backup, the support and privacy pages, the consent popup again where consent was required, the about
// panel and the version. Every bring-in shows the stored state again, so a finished backup that brings
// the screen in shows its date.
//
// Buttons are named by their handlers ("OnBtnBgm", "OnBtnSndEff", "OnBtnPush", "OnBtnLanguage",
// "OnBtnHowToPlay", "OnBtnBackup", "OnBtnRestore", "OnBtnSupport", "OnBtnPrivacy", "OnBtnGDPR",
// "OnBtnCredits", "OnBtnClose", "OnBtnSignIn"); each switch has the children "On" and "Off", one of them
// shown.
class OptionUI : public UIBase {
  public:
    engine::ComponentRef<engine::Text> m_tSaveCloudDate;
    engine::ComponentRef<engine::Text> m_tVersion;
    engine::ComponentRef<engine::Text> m_tLanguageName;
    engine::NodeHandle m_btnGDPR;
    engine::ComponentRef<CreditsPanel> m_pCredits;

    void BringIn() override;
    // The texts and switches from the current language and the stored settings.
    void refreshValue() override;
    // The back key closes the about panel first: false while it did (the key is used up), true when the
    // screen itself may close.
    bool Check_BackKeyEvent() override;

    void OnBtnBgm();
    void OnBtnSndEff();
    void OnBtnPush();
    void OnBtnLanguage();
    void OnBtnHowToPlay();
    void OnBtnBackup();
    void OnBtnRestore();
    void OnBtnSupport();
    void OnBtnPrivacy();
    void OnBtnGDPR();
    void OnBtnCredits();
    void OnBtnClose();
    // Signs the game service's profile in or out; the screen shows who is signed in.
    void OnBtnSignIn();

    // Whether the switch's "On" child is the one shown.
    bool SwitchShowsOn(const char* buttonName) const;

    static constexpr const char* kSupportUrlKey = "supportPage";
    static constexpr const char* kPrivacyUrlKey = "consentPage";

  protected:
    void Awake() override;

  private:
    void SetSwitch(const char* buttonName, bool on);
    void AskCloud(int question, bool backup);
};
