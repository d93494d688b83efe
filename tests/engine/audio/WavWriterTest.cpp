/*
 * Encodes clips as WAV and reads the bytes back at fixed offsets, so header and samples are
 * checked without a WAV reader. Small helpers put the little-endian fields together. Write is then
 * held to Encode by comparing the file on disk with the encoded bytes.
 */
#include "engine/audio/WavWriter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

#include "tests/common/TempDir.h"

namespace {

using engine::AudioClip;
using engine::WavWriter;

// The top byte is made unsigned before the shift, because 128 or more shifted by 24 does not fit
// in a signed int. The caller must make sure that at + 3 lies inside b.
std::uint32_t U32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}
std::uint16_t U16(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}
// The tags have no terminating zero in the file, so the string is built from a range of exactly
// four bytes.
std::string Tag(const std::vector<std::uint8_t>& b, std::size_t at) {
    return std::string(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at) + 4);
}

TEST(WavWriterTest, HeaderDescribesSixteenBitPcm) {
    struct Case {
        int rate;
        int channels;
    };
    // Six samples are six mono frames or three stereo ones. Both take 12 bytes, so the sizes stay
    // the same while rate and channel fields change.
    for (const Case c : {Case{44100, 1}, Case{48000, 2}}) {
        const AudioClip clip("x", c.rate, c.channels, std::vector<float>(6, 0.0f));
        const std::vector<std::uint8_t> bytes = WavWriter::Encode(clip);
        ASSERT_EQ(bytes.size(), 44u + 12u);
        EXPECT_EQ(Tag(bytes, 0), "RIFF");
        // The RIFF size leaves out the tag and itself, 8 bytes: 56 - 8 = 48.
        EXPECT_EQ(U32(bytes, 4), 36u + 12u);
        EXPECT_EQ(Tag(bytes, 8), "WAVE");
        EXPECT_EQ(Tag(bytes, 12), "fmt ");
        EXPECT_EQ(U32(bytes, 16), 16u);
        // Format 1 is uncompressed PCM.
        EXPECT_EQ(U16(bytes, 20), 1u);
        EXPECT_EQ(U16(bytes, 22), c.channels);
        EXPECT_EQ(U32(bytes, 24), static_cast<std::uint32_t>(c.rate));
        // Bytes per second: 44100 * 1 * 2 = 88200 for the first case and 48000 * 2 * 2 = 192000
        // for the second.
        EXPECT_EQ(U32(bytes, 28), static_cast<std::uint32_t>(c.rate * c.channels * 2));
        EXPECT_EQ(U16(bytes, 32), c.channels * 2);
        EXPECT_EQ(U16(bytes, 34), 16u);
        EXPECT_EQ(Tag(bytes, 36), "data");
        EXPECT_EQ(U32(bytes, 40), 12u);
    }
}

TEST(WavWriterTest, SamplesAreRoundedLittleEndianAndHeldAtFullScale) {
    const AudioClip clip("x", 44100, 1, {0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 2.0f, -3.0f});
    const std::vector<std::uint8_t> bytes = WavWriter::Encode(clip);
    // 0.5 * 32767 = 16383.5 rounds away from zero on both sides. Full scale is 32767 either way,
    // so -32768 does not occur even for -3.
    const std::int16_t expected[] = {0, 16384, -16384, 32767, -32767, 32767, -32767};
    for (std::size_t i = 0; i < std::size(expected); ++i)
        EXPECT_EQ(static_cast<std::int16_t>(U16(bytes, 44 + 2 * i)), expected[i]) << i;
}

TEST(WavWriterTest, WritesTheEncodedBytesAndNamesAFileItCannotWrite) {
    lhtest::TempDir dir;
    const AudioClip clip("x", 44100, 1, {0.25f, -0.25f});
    WavWriter::Write(clip, dir / "x.wav");
    std::ifstream in(dir / "x.wav", std::ios::binary);
    // The extra parentheses keep this from being read as the declaration of a function.
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes, WavWriter::Encode(clip));

    try {
        // Write does not create the folder, so the file cannot be opened, and the message has to
        // show the path.
        WavWriter::Write(clip, dir / "missing" / "x.wav");
        FAIL() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("missing"), std::string::npos) << error.what();
    }
}

}  // namespace
