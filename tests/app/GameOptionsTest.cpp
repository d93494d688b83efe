/*
 * Checks how GameOptions::Parse turns a list of command line words into settings. A valid list
 * gives an options object; a bad one gives an empty result and leaves a message in `error`. The
 * first tests pin defaults, spelling and how options depend on each other, and a table of bad
 * lists at the end pins the exact messages. The file names are only words to the parser here: no
 * test creates the files.
 */
#include "app/GameOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Args = std::vector<std::string>;

// Empty strings and a frame count of 0 stand for "not asked for", which is why "--frames 0" can be
// refused as input further down.
TEST(GameOptionsTest, NoOptionsOpenTheWindowedPicker) {
    std::string error;
    const auto options = GameOptions::Parse({}, error);
    ASSERT_TRUE(options) << error;
    EXPECT_FALSE(options->fullscreen);
    EXPECT_EQ(options->width, 1024);
    EXPECT_EQ(options->height, 640);
    EXPECT_TRUE(options->testBattle.empty());
    EXPECT_TRUE(options->screenshot.empty());
    EXPECT_EQ(options->frames, 0);
}

// Passes every value away from its default, so an option that is read but not stored is noticed.
// The language also changes spelling, from "pt-BR" to "pt_br".
TEST(GameOptionsTest, ReadsEveryOption) {
    std::string error;
    const auto options =
        GameOptions::Parse({"--data-dir", "/tmp/d", "--fullscreen", "--size", "1920x1080", "--lang", "pt-BR",
                            "--test-battle", "s.json", "--screenshot", "out.png", "--frames", "12"},
                           error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->dataDir, "/tmp/d");
    EXPECT_TRUE(options->fullscreen);
    EXPECT_EQ(options->width, 1920);
    EXPECT_EQ(options->height, 1080);
    EXPECT_EQ(options->language, "pt_br");
    EXPECT_EQ(options->testBattle, "s.json");
    EXPECT_EQ(options->screenshot, "out.png");
    EXPECT_EQ(options->frames, 12);
}

// The count depends on the screenshot: without either option it stays 0, with only --screenshot it
// takes the default, and an explicit --frames 12 wins, as the test above shows.
TEST(GameOptionsTest, AScreenshotWithoutAFrameCountWaitsTheDefault) {
    std::string error;
    const auto options = GameOptions::Parse({"--screenshot", "a.png"}, error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->frames, GameOptions::kDefaultScreenshotFrames);
}

// The dependency runs one way: --headless is refused without a script, while a script alone is
// accepted.
TEST(GameOptionsTest, HeadlessNeedsAScript) {
    std::string error;
    auto options = GameOptions::Parse({"--headless", "--script", "s.txt"}, error);
    ASSERT_TRUE(options) << error;
    EXPECT_TRUE(options->headless);
    EXPECT_EQ(options->script, "s.txt");
    EXPECT_FALSE(GameOptions::Parse({"--headless"}, error));
    EXPECT_EQ(error, "--headless needs --script FILE");
    // A script without --headless drives the window.
    options = GameOptions::Parse({"--script", "s.txt"}, error);
    ASSERT_TRUE(options) << error;
    EXPECT_FALSE(options->headless);
}

// The results are dereferenced unchecked, so only valid lists belong here.
TEST(GameOptionsTest, TheRealGameUnlessThePickerOrATestBattleIsAsked) {
    std::string error;
    EXPECT_TRUE(GameOptions::Parse({}, error)->RealGame());
    EXPECT_FALSE(GameOptions::Parse({"--stage-picker"}, error)->RealGame());
    EXPECT_FALSE(GameOptions::Parse({"--test-battle", "s.json"}, error)->RealGame());
}

// Codes are put in lower case with an underscore as separator: "nl-BE" becomes "nl_be" and "DE"
// becomes "de".
TEST(GameOptionsTest, LanguageAndCountryAreAnyDeviceCodeInTheGamesSpelling) {
    std::string error;
    const auto options = GameOptions::Parse({"--lang", "nl-BE", "--country", "DE"}, error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->language, "nl_be");
    EXPECT_EQ(options->country, "de");
}

// One refused list and the full message it must produce.
struct BadCase {
    Args args;
    const char* error;
};

class GameOptionsBadTest : public ::testing::TestWithParam<BadCase> {};

// The whole message is compared, so rewording one in the parser means changing its row below.
TEST_P(GameOptionsBadTest, NamesTheOptionAndTheReason) {
    std::string error;
    EXPECT_FALSE(GameOptions::Parse(GetParam().args, error));
    EXPECT_EQ(error, GetParam().error);
}

// Rows that look alike separate different rules. "12ax640" is not a size at all, while "-800x600"
// reads as one and fails on the range, as does 100, below the minimum of 160. An empty value, as
// in --screenshot "", counts as a missing one.
INSTANTIATE_TEST_SUITE_P(
    Cases, GameOptionsBadTest,
    ::testing::Values(
        BadCase{{"--bogus"}, "unknown option \"--bogus\""}, BadCase{{"--size"}, "--size needs a value"},
        BadCase{{"--size", "1024"}, "--size \"1024\": expected WIDTHxHEIGHT, e.g. 1280x720"},
        BadCase{{"--size", "12ax640"}, "--size \"12ax640\": expected WIDTHxHEIGHT, e.g. 1280x720"},
        BadCase{{"--size", "100x640"}, "--size \"100x640\": each side must be from 160 to 16384"},
        BadCase{{"--size", "-800x600"}, "--size \"-800x600\": each side must be from 160 to 16384"},
        BadCase{{"--frames", "0"}, "--frames \"0\": expected a whole number of at least 1"},
        BadCase{{"--frames", "ten"}, "--frames \"ten\": expected a whole number of at least 1"},
        BadCase{{"--lang", "en US"}, "--lang \"en US\": expected a language code such as en, nl or pt_BR"},
        BadCase{{"--lang", "../en"}, "--lang \"../en\": expected a language code such as en, nl or pt_BR"},
        BadCase{{"--country", "d-e"}, "--country \"d-e\": expected a country code such as de or us"},
        BadCase{{"--stage-picker", "--test-battle", "s.json"},
                "--stage-picker and --test-battle exclude each other"},
        BadCase{{"--windowed", "--fullscreen"}, "--windowed and --fullscreen exclude each other"},
        BadCase{{"--test-battle"}, "--test-battle needs a value"},
        BadCase{{"--screenshot", ""}, "--screenshot needs a value"}));

}  // namespace
