/*
 * Runs AES-128 in ECB mode through OpenSSL's EVP interface and handles zero padding separately.
 * Encrypt and Decrypt share Run, which checks the size, sets up a fresh cipher context for each
 * non-empty call and returns the output in a new buffer. Run does not call the padding helpers, so
 * a caller pads with ZeroPad before Encrypt and can find the length without zeros after Decrypt
 * with UnpaddedSize. OpenSSL failures surface as CryptoError.
 */
#include "engine/crypto/Aes128Ecb.h"

#include <openssl/err.h>
#include <openssl/evp.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <string>

#include "engine/crypto/CryptoError.h"

namespace engine {
namespace {

struct ContextFree {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};

// Reports the first queued OpenSSL error and clears the rest, so they cannot show up in a later
// message.
[[noreturn]] void FailOpenSsl(const char* what) {
    const unsigned long code = ERR_get_error();
    std::string message = std::string("AES-128: ") + what;
    if (code != 0) {
        char text[256];
        ERR_error_string_n(code, text, sizeof(text));
        message += std::string(" (") + text + ")";
    }
    ERR_clear_error();
    throw CryptoError(message);
}

}  // namespace

Aes128Ecb::Aes128Ecb(std::span<const std::uint8_t> key) {
    if (key.size() != kKeySize)
        throw CryptoError("AES-128: the key must be 16 bytes, not " + std::to_string(key.size()));
    std::copy(key.begin(), key.end(), key_.begin());
}

Aes128Ecb::Aes128Ecb(std::string_view keyText) : Aes128Ecb(AsBytes(keyText)) {}

Bytes Aes128Ecb::Encrypt(std::span<const std::uint8_t> blocks) const {
    return Run(blocks, true);
}

Bytes Aes128Ecb::Decrypt(std::span<const std::uint8_t> blocks) const {
    return Run(blocks, false);
}

Bytes Aes128Ecb::Run(std::span<const std::uint8_t> blocks, bool encrypt) const {
    if (blocks.size() % kBlockSize != 0)
        throw CryptoError("AES-128: " + std::to_string(blocks.size()) +
                          " bytes are not whole 16-byte blocks");
    if (blocks.size() > static_cast<std::size_t>(INT_MAX) - kBlockSize)
        throw CryptoError("AES-128: " + std::to_string(blocks.size()) + " bytes are too many at once");
    // One spare block beyond the input for the cipher calls, cut off at the end: 32 bytes in give
    // a 48-byte buffer and 32 bytes out.
    Bytes out(blocks.size() + kBlockSize);
    if (blocks.empty()) return {};

    const std::unique_ptr<EVP_CIPHER_CTX, ContextFree> context(EVP_CIPHER_CTX_new());
    if (!context) FailOpenSsl("cannot make a cipher context");
    if (EVP_CipherInit_ex(context.get(), EVP_aes_128_ecb(), nullptr, key_.data(), nullptr, encrypt ? 1 : 0) !=
        1)
        FailOpenSsl("cannot set the key");
    // The save format pads with zeros itself; OpenSSL's own padding would add a block.
    EVP_CIPHER_CTX_set_padding(context.get(), 0);
    int written = 0;
    if (EVP_CipherUpdate(context.get(), out.data(), &written, blocks.data(),
                         static_cast<int>(blocks.size())) != 1)
        FailOpenSsl(encrypt ? "cannot encrypt" : "cannot decrypt");
    int tail = 0;
    // Padding is off and the input is whole blocks, so no partial block is left over at this
    // point.
    if (EVP_CipherFinal_ex(context.get(), out.data() + written, &tail) != 1)
        FailOpenSsl(encrypt ? "cannot encrypt" : "cannot decrypt");
    out.resize(static_cast<std::size_t>(written + tail));
    return out;
}

// 17 gives 32 / 16 * 16 = 32, and 16 gives 31 / 16 * 16 = 16.
std::size_t Aes128Ecb::PaddedSize(std::size_t size) {
    return (size + kBlockSize - 1) / kBlockSize * kBlockSize;
}

Bytes Aes128Ecb::ZeroPad(std::span<const std::uint8_t> data) {
    Bytes padded(PaddedSize(data.size()), 0);
    std::copy(data.begin(), data.end(), padded.begin());
    return padded;
}

std::size_t Aes128Ecb::UnpaddedSize(std::span<const std::uint8_t> data) {
    std::size_t size = data.size();
    while (size > 0 && data[size - 1] == 0) --size;
    return size;
}

}  // namespace engine
