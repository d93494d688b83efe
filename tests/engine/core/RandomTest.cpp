/*
 * Checks that Random is repeatable, stays in range and spreads evenly. A seed and a number of raw
 * 32-bit draws fix the generator's position: the range, float and sphere methods take from that
 * one sequence, DrawCount counts the draws, and Restore returns to a saved pair. Some tests
 * compare recorded values exactly, so a change in how a method uses its draws fails them even if
 * the results stay in range. The statistical tests use fixed seeds and so do not vary between
 * runs.
 */
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

using engine::Random;

// Recorded once from this generator. A change here means every recorded run replays differently.
TEST(RandomTest, FixedSeedGivesFixedDraws) {
    Random random(7);
    const std::array<std::uint32_t, 6> expected = {1273465047u, 4201302492u, 1760530922u,
                                                   3811196712u, 629196892u,  2353405979u};
    for (std::uint32_t value : expected) EXPECT_EQ(random.NextU32(), value);

    Random zero(0);
    EXPECT_EQ(zero.NextU32(), 3894649422u);
    EXPECT_EQ(zero.NextU32(), 2055130073u);

    // These are the raw draws above modulo the span of 101: 1273465047 leaves 83 and 4201302492
    // leaves 38.
    Random ints(7);
    const std::array<int, 6> expectedInts = {83, 38, 23, 92, 20, 30};
    for (int value : expectedInts) EXPECT_EQ(ints.RangeInt(0, 101), value);

    Random floats(12345);
    EXPECT_EQ(floats.RangeFloat(-2.5f, 4.0f), -0.36386323f);
    EXPECT_EQ(floats.RangeFloat(-2.5f, 4.0f), 2.2902f);
    EXPECT_EQ(floats.RangeFloat(-2.5f, 4.0f), 2.58622026f);

    Random sphere(12345);
    const engine::Vec3 point = sphere.InsideUnitSphere();
    EXPECT_EQ(point, engine::Vec3(-0.342727154f, 0.473907679f, 0.564990878f));
}

TEST(RandomTest, SeedRestartsTheSequenceAndCountsDraws) {
    Random random(99);
    std::vector<std::uint32_t> first;
    for (int i = 0; i < 10; ++i) first.push_back(random.NextU32());
    EXPECT_EQ(random.DrawCount(), 10u);
    EXPECT_EQ(random.GetSeed(), 99u);

    random.Seed(99);
    EXPECT_EQ(random.DrawCount(), 0u);
    for (std::uint32_t value : first) EXPECT_EQ(random.NextU32(), value);

    Random other(100);
    EXPECT_NE(other.NextU32(), first[0]);

    Random::Instance().Seed(5);
    Random::Instance().NextU32();
    Random::ResetForTests();
    EXPECT_EQ(Random::Instance().GetSeed(), 0u);
    EXPECT_EQ(Random::Instance().DrawCount(), 0u);
    // The same first value as seed 0 gives in the test above: the reset puts the shared generator
    // back at that seed with nothing drawn.
    EXPECT_EQ(Random::Instance().NextU32(), 3894649422u);
}

TEST(RandomTest, EveryMappingCountsItsDraws) {
    Random random(3);
    random.Value01();
    EXPECT_EQ(random.DrawCount(), 1u);
    random.RangeFloat(0.0f, 5.0f);
    EXPECT_EQ(random.DrawCount(), 2u);
    random.RangeInt(0, 10);
    // RangeInt may take more than one draw for a result, so only the least count is checked.
    EXPECT_GE(random.DrawCount(), 3u);
    const std::uint64_t before = random.DrawCount();
    random.InsideUnitSphere();
    EXPECT_GE(random.DrawCount(), before + 3);
    // A point may need several tries of three draws each, so the count is a multiple of 3 rather
    // than exactly 3.
    EXPECT_EQ((random.DrawCount() - before) % 3, 0u);
    // An empty range returns its minimum without drawing.
    const std::uint64_t beforeEmpty = random.DrawCount();
    EXPECT_EQ(random.RangeInt(5, 5), 5);
    EXPECT_EQ(random.RangeInt(5, -3), 5);
    EXPECT_EQ(random.DrawCount(), beforeEmpty);
}

TEST(RandomTest, RestoreReachesTheSameStateAsDrawing) {
    for (std::uint64_t draws : {0ull, 1ull, 2ull, 17ull, 1000ull, 123457ull}) {
        Random drawn(2024);
        for (std::uint64_t i = 0; i < draws; ++i) drawn.NextU32();

        // Starts from another seed with a draw already made, to show that Restore replaces the old
        // state completely.
        Random restored(5);
        restored.NextU32();
        restored.Restore(2024, draws);
        EXPECT_EQ(restored.GetSeed(), 2024u);
        EXPECT_EQ(restored.DrawCount(), draws);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(restored.NextU32(), drawn.NextU32()) << "after " << draws << " draws";
    }
}

TEST(RandomTest, RestoreRoundTripsASavedPosition) {
    Random random(77);
    for (int i = 0; i < 40; ++i) random.RangeInt(0, 1000);
    const std::uint64_t seed = random.GetSeed();
    // The position is the draw count and not the 40 calls, since one call may take several draws.
    const std::uint64_t draws = random.DrawCount();
    std::vector<float> next;
    for (int i = 0; i < 8; ++i) next.push_back(random.Value01());

    Random replay;
    replay.Restore(seed, draws);
    for (float value : next) EXPECT_EQ(replay.Value01(), value);
}

TEST(RandomTest, RangeIntStaysInRangeAndReachesBothEnds) {
    Random random(1);
    bool sawZero = false;
    bool sawHundred = false;
    for (int i = 0; i < 20000; ++i) {
        // The maximum is exclusive, so 101 is needed to reach 100.
        const int value = random.RangeInt(0, 101);
        ASSERT_GE(value, 0);
        ASSERT_LE(value, 100);
        sawZero |= value == 0;
        sawHundred |= value == 100;
    }
    EXPECT_TRUE(sawZero);
    EXPECT_TRUE(sawHundred);

    struct Case {
        int min;
        int max;
    };
    // The first and fourth ranges leave one possible value, their minimum. The third spans 2^32 -
    // 1, which does not fit an int, so a plain int subtraction of the bounds would overflow.
    const Case cases[] = {{-5, -4},
                          {-10, 10},
                          {std::numeric_limits<int>::min(), std::numeric_limits<int>::max()},
                          {std::numeric_limits<int>::max() - 1, std::numeric_limits<int>::max()},
                          {std::numeric_limits<int>::min(), std::numeric_limits<int>::min() + 3}};
    for (const Case& c : cases) {
        for (int i = 0; i < 500; ++i) {
            const int value = random.RangeInt(c.min, c.max);
            ASSERT_GE(value, c.min) << c.min << ".." << c.max;
            ASSERT_LT(value, c.max) << c.min << ".." << c.max;
        }
    }
}

TEST(RandomTest, RangeIntIsRoughlyUniform) {
    Random random(5);
    constexpr int kBuckets = 10;
    constexpr int kDraws = 100000;
    std::array<int, kBuckets> counts{};
    for (int i = 0; i < kDraws; ++i) ++counts[static_cast<std::size_t>(random.RangeInt(0, kBuckets))];
    // 10,000 expected per bucket, standard deviation about 95: 5% is far outside chance.
    for (int count : counts) EXPECT_NEAR(count, kDraws / kBuckets, 500);
}

TEST(RandomTest, FloatsStayInRangeIncludingBounds) {
    Random random(11);
    for (int i = 0; i < 20000; ++i) {
        const float unit = random.Value01();
        ASSERT_GE(unit, 0.0f);
        ASSERT_LE(unit, 1.0f);
        const float value = random.RangeFloat(-3.0f, 0.25f);
        ASSERT_GE(value, -3.0f);
        ASSERT_LE(value, 0.25f);
        // Reversed bounds give a value between them, as a lerp would.
        const float reversed = random.RangeFloat(2.0f, 1.0f);
        ASSERT_GE(reversed, 1.0f);
        ASSERT_LE(reversed, 2.0f);
    }
    EXPECT_EQ(random.RangeFloat(1.5f, 1.5f), 1.5f);
}

TEST(RandomTest, FloatsReachBothEndsOfTheRange) {
    // 24 bits of resolution: the top and bottom values come up about once in 16.7 million draws, so
    // find them by restoring positions instead of drawing for minutes.
    Random scan(8);
    // Both positions are 1-based draw numbers, which leaves 0 free to mean not found.
    std::uint64_t lowAt = 0;
    std::uint64_t highAt = 0;
    for (std::uint64_t i = 0; (lowAt == 0 || highAt == 0) && i < 200000000ull; ++i) {
        // Floats use the top 24 bits of a draw, so 0 gives the low end of a range and 0xFFFFFF the
        // high end.
        const std::uint32_t bits = scan.NextU32() >> 8;
        if (bits == 0 && lowAt == 0) lowAt = i + 1;
        if (bits == 0xFFFFFFu && highAt == 0) highAt = i + 1;
    }
    ASSERT_NE(lowAt, 0u);
    ASSERT_NE(highAt, 0u);

    Random random;
    // One draw fewer puts the generator just before the wanted value, so the next call uses it.
    random.Restore(8, lowAt - 1);
    EXPECT_EQ(random.RangeFloat(-1.0f, 3.0f), -1.0f);
    random.Restore(8, highAt - 1);
    EXPECT_EQ(random.RangeFloat(-1.0f, 3.0f), 3.0f);
    random.Restore(8, lowAt - 1);
    EXPECT_EQ(random.Value01(), 0.0f);
    random.Restore(8, highAt - 1);
    EXPECT_EQ(random.Value01(), 1.0f);
}

TEST(RandomTest, FloatsAreRoughlyUniform) {
    Random random(21);
    constexpr int kBuckets = 8;
    constexpr int kDraws = 80000;
    std::array<int, kBuckets> counts{};
    double sum = 0.0;
    for (int i = 0; i < kDraws; ++i) {
        const float value = random.Value01();
        sum += value;
        // Value01 can return exactly 1, which would give index 8, one past the last bucket.
        const int bucket = value >= 1.0f ? kBuckets - 1 : static_cast<int>(value * kBuckets);
        ++counts[static_cast<std::size_t>(bucket)];
    }
    // Each bucket expects 10,000 with a standard deviation of about 94, so 450 is nearly five
    // deviations. The mean has a deviation of about 0.001, so 0.01 is about ten.
    for (int count : counts) EXPECT_NEAR(count, kDraws / kBuckets, 450);
    EXPECT_NEAR(sum / kDraws, 0.5, 0.01);
}

TEST(RandomTest, InsideUnitSphereFillsTheBall) {
    Random random(4);
    int inInnerHalf = 0;
    int positiveX = 0;
    constexpr int kPoints = 20000;
    for (int i = 0; i < kPoints; ++i) {
        const engine::Vec3 p = random.InsideUnitSphere();
        // Summed in double, so that float rounding does not push a point near the surface over 1.
        const double lengthSq = double(p.x) * p.x + double(p.y) * p.y + double(p.z) * p.z;
        ASSERT_LE(lengthSq, 1.0);
        // Picking the radius itself uniformly would put half the points in here instead of an
        // eighth, so this count catches a ball that is too dense at its centre.
        if (lengthSq <= 0.25) ++inInnerHalf;
        if (p.x > 0.0f) ++positiveX;
    }
    // Uniform in volume: the ball of radius 0.5 holds 1/8 of the points; half have x > 0.
    EXPECT_NEAR(inInnerHalf, kPoints / 8, 300);
    EXPECT_NEAR(positiveX, kPoints / 2, 400);
}

}  // namespace
