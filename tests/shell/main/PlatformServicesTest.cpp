// The options screen with the platform services plugged in as the start-up does: the backup and the
// restore go through the real plug-in, notices, loading overlay and restart.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "data/TableDataManager.h"
#include "progress/PlatformServices.h"
#include "services/CloudBlob.h"
#include "services/LocalGameCenter.h"
#include "services/LocalNotifications.h"
#include "services/LocalProfile.h"
#include "services/PlatformPlugInAndroid.h"
#include "services/SavedGames.h"
#include "services/ThirdPartyManager.h"
#include "shell/main/OptionUI.h"
#include "tests/shell/main/ShellScreensFixture.h"

namespace shelltest {
namespace {

class PlatformServicesTest : public ShellScreensTest {
  protected:
    void SetUp() override {
        ShellScreensTest::SetUp();
        ResetServices();
        engine::Platform::Instance().SetClock([] { return engine::DateTime{2027, 1, 1, 0, 45, 0}; });
        LoadShippedTables();
        // A new player's record, read as the title reads it.
        UserMain& user = UserMain::Instance();
        UserMain::writeFirstStartData(store, user.aesStorage());
        user.set_UnitData();
        user.set_SkillData();
        user.update_userData();
        OptionSettings::UsePlatformServices(eLanguage::en);
        PlatformPlugInAndroid::Instance().SetSavedGames(std::make_shared<SavedGames>(dir / "cloud"));
    }
    void TearDown() override {
        ResetServices();
        ShellScreensTest::TearDown();
        ResetServices();
        TableDataManager::releaseTableData();
    }
    static void ResetServices() { ResetPlatformServices(); }
    OptionUI& Open() { return OpenScreen<OptionUI>(eUI_InfoType::OPTIONUI); }
    // The options button, the Yes of its question, a frame; the popup then on top.
    PopupControl* Confirm(OptionUI& screen, const char* button) {
        Click(screen.Owner(), button);
        TopPopup()->TouchYesButton();
        Frames(1);
        return TopPopup();
    }
};

TEST_F(PlatformServicesTest, BackupAndRestoreFromTheOptionsScreen) {
    const TextData& texts = TextData::Instance();
    OptionUI& screen = Open();
    PopupControl* saved = Confirm(screen, "OnBtnBackup");
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->GetPopupData()->type(), PopupType::NOTICE);
    EXPECT_EQ(saved->GetPopupData()->m_sTitle, texts.ExText(6));
    EXPECT_EQ(saved->GetPopupData()->m_sInfoText, texts.OptionText(24));
    EXPECT_EQ(TextOf(*saved->Owner().FindDeep("btn_OK"), "Label"), texts.CommonUIText(1));
    EXPECT_FALSE(UIManager::Instance().IsLoadingShown());
    EXPECT_EQ(TextOf(screen.Owner(), "m_tSaveCloudDate"),
              TextData::Format(texts.OptionText(10), std::string("2027-01-01")))
        << "the options come in again with the backup's date";
    const SavedGames::Snapshot stored = PlatformPlugInAndroid::Instance().savedGames().Open("LH_GameData");
    ASSERT_TRUE(stored.exists);
    EXPECT_EQ(stored.metadata.description, "Saved game at 2027-01-01 00:45:00");
    EXPECT_NO_THROW(CloudBlob::Decode(stored.data));
    saved->TouchOkButton();
    Frames(1);
    EXPECT_TRUE(main->calls.empty());

    PopupControl* restored = Confirm(screen, "OnBtnRestore");
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->GetPopupData()->m_sTitle, texts.ExText(6));
    EXPECT_EQ(restored->GetPopupData()->m_sInfoText, texts.OptionText(21));
    EXPECT_TRUE(main->calls.empty()) << "the restart waits for the notice";
    restored->TouchOkButton();
    Frames(1);
    EXPECT_EQ(main->calls, std::vector<std::string>{"restartGame"});
}

TEST_F(PlatformServicesTest, ARestoreWithoutABackupSaysSoAndTheReminderSwitchGoesToTheService) {
    const TextData& texts = TextData::Instance();
    OptionUI& screen = Open();
    PopupControl* none = Confirm(screen, "OnBtnRestore");
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->GetPopupData()->m_sTitle, texts.OptionText(25));
    EXPECT_EQ(none->GetPopupData()->m_sInfoText, texts.OptionText(26));
    none->TouchOkButton();
    Frames(1);
    EXPECT_TRUE(main->calls.empty()) << "an empty saved game does not restart the game";

    ASSERT_TRUE(ThirdPartyManager::Instance().pushOn());
    Click(screen.Owner(), "OnBtnPush");
    EXPECT_FALSE(ThirdPartyManager::Instance().pushOn());
    EXPECT_EQ(store.GetInt(TextData::PushKey, -1), 0);
    EXPECT_FALSE(screen.SwitchShowsOn("OnBtnPush"));
}

}  // namespace
}  // namespace shelltest
