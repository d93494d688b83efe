/*
 * Opens popups through the manager and checks what a player would see: which buttons are active,
 * what the labels say and which answer a tap sends. Nodes are looked up by name below the popup's
 * owner, so the names used here must match the popup's layout. Most checks read the node tree
 * right after opening, with no frame in between; the tap test goes the whole way through injected
 * input and frames.
 */
#include "shell/ui/NormalPopControl.h"

#include <gtest/gtest.h>

#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/shell/ui/UITestFixture.h"

namespace {

using engine::Node;

class NormalPopControlTest : public uitest::UIFixture {
  protected:
    static PopUpManager& pop() { return PopUpManager::Instance(); }
    // A name that is not found counts as not visible, like a node that is inactive itself or below
    // an inactive parent.
    static bool Visible(PopupControl& popup, const char* name) {
        Node* node = popup.Owner().FindDeep(name);
        return node && node->ActiveInHierarchy();
    }
    static std::string TextOf(PopupControl& popup, const char* path) {
        Node* node = popup.Owner().FindDeep(path);
        auto* text = node ? node->GetComponentInChildren<engine::Text>(true) : nullptr;
        return text ? text->GetText() : "<none>";
    }
};

TEST_F(NormalPopControlTest, ANoticeShowsOnlyOk) {
    PopupData data(PopupType::NOTICE, "Reward", "You got 300 coins");
    data.m_OkTextName = "Claim";
    PopupControl* popup = pop().addPopDialog(PopUpUI::NORMALPOP, std::move(data));
    ASSERT_NE(dynamic_cast<NormalPopControl*>(popup), nullptr);
    EXPECT_TRUE(Visible(*popup, "btn_OK"));
    EXPECT_FALSE(Visible(*popup, "btn_Yes"));
    EXPECT_FALSE(Visible(*popup, "btn_No"));
    EXPECT_EQ(TextOf(*popup, "btn_OK"), "Claim");
    EXPECT_EQ(TextOf(*popup, "TitleName"), "Reward");
    EXPECT_EQ(TextOf(*popup, "Info"), "You got 300 coins");
    // The static_cast relies on the dynamic_cast assertion above, which ends the test if the popup
    // is of another class.
    EXPECT_EQ(static_cast<NormalPopControl*>(popup)->BtnText.Get()->GetText(), "Claim");
}

TEST_F(NormalPopControlTest, AChoiceShowsOnlyYesAndNo) {
    PopupData data(PopupType::CHOICE, "Quit", "Leave the game?");
    data.m_YesTextName = "Leave";
    data.m_NoTextName = "Stay";
    PopupControl* popup = pop().addPopDialog(PopUpUI::NORMALPOP, std::move(data));
    EXPECT_FALSE(Visible(*popup, "btn_OK"));
    EXPECT_TRUE(Visible(*popup, "btn_Yes"));
    EXPECT_TRUE(Visible(*popup, "btn_No"));
    EXPECT_EQ(TextOf(*popup, "btn_Yes"), "Leave");
    EXPECT_EQ(TextOf(*popup, "btn_No"), "Stay");
}

TEST_F(NormalPopControlTest, LabelsNotGivenKeepTheLayoutsOwn) {
    // PopupData answers "NotNull" for a label that was not given; that marker must not reach the
    // buttons.
    PopupControl* popup = pop().addPopDialog(PopUpUI::BIGPOP, PopupData(PopupType::CHOICE, "t", "i"));
    EXPECT_EQ(TextOf(*popup, "btn_Yes"), "YES");
    EXPECT_EQ(TextOf(*popup, "btn_No"), "NO");
}

TEST_F(NormalPopControlTest, AnAlertShowsItsText) {
    PopupControl* popup = pop().addAlertPopDialog("Not enough jewels");
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->popupID(), PopUpUI::NORMALPOP);
    EXPECT_TRUE(Visible(*popup, "btn_OK"));
    EXPECT_EQ(TextOf(*popup, "Info"), "Not enough jewels");
    EXPECT_EQ(TextOf(*popup, "btn_OK"), "OK");
}

TEST_F(NormalPopControlTest, TappingTheButtonsAnswers) {
    struct Case {
        PopupType type;
        const char* button;
        PopResult result;
    };
    const Case cases[] = {
        {PopupType::NOTICE, "btn_OK", PopResult::OK},
        {PopupType::CHOICE, "btn_Yes", PopResult::YES},
        {PopupType::CHOICE, "btn_No", PopResult::NO},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        std::vector<PopResult> answers;
        PopupControl* popup = pop().addPopDialog(
            PopUpUI::NORMALPOP,
            PopupData(c.type, "t", "i", [&answers](PopResult r, std::any) { answers.push_back(r); }));
        Frames(10);  // the pop-in is over: the button is at full size
        Node* button = popup->Owner().FindDeep(c.button);
        // The rectangle is in the button's own space, so its centre is taken through
        // TransformPoint before the tap is injected there.
        engine::Vec2 middle = button->GetComponent<engine::RectTransform>()->GetRect().Center();
        engine::Vec3 centre = button->TransformPoint({middle.x, middle.y, 0});
        engine::Vec3 scale = button->LocalScale();
        engine::Input::Instance().InjectTap({centre.x, centre.y});
        // The tap is spread over two frames: the first brings the press, the second the release,
        // which answers and closes the popup.
        Frames(1);
        // Pressed: the press feedback grows the button.
        EXPECT_FLOAT_EQ(button->LocalScale().x, scale.x + 0.08f);
        Frames(1);
        EXPECT_EQ(answers, (std::vector<PopResult>{c.result}));
        EXPECT_EQ(pop().PopNum(), 0);
        Frames(1);
    }
}

}  // namespace
