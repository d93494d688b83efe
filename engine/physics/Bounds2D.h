#pragma once
#include "engine/core/Math.h"

namespace engine {

// An axis-aligned box in world units.
struct Bounds2D {
    Vec2 min;
    Vec2 max;

    Vec2 Center() const { return (min + max) * 0.5f; }
    Vec2 Size() const { return max - min; }
    Vec2 Extents() const { return (max - min) * 0.5f; }
    // Edges included.
    bool Contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    // Boxes that only touch along an edge do not overlap.
    bool Overlaps(const Bounds2D& o) const {
        return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y;
    }
};

}  // namespace engine
