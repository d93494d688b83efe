/*
 * Reads the typed fields of one template component from its JSON object and turns any problem into
 * a TemplateError that says where it is. The Read methods look their key up through Find, which
 * also notes the key as known; a missing key yields the fallback, while a value of the wrong type
 * throws. CheckAllRead compares the object with those notes, so it has to run after the last read.
 */
#include "engine/ui/ComponentReader.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ResourceError.h"
#include "engine/render/HexColor.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/SpriteSheetCache.h"
#include "engine/ui/TemplateError.h"

namespace engine {
namespace {

// The type is tested first, because get<double> throws the JSON library's own error on a text or
// an array.
bool Finite(const nlohmann::ordered_json& v) {
    return v.is_number() && std::isfinite(v.get<double>());
}

}  // namespace

ComponentReader::ComponentReader(const Json& fields, TemplateSite site)
    : fields_(fields), site_(std::move(site)) {}

// Marks a key as known without looking at its value, so that CheckAllRead accepts it.
void ComponentReader::Ignore(std::string_view key) const {
    Find(key);
}

// Notes the key even when it is absent, and only once however often it is read. A JSON null is a
// present value, not a missing one, so it gets a pointer and then fails the caller's type check.
const ComponentReader::Json* ComponentReader::Find(std::string_view key) const {
    if (std::find(read_.begin(), read_.end(), key) == read_.end()) read_.emplace_back(key);
    auto it = fields_.find(key);
    return it == fields_.end() ? nullptr : &*it;
}

// Does not note the key: a field that is only tested with Has is still refused by CheckAllRead.
bool ComponentReader::Has(std::string_view key) const {
    return fields_.contains(key);
}

void ComponentReader::Require(std::string_view key) const {
    if (!Has(key)) Fail(key, "required");
}

// Always throws, which is why callers go on without a return after it.
void ComponentReader::Fail(std::string_view key, const std::string& problem) const {
    throw TemplateError(site_.resPath, site_.file, site_.nodePath, site_.prefab, site_.component,
                        std::string(key), problem);
}

void ComponentReader::FailChoice(std::string_view key, const std::vector<std::string_view>& names) const {
    std::string list;
    for (std::string_view name : names) list += (list.empty() ? "\"" : ", \"") + std::string(name) + "\"";
    Fail(key, "expected one of " + list);
}

// The view points into the JSON value's own string and is valid only while that value is
// unchanged; ReadString copies it for its caller.
std::string_view ComponentReader::TextOf(std::string_view key, const Json& value) const {
    if (!value.is_string()) Fail(key, "expected a text");
    return value.get_ref<const std::string&>();
}

float ComponentReader::ReadFloat(std::string_view key, float fallback) const {
    const Json* value = Find(key);
    if (!value) return fallback;
    if (!Finite(*value)) Fail(key, "expected a number");
    return value->get<float>();
}

int ComponentReader::ReadInt(std::string_view key, int fallback) const {
    const Json* value = Find(key);
    if (!value) return fallback;
    // A number written as 2.0 is refused, since the JSON library stores it as floating point. The
    // range is symmetric, so -2147483648 is refused as well.
    if (!value->is_number_integer() || value->get<long long>() < -2147483647LL ||
        value->get<long long>() > 2147483647LL)
        Fail(key, "expected a whole number");
    return value->get<int>();
}

bool ComponentReader::ReadBool(std::string_view key, bool fallback) const {
    const Json* value = Find(key);
    if (!value) return fallback;
    if (!value->is_boolean()) Fail(key, "expected true or false");
    return value->get<bool>();
}

std::string ComponentReader::ReadString(std::string_view key, std::string fallback) const {
    const Json* value = Find(key);
    if (!value) return fallback;
    return std::string(TextOf(key, *value));
}

Vec2 ComponentReader::ReadVec2(std::string_view key, Vec2 fallback) const {
    const Json* value = Find(key);
    if (!value) return fallback;
    if (!value->is_array() || value->size() != 2 || !Finite((*value)[0]) || !Finite((*value)[1]))
        Fail(key, "expected [x, y]");
    return {(*value)[0].get<float>(), (*value)[1].get<float>()};
}

// Two numbers leave z to the fallback: [1, 2] with a fallback z of 5 gives (1, 2, 5).
Vec3 ComponentReader::ReadVec3(std::string_view key, Vec3 fallback) const {
    const Json* value = Find(key);
    if (!value) return fallback;
    if (!value->is_array() || value->size() < 2 || value->size() > 3 ||
        !std::all_of(value->begin(), value->end(), Finite))
        Fail(key, "expected [x, y] or [x, y, z]");
    return {(*value)[0].get<float>(), (*value)[1].get<float>(),
            value->size() == 3 ? (*value)[2].get<float>() : fallback.z};
}

// A text that HexColor cannot parse and an array of the wrong length or range both fall through to
// the same error. Three numbers mean full opacity: [1, 0, 0] becomes (1, 0, 0, 1).
Color ComponentReader::ReadColor(std::string_view key, Color fallback) const {
    const Json* value = Find(key);
    if (!value) return fallback;
    Color color;
    if (value->is_string() && HexColor::Parse(value->get_ref<const std::string&>(), color)) return color;
    if (value->is_array() && (value->size() == 3 || value->size() == 4) &&
        std::all_of(value->begin(), value->end(), [](const Json& v) {
            return Finite(v) && v.get<double>() >= 0.0 && v.get<double>() <= 1.0;
        })) {
        return {(*value)[0].get<float>(), (*value)[1].get<float>(), (*value)[2].get<float>(),
                value->size() == 4 ? (*value)[3].get<float>() : 1.0f};
    }
    Fail(key, "expected \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a] from 0 to 1");
}

// Sheet and sprite name go together: neither gives null, and one alone is an error reported on the
// missing key.
std::shared_ptr<const Sprite> ComponentReader::ReadSprite(std::string_view sheetKey,
                                                          std::string_view spriteKey) const {
    const Json* sheet = Find(sheetKey);
    const Json* name = Find(spriteKey);
    if (!sheet && !name) return nullptr;
    if (!sheet) Fail(sheetKey, "required with \"" + std::string(spriteKey) + "\"");
    if (!name) Fail(spriteKey, "required with \"" + std::string(sheetKey) + "\"");
    std::string_view sheetPath = TextOf(sheetKey, *sheet);
    std::string_view spriteName = TextOf(spriteKey, *name);
    std::shared_ptr<const Sprite> sprite;
    // A sheet that cannot be loaded is reported as a template error on the sheet key, so the
    // message names the component that asked for it.
    try {
        sprite = SpriteSheetCache::Instance().FindSprite(sheetPath, spriteName);
    } catch (const ResourceError& e) {
        Fail(sheetKey, std::string("the sheet cannot be used: ") + e.what());
    }
    if (!sprite)
        Fail(spriteKey,
             "sheet \"" + std::string(sheetPath) + "\" has no sprite \"" + std::string(spriteName) + "\"");
    return sprite;
}

// Returns the layer's name and puts its index in `index`. A missing key means the default layer
// with index 0, without a lookup.
std::string ComponentReader::ReadSortingLayer(std::string_view key, int& index) const {
    const Json* value = Find(key);
    if (!value) {
        index = 0;
        return SortingLayers::kDefault;
    }
    std::string name(TextOf(key, *value));
    index = SortingLayers::Instance().IndexOf(name);
    if (index < 0) Fail(key, "no sorting layer \"" + name + "\" (see Settings/SortingLayers)");
    return name;
}

// Catches misspelt fields, such as "colour" for "color", which would otherwise silently leave the
// default in place. It stops at the first unknown key.
void ComponentReader::CheckAllRead() const {
    for (const auto& [member, unused] : fields_.items())
        if (std::find(read_.begin(), read_.end(), member) == read_.end()) Fail(member, "unknown key");
}

}  // namespace engine
