/*
 * Sends account and cloud backup requests to the plug-in and checks the answer, the recorded
 * screen events and the saved game on disk. The plug-in, the local profile and the platform are
 * shared instances, so the fixture resets them and connects them to its own fakes, key-value store
 * and temporary directory before each test. A backup takes JSON from the game data, encodes it and
 * commits it as a saved game; a restore goes the other way and restarts the game only when its
 * notice is closed.
 */
#include "services/PlatformPlugInAndroid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/platform/Platform.h"
#include "engine/storage/MemoryKeyValueStore.h"
#include "services/CloudBlob.h"
#include "services/LocalProfile.h"
#include "tests/common/TempDir.h"
#include "tests/services/FakeCloudUi.h"

namespace {

using Plug = PlatformPlugInAndroid;
using Action = Plug::PlatformAction;

// Stands in for the game's record. The date "-" marks that nothing has written it, which lets the
// failure tests prove that it stayed untouched.
class FakeData final : public Plug::CloudGameData {
  public:
    std::string json = R"({"UnitList":[],"SaveCloudDate":"2026-12-31"})";
    std::vector<std::string> applied;
    std::string date = "-";
    bool refuse = false;

    std::string BuildJson() override { return json; }
    void ApplyJson(const std::string& text) override {
        // Throws before the text is noted, so a refused record leaves the applied list empty.
        if (refuse) throw std::runtime_error("member \"UnitList\" is wrong");
        applied.push_back(text);
    }
    void SetSaveCloudDate(const std::string& value) override { date = value; }
};

using lhtest::FakeUi;

class PlatformPlugInAndroidTest : public ::testing::Test {
  public:
    void SetUp() override {
        Plug::ResetForTests();
        LocalProfile::ResetForTests();
        engine::Platform::ResetForTests();
        // The clock reads the member on every call, so a test can move time by changing `now`.
        engine::Platform::Instance().SetClock([this] { return now; });
        engine::Platform::Instance().SetDeviceId("machine-0123456789abcdef");
        LocalProfile::Instance().Attach(&store);
        Plug& plug = Plug::Instance();
        plug.SetGameData(data);
        plug.SetUi(ui);
        plug.SetSavedGames(std::make_shared<SavedGames>(dir.Path()));
    }
    // The shared instances outlive the fixture, yet they were given a clock that reads its `now`
    // and the address of its `store`, so they are reset before those members go away.
    void TearDown() override {
        Plug::ResetForTests();
        LocalProfile::ResetForTests();
        engine::Platform::ResetForTests();
    }
    struct Answer {
        bool ok = false;
        std::string text;
        int calls = 0;
    };
    // The callback writes into a local variable, so this relies on the plug-in answering before
    // request returns. The call count tells a missing answer (0) and a repeated one (2) from the
    // single answer expected.
    Answer Request(Action action) {
        Answer answer;
        Plug::Instance().request(action, {}, [&answer](bool ok, const std::string& text) {
            answer.ok = ok;
            answer.text = text;
            ++answer.calls;
        });
        return answer;
    }

    lhtest::TempDir dir{"lanehold-plugin"};
    engine::MemoryKeyValueStore store;
    std::shared_ptr<FakeData> data = std::make_shared<FakeData>();
    std::shared_ptr<FakeUi> ui = std::make_shared<FakeUi>();
    engine::DateTime now{2026, 12, 31, 23, 30, 0};
};

TEST_F(PlatformPlugInAndroidTest, SignInOutAndGuestAnswerAsTheCommandsSay) {
    EXPECT_FALSE(Plug::Instance().isAuthorized());
    const Answer in = Request(Action::LogIn);
    EXPECT_TRUE(in.ok);
    // The id is "local-" followed by the first 16 characters of the device id, "machine-01234567".
    // The guest login further down gives the device id whole.
    EXPECT_EQ(in.text, "local-machine-01234567");
    EXPECT_TRUE(Plug::Instance().isAuthorized());
    // The profile and the session are in the store, so a restart keeps them.
    LocalProfile::ResetForTests();
    LocalProfile::Instance().Attach(&store);
    EXPECT_TRUE(Plug::Instance().isAuthorized());

    const Answer out = Request(Action::LogOut);
    EXPECT_TRUE(out.ok);
    EXPECT_EQ(out.text, "LogOut Success!");
    EXPECT_FALSE(Plug::Instance().isAuthorized());
    EXPECT_EQ(Request(Action::LogIn).text, in.text) << "the same profile again";
    EXPECT_EQ(Request(Action::GuestLogin).text, "machine-0123456789abcdef");

    Plug::Instance().SetConnectionCheck([] { return false; });
    // Signed out first, so that LogIn has to open a new session while the connection check says
    // no.
    Request(Action::LogOut);
    const Answer refused = Request(Action::LogIn);
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.text, "");
}

TEST_F(PlatformPlugInAndroidTest, BackupThenRestoreCarriesTheRecordAndRestartsOnClose) {
    const Answer saved = Request(Action::SaveGameData);
    EXPECT_TRUE(saved.ok);
    EXPECT_EQ(saved.calls, 1);
    EXPECT_EQ(data->date, "2026-12-31");
    // The options are refreshed before the notice appears, and the loading sign goes off last.
    EXPECT_EQ(ui->events,
              (std::vector<std::string>{"loading on", "options", "notice Ex6 / Opt24", "loading off"}));
    EXPECT_TRUE(Plug::Instance().isAuthorized()) << "a backup signs in first";
    const SavedGames::Snapshot stored = Plug::Instance().savedGames().Open("LH_GameData");
    EXPECT_EQ(CloudBlob::Decode(stored.data), data->json);
    EXPECT_EQ(stored.metadata.description, "Saved game at 2026-12-31 23:30:00");
    // The played time is the time of day of the backup: 23:30 is 84600 s, or 84600000 ms.
    EXPECT_EQ(stored.metadata.playedTimeMs, (23 * 3600 + 30 * 60) * 1000);

    ui->events.clear();
    // Set back to the untouched mark, so that the date found after CheckSaveDate must have been
    // written since the backup.
    data->date = "-";
    const Answer restored = Request(Action::LoadGameData);
    EXPECT_TRUE(restored.ok);
    EXPECT_EQ(data->applied, (std::vector<std::string>{data->json}));
    EXPECT_EQ(ui->events, (std::vector<std::string>{"loading on", "notice Ex6 / Opt21", "loading off"}));
    // One close action comes from the backup's notice and one from the restore's; the last is the
    // restore's.
    ASSERT_EQ(ui->closers.size(), 2u);
    ui->closers.back()();
    EXPECT_EQ(ui->events.back(), "restart") << "closing the notice restarts the game";

    // The backup date comes back from the saved game when the options open.
    ui->events.clear();
    EXPECT_TRUE(Request(Action::CheckSaveDate).ok);
    EXPECT_EQ(data->date, "2026-12-31");
    EXPECT_EQ(ui->events, (std::vector<std::string>{"options"}));
}

TEST_F(PlatformPlugInAndroidTest, FailuresShowTheirNoticeAndChangeNothing) {
    struct Case {
        const char* what;
        // Runs after the fixture has been set up afresh, so it can damage the directory, the fakes
        // or the plug-in of that case alone.
        std::function<void(PlatformPlugInAndroidTest&)> arrange;
        Action action;
        std::vector<std::string> events;
        bool applied;
    };
    const std::vector<Case> cases = {
        {"restore without a backup: the empty saved game restores nothing and does not restart",
         [](auto&) {},
         Action::LoadGameData,
         {"loading on", "notice Opt25 / Opt26", "loading off"},
         false},
        {"no connection and not signed in: the network notice only",
         [](auto& t) {
             Plug::Instance().SetConnectionCheck([] { return false; });
             (void)t;
         },
         Action::SaveGameData,
         {"notice Ex4 / Ex5"},
         false},
        {"a saved game that cannot be read: the network notice",
         [](auto& t) { std::ofstream(t.dir / "LH_GameData.json") << "garbage"; },
         Action::LoadGameData,
         {"loading on", "notice Ex4 / Ex5", "loading off"},
         false},
        {"a blob that does not decode: nothing applied, the missing-backup notice",
         [](auto& t) {
             // The saved game itself is well formed and opens; only the blob inside it is cut
             // short. That is why the notice differs from the one for an unreadable file.
             SavedGames& games = Plug::Instance().savedGames();
             games.Commit(games.Open("LH_GameData"), "AAEAAAD/////", SavedGames::BackupMetadata(t.now));
         },
         Action::LoadGameData,
         {"loading on", "notice Opt25 / Opt26", "loading off"},
         false},
        {"a record that refuses the blob: nothing applied",
         [](auto& t) {
             SavedGames& games = Plug::Instance().savedGames();
             games.Commit(games.Open("LH_GameData"), CloudBlob::Encode("{}"),
                          SavedGames::BackupMetadata(t.now));
             // The blob decodes here, so the failure comes from ApplyJson, the last step of the
             // restore.
             t.data->refuse = true;
         },
         Action::LoadGameData,
         {"loading on", "notice Opt25 / Opt26", "loading off"},
         false},
        {"a store that cannot be written: the failed-backup notice",
         [](auto& t) {
             // A directory at the temporary name cannot be opened as a file for writing, and the
             // entry inside it keeps a plain remove from clearing it away.
             std::filesystem::create_directories(t.dir / "LH_GameData.json.tmp");
             std::filesystem::create_directories(t.dir / "LH_GameData.json.tmp" / "x");
         },
         Action::SaveGameData,
         {"loading on", "notice Ex6 / Ex9", "loading off"},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The order matters: the shared instances let go of the old fakes first, then the files,
        // fakes and store are renewed, and only then does SetUp connect the new ones. Emptying the
        // store also drops any session, which the "not signed in" case needs.
        TearDown();
        std::filesystem::remove_all(dir.Path());
        std::filesystem::create_directories(dir.Path());
        data = std::make_shared<FakeData>();
        ui = std::make_shared<FakeUi>();
        store.DeleteAll();
        SetUp();
        c.arrange(*this);
        const Answer answer = Request(c.action);
        EXPECT_FALSE(answer.ok);
        EXPECT_EQ(answer.calls, 1);
        EXPECT_EQ(ui->events, c.events);
        EXPECT_EQ(data->applied.empty(), !c.applied);
        EXPECT_EQ(data->date, "-");
        EXPECT_FALSE(ui->loading);
        // A notice may come without a close action, and calling an empty std::function throws.
        // Closing them all proves that no failure leads to a restart.
        for (const auto& close : ui->closers)
            if (close) close();
        EXPECT_EQ(std::count(ui->events.begin(), ui->events.end(), "restart"), 0);
    }
}

TEST_F(PlatformPlugInAndroidTest, ABackupOverADamagedSavedGameSetsItAsideAndWrites) {
    // The temporary stream is destroyed at the end of this statement, so the text is on disk
    // before the request runs. A restore would stop at such a file, whereas a backup may replace
    // it.
    std::ofstream(dir / "LH_GameData.json") << "{ half a file";
    const Answer saved = Request(Action::SaveGameData);
    EXPECT_TRUE(saved.ok) << saved.text;
    EXPECT_EQ(ui->events,
              (std::vector<std::string>{"loading on", "options", "notice Ex6 / Opt24", "loading off"}));
    EXPECT_EQ(CloudBlob::Decode(Plug::Instance().savedGames().Open("LH_GameData").data), data->json);
    std::ifstream damaged(dir / "LH_GameData.json.damaged");
    // The extra parentheses around the first iterator keep the line from being read as a function
    // declaration.
    std::string kept((std::istreambuf_iterator<char>(damaged)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept, "{ half a file") << "kept for a person to look at";
}

}  // namespace
