/*
 * Checks how a canvas is scaled to the window, first through a live node and then through the bare
 * formula. Window size and match value give a scale factor, the canvas layout divides the window
 * by it, and the node's transform multiplies it back to window pixels. The screen and the scene
 * are shared by the process, so the fixture resets both after each test.
 */
#include "engine/ui/CanvasScaler.h"

#include <gtest/gtest.h>

#include "engine/render/Screen.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace {

using engine::Canvas;
using engine::CanvasScaler;
using engine::Screen;

class CanvasScalerTest : public ::testing::Test {
  protected:
    void TearDown() override {
        engine::SceneManager::ResetForTests();
        Screen::ResetForTests();
    }
};

TEST_F(CanvasScalerTest, ScaleAndCanvasSizeForCommonScreens) {
    struct Case {
        int width;
        int height;
        float match;
        float scale;
        float canvasWidth;
        float canvasHeight;
    };
    // The game's match is 0.8 from an aspect of 1.6 up, else 0.
    const Case cases[] = {
        {1024, 640, 0.8f, 1.0f, 1024.0f, 640.0f},
        {1920, 1080, 0.8f, 1.7234365f, 1114.0532f, 626.65495f},
        {2340, 1080, 0.8f, 1.7929914f, 1305.0816f, 602.34533f},
        {1024, 768, 0.0f, 1.0f, 1024.0f, 768.0f},
    };
    // One canvas serves all the cases, so a scale or size left over from the previous window would
    // show up as a failure.
    auto& node = engine::SceneManager::Instance().Current().CreateNode("UIRoot");
    auto& canvas = node.AddComponent<Canvas>();
    auto& scaler = node.AddComponent<CanvasScaler>();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        Screen::Instance().SetSize(c.width, c.height);
        scaler.SetMatchWidthOrHeight(c.match);
        // For 1920 x 1080 the ratios to 1024 x 640 are 1.875 and 1.6875; weighted 0.2 to 0.8 on a
        // logarithmic scale they give about 1.7234.
        EXPECT_NEAR(scaler.ScaleFactor(), c.scale, 1e-5f);
        // Size and match have to be set before the layout runs, and Size is read after it: 1920 /
        // 1.7234 is about 1114.05.
        canvas.UpdateLayout();
        EXPECT_NEAR(canvas.Size().x, c.canvasWidth, 1e-2f);
        EXPECT_NEAR(canvas.Size().y, c.canvasHeight, 1e-2f);
        // The canvas covers the window: its corners are the window's corners.
        engine::Rect rect = node.GetComponent<engine::RectTransform>()->GetRect();
        engine::Vec3 lowerLeft = node.TransformPoint({rect.x, rect.y, 0});
        engine::Vec3 upperRight = node.TransformPoint({rect.xMax(), rect.yMax(), 0});
        EXPECT_NEAR(lowerLeft.x, 0.0f, 1e-2f);
        EXPECT_NEAR(lowerLeft.y, 0.0f, 1e-2f);
        EXPECT_NEAR(upperRight.x, static_cast<float>(c.width), 1e-2f);
        EXPECT_NEAR(upperRight.y, static_cast<float>(c.height), 1e-2f);
    }
}

TEST_F(CanvasScalerTest, MatchFollowsWidthOrHeight) {
    // Twice the reference width, same height: match 0 doubles, match 1 keeps 1, halfway is the square
    // root of 2 (the weighting is logarithmic).
    const engine::Vec2 screen{2048, 640};
    EXPECT_FLOAT_EQ(CanvasScaler::ComputeScaleFactor(screen, {1024, 640}, 0.0f), 2.0f);
    EXPECT_FLOAT_EQ(CanvasScaler::ComputeScaleFactor(screen, {1024, 640}, 1.0f), 1.0f);
    // The ratios are 2 and 1, so the exponent is 0.5 * 1 + 0.5 * 0 and the result 2^0.5. A plain
    // average would give 1.5.
    EXPECT_NEAR(CanvasScaler::ComputeScaleFactor(screen, {1024, 640}, 0.5f), 1.4142135f, 1e-6f);
}

}  // namespace
