// The screenshot writer: a PNG that a reader decodes back to the very pixels, compressed, with sound
// chunk checksums.
#include "engine/backend/PngWriter.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/common/TempDir.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// PNG stores its integers most significant byte first, so the bytes 00 00 01 2C read as 300. The
// checked at() throws on a truncated file instead of reading past its end.
std::uint32_t Be32(const Bytes& bytes, std::size_t at) {
    return (std::uint32_t{bytes.at(at)} << 24) | (std::uint32_t{bytes.at(at + 1)} << 16) |
           (std::uint32_t{bytes.at(at + 2)} << 8) | std::uint32_t{bytes.at(at + 3)};
}

// What Decode recovers: the size from IHDR, the unfiltered pixels, and the chunk types in file
// order, so a test can check the layout as well as the picture.
struct Decoded {
    int width = 0;
    int height = 0;
    Bytes rgba;
    std::vector<std::string> chunks;
};

// Picks whichever of left, above and upper left lies closest to a + b - c. Ties must go to a, then
// b, as PNG defines: a = 8, b = 11, c = 10 gives p = 9 with distances 1, 2 and 1, so the result is
// 8, not 10.
int Paeth(int a, int b, int c) {
    const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// A small PNG reader of 8-bit RGBA pictures: checks the signature and every chunk's CRC, inflates the
// IDAT data with zlib and undoes the five row filters.
Decoded Decode(const Bytes& png) {
    const Bytes signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    EXPECT_TRUE(std::equal(signature.begin(), signature.end(), png.begin()));
    Decoded d;
    Bytes compressed;
    std::size_t at = 8;
    // A chunk takes at least 12 bytes: length, type and CRC of four each, around data that may be
    // empty, as in IEND.
    while (at + 12 <= png.size()) {
        const std::uint32_t length = Be32(png, at);
        const std::string type(png.begin() + static_cast<std::ptrdiff_t>(at + 4),
                               png.begin() + static_cast<std::ptrdiff_t>(at + 8));
        d.chunks.push_back(type);
        // The CRC covers the type and the data but not the length field, hence the start at + 4
        // and the four extra bytes.
        const std::uint32_t crc = static_cast<std::uint32_t>(::crc32(0, png.data() + at + 4, length + 4));
        EXPECT_EQ(Be32(png, at + 8 + length), crc) << type;
        if (type == "IHDR") {
            d.width = static_cast<int>(Be32(png, at + 8));
            d.height = static_cast<int>(Be32(png, at + 12));
            EXPECT_EQ(png[at + 16], 8);
            EXPECT_EQ(png[at + 17], 6);
        }
        // The data of all IDAT chunks forms one zlib stream, so it is joined here and inflated
        // only after the loop.
        if (type == "IDAT")
            compressed.insert(compressed.end(), png.begin() + at + 8, png.begin() + at + 8 + length);
        at += 12 + length;
    }
    EXPECT_EQ(at, png.size());
    const std::size_t rowBytes = static_cast<std::size_t>(d.width) * 4;
    // Each row carries one filter byte ahead of its pixels: 300 by 200 pixels inflate to 1201 *
    // 200 = 240200 bytes.
    Bytes raw((rowBytes + 1) * static_cast<std::size_t>(d.height));
    uLongf rawSize = static_cast<uLongf>(raw.size());
    // rawSize goes in as the room available and comes back as the bytes written, so the check
    // after it catches a stream that ends early.
    EXPECT_EQ(::uncompress(raw.data(), &rawSize, compressed.data(), static_cast<uLong>(compressed.size())),
              Z_OK);
    EXPECT_EQ(rawSize, raw.size());
    d.rgba.resize(rowBytes * static_cast<std::size_t>(d.height));
    for (int y = 0; y < d.height; ++y) {
        const std::uint8_t filter = raw[static_cast<std::size_t>(y) * (rowBytes + 1)];
        const std::uint8_t* in = raw.data() + static_cast<std::size_t>(y) * (rowBytes + 1) + 1;
        std::uint8_t* row = d.rgba.data() + static_cast<std::size_t>(y) * rowBytes;
        const std::uint8_t* above = y > 0 ? row - rowBytes : nullptr;
        EXPECT_LE(filter, 4) << "row " << y;
        for (std::size_t i = 0; i < rowBytes; ++i) {
            // Neighbours come from pixels already restored, so rows must run downwards and bytes
            // left to right. Four bytes back is the same channel of the pixel to the left;
            // neighbours outside the picture count as 0.
            const int a = i >= 4 ? row[i - 4] : 0, b = above ? above[i] : 0,
                      c = above && i >= 4 ? above[i - 4] : 0;
            const int predicted = filter == 1   ? a
                                  : filter == 2 ? b
                                  : filter == 3 ? (a + b) / 2
                                  : filter == 4 ? Paeth(a, b, c)
                                                : 0;
            // The cast keeps the sum modulo 256, as the filters require: 250 + 10 gives 4.
            row[i] = static_cast<std::uint8_t>(in[i] + predicted);
        }
    }
    return d;
}

struct PictureCase {
    const char* name;
    int width;
    int height;
    int kind;  // 0 flat, 1 gradients, 2 noise
};

Bytes Picture(const PictureCase& c) {
    Bytes rgba(static_cast<std::size_t>(c.width) * c.height * 4);
    // A fixed seed gives the same noise on every run.
    std::uint32_t seed = 12345;
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) {
            std::uint8_t* p = rgba.data() + (static_cast<std::size_t>(y) * c.width + x) * 4;
            seed = seed * 1103515245u + 12345u;
            switch (c.kind) {
                case 0:
                    p[0] = 40, p[1] = 90, p[2] = 30, p[3] = 255;
                    break;
                case 1:
                    // Values wrap at 256, so x = 300 stores 44 in red. Alpha varies too, which
                    // shows up a writer that drops it.
                    p[0] = static_cast<std::uint8_t>(x), p[1] = static_cast<std::uint8_t>(y * 3),
                    p[2] = static_cast<std::uint8_t>(x + y), p[3] = static_cast<std::uint8_t>(255 - x);
                    break;
                default:
                    for (int k = 0; k < 4; ++k) p[k] = static_cast<std::uint8_t>(seed >> (8 * k));
            }
        }
    return rgba;
}

class PngWriterTest : public ::testing::TestWithParam<PictureCase> {};

TEST_P(PngWriterTest, DecodesToTheSamePixels) {
    const PictureCase& c = GetParam();
    const Bytes rgba = Picture(c);
    const Bytes png = engine::PngWriter::Encode(c.width, c.height, rgba);
    const Decoded d = Decode(png);
    EXPECT_EQ(d.width, c.width);
    EXPECT_EQ(d.height, c.height);
    EXPECT_EQ(d.chunks, (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));
    EXPECT_TRUE(d.rgba == rgba);
    // A flat or smooth picture, as a screenshot mostly is, shrinks to a small part of its pixels.
    if (c.kind != 2) {
        // Noise hardly compresses, and the single pixel, also of kind 2, has four bytes against
        // far more in chunk overhead, so both are left out.
        EXPECT_LT(png.size(), rgba.size() / 10) << png.size();
    }
}

// The last argument names each test after its case, so the names must be unique and free of spaces
// and punctuation.
INSTANTIATE_TEST_SUITE_P(Pictures, PngWriterTest,
                         ::testing::Values(PictureCase{"onePixel", 1, 1, 2}, PictureCase{"flat", 640, 360, 0},
                                           PictureCase{"gradients", 300, 200, 1},
                                           PictureCase{"noise", 97, 53, 2},
                                           PictureCase{"fullHd", 1920, 1080, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PngWriterChecksumTest, CrcAndAdlerHaveTheirKnownValues) {
    const std::string text = "123456789";
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(text.data()),
                                              text.size());
    EXPECT_EQ(engine::PngWriter::Crc32(bytes), 0xCBF43926u);
    // The low half can be checked by hand: 1 plus the character codes 49 to 57 is 478, or 0x01DE.
    EXPECT_EQ(engine::PngWriter::Adler32(bytes), 0x091E01DEu);
    // Computed in two parts, as a stream is.
    EXPECT_EQ(engine::PngWriter::Crc32(bytes.subspan(4), engine::PngWriter::Crc32(bytes.first(4))),
              0xCBF43926u);
}

TEST(PngWriterFileTest, WritesTheFileAndRefusesWrongSizes) {
    lhtest::TempDir dir("lanehold-png");
    const Bytes rgba = Picture({"small", 8, 4, 1});
    ASSERT_TRUE(engine::PngWriter::WriteFile(dir / "shot.png", 8, 4, rgba));
    std::ifstream in(dir / "shot.png", std::ios::binary);
    const Bytes written{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(Decode(written).rgba, rgba);
    // The buffer holds 8 * 4 * 4 = 128 bytes where 8 by 5 needs 160. Encode throws on this
    // mismatch, while WriteFile reports it by returning false.
    EXPECT_THROW(engine::PngWriter::Encode(8, 5, rgba), std::invalid_argument);
    // An empty buffer does match a width of 0, so this shows that a zero dimension is refused in
    // its own right.
    EXPECT_THROW(engine::PngWriter::Encode(0, 4, {}), std::invalid_argument);
    EXPECT_FALSE(engine::PngWriter::WriteFile(dir / "bad.png", 8, 5, rgba));
    EXPECT_FALSE(engine::PngWriter::WriteFile(dir / "no-such-folder" / "shot.png", 8, 4, rgba));
}

}  // namespace
