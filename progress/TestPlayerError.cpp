/*
 * Joins a field's path and the reason into the message.
 */
#include "progress/TestPlayerError.h"

#include <utility>

// The base comes first, so `field` is copied before it is moved.
TestPlayerError::TestPlayerError(std::string field, const std::string& reason)
    : std::runtime_error(field + ": " + reason), m_sField(std::move(field)) {}
