// Pictures made ahead of their first drawing: the prepare queue's budgets, and what a first drawing
// then costs (counted in rasterisations, never timed).
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/backend/CameraRegistry.h"
#include "engine/backend/sdl/DrawListPainter.h"
#include "engine/backend/sdl/FontLibrary.h"
#include "engine/render/DrawList.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/scene/SceneManager.h"

namespace engine {
namespace {

constexpr int kSize = 256;

std::shared_ptr<Sprite> Square(const std::string& name) {
    auto sprite = std::make_shared<Sprite>();
    sprite->name = name;
    sprite->size = {1, 1};
    sprite->pivot = {0.5f, 0.5f};
    VectorShape square;
    square.kind = ShapeKind::Rect;
    square.size = {1, 1};
    square.fill.kind = PaintKind::Solid;
    square.fill.color = {0.2f, 0.6f, 0.3f, 1};
    sprite->shapes.push_back(square);
    return sprite;
}

// An interface command drawing `sprite` over `pixels` square pixels at the window's centre.
DrawCommand Command(const Sprite& sprite, float pixels) {
    DrawCommand command;
    command.kind = DrawKind::Sprite;
    command.space = DrawSpace::Screen;
    command.sprite = &sprite;
    command.rect = {-0.5f, -0.5f, 1.0f, 1.0f};
    command.transform.a = pixels;
    command.transform.d = pixels;
    command.transform.tx = kSize * 0.5f;
    command.transform.ty = kSize * 0.5f;
    return command;
}

class DrawListPainterPrepareTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SceneManager::ResetForTests();
        CameraRegistry::ResetForTests();
        Screen::Instance().SetSize(kSize, kSize);
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(surface_, nullptr) << SDL_GetError();
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        ASSERT_NE(renderer_, nullptr) << SDL_GetError();
        fonts_ = std::make_unique<FontLibrary>();
        painter_ = std::make_unique<DrawListPainter>(renderer_, *fonts_);
        // One tick per reading: a budget of n ticks lets n pictures through, whatever the machine.
        painter_->SetClock([this] { return static_cast<double>(ticks_++); });
        for (int i = 0; i < 5; ++i) sprites_.push_back(Square("Square" + std::to_string(i)));
    }
    void TearDown() override {
        painter_.reset();
        fonts_.reset();
        SceneManager::ResetForTests();
        CameraRegistry::ResetForTests();
        Screen::ResetForTests();
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (surface_) SDL_FreeSurface(surface_);
    }
    void QueueAll(float pixels) {
        for (const auto& sprite : sprites_) painter_->Prepare(Command(*sprite, pixels), sprite);
    }
    std::uint64_t Rasterized() { return painter_->Sprites().Rasterized(); }
    void PaintOne(const Sprite& sprite, float pixels) {
        DrawList list;
        list.Add() = Command(sprite, pixels);
        painter_->Paint(list);
    }

    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<FontLibrary> fonts_;
    std::unique_ptr<DrawListPainter> painter_;
    std::vector<std::shared_ptr<Sprite>> sprites_;
    int ticks_ = 0;
};

TEST_F(DrawListPainterPrepareTest, TheQueueKeepsToItsEntryAndTimeBudgets) {
    struct Case {
        double seconds;
        std::size_t entries;
        std::size_t made;
    };
    // Time in ticks of the test's clock: the first picture is always taken, so the queue moves on
    // even with no time left.
    for (const Case& c : {Case{1e9, 2, 2}, Case{2.5, 100, 3}, Case{0.0, 100, 1}, Case{1e9, 100, 5}}) {
        painter_->Sprites().Clear();
        painter_->ClearPrepares();
        QueueAll(64.0f);
        const std::uint64_t before = Rasterized();
        EXPECT_EQ(painter_->PrepareQueued(c.seconds, c.entries), c.made) << c.seconds << " s, " << c.entries;
        EXPECT_EQ(Rasterized() - before, c.made);
        EXPECT_EQ(painter_->PendingPrepares(), 5 - c.made);
    }
    // The rest comes with the next calls; pictures made already are passed over for free.
    QueueAll(64.0f);
    EXPECT_EQ(painter_->PendingPrepares(), 5u);
    EXPECT_EQ(painter_->PrepareQueued(1e9), 0u);
    EXPECT_EQ(painter_->PendingPrepares(), 0u);
}

TEST_F(DrawListPainterPrepareTest, AWarmedPictureIsNotRasterisedAgainWhenFirstDrawn) {
    QueueAll(64.0f);
    painter_->PrepareQueued(1e9);
    const std::uint64_t warmed = Rasterized();
    EXPECT_EQ(warmed, 5u);
    for (const auto& sprite : sprites_) PaintOne(*sprite, 64.0f);
    EXPECT_EQ(Rasterized(), warmed);
    EXPECT_EQ(painter_->LastStats().drawn, 1u);
    // Another size of the first drawing is a picture of its own.
    for (int frame = 0; frame < DrawListPainter::kSettledMissFrames + 2; ++frame)
        PaintOne(*sprites_[0], 100.0f);
    EXPECT_EQ(Rasterized(), warmed + 1);
}

TEST_F(DrawListPainterPrepareTest, ASizeOnItsWayIsDrawnFromOneMadeAndMadeOnceItHolds) {
    const Sprite& sprite = *sprites_[0];
    painter_->Prepare(Command(sprite, 120.0f), sprites_[0]);
    painter_->PrepareQueued(1e9);
    ASSERT_EQ(Rasterized(), 1u);
    // Growing in: a new size each frame, every one drawn from the picture made.
    for (float pixels : {12.0f, 40.0f, 80.0f, 110.0f, 126.0f}) {
        PaintOne(sprite, pixels);
        EXPECT_EQ(Rasterized(), 1u) << pixels;
        EXPECT_EQ(painter_->LastStats().drawn, 1u) << pixels;
    }
    // A size that holds is made at its own size after a few frames, then drawn from that.
    for (int frame = 1; frame < DrawListPainter::kSettledMissFrames; ++frame) {
        PaintOne(sprite, 90.0f);
        EXPECT_EQ(Rasterized(), 1u) << frame;
    }
    PaintOne(sprite, 90.0f);
    EXPECT_EQ(Rasterized(), 2u);
    PaintOne(sprite, 90.0f);
    EXPECT_EQ(Rasterized(), 2u);
    // Nothing near enough to stand in: far beyond the largest stretch, the size is made at once.
    PaintOne(sprite, 250.0f);
    EXPECT_EQ(Rasterized(), 3u);
}

TEST_F(DrawListPainterPrepareTest, BigPicturesWaitForACallThatAllowsThem) {
    painter_->Prepare(Command(*sprites_[0], 200.0f), sprites_[0]);
    painter_->Prepare(Command(*sprites_[1], 20.0f), sprites_[1]);
    EXPECT_EQ(painter_->PrepareQueued(1e9, 100, 100 * 100), 1u);
    EXPECT_EQ(painter_->PendingPrepares(), 1u);
    EXPECT_EQ(painter_->PendingSmallPrepares(), 0u);
    EXPECT_EQ(painter_->PrepareQueued(1e9, 100, 100 * 100), 0u);
    EXPECT_EQ(painter_->PrepareQueued(1e9), 1u);
    EXPECT_EQ(painter_->PendingPrepares(), 0u);
    // The big one is drawn without rasterising again.
    const std::uint64_t made = Rasterized();
    PaintOne(*sprites_[0], 200.0f);
    EXPECT_EQ(Rasterized(), made);
}

}  // namespace
}  // namespace engine
