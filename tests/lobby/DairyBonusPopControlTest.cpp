/*
 * Opens the daily bonus popup at chosen times and checks the claim, the coins, the stored position
 * and the calendar page. The claim happens while the popup opens, so tests set the clock or the
 * stored position first and read the outcome straight after Open. The fixture's clock, now, is
 * moved by hand to cross midnight.
 */
#include "lobby/DairyBonusPopControl.h"

#include <gtest/gtest.h>

#include "data/DairyBonusTableData.h"
#include "data/TextData.h"
#include "engine/scene/Node.h"
#include "engine/ui/Text.h"
#include "progress/UserMain.h"
#include "shell/ui/PopUpManager.h"
#include "tests/lobby/LobbyFixture.h"

namespace lobbytest {
namespace {

class DairyBonusPopControlTest : public LobbyTest {
  protected:
    void SetUp() override {
        LobbyTest::SetUp();
        OpenLobby();
    }
    DairyBonusPopControl& Open() {
        PopupControl* popup =
            PopUpManager::Instance().addPopDialog(PopUpUI::DAIRYBONUSPOP, std::make_shared<PopupData>());
        EXPECT_NE(popup, nullptr);
        return *dynamic_cast<DairyBonusPopControl*>(popup);
    }
    // Lets one frame pass after the OK tap, so the closing is finished before the popup is opened
    // again.
    void Close(DairyBonusPopControl& popup) {
        popup.TouchOkButton();
        Frames(1);
    }
    static std::int64_t Coins() { return UserMain::Instance().playerPoint(ePointType::COIN); }
    // Counts days from 0, so the first day of the page is index 0.
    static bool Stamped(const DairyBonusPopControl& popup, std::size_t day) {
        return popup.m_DayList.at(day).m_objClaimed.Get()->ActiveSelf();
    }
};

TEST_F(DairyBonusPopControlTest, TheBonusIsClaimedOncePerCalendarDay) {
    // Read before Open, because opening already pays the bonus.
    const std::int64_t start = Coins();
    DairyBonusPopControl& first = Open();
    EXPECT_TRUE(first.m_bClaimed);
    ASSERT_NE(first.m_pToday, nullptr);
    EXPECT_EQ(first.m_pToday->m_nDays, 1);
    EXPECT_EQ(UserMain::Instance().getDairyBonusIdx(), 1);
    EXPECT_EQ(Coins(), start + first.m_pToday->m_nDiaryBonusAmount);
    EXPECT_TRUE(Stamped(first, 0));
    EXPECT_FALSE(Stamped(first, 1));
    EXPECT_EQ(first.m_tReward.Get()->GetText(),
              std::to_string(first.m_pToday->m_nDiaryBonusAmount) + " Coins");
    Close(first);

    // Later the same day (the claim was at 22:30): today's page again, nothing granted.
    now = now.AddSeconds(5400 - 1);  // 23:59:59
    const std::int64_t afterFirst = Coins();
    DairyBonusPopControl& again = Open();
    EXPECT_FALSE(again.m_bClaimed);
    EXPECT_EQ(Coins(), afterFirst);
    EXPECT_EQ(UserMain::Instance().getDairyBonusIdx(), 1);
    EXPECT_TRUE(Stamped(again, 0));
    EXPECT_EQ(again.m_tInfo.Get()->GetText(), TextData::Instance().DailyText(4));
    Close(again);

    // From midnight of the next day the second day is taken.
    now = now.AddSeconds(1);
    // Only 5400 seconds have passed since the first claim, so the change of date decides and not a
    // wait of 24 hours.
    DairyBonusPopControl& next = Open();
    EXPECT_TRUE(next.m_bClaimed);
    EXPECT_EQ(next.m_pToday->m_nDays, 2);
    EXPECT_EQ(UserMain::Instance().getDairyBonusIdx(), 2);
    // The first day keeps its stamp and the second gets one, while the mark for today moves on to
    // the second.
    EXPECT_TRUE(Stamped(next, 0));
    EXPECT_TRUE(Stamped(next, 1));
    EXPECT_FALSE(Stamped(next, 2));
    EXPECT_TRUE(next.m_DayList.at(1).m_objToday.Get()->ActiveSelf());
    EXPECT_FALSE(next.m_DayList.at(0).m_objToday.Get()->ActiveSelf());
}

TEST_F(DairyBonusPopControlTest, ThePageIsTheCalendarPageOfTodaysPosition) {
    // Ten days fill a page, so position 10 means page one is complete. The next index is 11, which
    // is set 2 and the first cell there.
    UserMain::Instance().updateDairyBonusIdx(10);  // the next claim is day 1 of the second page
    DairyBonusPopControl& popup = Open();
    ASSERT_TRUE(popup.m_bClaimed);
    EXPECT_EQ(popup.m_pToday->m_nSet, 2);
    EXPECT_EQ(popup.m_pToday->m_nIndex, 11);
    EXPECT_EQ(popup.m_DayList.at(0).m_tDay.Get()->GetText(), "Day 11");  // the days count on across pages
    EXPECT_TRUE(Stamped(popup, 0));
    // The ten days claimed earlier belong to the first page and must not put stamps on this one.
    for (std::size_t day = 1; day < popup.m_DayList.size(); ++day) EXPECT_FALSE(Stamped(popup, day)) << day;
}

}  // namespace
}  // namespace lobbytest
