/*
 * Runs the options screen: it binds the buttons, writes the texts and switches, and turns presses
 * into setting changes, popups, links and sign-in. Awake looks up the nodes once, and refreshValue
 * then redraws everything from the services that own the values, both on each BringIn and after a
 * sign-in press. The screen keeps no copy of a setting; a switch handler changes the owner first
 * and draws the state the owner reports. Layout nodes are optional, so lookups are checked before
 * use.
 */
#include "shell/main/OptionUI.h"

#include <memory>
#include <string>

#include "data/GameData.h"
#include "data/TextData.h"
#include "engine/scene/Node.h"
#include "engine/ui/Text.h"
#include "lobby/LobbyGameService.h"
#include "lobby/LobbyServices.h"
#include "services/LocalProfile.h"
#include "shell/main/CreditsPanel.h"
#include "shell/main/OptionLayout.h"
#include "shell/main/OptionSettings.h"
#include "shell/ui/PopUpManager.h"
#include "shell/ui/PopupData.h"
#include "shell/ui/SoundManager.h"
#include "shell/ui/UIHooks.h"
#include "shell/ui/UIManager.h"

namespace {

// OptionText entries.
enum : int {
    // The numbers are positions in the OptionText table and must move together with it. The two
    // question entries are not drawn on the screen but handed to AskCloud as the popup's body.
    kTitle = 0,
    kMusic = 1,
    kEffects = 2,
    kReminders = 3,
    kOn = 4,
    kOff = 5,
    kLanguage = 6,
    kCloudSave = 7,
    kBackup = 8,
    kRestore = 9,
    kLastBackup = 10,
    kSupport = 11,
    kPrivacy = 12,
    kConsent = 13,
    kBackupQuestion = 15,
    kRestoreQuestion = 16,
    kAbout = 64,
    kHelpPrivacy = 69,
};
// EtcPopupText 6: "How to Play".
constexpr int kHowToPlay = 6;
// EtcPopupText: the game service's row.
enum : int { kSignIn = 29, kSignOut = 30, kSignedInAs = 31, kNotSignedIn = 32, kGameService = 34 };
// CommonUIText 3 and 2: the Yes and No of a confirmation.
constexpr int kYes = 3;
constexpr int kNo = 2;

}  // namespace

using OptionLayout::SetText;
using OptionLayout::TextAt;

// Keeps handles to the nodes that refreshValue fills or hides later. It writes no texts itself;
// those come with BringIn.
void OptionUI::Awake() {
    engine::Node& root = Owner();
    m_tSaveCloudDate = TextAt(root, "m_tSaveCloudDate");
    m_tVersion = TextAt(root, "m_tVersion");
    m_tLanguageName = TextAt(root, "m_tLanguageName");
    m_btnGDPR = engine::NodeHandle(root.FindDeep("OnBtnGDPR"));
    if (engine::Node* credits = root.FindDeep("CreditsPanel")) {
        // The panel starts hidden until OnBtnCredits shows it. In a layout without the node
        // m_pCredits stays empty, which both of its users check for.
        credits->SetActive(false);
        m_pCredits = &credits->AddComponent<CreditsPanel>();
    }
    BindButton("OnBtnBgm", [this] { OnBtnBgm(); });
    BindButton("OnBtnSndEff", [this] { OnBtnSndEff(); });
    BindButton("OnBtnPush", [this] { OnBtnPush(); });
    BindButton("OnBtnLanguage", [this] { OnBtnLanguage(); });
    BindButton("OnBtnHowToPlay", [this] { OnBtnHowToPlay(); });
    BindButton("OnBtnBackup", [this] { OnBtnBackup(); });
    BindButton("OnBtnRestore", [this] { OnBtnRestore(); });
    BindButton("OnBtnSupport", [this] { OnBtnSupport(); });
    BindButton("OnBtnPrivacy", [this] { OnBtnPrivacy(); });
    BindButton("OnBtnGDPR", [this] { OnBtnGDPR(); });
    BindButton("OnBtnCredits", [this] { OnBtnCredits(); });
    BindButton("OnBtnClose", [this] { OnBtnClose(); });
    BindButton("OnBtnSignIn", [this] { OnBtnSignIn(); });
}

// Refreshing on each entry picks up what changed while the screen was away, such as the language
// or the sign-in state.
void OptionUI::BringIn() {
    UIBase::BringIn();
    refreshValue();
}

void OptionUI::refreshValue() {
    const TextData& texts = TextData::Instance();
    engine::Node& root = Owner();
    SetText(root, "m_tTitle", texts.OptionText(kTitle));
    SetText(root, "m_tBgm", texts.OptionText(kMusic));
    SetText(root, "m_tSndEff", texts.OptionText(kEffects));
    SetText(root, "m_tPush", texts.OptionText(kReminders));
    SetText(root, "m_tLanguage", texts.OptionText(kLanguage));
    SetText(root, "m_tHowToPlay", texts.EtcPopupText(kHowToPlay));
    SetText(root, "m_tCloudTitle", texts.OptionText(kCloudSave));
    SetText(root, "m_tBackup", texts.OptionText(kBackup));
    SetText(root, "m_tRestore", texts.OptionText(kRestore));
    SetText(root, "m_tLinksTitle", texts.OptionText(kHelpPrivacy));
    SetText(root, "m_tSupport", texts.OptionText(kSupport));
    SetText(root, "m_tPrivacy", texts.OptionText(kPrivacy));
    SetText(root, "m_tGDPR", texts.OptionText(kConsent));
    SetText(root, "m_tCredits", texts.OptionText(kAbout));
    // The three buttons use the same child names, "m_tOn" and "m_tOff", so the search starts at
    // each button; from the root it could not tell them apart.
    for (const char* name : {"OnBtnBgm", "OnBtnSndEff", "OnBtnPush"})
        if (engine::Node* button = root.FindDeep(name)) {
            SetText(*button, "m_tOn", texts.OptionText(kOn));
            SetText(*button, "m_tOff", texts.OptionText(kOff));
        }

    const SoundManager& sound = SoundManager::Instance();
    SetSwitch("OnBtnBgm", sound.IsSoundBgOn());
    SetSwitch("OnBtnSndEff", sound.IsSoundEffOn());
    SetSwitch("OnBtnPush", OptionSettings::PushOn());

    const std::shared_ptr<IMainControl>& main = UIHooks::Instance().mainControl;
    // Without a main control, as when the screen runs on its own, the language row falls back to
    // English.
    const eLanguage language = main ? main->language() : eLanguage::en;
    if (auto* name = m_tLanguageName.Get()) name->SetText(std::string(TextData::supportLanguage(language)));
    if (auto* date = m_tSaveCloudDate.Get())
        date->SetText(TextData::Format(texts.OptionText(kLastBackup), GameData::Instance().SaveCloudDate));
    if (auto* version = m_tVersion.Get()) version->SetText(std::string(TextData::GameVersion));
    // Set on each refresh, so the button appears or disappears with the stored flag.
    if (engine::Node* consent = m_btnGDPR.Get()) consent->SetActive(OptionSettings::ConsentButtonShown());

    // One flag picks both texts, and the button names the opposite action. Signed in: entry 31
    // filled with the profile name, and entry 30 on the button; otherwise entries 32 and 29.
    const bool signedIn = LobbyServices::Instance().isAuthorized();
    SetText(root, "m_tGameServiceTitle", texts.EtcPopupText(kGameService));
    SetText(root, "m_tGameService",
            signedIn ? TextData::Format(texts.EtcPopupText(kSignedInAs), LocalProfile::Instance().Name())
                     : texts.EtcPopupText(kNotSignedIn));
    SetText(root, "m_tSignIn", texts.EtcPopupText(signedIn ? kSignOut : kSignIn));
}

// Shows exactly one of the two state pictures, "On" or "Off", when the button has both. It only
// draws; the setting must already be changed.
void OptionUI::SetSwitch(const char* buttonName, bool on) {
    engine::Node* button = Owner().FindDeep(buttonName);
    if (!button) return;
    if (engine::Node* onState = button->Find("On")) onState->SetActive(on);
    if (engine::Node* offState = button->Find("Off")) offState->SetActive(!on);
}

// Reads the state back from the picture rather than from the setting, so it tells what SetSwitch
// last drew. A missing button or "On" child counts as off.
bool OptionUI::SwitchShowsOn(const char* buttonName) const {
    const engine::Node* button = Owner().FindDeep(buttonName);
    const engine::Node* onState = button ? button->Find("On") : nullptr;
    return onState && onState->ActiveSelf();
}

void OptionUI::OnBtnBgm() {
    SoundManager& sound = SoundManager::Instance();
    sound.ChangeBgmOptionKey();
    UIHooks::Instance().PlaySound(eSound::Common_button);
    // Asks the sound manager again instead of flipping the picture, so the switch can't drift from
    // the setting.
    SetSwitch("OnBtnBgm", sound.IsSoundBgOn());
}

void OptionUI::OnBtnSndEff() {
    SoundManager& sound = SoundManager::Instance();
    sound.ChangeSndEffOptionKey();
    // After the change: switching effects on is heard, switching them off is silent.
    UIHooks::Instance().PlaySound(eSound::Common_button);
    SetSwitch("OnBtnSndEff", sound.IsSoundEffOn());
}

void OptionUI::OnBtnPush() {
    // The returned value is the state after the change, so no second query is needed.
    const bool on = OptionSettings::ChangePushKey();
    UIHooks::Instance().PlaySound(eSound::Common_button);
    SetSwitch("OnBtnPush", on);
}

void OptionUI::OnBtnLanguage() {
    UIHooks::Instance().PlaySound(eSound::Common_button);
    PopUpManager::Instance().addPopDialog(PopUpUI::LANGUAGEPOP, PopupData());
}

void OptionUI::OnBtnHowToPlay() {
    UIHooks::Instance().PlaySound(eSound::Common_button);
    PopUpManager::Instance().addPopDialog(PopUpUI::HOWTOPLAYPOP, PopupData());
}

// Asks before either cloud action, as `question` supplies the body and `backup` the action run on
// Yes. For example, OnBtnRestore passes entry 16 and false, so Yes leads to RequestRestore.
void OptionUI::AskCloud(int question, bool backup) {
    UIHooks::Instance().PlaySound(eSound::Common_button);
    const TextData& texts = TextData::Instance();
    // The answer handler captures only the flag by value and not the screen, so it doesn't depend
    // on the screen still being there when the popup closes.
    PopupData ask(PopupType::CHOICE, texts.OptionText(kCloudSave), texts.OptionText(question),
                  [backup](PopResult result, std::any) {
                      // Any result other than YES leaves the cloud untouched.
                      if (result != PopResult::YES) return;
                      if (backup)
                          OptionSettings::RequestBackup();
                      else
                          OptionSettings::RequestRestore();
                  });
    ask.m_YesTextName = texts.CommonUIText(kYes);
    ask.m_NoTextName = texts.CommonUIText(kNo);
    PopUpManager::Instance().addPopDialog(PopUpUI::NORMALPOP, std::move(ask));
}

void OptionUI::OnBtnBackup() {
    AskCloud(kBackupQuestion, true);
}

void OptionUI::OnBtnRestore() {
    AskCloud(kRestoreQuestion, false);
}

void OptionUI::OnBtnSupport() {
    // The link is opened before the sound because its result picks the sound: the refusal sound
    // means the address was missing or refused.
    const bool opened = OptionSettings::OpenLink(kSupportUrlKey);
    UIHooks::Instance().PlaySound(opened ? eSound::Common_button : eSound::Common_button_cannot);
}

void OptionUI::OnBtnPrivacy() {
    const bool opened = OptionSettings::OpenLink(kPrivacyUrlKey);
    UIHooks::Instance().PlaySound(opened ? eSound::Common_button : eSound::Common_button_cannot);
}

void OptionUI::OnBtnGDPR() {
    // Checked again at the press, since the button's visibility dates from the last refresh and
    // the flag may have changed since.
    if (!OptionSettings::ConsentButtonShown()) {
        UIHooks::Instance().PlaySound(eSound::Common_button_cannot);
        return;
    }
    UIHooks::Instance().PlaySound(eSound::Common_button);
    // The same popup as the title's consent step; here an agreement is only stored, nothing waits on it.
    PopupData consent(PopupType::NOTICE, std::string(TextData::GDPRInfoText[0]),
                      std::string(TextData::GDPRInfoText[1]), [](PopResult result, std::any) {
                          // Only OK stores the consent; closing the popup any other way leaves the
                          // stored flag as it was.
                          if (result == PopResult::OK) OptionSettings::StoreConsent();
                      });
    // Entry 10 of StatInfoText serves as the pattern, and the two GDPRInfoText entries fill its
    // places in this order.
    consent.m_OkTextName =
        TextData::Format(TextData::StatInfoText[10], std::string(TextData::GDPRInfoText[9]),
                         std::string(TextData::GDPRInfoText[10]));
    PopUpManager::Instance().addPopDialog(PopUpUI::GDPRPOP, std::move(consent));
}

void OptionUI::OnBtnCredits() {
    UIHooks::Instance().PlaySound(eSound::Common_button);
    if (auto* credits = m_pCredits.Get()) credits->Show();
}

// An open credits panel takes the back press: it is hidden, the sound is played here, and false
// reports that the press is used up. With no panel showing, true leaves the press to the caller,
// and no sound is played here.
bool OptionUI::Check_BackKeyEvent() {
    CreditsPanel* credits = m_pCredits.Get();
    if (!credits || !credits->Shown()) return true;
    UIHooks::Instance().PlaySound(eSound::Common_button);
    credits->Hide();
    return false;
}

// Uses the lobby's game service when it is available, otherwise the plain social login with no
// callback. The refresh afterwards redraws the row from the authorization state as it stands at
// that moment.
void OptionUI::OnBtnSignIn() {
    UIHooks::Instance().PlaySound(eSound::Common_button);
    if (LobbyGameService::Available())
        LobbyGameService::Instance().ToggleSignIn();
    else
        LobbyServices::Instance().SocialLogin({});
    refreshValue();
}

void OptionUI::OnBtnClose() {
    // The back action of screens plays the button sound itself.
    UIManager::Instance().TouchDeviceBackBtn();
}
