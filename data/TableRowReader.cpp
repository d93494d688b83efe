/*
 * Reads typed fields out of one JSON row. Each getter fetches the raw value, lets ValueForm
 * convert it to an optional, and ends in Fail when that comes back empty, so a caller gets a
 * converted value or a DataError. The list getters first split the value through Items and then
 * convert item by item. The reader's own state is the row and the location used in messages.
 */
#include "data/TableRowReader.h"

#include <utility>

namespace {

std::string Got(const nlohmann::ordered_json& value) {
    return ", got " + ValueForm::Describe(value);
}

}  // namespace

// Keeps a reference to the element and no copy, so the JSON must outlive the reader. The object
// check sits in the body because Fail needs m_Where to be filled in.
TableRowReader::TableRowReader(std::string_view file, std::size_t row, const Json& element)
    : m_Row(element), m_Where{std::string(file), row, {}, {}} {
    if (!element.is_object()) Fail({}, "expected a JSON object" + Got(element));
}

// A row without this key just stays unnamed; the missing key becomes an error only when a getter
// asks for it.
void TableRowReader::NameRow(std::string_view key) {
    if (const Json* value = Find(m_Row, key))
        m_Where.rowKey = std::string(key) + " " + ValueForm::Describe(*value);
}

const TableRowReader::Json& TableRowReader::Value(std::string_view key) const {
    if (const Json* value = Find(m_Row, key)) return *value;
    Fail(key, "missing");
}

std::int32_t TableRowReader::Int(std::string_view key) const {
    const Json& value = Value(key);
    if (auto v = ValueForm::ToInt(value)) return *v;
    Fail(key, "expected an int" + Got(value));
}

float TableRowReader::Float(std::string_view key) const {
    const Json& value = Value(key);
    if (auto v = ValueForm::ToFloat(value)) return *v;
    Fail(key, "expected a float" + Got(value));
}

bool TableRowReader::Bool(std::string_view key) const {
    const Json& value = Value(key);
    if (auto v = ValueForm::ToBool(value)) return *v;
    Fail(key, "expected a bool" + Got(value));
}

std::string TableRowReader::String(std::string_view key) const {
    const Json& value = Value(key);
    if (auto v = ValueForm::ToText(value)) return std::move(*v);
    Fail(key, "expected a text" + Got(value));
}

// A bare number counts as a list of one, so 5 gives {5}; it goes through Int, which rejects a
// number that does not convert. Otherwise the first bad item ends the call, and no partial list is
// returned.
std::vector<std::int32_t> TableRowReader::IntList(std::string_view key) const {
    const Json& value = Value(key);
    if (value.is_number()) return {Int(key)};
    const std::vector<std::string> items = Items(key, value);
    std::vector<std::int32_t> result;
    result.reserve(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        const auto v = ValueForm::IntFromText(items[i]);
        if (!v) Fail(key, ItemReason(value, i, "int", items[i]));
        result.push_back(*v);
    }
    return result;
}

std::vector<float> TableRowReader::FloatList(std::string_view key) const {
    const Json& value = Value(key);
    if (value.is_number()) return {Float(key)};
    const std::vector<std::string> items = Items(key, value);
    std::vector<float> result;
    result.reserve(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        const auto v = ValueForm::FloatFromText(items[i]);
        if (!v) Fail(key, ItemReason(value, i, "float", items[i]));
        result.push_back(*v);
    }
    return result;
}

std::vector<std::string> TableRowReader::StringList(std::string_view key) const {
    return Items(key, Value(key));
}

// Works on a copy of m_Where, so the key of one failure does not stick to the reader.
void TableRowReader::Fail(std::string_view key, std::string reason) const {
    DataError::Where where = m_Where;
    where.key = std::string(key);
    throw DataError(std::move(where), std::move(reason));
}

const TableRowReader::Json* TableRowReader::Find(const Json& object, std::string_view key) {
    // Without this test get_ref would throw on a value that is not an object.
    if (!object.is_object()) return nullptr;
    for (const auto& member : object.get_ref<const Json::object_t&>())
        if (member.first == key) return &member.second;
    return nullptr;
}

std::vector<std::string> TableRowReader::Items(std::string_view key, const Json& value) const {
    if (auto items = ValueForm::ListItems(value)) return std::move(*items);
    Fail(key, "expected a comma-separated list in one string" + Got(value));
}

std::string TableRowReader::ItemReason(const Json& list, std::size_t index, const std::string& expected,
                                       const std::string& item) {
    // Picks the article by first letter: "an int", but "a float".
    const char* article =
        (!expected.empty() && std::string_view("aeiou").find(expected[0]) != std::string_view::npos) ? "an "
                                                                                                     : "a ";
    return "item " + std::to_string(index) + " of " + ValueForm::Describe(list) + ": expected " + article +
           expected + ", got " + ValueForm::Quote(item);
}
