#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Rect.h"

namespace engine {

struct Sprite;
struct VectorShape;
struct Paint;

// A rasterised sprite: straight (not premultiplied) RGBA, top row first. `box` is the rectangle of the
// drawn rectangle's own space (its lower left corner at the origin, y up) that the pixels cover: the
// drawn rectangle itself, grown where outlines or shapes reach beyond it, plus a pixel of margin for
// the anti-aliased edge.
struct RasterImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
    Rect box;
};

// How a sprite is to be drawn: the drawn rectangle's size in its local units (world units or canvas
// units), whether sliced (Sprite::MapPoint), and the pixels per local unit on each axis.
struct RasterRequest {
    Vec2 drawn;
    bool sliced = false;
    Vec2 pixelsPerUnit{1.0f, 1.0f};
    // Cover exactly the drawn rectangle, cutting what lies beyond (tiles, which must meet edge to edge).
    bool clipToRect = false;
};

// Paints vector sprites into pixels with anti-aliased edges. Every fill and outline becomes closed
// contours (curves flattened finely enough for the pixel size), whose exact area coverage per pixel is
// found by a scanline pass that accumulates signed edge areas (non-zero winding); the shape's paint is
// then laid over the pixels covered, in premultiplied alpha, shape after shape. The buffers are kept
// between calls, so one rasteriser serves a whole texture cache without allocating per sprite.
class VectorRasterizer {
  public:
    // Longest side of an image; larger requests are scaled down to fit.
    static constexpr int kMaxSide = 4096;

    RasterImage Rasterize(const Sprite& sprite, const RasterRequest& request);

    // Coverage (0..1) of `contours`, given in pixel coordinates (x right, y down, pixel (i, j) spans
    // [i, i+1] x [j, j+1]), into `coverage` (width x height, row by row; resized and overwritten).
    void FillContours(const std::vector<std::vector<Vec2>>& contours, int width, int height,
                      std::vector<float>& coverage);

  private:
    struct Mapping;

    void AccumulateLine(Vec2 p0, Vec2 p1, int width, int height);
    void BeginCoverage(int width, int height);
    void AddContours(const std::vector<std::vector<Vec2>>& contours, int width, int height);
    // Turns the accumulated areas of the rows and columns touched into coverage and paints it.
    void Composite(const Paint& paint, float opacity, const Mapping& mapping);
    void AddShape(const VectorShape& shape, const Mapping& mapping);

    int width_ = 0;
    int height_ = 0;
    // Signed areas, rows of width + 2 so that edges at the right border never reach the next row.
    std::vector<float> accumulation_;
    // Premultiplied RGBA of the image being painted.
    std::vector<float> pixels_;
    std::vector<std::vector<Vec2>> contours_;
    // Sprite x of each column being composited with a gradient.
    std::vector<float> columnX_;
    int minRow_ = 0;
    int maxRow_ = -1;
    int minCol_ = 0;
    int maxCol_ = -1;
};

}  // namespace engine
