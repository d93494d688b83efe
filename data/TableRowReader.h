#pragma once
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "data/DataError.h"
#include "data/Enums.h"
#include "data/ValueForm.h"

// Reads the fields of one table row in their value forms. Every key a row needs must be there and
// convert; anything else is a data error naming the file, the row and the key.
class TableRowReader {
  public:
    using Json = nlohmann::ordered_json;

    // Throws DataError when the element is not a JSON object.
    TableRowReader(std::string_view file, std::size_t row, const Json& element);

    // From now on messages name the row by this key's value, e.g. `name "ARCHER"`.
    void NameRow(std::string_view key);
    const DataError::Where& where() const { return m_Where; }

    bool Has(std::string_view key) const { return Find(m_Row, key) != nullptr; }
    // The raw value; a missing key is a data error.
    const Json& Value(std::string_view key) const;

    std::int32_t Int(std::string_view key) const;
    float Float(std::string_view key) const;
    bool Bool(std::string_view key) const;
    std::string String(std::string_view key) const;
    template <GameEnum E>
    E Enum(std::string_view key) const {
        const Json& value = Value(key);
        if (auto v = ValueForm::ToEnum<E>(value)) return *v;
        Fail(key, EnumReason<E>(value));
    }

    std::vector<std::int32_t> IntList(std::string_view key) const;
    std::vector<float> FloatList(std::string_view key) const;
    // Items are used as written, blanks included.
    std::vector<std::string> StringList(std::string_view key) const;
    template <GameEnum E>
    std::vector<E> EnumList(std::string_view key) const {
        const Json& value = Value(key);
        const std::vector<std::string> items = Items(key, value);
        std::vector<E> result;
        result.reserve(items.size());
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (auto v = ValueForm::EnumFromText<E>(items[i])) {
                result.push_back(*v);
                continue;
            }
            Fail(key, ItemReason(value, i, std::string(EnumTypeName<E>()) + " name", items[i]));
        }
        return result;
    }

    // A data error about `key` of this row (empty key: the row as a whole).
    [[noreturn]] void Fail(std::string_view key, std::string reason) const;

    // A member of an object, or nullptr.
    static const Json* Find(const Json& object, std::string_view key);

  private:
    std::vector<std::string> Items(std::string_view key, const Json& value) const;
    static std::string ItemReason(const Json& list, std::size_t index, const std::string& expected,
                                  const std::string& item);
    template <GameEnum E>
    static std::string EnumReason(const Json& value) {
        if (value.is_string())
            return ValueForm::Describe(value) + " is not a name of " + std::string(EnumTypeName<E>());
        return "expected a name of " + std::string(EnumTypeName<E>()) + ", got " + ValueForm::Describe(value);
    }

    const Json& m_Row;
    DataError::Where m_Where;
};
