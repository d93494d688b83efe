/*
 * Reports a failed name lookup with an error that keeps its own copies of the enumeration name and
 * rejected text.
 */
#include "data/Enums.h"

EnumNameError::EnumNameError(std::string_view enumName, std::string_view text)
    : std::runtime_error("unknown " + std::string(enumName) + " name '" + std::string(text) + "'"),
      m_sEnumName(enumName),
      m_sText(text) {}

namespace enum_detail {

void ThrowUnknownName(std::string_view enumName, std::string_view text) {
    throw EnumNameError(enumName, text);
}

}  // namespace enum_detail
