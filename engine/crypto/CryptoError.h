#pragma once
#include <stdexcept>
#include <string>

namespace engine {

// A cipher or encoding step that cannot be done: a key of the wrong size, data that is not whole
// blocks, text that is not Base64. Callers add which stored value was involved.
class CryptoError : public std::runtime_error {
  public:
    explicit CryptoError(const std::string& message);
};

}  // namespace engine
