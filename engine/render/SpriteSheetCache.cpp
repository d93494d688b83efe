/*
 * Keeps one shared copy of each sprite sheet per resource path, loading it through SpriteSheet on
 * the first request and again after a Clear.
 */
#include "engine/render/SpriteSheetCache.h"

namespace engine {

SpriteSheetCache& SpriteSheetCache::Instance() {
    static SpriteSheetCache instance;
    return instance;
}

void SpriteSheetCache::ResetForTests() {
    Instance().Clear();
    Instance().SetShapesWanted(true);
}

std::shared_ptr<const SpriteSheet> SpriteSheetCache::Get(std::string_view sheetPath) {
    if (auto it = sheets_.find(sheetPath); it != sheets_.end()) return it->second;
    // The shapes flag counts only at this point: a sheet already cached is returned as it was
    // loaded, whatever the flag says now.
    auto sheet = std::make_shared<const SpriteSheet>(shapesWanted_ ? SpriteSheet::Load(sheetPath)
                                                                   : SpriteSheet::LoadOutlines(sheetPath));
    sheets_.emplace(std::string(sheetPath), sheet);
    return sheet;
}

std::shared_ptr<const Sprite> SpriteSheetCache::FindSprite(std::string_view sheetPath,
                                                           std::string_view spriteName) {
    return Get(sheetPath)->Find(spriteName);
}

}  // namespace engine
