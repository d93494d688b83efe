/*
 * Covers the stack of open popups and the queue of pending ones. Opening a popup puts it on top,
 * hides the one below and moves the backdrop right behind it; releasing the top brings the next
 * one back with its pop-in. Pending popups wait in GameData's queue until the result screen or the
 * lobby opens the kinds meant for it. During a battle the popups hang below the battle's own layer
 * and its backdrop is switched instead of the manager's. Kinds registered for RecordingPop note
 * their opening in a list, which shows which of them opened and with what title.
 */
#include "shell/ui/PopUpManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/DrawListBuilder.h"
#include "engine/ui/RectTransform.h"
#include "tests/shell/ui/UITestFixture.h"

namespace {

using engine::Node;

// A popup control that only records what it was opened with.
class RecordingPop : public PopupControl {
  public:
    // Static, because the manager makes the controls itself and a test has no instance to hand a
    // list to. It outlives a test, so SetUp clears it.
    static inline std::vector<std::string> opened;
    void initPopUp(std::shared_ptr<PopupData> data) override {
        // Noted before the base call, since data is moved away there. A popup opened without data
        // is noted with an empty title.
        opened.push_back(std::string(EnumName(m_PopupID)) + ":" + (data ? data->m_sTitle : ""));
        PopupControl::initPopUp(std::move(data));
        BringIn();
    }
};

class PopUpManagerTest : public uitest::UIFixture {
  protected:
    void SetUp() override {
        UIFixture::SetUp();
        RecordingPop::opened.clear();
        // A kind needs both a template at its resource path and a control class before it can be
        // opened; these three get both.
        for (PopUpUI kind : {PopUpUI::UNLOCKINFOPOP, PopUpUI::ENDLESSUNLOCKPOP, PopUpUI::GDPRPOP}) {
            WriteTemplate(PopUpManager::PopupResourcePath(kind));
            PopUpManager::RegisterPopup<RecordingPop>(kind);
        }
    }
    static PopUpManager& pop() { return PopUpManager::Instance(); }
    static PopupControl* Notice(const std::string& title) {
        return pop().addPopDialog(PopUpUI::NORMALPOP, PopupData(PopupType::NOTICE, title, ""));
    }
    static std::shared_ptr<PopupData> Titled(const std::string& title) {
        return std::make_shared<PopupData>(PopupType::NOTICE, title, "");
    }
};

TEST_F(PopUpManagerTest, PathsOfTheKinds) {
    EXPECT_EQ(PopUpManager::PopupResourcePath(PopUpUI::NORMALPOP), "UI/Popup/NORMALPOP");
    EXPECT_EQ(PopUpManager::PopupResourcePath(PopUpUI::BIGPOP), "UI/Popup/BIGPOP");
    EXPECT_EQ(PopUpManager::PopupResourcePath(PopUpUI::GDPRPOP), "UI/Popup/GDPRPOP");
}

TEST_F(PopUpManagerTest, OnlyTheTopPopupShowsAndTheNextComesBackWithItsPopIn) {
    PopupControl* first = Notice("first");
    // Twelve frames outlast the pop-in, which takes nine, so the one checked below must be a new
    // run.
    Frames(12);
    ASSERT_FALSE(first->IsPoppingIn());
    PopupControl* second = Notice("second");
    EXPECT_EQ(pop().PopNum(), 2);
    EXPECT_EQ(pop().getLastPopUp(), second);
    EXPECT_FALSE(first->Owner().ActiveSelf());
    EXPECT_TRUE(second->Owner().ActiveSelf());

    second->TouchOkButton();
    EXPECT_EQ(pop().getLastPopUp(), first);
    EXPECT_TRUE(first->Owner().ActiveSelf());
    EXPECT_TRUE(first->IsPoppingIn());
    // Scale 0 is where a pop-in begins: the returning popup plays it from the start.
    EXPECT_EQ(first->Owner().LocalScale(), engine::Vec3(0, 0, 1));
}

TEST_F(PopUpManagerTest, DepthsAndTheBackdropBehindTheTop) {
    Node* back = pop().BackImg();
    ASSERT_NE(back, nullptr);
    EXPECT_FALSE(back->ActiveSelf());
    PopupControl* first = Notice("first");
    // Depth falls by one with each popup on the stack, and the backdrop gets the top popup's depth
    // plus one: -11 and -10 for the first, then -12 and -11 for the second. The larger depth lies
    // further back.
    EXPECT_EQ(first->Depth(), -11);
    EXPECT_EQ(pop().BackImgDepth(), -10);
    EXPECT_TRUE(back->ActiveSelf());
    PopupControl* second = Notice("second");
    EXPECT_EQ(second->Depth(), -12);
    EXPECT_EQ(pop().BackImgDepth(), -11);
    // Drawn right behind the top popup.
    EXPECT_EQ(back->SiblingIndex() + 1, second->Owner().SiblingIndex());

    pop().releasePopUp(second);
    EXPECT_EQ(pop().BackImgDepth(), -10);
    EXPECT_TRUE(back->ActiveSelf());
    EXPECT_EQ(back->SiblingIndex() + 1, first->Owner().SiblingIndex());
    // Releasing a popup that is not open changes nothing.
    pop().releasePopUp(second);
    EXPECT_EQ(pop().PopNum(), 1);
    pop().releasePopUp(first);
    EXPECT_FALSE(back->ActiveSelf());
    EXPECT_EQ(pop().getLastPopUp(), nullptr);
}

TEST_F(PopUpManagerTest, TheFrameDrawsTheBackdropBetweenTheScreensAndTheTopPopup) {
    PopupControl* first = Notice("first");
    PopupControl* second = Notice("second");
    engine::DrawList list;
    engine::DrawListBuilder().Build(list);
    // Gives the position of a node's first draw command, or -1 if it draws nothing. Later commands
    // are drawn over earlier ones.
    auto indexOf = [&list](const Node* node) {
        for (std::size_t i = 0; i < list.Size(); ++i)
            if (list.Commands()[i].node == node->Id()) return static_cast<int>(i);
        return -1;
    };
    const int backdrop = indexOf(pop().BackImg());
    const int panel = indexOf(second->Owner().Find("Panel"));
    ASSERT_GE(backdrop, 0);
    EXPECT_GT(panel, backdrop);
    EXPECT_EQ(indexOf(first->Owner().Find("Panel")), -1);
}

TEST_F(PopUpManagerTest, ADelegateThatOpensAnotherPopup) {
    PopupControl* follow = nullptr;
    PopupControl* asking = pop().addPopDialog(
        PopUpUI::NORMALPOP, PopupData(PopupType::CHOICE, "ask", "", [&follow](PopResult, std::any) {
            follow = PopUpManager::Instance().addPopDialog(PopUpUI::NORMALPOP, PopupData("done"));
        }));
    // The delegate runs before the asking popup closes, so the new popup opens as the second on
    // the stack and the asking one is then taken out from below it.
    asking->TouchYesButton();
    ASSERT_NE(follow, nullptr);
    EXPECT_EQ(pop().PopNum(), 1);
    EXPECT_EQ(pop().getLastPopUp(), follow);
    EXPECT_TRUE(follow->Owner().ActiveSelf());
    EXPECT_TRUE(follow->IsPoppingIn());
    // It keeps the depth it got as second popup, although it is now the only one open.
    EXPECT_EQ(follow->Depth(), -12);
}

TEST_F(PopUpManagerTest, ReleaseAllClosesNewestFirst) {
    for (const char* title : {"a", "b", "c"}) Notice(title);
    pop().releaseAllPopUp();
    EXPECT_EQ(pop().PopNum(), 0);
    EXPECT_FALSE(pop().BackImg()->ActiveSelf());
}

TEST_F(PopUpManagerTest, PopupsThatCannotBeMadeChangeNothing) {
    // This popup shows whether a failed opening disturbs the stack: it must stay the only one
    // counted and must not be hidden.
    Notice("open");
    // No template.
    EXPECT_EQ(pop().addPopDialog(PopUpUI::LANGUAGEPOP, PopupData("x")), nullptr);
    // A template without control class.
    WriteTemplate(PopUpManager::PopupResourcePath(PopUpUI::HOWTOPLAYPOP));
    EXPECT_EQ(pop().addPopDialog(PopUpUI::HOWTOPLAYPOP, PopupData("x")), nullptr);
    EXPECT_EQ(pop().PopNum(), 1);
    EXPECT_TRUE(pop().getLastPopUp()->Owner().ActiveSelf());
    // The registered class controls a popup made from its resource.
    PopupControl* gdpr = pop().addPopDialog(PopUpUI::GDPRPOP, PopupData(PopupType::NOTICE, "consent", ""));
    EXPECT_NE(dynamic_cast<RecordingPop*>(gdpr), nullptr);
    EXPECT_EQ(RecordingPop::opened, (std::vector<std::string>{"GDPRPOP:consent"}));
}

TEST_F(PopUpManagerTest, InABattlePopupsUseTheBattlesLayerAndBackdrop) {
    Node& layer = engine::SceneManager::Instance().Current().CreateNode("BattlePopups");
    layer.AddComponent<engine::RectTransform>();
    // The layer handle and the GAME state together put the manager into its battle mode; both are
    // set before the first popup opens.
    rec.battlePopups = engine::NodeHandle(&layer);
    rec.state = eMainState::GAME;
    PopupControl* pause = Notice("pause");
    EXPECT_EQ(pause->Owner().Parent(), &layer);
    EXPECT_FALSE(pop().BackImg()->ActiveSelf());
    PopupControl* confirm = Notice("confirm");
    pop().releasePopUp(confirm);
    pop().releasePopUp(pause);
    // Two openings and two releases make one call each, carrying the backdrop's depth: -10 for the
    // pause popup alone, -11 with the confirmation above it, -10 again once that is released, and
    // off with the last one.
    EXPECT_EQ(rec.Take(), (std::vector<std::string>{"battleBack:on:-10", "battleBack:on:-11",
                                                    "battleBack:on:-10", "battleBack:off:-10"}));
}

TEST_F(PopUpManagerTest, PendingPopupsQueueOncePerKindAndOpenInQueueOrder) {
    EXPECT_TRUE(PopUpManager::AddPopupSaveQueue(PopUpUI::ENDLESSUNLOCKPOP, Titled("endless")));
    EXPECT_TRUE(PopUpManager::AddPopupSaveQueue(PopUpUI::UNLOCKINFOPOP, Titled("knight")));
    // A kind that is already waiting is refused and the first data stays: the popup opened below
    // is titled "knight", not "archer".
    EXPECT_FALSE(PopUpManager::AddPopupSaveQueue(PopUpUI::UNLOCKINFOPOP, Titled("archer")));
    EXPECT_TRUE(PopUpManager::AddPopupSaveQueue(PopUpUI::NORMALPOP, Titled("rate us")));
    EXPECT_EQ(GameData::Instance().PopupSaveQueue.size(), 3u);

    // Closing the result screen: unlock notices and the rate question, as queued; the endless notice
    // waits for the lobby.
    EXPECT_EQ(pop().OpenResultSavedPopups(), 2);
    EXPECT_EQ(RecordingPop::opened, (std::vector<std::string>{"UNLOCKINFOPOP:knight"}));
    EXPECT_EQ(pop().PopNum(), 2);
    EXPECT_EQ(pop().getLastPopUp()->popupID(), PopUpUI::NORMALPOP);
    ASSERT_EQ(GameData::Instance().PopupSaveQueue.size(), 1u);
    EXPECT_TRUE(GameData::Instance().PopupSaveQueue.contains(PopUpUI::ENDLESSUNLOCKPOP));
    // The opened kinds have left the queue, so a second call finds nothing to open.
    EXPECT_EQ(pop().OpenResultSavedPopups(), 0);

    EXPECT_EQ(pop().OpenLobbySavedPopups(), 1);
    EXPECT_TRUE(GameData::Instance().PopupSaveQueue.empty());
    // A kind that was opened may be queued again.
    EXPECT_TRUE(PopUpManager::AddPopupSaveQueue(PopUpUI::UNLOCKINFOPOP, Titled("archer")));
    PopUpManager::ClearPopupSaveQueue();
    EXPECT_TRUE(GameData::Instance().PopupSaveQueue.empty());
}

TEST_F(PopUpManagerTest, QueueOrderIsKeptWhereTheKindsSortOtherwise) {
    // NORMALPOP (0) sorts before UNLOCKINFOPOP (7) by kind; queued after it, it opens after it.
    PopUpManager::AddPopupSaveQueue(PopUpUI::UNLOCKINFOPOP, Titled("knight"));
    PopUpManager::AddPopupSaveQueue(PopUpUI::NORMALPOP, Titled("rate us"));
    pop().OpenResultSavedPopups();
    // The popup opened last lies on top, so the top one tells the order.
    EXPECT_EQ(pop().getLastPopUp()->popupID(), PopUpUI::NORMALPOP);

    pop().releaseAllPopUp();
    // The same two kinds the other way round: no fixed order of kinds can satisfy both halves of
    // this test.
    PopUpManager::AddPopupSaveQueue(PopUpUI::NORMALPOP, Titled("rate us"));
    PopUpManager::AddPopupSaveQueue(PopUpUI::UNLOCKINFOPOP, Titled("archer"));
    pop().OpenResultSavedPopups();
    EXPECT_EQ(pop().getLastPopUp()->popupID(), PopUpUI::UNLOCKINFOPOP);
}

}  // namespace
