/*
 * Checks the StaticUtils helpers for percentages, chance, timers, sprites, shared text and screen
 * shape against worked values. Several of them go through process-wide state such as the log sink,
 * the screen size, the sprite cache and the shared string. The fixture therefore captures log
 * lines from SetUp on and resets that state in TearDown, while the random generator is seeded by
 * the tests that draw from it. A test that needs sprite sheets calls MakeResources, then
 * WriteSheet, and loads them last.
 */
#include "shell/ui/StaticUtils.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/AppPaths.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/ResourceError.h"
#include "engine/render/Screen.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"

namespace {

using engine::Random;
using engine::Screen;

class StaticUtilsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Log::SetEnabled(true);
        // The sink keeps a pointer to this fixture, so TearDown has to remove it before the
        // fixture is destroyed.
        engine::Log::SetSink([this](engine::LogLevel, std::string_view line) { lines.emplace_back(line); });
    }
    void TearDown() override {
        engine::Log::ResetForTests();
        Screen::ResetForTests();
        StaticUtils::ResetMultipleSprite();
        StaticUtils::ResetCommonStringBuilder();
        engine::SceneManager::ResetForTests();
        // Empty unless MakeResources ran, so tests without files leave the disk and the resource
        // root alone.
        if (!root.empty()) {
            std::filesystem::remove_all(root);
            engine::AppPaths::ResetForTests();
        }
    }
    void MakeResources() {
        // Process id and test name keep apart the directories of tests that run at the same time.
        root = std::filesystem::temp_directory_path() /
               ("lanehold-utils-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(root / "MultipleSprite");
        engine::AppPaths::Instance().SetResourceRoot(root);
    }
    // Needs MakeResources first, since opening a file does not create its directory. The temporary
    // stream closes at the end of the statement, so the sheet is complete when a test loads it.
    void WriteSheet(const std::string& name, const std::string& text) {
        std::ofstream(root / "MultipleSprite" / (name + ".json"), std::ios::binary) << text;
    }
    // The first value of `draws` draws from `seed` that equals `wanted`; -1 when none does.
    static int SeedDrawing(int wanted) {
        for (int seed = 0; seed < 10000; ++seed) {
            // Seeding on each try makes this the first draw of the seed. The generator is left one
            // draw further on, so callers seed again before they check anything.
            Random::Instance().Seed(static_cast<std::uint64_t>(seed));
            if (Random::Instance().RangeInt(0, 101) == wanted) return seed;
        }
        return -1;
    }

    std::vector<std::string> lines;
    std::filesystem::path root;
};

TEST_F(StaticUtilsTest, Percentages) {
    EXPECT_EQ(StaticUtils::GetPersentUpValueInt(100.0f, 15.0f), 15);  // a hair below 15, rounded up
    EXPECT_EQ(StaticUtils::GetPersentDownValueInt(100.0f, 15.0f), 85);
    EXPECT_EQ(StaticUtils::GetPersentValue(10.0f, 33.0f), 4);
    // The rest is rounded up, not the share: 10 - 3.3 = 6.7 gives 7, while 10 minus the rounded
    // share of 4 would give 6.
    EXPECT_EQ(StaticUtils::GetPersentDownValueInt(10.0f, 33.0f), 7);
    EXPECT_EQ(StaticUtils::GetPersentValue(0.0f, 50.0f), 0);
    EXPECT_EQ(StaticUtils::GetPersentValue(250.0f, 100.0f), 250);
    EXPECT_NEAR(StaticUtils::GetPersentUpValueFloat(100.0f, 15.0f), 15.0f, 1e-5f);
    EXPECT_FLOAT_EQ(StaticUtils::GetPersentDownValueFloat(40.0f, 25.0f), 10.0f);  // the share, not the rest
    // Out of range input is held, never undefined.
    EXPECT_EQ(StaticUtils::GetPersentValue(1e30f, 100.0f), std::numeric_limits<int>::max());
    EXPECT_EQ(StaticUtils::GetPersentValue(std::numeric_limits<float>::quiet_NaN(), 10.0f), 0);
}

// 101 values can be drawn, so a chance of 0 still passes on a draw of 0, and 99 still fails on a
// draw of 100. The seeds for these edges are searched for, so the test does not depend on the
// generator's sequence.
TEST_F(StaticUtilsTest, RandomCheckDrawsZeroToHundredInclusive) {
    int zeroSeed = SeedDrawing(0);
    int oneSeed = SeedDrawing(1);
    int topSeed = SeedDrawing(100);
    ASSERT_GE(zeroSeed, 0);
    ASSERT_GE(oneSeed, 0);
    ASSERT_GE(topSeed, 0);

    Random::Instance().Seed(static_cast<std::uint64_t>(zeroSeed));
    EXPECT_TRUE(StaticUtils::RandomCheck(0.0f));
    Random::Instance().Seed(static_cast<std::uint64_t>(oneSeed));
    EXPECT_FALSE(StaticUtils::RandomCheck(0.0f));
    Random::Instance().Seed(static_cast<std::uint64_t>(topSeed));
    EXPECT_FALSE(StaticUtils::RandomCheck(99.0f));
    Random::Instance().Seed(static_cast<std::uint64_t>(topSeed));
    EXPECT_TRUE(StaticUtils::RandomCheck(100.0f));

    // One draw per check, passing exactly when the draw is at most the percentage.
    Random::Instance().Seed(7);
    std::vector<int> draws;
    for (int i = 0; i < 200; ++i) draws.push_back(Random::Instance().RangeInt(0, 101));
    // The same seed replays the recorded draws, so check i meets draws[i]; a check that drew twice
    // or not at all would shift the rest.
    Random::Instance().Seed(7);
    for (int i = 0; i < 200; ++i) EXPECT_EQ(StaticUtils::RandomCheck(50.0f), draws[i] <= 50) << i;
    // Seeding also restarts the count, or the 200 recorded draws would be in it too.
    EXPECT_EQ(Random::Instance().DrawCount(), 200u);
}

TEST_F(StaticUtilsTest, CheckInAreaIncludesBothEnds) {
    EXPECT_TRUE(StaticUtils::CheckInArea(1.0f, 3.0f, 1.0f));
    EXPECT_TRUE(StaticUtils::CheckInArea(1.0f, 3.0f, 3.0f));
    EXPECT_FALSE(StaticUtils::CheckInArea(1.0f, 3.0f, 3.0001f));
    // Swapped ends are not put in order, so nothing lies between 3 and 1.
    EXPECT_FALSE(StaticUtils::CheckInArea(3.0f, 1.0f, 2.0f));
}

TEST_F(StaticUtilsTest, TimerStr) {
    struct Case {
        float seconds;
        const char* text;
    };
    // Hours appear from 3600 seconds on: 3725 is 1 hour, 2 minutes and 5 seconds. Whole days are
    // dropped, so 90000 seconds, or 25 hours, shows as 1 hour. 59.9996 becomes 60000 ms and so a
    // full minute, while the half second of 61.5 is cut off.
    const Case cases[] = {
        {59.0f, "00 : 59"},
        {0.0f, "00 : 00"},
        {61.5f, "01 : 01"},
        {300.0f, "05 : 00"},
        {3599.0f, "59 : 59"},
        {3600.0f, "1 : 00 : 00"},
        {3725.0f, "1 : 02 : 05"},
        {90000.0f, "1 : 00 : 00"},
        {86399.0f, "23 : 59 : 59"},
        {59.9996f, "01 : 00"},  // rounded to whole milliseconds first
        {std::numeric_limits<float>::quiet_NaN(), "00 : 00"},
    };
    for (const Case& c : cases) EXPECT_EQ(StaticUtils::TimerStr(c.seconds), c.text) << c.seconds;
    EXPECT_EQ(StaticUtils::timerFormat, "{0:D2} : {1:D2}");
    EXPECT_EQ(StaticUtils::timerFormatH, "{0} : {1:D2} : {2:D2}");
}

TEST_F(StaticUtilsTest, PressAndReleaseRestoreTheScale) {
    engine::Node& button = engine::SceneManager::Instance().Current().CreateNode("Button");
    button.SetLocalScale({0.5f, 1.0f, 2.0f});
    // The amount is added to the scale, not multiplied: 0.5 becomes 0.58, where a factor of 1.08
    // would give 0.54. A release takes the amount off again, so it must match its press.
    StaticUtils::ButtonSizeChange(button, 0.08f, true);
    EXPECT_FLOAT_EQ(button.LocalScale().x, 0.58f);
    EXPECT_FLOAT_EQ(button.LocalScale().z, 2.08f);
    StaticUtils::ButtonSizeChange(button, 0.08f, false);
    EXPECT_FLOAT_EQ(button.LocalScale().x, 0.5f);
    EXPECT_FLOAT_EQ(button.LocalScale().y, 1.0f);
    EXPECT_FLOAT_EQ(button.LocalScale().z, 2.0f);
}

TEST_F(StaticUtilsTest, SpriteCacheHoldsOneSheet) {
    MakeResources();
    WriteSheet("First",
               R"({"sprites": [{"name": "far", "size": [20, 6]}, {"name": "ground", "size": [20, 2]}]})");
    WriteSheet("Second", R"({"sprites": [{"name": "PEASANT", "size": [1, 1]}]})");

    StaticUtils::SetMultipleSprite("MultipleSprite/First");
    std::shared_ptr<const engine::Sprite> far = StaticUtils::GetMultipleSprite("far");
    ASSERT_NE(far, nullptr);
    EXPECT_EQ(StaticUtils::dicMultipleSprite.size(), 2u);

    StaticUtils::SetMultipleSprite("MultipleSprite/Second");
    EXPECT_EQ(StaticUtils::GetMultipleSprite("far"), nullptr);
    // One line in total: the miss was logged and the earlier hit was not. The assertion also
    // guards lines[0].
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("'far'"), std::string::npos);
    EXPECT_NE(StaticUtils::GetMultipleSprite("PEASANT"), nullptr);
    EXPECT_EQ(far->name, "far");  // a sprite handed out lives on after its sheet is dropped

    StaticUtils::ResetMultipleSprite();
    EXPECT_EQ(StaticUtils::GetMultipleSprite("PEASANT"), nullptr);

    // A missing sheet is a resource error and leaves the cache empty.
    StaticUtils::SetMultipleSprite("MultipleSprite/First");
    // First was loaded just before, so the empty cache shows that the old sprites are dropped even
    // when the new sheet fails.
    EXPECT_THROW(StaticUtils::SetMultipleSprite("MultipleSprite/Missing"), engine::ResourceError);
    EXPECT_TRUE(StaticUtils::dicMultipleSprite.empty());
}

TEST_F(StaticUtilsTest, CommonStringBuilder) {
    StaticUtils::ResetCommonStringBuilder();
    StaticUtils::SetCommonStringBuilderFormat("Battle/Unit/{0}", "PEASANT");
    EXPECT_EQ(StaticUtils::commonStringBuilder, "Battle/Unit/PEASANT");
    StaticUtils::ResetCommonStringBuilder();
    StaticUtils::SetCommonStringBuilderFormat("Battle/Bg/Bg_{0}", 5);
    // Appends to what is there, so a path can be built in steps and a new one needs a reset first.
    StaticUtils::SetCommonStringBuilderFormat("/{0}", eUnitName::ARCHER);
    EXPECT_EQ(StaticUtils::commonStringBuilder, "Battle/Bg/Bg_5/ARCHER");
    EXPECT_GE(StaticUtils::commonStringBuilder.capacity(), 32u);
}

TEST_F(StaticUtilsTest, ScreenShape) {
    struct Case {
        int width, height;
        float canvasHeight;
        float scaler, effect;
        eResolutionType type;
    };
    // The shape is width over height. From 1.6 up the scaler is 0.8 and the effect scale is 640
    // over the canvas height, as in 640 / 800 = 0.8. In the narrower cases the scaler is 0 and the
    // effect scale is 0.625 divided by height over width, so 1024x768 gives 0.625 / 0.75 and the
    // canvas height plays no part. The type is still 4_3 at 1.6 and already 18_9 at exactly 2.085.
    const Case cases[] = {
        {1024, 640, 640.0f, 0.8f, 1.0f, eResolutionType::Resolution4_3},
        {1600, 1000, 800.0f, 0.8f, 0.8f, eResolutionType::Resolution4_3},  // exactly 1.6
        {2340, 1080, 720.0f, 0.8f, 640.0f / 720.0f, eResolutionType::Resolution18_9},
        {2085, 1000, 640.0f, 0.8f, 1.0f, eResolutionType::Resolution18_9},  // exactly 2.085
        {1024, 768, 640.0f, 0.0f, 0.625f / 0.75f, eResolutionType::Resolution4_3},
        {1000, 1000, 500.0f, 0.0f, 0.625f, eResolutionType::Resolution4_3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        Screen::Instance().SetSize(c.width, c.height);
        Screen::Instance().SetCanvasHeight(c.canvasHeight);
        EXPECT_FLOAT_EQ(StaticUtils::CanvasScaler(), c.scaler);
        EXPECT_FLOAT_EQ(StaticUtils::UIEffectScale(), c.effect);
        EXPECT_EQ(StaticUtils::ResolutionType(), c.type);
    }
}

TEST_F(StaticUtilsTest, DebugLogColor) {
    StaticUtils::DebugLogColor("Battle start", "yellow");
    StaticUtils::DebugLogColor("plain");
    // Without a colour the text is logged bare. Comparing the whole list also proves that nothing
    // else was logged.
    EXPECT_EQ(lines, (std::vector<std::string>{"<color=yellow>Battle start</color>", "plain"}));
}

TEST_F(StaticUtilsTest, Tints) {
    EXPECT_EQ(StaticUtils::colorReset, engine::Color(1.0f, 1.0f, 1.0f, 1.0f));
    EXPECT_EQ(StaticUtils::colorBlack, engine::Color(0.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(StaticUtils::colorUnitHit, engine::Color(1.0f, 0.0f, 0.0f, 1.0f));
    // From here on the tints are bytes over 255, each pinned by a single channel.
    EXPECT_FLOAT_EQ(StaticUtils::colorSnowStorm.b, 178.0f / 255.0f);
    EXPECT_FLOAT_EQ(StaticUtils::colorContamination.g, 68.0f / 255.0f);
    EXPECT_FLOAT_EQ(StaticUtils::colorLightning.r, 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(StaticUtils::colorUnitPoison.g, 229.0f / 255.0f);
    EXPECT_FLOAT_EQ(StaticUtils::colorUnitSlow.r, 169.0f / 255.0f);
}

}  // namespace
