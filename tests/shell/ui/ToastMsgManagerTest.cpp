/*
 * Drives the two toast managers, which share a base class and hold five reusable lines each, and
 * checks where they stand, how toasts stack and how a line fades and becomes free again. A new
 * toast takes a free line, or the highest one when none is free, and pushes the others up. Tests
 * move time on with Frames, so positions and colours can be read between exact steps.
 */
#include "shell/ui/ToastMsgManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "shell/ui/ToastMsgManager2.h"
#include "tests/shell/ui/UITestFixture.h"

namespace {

using engine::Node;

class ToastMsgManagerTest : public uitest::UIFixture {
  protected:
    static toastMsg& Line(ToastMsgManagerBase& manager, int i) {
        return *manager.listPanelToastMsg[static_cast<std::size_t>(i)].Get();
    }
    static std::string TextOf(toastMsg& line) { return line.textMsg.Get()->GetText(); }
};

TEST_F(ToastMsgManagerTest, EachManagerPlacesItselfForTheLobbyOrTheBattle) {
    struct Case {
        bool second;
        bool hasMain;
        eMainState state;
        float y;
    };
    // The first manager stands at -144 in GAME and 240 higher, at 96, in MENU and TITLE; the
    // second stands at 0 in GAME and 192 in MENU. Without a main state both stand as in GAME.
    const Case cases[] = {
        {false, true, eMainState::MENU, -144.0f + 240.0f},
        {false, true, eMainState::TITLE, -144.0f + 240.0f},
        {false, true, eMainState::GAME, -144.0f},
        {false, false, eMainState::MENU, -144.0f},
        {true, true, eMainState::MENU, 192.0f},
        {true, true, eMainState::GAME, 0.0f},
        {true, false, eMainState::MENU, 0.0f},
    };
    Node* layer = UIManager::Instance().ToastLayer();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.second) + " " + std::string(EnumName(c.state)) + " " +
                     std::to_string(c.hasMain));
        // State and main state are set before the component is added, because its position is read
        // right after with no frame in between.
        rec.state = c.state;
        UIHooks::Instance().mainState = c.hasMain ? std::make_shared<uitest::MainState>(rec) : nullptr;
        Node& node = layer->CreateChild("manager");
        ToastMsgManagerBase& manager =
            c.second ? static_cast<ToastMsgManagerBase&>(node.AddComponent<ToastMsgManager2>())
                     : node.AddComponent<ToastMsgManager>();
        EXPECT_FLOAT_EQ(node.LocalPosition().y, c.y);
        ASSERT_EQ(manager.listPanelToastMsg.size(), 5u);
        for (int i = 0; i < 5; ++i) {
            EXPECT_FALSE(Line(manager, i).Owner().ActiveSelf());
            EXPECT_TRUE(Line(manager, i).isUseAble);
            EXPECT_EQ(Line(manager, i).Owner().LocalPosition(), engine::Vec3::Zero());
        }
    }
}

TEST_F(ToastMsgManagerTest, FiveBusyLinesStackAndASixthTakesOverTheHighest) {
    ToastMsgManager2& manager = ToastMsgManager2::Instance();
    // No frame runs in this test, so no line is freed and the sixth toast finds none idle.
    for (int i = 1; i <= 5; ++i) manager.ShowToastMsg(false, "toast " + std::to_string(i), 10.0f);
    for (int i = 0; i < 5; ++i) {
        EXPECT_FALSE(Line(manager, i).isUseAble);
        // Each new toast enters at 0 and lifts the earlier ones by 48, so the first of five ends
        // at 192.
        EXPECT_FLOAT_EQ(Line(manager, i).PosY(), 48.0f * static_cast<float>(4 - i));
    }
    manager.ShowToastMsg(true, "toast 6", 10.0f);
    EXPECT_EQ(TextOf(Line(manager, 0)), "toast 6");
    EXPECT_FLOAT_EQ(Line(manager, 0).PosY(), 0.0f);
    for (int i = 1; i < 5; ++i) EXPECT_FLOAT_EQ(Line(manager, i).PosY(), 48.0f * static_cast<float>(5 - i));
    // The next one takes over the oldest remaining line, "toast 2".
    manager.ShowToastMsg(false, "toast 7", 10.0f);
    EXPECT_EQ(TextOf(Line(manager, 1)), "toast 7");
    EXPECT_FLOAT_EQ(Line(manager, 1).PosY(), 0.0f);
}

TEST_F(ToastMsgManagerTest, WarningsAreRedOthersWhite) {
    ToastMsgManager2& manager = ToastMsgManager2::Instance();
    manager.ShowToastMsg(true, "Not enough energy", 1.0f);
    manager.ShowToastMsg(false, "Saved", 1.0f);
    EXPECT_EQ(Line(manager, 0).textMsg.Get()->GetColor(), engine::Color(1, 0, 0, 1));
    EXPECT_EQ(Line(manager, 1).textMsg.Get()->GetColor(), engine::Color(1, 1, 1, 1));
    EXPECT_TRUE(Line(manager, 0).Owner().ActiveSelf());
    // Still whole while its time runs.
    Frames(20);
    EXPECT_TRUE(Line(manager, 0).isShow);
    EXPECT_FLOAT_EQ(Line(manager, 0).textMsg.Get()->GetColor().a, 1.0f);
}

TEST_F(ToastMsgManagerTest, TheFadeTakesFiftyFrames) {
    ToastMsgManager2& manager = ToastMsgManager2::Instance();
    toastMsg& line = Line(manager, 0);
    // Kept because the fade scales this colour's own alpha, which must be back in place at the
    // end.
    const engine::Color background = line.imgBg.Get()->GetColor();
    // No show time: the fade starts with the next frame.
    manager.ShowToastMsg(true, "gone soon", 0.0f);
    Frames(25);
    EXPECT_TRUE(line.Owner().ActiveSelf());
    // Each step takes 0.02, and after 25 frames 24 steps show: 1 - 0.48 = 0.52.
    EXPECT_NEAR(line.textMsg.Get()->GetColor().a, 1.0f - 24 * 0.02f, 1e-4f);
    EXPECT_NEAR(line.imgBg.Get()->GetColor().a, background.a * (1.0f - 24 * 0.02f), 1e-4f);
    EXPECT_EQ(line.textMsg.Get()->GetColor().r, 1.0f);
    // This makes 49 frames, one short of the end.
    Frames(24);
    EXPECT_TRUE(line.Owner().ActiveSelf());
    EXPECT_FALSE(line.isUseAble);
    Frames(1);
    EXPECT_FALSE(line.Owner().ActiveSelf());
    EXPECT_TRUE(line.isUseAble);
    // Hiding the line also restores both colours, so the next toast does not start faded.
    EXPECT_EQ(line.imgBg.Get()->GetColor(), background);
    EXPECT_EQ(line.textMsg.Get()->GetColor(), engine::Color(1, 0, 0, 1));
    EXPECT_EQ(line.PosY(), 0.0f);
    // Idle again: the next toast takes it.
    manager.ShowToastMsg(false, "next", 1.0f);
    EXPECT_EQ(TextOf(line), "next");
}

TEST_F(ToastMsgManagerTest, TheAccessorsFindOrMakeOneManagerEach) {
    ToastMsgManager& battle = ToastMsgManager::Instance();
    ToastMsgManager2& lobby = ToastMsgManager2::Instance();
    // The two pointer types are compared through their common base.
    EXPECT_NE(static_cast<ToastMsgManagerBase*>(&battle), static_cast<ToastMsgManagerBase*>(&lobby));
    ToastMsgManager::ResetForTests();
    ToastMsgManager2::ResetForTests();
    // ResetForTests makes the accessor forget its manager but leaves the manager in the scene,
    // where it is found again at the same address.
    EXPECT_EQ(&ToastMsgManager::Instance(), &battle);
    EXPECT_EQ(&ToastMsgManager2::Instance(), &lobby);
    // The lines are under the shared toast layer, which draws over the popups.
    EXPECT_EQ(lobby.Owner().Parent(), UIManager::Instance().ToastLayer());
}

}  // namespace
