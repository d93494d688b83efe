/*
 * Converts JSON values to the plain types that tables need, choosing the rule by the type stored
 * in the JSON, so a number may also arrive as text. String values pass through the text parsers,
 * which trim blanks and must consume everything that remains. A value that doesn't fit gives an
 * empty optional instead of an exception, which leaves the reaction to the caller. Describe and
 * Quote turn a value into short, valid text for messages.
 */
#include "data/ValueForm.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>
#include <utility>

namespace {

// Texts of arrays and objects are written by a recursive writer; a designer's table never nests this
// deep, and a file that does is refused instead of exhausting the stack.
constexpr std::size_t kMaxTextDepth = 64;
// Error messages show at most this many bytes of a value.
constexpr std::size_t kMaxDescribedBytes = 80;

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Only `text` is folded, and only its ASCII letters, so `lowerWord` must already be lower case.
bool EqualsIgnoringCase(std::string_view text, std::string_view lowerWord) {
    if (text.size() != lowerWord.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != lowerWord[i]) return false;
    }
    return true;
}

// Nesting depth of a value, counted without recursion; stops counting past `limit`.
template <JsonValue Json>
std::size_t DepthUpTo(const Json& root, std::size_t limit) {
    // The root counts as depth 1, so a scalar is 1 and [[5]] is 3. The stack holds pointers into
    // the value, not copies.
    std::vector<std::pair<const Json*, std::size_t>> pending{{&root, 1}};
    std::size_t deepest = 0;
    while (!pending.empty()) {
        auto [value, depth] = pending.back();
        pending.pop_back();
        if (depth > deepest) deepest = depth;
        // Children are one deeper than their parent, so an early exit returns exactly limit + 1,
        // enough for the caller's comparison.
        if (deepest > limit) return deepest;
        if (value->is_structured())
            for (const Json& child : *value) pending.emplace_back(&child, depth + 1);
    }
    return deepest;
}

// Cuts at a character boundary so that the message stays valid UTF-8.
std::string Shorten(std::string text) {
    if (text.size() <= kMaxDescribedBytes) return text;
    // text[cut] is the first byte dropped. If it is a UTF-8 continuation byte, the cut moves back
    // to the character's lead byte: a three-byte character at bytes 79 to 81 gives cut 79 and is
    // dropped whole. The dots come on top of the limit.
    std::size_t cut = kMaxDescribedBytes;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    text.resize(cut);
    text += "...";
    return text;
}

}  // namespace

// Whole numbers must fit 32 bits, fractions are rounded and strings are parsed. Booleans, null,
// arrays and objects give nothing.
template <JsonValue Json>
std::optional<std::int32_t> ValueForm::ToInt(const Json& value) {
    using Int = std::int32_t;
    switch (value.type()) {
        case Json::value_t::number_integer: {
            const auto n = value.template get<std::int64_t>();
            if (n < std::numeric_limits<Int>::min() || n > std::numeric_limits<Int>::max())
                return std::nullopt;
            return static_cast<Int>(n);
        }
        // The JSON parser stores non-negative whole numbers as unsigned, so ordinary positive
        // cells come here and need only the upper bound.
        case Json::value_t::number_unsigned: {
            const auto n = value.template get<std::uint64_t>();
            if (n > static_cast<std::uint64_t>(std::numeric_limits<Int>::max())) return std::nullopt;
            return static_cast<Int>(n);
        }
        case Json::value_t::number_float:
            return RoundHalfEven(value.template get<double>());
        case Json::value_t::string:
            return IntFromText(value.template get_ref<const typename Json::string_t&>());
        default:
            return std::nullopt;
    }
}

template <JsonValue Json>
std::optional<float> ValueForm::ToFloat(const Json& value) {
    switch (value.type()) {
        case Json::value_t::number_integer:
            // Whole numbers beyond 24 bits may lose their last digits: 16777217 becomes 16777216.
            return static_cast<float>(value.template get<std::int64_t>());
        case Json::value_t::number_unsigned:
            return static_cast<float>(value.template get<std::uint64_t>());
        case Json::value_t::number_float: {
            const double d = value.template get<double>();
            // The negated comparison also catches NaN, for which every ordering test is false. The
            // check must precede the cast, since converting a double outside float's range is
            // undefined.
            if (!(std::fabs(d) <= static_cast<double>(std::numeric_limits<float>::max())))
                return std::nullopt;
            return static_cast<float>(d);
        }
        case Json::value_t::string:
            return FloatFromText(value.template get_ref<const typename Json::string_t&>());
        default:
            return std::nullopt;
    }
}

template <JsonValue Json>
std::optional<bool> ValueForm::ToBool(const Json& value) {
    // Any non-zero number is true, but strings must spell the word: the number 1 gives true, while
    // the string "1" gives nothing.
    switch (value.type()) {
        case Json::value_t::boolean:
            return value.template get<bool>();
        case Json::value_t::number_integer:
            return value.template get<std::int64_t>() != 0;
        case Json::value_t::number_unsigned:
            return value.template get<std::uint64_t>() != 0;
        case Json::value_t::number_float:
            return value.template get<double>() != 0.0;
        case Json::value_t::string: {
            const auto& text = value.template get_ref<const typename Json::string_t&>();
            if (EqualsIgnoringCase(text, "true")) return true;
            if (EqualsIgnoringCase(text, "false")) return false;
            return std::nullopt;
        }
        default:
            return std::nullopt;
    }
}

template <JsonValue Json>
std::optional<std::string> ValueForm::ToText(const Json& value) {
    switch (value.type()) {
        case Json::value_t::string:
            return value.template get<std::string>();
        case Json::value_t::number_integer:
            return std::to_string(value.template get<std::int64_t>());
        case Json::value_t::number_unsigned:
            return std::to_string(value.template get<std::uint64_t>());
        case Json::value_t::number_float:
            return NumberText(value.template get<double>());
        case Json::value_t::boolean:
            return value.template get<bool>() ? "true" : "false";
        case Json::value_t::array:
        case Json::value_t::object:
            // The depth is checked first because dump recurses: 64 levels are written, 65 refused.
            // Invalid UTF-8 is replaced, as dump would otherwise throw.
            if (DepthUpTo(value, kMaxTextDepth) > kMaxTextDepth) return std::nullopt;
            return value.dump(-1, ' ', false, Json::error_handler_t::replace);
        default:
            return std::nullopt;
    }
}

template <JsonValue Json>
std::optional<std::vector<std::string>> ValueForm::ListItems(const Json& value) {
    // ToText returns a value for every number type, so the dereference always has one.
    if (value.is_number()) return std::vector<std::string>{*ToText(value)};
    if (!value.is_string()) return std::nullopt;
    const std::string_view text = value.template get_ref<const typename Json::string_t&>();
    std::vector<std::string> items;
    // A blank string is an empty list, not a list with one empty item.
    if (Trim(text).empty()) return items;
    std::size_t start = 0;
    // Each comma ends an item, and the rest after the last comma is one too: "a,,b" gives "a", ""
    // and "b", and "a," gives "a" and "". Items keep their blanks, so "a, b" yields " b".
    while (true) {
        const std::size_t comma = text.find(',', start);
        items.emplace_back(
            text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return items;
}

std::optional<std::int32_t> ValueForm::IntFromText(std::string_view text) {
    text = Trim(text);
    // from_chars takes a minus sign but no plus sign; a designer may write either.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
    std::int32_t result = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), result);
    // Parsing must reach the end of the text, so "12x" and "3.5" are refused, as is a number
    // beyond 32 bits. "+-5" fails too, because its plus sign was left in place.
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return result;
}

std::optional<float> ValueForm::FloatFromText(std::string_view text) {
    text = Trim(text);
    if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
    float result = 0.0f;
    // The general format takes both "0.5" and "1e3", and from_chars ignores the locale, so the
    // decimal separator is always a point.
    const auto [end, ec] =
        std::from_chars(text.data(), text.data() + text.size(), result, std::chars_format::general);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    // from_chars also reads "inf" and "nan", which no table means.
    if (!std::isfinite(result)) return std::nullopt;
    return result;
}

// Exact halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. Since floor goes downwards,
// the fraction is never negative: -2.5 has floor -3 and fraction 0.5, and as -3 is odd the result
// is -2.
std::optional<std::int32_t> ValueForm::RoundHalfEven(double number) {
    if (!std::isfinite(number)) return std::nullopt;
    double rounded = std::floor(number);
    const double fraction = number - rounded;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(rounded, 2.0) != 0.0)) rounded += 1.0;
    // The range is tested after rounding: 2147483647.4 becomes the largest int and passes, while
    // 2147483647.5 rounds up and is refused. Casting an out-of-range double would be undefined.
    if (rounded < static_cast<double>(std::numeric_limits<std::int32_t>::min()) ||
        rounded > static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::nullopt;
    return static_cast<std::int32_t>(rounded);
}

std::string ValueForm::NumberText(double number) {
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, number);
    if (ec != std::errc()) return "nan";
    return std::string(buffer, end);
}

// The result points into the caller's characters and must not outlive them.
std::string_view ValueForm::Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

// Arrays and objects are only named, never dumped, so even a deeply nested one costs no recursion
// here.
template <JsonValue Json>
std::string ValueForm::Describe(const Json& value) {
    switch (value.type()) {
        case Json::value_t::array:
            return value.empty() ? "an empty array" : "an array";
        case Json::value_t::object:
            return value.empty() ? "an empty object" : "an object";
        case Json::value_t::string:
            return Quote(value.template get_ref<const typename Json::string_t&>());
        default:
            return Shorten(value.dump(-1, ' ', false, Json::error_handler_t::replace));
    }
}

std::string ValueForm::Quote(std::string_view text) {
    // The cut is made on the raw bytes before escaping, so it can't split an escape sequence; the
    // escaped result may be longer than the limit.
    const bool cut = text.size() > kMaxDescribedBytes;
    if (cut) {
        std::size_t at = kMaxDescribedBytes;
        while (at > 0 && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) --at;
        text = text.substr(0, at);
    }
    std::string quoted =
        nlohmann::json(std::string(text)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    // Inserting before the last character keeps the dots inside the closing quote.
    if (cut) quoted.insert(quoted.size() - 1, "...");
    return quoted;
}

#define LH_VALUEFORM_INSTANTIATE(Json)                                                        \
    template std::optional<std::int32_t> ValueForm::ToInt<Json>(const Json&);                 \
    template std::optional<float> ValueForm::ToFloat<Json>(const Json&);                      \
    template std::optional<bool> ValueForm::ToBool<Json>(const Json&);                        \
    template std::optional<std::string> ValueForm::ToText<Json>(const Json&);                 \
    template std::optional<std::vector<std::string>> ValueForm::ListItems<Json>(const Json&); \
    template std::string ValueForm::Describe<Json>(const Json&);

// The template bodies live in this source file, so other files can link only against the JSON
// types instantiated here. A new public template needs a line in the macro.
LH_VALUEFORM_INSTANTIATE(nlohmann::ordered_json)
LH_VALUEFORM_INSTANTIATE(nlohmann::json)

#undef LH_VALUEFORM_INSTANTIATE
