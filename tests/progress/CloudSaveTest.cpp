/*
 * Takes a played record through the cloud backup and back, using a local saved-games directory and
 * a fake UI that logs its events. Backup encodes the player's record into the "LH_GameData" slot,
 * and Restore reads the slot and writes the record to the store, where a restarted UserMain picks
 * it up. The tests compare both the stored keys and the record in memory, so a refused blob must
 * leave the two untouched. The platform services are process-wide singletons, which is why they
 * are reset around each test.
 */
#include "progress/CloudSave.h"

#include <gtest/gtest.h>

#include <memory>

#include "data/GameData.h"
#include "engine/core/FrameClock.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/scene/SceneManager.h"
#include "progress/PlatformServices.h"
#include "progress/SaveDataError.h"
#include "progress/UserMain.h"
#include "services/AdManager.h"
#include "services/CloudBlob.h"
#include "services/GameService.h"
#include "services/LocalGameCenter.h"
#include "services/LocalNotifications.h"
#include "services/LocalProfile.h"
#include "services/PlatformPlugInAndroid.h"
#include "services/ThirdPartyManager.h"
#include "tests/common/TempDir.h"
#include "tests/progress/ProgressFixture.h"
#include "tests/services/FakeCloudUi.h"

namespace {

using lhtest::Json;
using Plug = PlatformPlugInAndroid;

class CloudSaveTest : public lhtest::ProgressTest {
  protected:
    void SetUp() override {
        ProgressTest::SetUp();
        // The resets come before the UI and the saved games are set, since these have to land on
        // the new plug-in instance.
        Plug::ResetForTests();
        LocalProfile::ResetForTests();
        Plug::Instance().SetUi(ui);
        Plug::Instance().SetSavedGames(std::make_shared<SavedGames>(dir.Path()));
    }
    void TearDown() override {
        // The scene manager and the services are taken down before the base fixture, while the
        // store and the player they may still use exist.
        engine::SceneManager::ResetForTests();
        PlatformServices::Release();
        ThirdPartyManager::ResetForTests();
        LocalGameCenter::ResetForTests();
        LocalNotifications::ResetForTests();
        Plug::ResetForTests();
        LocalProfile::ResetForTests();
        ProgressTest::TearDown();
    }
    UserMain& User() { return UserMain::Instance(); }
    // A player some way into the game: coins and jewels, two units, stars, a party and a skill.
    void Play() {
        StartUp();
        // These calls add to the balances. The coins have to be there before the PEASANT's level
        // is bought.
        User().updateUserGoods(ePointType::COIN, 5000);
        User().updateUserGoods(ePointType::JEWEL, 300);
        ASSERT_TRUE(User().buyUnitLevel(eUnitName::PEASANT));
        User().updateDicUserUnit(UnitData(eUnitName::GUARD, 3, UnitData::Slots{}));
        User().addPartyUnit(eUnitName::GUARD);
        User().set_StageStarNum(eDungeonType::NORMAL, 4161, 3);
        User().set_StageClear(eDungeonType::NORMAL, 4161);
        CloudSave::Install();
        // Signed in before anything is compared: the session is kept in the same store.
        LocalProfile::Instance().SignIn();
    }
    void Commit(const std::string& blob) {
        SavedGames& games = Plug::Instance().savedGames();
        // Puts any text straight into the slot, past the checks that Backup makes, so that Restore
        // can be given blobs the game would not write.
        games.Commit(games.Open("LH_GameData"), blob, SavedGames::BackupMetadata(now));
    }
    bool Restore() {
        // Starts as false, so a callback that never runs counts as a failed restore. The result is
        // read on return, which needs the callback to run within the call.
        bool result = false;
        CloudSave::Restore([&](bool ok) { result = ok; });
        return result;
    }

    lhtest::TempDir dir{"lanehold-cloud-save"};
    // Hides the base fixture's member of the same name: plain `ui` is the cloud UI here, and the
    // player's UI needs the qualified name.
    std::shared_ptr<lhtest::FakeUi> ui = std::make_shared<lhtest::FakeUi>();
};

TEST_F(CloudSaveTest, BackupThenRestoreReproducesTheRecordKeyForKey) {
    Play();
    // Taken after the sign-in and before the backup; the store has to match this state again after
    // the restore and restart.
    const auto storedAtBackup = lhtest::StoreContents(store);
    bool saved = false;
    CloudSave::Backup([&](bool ok) { saved = ok; });
    ASSERT_TRUE(saved) << ::testing::PrintToString(ui->events);
    EXPECT_EQ(GameData::Instance().SaveCloudDate, "2024-03-10");
    const Json backedUp = CloudSave::DecodeSnapshot(Plug::Instance().savedGames().Open("LH_GameData").data);
    EXPECT_EQ(backedUp["SaveCloudDate"], "2024-03-10");
    // Fixes the number of top-level entries, so one added to or dropped from the backup is noticed
    // here.
    EXPECT_EQ(backedUp.size(), 8u);

    // The player goes on after the backup; the restore brings the record back as it was backed up.
    ASSERT_TRUE(User().buyUnitLevel(eUnitName::PEASANT));
    // A bought level and a star on a second stage make the live record differ from the backup;
    // otherwise a restore that did nothing would pass.
    User().set_StageStarNum(eDungeonType::NORMAL, 4162, 1);
    ui->events.clear();
    ASSERT_TRUE(Restore()) << ::testing::PrintToString(ui->events);
    EXPECT_EQ(ui->events, (std::vector<std::string>{"loading on", "notice Ex6 / Opt21", "loading off"}));

    // The restart reads everything from storage.
    UserMain::releasePlayerData();
    // The release dropped the old player together with its UI, so the new one is given the base
    // fixture's UI before it starts up.
    UserMain::Instance().setUi(&this->ProgressTest::ui);
    StartUp();
    EXPECT_EQ(lhtest::StoreContents(store), storedAtBackup);
    Json again = User().get_AllGameData();
    EXPECT_EQ(again, backedUp);
}

TEST_F(CloudSaveTest, TheSaveToolsDictionaryIsTheGamesOwn) {
    Play();
    const Aes128Storage aes(store, lhtest::ProgressKeys());
    // The snapshot built from the stored keys alone must equal the one built from the loaded
    // player, or the tool and the game would write different backups.
    EXPECT_EQ(CloudSave::SnapshotFromStore(store, aes, now), User().get_AllGameData());
    // A store without a player must throw instead of yielding an empty backup that could later
    // replace a real record.
    engine::MemoryKeyValueStore empty;
    const Aes128Storage none(empty, lhtest::ProgressKeys());
    EXPECT_THROW(CloudSave::SnapshotFromStore(empty, none, now), SaveDataError);
}

TEST_F(CloudSaveTest, ABadBlobChangesNothingAndSaysWhy) {
    Play();
    const Json good = User().get_AllGameData();
    struct Case {
        const char* what;
        std::string blob;
        const char* reason;
    };
    // Each broken copy changes one field of a good record, so the reason given can be traced to
    // that field.
    Json badUnits = good;
    badUnits["UnitList"] = Json::object();
    Json badLevel = good;
    // The shape stays right and the value is wrong: this case covers the range check, not the type
    // check.
    badLevel["UnitList"][0]["UnitLv"] = 99;
    Json badParty = good;
    badParty["PartyUnitList"] = "PEASANT";
    Json badGoods = good;
    badGoods["UserGoods"] = Json::array();
    const std::vector<Case> cases = {
        {"not Base64", "@@@@", "not Base64"},
        {"not the game's name", CloudBlob::Encode(good.dump(), "OTHER"), "LH_GameData:"},
        {"not JSON", CloudBlob::Encode("{\"UnitList\":"), "not JSON"},
        {"not an object", CloudBlob::Encode("[1,2]"), "not a JSON object"},
        {"a unit list that is an object", CloudSave::EncodeSnapshot(badUnits), "UnitList"},
        {"a level out of range", CloudSave::EncodeSnapshot(badLevel), "UnitList"},
        {"a party that is not a list", CloudSave::EncodeSnapshot(badParty), "PartyUnitList"},
        {"goods that are not an object", CloudSave::EncodeSnapshot(badGoods), "UserGoods"},
    };
    // One baseline serves all cases, so a blob that leaked even a single key would fail in its own
    // pass of the loop.
    const auto stored = lhtest::StoreContents(store);
    const Json record = User().get_AllGameData();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            // The direct call shows the exact reason in the exception. The same blob then goes
            // through Restore, where the player sees one general notice whatever the reason.
            CloudSave::ApplyBlob(c.blob);
            // Records the failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << "applied";
        } catch (const std::exception& e) {
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
        }
        ui->events.clear();
        Commit(c.blob);
        EXPECT_FALSE(Restore());
        EXPECT_EQ(ui->events,
                  (std::vector<std::string>{"loading on", "notice Opt25 / Opt26", "loading off"}));
        EXPECT_EQ(lhtest::StoreContents(store), stored);
        EXPECT_EQ(User().get_AllGameData(), record);
    }
}

TEST_F(CloudSaveTest, ARestoredPartyOfMoreThanSixNamesKeepsTheFirstSix) {
    Play();
    Json snapshot = User().get_AllGameData();
    snapshot["PartyUnitList"] =
        Json::parse(R"(["GUARD","PEASANT","NONE","NONE","NONE","GUARD","ARCHER","PEASANT"])");
    CloudSave::ApplyBlob(CloudSave::EncodeSnapshot(snapshot));
    // The cut is made by position: the three NONE places and the second GUARD stay, while ARCHER
    // and the last PEASANT, places seven and eight, are dropped.
    EXPECT_EQ(store.GetString("PartyUnitList"), R"(["GUARD","PEASANT","NONE","NONE","NONE","GUARD"])");
}

TEST_F(CloudSaveTest, ThePlatformServicesTakeTheRulesReportsAndRunWithTheFrames) {
    StartUp();
    PlatformServices::Install(eLanguage::en);
    EXPECT_TRUE(ThirdPartyManager::Created());
    // The rules report through GameService; it has to be the very object that owns the queue, or
    // their reports would be lost.
    EXPECT_EQ(&GameService::Instance(), &ThirdPartyManager::Instance());
    EXPECT_EQ(store.GetInt("PushKey"), 1);
    ASSERT_NE(AdManager::Instance(), nullptr) << "the adverts start with the services";

    // Signed out: the achievement waits in the stored queue, the best score is dropped.
    GameService::Instance().sendAchievementCom(GameService::ClearNormalWorld1);
    User().set_BestScore(eDungeonType::NORMAL, 420);
    // The queue is kept in the store, so an achievement earned while signed out is not lost if the
    // game ends before the sign-in.
    EXPECT_EQ(store.GetString(ThirdPartyManager::SaveArcID), R"(["ClearNormalWorld1"])");

    // Signed in, the frames carry the queue to the service.
    LocalProfile::Instance().SignIn();
    User().set_BestScore(eDungeonType::NORMAL, 777);
    // Delivery happens in the scene manager's step, so nothing is sent until some frames have run.
    engine::HeadlessDriver(30).Run(3, [] { engine::SceneManager::Instance().Step(); });
    EXPECT_EQ(store.GetString(ThirdPartyManager::SendArcID), R"(["ClearNormalWorld1"])");
    // A single entry of 777 shows that the 420 scored while signed out was dropped and not sent
    // later.
    ASSERT_EQ(LocalGameCenter::Instance().Board(GameService::EndlessNormal).size(), 1u);
    EXPECT_EQ(LocalGameCenter::Instance().Board(GameService::EndlessNormal)[0].score, 777);
    EXPECT_EQ(LocalGameCenter::Instance().Unlocked().count("ClearNormalWorld1"), 1u);
}

TEST_F(CloudSaveTest, ABackupARestoreWouldRefuseIsNotWrittenAndKeepsTheDate) {
    // A record attached but never read holds no valid levels.
    UserMain::Instance().attachStore(store, lhtest::ProgressKeys());
    CloudSave::Install();
    LocalProfile::Instance().SignIn();
    // An older date that a successful backup would replace, so the check below can tell whether
    // the refusal left it alone.
    GameData::Instance().SaveCloudDate = "2024-01-05";
    // Starts as true, so the false below can only come from the callback.
    bool saved = true;
    CloudSave::Backup([&](bool ok) { saved = ok; });
    EXPECT_FALSE(saved);
    EXPECT_EQ(ui->events, (std::vector<std::string>{"loading on", "notice Ex6 / Ex9", "loading off"}));
    EXPECT_EQ(GameData::Instance().SaveCloudDate, "2024-01-05");
    // The record is checked before anything is committed: the slot must not exist at all, not
    // merely hold an old or empty blob.
    EXPECT_FALSE(Plug::Instance().savedGames().Open("LH_GameData").exists);
}

}  // namespace
