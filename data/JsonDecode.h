#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/Enums.h"
#include "data/ValueForm.h"

// Tolerant typed readers of one member of a decoded JSON object, for the player's stored data. Each
// takes the member's key and the object. Most fall back quietly (the game keeps running on old or
// damaged data); the ones whose result the game cannot do without throw DataError.
class JsonDecode {
  public:
    JsonDecode() = delete;

    // The nested object or array; anything else is a data error naming the key.
    template <JsonValue Json>
    static const Json& toDic(std::string_view key, const Json& data);
    template <JsonValue Json>
    static const Json& toList(std::string_view key, const Json& data);

    // 0 when missing or unreadable, without a log line.
    template <JsonValue Json>
    static std::int32_t toInt(std::string_view key, const Json& data);
    // false, and the debug-log error "toBool Key == <key>".
    template <JsonValue Json>
    static bool toBool(std::string_view key, const Json& data);
    // The empty text, and "toString Key == <key>".
    template <JsonValue Json>
    static std::string toString(std::string_view key, const Json& data);
    // NONE, and "toEnum Key == <key>".
    template <JsonValue Json>
    static eUnitName toEnumUnit(std::string_view key, const Json& data);
    template <JsonValue Json>
    static eSkillName toEnumSkill(std::string_view key, const Json& data);
    template <JsonValue Json>
    static eBonusAbility toEnumBA(std::string_view key, const Json& data);

    // An array: each element as a bool (unreadable ones false, with the toBool line). Any other value:
    // three flags, the first being the value read as a bool.
    template <JsonValue Json>
    static std::vector<bool> toBoolArr(std::string_view key, const Json& data);
    // An array of exactly three names, or one name standing for [name, NONE, NONE]. Any other shape,
    // or a name that eBonusAbility lacks, is a data error.
    template <JsonValue Json>
    static std::array<eBonusAbility, 3> toEnumBAArr(std::string_view key, const Json& data);

  private:
    template <GameEnum E, JsonValue Json>
    static E toEnum(std::string_view key, const Json& data);
};
