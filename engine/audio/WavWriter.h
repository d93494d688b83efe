#pragma once
#include <cstdint>
#include <filesystem>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

// RIFF/WAVE files of 16-bit PCM, the form every player and sound tool reads.
class WavWriter {
  public:
    // The whole file: the 44-byte header ("RIFF", size, "WAVE", a 16-byte "fmt " chunk of format 1,
    // then "data") followed by the little-endian samples.
    static std::vector<std::uint8_t> Encode(const AudioClip& clip);
    // Throws std::runtime_error naming the file when it cannot be written completely.
    static void Write(const AudioClip& clip, const std::filesystem::path& file);
};

}  // namespace engine
