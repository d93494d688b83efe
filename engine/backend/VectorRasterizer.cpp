/*
 * Turns a sprite's vector shapes into an anti-aliased RGBA image on the CPU. Rasterize settles the
 * pixel size and the region covered, then paints the shapes in list order, so later ones lie over
 * earlier ones. A shape becomes closed contours in pixels, the contours become signed coverage
 * changes in accumulation_, and Composite sums those along a row and blends the paint into
 * pixels_, which holds premultiplied floats until the final conversion to bytes. These buffers are
 * members reused between calls, so one instance cannot serve two threads at once. Whoever reads
 * accumulation_ must also zero it, because BeginCoverage relies on finding it clean.
 */
#include "engine/backend/VectorRasterizer.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Sprite.h"
#include "engine/render/VectorShape.h"

namespace engine {
namespace {

// Flattened curves stay within this many pixels of the true curve: well below what the eye sees.
constexpr float kFlatness = 0.1f;

// A chord spanning an angle s strays from its arc by r * (1 - cos(s / 2)); solving that for
// kFlatness gives the step. For a radius of 10 pixels and a full circle, acos(0.99) is about
// 0.1415, the step is 0.283 and the result is 23 segments.
int SegmentsFor(float pixelRadius, float sweepRadians) {
    // Also keeps a zero radius out of the division below.
    if (pixelRadius <= kFlatness) return 3;
    float step = 2.0f * std::acos(std::max(-1.0f, 1.0f - kFlatness / pixelRadius));
    int n = static_cast<int>(std::ceil(sweepRadians / std::max(step, 1e-3f)));
    return std::clamp(n, 3, 1024);
}

// The shoelace sum: only its sign matters to Orient. The contours passed in are already in pixels,
// where y grows downwards, so a positive area here looks clockwise on screen.
float SignedArea(const std::vector<Vec2>& contour) {
    float area = 0.0f;
    for (std::size_t i = 0, n = contour.size(); i < n; ++i) {
        const Vec2& a = contour[i];
        const Vec2& b = contour[(i + 1) % n];
        area += a.x * b.y - b.x * a.y;
    }
    return area * 0.5f;
}

// Outlines depend on this: contours with the same sign merge, and contours with opposite signs
// cancel into a hole. Measuring the area avoids relying on the order in which a contour was built
// or on the y flip in the mapping.
void Orient(std::vector<Vec2>& contour, bool positive) {
    if ((SignedArea(contour) >= 0.0f) != positive) std::reverse(contour.begin(), contour.end());
}

// The inverse of one axis of Sprite::MapPoint (the same piecewise-linear stretch, read backwards).
float UnmapAxis(float u, float size, float drawn, float low, float high, bool sliced) {
    if (drawn <= 0.0f || size <= 0.0f) return 0.0f;
    // Without bands the whole axis is one plain scale.
    if (!sliced || (low <= 0.0f && high <= 0.0f)) return u * size / drawn;
    float bands = low + high;
    // When the two bands do not fit in the drawn length, both shrink by the same factor until they
    // meet. Bands of 10 and 10 drawn in 10 units give 0.5, so lowEnd and highStart are both 5 and
    // no middle is left.
    float shrink = bands > drawn && bands > 0.0f ? drawn / bands : 1.0f;
    if (shrink <= 0.0f) return u * size / drawn;
    float lowEnd = low * shrink;
    float highStart = drawn - high * shrink;
    if (u <= lowEnd) return u / shrink;
    if (u >= highStart) return size - (drawn - u) / shrink;
    float middle = size - bands;
    float drawnMiddle = highStart - lowEnd;
    // With size 100, bands of 10 and drawn 200, the middle runs from 10 to 190 and stands for 80
    // sprite units: u = 100 gives 10 + 90 * 80 / 180 = 50.
    return low + (drawnMiddle > 0.0f ? (u - lowEnd) * middle / drawnMiddle : 0.0f);
}

// Colour already multiplied by its alpha, the form in which Composite can blend all four channels
// with one formula.
struct Premultiplied {
    float r = 0, g = 0, b = 0, a = 0;
};

Premultiplied Premultiply(Color c, float alpha) {
    float a = Clamp01(c.a * alpha);
    return {c.r * a, c.g * a, c.b * a, a};
}

// Expects the stops in ascending order of offset, since the first stop at or beyond t ends the
// search. Outside the range the nearest end colour holds. Two stops with the same offset make a
// hard edge: t exactly on it takes the earlier colour, anything past it blends from the later one.
Color StopColor(const std::vector<GradientStop>& stops, float t) {
    if (stops.empty()) return {};
    if (t <= stops.front().offset) return stops.front().color;
    for (std::size_t i = 1; i < stops.size(); ++i) {
        const GradientStop& hi = stops[i];
        if (t <= hi.offset) {
            const GradientStop& lo = stops[i - 1];
            float span = hi.offset - lo.offset;
            float f = span > 0.0f ? (t - lo.offset) / span : 1.0f;
            return {lo.color.r + (hi.color.r - lo.color.r) * f, lo.color.g + (hi.color.g - lo.color.g) * f,
                    lo.color.b + (hi.color.b - lo.color.b) * f, lo.color.a + (hi.color.a - lo.color.a) * f};
        }
    }
    return stops.back().color;
}

// The point is in sprite units, the same space as the paint's start, end and radius, so a gradient
// stretches along with the sprite.
Color PaintAt(const Paint& paint, Vec2 p) {
    switch (paint.kind) {
        case PaintKind::Solid:
            return paint.color;
        case PaintKind::Linear: {
            Vec2 d = paint.end - paint.start;
            float len2 = d.x * d.x + d.y * d.y;
            // Projects the point on the gradient's axis: from (0,0) to (10,0), the point (5,3)
            // gives 50 / 100 = 0.5. An axis of no length uses the first stop's colour.
            float t = len2 > 0.0f ? ((p.x - paint.start.x) * d.x + (p.y - paint.start.y) * d.y) / len2 : 0.0f;
            return StopColor(paint.stops, Clamp01(t));
        }
        case PaintKind::Radial: {
            float t = paint.radius > 0.0f ? (p - paint.start).Length() / paint.radius : 0.0f;
            return StopColor(paint.stops, Clamp01(t));
        }
        case PaintKind::None:
            break;
    }
    return {0, 0, 0, 0};
}

}  // namespace

// From the sprite's units to the drawn rectangle's local units (Sprite::MapPoint) and on to pixels.
struct VectorRasterizer::Mapping {
    // Held by reference, so a Mapping must not outlive the sprite it was made for.
    const Sprite& sprite;
    Vec2 drawn;
    bool sliced;
    Vec2 ppu;
    // The region the image covers, in local units. Its top edge is pixel row 0, which is why both
    // directions of the mapping subtract from yMax().
    Rect box;

    Vec2 ToLocal(Vec2 p) const { return sprite.MapPoint(p, drawn, sliced); }
    Vec2 LocalToPixel(Vec2 l) const { return {(l.x - box.x) * ppu.x, (box.yMax() - l.y) * ppu.y}; }
    Vec2 ToPixel(Vec2 p) const { return LocalToPixel(ToLocal(p)); }
    // Undoes LocalToPixel, then undoes the sprite's stretch on each axis. Neither axis looks at
    // the other, which Composite relies on when it caches x per column.
    Vec2 PixelToSprite(Vec2 px) const {
        Vec2 l{box.x + px.x / ppu.x, box.yMax() - px.y / ppu.y};
        const SpriteBorder& b = sprite.border;
        return {UnmapAxis(l.x, sprite.size.x, drawn.x, b.left, b.right, sliced),
                UnmapAxis(l.y, sprite.size.y, drawn.y, b.bottom, b.top, sliced)};
    }
    // Pixels per sprite unit on each axis away from the border bands.
    Vec2 SpriteScale() const {
        // This scale only decides how finely ellipses are flattened; the points themselves go
        // through the full mapping.
        return {sprite.size.x > 0.0f ? drawn.x / sprite.size.x * ppu.x : ppu.x,
                sprite.size.y > 0.0f ? drawn.y / sprite.size.y * ppu.y : ppu.y};
    }
};

namespace {

// An ellipse in sprite units, flattened in pixels.
std::vector<Vec2> EllipseContour(Vec2 c, Vec2 r, Vec2 scale, const auto& toPixel) {
    // The longer radius sets the segment count, so the flatter direction gets more points than it
    // needs, not fewer.
    float pixelRadius = std::max(std::max(r.x * scale.x, r.y * scale.y), 0.0f);
    int n = std::max(SegmentsFor(pixelRadius, 2.0f * kPi), 8);
    std::vector<Vec2> out;
    out.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(n);
        // Mapping point by point, rather than mapping the centre and radii, lets an ellipse that
        // crosses a border band bend with the sliced stretch.
        out.push_back(toPixel(Vec2{c.x + r.x * std::cos(a), c.y + r.y * std::sin(a)}));
    }
    return out;
}

// A rectangle from lo to hi (local units) with elliptical corners of radii r, in pixels.
std::vector<Vec2> RoundedRectContour(Vec2 lo, Vec2 hi, Vec2 r, Vec2 ppu, const auto& toPixel) {
    std::vector<Vec2> out;
    float w = hi.x - lo.x, h = hi.y - lo.y;
    // An empty result is meaningful: for the inner side of an outline it says that the stroke
    // leaves no hole.
    if (w <= 0.0f || h <= 0.0f) return out;
    r.x = std::clamp(r.x, 0.0f, w * 0.5f);
    r.y = std::clamp(r.y, 0.0f, h * 0.5f);
    // A corner this small on either axis would not show, so the four corner points are enough.
    if (r.x * ppu.x < 0.05f || r.y * ppu.y < 0.05f) {
        out = {toPixel(lo), toPixel(Vec2{hi.x, lo.y}), toPixel(hi), toPixel(Vec2{lo.x, hi.y})};
        return out;
    }
    int n = SegmentsFor(std::max(r.x * ppu.x, r.y * ppu.y), kPi * 0.5f);
    // The order matches the start angles below: bottom right from -90 degrees, then top right from
    // 0, top left from 90 and bottom left from 180.
    const Vec2 centres[4] = {{hi.x - r.x, lo.y + r.y},
                             {hi.x - r.x, hi.y - r.y},
                             {lo.x + r.x, hi.y - r.y},
                             {lo.x + r.x, lo.y + r.y}};
    for (int corner = 0; corner < 4; ++corner) {
        float start = -0.5f * kPi + static_cast<float>(corner) * 0.5f * kPi;
        // Both ends of the arc are included, because the straight sides are simply the joins
        // between one arc's last point and the next arc's first.
        for (int i = 0; i <= n; ++i) {
            float a = start + 0.5f * kPi * static_cast<float>(i) / static_cast<float>(n);
            out.push_back(
                toPixel(Vec2{centres[corner].x + r.x * std::cos(a), centres[corner].y + r.y * std::sin(a)}));
        }
    }
    return out;
}

// A thick line from a to b (sprite units): the rectangle around it, in pixels.
std::vector<Vec2> SegmentQuad(Vec2 a, Vec2 b, float halfWidth, const auto& toPixel) {
    Vec2 d = b - a;
    float len = d.Length();
    // Repeated points have no direction to offset from; the disc AddShape puts on each point still
    // covers them.
    if (len <= 0.0f) return {};
    // The normal, scaled to half the width: from (0,0) to (10,0) with halfWidth 2 it is (0,2),
    // giving a band from y = -2 to y = 2.
    Vec2 n{-d.y / len * halfWidth, d.x / len * halfWidth};
    return {toPixel(a + n), toPixel(b + n), toPixel(b - n), toPixel(a - n)};
}

}  // namespace

void VectorRasterizer::BeginCoverage(int width, int height) {
    // Two spare columns per row, because an edge clamped to x = width writes to cell width and to
    // the one after it.
    std::size_t need = static_cast<std::size_t>(width + 2) * static_cast<std::size_t>(height);
    // Only growth clears the buffer. Otherwise it is taken to be all zero, as the previous reader
    // left it, even if the stride has changed since.
    if (accumulation_.size() < need) accumulation_.assign(need, 0.0f);
    // The bounds start inverted, so if no edge is added the readers' loops do not run.
    minRow_ = height;
    maxRow_ = -1;
    minCol_ = width + 1;
    maxCol_ = -1;
}

// Adds one edge as changes in coverage: each cell says how much the coverage rises or falls from
// the pixel on its left, and the running sum along the row gives the coverage itself. Downward
// edges count positive, upward ones negative. A horizontal edge crosses no rows and adds nothing.
void VectorRasterizer::AccumulateLine(Vec2 p0, Vec2 p1, int width, int height) {
    if (p0.y == p1.y) return;
    float dir = 1.0f;
    if (p0.y > p1.y) {
        std::swap(p0, p1);
        dir = -1.0f;
    }
    if (p1.y <= 0.0f || p0.y >= static_cast<float>(height)) return;
    const float dxdy = (p1.x - p0.x) / (p1.y - p0.y);
    const int stride = width + 2;
    const float maxX = static_cast<float>(width);
    int yStart = std::max(0, static_cast<int>(std::floor(p0.y)));
    int yEnd = std::min(height, static_cast<int>(std::ceil(p1.y)));
    // For an edge that starts above the image, moves x along the slope to where the edge enters
    // row 0.
    float x = p0.x + (std::max(p0.y, static_cast<float>(yStart)) - p0.y) * dxdy;
    minRow_ = std::min(minRow_, yStart);
    maxRow_ = std::max(maxRow_, yEnd - 1);
    for (int y = yStart; y < yEnd; ++y) {
        float top = std::max(static_cast<float>(y), p0.y);
        float bottom = std::min(static_cast<float>(y + 1), p1.y);
        float dy = bottom - top;
        float xNext = x + dxdy * dy;
        // The part of this row's height that the edge crosses, signed by its direction.
        float d = dy * dir;
        // Parts of an edge beyond the left or right border count at the border: what lies left of the
        // image still winds the pixels right of it.
        float xa = std::clamp(x, 0.0f, maxX), xb = std::clamp(xNext, 0.0f, maxX);
        float x0 = std::min(xa, xb), x1 = std::max(xa, xb);
        float* row = accumulation_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(stride);
        float x0floor = std::floor(x0);
        int x0i = static_cast<int>(x0floor);
        float x1ceil = std::ceil(x1);
        int x1i = static_cast<int>(x1ceil);
        if (x1i <= x0i + 1) {
            // The edge stays within one column here. A full-height vertical edge at x = 2.25 gives
            // xmf = 0.25, so cell 2 gets 0.75 and cell 3 gets 0.25: pixel 2 is three quarters
            // covered and pixel 3 fully.
            float xmf = 0.5f * (xa + xb) - x0floor;
            row[x0i] += d - d * xmf;
            row[x0i + 1] += d * xmf;
            minCol_ = std::min(minCol_, x0i);
            maxCol_ = std::max(maxCol_, x0i + 1);
        } else {
            // The edge crosses several columns, and s is the share of its height per column. From
            // x = 0.5 to 2.5 with d = 1, s is 0.5 and the cells get 0.0625, 0.4375, 0.4375 and
            // 0.0625. They sum to 1, so pixels further right are fully covered; the shares must
            // add up to d or a streak would run along the row.
            float s = 1.0f / (x1 - x0);
            float x0f = x0 - x0floor;
            float a0 = 0.5f * s * (1.0f - x0f) * (1.0f - x0f);
            float x1f = x1 - x1ceil + 1.0f;
            float am = 0.5f * s * x1f * x1f;
            row[x0i] += d * a0;
            if (x1i == x0i + 2) {
                row[x0i + 1] += d * (1.0f - a0 - am);
            } else {
                float a1 = s * (1.5f - x0f);
                row[x0i + 1] += d * (a1 - a0);
                for (int xi = x0i + 2; xi < x1i - 1; ++xi) row[xi] += d * s;
                float a2 = a1 + static_cast<float>(x1i - x0i - 3) * s;
                row[x1i - 1] += d * (1.0f - a2 - am);
            }
            row[x1i] += d * am;
            minCol_ = std::min(minCol_, x0i);
            maxCol_ = std::max(maxCol_, x1i);
        }
        x = xNext;
    }
}

// Closes each contour by joining its last point to its first. Closure matters: it makes the
// changes in a row cancel out, so coverage returns to zero right of the shape. Contours with fewer
// than three points enclose nothing and are skipped.
void VectorRasterizer::AddContours(const std::vector<std::vector<Vec2>>& contours, int width, int height) {
    for (const auto& contour : contours) {
        if (contour.size() < 3) continue;
        for (std::size_t i = 0, n = contour.size(); i < n; ++i)
            AccumulateLine(contour[i], contour[(i + 1) % n], width, height);
    }
}

// Writes coverage from 0 to 1, row by row, without touching pixels_. A size of zero or less gives
// an empty result.
void VectorRasterizer::FillContours(const std::vector<std::vector<Vec2>>& contours, int width, int height,
                                    std::vector<float>& coverage) {
    coverage.assign(
        static_cast<std::size_t>(std::max(width, 0)) * static_cast<std::size_t>(std::max(height, 0)), 0.0f);
    if (width <= 0 || height <= 0) return;
    BeginCoverage(width, height);
    AddContours(contours, width, height);
    const int stride = width + 2;
    for (int y = std::max(minRow_, 0); y <= maxRow_; ++y) {
        float* row = accumulation_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(stride);
        float acc = 0.0f;
        for (int x = 0; x < stride; ++x) {
            acc += row[x];
            row[x] = 0.0f;
            // Taking the absolute value makes a lone contour's direction irrelevant, and the cap
            // keeps overlaps of the same direction from counting twice.
            if (x < width) coverage[static_cast<std::size_t>(y) * width + x] = std::min(1.0f, std::fabs(acc));
        }
    }
}

// Blends the paint over pixels_ wherever the accumulated coverage reaches, and zeroes the cells it
// reads. Starting the sum at minCol_ loses nothing, since the cells left of it are untouched.
void VectorRasterizer::Composite(const Paint& paint, float opacity, const Mapping& mapping) {
    const int stride = width_ + 2;
    const bool solid = paint.kind == PaintKind::Solid;
    const Premultiplied flat = Premultiply(paint.color, opacity);
    int colStart = std::max(minCol_, 0);
    int colEnd = std::min(maxCol_, stride - 1);
    // The way back from pixels to sprite units is separable (each axis unmaps on its own), so a
    // gradient's sprite x is found once per column rather than once per pixel.
    if (!solid && colEnd >= colStart) {
        columnX_.resize(static_cast<std::size_t>(colEnd - colStart + 1));
        for (int x = colStart; x <= colEnd; ++x)
            columnX_[static_cast<std::size_t>(x - colStart)] =
                mapping.PixelToSprite({static_cast<float>(x) + 0.5f, 0.5f}).x;
    }
    for (int y = std::max(minRow_, 0); y <= maxRow_ && y < height_; ++y) {
        float* row = accumulation_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(stride);
        float* out = pixels_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) * 4;
        const float spriteY = solid ? 0.0f : mapping.PixelToSprite({0.5f, static_cast<float>(y) + 0.5f}).y;
        float acc = 0.0f;
        for (int x = colStart; x <= colEnd; ++x) {
            acc += row[x];
            // Must come before the checks that skip a pixel, including for the spare columns past
            // width_; a cell left over would leak into the next shape.
            row[x] = 0.0f;
            if (x >= width_) continue;
            float coverage = std::min(1.0f, std::fabs(acc));
            if (coverage < 1.0f / 1024.0f) continue;
            Premultiplied c =
                solid
                    ? flat
                    : Premultiply(PaintAt(paint, {columnX_[static_cast<std::size_t>(x - colStart)], spriteY}),
                                  opacity);
            float* px = out + static_cast<std::size_t>(x) * 4;
            // Source-over blending with coverage acting as extra alpha: opaque red at coverage 0.5
            // over opaque white gives (1, 0.5, 0.5, 1).
            float keep = 1.0f - c.a * coverage;
            px[0] = c.r * coverage + px[0] * keep;
            px[1] = c.g * coverage + px[1] * keep;
            px[2] = c.b * coverage + px[2] * keep;
            px[3] = c.a * coverage + px[3] * keep;
        }
    }
}

// Draws the fill first and the outline over it as separate passes, each with the shape's opacity.
// The outline is centred on the edge, so its inner half lies on the fill and a translucent outline
// shows the fill through it.
void VectorRasterizer::AddShape(const VectorShape& shape, const Mapping& m) {
    const auto toPixel = [&m](Vec2 p) { return m.ToPixel(p); };
    const auto localToPixel = [&m](Vec2 p) { return m.LocalToPixel(p); };
    const Vec2 scale = m.SpriteScale();
    const bool stroked = shape.stroke.Visible() && shape.strokeWidth > 0.0f;
    const float half = shape.strokeWidth * 0.5f;
    Paint fill = shape.fill;
    // A shape given neither fill nor outline is white, so that the renderer's tint colours it.
    if (!fill.Visible() && !shape.stroke.Visible() && shape.kind != ShapeKind::Polyline) {
        fill.kind = PaintKind::Solid;
        fill.color = {1, 1, 1, 1};
    }

    // One full pass. Contours handed over together form a single area, so an outline's outer and
    // inner sides must go in the same call.
    auto paint = [this, &m](std::vector<std::vector<Vec2>>& contours, const Paint& p, float opacity) {
        BeginCoverage(width_, height_);
        AddContours(contours, width_, height_);
        Composite(p, opacity, m);
    };

    contours_.clear();
    switch (shape.kind) {
        case ShapeKind::Ellipse: {
            if (fill.Visible()) {
                contours_.push_back(EllipseContour(shape.center, shape.radii, scale, toPixel));
                paint(contours_, fill, shape.opacity);
            }
            if (stroked) {
                contours_.clear();
                auto outer = EllipseContour(shape.center, shape.radii + Vec2{half, half}, scale, toPixel);
                Orient(outer, true);
                contours_.push_back(std::move(outer));
                Vec2 innerRadii = shape.radii - Vec2{half, half};
                // Opposite windings cancel, leaving a ring: a radius of 5 with a stroke width of 4
                // covers 3 to 7. When the stroke reaches the centre there is no inner contour and
                // the outline is a full disc.
                if (innerRadii.x > 0.0f && innerRadii.y > 0.0f) {
                    auto inner = EllipseContour(shape.center, innerRadii, scale, toPixel);
                    Orient(inner, false);
                    contours_.push_back(std::move(inner));
                }
                paint(contours_, shape.stroke, shape.opacity);
            }
            break;
        }
        case ShapeKind::Rect: {
            // Rectangles map their corners, so a sliced panel keeps its corner radius and outline width;
            // drawn plainly they scale with the sprite on each axis.
            Vec2 lo = m.ToLocal(shape.origin);
            Vec2 hi = m.ToLocal(shape.origin + shape.size);
            // A size of 100 drawn at 200 gives an axis of 2, so a corner radius of 8 becomes 16;
            // sliced, it stays 8.
            Vec2 axis = m.sliced ? Vec2{1, 1}
                                 : Vec2{m.sprite.size.x > 0 ? m.drawn.x / m.sprite.size.x : 1.0f,
                                        m.sprite.size.y > 0 ? m.drawn.y / m.sprite.size.y : 1.0f};
            Vec2 radius{shape.cornerRadius * axis.x, shape.cornerRadius * axis.y};
            if (fill.Visible()) {
                contours_.push_back(RoundedRectContour(lo, hi, radius, m.ppu, localToPixel));
                paint(contours_, fill, shape.opacity);
            }
            if (stroked) {
                contours_.clear();
                Vec2 h{half * axis.x, half * axis.y};
                auto outer = RoundedRectContour(lo - h, hi + h, radius + h, m.ppu, localToPixel);
                Orient(outer, true);
                contours_.push_back(std::move(outer));
                // A stroke wider than the corner radius leaves the hole with square corners.
                Vec2 innerRadius{std::max(0.0f, radius.x - h.x), std::max(0.0f, radius.y - h.y)};
                auto inner = RoundedRectContour(lo + h, hi - h, innerRadius, m.ppu, localToPixel);
                if (!inner.empty()) {
                    Orient(inner, false);
                    contours_.push_back(std::move(inner));
                }
                paint(contours_, shape.stroke, shape.opacity);
            }
            break;
        }
        case ShapeKind::Polygon:
        case ShapeKind::Polyline: {
            const bool closed = shape.kind == ShapeKind::Polygon;
            if (closed && fill.Visible()) {
                std::vector<Vec2> contour;
                contour.reserve(shape.points.size());
                for (Vec2 p : shape.points) contour.push_back(toPixel(p));
                contours_.push_back(std::move(contour));
                paint(contours_, fill, shape.opacity);
            }
            if (stroked) {
                // The outline is the union of a band along every edge and a disc at every corner (round
                // joins and caps); all wind the same way, so their overlaps count once.
                contours_.clear();
                const std::size_t n = shape.points.size();
                // The subtraction is guarded because n is unsigned and would wrap round for an
                // empty point list.
                const std::size_t edges = closed ? n : (n > 0 ? n - 1 : 0);
                for (std::size_t i = 0; i < edges; ++i) {
                    auto quad = SegmentQuad(shape.points[i], shape.points[(i + 1) % n], half, toPixel);
                    if (quad.empty()) continue;
                    Orient(quad, true);
                    contours_.push_back(std::move(quad));
                }
                for (Vec2 p : shape.points) {
                    auto disc = EllipseContour(p, {half, half}, scale, toPixel);
                    Orient(disc, true);
                    contours_.push_back(std::move(disc));
                }
                paint(contours_, shape.stroke, shape.opacity);
            }
            break;
        }
    }
}

// The steps depend on their order: the region first, then the pixel density and whole-pixel size,
// and only then the mapping, which copies the final ppu and box. The returned box tells the caller
// which local area the pixels cover.
RasterImage VectorRasterizer::Rasterize(const Sprite& sprite, const RasterRequest& request) {
    RasterImage image;
    // The small minimum keeps the later divisions by drawn size and density away from zero.
    Vec2 drawn{std::max(request.drawn.x, 1e-4f), std::max(request.drawn.y, 1e-4f)};
    Vec2 ppu{std::max(request.pixelsPerUnit.x, 1e-4f), std::max(request.pixelsPerUnit.y, 1e-4f)};

    // What the pixels must cover, in local units.
    Rect box{0, 0, drawn.x, drawn.y};
    if (!request.clipToRect) {
        // Starts from the drawn rectangle, so the image covers at least that even if the shapes
        // are smaller.
        float minX = 0, minY = 0, maxX = drawn.x, maxY = drawn.y;
        auto grow = [&](Vec2 lo, Vec2 hi, float reach) {
            Vec2 a = sprite.MapPoint({lo.x - reach, lo.y - reach}, drawn, request.sliced);
            Vec2 b = sprite.MapPoint({hi.x + reach, hi.y + reach}, drawn, request.sliced);
            minX = std::min({minX, a.x, b.x});
            minY = std::min({minY, a.y, b.y});
            maxX = std::max({maxX, a.x, b.x});
            maxY = std::max({maxY, a.y, b.y});
        };
        for (const VectorShape& shape : sprite.shapes) {
            float reach = shape.stroke.Visible() ? shape.strokeWidth * 0.5f : 0.0f;
            switch (shape.kind) {
                case ShapeKind::Rect:
                    grow(shape.origin, shape.origin + shape.size, reach);
                    break;
                case ShapeKind::Ellipse:
                    grow(shape.center - shape.radii, shape.center + shape.radii, reach);
                    break;
                case ShapeKind::Polygon:
                case ShapeKind::Polyline:
                    for (Vec2 p : shape.points) grow(p, p, reach);
                    break;
            }
        }
        // One pixel of margin for the anti-aliased edge.
        float mx = 1.0f / ppu.x, my = 1.0f / ppu.y;
        box = {minX - mx, minY - my, (maxX - minX) + 2 * mx, (maxY - minY) + 2 * my};
    }

    // Fit within the largest image side.
    float fit = std::min(
        {1.0f, kMaxSide / std::max(box.width * ppu.x, 1.0f), kMaxSide / std::max(box.height * ppu.y, 1.0f)});
    ppu = ppu * fit;
    int w, h;
    if (request.clipToRect) {
        w = std::max(1, static_cast<int>(std::lround(box.width * ppu.x)));
        h = std::max(1, static_cast<int>(std::lround(box.height * ppu.y)));
        // The rectangle must fill the image exactly, so the density gives way: 10 units at 1.26
        // make 12.6, rounded to 13 pixels, and the density becomes 1.3.
        ppu = {static_cast<float>(w) / box.width, static_cast<float>(h) / box.height};
    } else {
        w = std::max(1, static_cast<int>(std::ceil(box.width * ppu.x)));
        h = std::max(1, static_cast<int>(std::ceil(box.height * ppu.y)));
        // Here the density stays and the box gives way: rounding up adds the spare part of a pixel
        // at the right and top, as the box's origin is its lower left corner.
        box.width = static_cast<float>(w) / ppu.x;
        box.height = static_cast<float>(h) / ppu.y;
    }
    w = std::min(w, kMaxSide);
    h = std::min(h, kMaxSide);

    // AddShape and Composite read these sizes, so they and the cleared pixels_ must be in place
    // before the first shape.
    width_ = w;
    height_ = h;
    pixels_.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 0.0f);
    Mapping mapping{sprite, drawn, request.sliced, ppu, box};
    for (const VectorShape& shape : sprite.shapes) AddShape(shape, mapping);

    image.width = w;
    image.height = h;
    image.box = box;
    image.rgba.assign(pixels_.size(), 0);
    const std::size_t count = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    for (std::size_t i = 0; i < count; ++i) {
        const float* p = &pixels_[i * 4];
        float a = p[3];
        if (a <= 0.0f) continue;
        // Values are clamped to 0..1, so adding a half and truncating rounds like lround, without the call.
        auto byte = [](float v) { return static_cast<std::uint8_t>(Clamp01(v) * 255.0f + 0.5f); };
        // The image holds straight alpha, so the colour is divided back out: premultiplied red
        // 0.25 with alpha 0.25 becomes red 255, alpha 64. Pixels with no alpha were skipped above
        // and stay zero.
        const float unpremultiply = 1.0f / a;
        image.rgba[i * 4 + 0] = byte(p[0] * unpremultiply);
        image.rgba[i * 4 + 1] = byte(p[1] * unpremultiply);
        image.rgba[i * 4 + 2] = byte(p[2] * unpremultiply);
        image.rgba[i * 4 + 3] = byte(a);
    }
    // Fully transparent pixels next to painted ones take their colour, so that filtering while scaling
    // blends an edge with its own colour rather than with black.
    std::vector<std::uint8_t>& px = image.rgba;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            std::size_t i = (static_cast<std::size_t>(y) * w + x) * 4;
            // Alpha stays 0 on the pixels filled in here, so they never act as a source
            // themselves. The colour therefore spreads by one pixel only, and working in place
            // gives the same result as working from a copy.
            if (px[i + 3] != 0) continue;
            const int nx[4] = {x - 1, x + 1, x, x};
            const int ny[4] = {y, y, y - 1, y + 1};
            for (int k = 0; k < 4; ++k) {
                if (nx[k] < 0 || ny[k] < 0 || nx[k] >= w || ny[k] >= h) continue;
                std::size_t j = (static_cast<std::size_t>(ny[k]) * w + nx[k]) * 4;
                if (px[j + 3] == 0) continue;
                px[i] = px[j];
                px[i + 1] = px[j + 1];
                px[i + 2] = px[j + 2];
                break;
            }
        }
    }
    return image;
}

}  // namespace engine
