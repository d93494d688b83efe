#pragma once
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>

// A shipped table or language file that the game cannot use. The message says where the problem is and
// what it is, e.g.
//   JsonData/UnitTableData: row 3 (name "ARCHER"): key "cost": expected an int, got "abc"
// Rows count from 0 in file order; the row's own key value is named once it has been read.
class DataError : public std::runtime_error {
  public:
    struct Where {
        std::string file;                // resource path, e.g. "JsonData/UnitTableData"
        std::optional<std::size_t> row;  // position of the row in its file
        std::string rowKey;              // e.g. `name "ARCHER"`; empty while unknown
        std::string key;                 // the JSON key that failed; empty for a whole-row or file problem
    };

    DataError(Where where, std::string reason);
    // A problem found without knowing where it sits yet; the reader that knows adds the place with In().
    explicit DataError(std::string reason);
    // A whole file the resource loader could not give: missing, unreadable or malformed (with line and
    // column). `message` is the loader's.
    static DataError OfResource(std::string file, const std::string& message);

    const std::string& file() const { return m_Where.file; }
    const std::optional<std::size_t>& row() const { return m_Where.row; }
    const std::string& rowKey() const { return m_Where.rowKey; }
    const std::string& key() const { return m_Where.key; }
    const std::string& reason() const { return m_sReason; }
    const Where& where() const { return m_Where; }

    // The same problem with the parts of the place it does not know yet filled in from `outer`.
    DataError In(const Where& outer) const;

    static std::string Format(const Where& where, const std::string& reason);

  private:
    DataError(Where where, std::string reason, const std::string& message);

    Where m_Where;
    std::string m_sReason;
};
