/*
 * Builds errors whose text is put together from a place and a reason. Code that knows only the
 * reason throws without a place, and In() later returns a new error with the gaps filled and the
 * text formatted afresh.
 */
#include "data/DataError.h"

#include <utility>

// The base is initialised first, so Format reads both arguments before they are moved from.
DataError::DataError(Where where, std::string reason)
    : std::runtime_error(Format(where, reason)), m_Where(std::move(where)), m_sReason(std::move(reason)) {}

DataError::DataError(std::string reason) : DataError(Where{}, std::move(reason)) {}

DataError::DataError(Where where, std::string reason, const std::string& message)
    : std::runtime_error(message), m_Where(std::move(where)), m_sReason(std::move(reason)) {}

DataError DataError::OfResource(std::string file, const std::string& message) {
    // The loader quotes the path it was given; the message starts with that path already.
    std::string reason = message;
    // The 3 covers the space and two quotes: "cannot read 'A/B'" with file "A/B" becomes "cannot
    // read".
    if (const std::size_t at = reason.find(" '" + file + "'"); at != std::string::npos)
        reason.erase(at, file.size() + 3);
    Where where{std::move(file), {}, {}, {}};
    // Formatted before the moves below empty both strings.
    std::string text = Format(where, reason);
    return DataError(std::move(where), std::move(reason), text);
}

DataError DataError::In(const Where& outer) const {
    Where merged = m_Where;
    // Parts already known win over those of `outer`.
    if (merged.file.empty()) merged.file = outer.file;
    if (!merged.row) merged.row = outer.row;
    if (merged.rowKey.empty()) merged.rowKey = outer.rowKey;
    if (merged.key.empty()) merged.key = outer.key;
    return DataError(std::move(merged), m_sReason);
}

std::string DataError::Format(const Where& where, const std::string& reason) {
    std::string text;
    const auto part = [&text](const std::string& piece) {
        if (!text.empty()) text += ": ";
        text += piece;
    };
    if (!where.file.empty()) part(where.file);
    if (where.row) {
        std::string row = "row " + std::to_string(*where.row);
        if (!where.rowKey.empty()) row += " (" + where.rowKey + ")";
        part(row);
    }
    if (!where.key.empty()) part("key \"" + where.key + "\"");
    part(reason);
    return text;
}
