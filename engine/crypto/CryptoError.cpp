/*
 * Hands the finished message to std::runtime_error, whose what() returns it.
 */
#include "engine/crypto/CryptoError.h"

namespace engine {

CryptoError::CryptoError(const std::string& message) : std::runtime_error(message) {}

}  // namespace engine
