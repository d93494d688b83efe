/*
 * Looks up one member of a decoded JSON object and converts it through ValueForm; each reader
 * decides whether a failure throws DataError or becomes a default value. The lookup goes through
 * Member, which reports a missing key and a parent that is not an object as the same null pointer.
 * The templates are defined here and not in the header, so other translation units link against
 * the explicit instantiations at the end.
 */
#include "data/JsonDecode.h"

#include <utility>

#include "data/DataError.h"
#include "engine/core/Log.h"

namespace {

// The pointer leads into data and is valid only as long as that object. A member that holds JSON
// null still gives a non-null pointer, so it is told apart from a missing one.
template <JsonValue Json>
const Json* Member(std::string_view key, const Json& data) {
    if (!data.is_object()) return nullptr;
    const auto found = data.find(key);
    return found == data.end() ? nullptr : &*found;
}

// Closes the error messages with what was found instead; the null test must come first because
// Describe takes a reference.
template <JsonValue Json>
std::string Got(const Json* value) {
    return value ? "got " + ValueForm::Describe(*value) : std::string("missing");
}

void LogFallback(std::string_view reader, std::string_view key) {
    std::string line(reader);
    line += " Key == ";
    line += key;
    engine::Log::Error(line);
}

// Only the key is known at this level, so the other parts of Where stay empty. Being noreturn, it
// can end a function that has a result without a return after it.
[[noreturn]] void Throw(std::string_view key, std::string reason) {
    throw DataError(DataError::Where{{}, {}, {}, std::string(key)}, std::move(reason));
}

}  // namespace

// The result is a reference into data, not a copy, so the caller must keep data alive while using
// it.
template <JsonValue Json>
const Json& JsonDecode::toDic(std::string_view key, const Json& data) {
    const Json* value = Member(key, data);
    if (!value || !value->is_object()) Throw(key, "expected a JSON object, " + Got(value));
    return *value;
}

template <JsonValue Json>
const Json& JsonDecode::toList(std::string_view key, const Json& data) {
    const Json* value = Member(key, data);
    if (!value || !value->is_array()) Throw(key, "expected a JSON array, " + Got(value));
    return *value;
}

// A stored 0 and an unreadable value look the same to the caller, and nothing in the log tells
// them apart.
template <JsonValue Json>
std::int32_t JsonDecode::toInt(std::string_view key, const Json& data) {
    const Json* value = Member(key, data);
    if (!value) return 0;
    return ValueForm::ToInt(*value).value_or(0);
}

template <JsonValue Json>
bool JsonDecode::toBool(std::string_view key, const Json& data) {
    if (const Json* value = Member(key, data))
        if (auto b = ValueForm::ToBool(*value)) return *b;
    LogFallback("toBool", key);
    return false;
}

template <JsonValue Json>
std::string JsonDecode::toString(std::string_view key, const Json& data) {
    // The text sits inside an optional, so returning it by name would copy it; the move hands it
    // over.
    if (const Json* value = Member(key, data))
        if (auto text = ValueForm::ToText(*value)) return std::move(*text);
    LogFallback("toString", key);
    return {};
}

// E needs a NONE enumerator. The three readers below instantiate this template, so it has no entry
// of its own in the macro.
template <GameEnum E, JsonValue Json>
E JsonDecode::toEnum(std::string_view key, const Json& data) {
    if (const Json* value = Member(key, data))
        if (auto e = ValueForm::ToEnum<E>(*value)) return *e;
    LogFallback("toEnum", key);
    return E::NONE;
}

template <JsonValue Json>
eUnitName JsonDecode::toEnumUnit(std::string_view key, const Json& data) {
    return toEnum<eUnitName>(key, data);
}

template <JsonValue Json>
eSkillName JsonDecode::toEnumSkill(std::string_view key, const Json& data) {
    return toEnum<eSkillName>(key, data);
}

template <JsonValue Json>
eBonusAbility JsonDecode::toEnumBA(std::string_view key, const Json& data) {
    return toEnum<eBonusAbility>(key, data);
}

template <JsonValue Json>
std::vector<bool> JsonDecode::toBoolArr(std::string_view key, const Json& data) {
    const Json* value = Member(key, data);
    // toBool looks the key up again and writes the log line itself, so a missing member gives
    // three false flags and one line.
    if (!value || !value->is_array()) return {toBool(key, data), false, false};
    std::vector<bool> flags;
    flags.reserve(value->size());
    // The result is as long as the stored array, so an empty array gives an empty vector, and
    // callers cannot count on three flags. Unreadable elements keep their place as false, which
    // leaves the later flags at their own index.
    for (const Json& element : *value) {
        const auto b = ValueForm::ToBool(element);
        if (!b) LogFallback("toBool", key);
        flags.push_back(b.value_or(false));
    }
    return flags;
}

template <JsonValue Json>
std::array<eBonusAbility, 3> JsonDecode::toEnumBAArr(std::string_view key, const Json& data) {
    const Json* value = Member(key, data);
    const auto read = [key](const Json& name) {
        if (auto ability = ValueForm::ToEnum<eBonusAbility>(name)) return *ability;
        Throw(key, ValueForm::Describe(name) + " is not a name of eBonusAbility");
    };
    if (value && value->is_string()) return {read(*value), eBonusAbility::NONE, eBonusAbility::NONE};
    // The size is checked before indexing, so an array of two or four names throws. The braces
    // evaluate from left to right, so the first bad name is the one reported.
    if (value && value->is_array() && value->size() == 3)
        return {read((*value)[0]), read((*value)[1]), read((*value)[2])};
    Throw(key, "expected one eBonusAbility name or an array of three, " + Got(value));
}

// A reader added to the class needs a line here too, or callers elsewhere compile but fail to
// link.
#define LH_JSONDECODE_INSTANTIATE(Json)                                                    \
    template const Json& JsonDecode::toDic<Json>(std::string_view, const Json&);           \
    template const Json& JsonDecode::toList<Json>(std::string_view, const Json&);          \
    template std::int32_t JsonDecode::toInt<Json>(std::string_view, const Json&);          \
    template bool JsonDecode::toBool<Json>(std::string_view, const Json&);                 \
    template std::string JsonDecode::toString<Json>(std::string_view, const Json&);        \
    template eUnitName JsonDecode::toEnumUnit<Json>(std::string_view, const Json&);        \
    template eSkillName JsonDecode::toEnumSkill<Json>(std::string_view, const Json&);      \
    template eBonusAbility JsonDecode::toEnumBA<Json>(std::string_view, const Json&);      \
    template std::vector<bool> JsonDecode::toBoolArr<Json>(std::string_view, const Json&); \
    template std::array<eBonusAbility, 3> JsonDecode::toEnumBAArr<Json>(std::string_view, const Json&);

LH_JSONDECODE_INSTANTIATE(nlohmann::ordered_json)
LH_JSONDECODE_INSTANTIATE(nlohmann::json)

#undef LH_JSONDECODE_INSTANTIATE
