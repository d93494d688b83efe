/*
 * Checks how TextFormat::Format fills numbered placeholders from an argument list, and what it
 * leaves alone when a placeholder cannot be filled. HighestPlaceholder and UsesPlaceholder read
 * the same brace syntax without any arguments, so a text can be examined before values for it
 * exist. Doubled braces must mean the same to all three.
 */
#include "data/TextFormat.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

TEST(TextFormatTest, FillsPlaceholdersWithTextsAndNumbers) {
    const std::string name = "Archer";
    EXPECT_EQ(TextFormat::Format("{0} LV {1}", {name, 12}), "Archer LV 12");
    EXPECT_EQ(TextFormat::Format("{1} then {0}, {1} again", {"a", "b"}), "b then a, b again");
    EXPECT_EQ(TextFormat::Format("{0}", {1.5f}), "1.5");
    // A float keeps at most seven significant digits, so 12345678 rounds to 1.234568 and takes the
    // exponent form.
    EXPECT_EQ(TextFormat::Format("{0}", {12345678.0f}), "1.234568E+07");
    EXPECT_EQ(TextFormat::Format("{0}", {std::uint64_t{18446744073709551615u}}), "18446744073709551615");
    EXPECT_EQ(TextFormat::Format("{0}", {true}), "True");
    EXPECT_EQ(TextFormat::Format("no placeholders", {}), "no placeholders");
}

TEST(TextFormatTest, AppliesNumberFormatsAndWidths) {
    EXPECT_EQ(TextFormat::Format("{0:D2} : {1:D2}", {4, 7}), "04 : 07");
    EXPECT_EQ(TextFormat::Format("{0} {1:#,0}", {"Score", 1234567}), "Score 1,234,567");
    // With no 0 in the format, no digit is compulsory: zero prints as nothing and 0.5 loses its
    // leading 0.
    EXPECT_EQ(TextFormat::Format("{1:#,#.##}|", {"x", 0.0f}), "|");
    EXPECT_EQ(TextFormat::Format("{0:#,#.##}", {0.5f}), ".5");
    EXPECT_EQ(TextFormat::Format("{0:00}:{1:00}:{2:00}", {23, 5, 9}), "23:05:09");
    // A positive width pads on the left, a negative one on the right.
    EXPECT_EQ(TextFormat::Format("[{0,5}][{1,-4}]", {42, "ab"}), "[   42][ab  ]");
    // Widths count characters, not bytes.
    EXPECT_EQ(TextFormat::Format("[{0,3}]", {"농부"}), "[ 농부]");
    // A text argument ignores a number format.
    EXPECT_EQ(TextFormat::Format("{0:#,0}", {"1234"}), "1234");
}

TEST(TextFormatTest, DoubledBracesAreLiteral) {
    EXPECT_EQ(TextFormat::Format("{{0}} is {0}", {5}), "{0} is 5");
    EXPECT_EQ(TextFormat::Format("}}{{", {}), "}{");
}

// A translator's mistake must show on screen, never stop the game.
TEST(TextFormatTest, UnfillablePlaceholdersStayAsWritten) {
    EXPECT_EQ(TextFormat::Format("{0} and {2}", {"a"}), "a and {2}");
    EXPECT_EQ(TextFormat::Format("{0} {1:#,0}", {}), "{0} {1:#,0}");
    EXPECT_EQ(TextFormat::Format("open { brace", {"a"}), "open { brace");
    EXPECT_EQ(TextFormat::Format("{x} {0", {"a"}), "{x} {0");
    EXPECT_EQ(TextFormat::Format("close } brace", {}), "close } brace");
    EXPECT_EQ(TextFormat::Format("{9999999}", {"a"}), "{9999999}");
    EXPECT_EQ(TextFormat::Format("{0,}", {"a"}), "{0,}");
}

TEST(TextFormatTest, ReportsThePlaceholdersATextUses) {
    // Starts true so that the first EXPECT_FALSE proves the call clears the flag.
    bool malformed = true;
    EXPECT_EQ(TextFormat::HighestPlaceholder("plain", &malformed), -1);
    EXPECT_FALSE(malformed);
    // The doubled {{5}} is literal, so the highest is 2.
    EXPECT_EQ(TextFormat::HighestPlaceholder("{0} {2:#,0} {{5}}", &malformed), 2);
    EXPECT_FALSE(malformed);
    EXPECT_EQ(TextFormat::HighestPlaceholder("{0} {1", &malformed), 0);
    EXPECT_TRUE(malformed);
    EXPECT_TRUE(TextFormat::UsesPlaceholder("a {1:D2}", 1));
    EXPECT_FALSE(TextFormat::UsesPlaceholder("a {{1}}", 1));
}

}  // namespace
