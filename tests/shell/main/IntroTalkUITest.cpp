/*
 * Plays the intro talk screen by clicking its nodes and compares what it shows with the script
 * from TextRequirements. Tapping through the last line and pressing skip must end in the same way:
 * one EndTitleUI call, PlayIntro stored as 1 and the screen released. ExpectEnded holds those
 * three checks, and the tests share the fixture's recorded calls, store and sounds.
 */
#include <gtest/gtest.h>

#include <string>

#include "data/TextRequirements.h"
#include "shell/main/IntroTalkUI.h"
#include "tests/shell/main/ShellScreensFixture.h"

namespace shelltest {
namespace {

class IntroTalkUITest : public ShellScreensTest {
  protected:
    IntroTalkUI& Open() {
        main->state = eMainState::INTRO;
        return OpenScreen<IntroTalkUI>(eUI_InfoType::INTROTALKUI);
    }
    // Compares the whole call list, so running it again after further taps also proves that no
    // second EndTitleUI was made. The default of -1 tells a missing key from a stored value.
    void ExpectEnded() {
        EXPECT_EQ(main->calls, (std::vector<std::string>{"EndTitleUI"}));
        EXPECT_EQ(store.GetInt(TextData::PlayIntro, -1), 1);
        EXPECT_TRUE(UIManager::Instance().History().empty()) << "the intro screen is released";
    }
};

TEST_F(IntroTalkUITest, TapsShowEveryLineWithItsSpeakerAndPictureThenEndOnce) {
    IntroTalkUI& intro = Open();
    const auto script = TextRequirements::IntroScript();
    ASSERT_GE(script.size(), 3u);
    const TextData& texts = TextData::Instance();
    EXPECT_EQ(TextOf(intro.Owner(), "m_tSkip"), texts.IntroText(0));
    // kPanelCount is one past the last panel index, so the first line counts as a change of
    // picture.
    std::size_t panelsSeen = 0, lastPanel = IntroTalkUI::kPanelCount;
    for (std::size_t line = 0; line < script.size(); ++line) {
        SCOPED_TRACE(line);
        EXPECT_EQ(intro.CurrentLine(), line);
        EXPECT_EQ(TextOf(intro.Owner(), "m_tTalk"), texts.IntroText(script[line].lineEntry));
        EXPECT_EQ(TextOf(intro.Owner(), "m_tSpeaker"), texts.IntroText(script[line].speakerEntry));
        const std::size_t panel = IntroTalkUI::PanelOfLine(line);
        for (std::size_t i = 0; i < IntroTalkUI::kPanelCount; ++i)
            EXPECT_EQ(ActiveAt(intro.Owner(), "Panel" + std::to_string(i)), i == panel) << i;
        // Counts changes, not distinct panels: a sequence 0, 1, 0 would give 3 and fail the check
        // against kPanelCount.
        if (panel != lastPanel) ++panelsSeen;
        lastPanel = panel;
        // Until the last line is tapped away the lobby must wait.
        EXPECT_TRUE(main->calls.empty());
        EXPECT_FALSE(store.HasKey(TextData::PlayIntro));
        Click(intro.Owner(), "TouchNext");
    }
    EXPECT_EQ(panelsSeen, IntroTalkUI::kPanelCount) << "every picture is shown, in order";
    ExpectEnded();
    // A tap that arrives in the same frame changes nothing.
    Click(intro.Owner(), "TouchNext");
    Click(intro.Owner(), "OnBtnSkip");
    ExpectEnded();
    // The frame runs after the last use of intro, because the late taps above still need the
    // released screen's nodes.
    Frames(1);
}

TEST_F(IntroTalkUITest, SkipEndsAtOnceFromAnyLine) {
    // Skips once from the first line and once after four taps, in the middle of the talk.
    for (const std::size_t taps : {std::size_t{0}, std::size_t{4}}) {
        SCOPED_TRACE(taps);
        main->calls.clear();
        // Without this the second round would find the 1 stored by the first, and ExpectEnded
        // would prove nothing about the key.
        store.DeleteKey(TextData::PlayIntro);
        IntroTalkUI& intro = Open();
        for (std::size_t i = 0; i < taps; ++i) Click(intro.Owner(), "TouchNext");
        sounds.clear();
        Click(intro.Owner(), "OnBtnSkip");
        ExpectEnded();
        EXPECT_EQ(sounds, (std::vector<eSound>{eSound::Common_button}));
        Click(intro.Owner(), "OnBtnSkip");
        EXPECT_EQ(main->calls.size(), 1u);
        Frames(1);
    }
}

TEST_F(IntroTalkUITest, EndsWithoutAMainStateMachine) {
    // With no main control to call, the ending must still store the flag and release the screen.
    UIHooks::Instance().mainControl.reset();
    IntroTalkUI& intro = Open();
    Click(intro.Owner(), "OnBtnSkip");
    EXPECT_EQ(store.GetInt(TextData::PlayIntro, -1), 1);
    EXPECT_TRUE(UIManager::Instance().History().empty());
}

}  // namespace
}  // namespace shelltest
