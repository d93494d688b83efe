/*
 * Follows a single popup from opening to its answer. The button handlers and the device's back key
 * lead to the result delegate, which runs before the popup leaves the stack. The fixture's
 * delegate notes the answer, its parameter and the number of popups open at that moment, so the
 * tests can check the order of these steps too. Two further tests watch scales: that of the popup
 * during its pop-in and that of a pressed button.
 */
#include "shell/ui/PopupControl.h"

#include <gtest/gtest.h>

#include "data/DefineClass.h"
#include "tests/shell/ui/UITestFixture.h"

namespace {

class PopupControlTest : public uitest::UIFixture {
  protected:
    static PopUpManager& pop() { return PopUpManager::Instance(); }
    PopupControl* Open(PopupType type = PopupType::CHOICE) {
        return pop().addPopDialog(PopUpUI::NORMALPOP,
                                  PopupData(type, "t", "i", [this](PopResult r, std::any p) {
                                      answers.push_back(r);
                                      // An answer without parameter is noted as -1. The any_cast
                                      // throws if the parameter holds something other than an int.
                                      parameters.push_back(p.has_value() ? std::any_cast<int>(p) : -1);
                                      openInDelegate.push_back(pop().PopNum());
                                  }));
    }
    std::vector<PopResult> answers;
    std::vector<int> parameters;
    std::vector<int> openInDelegate;
};

TEST_F(PopupControlTest, TheBackKeyAnswersDisagree) {
    EXPECT_FALSE(pop().checkDeviceBackButton());
    PopupControl* popup = Open();
    ASSERT_NE(popup, nullptr);
    // Set after opening: the popup reads its data when it answers, and this value becomes the
    // delegate's parameter.
    popup->GetPopupData()->m_PopupObject = 42;
    EXPECT_TRUE(pop().checkDeviceBackButton());
    EXPECT_EQ(answers, (std::vector<PopResult>{PopResult::DISAGREE}));
    EXPECT_EQ(parameters, (std::vector<int>{42}));
    EXPECT_TRUE(popup->m_bBackKey);
    EXPECT_EQ(rec.sounds, (std::vector<eSound>{eSound::Common_button}));
    EXPECT_EQ(pop().PopNum(), 0);
    EXPECT_FALSE(pop().checkDeviceBackButton());
}

TEST_F(PopupControlTest, TheDelegateRunsWhileThePopupIsStillOpen) {
    PopupControl* popup = Open();
    popup->TouchYesButton();
    // A 1 means that the popup was still counted as open during the call; 0 would mean it had been
    // closed first.
    EXPECT_EQ(openInDelegate, (std::vector<int>{1}));
    EXPECT_EQ(pop().PopNum(), 0);
    EXPECT_EQ(popup->GetPopupData(), nullptr);
}

TEST_F(PopupControlTest, APopupAnswersOnlyOnce) {
    PopupControl* popup = Open();
    // Two fingers on Yes and No in the same frame.
    popup->TouchYesButton();
    popup->TouchNoButton();
    popup->TouchBackButton();
    EXPECT_EQ(answers, (std::vector<PopResult>{PopResult::YES}));
}

TEST_F(PopupControlTest, PopInIsASpringOverRealTime) {
    // A paused battle must not freeze the pop-in.
    engine::FrameClock::Instance().SetTimeScale(0.0f);
    PopupControl* popup = Open();
    engine::Node& node = popup->Owner();
    EXPECT_EQ(node.LocalScale(), engine::Vec3(0, 0, 1));
    EXPECT_EQ(node.LocalPosition(), DefineClass::POPUP_POSITION);
    EXPECT_TRUE(popup->IsPoppingIn());
    float largest = 0.0f;
    int frames = 0;
    // The limit ends the loop if the pop-in never finishes.
    while (popup->IsPoppingIn() && frames < 100) {
        Frames(1);
        ++frames;
        largest = std::max(largest, node.LocalScale().x);
    }
    // 0.3 s at 30 frames per second; the spring overshoots on the way.
    EXPECT_EQ(frames, 9);
    EXPECT_GT(largest, DefineClass::POPUP_SCALE);
    // Compared exactly, so the last step must land on the final scale and not merely near it.
    EXPECT_EQ(node.LocalScale(), engine::Vec3(DefineClass::POPUP_SCALE, DefineClass::POPUP_SCALE, 1));
}

TEST_F(PopupControlTest, PressFeedbackComesBackToTheStartingScale) {
    PopupControl* popup = Open();
    engine::Node* yes = popup->Owner().FindDeep("btn_Yes");
    engine::Vec3 before = yes->LocalScale();
    popup->TouchBtnDown(*yes);
    // The press adds 0.08 to whatever scale the button has, so the expected value is taken from
    // the scale before.
    EXPECT_FLOAT_EQ(yes->LocalScale().x, before.x + 0.08f);
    popup->TouchBtnUp(*yes);
    EXPECT_FLOAT_EQ(yes->LocalScale().x, before.x);
}

}  // namespace
