#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/SpriteSheet.h"

namespace engine {

// Sheets loaded once by resource path and shared by every template and renderer that names them, so
// instantiating a popup or a pooled unit does not parse its sheet again.
class SpriteSheetCache {
  public:
    static SpriteSheetCache& Instance();
    static void ResetForTests();

    // Loads on first use; throws ResourceError as SpriteSheet::Load does (and caches nothing then).
    std::shared_ptr<const SpriteSheet> Get(std::string_view sheetPath);
    // The sprite, or nullptr when the sheet has no sprite of that name; a bad sheet throws.
    std::shared_ptr<const Sprite> FindSprite(std::string_view sheetPath, std::string_view spriteName);
    bool IsLoaded(std::string_view sheetPath) const { return sheets_.find(sheetPath) != sheets_.end(); }
    // A program that never draws (the headless simulator) turns shapes off before its first sheet:
    // sheets are then loaded as SpriteSheet::LoadOutlines gives them.
    void SetShapesWanted(bool wanted) { shapesWanted_ = wanted; }
    bool ShapesWanted() const { return shapesWanted_; }
    // Drops every sheet; sprites already handed out stay alive with their users.
    void Clear() { sheets_.clear(); }

  private:
    std::map<std::string, std::shared_ptr<const SpriteSheet>, std::less<>> sheets_;
    bool shapesWanted_ = true;
};

}  // namespace engine
