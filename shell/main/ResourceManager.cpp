/*
 * Turns short file and sprite names into resource paths and gives back an empty optional or a null
 * sprite when nothing is there. The JSON and text loaders keep nothing between calls. The sprite
 * loaders all go through the static Load, each with its own cache map and sheet list, so equal
 * names on different sheets do not collide between kinds.
 */
#include "shell/main/ResourceManager.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/SpriteSheetCache.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "shell/main/Main.h"

// Searches the persistent scene's roots before the current scene's and stops at the first hit, so
// a component already placed in a scene is used instead of adding a second one. If there is none,
// it is added to Main's lasting root, or to a new persistent node when Main or that root is
// absent.
ResourceManager& ResourceManager::Instance() {
    if (ResourceManager* cached = resMain.Get()) return *cached;
    engine::SceneManager& scenes = engine::SceneManager::Instance();
    ResourceManager* found = nullptr;
    for (engine::Scene* scene : {&scenes.Persistent(), &scenes.Current()})
        for (std::size_t i = 0; i < scene->RootCount() && !found; ++i)
            if (engine::Node* root = scene->Root(i); !root->IsDestroyed())
                found = root->GetComponentInChildren<ResourceManager>(true);
    if (!found) {
        Main* main = Main::Instance();
        engine::Node* root = main ? main->DontDestroyRoot() : nullptr;
        engine::Node& node = root ? *root : scenes.CreatePersistentNode("ResourceManager");
        found = &node.AddComponent<ResourceManager>();
    }
    resMain = found;
    return *found;
}

void ResourceManager::ResetForTests() {
    resMain.Reset();
}

std::optional<ResourceManager::Json> ResourceManager::LoadLocalJsonData(std::string_view fileName) {
    const std::string path = "JsonData/" + std::string(fileName);
    engine::Resources& resources = engine::Resources::Instance();
    if (!resources.Exists(path)) return std::nullopt;
    Json json = resources.LoadJson(path);
    if (!json.is_array()) return std::nullopt;
    return json;
}

std::optional<std::string> ResourceManager::LoadLocalText(std::string_view fileName) {
    const std::string path = "LocalTxt/" + std::string(fileName);
    engine::Resources& resources = engine::Resources::Instance();
    if (!resources.Exists(path)) return std::nullopt;
    return resources.ReadText(path);
}

std::optional<std::string> ResourceManager::LoadLocalText(eLanguage language, std::string_view fileName) {
    // The language only becomes a folder in front of the name; the other overload adds "LocalTxt/"
    // and handles a missing file.
    return LoadLocalText(std::string(EnumName(language)) + "/" + std::string(fileName));
}

ResourceManager::Sprite ResourceManager::Load(Cache& cache, const std::vector<std::string>& sheets,
                                              std::string_view name) {
    // A hit leaves the sheets alone. A name that was not found is not remembered, so asking for it
    // again walks the whole list once more and repeats the warning for a missing sheet.
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    engine::SpriteSheetCache& sheetCache = engine::SpriteSheetCache::Instance();
    for (const std::string& path : sheets) {
        if (!engine::Resources::Instance().Exists(path)) {
            engine::Log::Warning("sprite sheet " + path + " is missing; its sprites are not shown");
            // One missing sheet does not end the request; the remaining sheets still fill the
            // cache.
            continue;
        }
        // A later sprite of the same name replaces the earlier one.
        for (const auto& sprite : sheetCache.Get(path)->Sprites()) cache[sprite->name] = sprite;
    }
    auto it = cache.find(name);
    return it == cache.end() ? nullptr : it->second;
}

ResourceManager::Sprite ResourceManager::LoadMainUISprite(std::string_view name) {
    return Load(DicMainUISprite, {std::string(mainUiSpritePath)}, name);
}

ResourceManager::Sprite ResourceManager::LoadMainUIBGSprite(std::string_view name) {
    return Load(DicMainUIBGSprite, {std::string(mainUiBGSpritePath)}, name);
}

ResourceManager::Sprite ResourceManager::LoadChapterUISprite(std::string_view name) {
    return Load(DicChapterUISprite, {std::string(chapUiSpritePath)}, name);
}

ResourceManager::Sprite ResourceManager::LoadUnitIconSprite(std::string_view name) {
    return Load(DicUnitIconSprite, {std::string(unitIconSpritePath)}, name);
}

ResourceManager::Sprite ResourceManager::LoadUnitSprite(std::string_view name) {
    std::vector<std::string> sheets;
    for (std::string_view side : unitSpriteSheets) {
        std::string path(unitSpritePath);
        // The 3 is the length of "{0}": "MultipleSprite/Battle/{0}" with "BattleUnits" becomes
        // "MultipleSprite/Battle/BattleUnits". The pattern must keep its placeholder, because find
        // would otherwise return npos and replace would throw std::out_of_range.
        path.replace(path.find("{0}"), 3, side);
        sheets.push_back(std::move(path));
    }
    return Load(DicUnitSprite, sheets, name);
}
