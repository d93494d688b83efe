// The crash loops' kill count and seed come from the environment when it sets them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>

#include "tests/common/CrashLoop.h"

namespace {

// One row of input and expected outcome. A null pointer leaves the variable unset, while an empty
// string sets it to nothing; both are expected to keep the defaults. In a refused row the last two
// fields are not read.
struct EnvironmentCase {
    const char* name;
    const char* kills;  // nullptr: unset
    const char* seed;
    int wantKills;  // 0: refused
    std::uint64_t wantSeed;
    long long wantBudgetMs;
};

class CrashLoopEnvironmentTest : public ::testing::TestWithParam<EnvironmentCase> {
  protected:
    // Environment variables belong to the whole process, so a value left behind would change later
    // crash loops run in it.
    void TearDown() override {
        ::unsetenv("LANEHOLD_CRASH_KILLS");
        ::unsetenv("LANEHOLD_CRASH_SEED");
    }
};

// A larger kill count stretches the time budget in proportion, but a smaller one does not shrink
// it: 50 kills keep the full 20000 ms. A seed of -1 must be refused rather than wrap round to
// 18446744073709551615, which another row accepts as a genuine seed.
TEST_P(CrashLoopEnvironmentTest, KillsAndSeedFollowTheEnvironment) {
    const EnvironmentCase& c = GetParam();
    ::unsetenv("LANEHOLD_CRASH_KILLS");
    ::unsetenv("LANEHOLD_CRASH_SEED");
    if (c.kills) ::setenv("LANEHOLD_CRASH_KILLS", c.kills, 1);
    if (c.seed) ::setenv("LANEHOLD_CRASH_SEED", c.seed, 1);
    lhtest::CrashLoopOptions defaults;
    // These are the values that the rows falling back to defaults list as their results.
    defaults.kills = 200;
    defaults.seed = 7;
    defaults.budget = std::chrono::milliseconds(20000);
    if (c.wantKills == 0) {
        EXPECT_THROW(lhtest::WithEnvironment(defaults), std::invalid_argument);
        return;
    }
    const lhtest::CrashLoopOptions options = lhtest::WithEnvironment(defaults);
    EXPECT_EQ(options.kills, c.wantKills);
    EXPECT_EQ(options.seed, c.wantSeed);
    EXPECT_EQ(options.budget.count(), c.wantBudgetMs);
    // Neither variable may affect the delay.
    EXPECT_EQ(options.maxDelay, defaults.maxDelay);
}

// Five thousand kills get 25 times the budget of two hundred.
INSTANTIATE_TEST_SUITE_P(Cases, CrashLoopEnvironmentTest,
                         ::testing::Values(EnvironmentCase{"unset", nullptr, nullptr, 200, 7, 20000},
                                           EnvironmentCase{"empty", "", "", 200, 7, 20000},
                                           EnvironmentCase{"longer", "5000", nullptr, 5000, 7, 500000},
                                           EnvironmentCase{"shorter", "50", "123", 50, 123, 20000},
                                           EnvironmentCase{"hugeSeed", nullptr, "18446744073709551615", 200,
                                                           18446744073709551615ull, 20000},
                                           EnvironmentCase{"zeroKills", "0", nullptr, 0, 0, 0},
                                           EnvironmentCase{"words", "many", nullptr, 0, 0, 0},
                                           EnvironmentCase{"badSeed", nullptr, "-1", 0, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
