/*
 * Checks where AppPaths finds the resource root and the data folder, by changing environment
 * variables and reading the paths back. The variables and the AppPaths instance are shared by the
 * whole process, so the fixture saves the variables first, then restores them and resets the
 * instance. Inside a test, each change of a variable is followed by ResetForTests before the paths
 * are read.
 */
#include "engine/core/AppPaths.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>

namespace {

using engine::AppPaths;

// Sets or clears environment variables for one test and puts them back afterwards.
class AppPathsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* name : kNames) saved_.push_back({name, Read(name)});
    }
    void TearDown() override {
        for (const auto& [name, value] : saved_) {
            if (value) {
                setenv(name.c_str(), value->c_str(), 1);
            } else {
                // A variable that was unset is removed again rather than set to an empty string,
                // so the environment returns as it was.
                unsetenv(name.c_str());
            }
        }
        // Comes after the variables are back, so that no path from a test's values stays in the
        // instance.
        AppPaths::ResetForTests();
    }
    // Copies the value, because the pointer from getenv may go stale at the next setenv or
    // unsetenv. An empty optional means unset, which differs from a variable set to an empty
    // string.
    static std::optional<std::string> Read(const char* name) {
        const char* value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    }
    static void Set(const char* name, const char* value) { setenv(name, value, 1); }
    static void Clear(const char* name) { unsetenv(name); }

    static constexpr const char* kNames[] = {"LANEHOLD_RESOURCES", "LANEHOLD_DATA_DIR", "XDG_DATA_HOME",
                                             "HOME"};
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(AppPathsTest, ResourceRootFromEnvironmentThenBuildFolder) {
    Set("LANEHOLD_RESOURCES", "/opt/lanehold/res");
    AppPaths::ResetForTests();
    EXPECT_EQ(AppPaths::Instance().ResourceRoot(), "/opt/lanehold/res");

    Clear("LANEHOLD_RESOURCES");
    AppPaths::ResetForTests();
    EXPECT_EQ(AppPaths::Instance().ResourceRoot(), std::filesystem::path(LANEHOLD_SOURCE_DIR) / "resources");

    Set("LANEHOLD_RESOURCES", "");  // empty is unset
    AppPaths::ResetForTests();
    EXPECT_EQ(AppPaths::Instance().ResourceRoot(), std::filesystem::path(LANEHOLD_SOURCE_DIR) / "resources");
}

TEST_F(AppPathsTest, DataDirFollowsTheLookupOrder) {
    struct Case {
        const char* dataDir;
        const char* xdg;
        const char* home;
        const char* expected;
    };
    // A null entry clears the variable and "" sets it to nothing; both fall through to the next
    // source. LANEHOLD_DATA_DIR is used as given, the XDG folder gets /lanehold added, and HOME
    // gets /.local/share/lanehold.
    const Case cases[] = {
        {"/data/custom", "/xdg", "/home/p", "/data/custom"},
        {nullptr, "/xdg", "/home/p", "/xdg/lanehold"},
        {"", "/xdg", "/home/p", "/xdg/lanehold"},
        {nullptr, nullptr, "/home/p", "/home/p/.local/share/lanehold"},
        {nullptr, "relative/xdg", "/home/p", "/home/p/.local/share/lanehold"},  // XDG paths must be absolute
    };
    for (const Case& c : cases) {
        c.dataDir ? Set("LANEHOLD_DATA_DIR", c.dataDir) : Clear("LANEHOLD_DATA_DIR");
        c.xdg ? Set("XDG_DATA_HOME", c.xdg) : Clear("XDG_DATA_HOME");
        Set("HOME", c.home);
        AppPaths::ResetForTests();
        EXPECT_EQ(AppPaths::Instance().DataDir(), c.expected) << c.expected;
    }
}

TEST_F(AppPathsTest, OverridesLastUntilReset) {
    Set("LANEHOLD_DATA_DIR", "/env/data");
    AppPaths::ResetForTests();
    AppPaths::Instance().SetDataDir("/cli/data");
    AppPaths::Instance().SetResourceRoot("/cli/res");
    EXPECT_EQ(AppPaths::Instance().DataDir(), "/cli/data");
    EXPECT_EQ(AppPaths::Instance().ResourceRoot(), "/cli/res");
    AppPaths::ResetForTests();
    EXPECT_EQ(AppPaths::Instance().DataDir(), "/env/data");
}

TEST_F(AppPathsTest, DataDirIsNotCreated) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "lanehold-apppaths-never-made";
    // A folder left from an earlier run would fail the check that reading the path creates
    // nothing.
    std::filesystem::remove_all(dir);
    Set("LANEHOLD_DATA_DIR", dir.c_str());
    AppPaths::ResetForTests();
    EXPECT_EQ(AppPaths::Instance().DataDir(), dir);
    EXPECT_FALSE(std::filesystem::exists(dir));
}

// Depends on the name of the test executable: test_engine_core must lie in the returned folder.
TEST_F(AppPathsTest, ExecutableDirHoldsThisTest) {
    const std::filesystem::path dir = AppPaths::ExecutableDir();
    EXPECT_TRUE(std::filesystem::exists(dir / "test_engine_core"));
}

}  // namespace
