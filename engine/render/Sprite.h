#pragma once
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/VectorShape.h"

namespace engine {

// Widths of the bands along a sprite's edges that keep their size when the sprite is drawn sliced
// (stretched to a panel of any size with its rounded corners and frame intact).
struct SpriteBorder {
    float left = 0.0f;
    float bottom = 0.0f;
    float right = 0.0f;
    float top = 0.0f;

    bool Any() const { return left > 0.0f || bottom > 0.0f || right > 0.0f || top > 0.0f; }
};

// One named vector sprite of a sheet.
struct Sprite {
    std::string name;
    // Size in its own units at scale 1 (world units for battle sprites, canvas units for interface ones).
    Vec2 size;
    // The point the sprite is placed by, as a fraction of its size from the lower left corner.
    Vec2 pivot{0.5f, 0.5f};
    SpriteBorder border;
    std::vector<VectorShape> shapes;

    // Where the sprite's point `p` (its units, lower left origin) lands when the sprite is drawn over a
    // rectangle of size `drawn` (same origin). Plain drawing scales both axes; sliced drawing keeps the
    // border bands at their size and stretches the middle, shrinking the bands evenly when the rectangle
    // is smaller than the two bands together. Backends apply it to every point of every shape.
    Vec2 MapPoint(Vec2 p, Vec2 drawn, bool sliced) const;
};

}  // namespace engine
