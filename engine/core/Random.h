#pragma once
#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

// The one random source of a run. The generator (PCG32, XSH-RR) and every mapping to ranges are our own
// integer and IEEE arithmetic, so the same seed gives the same draws on every platform and standard
// library. A run is identified by its seed and the number of draws made, and Restore(seed, draws)
// returns to exactly that point.
class Random {
  public:
    static Random& Instance();
    // Seed 0, no draws.
    static void ResetForTests();

    explicit Random(std::uint64_t seed = 0);

    // Starts the sequence of `seed` again; the draw count returns to 0.
    void Seed(std::uint64_t seed);
    std::uint64_t GetSeed() const { return seed_; }
    // Number of NextU32 calls since the last Seed; every mapping below is built on NextU32.
    std::uint64_t DrawCount() const { return draws_; }
    // The state after `draws` draws from `seed`, reached by jumping ahead (not by drawing).
    void Restore(std::uint64_t seed, std::uint64_t draws);

    std::uint32_t NextU32();
    // Uniform in [minInclusive, maxExclusive), without modulo bias; minInclusive when the range is empty.
    int RangeInt(int minInclusive, int maxExclusive);
    // Uniform over 2^24 evenly spaced values from minInclusive to maxInclusive, both ends reachable.
    float RangeFloat(float minInclusive, float maxInclusive);
    // Uniform in [0, 1], both ends reachable; one draw.
    float Value01();
    // Uniform in the ball of radius 1 (length <= 1), by rejection; three or more draws.
    Vec3 InsideUnitSphere();

  private:
    void Step();

    std::uint64_t seed_ = 0;
    std::uint64_t state_ = 0;
    std::uint64_t draws_ = 0;
};

}  // namespace engine
