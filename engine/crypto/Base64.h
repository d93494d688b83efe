#pragma once
#include <span>
#include <string>
#include <string_view>

#include "engine/crypto/Bytes.h"

namespace engine {

// Base64 with the standard alphabet and "=" padding (RFC 4648 section 4).
class Base64 {
  public:
    static std::string Encode(std::span<const std::uint8_t> data);
    static std::string Encode(std::string_view data) { return Encode(AsBytes(data)); }

    // Accepts exactly what Encode writes and throws CryptoError for anything else: a length that is
    // not a multiple of 4, a character outside the alphabet (line breaks and blanks included), "=" other
    // than as the last one or two characters, and unused bits that are not zero. A damaged save value
    // must be reported, not decoded into other bytes.
    static Bytes Decode(std::string_view text);
};

}  // namespace engine
