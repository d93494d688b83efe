#include "engine/input/Input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::Input;
using engine::Touch;
using engine::TouchPhase;
using engine::Vec2;

class InputTest : public ::testing::Test {
  protected:
    void SetUp() override { Input::ResetForTests(); }
    void TearDown() override { Input::ResetForTests(); }

    static Input& in() { return Input::Instance(); }

    // "id:Phase" for every finger of the frame, after BeginFrame.
    static std::string Frame() {
        in().BeginFrame();
        std::string out;
        for (const Touch& t : in().Touches()) {
            static const char* names[] = {"Began", "Moved", "Stationary", "Ended", "Canceled"};
            if (!out.empty()) out += ' ';
            out += std::to_string(t.fingerId) + ":" + names[static_cast<int>(t.phase)];
        }
        return out;
    }
};

TEST_F(InputTest, APressAndReleaseInOneFrameAreSeenInTwoFrames) {
    in().InjectTap({10, 20});
    EXPECT_EQ(in().PendingCount(), 2u);
    EXPECT_EQ(Frame(), "0:Began");
    EXPECT_TRUE(in().GetMouseButtonDown(0));
    EXPECT_TRUE(in().GetMouseButton(0));
    EXPECT_TRUE(in().FindTouch(0)->fromMouse);
    EXPECT_EQ(Frame(), "0:Ended");
    EXPECT_TRUE(in().GetMouseButtonUp(0));
    EXPECT_FALSE(in().GetMouseButton(0));
    EXPECT_EQ(Frame(), "");
    EXPECT_FALSE(in().GetMouseButtonUp(0));
    EXPECT_EQ(in().PendingCount(), 0u);
}

TEST_F(InputTest, PhasesAndDeltasOfSeveralFingers) {
    in().InjectTouchDown(1, {100, 100});
    in().InjectTouchDown(2, {300, 100});
    EXPECT_EQ(Frame(), "1:Began 2:Began");
    EXPECT_EQ(in().GetTouch(0).deltaPosition, Vec2(0, 0));

    // Two moves in one frame add up; an untouched finger is stationary.
    in().InjectTouchMove(1, {110, 95});
    in().InjectTouchMove(1, {130, 90});
    EXPECT_EQ(Frame(), "1:Moved 2:Stationary");
    EXPECT_EQ(in().FindTouch(1)->deltaPosition, Vec2(30, -10));
    EXPECT_EQ(in().FindTouch(1)->position, Vec2(130, 90));

    in().InjectTouchCancel(2);
    in().InjectTouchUp(1, {140, 90});
    EXPECT_EQ(Frame(), "1:Ended 2:Canceled");
    EXPECT_EQ(in().FindTouch(1)->deltaPosition, Vec2(10, 0));
    EXPECT_EQ(Frame(), "");
}

TEST_F(InputTest, AWaitingEventHoldsBackLaterEventsOfOtherFingers) {
    // Finger 1 goes down and up; finger 2 goes down after finger 1's release, so it must not be seen
    // before that release.
    in().InjectTouchDown(1, {0, 0});
    in().InjectTouchUp(1, {0, 0});
    in().InjectTouchDown(2, {5, 5});
    EXPECT_EQ(Frame(), "1:Began");
    EXPECT_EQ(Frame(), "1:Ended 2:Began");
}

TEST_F(InputTest, MouseMovesWithoutButtonMoveOnlyThePointer) {
    in().InjectMouseMove({50, 60});
    EXPECT_EQ(Frame(), "");
    EXPECT_EQ(in().MousePosition(), Vec2(50, 60));
    in().InjectMouseDown({50, 60});
    in().InjectMouseMove({70, 60});
    // The press is seen where it happened, the move one frame later.
    EXPECT_EQ(Frame(), "0:Began");
    EXPECT_EQ(in().FindTouch(0)->position, Vec2(50, 60));
    EXPECT_EQ(in().MousePosition(), Vec2(50, 60));
    EXPECT_EQ(Frame(), "0:Moved");
    EXPECT_EQ(in().FindTouch(0)->deltaPosition, Vec2(20, 0));
    // Stray events for fingers that are not down change nothing.
    in().InjectTouchUp(7, {1, 1});
    in().InjectTouchMove(8, {1, 1});
    EXPECT_EQ(Frame(), "0:Stationary");
}

TEST_F(InputTest, BackKeyAndWheelLastOneFrame) {
    in().InjectBackKey();
    in().InjectBackKey();
    in().InjectWheel({0, 1});
    in().InjectWheel({0, 2});
    Frame();
    EXPECT_TRUE(in().BackKeyDown());
    // The second press waits, and holds back the wheel events queued after it.
    EXPECT_EQ(in().MouseScrollDelta(), Vec2(0, 0));
    Frame();
    EXPECT_TRUE(in().BackKeyDown());
    EXPECT_EQ(in().MouseScrollDelta(), Vec2(0, 3));
    Frame();
    EXPECT_FALSE(in().BackKeyDown());
    EXPECT_EQ(in().MouseScrollDelta(), Vec2(0, 0));
}

TEST_F(InputTest, KeyPressesLastOneFrameAndARepeatWaits) {
    in().InjectKeyDown('q');
    in().InjectKeyDown('1');
    in().InjectKeyDown('q');
    Frame();
    EXPECT_TRUE(in().GetKeyDown('q'));
    EXPECT_TRUE(in().GetKeyDown('1'));
    EXPECT_FALSE(in().GetKeyDown('w'));
    Frame();
    EXPECT_TRUE(in().GetKeyDown('q'));
    EXPECT_FALSE(in().GetKeyDown('1'));
    Frame();
    EXPECT_FALSE(in().GetKeyDown('q'));
}

}  // namespace
