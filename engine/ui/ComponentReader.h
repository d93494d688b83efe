#pragma once
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct Sprite;

// Where in a template a value is being read, for error messages.
struct TemplateSite {
    std::string resPath;
    std::filesystem::path file;
    std::string nodePath;
    // The prefab the node came from, if any.
    std::string prefab;
    std::string component;
};

// The fields of one component entry of a template ({"type": "Text", "text": "OK", "fontSize": 28}),
// read with checks: a value of the wrong shape, a missing required key or a key that the component does
// not know throws a TemplateError naming template, node, component and key. Component factories read
// everything they need here, at load time, so instantiating a template never fails.
class ComponentReader {
  public:
    using Json = nlohmann::ordered_json;

    ComponentReader(const Json& fields, TemplateSite site);

    const std::string& Kind() const { return site_.component; }
    const TemplateSite& Site() const { return site_; }
    bool Has(std::string_view key) const;
    // Throws unless the key is present.
    void Require(std::string_view key) const;

    float ReadFloat(std::string_view key, float fallback) const;
    int ReadInt(std::string_view key, int fallback) const;
    bool ReadBool(std::string_view key, bool fallback) const;
    std::string ReadString(std::string_view key, std::string fallback) const;
    // [x, y].
    Vec2 ReadVec2(std::string_view key, Vec2 fallback) const;
    // [x, y] or [x, y, z]; a missing z keeps the fallback's.
    Vec3 ReadVec3(std::string_view key, Vec3 fallback) const;
    // "#RRGGBB", "#RRGGBBAA" or [r, g, b] / [r, g, b, a] from 0 to 1.
    Color ReadColor(std::string_view key, Color fallback) const;
    // One of the named options.
    template <class E>
    E ReadChoice(std::string_view key, std::initializer_list<std::pair<std::string_view, E>> options,
                 E fallback) const;
    // A sprite named by a sheet path and a sprite name (both keys or neither); nullptr when neither is
    // given. The sheet is loaded through the SpriteSheetCache.
    std::shared_ptr<const Sprite> ReadSprite(std::string_view sheetKey = "sheet",
                                             std::string_view spriteKey = "sprite") const;
    // A sorting layer name; its index in SortingLayers goes to `index`.
    std::string ReadSortingLayer(std::string_view key, int& index) const;

    // Marks a key as handled elsewhere, so that CheckAllRead accepts it.
    void Ignore(std::string_view key) const;

    [[noreturn]] void Fail(std::string_view key, const std::string& problem) const;
    // Throws for the first key no read asked about (a misspelt key is an error, not a silent default).
    void CheckAllRead() const;

  private:
    const Json* Find(std::string_view key) const;
    [[noreturn]] void FailChoice(std::string_view key, const std::vector<std::string_view>& names) const;
    std::string_view TextOf(std::string_view key, const Json& value) const;

    const Json& fields_;
    TemplateSite site_;
    mutable std::vector<std::string> read_;
};

template <class E>
E ComponentReader::ReadChoice(std::string_view key,
                              std::initializer_list<std::pair<std::string_view, E>> options,
                              E fallback) const {
    const Json* value = Find(key);
    if (!value) return fallback;
    std::string_view text = TextOf(key, *value);
    std::vector<std::string_view> names;
    for (const auto& [name, option] : options) {
        if (name == text) return option;
        names.push_back(name);
    }
    FailChoice(key, names);
}

}  // namespace engine
