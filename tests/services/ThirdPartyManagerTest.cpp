/*
 * Drives ThirdPartyManager together with the local profile, game centre and notifications, all
 * attached to one in-memory key-value store. The fixture resets these singletons around each test
 * and supplies the clock and the gift time, so a test moves time by assigning a field. Reports are
 * made with the send calls and answered during Update, which is why most tests run frames before
 * they check a result. Replacing the manager while keeping the store plays the part of a restart.
 * Some tests go straight to the game centre or the profile for their definitions, names and
 * progress.
 */
#include "services/ThirdPartyManager.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "data/TextData.h"
#include "engine/platform/Platform.h"
#include "engine/storage/MemoryKeyValueStore.h"
#include "services/DesktopNotifier.h"
#include "services/GameService.h"
#include "services/LocalGameCenter.h"
#include "services/LocalNotifications.h"
#include "services/LocalProfile.h"
#include "tests/common/AllocCounter.h"

namespace {

using Json = nlohmann::ordered_json;
using engine::DateTime;

// Stands in for desktop notices: it keeps title and body as one line, in the order shown, and
// reports success each time.
class RecordingNotifier final : public DesktopNotifier {
  public:
    std::vector<std::string> shown;
    bool Show(const std::string& title, const std::string& body) override {
        shown.push_back(title + " | " + body);
        return true;
    }
};

class ThirdPartyManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The singletons live as long as the process, so without these resets a test would start
        // with the state the previous one left.
        ThirdPartyManager::ResetForTests();
        LocalProfile::ResetForTests();
        LocalGameCenter::ResetForTests();
        LocalNotifications::ResetForTests();
        engine::Platform::ResetForTests();
        // The clock reads the fixture's `now` at each call, so assigning `now` in a test moves the
        // time for all the services at once.
        engine::Platform::Instance().SetClock([this] { return now; });
        LocalProfile::Instance().Attach(&store);
        LocalGameCenter::Instance().LoadDefinitions();
        LocalGameCenter::Instance().Attach(&store);
        LocalNotifications::Instance().Attach(&store);
        LocalNotifications::Instance().SetNotifier(&notifier);
    }
    // The services were given addresses of fixture members and a clock that captures `this`. They
    // are reset here, while those members still exist.
    void TearDown() override {
        GameService::Register(nullptr);
        ThirdPartyManager::ResetForTests();
        LocalProfile::ResetForTests();
        LocalGameCenter::ResetForTests();
        LocalNotifications::ResetForTests();
        engine::Platform::ResetForTests();
    }
    // Builds the manager in start-up order, Create before Start. The gift time is passed as a
    // function, so a later change to `gift` is seen at the next scheduling. Calling this again
    // after ResetForTests gives a new manager over the same store, as after a restart.
    ThirdPartyManager& Made(eLanguage language = eLanguage::en) {
        ThirdPartyManager& manager = ThirdPartyManager::Instance();
        manager.Create(store, language);
        manager.Start();
        manager.SetGiftTime([this] { return gift; });
        manager.SetReminderTexts([] { return std::string("Gift Box"); },
                                 [] { return std::string("Come back"); });
        return manager;
    }
    // A missing key parses as JSON null, so a comparison fails readably where parsing an empty
    // text would throw.
    Json Stored(const char* key) { return Json::parse(store.GetString(key, "null")); }
    // Frames of 1/30 s until `until` seconds; the moment each achievement was accepted.
    std::vector<double> RunAccepting(ThirdPartyManager& manager, double until) {
        // Only achievements accepted during this run are timed, since `known` starts at the
        // present count. Frame 60 is noted as 2.0 s. The inner loop notes the same moment for
        // several accepted in one frame.
        std::vector<double> accepted;
        std::size_t known = manager.acceptedAchievements().size();
        for (int frame = 1; frame <= static_cast<int>(until * 30); ++frame) {
            manager.Update(1.0f / 30.0f);
            for (; known < manager.acceptedAchievements().size(); ++known) accepted.push_back(frame / 30.0);
        }
        return accepted;
    }

    // Outlives the manager a test throws away, which is what lets a second manager find the queue
    // and switches of the first.
    engine::MemoryKeyValueStore store;
    RecordingNotifier notifier;
    DateTime now{2027, 1, 31, 12, 0, 0};
    // Chosen to fall both in the quiet hours and on the last day of a month, so its reminder has
    // to move into February.
    DateTime gift{2027, 1, 31, 23, 30, 15};
};

TEST_F(ThirdPartyManagerTest, AchievementsEarnedSignedOutGoOutOneEveryTwoSecondsAfterSignIn) {
    ThirdPartyManager& manager = Made();
    // Five reports leave three entries: the repeated ClearNormalWorld1 and the empty id are
    // dropped.
    for (const char* id :
         {"ClearNormalWorld1", "ClearNormalWorld2", "ClearNormalWorld1", "", "ClearHardWorld5"})
        manager.sendAchievementCom(id);
    const Json queued = Json::parse(R"(["ClearNormalWorld1","ClearNormalWorld2","ClearHardWorld5"])");
    EXPECT_EQ(Stored(ThirdPartyManager::SaveArcID), queued) << "stored once each, in order";
    EXPECT_TRUE(RunAccepting(manager, 3.0).empty()) << "nothing goes out while signed out";

    LocalProfile::Instance().SignIn();
    // Six seconds are enough for three reports two seconds apart, at about 0, 2 and 4 s.
    const std::vector<double> accepted = RunAccepting(manager, 6.0);
    ASSERT_EQ(accepted.size(), 3u);
    EXPECT_LE(accepted[0], 0.1) << "the first goes out on the first frame signed in";
    EXPECT_NEAR(accepted[1] - accepted[0], 2.0, 0.1);
    EXPECT_NEAR(accepted[2] - accepted[1], 2.0, 0.1);
    // The list of accepted ids is kept under its own key, in the order they were accepted.
    EXPECT_EQ(Stored(ThirdPartyManager::SendArcID), queued);
    EXPECT_TRUE(manager.pendingAchievements().empty());
    // The stored queue is rewritten only on an addition, so it still lists what went out.
    EXPECT_EQ(Stored(ThirdPartyManager::SaveArcID), queued);
    EXPECT_EQ(LocalGameCenter::Instance().Unlocked().size(), 3u);

    // Reported again (after a restart that read the stale queue): accepted, never listed twice.
    ThirdPartyManager::ResetForTests();
    ThirdPartyManager& again = Made();
    EXPECT_EQ(again.pendingAchievements().size(), 3u);
    // All three go out a second time and are accepted again, but the stored list of sent ids must
    // not grow to six.
    RunAccepting(again, 6.0);
    EXPECT_EQ(Stored(ThirdPartyManager::SendArcID), queued);
}

TEST_F(ThirdPartyManagerTest, ARefusedReportGoesBackOnTheQueue) {
    LocalProfile::Instance().SignIn();
    ThirdPartyManager& manager = Made();
    // The profile is signed in, so the report goes out at once without waiting in the queue. The
    // game centre has no such id and refuses it on the next Update.
    manager.sendAchievementCom("NoSuchAchievement");
    EXPECT_TRUE(manager.sendingAchievement());
    // The refusal puts it back on the queue, from which it goes out again at once and every 2 s after.
    manager.Update(1.0f / 30.0f);
    EXPECT_EQ(Stored(ThirdPartyManager::SaveArcID), Json::parse(R"(["NoSuchAchievement"])"));
    EXPECT_TRUE(manager.acceptedAchievements().empty());

    // One earned meanwhile goes out directly and is accepted.
    manager.sendAchievementCom("ClearNormalWorld3");
    EXPECT_TRUE(manager.sendingAchievement());
    manager.Update(1.0f / 30.0f);
    // The refused id is still waiting at this point. It must neither hold up the new one nor show
    // up among the accepted.
    EXPECT_EQ(manager.acceptedAchievements(), std::vector<std::string>{"ClearNormalWorld3"});
}

TEST_F(ThirdPartyManagerTest, ScoresAreDroppedSignedOutAndKeptAsBestRunsWithDates) {
    ThirdPartyManager& manager = Made();
    // Unlike an achievement, a score reported while signed out is not queued. It is lost, and
    // signing in later does not bring it back.
    manager.sendLeaderBoardCom("EndlessHard", 900);
    manager.Update(0.1f);
    EXPECT_TRUE(LocalGameCenter::Instance().Board("EndlessHard").empty());

    LocalProfile::Instance().SignIn();
    // Twelve scores for a board that keeps ten. Sorted, they run 5000, 1200, 1200, 700, 300, 90,
    // 60, 50, 40, 30, so 20 and 10 fall off the end.
    const std::vector<std::int64_t> scores = {300, 1200, 50, 700, 1200, 90, 10, 20, 30, 40, 60, 5000};
    for (std::size_t i = 0; i < scores.size(); ++i) {
        // One hour passes before each score. From 12:00 the second is dated 14:00, the fifth
        // 17:00, and the twelfth 00:00 on 1 February, which lets the dates below tell the two runs
        // of 1200 apart.
        now = now.AddSeconds(3600);
        manager.sendLeaderBoardCom("EndlessHard", scores[i]);
        EXPECT_TRUE(manager.sendingScore());
        manager.Update(0.1f);
        // The answer comes within the Update that follows the report, and the flag must clear or
        // the next score would find the last one still under way.
        EXPECT_FALSE(manager.sendingScore());
    }
    manager.sendLeaderBoardCom("NoBoard", 1);
    manager.Update(0.1f);
    EXPECT_FALSE(manager.sendingScore()) << "cleared whatever the answer";
    const std::vector<LocalGameCenter::Run> board = LocalGameCenter::Instance().Board("EndlessHard");
    ASSERT_EQ(board.size(), 10u);
    EXPECT_EQ(board[0], (LocalGameCenter::Run{5000, DateTime{2027, 2, 1, 0, 0, 0}}));
    EXPECT_EQ(board[1], (LocalGameCenter::Run{1200, DateTime{2027, 1, 31, 14, 0, 0}})) << "the earlier first";
    EXPECT_EQ(board[2].score, 1200);
    EXPECT_EQ(board[9].score, 30);
    // Each board keeps its own runs, so nothing sent to EndlessHard may appear here.
    EXPECT_TRUE(LocalGameCenter::Instance().Board("EndlessNormal").empty());
}

TEST_F(ThirdPartyManagerTest, QuietHoursMoveARemindersTimeToEightOClock) {
    struct Case {
        DateTime in;
        DateTime out;
    };
    // Quiet hours run from 22:00 up to, but not including, 08:00. A time inside them gets hour 8
    // and minute 0 and keeps its seconds. From 22:00 on the day advances as well, so 23:30:15
    // becomes 08:00:15 the next day, while 00:10:30 stays on its own day.
    const std::vector<Case> cases = {
        {{2027, 1, 31, 23, 30, 15}, {2027, 2, 1, 8, 0, 15}},   // the last day of a month
        {{2026, 12, 31, 22, 0, 0}, {2027, 1, 1, 8, 0, 0}},     // and of a year
        {{2024, 2, 28, 23, 59, 59}, {2024, 2, 29, 8, 0, 59}},  // a leap day
        {{2027, 3, 5, 0, 10, 30}, {2027, 3, 5, 8, 0, 30}},
        {{2027, 3, 5, 7, 59, 1}, {2027, 3, 5, 8, 0, 1}},
        {{2027, 3, 5, 8, 0, 0}, {2027, 3, 5, 8, 0, 0}},
        {{2027, 3, 5, 21, 59, 59}, {2027, 3, 5, 21, 59, 59}},
        {{2027, 3, 5, 13, 45, 12}, {2027, 3, 5, 13, 45, 12}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ThirdPartyManager::AdjustNotificationTime(c.in), c.out) << c.in.ToString();
}

TEST_F(ThirdPartyManagerTest, LosingFocusSchedulesTheGiftRemindersUnlessTheyAreOff) {
    ThirdPartyManager& manager = Made();
    EXPECT_TRUE(manager.pushOn());
    manager.OnApplicationFocusLost();
    using Reminder = LocalNotifications::Reminder;
    // The gift at 23:30:15 on 31 January falls in the quiet hours, so reminder 1 moves to 08:00:15
    // on 1 February. Reminder 2 comes a day later and is moved in the same way.
    EXPECT_EQ(LocalNotifications::Instance().Scheduled(),
              (std::vector<Reminder>{{1, {2027, 2, 1, 8, 0, 15}, "Gift Box", "Come back"},
                                     {2, {2027, 2, 2, 8, 0, 15}, "Gift Box", "Come back"}}));
    // Listed in the store, for the save tool.
    const Json listed = Stored(LocalNotifications::kStoreKey);
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0]["at"], "2027-02-01 08:00:15");
    EXPECT_EQ(listed[0]["channel"], "Game Channel");

    // A gift already waiting: only the reminder a day later.
    gift = {2027, 1, 31, 9, 0, 0};
    // Quitting schedules as losing focus does. The new list replaces the two reminders from before
    // instead of adding to them.
    manager.OnApplicationQuit();
    EXPECT_EQ(LocalNotifications::Instance().Scheduled(),
              (std::vector<Reminder>{{2, {2027, 2, 1, 9, 0, 0}, "Gift Box", "Come back"}}));

    // Flips the switch and stores it at once as 0 or 1.
    manager.changePushKey();
    EXPECT_FALSE(manager.pushOn());
    EXPECT_EQ(store.GetInt(TextData::PushKey), 0);
    manager.OnApplicationFocusLost();
    EXPECT_TRUE(LocalNotifications::Instance().Scheduled().empty()) << "off: cancelled and none scheduled";
    // With nothing scheduled the key is removed altogether, so no empty list is left behind.
    EXPECT_FALSE(store.HasKey(LocalNotifications::kStoreKey));
    manager.changePushKey();
    EXPECT_EQ(store.GetInt(TextData::PushKey), 1);
}

TEST_F(ThirdPartyManagerTest, DueRemindersAreShownOnceWhileTheGameRuns) {
    ThirdPartyManager& manager = Made();
    manager.OnApplicationFocusLost();
    manager.Update(0.1f);
    EXPECT_TRUE(notifier.shown.empty());
    // Exactly the scheduled second: a reminder is due when the clock reaches its time, not only
    // once it has passed. The second Update shows that it is not repeated.
    now = {2027, 2, 1, 8, 0, 15};
    manager.Update(0.1f);
    manager.Update(0.1f);
    EXPECT_EQ(notifier.shown, std::vector<std::string>{"Gift Box | Come back"});
    EXPECT_EQ(LocalNotifications::Instance().Scheduled().size(), 1u);
    // Weeks past the second reminder's time. An overdue one is still shown, and at midnight too,
    // since the quiet hours shape the schedule and not the showing.
    now = {2027, 3, 1, 0, 0, 0};
    manager.Update(0.1f);
    EXPECT_EQ(notifier.shown.size(), 2u);
    EXPECT_TRUE(LocalNotifications::Instance().Scheduled().empty());
}

TEST_F(ThirdPartyManagerTest, TheReminderSwitchStartsOnInEveryLanguage) {
    for (const eLanguage language : {eLanguage::en, eLanguage::ko}) {
        SCOPED_TRACE(EnumName(language));
        store.DeleteAll();
        ThirdPartyManager::ResetForTests();
        ThirdPartyManager& manager = ThirdPartyManager::Instance();
        manager.Create(store, language);
        // For Korean, Create leaves the switch unset and Start writes it. For English it is
        // already there after Create. Both end up on.
        EXPECT_EQ(store.HasKey(TextData::PushKey), language != eLanguage::ko) << "created";
        manager.Start();
        EXPECT_EQ(store.GetInt(TextData::PushKey), 1);
        EXPECT_TRUE(manager.pushOn());
    }
    // A value that is already stored is not turned back into 1 by Create or Start, so a player's
    // choice survives a restart.
    store.SetInt(TextData::PushKey, 5);
    ThirdPartyManager::ResetForTests();
    ThirdPartyManager::Instance().Create(store, eLanguage::en);
    ThirdPartyManager::Instance().Start();
    EXPECT_FALSE(ThirdPartyManager::Instance().pushOn()) << "anything but 1 is off";
}

TEST_F(ThirdPartyManagerTest, TheShippedAchievementsAreTheRulesOwnInEveryLanguage) {
    const LocalGameCenter& center = LocalGameCenter::Instance();
    std::vector<std::string> ids;
    for (const auto& a : center.Achievements()) {
        ids.push_back(a.id);
        EXPECT_EQ(a.name.size(), 15u);
        EXPECT_EQ(a.description.size(), 15u);
    }
    // Comparing whole vectors also fixes the order of the achievements, and fails on an extra or a
    // missing one.
    EXPECT_EQ(ids,
              (std::vector<std::string>{
                  std::string(GameService::ClearNormalWorld1), std::string(GameService::ClearNormalWorld2),
                  std::string(GameService::ClearNormalWorld3), std::string(GameService::ClearNormalWorld4),
                  std::string(GameService::ClearNormalWorld5), std::string(GameService::ClearHardWorld5),
                  std::string(GameService::ClearHellWorld5)}));
    ASSERT_EQ(center.Leaderboards().size(), 3u);
    EXPECT_EQ(center.Leaderboards()[0].id, GameService::EndlessNormal);
    EXPECT_EQ(center.Leaderboards()[1].id, GameService::EndlessHard);
    EXPECT_EQ(center.Leaderboards()[2].id, GameService::EndlessHell);

    struct Case {
        const char* settings;
        const char* reason;
    };
    // Each reason is the part of the message that leads to the faulty entry. An entry with an id
    // is named by index and id, as in "achievements[0] (A)", and one without can only be given by
    // its index.
    const std::vector<Case> cases = {
        {R"([])", "expected an object"},
        {R"({"achievements":[{"id":"A","name":{"en":"x"},"description":{}}],"leaderboards":[]})",
         "achievements[0] (A): \"name\" has no text for \"de\""},
        {R"({"achievements":[{"name":{}}],"leaderboards":[]})", "achievements[0]: needs a text \"id\""},
        {R"({"achievements":[],"leaderboards":[{"id":"B","difficulty":"EASY"}]})", "EASY"},
        {R"({"achievements":[],"leaderboards":[{"id":"B","difficulty":"HARD"},{"id":"B","difficulty":"HELL"}]})",
         "defined twice"},
        {R"({"achievements":[],"leaderboards":[{"id":"B","difficulty":"HARD","keep":0}]})", "\"keep\""},
    };
    for (const Case& c : cases) {
        // A separate object, so the broken definitions never reach the shared instance.
        LocalGameCenter other;
        try {
            other.SetDefinitions(Json::parse(c.settings), "Settings/Test");
            ADD_FAILURE() << c.settings;
        } catch (const std::exception& e) {
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("Settings/Test"), std::string::npos) << e.what();
        }
    }
}

TEST_F(ThirdPartyManagerTest, ASteadyFrameAllocatesNothing) {
    LocalProfile::Instance().SignIn();
    ThirdPartyManager& manager = Made();
    manager.OnApplicationFocusLost();  // two reminders waiting in the future
    manager.sendAchievementCom("ClearNormalWorld1");
    // Three frames let the report be answered and stored before counting begins, as those steps
    // may allocate.
    for (int frame = 0; frame < 3; ++frame) manager.Update(1.0f / 60.0f);
    const lhtest::AllocScope scope;
    // 600 frames of 1/60 s make 10 s, several times the two-second sending interval, with
    // reminders waiting all the while.
    for (int frame = 0; frame < 600; ++frame) manager.Update(1.0f / 60.0f);
    EXPECT_EQ(scope.Count(), 0u);
}

TEST_F(ThirdPartyManagerTest, TheProfileTakesAPresentableNameOnItsFirstSignInAndKeepsIt) {
    struct Case {
        std::optional<std::string> account;
        std::string name;
    };
    // The last four characters of the id make up the fallback name, "Player cdef".
    const std::string id = "local-0123456789abcdef";
    // In the long name the first 23 bytes end with the "d" of "Þórsd". The "ó" after it takes
    // bytes 24 and 25, so a cut at 24 would split it and the name stops at 23. Control characters
    // count as blanks, and a name with nothing else in it gives way to the fallback.
    const Case cases[] = {
        {"Ada Lovelace", "Ada Lovelace"},
        {"  Ada\tLovelace\n", "Ada Lovelace"},
        // Cut to 24 bytes on a character's start, never inside one.
        {"Zoë Ångström-Þórsdóttir Wolkenstein", "Zoë Ångström-Þórsd"},
        {"\x01\x02 ", "Player cdef"},
        {std::string(), "Player cdef"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The profile object is not reset between cases, so each one passes only if the profile
        // goes back to the store for its id and name.
        store.DeleteAll();
        store.SetString(LocalProfile::kProfileIdKey, id);
        LocalProfile& profile = LocalProfile::Instance();
        profile.SetAccountName(c.account);
        EXPECT_EQ(profile.Name(), "Player cdef") << "a profile made before it had a name";
        EXPECT_EQ(profile.SignIn(), id);
        EXPECT_EQ(profile.Name(), c.name);
        EXPECT_LE(profile.Name().size(), 24u);
        profile.SignOut();
        profile.SetAccountName("Someone Else");
        profile.SignIn();
        EXPECT_EQ(profile.Name(), c.name) << "kept from the first sign-in";
    }
}

TEST_F(ThirdPartyManagerTest, PartWayProgressIsKeptUntilTheAchievementIsUnlocked) {
    LocalGameCenter& center = LocalGameCenter::Instance();
    // The answer arrives through a callback that Pump runs. The callback writes to a local by
    // reference, so Pump has to be called before this returns. With no answer the result stays
    // false.
    const auto report = [&center](std::string_view id, double percent) {
        bool ok = false;
        center.ReportProgress(id, percent, [&ok](bool answer) { ok = answer; });
        center.Pump();
        return ok;
    };
    EXPECT_TRUE(report(GameService::ClearNormalWorld3, 40.0));
    // A lower figure is accepted as a report, yet the stored 40 stays.
    EXPECT_TRUE(report(GameService::ClearNormalWorld3, 25.0));
    EXPECT_EQ(center.Progress(), (std::map<std::string, double>{{"ClearNormalWorld3", 40.0}}))
        << "it only grows";
    EXPECT_FALSE(report("NoSuchAchievement", 10.0));
    EXPECT_TRUE(report(GameService::ClearNormalWorld3, 100.0));
    EXPECT_TRUE(center.Progress().empty()) << "an unlocked one has no progress left to show";
    // Reaching 100 moves the achievement from the progress list to the unlocked ones, dated by the
    // clock at that moment.
    EXPECT_EQ(center.UnlockedWithDates().at("ClearNormalWorld3"), now);
    // A damaged date is still an unlock, only without its date.
    store.SetString(LocalGameCenter::kAchievementsKey, R"({"ClearHellWorld5": "yesterday"})");
    EXPECT_EQ(center.UnlockedWithDates(),
              (std::map<std::string, std::optional<DateTime>>{{"ClearHellWorld5", std::nullopt}}));
    // Unlocked leaves out an entry whose date cannot be read, while UnlockedWithDates still lists
    // it.
    EXPECT_TRUE(center.Unlocked().empty());
}

}  // namespace
