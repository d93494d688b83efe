/*
 * Checks the due moments of the gift box and the advert, which are stored as date texts and
 * answered as the seconds from the current time to that moment. The tests set the fixture's clock
 * and the stored texts directly, so no test has to wait.
 */
#include "progress/TimeManager.h"

#include <gtest/gtest.h>

#include "progress/SaveDataError.h"
#include "progress/UserMain.h"
#include "tests/progress/ProgressFixture.h"

namespace {

using std::chrono::seconds;

class TimeManagerTest : public lhtest::ProgressTest {
  protected:
    void SetUp() override {
        ProgressTest::SetUp();
        StartUp();
    }
    TimeManager& Time() { return TimeManager::Instance(); }
};

TEST_F(TimeManagerTest, TheGiftBoxOpensADayAfterItWasTaken) {
    EXPECT_EQ(Time().get_GiftBoxTime(), seconds(0)) << "a first start finds the gift box open";
    EXPECT_EQ(store.GetString("PushBonusTime"), "2024-03-10 12:00:00");

    Time().set_GiftBoxTime();
    EXPECT_EQ(store.GetString("PushBonusTime"), "2024-03-11 12:00:00");
    EXPECT_EQ(Time().get_GiftBoxSaveTime(), (engine::DateTime{2024, 3, 11, 12, 0, 0}));
    // Half an hour before the stored moment leaves 1800 seconds. An hour after it the answer is
    // -3600: it is not cut off at zero, so callers must treat negative values as due.
    now = {2024, 3, 11, 11, 30, 0};
    EXPECT_EQ(Time().get_GiftBoxTime(), seconds(1800));
    now = {2024, 3, 11, 13, 0, 0};
    EXPECT_EQ(Time().get_GiftBoxTime(), seconds(-3600));

    // Across the end of a month and of a year.
    now = {2024, 12, 31, 23, 30, 0};
    Time().set_GiftBoxTime();
    EXPECT_EQ(Time().get_GiftBoxSaveTime(), (engine::DateTime{2025, 1, 1, 23, 30, 0}));
}

TEST_F(TimeManagerTest, TheAdvertTimeIsReadFromItsOwnKey) {
    EXPECT_EQ(Time().get_RewardAdTime(), seconds(0));
    store.SetString("RewardAdTime", "2024-03-10 12:05:00");
    EXPECT_EQ(Time().get_RewardAdTime(), seconds(300));
    // Reading the advert time must not create an entry under this other key.
    EXPECT_FALSE(store.HasKey("DairyBonusTime"));
}

TEST_F(TimeManagerTest, AStoredMomentThatIsNotADateIsReportedWithItsKey) {
    store.SetString("PushBonusTime", "tomorrow");
    try {
        Time().get_GiftBoxTime();
        ADD_FAILURE() << "read on";
    } catch (const SaveDataError& e) {
        EXPECT_EQ(e.Key(), "PushBonusTime");
    }
    EXPECT_EQ(store.GetString("PushBonusTime"), "tomorrow")
        << "the stored value is left for the player to see";
    // An integer under a time key is refused in the same way as text that is no date.
    store.SetInt("RewardAdTime", 5);
    EXPECT_THROW(Time().get_RewardAdTime(), SaveDataError);
}

}  // namespace
