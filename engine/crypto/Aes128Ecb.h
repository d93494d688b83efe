#pragma once
#include <array>
#include <cstddef>
#include <span>
#include <string_view>

#include "engine/crypto/Bytes.h"

namespace engine {

// AES-128 in ECB mode over whole 16-byte blocks, without padding of its own, plus the zero padding the
// save format uses. ECB enciphers equal blocks to equal blocks and proves nothing about integrity: it is
// here because stored data must stay readable, not because it protects anything (see
// progress/Aes128Storage).
class Aes128Ecb {
  public:
    static constexpr std::size_t kBlockSize = 16;
    static constexpr std::size_t kKeySize = 16;

    // Throws CryptoError unless the key is exactly 16 bytes.
    explicit Aes128Ecb(std::span<const std::uint8_t> key);
    // The key is the text's bytes.
    explicit Aes128Ecb(std::string_view keyText);

    // Both throw CryptoError when `blocks` is not a whole number of 16-byte blocks. Empty input gives
    // empty output.
    Bytes Encrypt(std::span<const std::uint8_t> blocks) const;
    Bytes Decrypt(std::span<const std::uint8_t> blocks) const;

    // Zero padding: up to the next multiple of 16, nothing when already a multiple (0 stays 0).
    static std::size_t PaddedSize(std::size_t size);
    static Bytes ZeroPad(std::span<const std::uint8_t> data);
    // The size without the trailing zero bytes. Zero padding cannot tell padding from data that ends in
    // zero bytes; writers that need such data back must not end it with zeros.
    static std::size_t UnpaddedSize(std::span<const std::uint8_t> data);

  private:
    Bytes Run(std::span<const std::uint8_t> blocks, bool encrypt) const;

    std::array<std::uint8_t, kKeySize> key_{};
};

}  // namespace engine
