/*
 * Keeps the key beside the message, so catchers can name it.
 */
#include "progress/SaveDataError.h"

#include <utility>

SaveDataError::SaveDataError(std::string key, const std::string& message)
    : std::runtime_error(message), m_sKey(std::move(key)) {}
