/*
 * Converts bytes to Base64 text and back, using kAlphabet one way and kDecode, its inverse built
 * at compile time, the other. Encode packs three bytes into a 24-bit number and cuts it into four
 * 6-bit indexes, filling up a shorter last group with =. Decode sets the padding aside, collects
 * six bits per character and emits a byte whenever eight are there. It throws CryptoError on
 * malformed text instead of returning a partial result.
 */
#include "engine/crypto/Base64.h"

#include <array>
#include <cstdio>
#include <string>

#include "engine/crypto/CryptoError.h"

namespace engine {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::uint8_t kInvalid = 0xff;

// Characters outside the alphabet, = included, keep kInvalid, which cannot clash with the values 0
// to 63.
constexpr std::array<std::uint8_t, 256> MakeDecodeTable() {
    std::array<std::uint8_t, 256> table{};
    table.fill(kInvalid);
    for (std::uint8_t i = 0; i < 64; ++i) table[static_cast<unsigned char>(kAlphabet[i])] = i;
    return table;
}

constexpr std::array<std::uint8_t, 256> kDecode = MakeDecodeTable();

// Blanks and control characters are shown in hex, a line feed as 0x0a, so they stay visible in the
// message.
[[noreturn]] void FailAt(std::size_t position, char c) {
    char shown[8];
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x21 && byte < 0x7f)
        std::snprintf(shown, sizeof(shown), "'%c'", c);
    else
        std::snprintf(shown, sizeof(shown), "0x%02x", byte);
    throw CryptoError("Base64: invalid character " + std::string(shown) + " at position " +
                      std::to_string(position));
}

}  // namespace

std::string Base64::Encode(std::span<const std::uint8_t> data) {
    std::string out;
    out.reserve((data.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= data.size(); i += 3) {
        // Bytes 1, 2, 3 make 0x010203, which splits into 0, 16, 8, 3 and gives AQID.
        const std::uint32_t n =
            (std::uint32_t{data[i]} << 16) | (std::uint32_t{data[i + 1]} << 8) | data[i + 2];
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += kAlphabet[(n >> 6) & 63];
        out += kAlphabet[n & 63];
    }
    const std::size_t rest = data.size() - i;
    if (rest == 1) {
        const std::uint32_t n = std::uint32_t{data[i]} << 16;
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += "==";
    } else if (rest == 2) {
        const std::uint32_t n = (std::uint32_t{data[i]} << 16) | (std::uint32_t{data[i + 1]} << 8);
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += kAlphabet[(n >> 6) & 63];
        out += '=';
    }
    return out;
}

Bytes Base64::Decode(std::string_view text) {
    if (text.size() % 4 != 0)
        throw CryptoError("Base64: length " + std::to_string(text.size()) + " is not a multiple of 4");
    // Only the last two places are looked at; an = further forward fails the table lookup as an
    // invalid character.
    std::size_t padding = 0;
    if (!text.empty() && text.back() == '=')
        padding = text.size() >= 2 && text[text.size() - 2] == '=' ? 2 : 1;
    const std::size_t dataChars = text.size() - padding;

    Bytes out;
    out.reserve(text.size() / 4 * 3);
    std::uint32_t bits = 0;
    int bitCount = 0;
    for (std::size_t i = 0; i < dataChars; ++i) {
        const std::uint8_t value = kDecode[static_cast<unsigned char>(text[i])];
        if (value == kInvalid) FailAt(i, text[i]);
        bits = (bits << 6) | value;
        bitCount += 6;
        if (bitCount >= 8) {
            bitCount -= 8;
            out.push_back(static_cast<std::uint8_t>(bits >> bitCount));
            // Drops the emitted bits, so only left-over ones remain after the loop: AQ== leaves
            // 0000 and decodes to the byte 1, AR== leaves 0001 and is rejected.
            bits &= (1u << bitCount) - 1;
        }
    }
    // Left-over bits must be zero, or two different texts would decode to the same bytes.
    if (bits != 0) throw CryptoError("Base64: the last character carries bits beyond the data");
    return out;
}

}  // namespace engine
