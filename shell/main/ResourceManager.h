#pragma once
#include <array>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/Enums.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRef.h"

namespace engine {
struct Sprite;
}

// Reads the shipped tables, language files and sprite sheets by resource path for the shell. A
// component of the persistent root, found there on first use (or made on it).
//
// The five sprite caches fill a whole sheet at the first request of one of its sprites. The sheets are
// the game's own generated art: the interface's common sheet, the shell's backgrounds, the world map's
// sheet, the unit faces and the battle's unit sheet.
class ResourceManager : public engine::Component {
  public:
    using Sprite = std::shared_ptr<const engine::Sprite>;
    using Json = nlohmann::ordered_json;

    static ResourceManager& Instance();
    static void ResetForTests();

    static constexpr std::string_view mainUiSpritePath = "MultipleSprite/UiCommon";
    static constexpr std::string_view mainUiBGSpritePath = "MultipleSprite/Shell/ShellBg";
    static constexpr std::string_view chapUiSpritePath = "MultipleSprite/WorldMap/UiChapter";
    // Allied and enemy units share one sheet here; "{0}" stays for a sheet per side.
    static constexpr std::string_view unitSpritePath = "MultipleSprite/Battle/{0}";
    static constexpr std::array<std::string_view, 1> unitSpriteSheets = {"BattleUnits"};
    static constexpr std::string_view unitIconSpritePath = "MultipleSprite/UnitIconFace/UnitIconFace";
    static constexpr std::string_view localCrossBannerPath = "MultipleSprite/CrossBanner/{0}";

    // The top-level list of "JsonData/" + fileName; nothing when the resource is missing or its text is
    // not a JSON array. Text that is not JSON at all throws engine::ResourceError (line and column).
    std::optional<Json> LoadLocalJsonData(std::string_view fileName);
    // The text of "LocalTxt/" + fileName; nothing when it is missing.
    std::optional<std::string> LoadLocalText(std::string_view fileName);
    // "LocalTxt/<language>/<fileName>".
    std::optional<std::string> LoadLocalText(eLanguage language, std::string_view fileName);

    // nullptr for a name its sheet does not have (the caller shows nothing).
    Sprite LoadMainUISprite(std::string_view name);
    Sprite LoadMainUIBGSprite(std::string_view name);
    Sprite LoadChapterUISprite(std::string_view name);
    Sprite LoadUnitIconSprite(std::string_view name);
    Sprite LoadUnitSprite(std::string_view name);

    std::map<std::string, Sprite, std::less<>> DicMainUISprite;
    std::map<std::string, Sprite, std::less<>> DicMainUIBGSprite;
    std::map<std::string, Sprite, std::less<>> DicChapterUISprite;
    std::map<std::string, Sprite, std::less<>> DicUnitIconSprite;
    std::map<std::string, Sprite, std::less<>> DicUnitSprite;

  private:
    using Cache = std::map<std::string, Sprite, std::less<>>;
    static Sprite Load(Cache& cache, const std::vector<std::string>& sheets, std::string_view name);

    static inline engine::ComponentRef<ResourceManager> resMain;
};
