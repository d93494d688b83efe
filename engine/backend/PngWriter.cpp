/*
 * Packs RGBA pixels into a PNG byte stream in memory and can save it to disk. The encoder checks
 * the sizes, writes the signature and IHDR, then feeds filtered rows one at a time through a
 * single zlib stream whose output lands directly in the result vector. The IDAT length and
 * checksum can only be filled in once that stream has ended, so its chunk is assembled by hand,
 * while IHDR and IEND go through the common chunk helper. The file writer turns encoding and file
 * errors into a log line and false, where the encoder itself throws.
 */
#include "engine/backend/PngWriter.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <stdexcept>
#include <string>

#include <zlib.h>

#include "engine/core/Log.h"

namespace engine {
namespace {

// PNG stores its integers high byte first, so a width of 800 (0x320) becomes 00 00 03 20 whatever
// the machine's own byte order.
void PutBe32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v >> 24));
    out.push_back(static_cast<std::uint8_t>(v >> 16));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
    out.push_back(static_cast<std::uint8_t>(v));
}

// The checksum covers the type and the data but not the length. The type's place is kept as an
// index because the inserts may move the vector's storage.
void PutChunk(std::vector<std::uint8_t>& out, const char type[4], std::span<const std::uint8_t> data) {
    PutBe32(out, static_cast<std::uint32_t>(data.size()));
    std::size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    PutBe32(out, PngWriter::Crc32(std::span<const std::uint8_t>(out.data() + typeAt, data.size() + 4)));
}

// PNG row filters: 0 none, 1 each byte minus the one 4 to its left, 2 minus the one above.
constexpr std::uint8_t kFilterNone = 0;
constexpr std::uint8_t kFilterSub = 1;
constexpr std::uint8_t kFilterUp = 2;

// Writes `row` filtered with `type` into `out` (after the type byte); answers the sum of the filtered
// bytes taken as signed, the usual guess at how well a row will compress (smaller is better).
std::uint64_t FilterRow(std::uint8_t type, const std::uint8_t* row, const std::uint8_t* above, std::size_t n,
                        std::uint8_t* out) {
    // The first pixel of a row has no left neighbour, so "sub" keeps its 4 bytes as they are.
    // Differences wrap modulo 256: 10 after 12 gives 254, which costs 256 - 254 = 2, the same as a
    // rise of 2.
    std::uint64_t cost = 0;
    for (std::size_t i = 0; i < n; ++i) {
        std::uint8_t value = row[i];
        if (type == kFilterSub && i >= 4) value = static_cast<std::uint8_t>(row[i] - row[i - 4]);
        if (type == kFilterUp && above) value = static_cast<std::uint8_t>(row[i] - above[i]);
        out[i] = value;
        cost += value < 128 ? value : 256u - value;
    }
    return cost;
}

}  // namespace

std::uint32_t PngWriter::Crc32(std::span<const std::uint8_t> bytes, std::uint32_t crc) {
    return static_cast<std::uint32_t>(
        ::crc32_z(crc, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<z_size_t>(bytes.size())));
}

std::uint32_t PngWriter::Adler32(std::span<const std::uint8_t> bytes, std::uint32_t adler) {
    return static_cast<std::uint32_t>(::adler32_z(adler, reinterpret_cast<const Bytef*>(bytes.data()),
                                                  static_cast<z_size_t>(bytes.size())));
}

std::vector<std::uint8_t> PngWriter::Encode(int width, int height, std::span<const std::uint8_t> rgba) {
    if (width <= 0 || height <= 0)
        throw std::invalid_argument("PNG picture size must be positive, not " + std::to_string(width) + "x" +
                                    std::to_string(height));
    // Widened before multiplying, so that a large picture does not overflow int. The exact size
    // check below is what keeps every row pointer in the loop inside `rgba`.
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    if (rgba.size() != rowBytes * static_cast<std::size_t>(height))
        throw std::invalid_argument("PNG picture of " + std::to_string(width) + "x" + std::to_string(height) +
                                    " needs " + std::to_string(rowBytes * height) + " bytes, got " +
                                    std::to_string(rgba.size()));

    std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    PutBe32(header, static_cast<std::uint32_t>(width));
    PutBe32(header, static_cast<std::uint32_t>(height));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, adaptive filters, no interlace
    PutChunk(out, "IHDR", header);

    // Each row is filtered the way that promises the smallest output (a screenshot's flat panels and
    // gradients shrink most under "up" or "sub") and deflated at zlib's default level, row by row into
    // one IDAT chunk written in place: a window-sized picture is megabytes, so no copy of it is made.
    z_stream z{};
    if (::deflateInit(&z, Z_DEFAULT_COMPRESSION) != Z_OK) throw std::runtime_error("PNG: zlib cannot start");
    const std::size_t rawSize = (rowBytes + 1) * static_cast<std::size_t>(height);
    // deflateBound gives the worst case for the whole raw size, filter bytes included, so the loop
    // never has to supply more output space.
    const std::size_t bound = ::deflateBound(&z, static_cast<uLong>(rawSize));
    // The chunk starts with 4 bytes of length, left blank for now, and 4 of type; the compressed
    // data follows at typeAt + 4. `out` must not be resized while zlib holds next_out.
    const std::size_t lengthAt = out.size();
    out.resize(out.size() + 8 + bound + 12);
    const std::size_t typeAt = lengthAt + 4;
    std::copy_n("IDAT", 4, out.begin() + static_cast<std::ptrdiff_t>(typeAt));
    z.next_out = out.data() + typeAt + 4;
    z.avail_out = static_cast<uInt>(bound);

    std::vector<std::uint8_t> line(rowBytes + 1);
    std::vector<std::uint8_t> trial(rowBytes);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = rgba.data() + static_cast<std::size_t>(y) * rowBytes;
        const std::uint8_t* above = y > 0 ? row - rowBytes : nullptr;
        std::uint64_t best = FilterRow(kFilterNone, row, above, rowBytes, line.data() + 1);
        line[0] = kFilterNone;
        // "None" is already in `line`, so a trial replaces it only when strictly cheaper; on a tie
        // the earlier filter stays. The top row has nothing above it and skips "up".
        for (const std::uint8_t type : {kFilterSub, kFilterUp}) {
            if (type == kFilterUp && !above) continue;
            const std::uint64_t cost = FilterRow(type, row, above, rowBytes, trial.data());
            if (cost < best) {
                best = cost;
                line[0] = type;
                std::copy(trial.begin(), trial.end(), line.begin() + 1);
            }
        }
        z.next_in = line.data();
        z.avail_in = static_cast<uInt>(line.size());
        // Z_FINISH on the last row makes zlib flush what it holds and close the stream; earlier
        // rows may stay buffered inside it.
        const int flush = y + 1 == height ? Z_FINISH : Z_NO_FLUSH;
        const int rc = ::deflate(&z, flush);
        if (rc != Z_OK && rc != Z_STREAM_END) {
            ::deflateEnd(&z);
            throw std::runtime_error("PNG: zlib failed to compress the picture");
        }
    }
    const std::size_t dataSize = z.total_out;
    ::deflateEnd(&z);
    // Cuts off the unused part of the bound, so that the checksum and IEND follow the data
    // directly. The length is then patched in, high byte first.
    out.resize(typeAt + 4 + dataSize);
    for (int i = 0; i < 4; ++i)
        out[lengthAt + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(dataSize >> (24 - 8 * i));
    PutBe32(out, Crc32(std::span<const std::uint8_t>(out.data() + typeAt, dataSize + 4)));
    PutChunk(out, "IEND", {});
    return out;
}

bool PngWriter::WriteFile(const std::filesystem::path& path, int width, int height,
                          std::span<const std::uint8_t> rgba) {
    // Encoding comes before the file is opened, so a picture that cannot be encoded leaves an
    // existing file of that name untouched.
    std::vector<std::uint8_t> bytes;
    try {
        bytes = Encode(width, height, rgba);
    } catch (const std::exception& e) {
        Log::Error(std::string("screenshot: ") + e.what());
        return false;
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (file)
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!file) {
        Log::Error("screenshot: cannot write " + path.string());
        return false;
    }
    return true;
}

}  // namespace engine
