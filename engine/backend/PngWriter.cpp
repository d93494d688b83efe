/*
 * Encodes an RGBA picture as PNG bytes and, on request, puts them in a file. Encode checks the
 * sizes, appends the signature and the header chunk, then streams the rows into an IDAT chunk
 * whose length is patched in once it is known, and closes with IEND. PutChunk serves the small
 * chunks, whose data is ready beforehand. Both checksums can be continued from an earlier result.
 */
#include "engine/backend/PngWriter.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <stdexcept>
#include <string>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Entry n is the CRC remainder of the single byte n, worked out bit by bit, so that Crc32 needs
// one lookup for a whole byte.
constexpr std::array<std::uint32_t, 256> MakeCrcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}
constexpr std::array<std::uint32_t, 256> kCrcTable = MakeCrcTable();

void PutBe32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v >> 24));
    out.push_back(static_cast<std::uint8_t>(v >> 16));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
    out.push_back(static_cast<std::uint8_t>(v));
}

// The length counts the data alone, while the CRC covers type and data. `data` must not point into
// `out`, whose storage may move as it grows.
void PutChunk(std::vector<std::uint8_t>& out, const char type[4], std::span<const std::uint8_t> data) {
    PutBe32(out, static_cast<std::uint32_t>(data.size()));
    std::size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    PutBe32(out, PngWriter::Crc32(std::span<const std::uint8_t>(out.data() + typeAt, data.size() + 4)));
}

}  // namespace

std::uint32_t PngWriter::Crc32(std::span<const std::uint8_t> bytes, std::uint32_t crc) {
    // Inverting on entry and on return lets a result be passed back as `crc`: Crc32(B, Crc32(A))
    // equals the CRC of A followed by B.
    std::uint32_t c = crc ^ 0xFFFFFFFFu;
    for (std::uint8_t b : bytes) c = kCrcTable[(c ^ b) & 0xFFu] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

std::uint32_t PngWriter::Adler32(std::span<const std::uint8_t> bytes, std::uint32_t adler) {
    // The low half sums the bytes, the high half sums those sums. From the start value 1, the
    // single byte 97 gives a = b = 98, so 0x00620062.
    std::uint32_t a = adler & 0xFFFFu, b = adler >> 16;
    // 5552 bytes is the longest run for which the sums cannot overflow before the modulo.
    std::size_t i = 0;
    while (i < bytes.size()) {
        std::size_t end = std::min(bytes.size(), i + 5552);
        for (; i < end; ++i) {
            a += bytes[i];
            b += a;
        }
        a %= 65521u;
        b %= 65521u;
    }
    return (b << 16) | a;
}

std::vector<std::uint8_t> PngWriter::Encode(int width, int height, std::span<const std::uint8_t> rgba) {
    if (width <= 0 || height <= 0)
        throw std::invalid_argument("PNG picture size must be positive, not " + std::to_string(width) + "x" +
                                    std::to_string(height));
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    if (rgba.size() != rowBytes * static_cast<std::size_t>(height))
        throw std::invalid_argument("PNG picture of " + std::to_string(width) + "x" + std::to_string(height) +
                                    " needs " + std::to_string(rowBytes * height) + " bytes, got " +
                                    std::to_string(rgba.size()));

    // The picture is stored as one IDAT chunk written in place: its filtered rows (each a filter type 0,
    // none, and the pixels) go straight into stored zlib blocks. A window-sized picture is megabytes, so
    // the file is never put together from copies of it.
    const std::size_t rawSize = (rowBytes + 1) * static_cast<std::size_t>(height);
    // Two header bytes, the rows, five bytes for a block header and four of checksum. 1024 x 640
    // gives 4097 * 640 = 2622080 raw bytes in 41 blocks. An exact multiple of 65535 counts one
    // block more than is written, so this is an upper bound for the reserve.
    const std::size_t zSize = 2 + rawSize + (rawSize / 65535 + 1) * 5 + 4;
    std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    out.reserve(out.size() + 25 + 12 + zSize + 12);
    std::vector<std::uint8_t> header;
    PutBe32(header, static_cast<std::uint32_t>(width));
    PutBe32(header, static_cast<std::uint32_t>(height));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, adaptive filters, no interlace
    PutChunk(out, "IHDR", header);

    const std::size_t lengthAt = out.size();
    PutBe32(out, 0);
    const std::size_t typeAt = out.size();
    out.insert(out.end(), {'I', 'D', 'A', 'T'});
    // zlib stream: header (deflate, 32K window, no dictionary, check bits), stored blocks, Adler-32.
    out.push_back(0x78);
    out.push_back(0x01);
    std::uint32_t adler = 1;
    std::size_t at = 0;
    do {
        // A stored block's length field has 16 bits, hence the limit. The length is followed by
        // its complement, both low byte first: 680 is written A8 02 57 FD.
        const std::size_t len = std::min<std::size_t>(65535, rawSize - at);
        const bool last = at + len == rawSize;
        out.push_back(last ? 1 : 0);
        out.push_back(static_cast<std::uint8_t>(len & 0xFF));
        out.push_back(static_cast<std::uint8_t>(len >> 8));
        out.push_back(static_cast<std::uint8_t>(~len & 0xFF));
        out.push_back(static_cast<std::uint8_t>((~len >> 8) & 0xFF));
        const std::size_t payload = out.size();
        // p counts through the filtered rows as if they existed in memory. Width 2 has rows of 9
        // bytes, so p = 10 is row 1, column 1, and reads rgba from byte 8. A block may end inside
        // a row, and the next one resumes there.
        for (std::size_t p = at, end = at + len; p < end;) {
            const std::size_t row = p / (rowBytes + 1), column = p % (rowBytes + 1);
            if (column == 0) {
                out.push_back(0);
                ++p;
                continue;
            }
            const std::size_t n = std::min(end - p, rowBytes + 1 - column);
            const std::uint8_t* from = rgba.data() + row * rowBytes + (column - 1);
            out.insert(out.end(), from, from + n);
            p += n;
        }
        adler = Adler32(std::span<const std::uint8_t>(out.data() + payload, len), adler);
        at += len;
    } while (at < rawSize);
    PutBe32(out, adler);
    // The chunk length leaves out the four type bytes, but the CRC includes them, hence the + 4
    // below.
    const std::size_t dataSize = out.size() - typeAt - 4;
    for (int i = 0; i < 4; ++i)
        out[lengthAt + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(dataSize >> (24 - 8 * i));
    PutBe32(out, Crc32(std::span<const std::uint8_t>(out.data() + typeAt, dataSize + 4)));
    PutChunk(out, "IEND", {});
    return out;
}

bool PngWriter::WriteFile(const std::filesystem::path& path, int width, int height,
                          std::span<const std::uint8_t> rgba) {
    std::vector<std::uint8_t> bytes;
    try {
        // Encoding before the file is opened keeps an existing file intact when the sizes are
        // wrong, since opening truncates it.
        bytes = Encode(width, height, rgba);
    } catch (const std::invalid_argument& e) {
        Log::Error(std::string("screenshot: ") + e.what());
        return false;
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (file) file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!file) {
        Log::Error("screenshot: cannot write " + path.string());
        return false;
    }
    return true;
}

}  // namespace engine
