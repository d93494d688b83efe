/*
 * Drives the language popup by clicking the button named after a language and watching the
 * fixture's recorded main calls. Another language must be set before the restart is requested,
 * while the current one just answers OK and closes. The back key closes the popup without any call
 * to main. Open and ButtonOf give the tests the popup and the node names they click.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/RectTransform.h"
#include "shell/main/LanguagePop.h"
#include "tests/shell/main/ShellScreensFixture.h"

namespace shelltest {
namespace {

class LanguagePopTest : public ShellScreensTest {
  protected:
    // Throws instead of using ASSERT_NE, since gtest's fatal assertions return without a value and
    // can't be used in a function that returns a reference.
    LanguagePop& Open() {
        PopupControl* popup = PopUpManager::Instance().addPopDialog(PopUpUI::LANGUAGEPOP, PopupData());
        auto* language = dynamic_cast<LanguagePop*>(popup);
        if (!language) throw std::runtime_error("no language popup");
        return *language;
    }
    static std::string ButtonOf(eLanguage language) {
        return LanguagePop::kButtonPrefix + std::string(EnumName(language));
    }
};

TEST_F(LanguagePopTest, ListsTheFifteenLanguagesInTheirOwnNamesAndMarksTheCurrentOne) {
    main->current = eLanguage::ja;
    LanguagePop& popup = Open();
    int buttons = 0;
    // Walks the enum by number from 0 up to MAX, so a language without a button stops the test
    // with its name.
    for (int i = 0; i < EnumToInt(eLanguage::MAX); ++i) {
        const auto language = static_cast<eLanguage>(i);
        engine::Node* button = popup.Owner().FindDeep(ButtonOf(language));
        ASSERT_NE(button, nullptr) << EnumName(language);
        EXPECT_EQ(TextOf(*button, "Label"), TextData::supportLanguage(language));
        ++buttons;
    }
    // MAX bounds the loop, so the literal is what notices a language added to or removed from the
    // enum.
    EXPECT_EQ(buttons, 15);
    EXPECT_EQ(TextOf(popup.Owner(), "m_tTitle"), TextData::Instance().OptionText(14));
    engine::Node* marker = popup.Owner().FindDeep("Selected");
    ASSERT_TRUE(marker && marker->ActiveSelf());
    const auto* markRect = marker->GetComponent<engine::RectTransform>();
    const auto* jaRect =
        popup.Owner().FindDeep(ButtonOf(eLanguage::ja))->GetComponent<engine::RectTransform>();
    // The marker is one node placed over the current language's button, so matching positions show
    // which language it marks.
    EXPECT_EQ(markRect->AnchoredPosition().x, jaRect->AnchoredPosition().x);
    EXPECT_EQ(markRect->AnchoredPosition().y, jaRect->AnchoredPosition().y);
}

TEST_F(LanguagePopTest, ChoosingAnotherLanguageStoresItAndThenRestarts) {
    for (const eLanguage language : {eLanguage::ru, eLanguage::zh_tw, eLanguage::pt_br, eLanguage::ko}) {
        SCOPED_TRACE(EnumName(language));
        main->calls.clear();
        LanguagePop& popup = Open();
        sounds.clear();
        Click(popup.Owner(), ButtonOf(language));
        // The order is part of the check: a restart reads the language back from storage, so the
        // choice has to be stored first.
        EXPECT_EQ(main->calls, (std::vector<std::string>{"setLanguage:" + std::string(EnumName(language)),
                                                         "restartGame"}));
        EXPECT_EQ(sounds, (std::vector<eSound>{eSound::Common_select}));
        EXPECT_EQ(PopUpManager::Instance().PopNum(), 0);
        Frames(1);
    }
}

TEST_F(LanguagePopTest, ChoosingTheCurrentLanguageOnlyCloses) {
    main->current = eLanguage::de;
    bool answered = false;
    PopupData data;
    data.m_ResultDel = [&](PopResult result, std::any parameter) {
        // The cast runs only when the result is OK, because && stops early; any_cast would throw
        // if the parameter held another type.
        answered = result == PopResult::OK && std::any_cast<eLanguage>(parameter) == eLanguage::de;
    };
    PopupControl* popup = PopUpManager::Instance().addPopDialog(PopUpUI::LANGUAGEPOP, std::move(data));
    ASSERT_NE(popup, nullptr);
    Click(popup->Owner(), ButtonOf(eLanguage::de));
    EXPECT_TRUE(answered);
    // Neither setLanguage nor restartGame may be called when nothing changes, so the game isn't
    // rebuilt for no reason.
    EXPECT_TRUE(main->calls.empty());
    EXPECT_EQ(PopUpManager::Instance().PopNum(), 0);
}

TEST_F(LanguagePopTest, TheBackKeyClosesWithoutAChange) {
    Open();
    EXPECT_TRUE(PopUpManager::Instance().checkDeviceBackButton());
    EXPECT_TRUE(main->calls.empty());
    EXPECT_EQ(PopUpManager::Instance().PopNum(), 0);
}

}  // namespace
}  // namespace shelltest
