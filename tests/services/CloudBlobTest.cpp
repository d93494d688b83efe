/*
 * Checks the text form of a cloud backup: a name, a colon and the JSON are put into a binary
 * string record, which is then written as Base64. SerializeString and Base64Encode are the two
 * steps inside Encode, and the tests call them separately to build streams with a chosen fault or
 * to look at single bytes. Decode has to undo both steps, check the name and throw an Error that
 * names the layer at fault.
 */
#include "services/CloudBlob.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// The stream is 17 header bytes, 5 bytes of record type and object id, 1 length byte, 4 text bytes
// and 1 end byte: 28 bytes, which Base64 turns into 40 characters. Without a name argument, Encode
// and Decode use the same default name.
TEST(CloudBlobTest, TheWorkedExampleEncodesAndDecodesExactly) {
    const std::string blob = "AAEAAAD/////AQAAAAAAAAAGAQAAAARBOnt9Cw==";
    EXPECT_EQ(CloudBlob::Base64Encode(CloudBlob::SerializeString("A:{}")), blob);
    EXPECT_EQ(CloudBlob::Encode("{}", "A"), blob);
    EXPECT_EQ(CloudBlob::Decode(blob, "A"), "{}");
    EXPECT_EQ(CloudBlob::Decode(CloudBlob::Encode(R"({"UnitList":[]})")), R"({"UnitList":[]})");
}

TEST(CloudBlobTest, TheLengthPrefixTakesSevenBitsAByte) {
    struct Case {
        std::size_t length;
        Bytes prefix;
    };
    // The lengths sit on both sides of each step where the prefix grows. Low bits come first and a
    // set top bit means another byte follows: 300 has the low seven bits 0x2c, written as 0xac,
    // and 300 >> 7 leaves 0x02.
    const std::vector<Case> cases = {
        {0, {0x00}},
        {127, {0x7f}},
        {128, {0x80, 0x01}},
        {300, {0xac, 0x02}},
        {16383, {0xff, 0x7f}},
        {16384, {0x80, 0x80, 0x01}},
        {2'100'000, {0xa0, 0x96, 0x80, 0x01}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        const std::string text(c.length, 'x');
        const Bytes stream = CloudBlob::SerializeString(text);
        // Header (17 bytes), record type and object id (5 bytes), then the prefix.
        ASSERT_GE(stream.size(), 22 + c.prefix.size());
        EXPECT_EQ(Bytes(stream.begin() + 22, stream.begin() + 22 + static_cast<long>(c.prefix.size())),
                  c.prefix);
        // The added one is the end byte after the text.
        EXPECT_EQ(stream.size(), 22 + c.prefix.size() + c.length + 1);
        EXPECT_EQ(stream.back(), 0x0b);
        EXPECT_EQ(CloudBlob::DeserializeString(stream), text);
    }
}

TEST(CloudBlobTest, NonAsciiTextIsCountedInUtf8BytesAndComesBackWhole) {
    // Two-, three- and four-byte characters, and a string whose byte length crosses 127 while its
    // character count does not.
    const std::string text = "{\"名前\":\"Ærøskøbing ñ ✓ 🏰\",\"ru\":\"Привет, мир\"}";
    std::string crossing;
    for (int i = 0; i < 50; ++i) crossing += "é";  // 100 bytes, 50 characters
    crossing += "城城城城城城城城城城";            // + 30 bytes
    for (const std::string& json : {text, crossing}) {
        const std::string blob = CloudBlob::Encode(json);
        EXPECT_EQ(CloudBlob::Decode(blob), json);
        const Bytes stream = CloudBlob::Base64Decode(blob);
        // The length covers the name and the colon as well as the JSON, counted in bytes.
        const std::size_t bytes = CloudBlob::CloudFileName.size() + 1 + json.size();
        if (bytes < 128) {
            EXPECT_EQ(stream[22], bytes);
        } else {
            // Two prefix bytes are enough for any total below 16384. A total of 150, for example,
            // would give 0x96 and then 0x01.
            EXPECT_EQ(stream[22], 0x80 | (bytes & 0x7f));
            EXPECT_EQ(stream[23], bytes >> 7);
        }
    }
}

TEST(CloudBlobTest, ZeroBytesAfterTheMessageEndAreNotRead) {
    Bytes stream = CloudBlob::SerializeString("A:{}");
    // Decoding has to stop at the end byte instead of requiring it to be the last byte of the
    // input.
    stream.insert(stream.end(), 40, 0);
    EXPECT_EQ(CloudBlob::Decode(CloudBlob::Base64Encode(stream), "A"), "{}");
    // A final line break that an editor added.
    EXPECT_EQ(CloudBlob::Decode("AAEAAAD/////AQAAAAAAAAAGAQAAAARBOnt9Cw==\n", "A"), "{}");
}

TEST(CloudBlobTest, EveryDamagedLayerIsRefusedWithItsReason) {
    const Bytes good = CloudBlob::SerializeString("A:{}");
    // Changes one byte of a valid stream, so that exactly one field is wrong and the reason can be
    // tied to it.
    const auto with = [&good](std::size_t at, std::uint8_t value) {
        Bytes copy = good;
        copy[at] = value;
        return CloudBlob::Base64Encode(copy);
    };
    Bytes cut = good;
    // Removes the end byte and two of the four text bytes, so the prefix still claims 4 while only
    // 2 are left.
    cut.resize(good.size() - 3);
    Bytes noEnd = good;
    noEnd.pop_back();
    Bytes longPrefix(good.begin(), good.begin() + 22);
    // Each 0xff says that another byte follows, so this prefix does not end within the bytes
    // given.
    for (int i = 0; i < 6; ++i) longPrefix.push_back(0xff);
    Bytes hugeLength(good.begin(), good.begin() + 22);
    // A properly ended five-byte prefix: four groups of seven set bits and a final 0x0f make
    // 4294967295, more than a signed 32-bit length can hold.
    for (const std::uint8_t b : {0xff, 0xff, 0xff, 0xff, 0x0f}) hugeLength.push_back(b);
    // 0xe9 opens a three-byte UTF-8 character, but a quote follows it, so the record is sound and
    // only its text is wrong.
    Bytes latin1 = CloudBlob::SerializeString("A:{\"x\":\"\xe9\"}");

    struct Case {
        std::string blob;
        std::string reason;
    };
    // The reasons also fix the order of the checks: the two-byte input that is not UTF-8 is
    // refused for that, although its length is no multiple of 4 either.
    const std::vector<Case> cases = {
        {"", "the record ends inside the header"},
        {"AAEAAAD/////AQAAAAAAAAAGAQAAAARBOnt9Cw=", "not a multiple of 4"},
        {"AAEAAAD/////AQAAAAAAAAAGAQAAAARBOnt9C*==", "at position 37"},
        {"AAEAAAD/////AQAAAAAAAAAGAQAAAARBOnt9=w==", "at position 36"},
        {"\xff\xfe", "not UTF-8"},
        {with(0, 1), "does not start with a serialisation header"},
        {with(1, 2), "root id"},
        {with(5, 0), "header id"},
        {with(9, 2), "major version"},
        {with(17, 1), "a record of type 1 where a string belongs"},
        {with(18, 2), "string object id"},
        {with(22, 9), "claims 9 bytes"},
        {with(good.size() - 1, 12), "instead of the message end"},
        {CloudBlob::Base64Encode(cut), "claims 4 bytes"},
        {CloudBlob::Base64Encode(noEnd), "ends inside the message end"},
        {CloudBlob::Base64Encode(longPrefix), "length prefix is too long"},
        {CloudBlob::Base64Encode(hugeLength), "out of range"},
        {CloudBlob::Base64Encode(latin1), "not UTF-8 text"},
        {CloudBlob::Encode("{}", "B"), "does not start with \"A:\""},
        {CloudBlob::Base64Encode(CloudBlob::SerializeString("A")), "does not start with \"A:\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        try {
            CloudBlob::Decode(c.blob, "A");
            ADD_FAILURE() << "accepted";
        } catch (const CloudBlob::Error& e) {
            // Only a part of the message is compared, so the wording around the reason may change.
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
        }
    }
}

TEST(CloudBlobTest, Utf8CheckRefusesOverlongSurrogateAndCutForms) {
    struct Case {
        const char* text;
        bool valid;
    };
    // The refused forms are, in order: overlong encodings in two and three bytes, a surrogate
    // (U+D800), a value above U+10FFFF, a character missing its last byte, a lone continuation
    // byte and a five-byte form.
    const std::vector<Case> cases = {
        {"plain", true},
        {"\xc3\xa9", true},
        {"\xf0\x9f\x8f\xb0", true},
        {"\xc0\xaf", false},
        {"\xe0\x80\xaf", false},
        {"\xed\xa0\x80", false},
        {"\xf4\x90\x80\x80", false},
        {"\xe4\xb8", false},
        {"\x80", false},
        {"\xf8\x88\x80\x80\x80", false},
    };
    for (const Case& c : cases) EXPECT_EQ(CloudBlob::IsValidUtf8(c.text), c.valid) << c.text;
}

}  // namespace
