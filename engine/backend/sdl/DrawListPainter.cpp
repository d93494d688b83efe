/*
 * Draws a frame's list of commands with an SDL renderer. Paint starts a frame: UseStill first
 * copies a kept picture of the leading world steps that have stopped changing, PaintWorld then
 * draws the remaining world steps camera by camera, and the screen-space commands come last, on
 * top. Hashing and painting both go through WalkWorld, so a step's index means the same thing to
 * each of them. The painters test visibility against clip_, which must hold the current view, and
 * share polygon_, vertices_ and indices_ as scratch space. Prepare and PrepareQueued work outside
 * the frame, filling the sprite cache under the same keys PaintSprite looks up.
 */
#include "engine/backend/sdl/DrawListPainter.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/backend/Camera.h"
#include "engine/backend/CameraRegistry.h"
#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/scene/NodeRegistry.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

// Relative bound: Negligible multiplies it by the largest matrix part, so at 200 pixels per unit a
// part below 0.002 counts as zero.
constexpr float kAxisEpsilon = 1e-5f;
// A tiled sprite of absurd extent is cut off here rather than stalling the frame.
constexpr int kMaxTiles = 4096;

// Clamping comes before the conversion, so values outside 0..1 saturate instead of wrapping
// around. 0.5 gives 127.5, which lround takes to 128.
Uint8 Byte(float v) {
    return static_cast<Uint8>(std::lround(Clamp01(v) * 255.0f));
}

// Lengths of the transformed unit x and y axes. A rotation leaves them unchanged and a mirror's
// sign is lost: a = 0, b = -2 still gives 2 pixels per unit along x.
Vec2 PixelScale(const Affine2& m) {
    return {std::hypot(m.a, m.b), std::hypot(m.c, m.d)};
}

// The rectangle is in fractions of the window, so 1 is the far edge. One reaching beyond the
// window on all sides passes too.
bool FullWindow(const Rect& r) {
    return r.x <= 0.0f && r.y <= 0.0f && r.xMax() >= 1.0f && r.yMax() >= 1.0f;
}

// The field's ground is drawn turned a quarter. The software renderer's textured triangles map such big
// pictures wrongly where they reach far off screen, and turning a copy every frame is slow, so those
// pictures are rasterised turned once and copied straight.
// Whether a transform's part is negligible next to its scale. A turn of -90 degrees leaves a cosine of
// about 4e-8, which the pixels-per-unit scale of a wide screen lifted past a fixed bound: the road then
// lost its quarter-turned copy and went through the triangle path, with dark wedges on it.
bool Negligible(float part, const Affine2& m) {
    // The floor of 1 keeps the bound from shrinking with the matrix: below one pixel per unit it
    // stays at kAxisEpsilon itself.
    const float scale = std::max({std::fabs(m.a), std::fabs(m.b), std::fabs(m.c), std::fabs(m.d), 1.0f});
    return std::fabs(part) < kAxisEpsilon * scale;
}

// Mirrored transforms pass as well. DrawTextured reads the signs of a and d itself to flip the
// copy.
bool AxisAligned(const Affine2& m) {
    return Negligible(m.b, m) && Negligible(m.c, m);
}

// b and c must both be substantial, so a matrix that has collapsed to nothing is not taken for a
// turn. Turns in either direction pass, mirrored or not.
bool QuarterTurn(const Affine2& m) {
    return Negligible(m.a, m) && Negligible(m.d, m) && !Negligible(m.b, m) && !Negligible(m.c, m);
}

// Corner order matters: points 0 and 1 share y, points 1 and 2 share x, and 0 and 2 are opposite
// corners. The straight-copy paths recognise and measure rectangles by this order.
void RectPolygon(const Rect& r, std::vector<Vec2>& out) {
    out.assign({{r.x, r.y}, {r.xMax(), r.y}, {r.xMax(), r.yMax()}, {r.x, r.yMax()}});
}

// The point where the ray from the centre at `angle` leaves the square [-1, 1]^2.
Vec2 SquarePoint(float angle) {
    // Dividing by the larger of the two puts that coordinate on the square's edge: at 45 degrees
    // both are 0.707 and the result is the corner (1, 1). The larger one never falls below about
    // 0.7, so the division is sound.
    float c = std::cos(angle), s = std::sin(angle);
    float m = std::max(std::fabs(c), std::fabs(s));
    return {c / m, s / m};
}

}  // namespace

DrawListPainter::DrawListPainter(SDL_Renderer* renderer, FontLibrary& fonts)
    : renderer_(renderer), sprites_(renderer), texts_(renderer, fonts), clock_([] {
          // Counter ticks over ticks per second give seconds, the unit of PrepareQueued's time
          // budget.
          return static_cast<double>(SDL_GetPerformanceCounter()) /
                 static_cast<double>(SDL_GetPerformanceFrequency());
      }) {}

// Queues the picture a command will need, without making it. The shared pointer keeps the sprite
// alive until its turn comes, and must be the very sprite the command points to.
void DrawListPainter::Prepare(const DrawCommand& command, std::shared_ptr<const Sprite> sprite) {
    if (command.kind != DrawKind::Sprite || !sprite || command.sprite != sprite.get()) return;
    // Tiled sprites are cached under other keys (one tile's size, clipped to its rectangle), which
    // PaintTiled asks for itself.
    if (command.mode == ImageMode::Tiled) return;
    int height = 0;
    // Asked of the renderer rather than read from outputHeight_, which only Paint sets and which
    // may not be current yet.
    SDL_GetRendererOutputSize(renderer_, nullptr, &height);
    Affine2 flip;
    flip.d = -1.0f;
    flip.ty = static_cast<float>(height);
    // Passing false selects the screen sizes, so the key matches what PaintSprite computes for a
    // screen-space command with this transform.
    const SpriteShape shape = ShapeOf(command, Compose(flip, command.transform), false);
    if (!shape.visible) return;
    prepares_.push_back({std::move(sprite), command.rect.Size(), shape.bucket, shape.sliced, shape.turn});
}

// Makes queued pictures until the time or the number of entries runs out, and returns how many
// were attempted. Pictures above maxPixels are moved to bigPrepares_ and wait for a call with
// kAnyPixels.
std::size_t DrawListPainter::PrepareQueued(double seconds, std::size_t maxEntries, std::size_t maxPixels) {
    const double start = clock_();
    std::size_t made = 0;
    auto make = [this, &made](Pending& p) {
        // A picture already in the cache costs nothing, so it does not count towards maxEntries.
        if (!sprites_.Find(*p.sprite, p.drawn, p.bucket, p.sliced, false, p.turn)) {
            if (const SpriteTextureCache::Texture* made_ =
                    sprites_.Get(*p.sprite, p.drawn, p.bucket, p.sliced, false, p.turn))
                preparedBytes_ +=
                    static_cast<std::size_t>(made_->width) * static_cast<std::size_t>(made_->height) * 4;
            // Counted even when Get returned nothing, so failing sprites use up the budget too.
            // Only successes add to preparedBytes_, at four bytes per pixel.
            ++made;
        }
        // Handled entries stay in prepares_ until the whole queue is through, so the sprite is
        // released here rather than with the entry.
        p.sprite.reset();
    };
    // The clock is consulted only after something was made. Each call with maxEntries above 0
    // therefore gets at least one picture done while any is due, even with a budget of 0 seconds.
    auto more = [&] { return made < maxEntries && (made == 0 || clock_() - start < seconds); };
    // Pictures put aside earlier go first once the size limit is lifted, the last one put aside
    // leading.
    if (maxPixels == kAnyPixels) {
        while (!bigPrepares_.empty() && more()) {
            make(bigPrepares_.back());
            bigPrepares_.pop_back();
        }
    }
    // Advancing a head index avoids shifting the vector for every entry taken. A call that runs
    // out of budget leaves the head where the next one continues.
    while (prepareHead_ < prepares_.size() && more()) {
        Pending& p = prepares_[prepareHead_++];
        // The bucket is the picture's size in pixels: 1024 x 512 is 524288 pixels and is put aside
        // under a limit of 262144.
        if (p.bucket.x * p.bucket.y > static_cast<float>(maxPixels))
            bigPrepares_.push_back(std::move(p));
        else
            make(p);
    }
    // Only a fully consumed queue is emptied. Clearing it earlier would drop entries still waiting
    // behind the head.
    if (prepareHead_ == prepares_.size()) {
        prepares_.clear();
        prepareHead_ = 0;
    }
    return made;
}

// The head must go back to 0 together with the queue, or entries added later would be skipped.
// Sprites held only by the queue are released here.
void DrawListPainter::ClearPrepares() {
    prepares_.clear();
    prepareHead_ = 0;
    bigPrepares_.clear();
}

// Applies b first, then a, with x' = a*x + c*y + tx and y' = b*x + d*y + ty. A flip with d = -1
// and ty = 720 composed with a shift of ty = 100 gives ty = 620.
Affine2 DrawListPainter::Compose(const Affine2& a, const Affine2& b) {
    Affine2 r;
    r.a = a.a * b.a + a.c * b.b;
    r.b = a.b * b.a + a.d * b.b;
    r.c = a.a * b.c + a.c * b.d;
    r.d = a.b * b.c + a.d * b.d;
    r.tx = a.a * b.tx + a.c * b.ty + a.tx;
    r.ty = a.b * b.tx + a.d * b.ty + a.ty;
    return r;
}

// The still picture is a raw handle owned by this object, and it is null until enough steps have
// settled.
DrawListPainter::~DrawListPainter() {
    if (still_) SDL_DestroyTexture(still_);
}

// Calls step for everything the world pass paints, in painting order: no camera and no command
// means clear the window, a camera alone means clear its view, both mean draw the command with the
// given transform to SDL pixels. A step returning false ends the walk. clip_ and the renderer's
// clip rectangle are set before each step and are left at the last view visited.
template <class F>
void DrawListPainter::WalkWorld(const DrawList& list, const Affine2& flip, F&& step) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    clip_ = {0, 0, outputWidth_, outputHeight_};
    const std::vector<Camera*>& cameras = CameraRegistry::Instance().Sorted();
    // A first camera that clears the whole window makes clearing it here a second full-window fill.
    const bool firstClearsAll = !cameras.empty() &&
                                cameras.front()->GetClearFlags() == Camera::ClearFlags::SolidColor &&
                                FullWindow(cameras.front()->ViewportRect());
    if (!firstClearsAll &&
        !step(static_cast<const Camera*>(nullptr), static_cast<const DrawCommand*>(nullptr), flip))
        return;
    const NodeRegistry& nodes = NodeRegistry::Instance();
    for (const Camera* camera : cameras) {
        Rect view = camera->PixelRect();
        // Rounded outwards so that partly covered pixels belong to the view: 10.4 to 20.2 becomes
        // 10 to 21.
        int x0 = static_cast<int>(std::floor(view.x)), x1 = static_cast<int>(std::ceil(view.xMax()));
        // Camera rectangles count y from the bottom, SDL from the top. In a window 720 high, a
        // view from y = 100 to 300 gives top 420 and bottom 620.
        int top = outputHeight_ - static_cast<int>(std::ceil(view.yMax()));
        int bottom = outputHeight_ - static_cast<int>(std::floor(view.y));
        clip_ = {x0, top, std::max(0, x1 - x0), std::max(0, bottom - top)};
        // An empty view yields no steps at all, not even its clear.
        if (clip_.w <= 0 || clip_.h <= 0) continue;
        SDL_RenderSetClipRect(renderer_, &clip_);
        if (camera->GetClearFlags() == Camera::ClearFlags::SolidColor &&
            !step(camera, static_cast<const DrawCommand*>(nullptr), flip))
            return;
        const Affine2 toPixels = Compose(flip, camera->WorldToScreen());
        for (const DrawCommand& command : list.Commands()) {
            if (command.space != DrawSpace::World) continue;
            // A command whose node is no longer registered is treated as being on layer 0.
            const Node* node = nodes.Find(command.node);
            if (!camera->Shows(node ? node->Layer() : 0)) continue;
            if (!step(camera, &command, Compose(toPixels, command.transform))) return;
        }
    }
}

// Paints the steps with index in [skip, limit). UseStill asks for 0 up to the settled count to
// fill the still picture, and Paint asks for everything after what that picture covers.
void DrawListPainter::PaintWorld(const DrawList& list, const Affine2& flip, std::size_t skip,
                                 std::size_t limit) {
    std::size_t index = 0;
    WalkWorld(list, flip, [&](const Camera* camera, const DrawCommand* command, const Affine2& m) {
        if (index >= limit) return false;
        // Skipped steps are still walked, so the clip rectangle is right when the first painted
        // step falls in the middle of a camera.
        if (index++ < skip) return true;
        if (command) {
            PaintCommand(*command, m, true);
        } else if (camera) {
            // Written without blending and with full alpha, so the colour replaces whatever
            // earlier cameras left in this view.
            Color bg = camera->BackgroundColor();
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(renderer_, Byte(bg.r), Byte(bg.g), Byte(bg.b), 255);
            // A filled rectangle rather than SDL_RenderClear, which would wipe the whole target
            // and with it the other cameras' views.
            SDL_RenderFillRect(renderer_, &clip_);
        } else {
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
            SDL_RenderClear(renderer_);
        }
        return true;
    });
}

// Reduces each step to one number, so that UseStill can tell unchanged steps by comparing with the
// previous frame. The value 0 is reserved for steps that must never count as unchanged.
void DrawListPainter::HashWorld(const DrawList& list, const Affine2& flip) {
    steps_.clear();
    WalkWorld(list, flip, [&](const Camera* camera, const DrawCommand* command, const Affine2& m) {
        std::uint64_t h = 0xCBF29CE484222325ull;
        // Each value is folded into the running state, so the order matters: swapping width and
        // height gives a different result.
        auto mix = [&h](std::uint64_t v) { h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2); };
        auto mixFloat = [&mix](float v) { mix(std::bit_cast<std::uint32_t>(v)); };
        auto mixColor = [&mixFloat](Color c) {
            for (float v : {c.r, c.g, c.b, c.a}) mixFloat(v);
        };
        // The view is part of every step's picture: the same command under a moved or resized
        // camera view must count as changed.
        for (int v : {clip_.x, clip_.y, clip_.w, clip_.h}) mix(static_cast<std::uint32_t>(v));
        if (!command) {
            // Keeps a camera's clear apart from the clear of the whole window, which has no colour
            // to mix in.
            mix(camera ? 1 : 2);
            if (camera) mixColor(camera->BackgroundColor());
        } else if (command->kind == DrawKind::Text) {
            // A text's picture depends on its runs' contents, which the command only points to.
            steps_.push_back(0);
            return true;
        } else {
            // This is the complete transform to pixels, so a camera that scrolls changes the value
            // of the commands it shows even though the commands stay the same.
            for (float v : {m.a, m.b, m.c, m.d, m.tx, m.ty}) mixFloat(v);
            for (float v : {command->rect.x, command->rect.y, command->rect.width, command->rect.height})
                mixFloat(v);
            // Kind, mode and fill method take a byte each and the three flags one bit each from
            // bit 24 up, so none of them overlap while the enums stay below 256.
            mix(static_cast<std::uint64_t>(command->kind) | static_cast<std::uint64_t>(command->mode) << 8 |
                static_cast<std::uint64_t>(command->fillMethod) << 16 |
                static_cast<std::uint64_t>(command->flipX) << 24 |
                static_cast<std::uint64_t>(command->flipY) << 25 |
                static_cast<std::uint64_t>(command->fillClockwise) << 26);
            mix(static_cast<std::uint32_t>(command->fillOrigin));
            mixFloat(command->fillAmount);
            mixColor(command->color);
            // The address identifies the sprite. Its shape count and size are added so that a
            // change in either shows up even at the same address.
            mix(reinterpret_cast<std::uintptr_t>(command->sprite));
            if (command->sprite) {
                mix(command->sprite->shapes.size());
                mixFloat(command->sprite->size.x);
                mixFloat(command->sprite->size.y);
            }
        }
        // A computed value that happens to be 0 becomes 1, since 0 would keep the step from ever
        // settling.
        steps_.push_back(h == 0 ? 1 : h);
        return true;
    });
}

// Returns how many leading steps are already on the window, copied from the still picture, or 0 if
// none are. Only an unbroken run from the first step can be kept, because later steps paint over
// earlier ones.
std::size_t DrawListPainter::UseStill(const DrawList& list, const Affine2& flip) {
    // Fewer steps than a clear and a couple of pictures are not worth a copy of the whole window.
    constexpr std::size_t kMinSteps = 3;
    // The battle steps at half the display rate, so a moving unit looks still every other frame; a step
    // joins the picture only after this many frames unchanged.
    constexpr std::uint16_t kSettledFrames = 8;
    HashWorld(list, flip);
    // New entries start at 0, and ages of steps beyond the current count are dropped.
    ages_.resize(steps_.size());
    std::size_t same = 0;
    bool settled = true;
    for (std::size_t i = 0; i < steps_.size(); ++i) {
        // Steps are compared by position. A command inserted early shifts those behind it, and
        // where the shifted values differ they start ageing again.
        const bool kept = steps_[i] != 0 && i < lastSteps_.size() && steps_[i] == lastSteps_[i];
        // A step's first frame gives age 0 and each unchanged one adds 1, so it settles after
        // eight repeats. The cap keeps the 16-bit counter from wrapping.
        ages_[i] = kept ? static_cast<std::uint16_t>(std::min<int>(ages_[i] + 1, kSettledFrames)) : 0;
        // Once one step is too young, settled stays false for the rest: ages 8, 8, 3, 8 give same
        // = 2.
        settled = settled && ages_[i] >= kSettledFrames;
        if (settled) same = i + 1;
    }
    lastSteps_.assign(steps_.begin(), steps_.end());
    const bool sized = still_ && stillWidth_ == outputWidth_ && stillHeight_ == outputHeight_;
    // The picture stays usable only while the steps painted into it are still the first steps of
    // this frame.
    const bool valid = sized && !stillSteps_.empty() && stillSteps_.size() <= steps_.size() &&
                       std::equal(stillSteps_.begin(), stillSteps_.end(), steps_.begin());
    // Also repainted when more steps have settled than the picture holds, so that it grows to
    // cover them.
    if (!valid || stillSteps_.size() < same) {
        if (same < kMinSteps) {
            // Forgetting the recorded steps retires the picture, but the texture is kept for the
            // next time enough steps settle.
            stillSteps_.clear();
            return 0;
        }
        if (!sized) {
            if (still_) SDL_DestroyTexture(still_);
            Uint32 format = SDL_PIXELFORMAT_UNKNOWN;
            if (SDL_Window* window = SDL_RenderGetWindow(renderer_))
                format = SDL_GetWindowPixelFormat(window);
            // The window's own format: blending into the picture then rounds exactly as into the window.
            if (format == SDL_PIXELFORMAT_UNKNOWN) format = SDL_PIXELFORMAT_ARGB8888;
            still_ =
                SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_TARGET, outputWidth_, outputHeight_);
            // A failed creation leaves size 0 and a null texture, so the next frame that needs a
            // picture tries again.
            stillWidth_ = still_ ? outputWidth_ : 0;
            stillHeight_ = still_ ? outputHeight_ : 0;
            if (still_) {
                // The picture covers the whole window at one texel per pixel, so copying needs
                // neither blending nor smoothing.
                SDL_SetTextureBlendMode(still_, SDL_BLENDMODE_NONE);
                SDL_SetTextureScaleMode(still_, SDL_ScaleModeNearest);
            }
        }
        SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
        // Cleared before the target is switched: if that fails, no record claims that the texture
        // holds these steps, and the frame is painted in full.
        stillSteps_.clear();
        if (!still_ || SDL_SetRenderTarget(renderer_, still_) != 0) return 0;
        PaintWorld(list, flip, 0, same);
        // Drawing must return to the earlier target before the copy below, or the picture would be
        // copied onto itself.
        SDL_SetRenderTarget(renderer_, previous);
        stillSteps_.assign(steps_.begin(), steps_.begin() + static_cast<std::ptrdiff_t>(same));
    }
    // The walks leave the last camera's view as clip rectangle, which would cut the copy.
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_RenderCopy(renderer_, still_, nullptr, nullptr);
    stats_.still = stillSteps_.size();
    return stillSteps_.size();
}

// Paints one frame. The output size is read first because the flip, the views and the still
// picture are all measured from it.
void DrawListPainter::Paint(const DrawList& list) {
    SDL_GetRendererOutputSize(renderer_, &outputWidth_, &outputHeight_);
    stats_ = {};
    stats_.commands = list.Size();
    // Last frame's misses are what this frame's are compared with, to see which sizes were asked
    // for twice running. Swapping keeps both vectors' memory.
    lastMisses_.swap(misses_);
    misses_.clear();
    lastTextMisses_.swap(textMisses_);
    textMisses_.clear();
    // Window pixels have their origin at the lower left; SDL's at the upper left.
    Affine2 flip;
    // Gives y' = height - y: in a window 720 high, y = 700 lands 20 pixels below the top.
    flip.d = -1.0f;
    flip.ty = static_cast<float>(outputHeight_);

    const std::size_t skip = UseStill(list, flip);
    // The largest size_t as limit means no limit.
    PaintWorld(list, flip, skip, static_cast<std::size_t>(-1));

    // Screen-space commands may cover the whole window, so the last camera's view must not
    // restrict drawing or the off-screen tests.
    SDL_RenderSetClipRect(renderer_, nullptr);
    clip_ = {0, 0, outputWidth_, outputHeight_};
    for (const DrawCommand& command : list.Commands()) {
        if (command.space != DrawSpace::Screen) continue;
        PaintCommand(command, Compose(flip, command.transform), false);
    }
}

// Checks for a missing sprite here because the sprite painters dereference it at once. The world
// flag matters only to them: it selects how cached sizes are chosen and whether pictures out of
// view are made ahead.
void DrawListPainter::PaintCommand(const DrawCommand& command, const Affine2& m, bool world) {
    switch (command.kind) {
        case DrawKind::Sprite:
            if (!command.sprite) return;
            if (command.mode == ImageMode::Tiled)
                PaintTiled(command, m, world);
            else
                PaintSprite(command, m, world);
            return;
        case DrawKind::Rect:
            PaintRect(command, m);
            return;
        case DrawKind::Text:
            PaintText(command, m);
            return;
    }
}

// Writes the part of the rectangle that the fill amount leaves visible, in local units. An empty
// result means nothing is to be drawn, which callers detect by fewer than three points.
void DrawListPainter::FillPolygon(const DrawCommand& command, std::vector<Vec2>& out) const {
    const Rect& r = command.rect;
    const float f = Clamp01(command.fillAmount);
    if (command.mode != ImageMode::Filled || f >= 1.0f) {
        RectPolygon(r, out);
        return;
    }
    out.clear();
    if (f <= 0.0f) return;
    switch (command.fillMethod) {
        case FillMethod::Horizontal: {
            float w = r.width * f;
            // Origin 1 fills from the right, any other value from the left. With a width of 200
            // and a fill of 0.25, origin 1 keeps the last 50 units.
            RectPolygon(
                command.fillOrigin == 1 ? Rect{r.xMax() - w, r.y, w, r.height} : Rect{r.x, r.y, w, r.height},
                out);
            return;
        }
        case FillMethod::Vertical: {
            float h = r.height * f;
            RectPolygon(
                command.fillOrigin == 1 ? Rect{r.x, r.yMax() - h, r.width, h} : Rect{r.x, r.y, r.width, h},
                out);
            return;
        }
        case FillMethod::Radial360:
            break;
    }
    // The sweep is measured on the rectangle squashed to a square, so an eighth reaches a corner.
    static constexpr float kOrigins[4] = {-0.5f * kPi, 0.0f, 0.5f * kPi, kPi};
    const float start = kOrigins[std::clamp(command.fillOrigin, 0, 3)];
    // With y up, angles grow counter-clockwise, so a clockwise sweep runs backwards.
    const float dir = command.fillClockwise ? -1.0f : 1.0f;
    const float sweep = f * 2.0f * kPi;
    const Vec2 centre = r.Center();
    auto place = [&](Vec2 q) {
        return Vec2{centre.x + q.x * r.width * 0.5f, centre.y + q.y * r.height * 0.5f};
    };
    // The centre has to be the first point, because the draw functions fan their triangles from
    // it. A sweep beyond half a turn is not convex and would fill wrongly from any other point.
    out.push_back(centre);
    out.push_back(place(SquarePoint(start)));
    // Corners passed on the way, in sweep order.
    float corner = 0.25f * kPi;
    float firstCorner = 0.0f;
    {
        // The first corner strictly after `start` in the sweep direction.
        float rel = std::fmod((start - corner) * dir, 0.5f * kPi);
        // fmod keeps the sign of its first argument. Starting at the bottom and turning
        // counter-clockwise, -0.75 pi leaves -0.25 pi, which becomes 0.25 pi; the first corner is
        // then 0.25 pi ahead.
        if (rel < 0) rel += 0.5f * kPi;
        firstCorner = 0.5f * kPi - rel;
        // A start on a corner, give or take rounding, moves on to the next one, since the starting
        // point is in the polygon already.
        if (firstCorner <= 1e-6f) firstCorner = 0.5f * kPi;
    }
    // Without the corners the outline would cut straight across them. A fill of 0.5 sweeps pi and
    // passes corners at 0.25 pi and 0.75 pi, giving five points with the centre, start and end.
    for (float t = firstCorner; t < sweep; t += 0.5f * kPi)
        out.push_back(place(SquarePoint(start + dir * t)));
    out.push_back(place(SquarePoint(start + dir * sweep)));
}

// Compares the polygon's bounding box in pixels with the current view. A rotated shape may be kept
// although only its box overlaps, but nothing overlapping the view is rejected. An empty polygon
// counts as off screen.
bool DrawListPainter::Offscreen(const std::vector<Vec2>& polygon, const Affine2& m) const {
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    for (Vec2 p : polygon) {
        Vec2 q = m.Apply(p);
        minX = std::min(minX, q.x);
        maxX = std::max(maxX, q.x);
        minY = std::min(minY, q.y);
        maxY = std::max(maxY, q.y);
    }
    return maxX < static_cast<float>(clip_.x) || minX > static_cast<float>(clip_.x + clip_.w) ||
           maxY < static_cast<float>(clip_.y) || minY > static_cast<float>(clip_.y + clip_.h);
}

bool DrawListPainter::WithinReach(const std::vector<Vec2>& polygon, const Affine2& m) const {
    // The battlefield is a few screens wide, and the pools park their objects a few screens below it:
    // what lies further off is not part of this scene's pictures.
    constexpr float kScreens = 4.0f;
    // For a view 1280 wide starting at 0, points from -5120 to 6400 are within reach horizontally.
    // A single corner has to satisfy both axes.
    const float w = static_cast<float>(clip_.w) * kScreens, h = static_cast<float>(clip_.h) * kScreens;
    for (Vec2 p : polygon) {
        const Vec2 q = m.Apply(p);
        if (q.x > static_cast<float>(clip_.x) - w && q.x < static_cast<float>(clip_.x + clip_.w) + w &&
            q.y > static_cast<float>(clip_.y) - h && q.y < static_cast<float>(clip_.y + clip_.h) + h)
            return true;
    }
    return false;
}

// Works out the final transform and the cache key of a sprite. Prepare and PaintSprite both use
// it, so a picture made ahead is found again. The command must have a sprite, and the result stays
// not visible when there is nothing to draw.
DrawListPainter::SpriteShape DrawListPainter::ShapeOf(const DrawCommand& command, const Affine2& base,
                                                      bool world) {
    SpriteShape shape;
    const Rect& r = command.rect;
    if (r.width <= 0.0f || r.height <= 0.0f) return shape;
    Affine2& m = shape.m;
    m = base;
    // The mirror is applied before the transform, about the local origin and not the rectangle's
    // middle: x from 10 to 30 becomes -30 to -10.
    if (command.flipX) m = Compose(m, Affine2{-1, 0, 0, 1, 0, 0});
    if (command.flipY) m = Compose(m, Affine2{1, 0, 0, -1, 0, 0});
    const Vec2 s = PixelScale(m);
    const Vec2 pixels{r.width * s.x, r.height * s.y};
    // Less than a quarter of a pixel along either axis is not worth a texture.
    if (pixels.x < 0.25f || pixels.y < 0.25f) return shape;
    shape.bucket = world ? Vec2{static_cast<float>(SpriteTextureCache::WorldBucket(pixels.x)),
                                static_cast<float>(SpriteTextureCache::WorldBucket(pixels.y))}
                         : Vec2{static_cast<float>(SpriteTextureCache::ScreenBucket(pixels.x)),
                                static_cast<float>(SpriteTextureCache::ScreenBucket(pixels.y))};
    // Without borders a sliced sprite looks like a plain one, so both use the same cached picture.
    shape.sliced = command.mode == ImageMode::Sliced && command.sprite->border.Any();
    const bool partial = command.mode == ImageMode::Filled && command.fillAmount < 1.0f;
    // A partial fill may be cut to a sweep and drawn as triangles, whose texture coordinates
    // assume the unturned layout, so it needs an unturned picture.
    shape.turn = QuarterTurn(m) && !partial;
    shape.visible = true;
    return shape;
}

void DrawListPainter::PaintSprite(const DrawCommand& command, const Affine2& base, bool world) {
    const SpriteShape shape = ShapeOf(command, base, world);
    if (!shape.visible) return;
    const Rect& r = command.rect;
    const Affine2& m = shape.m;
    const Vec2 bucket = shape.bucket;
    const bool sliced = shape.sliced;
    const bool turn = shape.turn;
    // Whole-sprite bounds first: a sprite off screen is not drawn. One in the world that a scroll can
    // bring in (the enemy's base, a wave marching in) is rasterised now all the same, at its size here:
    // the first frames of a scene pay for it, not the frame where it comes into view.
    RectPolygon(r, polygon_);
    if (Offscreen(polygon_, m)) {
        ++stats_.culled;
        // The result is ignored on purpose: the call only puts the picture in the cache.
        if (world && WithinReach(polygon_, m))
            sprites_.Get(*command.sprite, r.Size(), bucket, sliced, false, turn);
        return;
    }
    const SpriteTextureCache::Texture* texture =
        sprites_.Find(*command.sprite, r.Size(), bucket, sliced, false, turn);
    bool stretched = false;
    if (!texture && !world) {
        // A size on its way (a popup growing in, a stamp landing) is drawn from a size made already;
        // one asked for a second frame running stays and is made.
        Miss miss{command.sprite, r.Size(), bucket};
        // Continues the count from the previous frame. Sprite sizes that change every frame find
        // no equal entry and keep starting over, so they go on being stretched.
        for (const Miss& last : lastMisses_)
            if (last.Same(miss)) miss.frames = last.frames + 1;
        if (miss.frames < kSettledMissFrames) {
            // With no other size of this sprite to stretch, the exact one is made below, even on
            // the first request.
            texture = sprites_.Nearest(*command.sprite, r.Size(), bucket, sliced, false, turn);
            if (texture) {
                stretched = true;
                misses_.push_back(miss);
            }
        }
    }
    if (!texture) texture = sprites_.Get(*command.sprite, r.Size(), bucket, sliced, false, turn);
    if (!texture) return;
    // Scaled pictures are sampled smoothly; those drawn at their own size stay crisp and cheap.
    if (stretched) SDL_SetTextureScaleMode(texture->texture, SDL_ScaleModeLinear);
    // The texture belongs to the cache and will be drawn again at its own size, so its sampling
    // must be reset on every way out of this function, early returns included.
    struct RestoreScale {
        SDL_Texture* texture;
        ~RestoreScale() {
            if (texture) SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
        }
    } restoreScale{stretched ? texture->texture : nullptr};
    // The texture's box is in fractions of the drawn rectangle, so outlines may reach past it: x =
    // -0.05 and width 1.1 on a rectangle 200 wide start 10 units to the left and span 220.
    const Rect box{r.x + texture->box.x * r.width, r.y + texture->box.y * r.height,
                   texture->box.width * r.width, texture->box.height * r.height};
    // A partial fill is measured on the command's rectangle, not on the larger box, so the margin
    // does not shift the cut.
    if (command.mode == ImageMode::Filled && command.fillAmount < 1.0f)
        FillPolygon(command, polygon_);
    else
        RectPolygon(box, polygon_);
    // A fill amount of 0 leaves no polygon.
    if (polygon_.size() < 3) return;
    DrawTextured(texture->texture, texture->width, texture->height, box, polygon_, m, command.color,
                 texture->turned);
    ++stats_.drawn;
}

// Repeats the sprite at its own size from the lower left corner, drawing every tile from one
// cached texture.
void DrawListPainter::PaintTiled(const DrawCommand& command, const Affine2& m, bool world) {
    const Rect& r = command.rect;
    const Vec2 tile = command.sprite->size;
    if (r.width <= 0.0f || r.height <= 0.0f || tile.x <= 0.0f || tile.y <= 0.0f) return;
    RectPolygon(r, polygon_);
    if (Offscreen(polygon_, m)) {
        ++stats_.culled;
        return;
    }
    const Vec2 s = PixelScale(m);
    const Vec2 pixels{tile.x * s.x, tile.y * s.y};
    const Vec2 bucket = world ? Vec2{static_cast<float>(SpriteTextureCache::WorldBucket(pixels.x)),
                                     static_cast<float>(SpriteTextureCache::WorldBucket(pixels.y))}
                              : Vec2{static_cast<float>(SpriteTextureCache::ScreenBucket(pixels.x)),
                                     static_cast<float>(SpriteTextureCache::ScreenBucket(pixels.y))};
    // Unsliced and clipped to the tile's rectangle, so that neighbours meet without the margin
    // other pictures carry.
    const SpriteTextureCache::Texture* texture =
        sprites_.Get(*command.sprite, tile, bucket, false, true, QuarterTurn(m));
    if (!texture) return;
    // The small allowance absorbs rounding: 3.00001 tiles count as 3, not as 4 with a sliver at
    // the end.
    const int nx = static_cast<int>(std::ceil(r.width / tile.x - 1e-4f));
    const int ny = static_cast<int>(std::ceil(r.height / tile.y - 1e-4f));
    int drawn = 0;
    for (int j = 0; j < ny && drawn < kMaxTiles; ++j) {
        // Tiles off screen count towards the limit too, so it bounds the looping and not just the
        // drawing.
        for (int i = 0; i < nx && drawn < kMaxTiles; ++i, ++drawn) {
            const Rect box{r.x + static_cast<float>(i) * tile.x, r.y + static_cast<float>(j) * tile.y, tile.x,
                           tile.y};
            // Only the polygon is cut, while the box keeps the full tile so the texture is not
            // squeezed. With width 250 and tile 100, the third tile is 50 wide and shows the left
            // half of the picture.
            const Rect cut{box.x, box.y, std::min(box.width, r.xMax() - box.x),
                           std::min(box.height, r.yMax() - box.y)};
            RectPolygon(cut, polygon_);
            if (Offscreen(polygon_, m)) continue;
            DrawTextured(texture->texture, texture->width, texture->height, box, polygon_, m, command.color,
                         texture->turned);
        }
    }
    ++stats_.drawn;
}

void DrawListPainter::PaintRect(const DrawCommand& command, const Affine2& m) {
    if (command.rect.width <= 0.0f || command.rect.height <= 0.0f || command.color.a <= 0.0f) return;
    FillPolygon(command, polygon_);
    if (polygon_.size() < 3) return;
    if (Offscreen(polygon_, m)) {
        ++stats_.culled;
        return;
    }
    DrawSolid(polygon_, m, command.color);
    ++stats_.drawn;
}

// Lays text out in window pixels, then converts the finished block back to local units to place it
// in the rectangle by its alignment.
void DrawListPainter::PaintText(const DrawCommand& command, const Affine2& m) {
    if (!command.runs || command.runs->empty() || command.color.a <= 0.0f) return;
    const Rect& r = command.rect;
    const Vec2 s = PixelScale(m);
    if (s.x <= 0.0f || s.y <= 0.0f) return;
    TextStyle style;
    // The font size follows the vertical scale, so 24 at 1.5 pixels per unit is rendered at 36. It
    // never drops below 1.
    style.pixelSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(command.fontSize) * s.y)));
    style.bold = command.bold;
    style.color = command.color;
    style.alignment = command.alignment;
    style.wrapWidth = r.width * s.x;
    // Best fit is a setting of the text itself, not of what it draws.
    if (const Node* node = NodeRegistry::Instance().Find(command.node))
        if (const Text* text = node->GetComponent<Text>(); text && text->BestFit()) {
            style.bestFit = true;
            style.boxHeight = r.height * s.y;
        }
    const TextRenderer::Block* block = texts_.Find(*command.runs, style);
    float stretch = 1.0f;
    if (!block) {
        // As for pictures: a text whose size is on its way is shown from the size drawn last.
        TextMiss miss{command.node, style.pixelSize};
        // Matched by node and pixel size, not by content, so text that changes while keeping its
        // size counts as settled and is rendered afresh.
        for (const TextMiss& last : lastTextMisses_)
            if (last.node == miss.node && last.pixelSize == miss.pixelSize) miss.frames = last.frames + 1;
        if (miss.frames < kSettledMissFrames) {
            block = texts_.Nearest(*command.runs, style);
            // A block without a known size cannot be scaled, so it is discarded and the text is
            // rendered below.
            if (block && block->pixelSize > 0) {
                // A block made at size 30 and wanted at 36 is enlarged by 1.2.
                stretch = static_cast<float>(style.pixelSize) / static_cast<float>(block->pixelSize);
                textMisses_.push_back(miss);
            } else {
                block = nullptr;
            }
        }
        if (!block) block = texts_.Render(*command.runs, style);
    }
    if (!block || !block->texture) return;
    // From pixels to local units, because the box goes through the transform again: 120 pixels at
    // 2 per unit are 60 units.
    const float w = static_cast<float>(block->width) * stretch / s.x,
                h = static_cast<float>(block->height) * stretch / s.y;
    // Upper left is the starting case, and with y up the top edge is yMax. The switches below
    // change only the axis their alignment moves.
    float x = r.x, y = r.yMax() - h;
    switch (command.alignment) {
        case TextAnchor::UpperCenter:
        case TextAnchor::MiddleCenter:
        case TextAnchor::LowerCenter:
            // Text wider than the rectangle overhangs equally on both sides: 120 in a width of 100
            // starts 10 units to the left.
            x = r.x + (r.width - w) * 0.5f;
            break;
        case TextAnchor::UpperRight:
        case TextAnchor::MiddleRight:
        case TextAnchor::LowerRight:
            x = r.xMax() - w;
            break;
        default:
            break;
    }
    switch (command.alignment) {
        case TextAnchor::MiddleLeft:
        case TextAnchor::MiddleCenter:
        case TextAnchor::MiddleRight:
            y = r.y + (r.height - h) * 0.5f;
            break;
        case TextAnchor::LowerLeft:
        case TextAnchor::LowerCenter:
        case TextAnchor::LowerRight:
            y = r.y;
            break;
        default:
            break;
    }
    const Rect box{x, y, w, h};
    RectPolygon(box, polygon_);
    if (Offscreen(polygon_, m)) {
        ++stats_.culled;
        return;
    }
    SDL_ScaleMode scaleMode = SDL_ScaleModeNearest;
    if (stretch != 1.0f) {
        // The block may be drawn again at its own size, so its sampling mode is saved here and put
        // back after the draw.
        SDL_GetTextureScaleMode(block->texture, &scaleMode);
        SDL_SetTextureScaleMode(block->texture, SDL_ScaleModeLinear);
    }
    // The tint is white because the colour was handed to the text renderer in the style; only the
    // alpha is applied here.
    DrawTextured(block->texture, block->width, block->height, box, polygon_, m, {1, 1, 1, command.color.a});
    if (stretch != 1.0f) SDL_SetTextureScaleMode(block->texture, scaleMode);
    ++stats_.drawn;
}

// Maps the box onto the whole texture and draws the part inside the polygon. Upright rectangles
// and quarter-turned ones with a turned picture are copied directly; everything else becomes
// triangles.
void DrawListPainter::DrawTextured(SDL_Texture* texture, int texWidth, int texHeight, const Rect& box,
                                   const std::vector<Vec2>& polygon, const Affine2& m, Color tint,
                                   bool turned) {
    if (!texture || box.width <= 0.0f || box.height <= 0.0f) return;
    // An opaque picture is copied without blending, except under a see-through tint.
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    SDL_GetTextureBlendMode(texture, &blend);
    if (blend == SDL_BLENDMODE_NONE && tint.a < 1.0f) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    // Puts the blend mode back on each return path, since the texture is shared with later draws
    // that may be opaque.
    struct RestoreBlend {
        SDL_Texture* texture;
        SDL_BlendMode mode;
        ~RestoreBlend() { SDL_SetTextureBlendMode(texture, mode); }
    } restore{texture, blend};
    const bool axisAligned = AxisAligned(m);
    // All four edges are compared because a radial sweep can have four points too: centre, start,
    // one corner and end. Exact comparison works since RectPolygon stores the same value for both
    // ends of an edge.
    const bool rectangle = polygon.size() == 4 && polygon[0].y == polygon[1].y &&
                           polygon[1].x == polygon[2].x && polygon[2].y == polygon[3].y &&
                           polygon[3].x == polygon[0].x;
    if (axisAligned && rectangle) {
        const float lx0 = std::min(polygon[0].x, polygon[2].x), lx1 = std::max(polygon[0].x, polygon[2].x);
        const float ly0 = std::min(polygon[0].y, polygon[2].y), ly1 = std::max(polygon[0].y, polygon[2].y);
        const float u0 = (lx0 - box.x) / box.width, u1 = (lx1 - box.x) / box.width;
        // Texture rows run from the top while local y runs up, so v is measured down from yMax.
        const float v0 = (box.yMax() - ly1) / box.height, v1 = (box.yMax() - ly0) / box.height;
        SDL_Rect src{static_cast<int>(std::lround(u0 * static_cast<float>(texWidth))),
                     static_cast<int>(std::lround(v0 * static_cast<float>(texHeight))), 0, 0};
        // Both edges are rounded and then subtracted, so neighbouring cuts of one picture share
        // their border column with no gap or overlap.
        src.w = static_cast<int>(std::lround(u1 * static_cast<float>(texWidth))) - src.x;
        src.h = static_cast<int>(std::lround(v1 * static_cast<float>(texHeight))) - src.y;
        // A part narrower than about half a texel can round to nothing.
        if (src.w <= 0 || src.h <= 0) return;
        const bool whole = src.x == 0 && src.y == 0 && src.w == texWidth && src.h == texHeight;
        Vec2 a = m.Apply({lx0, ly0}), b = m.Apply({lx1, ly1});
        // The flip and mirrors can swap the corners, so the smaller coordinate is taken for the
        // origin and the size is made positive.
        SDL_FRect dst{std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
        // Pictures drawn at their own size land on whole pixels, so texts and panels stay crisp.
        if (std::fabs(dst.w - static_cast<float>(src.w)) < 0.51f &&
            std::fabs(dst.h - static_cast<float>(src.h)) < 0.51f) {
            // Once size and position are whole, each texel falls on one pixel: a target 99.7 wide
            // for a source of 100 becomes exactly 100.
            dst.x = std::round(dst.x);
            dst.y = std::round(dst.y);
            dst.w = static_cast<float>(src.w);
            dst.h = static_cast<float>(src.h);
        }
        int flip = SDL_FLIP_NONE;
        if (m.a < 0.0f) flip |= SDL_FLIP_HORIZONTAL;
        // The transform already contains the window's y flip, so an upright picture has a negative
        // d. A positive one means it is upside down.
        if (m.d > 0.0f) flip |= SDL_FLIP_VERTICAL;
        SDL_SetTextureColorMod(texture, Byte(tint.r), Byte(tint.g), Byte(tint.b));
        SDL_SetTextureAlphaMod(texture, Byte(tint.a));
        if (flip == SDL_FLIP_NONE)
            SDL_RenderCopyF(renderer_, texture, whole ? nullptr : &src, &dst);
        else
            SDL_RenderCopyExF(renderer_, texture, whole ? nullptr : &src, &dst, 0.0, nullptr,
                              static_cast<SDL_RendererFlip>(flip));
        return;
    }
    // Needs a picture that was rasterised turned. A quarter turn with an ordinary one, such as
    // text, goes to the triangles below.
    if (turned && rectangle && QuarterTurn(m)) {
        const float lx0 = std::min(polygon[0].x, polygon[2].x), lx1 = std::max(polygon[0].x, polygon[2].x);
        const float ly0 = std::min(polygon[0].y, polygon[2].y), ly1 = std::max(polygon[0].y, polygon[2].y);
        // In the turned pixels own y runs along the rows (left to right) and own x down the columns.
        const float u0 = (ly0 - box.y) / box.height, u1 = (ly1 - box.y) / box.height;
        const float v0 = (lx0 - box.x) / box.width, v1 = (lx1 - box.x) / box.width;
        SDL_Rect src{static_cast<int>(std::lround(u0 * static_cast<float>(texWidth))),
                     static_cast<int>(std::lround(v0 * static_cast<float>(texHeight))), 0, 0};
        src.w = static_cast<int>(std::lround(u1 * static_cast<float>(texWidth))) - src.x;
        src.h = static_cast<int>(std::lround(v1 * static_cast<float>(texHeight))) - src.y;
        if (src.w <= 0 || src.h <= 0) return;
        const Vec2 a = m.Apply({lx0, ly0}), b = m.Apply({lx1, ly1});
        // Half a pixel more on each side along the tiles' run hides the seams between neighbours.
        SDL_FRect dst{std::min(a.x, b.x) - 0.5f, std::min(a.y, b.y), std::fabs(b.x - a.x) + 1.0f,
                      std::fabs(b.y - a.y)};
        // The pixels hold own x downwards and own y to the right; a transform that runs either the
        // other way mirrors the copy.
        int flip = SDL_FLIP_NONE;
        // For instance b = -2 sends own x up the screen, while the texture holds it running down.
        if (m.b < 0.0f) flip |= SDL_FLIP_VERTICAL;
        if (m.c < 0.0f) flip |= SDL_FLIP_HORIZONTAL;
        SDL_SetTextureColorMod(texture, Byte(tint.r), Byte(tint.g), Byte(tint.b));
        SDL_SetTextureAlphaMod(texture, Byte(tint.a));
        if (flip == SDL_FLIP_NONE)
            SDL_RenderCopyF(renderer_, texture, &src, &dst);
        else
            SDL_RenderCopyExF(renderer_, texture, &src, &dst, 0.0, nullptr,
                              static_cast<SDL_RendererFlip>(flip));
        return;
    }
    // Rotated, skewed or cut to a sweep: textured triangles fanned from the first point.
    vertices_.clear();
    indices_.clear();
    const SDL_Color color{Byte(tint.r), Byte(tint.g), Byte(tint.b), Byte(tint.a)};
    for (Vec2 p : polygon) {
        Vec2 q = m.Apply(p);
        // The polygon lies inside the box, but its corners' coordinates can come out a rounding step
        // past 0 or 1, and SDL refuses the whole draw for one such value: the picture would vanish.
        const float u = std::clamp((p.x - box.x) / box.width, 0.0f, 1.0f);
        // Box top is v = 0, matching the texture's first row.
        const float v = std::clamp((box.yMax() - p.y) / box.height, 0.0f, 1.0f);
        vertices_.push_back(SDL_Vertex{{q.x, q.y}, color, {u, v}});
    }
    // Five points give the triangles (0,1,2), (0,2,3) and (0,3,4). This fills correctly for convex
    // polygons and for sweeps that begin with their centre.
    for (int i = 1; i + 1 < static_cast<int>(polygon.size()); ++i)
        indices_.insert(indices_.end(), {0, i, i + 1});
    // Here the tint travels in the vertex colours, so modulation left by an earlier straight copy
    // is returned to neutral.
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    if (SDL_RenderGeometry(renderer_, texture, vertices_.data(), static_cast<int>(vertices_.size()),
                           indices_.data(), static_cast<int>(indices_.size())) != 0 &&
        !geometryFailed_) {
        // Once: a refusal here means pictures missing from the screen, not a passing glitch.
        geometryFailed_ = true;
        Log::Warning(std::string("renderer refused a textured draw: ") + SDL_GetError());
    }
}

void DrawListPainter::DrawSolid(const std::vector<Vec2>& polygon, const Affine2& m, Color c) {
    const bool axisAligned = AxisAligned(m);
    // The camera clears switch blending off on the renderer, so it has to be set again before each
    // fill or see-through rectangles would come out opaque.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    if (axisAligned && polygon.size() == 4 && polygon[0].y == polygon[1].y && polygon[1].x == polygon[2].x) {
        Vec2 a = m.Apply(polygon[0]), b = m.Apply(polygon[2]);
        SDL_FRect rect{std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
        SDL_SetRenderDrawColor(renderer_, Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a));
        SDL_RenderFillRectF(renderer_, &rect);
        return;
    }
    vertices_.clear();
    indices_.clear();
    const SDL_Color color{Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)};
    for (Vec2 p : polygon) {
        Vec2 q = m.Apply(p);
        // Texture coordinates are zero because the draw below has no texture and the vertex colour
        // alone decides the pixels.
        vertices_.push_back(SDL_Vertex{{q.x, q.y}, color, {0, 0}});
    }
    for (int i = 1; i + 1 < static_cast<int>(polygon.size()); ++i)
        indices_.insert(indices_.end(), {0, i, i + 1});
    SDL_RenderGeometry(renderer_, nullptr, vertices_.data(), static_cast<int>(vertices_.size()),
                       indices_.data(), static_cast<int>(indices_.size()));
}

}  // namespace engine
