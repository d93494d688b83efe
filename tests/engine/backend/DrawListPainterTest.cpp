#include "engine/backend/sdl/DrawListPainter.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/backend/Camera.h"
#include "engine/backend/CameraRegistry.h"
#include "engine/backend/sdl/FontLibrary.h"
#include "engine/render/DrawList.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/DrawListBuilder.h"

namespace engine {
namespace {

constexpr int kSize = 512;
// The camera shows world x and y from -1 to 1, 256 pixels a unit.
constexpr float kHalfHeight = 1.0f;
// The sprite reaches far past the window's edge, as the field's ground does below the screen: that is
// where the software renderer's textured triangles went wrong.
constexpr float kLength = 12.0f;

// A half-unit square of red, then blue for the rest of the sprite's own x.
std::shared_ptr<Sprite> RedThenBlue() {
    auto sprite = std::make_shared<Sprite>();
    sprite->name = "RedThenBlue";
    sprite->size = {kLength, 0.5f};
    sprite->pivot = {0, 0};
    for (int i = 0; i < 2; ++i) {
        VectorShape square;
        square.kind = ShapeKind::Rect;
        square.origin = {i == 0 ? 0.0f : 0.5f, 0};
        square.size = {i == 0 ? 0.5f : kLength - 0.5f, 0.5f};
        square.fill.kind = PaintKind::Solid;
        square.fill.color = i == 0 ? Color{1, 0, 0, 1} : Color{0, 0, 1, 1};
        sprite->shapes.push_back(square);
    }
    return sprite;
}

struct Pixel {
    int r, g, b;
};

class DrawListPainterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SceneManager::ResetForTests();
        CameraRegistry::ResetForTests();
        Screen::Instance().SetSize(kSize, kSize);
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(surface_, nullptr) << SDL_GetError();
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        ASSERT_NE(renderer_, nullptr) << SDL_GetError();
        Node& camera = SceneManager::Instance().Current().CreateNode("Camera");
        camera.SetLocalPosition({0, 0, -10});
        auto& c = camera.AddComponent<Camera>();
        c.SetOrthographicSize(kHalfHeight);
        c.SetBackgroundColor({0, 0, 0, 1});
    }
    void TearDown() override {
        SceneManager::ResetForTests();
        CameraRegistry::ResetForTests();
        Screen::ResetForTests();
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (surface_) SDL_FreeSurface(surface_);
    }

    void Paint() {
        DrawListBuilder builder;
        DrawList list;
        builder.Build(list);
        FontLibrary fonts;
        DrawListPainter painter(renderer_, fonts);
        painter.Paint(list);
        SDL_RenderPresent(renderer_);
    }
    // The pixel at world point (x, y).
    Pixel At(float x, float y) const {
        const int px = static_cast<int>((x + kHalfHeight) * kSize / (2 * kHalfHeight));
        const int row = static_cast<int>((kHalfHeight - y) * kSize / (2 * kHalfHeight));
        const auto* p = static_cast<const Uint8*>(surface_->pixels) + row * surface_->pitch + px * 4;
        return {p[0], p[1], p[2]};
    }
    static bool Red(Pixel p) { return p.r > 200 && p.g < 40 && p.b < 40; }
    static bool Blue(Pixel p) { return p.b > 200 && p.r < 40 && p.g < 40; }

    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

struct TurnCase {
    float degrees;
    SpriteRenderer::DrawMode mode;
    // World centres of the red and the blue square after the turn, and the step to the next tile.
    float redX, redY, blueX, blueY;
    float stepX, stepY;
};

class DrawListPainterTurnTest : public DrawListPainterTest, public ::testing::WithParamInterface<TurnCase> {};

// A sprite turned a quarter keeps its picture the right way round on the software renderer: each
// square lands whole where the turn puts it.
TEST_P(DrawListPainterTurnTest, AQuarterTurnPutsEachPartWhereTheTurnSays) {
    const TurnCase& c = GetParam();
    Node& node = SceneManager::Instance().Current().CreateNode("Tile");
    node.SetLocalEulerAngles({0, 0, c.degrees});
    if (c.mode == SpriteRenderer::DrawMode::Tiled)
        node.SetLocalPosition({c.degrees < 0 ? -1.0f : 1.0f, 0, 0});
    auto& renderer = node.AddComponent<SpriteRenderer>();
    renderer.SetSprite(RedThenBlue());
    renderer.SetDrawMode(c.mode);
    // Tiled: three tiles along the sprite's own y (the field's length for the ground).
    const int tiles = c.mode == SpriteRenderer::DrawMode::Tiled ? 3 : 1;
    renderer.SetSize({kLength, 0.5f * static_cast<float>(tiles)});
    Paint();
    for (int t = 0; t < tiles; ++t)
        for (float dx : {-0.15f, 0.0f, 0.15f})
            for (float dy : {-0.15f, 0.0f, 0.15f}) {
                const float rx = c.redX + c.stepX * t + dx, ry = c.redY + c.stepY * t + dy;
                const float bx = c.blueX + c.stepX * t + dx, by = c.blueY + c.stepY * t + dy;
                EXPECT_TRUE(Red(At(rx, ry))) << "tile " << t << ": red at " << rx << ", " << ry;
                EXPECT_TRUE(Blue(At(bx, by))) << "tile " << t << ": blue at " << bx << ", " << by;
            }
}

INSTANTIATE_TEST_SUITE_P(
    Turns, DrawListPainterTurnTest,
    ::testing::Values(TurnCase{0, SpriteRenderer::DrawMode::Simple, 0.25f, 0.25f, 0.75f, 0.25f, 0, 0},
                      TurnCase{-90, SpriteRenderer::DrawMode::Simple, 0.25f, -0.25f, 0.25f, -0.75f, 0, 0},
                      TurnCase{-90, SpriteRenderer::DrawMode::Tiled, -0.75f, -0.25f, -0.75f, -0.75f, 0.5f, 0},
                      TurnCase{90, SpriteRenderer::DrawMode::Tiled, 0.75f, 0.25f, 0.75f, 0.75f, -0.5f, 0},
                      TurnCase{90, SpriteRenderer::DrawMode::Simple, -0.25f, 0.25f, -0.25f, 0.75f, 0, 0}));

// Mirrored and turned: own x still runs down the screen, own y to the left.
TEST_F(DrawListPainterTest, AFlippedQuarterTurnIsMirrored) {
    Node& node = SceneManager::Instance().Current().CreateNode("Tile");
    node.SetLocalEulerAngles({0, 0, -90});
    node.SetLocalScale({1, -1, 1});
    auto& renderer = node.AddComponent<SpriteRenderer>();
    renderer.SetSprite(RedThenBlue());
    renderer.SetDrawMode(SpriteRenderer::DrawMode::Tiled);
    renderer.SetSize({kLength, 0.5f});
    Paint();
    EXPECT_TRUE(Red(At(-0.25f, -0.25f)));
    EXPECT_TRUE(Blue(At(-0.25f, -0.75f)));
}

std::shared_ptr<Sprite> Square(const char* name, Color color) {
    auto sprite = std::make_shared<Sprite>();
    sprite->name = name;
    sprite->size = {1, 1};
    sprite->pivot = {0.5f, 0.5f};
    VectorShape square;
    square.kind = ShapeKind::Rect;
    square.size = {1, 1};
    square.fill.kind = PaintKind::Solid;
    square.fill.color = color;
    sprite->shapes.push_back(square);
    return sprite;
}

// A slightly turned sprite is drawn as textured triangles; whatever its size and angle the rounding of
// its texture coordinates must not make the renderer refuse the draw (a walker's torso once vanished at
// one size of the lobby's window).
TEST_F(DrawListPainterTest, ATurnedSpriteIsDrawnAtEverySizeAndAngle) {
    // Shaped like a soldier's torso: an outline, so its picture reaches a little past its own rectangle.
    auto sprite = std::make_shared<Sprite>();
    sprite->name = "Torso";
    sprite->size = {0.8f, 0.92f};
    sprite->pivot = {0.5f, 0.3478f};
    VectorShape body;
    body.kind = ShapeKind::Rect;
    body.origin = {0.05f, 0.05f};
    body.size = {0.7f, 0.82f};
    body.fill.kind = PaintKind::Solid;
    body.fill.color = {1, 0, 0, 1};
    body.strokeWidth = 0.025f;
    body.stroke.kind = PaintKind::Solid;
    body.stroke.color = {1, 0, 0, 1};
    sprite->shapes.push_back(body);
    Node& node = SceneManager::Instance().Current().CreateNode("Turned");
    node.AddComponent<SpriteRenderer>().SetSprite(sprite);
    int missing = 0, tried = 0;
    for (float degrees = 0.5f; degrees < 30.0f; degrees += 1.25f) {
        for (float scale = 0.2f; scale < 0.9f; scale += 0.0137f) {
            node.SetLocalEulerAngles({0, 0, degrees});
            node.SetLocalScale({-scale, scale, 1});
            SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
            SDL_RenderClear(renderer_);
            Paint();
            ++tried;
            if (!Red(At(0, 0.1f * scale))) {
                ++missing;
                ADD_FAILURE() << "not drawn at " << degrees << " degrees, scale " << scale;
            }
        }
    }
    EXPECT_EQ(missing, 0) << "of " << tried;
}

// The still background is taken from the kept picture once it has settled, and every frame looks
// exactly as a painter that starts afresh paints it, through a moving sprite, a background that
// changes colour and a camera that moves.
TEST_F(DrawListPainterTest, TheKeptStillPictureLooksLikeAFreshPainting) {
    Scene& scene = SceneManager::Instance().Current();
    Node& far = scene.CreateNode("Far");
    far.SetLocalScale({1.8f, 1.8f, 1});
    auto& farSprite = far.AddComponent<SpriteRenderer>();
    farSprite.SetSprite(Square("Far", {0.2f, 0.4f, 0.8f, 1}));
    Node& ground = scene.CreateNode("Ground");
    ground.SetLocalPosition({0, -0.6f, 0});
    ground.SetLocalScale({1.8f, 0.6f, 1});
    auto& groundSprite = ground.AddComponent<SpriteRenderer>();
    groundSprite.SetSprite(Square("Ground", {0.5f, 0.4f, 0.2f, 0.7f}));
    Node& mover = scene.CreateNode("Mover");
    mover.SetLocalScale({0.3f, 0.3f, 1});
    mover.AddComponent<SpriteRenderer>().SetSprite(Square("Mover", {1, 0.9f, 0.1f, 0.6f}));

    FontLibrary fonts;
    DrawListPainter kept(renderer_, fonts);
    DrawListBuilder builder;
    DrawList list;
    std::vector<Uint8> expected;
    auto frame = [&](int i) {
        builder.Build(list);
        {
            DrawListPainter fresh(renderer_, fonts);
            fresh.Paint(list);
        }
        expected.assign(static_cast<const Uint8*>(surface_->pixels),
                        static_cast<const Uint8*>(surface_->pixels) + surface_->pitch * surface_->h);
        // Garbage first, so a step the kept painter leaves out shows.
        SDL_SetRenderDrawColor(renderer_, 255, 0, 255, 255);
        SDL_RenderClear(renderer_);
        kept.Paint(list);
        SDL_RenderPresent(renderer_);
        const auto* pixels = static_cast<const Uint8*>(surface_->pixels);
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), pixels)) << "frame " << i;
    };
    std::size_t mostStill = 0;
    for (int i = 0; i < 12; ++i) {
        mover.SetLocalPosition({-0.5f + 0.08f * static_cast<float>(i), 0.1f, 0});
        frame(i);
        mostStill = std::max(mostStill, kept.LastStats().still);
    }
    // The camera's clear and the two background squares.
    EXPECT_EQ(mostStill, 3u);
    EXPECT_EQ(kept.LastStats().still, 3u);

    groundSprite.SetColor({0.9f, 0.1f, 0.1f, 0.7f});
    frame(12);
    EXPECT_EQ(kept.LastStats().still, 0u);
    for (int i = 13; i < 24; ++i) frame(i);
    EXPECT_EQ(kept.LastStats().still, 4u) << "the mover stands still now";

    CameraRegistry::Instance().Sorted().front()->Owner().SetLocalPosition({0.2f, 0, -10});
    frame(24);
    EXPECT_EQ(kept.LastStats().still, 0u);
}

// The field's ground: a tile deeper than the screen, turned a quarter and tiled along the field, seen
// through a wide window. Its shade depends only on the depth, so every row of the picture must keep one
// colour from one tile to the next.
TEST(DrawListPainterGroundTest, TurnedTilesKeepEachRowOneColour) {
    SceneManager::ResetForTests();
    CameraRegistry::ResetForTests();
    constexpr int kWidth = 1920, kHeight = 1080;
    Screen::Instance().SetSize(kWidth, kHeight);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(surface, nullptr);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(renderer, nullptr);
    {
        Node& cameraNode = SceneManager::Instance().Current().CreateNode("Camera");
        cameraNode.SetLocalPosition({7.86f, 3.6f, -500});
        cameraNode.AddComponent<Camera>().SetOrthographicSize(3.86f);

        auto sprite = std::make_shared<Sprite>();
        sprite->name = "Ground";
        sprite->size = {10.24f, 5.12f};
        sprite->pivot = {0, 0};
        VectorShape band;
        band.kind = ShapeKind::Rect;
        band.size = sprite->size;
        band.fill.kind = PaintKind::Linear;
        band.fill.start = {0, 0};
        band.fill.end = {10.24f, 0};
        band.fill.stops = {{0, Color{0.9f, 0.8f, 0.5f, 1}}, {1, Color{0.1f, 0.05f, 0.0f, 1}}};
        sprite->shapes.push_back(band);
        Node& ground = SceneManager::Instance().Current().CreateNode("Ground");
        ground.SetLocalPosition({-2, 3.3f, 0});
        ground.SetLocalEulerAngles({0, 0, -90});
        auto& tiles = ground.AddComponent<SpriteRenderer>();
        tiles.SetSprite(sprite);
        tiles.SetDrawMode(SpriteRenderer::DrawMode::Tiled);
        tiles.SetSize({10.24f, 24.0f});

        DrawListBuilder builder;
        DrawList list;
        builder.Build(list);
        FontLibrary fonts;
        DrawListPainter painter(renderer, fonts);
        painter.Paint(list);
        SDL_RenderPresent(renderer);
    }
    int worst = 0;
    for (int row = kHeight / 2; row < kHeight; row += 37) {
        const auto* line = static_cast<const Uint8*>(surface->pixels) + row * surface->pitch;
        for (int x = 0; x < kWidth; x += 7)
            for (int c = 0; c < 3; ++c)
                worst = std::max(worst, std::abs(line[x * 4 + c] - line[(kWidth / 2) * 4 + c]));
    }
    EXPECT_LE(worst, 12);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    SceneManager::ResetForTests();
    CameraRegistry::ResetForTests();
    Screen::ResetForTests();
}

}  // namespace
}  // namespace engine
