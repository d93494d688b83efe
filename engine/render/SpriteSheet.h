#pragma once
#include <cstddef>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render/Sprite.h"

namespace engine {

// The sprites of one sheet resource (the format is documented in docs/RESOURCES.md):
//   {"palette": {"gold": "#E0B040"},
//    "sprites": [{"name": "far", "size": [w, h], "pivot": [x, y], "border": [l, b, r, t],
//                 "shapes": [{"rect": [x, y, w, h], "radius": 8, "fill": "#FFFFFF"}, ...]}, ...]}
// "pivot" defaults to the centre, "border" to none and "shapes" to none. Shapes are parsed and checked
// here, so a renderer only ever meets valid geometry. Sprites are shared, so one handed to a renderer
// lives on after the sheet is dropped.
class SpriteSheet {
  public:
    SpriteSheet() = default;

    // Throws ResourceError for a missing or malformed file, or a bad entry (naming the file, the sprite's
    // index and name, and the shape), or a name used twice.
    static SpriteSheet Load(std::string_view resPath);
    // The sheet without the sprites' shapes, for a program that never draws (the headless simulator):
    // names, sizes, pivots and borders as Load gives them, at a small part of the cost, since the
    // shapes are most of a generated sheet. A sheet Load would refuse for its other members is refused
    // the same way; shapes are not checked.
    static SpriteSheet LoadOutlines(std::string_view resPath);
    // The same checks on JSON that came from `resPath` (file for messages).
    static SpriteSheet FromJson(const nlohmann::ordered_json& json, std::string_view resPath,
                                const std::string& fileForMessages = {});

    const std::string& Path() const { return path_; }
    // In the order of the file.
    const std::vector<std::shared_ptr<const Sprite>>& Sprites() const { return sprites_; }
    std::size_t Count() const { return sprites_.size(); }
    // nullptr when the sheet has no sprite of that name.
    std::shared_ptr<const Sprite> Find(std::string_view name) const;

  private:
    std::string path_;
    std::vector<std::shared_ptr<const Sprite>> sprites_;
    std::unordered_map<std::string, std::size_t> index_;
};

}  // namespace engine
