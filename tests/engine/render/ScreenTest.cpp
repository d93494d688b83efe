/*
 * Checks the screen singleton, which holds a pixel size and a separate canvas height, and its
 * refusal of unusable values. The fixture restores the defaults after each test.
 */
#include "engine/render/Screen.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using engine::Screen;

class ScreenTest : public ::testing::Test {
  protected:
    void TearDown() override { Screen::ResetForTests(); }
};

TEST_F(ScreenTest, DefaultsAndChanges) {
    Screen& screen = Screen::Instance();
    EXPECT_EQ(screen.Width(), 1024);
    EXPECT_EQ(screen.Height(), 640);
    EXPECT_FLOAT_EQ(screen.CanvasHeight(), 640.0f);
    EXPECT_FLOAT_EQ(screen.Aspect(), 1.6f);

    screen.SetSize(2340, 1080);
    EXPECT_EQ(screen.Width(), 2340);
    screen.SetCanvasHeight(720.0f);
    EXPECT_FLOAT_EQ(screen.CanvasHeight(), 720.0f);
}

TEST_F(ScreenTest, DegenerateValuesAreIgnored) {
    Screen& screen = Screen::Instance();
    // One bad dimension refuses the whole call, so the valid 480 and 800 are not taken either.
    screen.SetSize(0, 480);
    screen.SetSize(800, -1);
    EXPECT_EQ(screen.Width(), 1024);
    EXPECT_EQ(screen.Height(), 640);
    screen.SetCanvasHeight(0.0f);
    // NaN compares false with everything, so a plain "<= 0" check would let it through.
    screen.SetCanvasHeight(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(screen.CanvasHeight(), 640.0f);
}

}  // namespace
