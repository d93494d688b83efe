#include "engine/render/Sprite.h"

#include <gtest/gtest.h>

namespace {

using engine::Sprite;
using engine::Vec2;

TEST(SpriteTest, PlainDrawingScalesEveryPoint) {
    Sprite sprite;
    sprite.size = {100, 50};
    sprite.border = {10, 10, 10, 10};
    EXPECT_EQ(sprite.MapPoint({50, 25}, {200, 100}, false), Vec2(100, 50));
    EXPECT_EQ(sprite.MapPoint({10, 10}, {200, 100}, false), Vec2(20, 20));
}

TEST(SpriteTest, SlicedDrawingKeepsTheBorderBands) {
    Sprite sprite;
    sprite.size = {100, 50};
    sprite.border = {10, 5, 20, 15};
    const Vec2 drawn{300, 80};
    struct Case {
        Vec2 in;
        Vec2 out;
    };
    const Case cases[] = {
        {{0, 0}, {0, 0}},       {{10, 5}, {10, 5}},     // inner corner of the lower left band
        {{100, 50}, {300, 80}}, {{80, 35}, {280, 65}},  // upper right band keeps its width
        {{45, 20}, {145, 35}},  {{5, 45}, {5, 75}},     // middle stretches, bands slide
    };
    for (const Case& c : cases) {
        Vec2 got = sprite.MapPoint(c.in, drawn, true);
        EXPECT_FLOAT_EQ(got.x, c.out.x) << c.in.x << "," << c.in.y;
        EXPECT_FLOAT_EQ(got.y, c.out.y) << c.in.x << "," << c.in.y;
    }
}

TEST(SpriteTest, SlicedDrawingSmallerThanTheBandsShrinksThem) {
    Sprite sprite;
    sprite.size = {40, 40};
    sprite.border = {10, 10, 10, 10};
    // 10 wide: both bands halve, the middle vanishes.
    EXPECT_FLOAT_EQ(sprite.MapPoint({10, 0}, {10, 40}, true).x, 5.0f);
    EXPECT_FLOAT_EQ(sprite.MapPoint({20, 0}, {10, 40}, true).x, 5.0f);
    EXPECT_FLOAT_EQ(sprite.MapPoint({40, 0}, {10, 40}, true).x, 10.0f);
    // Without a border, sliced drawing is plain scaling.
    Sprite plain;
    plain.size = {40, 40};
    EXPECT_FLOAT_EQ(plain.MapPoint({20, 20}, {80, 40}, true).x, 40.0f);
}

}  // namespace
