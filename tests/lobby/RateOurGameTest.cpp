/*
 * Drives the rate-the-game question from the stage progress that triggers it to what each answer
 * leaves behind. A test loads a player, lets checkRateOurGame put the question in the saved popup
 * queue, opens it as the result screen would, presses a button, then reads the stored answer and
 * the opened links. Later launches are imitated by resetting the process-wide flags and loading
 * the record again. The last test uses the same fixture for the popup shown when a purchase cannot
 * be paid.
 */
#include "lobby/RateOurGame.h"

#include <gtest/gtest.h>

#include "data/DefineClass.h"
#include "engine/platform/Platform.h"
#include "lobby/LobbyProgressUi.h"
#include "tests/lobby/EntryResultFixture.h"

namespace entrytest {
namespace {

class RateOurGameTest : public EntryResultTest {
  protected:
    void SetUp() override {
        EntryResultTest::SetUp();
        // The platform keeps the list of opened links, so it is reset here and in TearDown;
        // otherwise a link opened by one test would still be listed in the next.
        engine::Platform::ResetForTests();
    }
    void TearDown() override {
        engine::Platform::ResetForTests();
        EntryResultTest::TearDown();
    }
    // Only the given stage gets a star and no earlier one; with 0 the star table stays empty,
    // which stands for a player who has cleared nothing.
    void Progress(int normalStage) {
        Json stars = Json::object();
        if (normalStage > 0) stars[std::to_string(normalStage)] = 1;
        Player({{"units", Json::array({{{"name", "PEASANT"}, {"level", 1}}})}, {"stars", stars}});
    }
    // Opens what the result screen's OK would open and answers the question.
    void AnswerQueued(PopResult answer) {
        ASSERT_EQ(PopUpManager::Instance().OpenResultSavedPopups(), 1);
        PopupControl* popup = PopUpManager::Instance().getLastPopUp();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->GetPopupData()->m_sTitle, "Enjoying Lanehold?");
        if (answer == PopResult::YES)
            popup->TouchYesButton();
        else if (answer == PopResult::NO)
            popup->TouchNoButton();
        else
            popup->TouchBackButton();
    }
    // A new run of the game: the process-wide flags start again and the run is counted.
    void NewRun() {
        // The reset has to come first: while the flags are still set, another record load in the
        // same process does not raise the run count.
        RateOurGame::ResetForTests();
        LobbyModule::OnRecordLoaded();
    }
};

TEST_F(RateOurGameTest, AskedFromTheReviewStageOnOncePerRun) {
    struct Case {
        int stage;
        bool asked;
    };
    // The limit is inclusive: one index below it stays silent and the limit itself asks.
    for (const Case& c : {Case{0, false}, Case{DefineClass::SHOW_REVIEW_STAGE_IDX - 1, false},
                          Case{DefineClass::SHOW_REVIEW_STAGE_IDX, true}, Case{4230, true}}) {
        SCOPED_TRACE(c.stage);
        RateOurGame::ResetForTests();
        GameData::Instance().PopupSaveQueue.clear();
        Progress(c.stage);
        EXPECT_EQ(RateOurGame::checkRateOurGame(), c.asked);
        EXPECT_EQ(GameData::Instance().PopupSaveQueue.count(PopUpUI::NORMALPOP), c.asked ? 1u : 0u);
        // Not twice in one run, even once the first was answered or is still waiting.
        EXPECT_FALSE(RateOurGame::checkRateOurGame());
    }
}

TEST_F(RateOurGameTest, RateOpensTheProjectPageAndIsNeverAskedAgain) {
    Progress(4170);
    ASSERT_TRUE(RateOurGame::checkRateOurGame());
    AnswerQueued(PopResult::YES);
    EXPECT_EQ(Store().GetInt(RateOurGame::kRateKey), RateOurGame::kRated);
    EXPECT_EQ(engine::Platform::Instance().OpenedUrls(),
              std::vector<std::string>{"https://lanehold.example.org/"});
    for (int run = 0; run < 6; ++run) {
        NewRun();
        EXPECT_FALSE(RateOurGame::checkRateOurGame()) << run;
    }
}

TEST_F(RateOurGameTest, LaterAsksAgainThreeRunsOn) {
    // DISAGREE reaches the last branch of AnswerQueued, so this covers leaving with the back
    // button as well as pressing No.
    for (PopResult answer : {PopResult::NO, PopResult::DISAGREE}) {
        SCOPED_TRACE(EnumName(answer));
        RateOurGame::ResetForTests();
        GameData::Instance().PopupSaveQueue.clear();
        Progress(4170);
        const std::int64_t run = Store().GetInt(RateOurGame::kRunAppCountKey);
        EXPECT_EQ(run, 1);
        ASSERT_TRUE(RateOurGame::checkRateOurGame());
        AnswerQueued(answer);
        // Later is stored as the number of the run it was given in, which is what the waiting time
        // is measured from.
        EXPECT_EQ(Store().GetInt(RateOurGame::kRateKey), run);
        EXPECT_TRUE(engine::Platform::Instance().OpenedUrls().empty());
        // With an interval of 3 and an answer in run 1, runs 2 and 3 stay silent and run 4 asks.
        for (int later = 1; later < RateOurGame::kRunsBetweenAsks; ++later) {
            NewRun();
            EXPECT_FALSE(RateOurGame::checkRateOurGame()) << later;
        }
        NewRun();
        EXPECT_EQ(Store().GetInt(RateOurGame::kRunAppCountKey), run + RateOurGame::kRunsBetweenAsks);
        EXPECT_TRUE(RateOurGame::checkRateOurGame());
    }
}

TEST_F(RateOurGameTest, ARestartInTheSameProcessIsNotANewRun) {
    Progress(0);
    EXPECT_EQ(Store().GetInt(RateOurGame::kRunAppCountKey), 1);
    // No NewRun here: the flags stay set, so two more loads leave the count at 1.
    LobbyModule::OnRecordLoaded();
    LobbyModule::OnRecordLoaded();
    EXPECT_EQ(Store().GetInt(RateOurGame::kRunAppCountKey), 1);
}

TEST_F(RateOurGameTest, AMissingLinkSettingIsReportedAndNothingOpens) {
    std::filesystem::remove(dir / "Settings" / "Links.json");
    EXPECT_EQ(RateOurGame::ProjectPageUrl(), "");
    // Now the setting exists but holds a file link; the answer is still accepted, yet no page is
    // opened.
    WriteTemplate("Settings/Links", R"({"projectPage": "file:///etc/passwd"})");
    Progress(4170);
    ASSERT_TRUE(RateOurGame::checkRateOurGame());
    AnswerQueued(PopResult::YES);
    EXPECT_TRUE(engine::Platform::Instance().OpenedUrls().empty());
}

// The record's refusals reach the player: a purchase or a continue without the currency opens the
// not-enough popup, offering the coin and jewel shop on the right tab.
TEST_F(RateOurGameTest, NotEnoughCurrencyShowsWhyAndOffersTheShop) {
    struct Case {
        ePointType type;
        const char* title;
        const char* yes;
        eCashShopType tab;
    };
    for (const Case& c :
         {Case{ePointType::JEWEL, "Not Enough Jewels", "Jewel Shop", eCashShopType::JEWELSHOP},
          Case{ePointType::COIN, "Not Enough Coins", "Coin Shop", eCashShopType::COINSHOP}}) {
        SCOPED_TRACE(c.title);
        Progress(0);
        EXPECT_EQ(UserMain::Instance().ui(), &LobbyProgressUi::Instance());
        rec.sounds.clear();
        EXPECT_FALSE(UserMain::Instance().checkPlayerPoint(c.type, 1000000));
        ASSERT_EQ(PopUpManager::Instance().PopNum(), 1);
        PopupControl* popup = PopUpManager::Instance().getLastPopUp();
        EXPECT_EQ(popup->GetPopupData()->m_sTitle, c.title);
        EXPECT_EQ(popup->GetPopupData()->YesTextName(), c.yes);
        EXPECT_EQ(rec.sounds, std::vector<eSound>{eSound::Common_button_cannot});
        // Set to -1 first, so that a tab left by the previous case cannot satisfy the check below.
        GameData::Instance().CashShopType = -1;
        popup->TouchYesButton();
        EXPECT_EQ(GameData::Instance().CashShopType, EnumToInt(c.tab));
        EXPECT_EQ(PopUpManager::Instance().PopNum(), 0);
    }
}

}  // namespace
}  // namespace entrytest
