/*
 * Exercises the options screen through its buttons and checks the effect in the store, the sound
 * manager, the popup stack or the list of opened addresses. Settings are proved to last by closing
 * the screen and opening a new one over the same store. Backup and restore go through a
 * confirmation first, then either to the network notice or to a cloud layer when one is set. Tests
 * that need their own layouts or links write them as resources before opening the screen.
 */
#include <gtest/gtest.h>

#include <string>

#include "shell/main/CreditsPanel.h"
#include "shell/main/OptionUI.h"
#include "tests/shell/main/ShellScreensFixture.h"

namespace shelltest {
namespace {

class OptionUITest : public ShellScreensTest {
  protected:
    OptionUI& Open() { return OpenScreen<OptionUI>(eUI_InfoType::OPTIONUI); }
    // Closes the screen and opens a new one, which reads everything from the store again.
    OptionUI& Reopen() {
        UIManager::Instance().release_UI();
        // The frame lets the release finish before a new screen is built; a reference to the old
        // screen must not be used afterwards.
        Frames(1);
        return Open();
    }
};

// Pairs a switch's node name with the store key it must write.
struct SwitchCase {
    const char* button;
    std::string_view key;
};

// Takes each switch through a full round: on by default, a click stores 0, a new screen shows it
// off, a second click stores 1, and another new screen shows it on.
TEST_F(OptionUITest, EachSwitchIsStoredAndReadBackByANewScreen) {
    const SwitchCase cases[] = {
        {"OnBtnBgm", TextData::SoundBGMKey},
        {"OnBtnSndEff", TextData::SoundEffectKey},
        {"OnBtnPush", TextData::PushKey},
    };
    for (const SwitchCase& c : cases) {
        SCOPED_TRACE(c.button);
        OptionUI& screen = Open();
        EXPECT_TRUE(screen.SwitchShowsOn(c.button)) << "every switch starts on";
        Click(screen.Owner(), c.button);
        // The default of -1 separates a stored 0 from a key that was not written at all.
        EXPECT_EQ(store.GetInt(c.key, -1), 0);
        EXPECT_FALSE(screen.SwitchShowsOn(c.button));

        OptionUI& again = Reopen();
        EXPECT_FALSE(again.SwitchShowsOn(c.button)) << "read back from the store";
        Click(again.Owner(), c.button);
        EXPECT_EQ(store.GetInt(c.key, -1), 1);
        EXPECT_TRUE(Reopen().SwitchShowsOn(c.button));
        // Reopen leaves a screen open, so all are released to let the next switch start from an
        // empty stack.
        UIManager::Instance().release_AllUI();
        Frames(1);
    }
    // The sound manager follows its own two switches.
    OptionUI& screen = Open();
    // The loop left all three keys at 1, so a single click turns each of these two off while push
    // stays on.
    Click(screen.Owner(), "OnBtnBgm");
    Click(screen.Owner(), "OnBtnSndEff");
    EXPECT_FALSE(SoundManager::Instance().IsSoundBgOn());
    EXPECT_FALSE(SoundManager::Instance().IsSoundEffOn());
    EXPECT_TRUE(screen.SwitchShowsOn("OnBtnPush")) << "the other switches are left alone";
}

TEST_F(OptionUITest, StoredSwitchesOffAreShownOff) {
    store.SetInt(TextData::SoundBGMKey, 0);
    store.SetInt(TextData::SoundEffectKey, 1);
    store.SetInt(TextData::PushKey, 0);
    // The values went straight into the store, past the sound manager, so it is called before the
    // screen opens.
    SoundManager::Instance().setSoundAll();
    OptionUI& screen = Open();
    EXPECT_FALSE(screen.SwitchShowsOn("OnBtnBgm"));
    EXPECT_TRUE(screen.SwitchShowsOn("OnBtnSndEff"));
    EXPECT_FALSE(screen.SwitchShowsOn("OnBtnPush"));
    EXPECT_EQ(TextOf(screen.Owner(), "m_tOn"), TextData::Instance().OptionText(4));
}

TEST_F(OptionUITest, TheConsentButtonShowsOnlyWhereConsentWasRequired) {
    struct Case {
        int stored;  // -1: not stored
        bool shown;
    };
    // Only the value 1 shows the button. The 2 rules out a plain non-zero test, and the -1 case
    // deletes the key to cover a store without an answer.
    for (const Case c : {Case{-1, false}, Case{0, false}, Case{1, true}, Case{2, false}}) {
        SCOPED_TRACE(c.stored);
        if (c.stored < 0)
            store.DeleteKey(TextData::GDPRBtnKey);
        else
            store.SetInt(TextData::GDPRBtnKey, c.stored);
        OptionUI& screen = Open();
        EXPECT_EQ(ActiveAt(screen.Owner(), "OnBtnGDPR"), c.shown);
        UIManager::Instance().release_AllUI();
        Frames(1);
    }
}

TEST_F(OptionUITest, TheConsentPopupStoresTheAgreement) {
    // A bare full-size rectangle is enough of a layout here, because the checks read the popup's
    // data and not its labels.
    WriteResource("UI/Popup/GDPRPOP",
                  R"({"components": [{"type": "Rect", "anchor": "stretch", "size": [0, 0]}]})");
    PopUpManager::RegisterPopup<PopupControl>(PopUpUI::GDPRPOP);
    store.SetInt(TextData::GDPRBtnKey, 1);
    OptionUI& screen = Open();
    Click(screen.Owner(), "OnBtnGDPR");
    PopupControl* consent = TopPopup();
    ASSERT_NE(consent, nullptr);
    ASSERT_EQ(consent->popupID(), PopUpUI::GDPRPOP);
    EXPECT_EQ(consent->GetPopupData()->type(), PopupType::NOTICE);
    EXPECT_EQ(consent->GetPopupData()->m_sTitle, TextData::GDPRInfoText[0]);
    // Opening the popup must not count as agreement; the key appears only after OK.
    EXPECT_FALSE(store.HasKey(TextData::GDPRAgreeKey));
    consent->TouchOkButton();
    EXPECT_EQ(store.GetInt(TextData::GDPRAgreeKey), 1);
}

// Pairs a cloud button with the question it must raise: entry 15 for backup, entry 16 for restore.
struct CloudCase {
    const char* button;
    int question;  // OptionText entry of the confirmation
};

// Answers each question twice. No must leave no popup behind; Yes, with no cloud layer set in this
// test, must lead to the network notice.
TEST_F(OptionUITest, BackupAndRestoreAskFirstAndThenAnswerWithTheNetworkNotice) {
    const TextData& texts = TextData::Instance();
    for (const CloudCase c : {CloudCase{"OnBtnBackup", 15}, CloudCase{"OnBtnRestore", 16}}) {
        SCOPED_TRACE(c.button);
        OptionUI& screen = Open();
        Click(screen.Owner(), c.button);
        PopupControl* ask = TopPopup();
        ASSERT_NE(ask, nullptr);
        EXPECT_EQ(ask->popupID(), PopUpUI::NORMALPOP);
        EXPECT_EQ(ask->GetPopupData()->type(), PopupType::CHOICE);
        EXPECT_EQ(ask->GetPopupData()->m_sInfoText, texts.OptionText(c.question));

        // No: nothing more.
        ask->TouchNoButton();
        Frames(1);
        EXPECT_EQ(PopUpManager::Instance().PopNum(), 0);

        Click(screen.Owner(), c.button);
        TopPopup()->TouchYesButton();
        Frames(1);
        // Exactly one popup means that the answered question is gone and just the notice is left,
        // so TopPopup below can't return the question.
        ASSERT_EQ(PopUpManager::Instance().PopNum(), 1);
        PopupControl* notice = TopPopup();
        EXPECT_EQ(notice->GetPopupData()->type(), PopupType::NOTICE);
        EXPECT_EQ(notice->GetPopupData()->m_sTitle, texts.ExText(4));
        EXPECT_EQ(notice->GetPopupData()->m_sInfoText, texts.ExText(5));
        // The checks above read the popup's data; these two read the labels, so the text is
        // followed through to what is displayed.
        EXPECT_EQ(TextOf(notice->Owner(), "TitleName"), texts.ExText(4));
        EXPECT_EQ(TextOf(*notice->Owner().FindDeep("btn_OK"), "Label"), texts.CommonUIText(1));
        notice->TouchOkButton();
        Frames(1);
        UIManager::Instance().release_AllUI();
        Frames(1);
    }
}

TEST_F(OptionUITest, ACloudLayerTakesTheRequestsOverAndTheDateComesBackOnBringIn) {
    std::vector<std::string> asked;
    // Takes the backup handler first and the restore handler second. Each receives a callback to
    // report success, and records its name so that the order of requests can be compared.
    OptionSettings::SetCloudLayer(
        [&](std::function<void(bool)> done) {
            asked.push_back("backup");
            GameData::Instance().SaveCloudDate = "2026-12-31";
            // The date changes while the screen is already open, so bringing the screen in is what
            // makes its label show the new value.
            UIManager::Instance().BringIn_UI();
            done(true);
        },
        [&](std::function<void(bool)> done) {
            asked.push_back("restore");
            done(true);
        });
    OptionUI& screen = Open();
    const TextData& texts = TextData::Instance();
    // With no backup date yet, a dash is formatted into the same text entry that later holds the
    // date.
    EXPECT_EQ(TextOf(screen.Owner(), "m_tSaveCloudDate"),
              TextData::Format(texts.OptionText(10), std::string("-")));
    Click(screen.Owner(), "OnBtnBackup");
    TopPopup()->TouchYesButton();
    Click(screen.Owner(), "OnBtnRestore");
    TopPopup()->TouchYesButton();
    Frames(1);
    EXPECT_EQ(asked, (std::vector<std::string>{"backup", "restore"}));
    // A layer that reports success replaces the notice, so no popup may remain after both answers.
    EXPECT_EQ(PopUpManager::Instance().PopNum(), 0) << "no network notice";
    EXPECT_EQ(TextOf(screen.Owner(), "m_tSaveCloudDate"),
              TextData::Format(texts.OptionText(10), std::string("2026-12-31")));
}

TEST_F(OptionUITest, TheSupportAndPrivacyLinksOpenTheirSettingsThroughTheWebLink) {
    // The shipped setting holds web addresses for both.
    for (const char* key : {OptionUI::kSupportUrlKey, OptionUI::kPrivacyUrlKey})
        EXPECT_TRUE(OptionSettings::LinkUrl(key).starts_with("https://")) << key;
    // Replaces the shipped links with three different addresses, so a button that read the wrong
    // setting would show up in the opened list. The privacy button is expected to use consentPage,
    // and storePage must stay unopened.
    WriteResource("Settings/Links", R"({"storePage": "https://a.example/store",
                                        "supportPage": "https://a.example/help",
                                        "consentPage": "https://a.example/privacy"})");
    OptionUI& screen = Open();
    Click(screen.Owner(), "OnBtnSupport");
    Click(screen.Owner(), "OnBtnPrivacy");
    EXPECT_EQ(engine::Platform::Instance().OpenedUrls(),
              (std::vector<std::string>{"https://a.example/help", "https://a.example/privacy"}));
}

TEST_F(OptionUITest, ALinkThatIsMissingOrNotAWebAddressOpensNothing) {
    // One file covers two refusals: the support link has a scheme that isn't a web address, and
    // the privacy link is absent. Each click must answer with the refusal sound.
    WriteResource("Settings/Links", R"({"supportPage": "file:///etc/passwd"})");
    OptionUI& screen = Open();
    sounds.clear();
    Click(screen.Owner(), "OnBtnSupport");
    Click(screen.Owner(), "OnBtnPrivacy");
    EXPECT_TRUE(engine::Platform::Instance().OpenedUrls().empty());
    EXPECT_EQ(sounds, (std::vector<eSound>{eSound::Common_button_cannot, eSound::Common_button_cannot}));
    // A settings file that can't be parsed must give false, not an exception that escapes.
    WriteResource("Settings/Links", "{ not json");
    EXPECT_FALSE(OptionSettings::OpenLink(OptionUI::kSupportUrlKey));
}

TEST_F(OptionUITest, ShowsTheVersionTheLanguageAndTheAboutPanel) {
    // Set before the screen opens, so that the language label is built from it.
    main->current = eLanguage::th;
    OptionUI& screen = Open();
    EXPECT_EQ(TextOf(screen.Owner(), "m_tVersion"), TextData::GameVersion);
    EXPECT_EQ(TextOf(screen.Owner(), "m_tLanguageName"), TextData::supportLanguage(eLanguage::th));
    EXPECT_FALSE(ActiveAt(screen.Owner(), "CreditsPanel"));
    Click(screen.Owner(), "OnBtnCredits");
    ASSERT_TRUE(ActiveAt(screen.Owner(), "CreditsPanel"));
    const std::string libs = TextOf(screen.Owner(), "m_tLibs");
    // Searches for each name inside one long text, so the order and layout of the credits are free
    // to change.
    for (const char* name :
         {"SDL2", "SDL2_ttf", "SDL2_mixer", "nlohmann/json", "OpenSSL", "SQLite", "fontconfig"})
        EXPECT_NE(libs.find(name), std::string::npos) << name;
    for (const char* licence : {"zlib", "MIT", "Apache License 2.0", "public domain"})
        EXPECT_NE(libs.find(licence), std::string::npos) << licence;
    const std::string fonts = TextOf(screen.Owner(), "m_tFonts");
    EXPECT_NE(fonts.find("SIL Open Font License"), std::string::npos);
    EXPECT_NE(fonts.find("DejaVu"), std::string::npos);
    EXPECT_NE(TextOf(screen.Owner(), "m_tNotShipped").find("GoogleTest"), std::string::npos);
    EXPECT_EQ(TextOf(screen.Owner(), "m_tCreditsVersion"), TextData::GameVersion);
    Click(screen.Owner(), "OnBtnCreditsClose");
    EXPECT_FALSE(ActiveAt(screen.Owner(), "CreditsPanel"));

    // The back key closes the panel before the screen.
    Click(screen.Owner(), "OnBtnCredits");
    // False means that the key was used up by closing the panel; the second press finds no panel
    // open and returns true, which lets the screen itself close.
    EXPECT_FALSE(screen.Check_BackKeyEvent());
    EXPECT_FALSE(ActiveAt(screen.Owner(), "CreditsPanel"));
    EXPECT_TRUE(screen.Check_BackKeyEvent());
}

TEST_F(OptionUITest, OpensTheLanguageAndHowToPlayPopupsAndClosesWithTheBackAction) {
    // A minimal lobby screen goes underneath, so that closing the options has something to return
    // to and the history ends with LOBBY_MENU alone.
    WriteResource("UI/LobbyUI", R"({"components": [{"type": "Rect", "anchor": "stretch", "size": [0, 0]}]})");
    ASSERT_NE(UIManager::Instance().addUIMenu(eUI_InfoType::LOBBY_MENU), nullptr);
    OptionUI& screen = Open();
    Click(screen.Owner(), "OnBtnLanguage");
    ASSERT_NE(TopPopup(), nullptr);
    EXPECT_EQ(TopPopup()->popupID(), PopUpUI::LANGUAGEPOP);
    // The language popup has to go first, or the next TopPopup check could find it instead of the
    // how-to-play popup.
    TopPopup()->TouchBackButton();
    Click(screen.Owner(), "OnBtnHowToPlay");
    ASSERT_NE(TopPopup(), nullptr);
    EXPECT_EQ(TopPopup()->popupID(), PopUpUI::HOWTOPLAYPOP);
    TopPopup()->TouchBackButton();
    Click(screen.Owner(), "OnBtnClose");
    EXPECT_EQ(UIManager::Instance().History(), (std::vector<eUI_InfoType>{eUI_InfoType::LOBBY_MENU}));
}

}  // namespace
}  // namespace shelltest
