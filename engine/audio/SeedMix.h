#pragma once
#include <cstdint>

namespace engine {

// Derives an independent seed for one part of a sound (a voice, a copy, a note) from the file's seed,
// so that adding a note to a track does not change the noise of every other note.
inline std::uint64_t MixSeed(std::uint64_t seed, std::uint64_t salt) {
    std::uint64_t z = seed + 0x9E3779B97F4A7C15ULL * (salt + 1);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

}  // namespace engine
