/*
 * Opens the how-to-play popup through the popup manager and walks it forward to the last page,
 * then back to the first. At each page on the way forward, the arrows, page nodes, number and text
 * must agree with CurrentPage(). A press beyond either end must leave the page where it is and
 * play the refusal sound.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "shell/main/HowToPlayPop.h"
#include "tests/shell/main/ShellScreensFixture.h"

namespace shelltest {
namespace {

using HowToPlayPopTest = ShellScreensTest;

TEST_F(HowToPlayPopTest, TheArrowsTurnThroughEveryPageAndStopAtBothEnds) {
    auto* popup = dynamic_cast<HowToPlayPop*>(
        PopUpManager::Instance().addPopDialog(PopUpUI::HOWTOPLAYPOP, PopupData()));
    ASSERT_NE(popup, nullptr);
    engine::Node& root = popup->Owner();
    const TextData& texts = TextData::Instance();
    EXPECT_EQ(TextOf(root, "m_tTitle"), texts.EtcPopupText(6));
    std::set<std::string> pageTexts;
    for (std::size_t page = 0; page < HowToPlayPop::kPageCount; ++page) {
        SCOPED_TRACE(page);
        EXPECT_EQ(popup->CurrentPage(), page);
        EXPECT_EQ(ActiveAt(root, "OnBtnPrev"), page > 0);
        EXPECT_EQ(ActiveAt(root, "OnBtnNext"), page + 1 < HowToPlayPop::kPageCount);
        for (std::size_t i = 0; i < HowToPlayPop::kPageCount; ++i)
            EXPECT_EQ(ActiveAt(root, "Page" + std::to_string(i)), i == page);
        EXPECT_EQ(TextOf(root, "m_tPageNum"), std::to_string(page + 1) + " / 7");
        // The page texts follow the title in entry 6: page 0 expects entry 7, page 2 entry 9.
        EXPECT_EQ(TextOf(root, "m_tPageText"), texts.EtcPopupText(7 + static_cast<int>(page)));
        pageTexts.insert(TextOf(root, "m_tPageTitle") + TextOf(root, "m_tPageText"));
        if (page + 1 < HowToPlayPop::kPageCount) Click(root, "OnBtnNext");
    }
    // The set drops duplicates, so the sizes match only if no two pages share both title and text.
    EXPECT_EQ(pageTexts.size(), HowToPlayPop::kPageCount);
    sounds.clear();
    popup->OnBtnNext();
    EXPECT_EQ(popup->CurrentPage(), HowToPlayPop::kPageCount - 1);
    EXPECT_EQ(sounds, (std::vector<eSound>{eSound::Common_button_cannot}));
    // One press fewer than the page count leads from the last page to page 0.
    for (std::size_t i = 0; i + 1 < HowToPlayPop::kPageCount; ++i) popup->OnBtnPrev();
    EXPECT_EQ(popup->CurrentPage(), 0u);
    popup->OnBtnPrev();
    EXPECT_EQ(popup->CurrentPage(), 0u);
    EXPECT_EQ(sounds.back(), eSound::Common_button_cannot);
    EXPECT_TRUE(main->calls.empty());
}

}  // namespace
}  // namespace shelltest
