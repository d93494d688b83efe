#pragma once
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// One colour of a gradient, at `offset` from 0 (start) to 1 (end).
struct GradientStop {
    float offset = 0.0f;
    Color color;
};

enum class PaintKind { None, Solid, Linear, Radial };

// How a shape's inside or outline is coloured. Gradient points are in the sprite's own units.
struct Paint {
    PaintKind kind = PaintKind::None;
    // Solid colour.
    Color color;
    // Linear: from `start` (offset 0) to `end` (offset 1). Radial: centre `start`, offset 1 at `radius`.
    Vec2 start;
    Vec2 end;
    float radius = 0.0f;
    // Two or more, offsets rising; for gradients only.
    std::vector<GradientStop> stops;

    bool Visible() const { return kind != PaintKind::None; }
};

enum class ShapeKind { Rect, Ellipse, Polygon, Polyline };

// One shape of a vector sprite, in the sprite's units with the origin at its lower left corner, y up.
// Shapes are drawn in file order, each fill under its own outline.
struct VectorShape {
    ShapeKind kind = ShapeKind::Rect;
    // Rect: lower left corner and size, with corners rounded by `cornerRadius` (0 for sharp corners).
    Vec2 origin;
    Vec2 size;
    float cornerRadius = 0.0f;
    // Ellipse (a circle has equal radii).
    Vec2 center;
    Vec2 radii;
    // Polygon (closed, three or more points) and polyline (open, two or more, outline only).
    std::vector<Vec2> points;

    Paint fill;
    Paint stroke;
    float strokeWidth = 0.0f;
    // Multiplies the alpha of fill and outline.
    float opacity = 1.0f;
};

}  // namespace engine
