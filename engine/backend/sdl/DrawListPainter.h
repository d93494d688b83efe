#pragma once
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "engine/backend/sdl/SpriteTextureCache.h"
#include "engine/backend/sdl/TextRenderer.h"
#include "engine/render/Affine2.h"
#include "engine/render/DrawList.h"

namespace engine {

class Camera;
class FontLibrary;

// Paints a frame's draw list with an SDL renderer. The world is painted once per camera, in rising
// depth, each camera showing the commands of the node layers in its culling mask within its viewport
// (cleared to its background colour unless it only adds to what is there); the interface follows over
// everything. Sprites come from the texture cache and are laid with colour and alpha modulation, flips
// and any rotation (as textured triangles when rotated); filled images are cut to their share (a
// triangle fan for the radial sweep); texts come from the text renderer. Painting only reads the scene.
//
// The world's first steps (camera clears and drawings, in paint order) are mostly the same from frame
// to frame: the far background and the ground only change when a camera moves. The window as it stands
// after the longest run of such steps that matched the last frame is kept in one texture and copied in
// one go while those steps stay the same, instead of blending the big pictures again.
//
// Rasterising a vector sprite the first time it is drawn at a size is what makes a screen's first frame
// slow. Pictures can be queued ahead (Prepare) and rasterised a few milliseconds per frame while little
// else is drawn (PrepareQueued). An interface picture drawn at a size it has not been made at, while
// another size of it is made, is drawn from that one scaled until the size holds for a second frame:
// a popup growing in then costs no rasterising per frame, and one that stands still is drawn sharp.
class DrawListPainter {
  public:
    struct Stats {
        std::size_t commands = 0;
        std::size_t drawn = 0;
        std::size_t culled = 0;
        // World steps taken from the still picture instead of being painted.
        std::size_t still = 0;
    };

    // Frames an interface size drawn from another size must hold before it is made: the logic may step
    // at half the display rate, so an animation's size can stand for two frames.
    static constexpr int kSettledMissFrames = 3;

    DrawListPainter(SDL_Renderer* renderer, FontLibrary& fonts);
    ~DrawListPainter();
    DrawListPainter(const DrawListPainter&) = delete;
    DrawListPainter& operator=(const DrawListPainter&) = delete;

    // Paints the whole frame into the renderer's target (without presenting it).
    void Paint(const DrawList& list);
    const Stats& LastStats() const { return stats_; }

    // Queues the picture an interface command (screen space, as the draw list gives it) would draw, to
    // be rasterised by PrepareQueued. `sprite` is the command's sprite, kept alive until then.
    void Prepare(const DrawCommand& command, std::shared_ptr<const Sprite> sprite);
    // Rasterises queued pictures until `seconds` have passed on the painter's clock or `maxEntries`
    // are done, taking at least one when any is queued so that the queue always moves on. Pictures
    // made already cost nothing and do not count. Returns how many were rasterised.
    // Pictures of more than `maxPixels` are put aside for a call that allows them (a frame that may
    // take long), and are taken first then.
    static constexpr std::size_t kAnyPixels = std::numeric_limits<std::size_t>::max();
    std::size_t PrepareQueued(double seconds, std::size_t maxEntries = kAnyPixels,
                              std::size_t maxPixels = kAnyPixels);
    // Queued pictures, those put aside included.
    std::size_t PendingPrepares() const { return prepares_.size() - prepareHead_ + bigPrepares_.size(); }
    std::size_t PendingSmallPrepares() const { return prepares_.size() - prepareHead_; }
    void ClearPrepares();
    // Texture bytes made by PrepareQueued since the last ResetPreparedBytes.
    std::size_t PreparedBytes() const { return preparedBytes_; }
    void ResetPreparedBytes() { preparedBytes_ = 0; }
    // The clock (seconds) PrepareQueued measures its budget with; the performance counter by default.
    void SetClock(std::function<double()> clock) { clock_ = std::move(clock); }

    SpriteTextureCache& Sprites() { return sprites_; }
    TextRenderer& Texts() { return texts_; }

    // A (outer) after B (inner): p -> a(b(p)).
    static Affine2 Compose(const Affine2& a, const Affine2& b);

  private:
    // Calls `step(command, m)` for every world step in paint order, with clip_ set to the step's camera:
    // the window's black clear (when no camera clears it all) and each camera's clear have no command.
    template <class F>
    void WalkWorld(const DrawList& list, const Affine2& flip, F&& step);
    // Paints the world, skipping its first `skip` steps; with `limit` only up to that step.
    void PaintWorld(const DrawList& list, const Affine2& flip, std::size_t skip, std::size_t limit);
    // One value per world step of this frame (what it paints), into steps_; 0 for steps that are never
    // kept (texts, whose pictures change without their command changing).
    void HashWorld(const DrawList& list, const Affine2& flip);
    // How many first steps the still picture covers this frame (0: paint everything).
    std::size_t UseStill(const DrawList& list, const Affine2& flip);
    // How a sprite command maps to the texture cache under `m` (flips applied).
    struct SpriteShape {
        Affine2 m;
        Vec2 bucket;
        bool sliced = false;
        bool turn = false;
        bool visible = false;
    };
    static SpriteShape ShapeOf(const DrawCommand& command, const Affine2& base, bool world);
    struct Pending {
        std::shared_ptr<const Sprite> sprite;
        Vec2 drawn;
        Vec2 bucket;
        bool sliced = false;
        bool turn = false;
    };
    // An interface size drawn from another size, and for how many frames running it has been.
    struct Miss {
        const Sprite* sprite = nullptr;
        Vec2 drawn;
        Vec2 bucket;
        int frames = 1;
        bool Same(const Miss& o) const {
            return sprite == o.sprite && drawn == o.drawn && bucket == o.bucket;
        }
    };
    struct TextMiss {
        OwnerId node = 0;
        int pixelSize = 0;
        int frames = 1;
    };
    void PaintCommand(const DrawCommand& command, const Affine2& toPixels, bool world);
    void PaintSprite(const DrawCommand& command, const Affine2& m, bool world);
    void PaintTiled(const DrawCommand& command, const Affine2& m, bool world);
    void PaintText(const DrawCommand& command, const Affine2& m);
    void PaintRect(const DrawCommand& command, const Affine2& m);
    // The part of `rect` a filled image shows, as a polygon in local units.
    void FillPolygon(const DrawCommand& command, std::vector<Vec2>& polygon) const;
    // Lays the texture (covering `box` in local units, top row at the box's top) over `polygon`.
    void DrawTextured(SDL_Texture* texture, int texWidth, int texHeight, const Rect& box,
                      const std::vector<Vec2>& polygon, const Affine2& m, Color tint, bool turned = false);
    void DrawSolid(const std::vector<Vec2>& polygon, const Affine2& m, Color color);
    // Near enough off screen to come into view by scrolling the camera.
    bool WithinReach(const std::vector<Vec2>& polygon, const Affine2& m) const;
    bool Offscreen(const std::vector<Vec2>& polygon, const Affine2& m) const;

    SDL_Renderer* renderer_;
    SpriteTextureCache sprites_;
    TextRenderer texts_;
    Stats stats_;
    int outputWidth_ = 0;
    int outputHeight_ = 0;
    SDL_Rect clip_{};
    std::vector<Vec2> polygon_;
    std::vector<SDL_Vertex> vertices_;
    bool geometryFailed_ = false;
    std::vector<int> indices_;
    std::vector<std::uint64_t> steps_;
    std::vector<std::uint64_t> lastSteps_;
    // Frames each step has stayed the same, up to the point where it may join the still picture.
    std::vector<std::uint16_t> ages_;
    std::vector<std::uint64_t> stillSteps_;
    std::vector<Pending> prepares_;
    std::size_t prepareHead_ = 0;
    std::vector<Pending> bigPrepares_;
    std::size_t preparedBytes_ = 0;
    std::function<double()> clock_;
    std::vector<Miss> misses_;
    std::vector<Miss> lastMisses_;
    std::vector<TextMiss> textMisses_;
    std::vector<TextMiss> lastTextMisses_;
    SDL_Texture* still_ = nullptr;
    int stillWidth_ = 0;
    int stillHeight_ = 0;
};

}  // namespace engine
