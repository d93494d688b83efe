/*
 * Checks Base64 encoding and decoding: known pairs in both directions, a run over all 256 byte
 * values, and malformed texts the decoder has to refuse. The refusals follow one rule: a text that
 * encoding would not have produced is an error, even where its meaning could be worked out. Errors
 * are expected as engine::CryptoError, and the last test compares the whole message.
 */
#include "engine/crypto/Base64.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/crypto/CryptoError.h"

namespace {

using engine::Base64;

TEST(Base64, EncodesAndDecodesTheRfc4648Vectors) {
    const std::pair<const char*, const char*> vectors[] = {{"", ""},
                                                           {"f", "Zg=="},
                                                           {"fo", "Zm8="},
                                                           {"foo", "Zm9v"},
                                                           {"foob", "Zm9vYg=="},
                                                           {"fooba", "Zm9vYmE="},
                                                           {"foobar", "Zm9vYmFy"}};
    for (const auto& [plain, encoded] : vectors) {
        EXPECT_EQ(Base64::Encode(std::string_view(plain)), encoded) << plain;
        EXPECT_EQ(engine::AsText(Base64::Decode(encoded)), plain) << encoded;
    }
}

TEST(Base64, UsesTheStandardAlphabetForEveryByte) {
    engine::Bytes all;
    // The counter is an int because a std::uint8_t would wrap from 255 to 0 and never end the
    // loop.
    for (int i = 0; i < 256; ++i) all.push_back(static_cast<std::uint8_t>(i));
    const std::string text = Base64::Encode(all);
    EXPECT_NE(text.find('+'), std::string::npos);
    EXPECT_NE(text.find('/'), std::string::npos);
    // 256 bytes are 85 groups of three and one byte over, so the text ends in "==" and '=' has to
    // be in the set.
    EXPECT_EQ(text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
              std::string::npos);
    EXPECT_EQ(Base64::Decode(text), all);
    // The bits 11111011 11111111 split into 62, 63 and, with two zero bits added, 60: '+', '/' and
    // '8', then one '=' to fill the group.
    EXPECT_EQ(Base64::Encode(engine::Bytes{0xfb, 0xff}), "+/8=");
}

TEST(Base64, RejectsAnythingItWouldNotHaveWritten) {
    const char* bad[] = {
        "Zg",                    // missing padding
        "Zg=",                   // length not a multiple of 4
        "Zm9v\n",                // line break
        "Zm 9v",                 // blank inside, length 5
        " Zm9",                  // leading blank
        "Zm9vYg==\n",            // trailing newline
        "Zm9-",                  // URL-safe alphabet
        "Zm9_",                  // URL-safe alphabet
        "Zm=v",                  // padding in the middle
        "Zg==Zg==",              // padding before more data
        "====",                  // padding only
        "Z===",                  // three padding characters
        "Zh==",                  // unused bits set ("f" is "Zg==")
        "Zm9=",                  // unused bits set ("fo" is "Zm8=")
        "Zm9v\xc3\xa9\xc3\xa9",  // non-ASCII bytes
    };
    for (const char* text : bad)
        EXPECT_THROW(Base64::Decode(text), engine::CryptoError) << '"' << text << '"';
}

TEST(Base64, NamesTheOffendingCharacter) {
    try {
        // The text is 8 characters long, so its length is fine and only the '#' can be refused.
        // Positions count from 0.
        Base64::Decode("Zm9v#m9v");
        FAIL();
    } catch (const engine::CryptoError& e) {
        EXPECT_STREQ(e.what(), "Base64: invalid character '#' at position 4");
    }
}

}  // namespace
