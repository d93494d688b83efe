#pragma once
#include <concepts>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/Enums.h"

// The decoded JSON values the game reads: in-order objects as the resource loader yields them, and plain
// ones as other code may build them.
template <class J>
concept JsonValue = std::same_as<J, nlohmann::ordered_json> || std::same_as<J, nlohmann::json>;

// The value forms of a table field: how one JSON value becomes an int, a float, a bool, an enumeration
// value, a text or a list. Each conversion answers nothing when the value has no such reading; the table
// reader turns that into a data error and JsonDecode into its fallback.
class ValueForm {
  public:
    ValueForm() = delete;

    // A number (fractions rounded to the nearest integer, halves to even) or a decimal integer text.
    template <JsonValue Json>
    static std::optional<std::int32_t> ToInt(const Json& value);
    // A number or a decimal text with "." as decimal point; the result must be a finite float.
    template <JsonValue Json>
    static std::optional<float> ToFloat(const Json& value);
    // true or false, a number (nonzero is true), or "True" / "False" in any letter case.
    template <JsonValue Json>
    static std::optional<bool> ToBool(const Json& value);
    // The value's text: a string as it is, an integer in decimal, a fractional number in its shortest
    // round-trip form (5.0 is "5"), true/false, arrays and objects as compact JSON. null has no text.
    template <JsonValue Json>
    static std::optional<std::string> ToText(const Json& value);
    // A string holding a value's declared name exactly.
    template <GameEnum E, JsonValue Json>
    static std::optional<E> ToEnum(const Json& value) {
        if (!value.is_string()) return std::nullopt;
        return EnumFromName<E>(value.template get_ref<const typename Json::string_t&>());
    }

    // The raw items of a list field: the text split at every ",", or the lone number's text as the only
    // item. The empty (or all-blank) text is the empty list. Nothing for any other JSON value.
    template <JsonValue Json>
    static std::optional<std::vector<std::string>> ListItems(const Json& value);

    // Item conversions of lists: blanks around a number or a name do not count.
    static std::optional<std::int32_t> IntFromText(std::string_view text);
    static std::optional<float> FloatFromText(std::string_view text);
    template <GameEnum E>
    static std::optional<E> EnumFromText(std::string_view text) {
        return EnumFromName<E>(Trim(text));
    }

    // Halves go to the even neighbour: 0.5 is 0, 1.5 and 2.5 are 2. Nothing outside the int32 range.
    static std::optional<std::int32_t> RoundHalfEven(double number);
    // Shortest text that reads back as the same double; integral values have no ".0".
    static std::string NumberText(double number);
    static std::string_view Trim(std::string_view text);

    // The value as it reads in an error message: compact JSON, cut short when long, invalid UTF-8
    // replaced, so that any input can be described.
    template <JsonValue Json>
    static std::string Describe(const Json& value);
    static std::string Quote(std::string_view text);
};
