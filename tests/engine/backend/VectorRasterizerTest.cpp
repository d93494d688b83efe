// Gradient fills: every pixel takes the colour of the gradient at its centre, read back through the
// plain or sliced stretch of the sprite, on both axes.
#include "engine/backend/VectorRasterizer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>

#include "engine/render/Sprite.h"
#include "engine/render/VectorShape.h"

namespace {

using engine::Color;
using engine::GradientStop;
using engine::PaintKind;
using engine::RasterImage;
using engine::RasterRequest;
using engine::ShapeKind;
using engine::Sprite;
using engine::Vec2;
using engine::VectorShape;

// A 100 x 40 sprite wholly covered by one rectangle with the given paint; 10-unit side bands.
Sprite GradientPanel(PaintKind kind, Vec2 start, Vec2 end, float radius) {
    Sprite sprite;
    sprite.name = "panel";
    sprite.size = {100, 40};
    sprite.border = {10, 0, 10, 0};
    VectorShape rect;
    rect.kind = ShapeKind::Rect;
    rect.origin = {0, 0};
    rect.size = {100, 40};
    rect.fill.kind = kind;
    rect.fill.start = start;
    rect.fill.end = end;
    rect.fill.radius = radius;
    rect.fill.stops = {GradientStop{0.0f, Color{1, 0, 0, 1}}, GradientStop{0.5f, Color{0, 1, 0, 1}},
                       GradientStop{1.0f, Color{0, 0, 1, 1}}};
    sprite.shapes.push_back(rect);
    return sprite;
}

// The three-stop ramp red, green, blue at t.
Color Ramp(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    if (t <= 0.5f) return {1 - 2 * t, 2 * t, 0, 1};
    return {0, 2 - 2 * t, 2 * t - 1, 1};
}

float UnmapSliced(float u, float drawn) {
    if (u <= 10.0f) return u;
    if (u >= drawn - 10.0f) return 100.0f - (drawn - u);
    return 10.0f + (u - 10.0f) * 80.0f / (drawn - 20.0f);
}

struct GradientCase {
    std::string name;
    PaintKind kind;
    Vec2 start, end;
    float radius;
    bool sliced;
    Vec2 drawn;
    float ppu;
    // Gradient offset at a point in sprite units.
    std::function<float(Vec2)> offset;
};

TEST(VectorRasterizer, GradientPixelsMatchTheRampAtTheirCentres) {
    const GradientCase cases[] = {
        {"linear across, plain",
         PaintKind::Linear,
         {0, 0},
         {100, 0},
         0,
         false,
         {100, 40},
         2.0f,
         [](Vec2 p) { return p.x / 100.0f; }},
        {"linear across, sliced wide",
         PaintKind::Linear,
         {0, 0},
         {100, 0},
         0,
         true,
         {300, 40},
         1.0f,
         [](Vec2 p) { return p.x / 100.0f; }},
        {"linear down, sliced",
         PaintKind::Linear,
         {0, 40},
         {0, 0},
         0,
         true,
         {240, 40},
         1.5f,
         [](Vec2 p) { return (40.0f - p.y) / 40.0f; }},
        {"radial, sliced",
         PaintKind::Radial,
         {50, 20},
         {0, 0},
         45,
         true,
         {260, 40},
         1.0f,
         [](Vec2 p) { return std::hypot(p.x - 50.0f, p.y - 20.0f) / 45.0f; }},
    };
    engine::VectorRasterizer rasterizer;
    for (const GradientCase& c : cases) {
        SCOPED_TRACE(c.name);
        Sprite sprite = GradientPanel(c.kind, c.start, c.end, c.radius);
        RasterRequest request;
        request.drawn = c.drawn;
        request.sliced = c.sliced;
        request.pixelsPerUnit = {c.ppu, c.ppu};
        request.clipToRect = true;
        RasterImage image = rasterizer.Rasterize(sprite, request);
        ASSERT_EQ(image.width, static_cast<int>(std::lround(c.drawn.x * c.ppu)));
        ASSERT_EQ(image.height, static_cast<int>(std::lround(c.drawn.y * c.ppu)));
        int worst = 0;
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                float u = (static_cast<float>(x) + 0.5f) / c.ppu;
                float v = c.drawn.y - (static_cast<float>(y) + 0.5f) / c.ppu;
                Vec2 p{c.sliced ? UnmapSliced(u, c.drawn.x) : u * 100.0f / c.drawn.x, v * 40.0f / c.drawn.y};
                Color want = Ramp(c.offset(p));
                const std::uint8_t* px = &image.rgba[(static_cast<std::size_t>(y) * image.width + x) * 4];
                const float channels[4] = {want.r, want.g, want.b, want.a};
                for (int k = 0; k < 4; ++k)
                    worst = std::max(
                        worst, std::abs(int{px[k]} - static_cast<int>(std::lround(channels[k] * 255.0f))));
            }
        }
        EXPECT_LE(worst, 1);
    }
}

TEST(VectorRasterizer, HalfCoveredEdgeKeepsItsColourAndHalfItsAlpha) {
    // A solid rectangle ending half way through a pixel column: that column is half opaque, its colour
    // the fill's own (not darkened by the premultiplied sums), and the next column takes its colour at
    // zero alpha so filtering does not bleed black.
    Sprite sprite;
    sprite.size = {10, 4};
    VectorShape rect;
    rect.kind = ShapeKind::Rect;
    rect.origin = {0, 0};
    rect.size = {4.5f, 4};
    rect.fill.kind = PaintKind::Solid;
    rect.fill.color = {0.2f, 0.6f, 1.0f, 1.0f};
    sprite.shapes.push_back(rect);
    RasterRequest request;
    request.drawn = {10, 4};
    request.clipToRect = true;
    engine::VectorRasterizer rasterizer;
    RasterImage image = rasterizer.Rasterize(sprite, request);
    ASSERT_EQ(image.width, 10);
    const std::uint8_t* row = &image.rgba[static_cast<std::size_t>(image.width) * 4];
    EXPECT_EQ(row[3 * 4 + 3], 255);
    EXPECT_NEAR(row[4 * 4 + 3], 128, 1);
    for (int x : {3, 4, 5}) {
        EXPECT_NEAR(row[x * 4 + 0], 51, 1) << x;
        EXPECT_NEAR(row[x * 4 + 1], 153, 1) << x;
        EXPECT_EQ(row[x * 4 + 2], 255) << x;
    }
    EXPECT_EQ(row[5 * 4 + 3], 0);
}

}  // namespace
