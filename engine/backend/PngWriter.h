#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace engine {

// Writes 8-bit RGBA pictures as compressed PNG files (screenshots), deflated by zlib: a full-screen
// shot of the battle is a few hundred kilobytes instead of the 8 MB of its pixels.
class PngWriter {
  public:
    // `rgba` holds width x height pixels, top row first, 4 bytes each. Throws std::invalid_argument when
    // the sizes do not match or are not positive.
    static std::vector<std::uint8_t> Encode(int width, int height, std::span<const std::uint8_t> rgba);
    // False (and a debug-log line) when the file cannot be written.
    static bool WriteFile(const std::filesystem::path& path, int width, int height,
                          std::span<const std::uint8_t> rgba);

    // The checksums of the format: CRC-32 (ISO 3309, as chunks use it) and Adler-32 (the zlib stream's),
    // as zlib computes them.
    static std::uint32_t Crc32(std::span<const std::uint8_t> bytes, std::uint32_t crc = 0);
    static std::uint32_t Adler32(std::span<const std::uint8_t> bytes, std::uint32_t adler = 1);
};

}  // namespace engine
