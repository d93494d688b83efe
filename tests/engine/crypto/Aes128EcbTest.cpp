/*
 * Checks AES-128 in ECB mode against published test vectors, then its size rules and the zero
 * padding helpers. Hex turns the vectors' text into bytes, and one parameterised test runs each
 * vector in both directions. The cipher takes whole 16-byte blocks only, so callers bring other
 * data to size with ZeroPad first.
 */
#include "engine/crypto/Aes128Ecb.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/crypto/CryptoError.h"

namespace {

using engine::Aes128Ecb;
using engine::Bytes;

// Reads two digits per byte: "0a1f" gives 0x0a, 0x1f. Writing the bound as i + 1 < size avoids the
// wrap-around of size - 1 on empty text; an odd last digit is ignored.
Bytes Hex(std::string_view hex) {
    Bytes bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16));
    return bytes;
}

// All fields but source are hex text; source only labels a failed check.
struct Vector {
    const char* source;
    const char* key;
    const char* plain;
    const char* cipher;
};

class Aes128EcbKnownAnswer : public ::testing::TestWithParam<Vector> {};

TEST_P(Aes128EcbKnownAnswer, EncryptsAndDecryptsThePublishedBlocks) {
    const Vector& v = GetParam();
    const Aes128Ecb aes(Hex(v.key));
    EXPECT_EQ(aes.Encrypt(Hex(v.plain)), Hex(v.cipher)) << v.source;
    EXPECT_EQ(aes.Decrypt(Hex(v.cipher)), Hex(v.plain)) << v.source;
}

// Adjacent literals join into one string, so the second vector has 128 hex digits, which are 64
// bytes or four blocks.
INSTANTIATE_TEST_SUITE_P(
    Published, Aes128EcbKnownAnswer,
    ::testing::Values(Vector{"FIPS-197 C.1", "000102030405060708090a0b0c0d0e0f",
                             "00112233445566778899aabbccddeeff", "69c4e0d86a7b0430d8cdb78070b4c55a"},
                      // SP 800-38A F.1.1: the four blocks enciphered in one call, as ECB has no chaining.
                      Vector{"SP 800-38A F.1.1", "2b7e151628aed2a6abf7158809cf4f3c",
                             "6bc1bee22e409f96e93d7e117393172a"
                             "ae2d8a571e03ac9c9eb76fac45af8e51"
                             "30c81c46a35ce411e5fbc1191a0a52ef"
                             "f69f2445df4f9b17ad2b417be66c3710",
                             "3ad77bb40d7a3660a89ecaf32466ef97"
                             "f5d3d58503b9699de785895a96fdbaaf"
                             "43b1cd7f598ece23881b00e3ed030688"
                             "7b0c785e27e8ad3f8223207104725dd4"}));

TEST(Aes128Ecb, EqualBlocksEncipherEquallyAndEmptyStaysEmpty) {
    // These 16 characters are the key bytes themselves, not hex.
    const Aes128Ecb aes(std::string_view("0123456789abcdef"));
    const Bytes twice = aes.Encrypt(Bytes(32, 'A'));
    // Fatal on purpose: the comparison below reads up to byte 32.
    ASSERT_EQ(twice.size(), 32u);
    EXPECT_TRUE(std::equal(twice.begin(), twice.begin() + 16, twice.begin() + 16));
    EXPECT_TRUE(aes.Encrypt(Bytes{}).empty());
    EXPECT_TRUE(aes.Decrypt(Bytes{}).empty());
}

TEST(Aes128Ecb, RefusesKeysAndDataOfTheWrongSize) {
    EXPECT_THROW(Aes128Ecb(std::string_view("fifteen-chars!!")), engine::CryptoError);
    EXPECT_THROW(Aes128Ecb(std::string_view("seventeen-chars!!")), engine::CryptoError);
    const Aes128Ecb aes(std::string_view("0123456789abcdef"));
    // Encrypt does not pad on its own; 15 bytes are refused rather than filled up.
    EXPECT_THROW(aes.Encrypt(Bytes(15)), engine::CryptoError);
    EXPECT_THROW(aes.Decrypt(Bytes(17)), engine::CryptoError);
}

TEST(Aes128Ecb, ZeroPadsToWholeBlocks) {
    const struct {
        // Full blocks and empty data get no extra block: 16 stays 16, while 17 becomes 32.
        std::size_t size;
        std::size_t padded;
    } cases[] = {{0, 0}, {1, 16}, {15, 16}, {16, 16}, {17, 32}, {32, 32}};
    for (const auto& c : cases) {
        // The filler must not be zero: UnpaddedSize sees only the padded bytes and could not tell
        // trailing zero data from padding.
        const Bytes data(c.size, 0x41);
        const Bytes padded = Aes128Ecb::ZeroPad(data);
        ASSERT_EQ(padded.size(), c.padded) << c.size;
        EXPECT_EQ(Aes128Ecb::PaddedSize(c.size), c.padded) << c.size;
        EXPECT_TRUE(std::equal(data.begin(), data.end(), padded.begin())) << c.size;
        EXPECT_TRUE(std::all_of(padded.begin() + c.size, padded.end(), [](auto b) { return b == 0; }))
            << c.size;
        EXPECT_EQ(Aes128Ecb::UnpaddedSize(padded), c.size) << c.size;
    }
}

}  // namespace
