#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/render/Affine2.h"
#include "engine/render/Rect.h"
#include "engine/render/TextRun.h"

namespace engine {

struct Sprite;

enum class DrawKind : std::uint8_t {
    Sprite,  // a vector sprite over `rect`
    Rect,    // a plain colour over `rect` (an image without sprite)
    Text,    // `runs` laid out inside `rect`
};

enum class DrawSpace : std::uint8_t {
    World,   // battlefield units; a camera maps them to the window
    Screen,  // window pixels, lower left origin, y up
};

enum class ImageMode : std::uint8_t {
    Simple,  // the sprite scaled to the rect
    Sliced,  // border bands kept, middle stretched (Sprite::MapPoint)
    Tiled,   // the sprite repeated at its own size from the rect's lower left corner
    Filled,  // part of the sprite, by fillMethod and fillAmount
};

enum class FillMethod : std::uint8_t { Horizontal, Vertical, Radial360 };

// Where a command stands in the draw order. Commands compare by these fields in order: screen after
// world; then sorting layer, order in layer and walk sequence (for a sorting group, the group's); then
// the same three for a renderer inside its group.
struct DrawSortKey {
    std::uint8_t space = 0;
    int layer = 0;
    int order = 0;
    std::uint32_t sequence = 0;
    int innerLayer = 0;
    int innerOrder = 0;
    std::uint32_t innerSequence = 0;

    bool operator<(const DrawSortKey& o) const;
};

// One thing to paint. Pointers refer to the sprite and the text runs of live components and are valid
// until the scene next changes (the list is rebuilt every frame).
struct DrawCommand {
    DrawKind kind = DrawKind::Sprite;
    DrawSpace space = DrawSpace::World;
    ImageMode mode = ImageMode::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    // From `rect`'s space to the world or the window.
    Affine2 transform;
    // The drawn rectangle in the node's local space (around its pivot).
    Rect rect;
    const Sprite* sprite = nullptr;
    Color color;
    bool flipX = false;
    bool flipY = false;
    // Filled images: the part shown (0..1), where it starts (radial: 0 bottom, 1 right, 2 top, 3 left;
    // horizontal: 0 left, 1 right; vertical: 0 bottom, 1 top) and the sweep direction.
    float fillAmount = 1.0f;
    int fillOrigin = 0;
    bool fillClockwise = true;
    // Texts.
    const std::vector<TextRun>* runs = nullptr;
    int fontSize = 0;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool bold = false;
    // The node the command came from, for tests and debug dumps.
    OwnerId node = 0;
    DrawSortKey key;
};

}  // namespace engine
