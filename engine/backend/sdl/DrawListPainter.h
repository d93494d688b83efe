#pragma once
#include <SDL.h>

#include <cstddef>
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
class DrawListPainter {
  public:
    struct Stats {
        std::size_t commands = 0;
        std::size_t drawn = 0;
        std::size_t culled = 0;
    };

    DrawListPainter(SDL_Renderer* renderer, FontLibrary& fonts);

    // Paints the whole frame into the renderer's target (without presenting it).
    void Paint(const DrawList& list);
    const Stats& LastStats() const { return stats_; }

    SpriteTextureCache& Sprites() { return sprites_; }
    TextRenderer& Texts() { return texts_; }

    // A (outer) after B (inner): p -> a(b(p)).
    static Affine2 Compose(const Affine2& a, const Affine2& b);

  private:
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
    std::vector<int> indices_;
};

}  // namespace engine
