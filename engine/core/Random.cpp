#include "engine/core/Random.h"

#include <cmath>

namespace engine {
namespace {

constexpr std::uint64_t kMultiplier = 6364136223846793005ULL;
// One fixed stream: runs differ by seed only, so a recorded seed is all it takes to replay.
constexpr std::uint64_t kIncrement = 1442695040888963407ULL;
constexpr std::uint32_t kFloatSteps = (1u << 24) - 1;

}  // namespace

Random& Random::Instance() {
    static Random instance;
    return instance;
}

void Random::ResetForTests() {
    Instance().Seed(0);
}

Random::Random(std::uint64_t seed) {
    Seed(seed);
}

void Random::Step() {
    state_ = state_ * kMultiplier + kIncrement;
}

void Random::Seed(std::uint64_t seed) {
    seed_ = seed;
    state_ = 0;
    Step();
    state_ += seed;
    Step();
    draws_ = 0;
}

void Random::Restore(std::uint64_t seed, std::uint64_t draws) {
    Seed(seed);
    // Jump ahead in O(log n): compose the affine step x -> a*x + c with itself (Brown, "Random number
    // generation with arbitrary strides").
    std::uint64_t accMult = 1;
    std::uint64_t accPlus = 0;
    std::uint64_t curMult = kMultiplier;
    std::uint64_t curPlus = kIncrement;
    for (std::uint64_t delta = draws; delta > 0; delta >>= 1) {
        if (delta & 1u) {
            accMult *= curMult;
            accPlus = accPlus * curMult + curPlus;
        }
        curPlus = (curMult + 1) * curPlus;
        curMult *= curMult;
    }
    state_ = accMult * state_ + accPlus;
    draws_ = draws;
}

std::uint32_t Random::NextU32() {
    const std::uint64_t old = state_;
    Step();
    ++draws_;
    const auto xorShifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<std::uint32_t>(old >> 59u);
    return (xorShifted >> rot) | (xorShifted << ((32u - rot) & 31u));
}

int Random::RangeInt(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // Draws below `threshold` would make the low values more likely; 2^32 mod span of them are refused.
    const std::uint32_t threshold = (0u - span) % span;
    std::uint32_t r = NextU32();
    while (r < threshold) r = NextU32();
    return static_cast<int>(static_cast<std::int64_t>(minInclusive) + static_cast<std::int64_t>(r % span));
}

float Random::Value01() {
    const std::uint32_t bits = NextU32() >> 8;
    return static_cast<float>(static_cast<double>(bits) / kFloatSteps);
}

float Random::RangeFloat(float minInclusive, float maxInclusive) {
    const double t = static_cast<double>(NextU32() >> 8) / kFloatSteps;
    const double lo = minInclusive;
    const double hi = maxInclusive;
    // One explicitly fused step, so a compiler's choice to contract or not cannot change the result.
    auto value = static_cast<float>(std::fma(t, hi - lo, lo));
    const float low = minInclusive < maxInclusive ? minInclusive : maxInclusive;
    const float high = minInclusive < maxInclusive ? maxInclusive : minInclusive;
    if (value < low) value = low;
    if (value > high) value = high;
    return value;
}

Vec3 Random::InsideUnitSphere() {
    for (;;) {
        const float x = RangeFloat(-1.0f, 1.0f);
        const float y = RangeFloat(-1.0f, 1.0f);
        const float z = RangeFloat(-1.0f, 1.0f);
        // Products of floats are exact in double, so the test is the same with or without contraction.
        const double lengthSq =
            static_cast<double>(x) * x + static_cast<double>(y) * y + static_cast<double>(z) * z;
        if (lengthSq <= 1.0) return {x, y, z};
    }
}

}  // namespace engine
