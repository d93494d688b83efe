/*
 * Checks the conversion between colours and "#RRGGBB" or "#RRGGBBAA" texts, where six digits mean
 * full opacity.
 */
#include "engine/render/HexColor.h"

#include <gtest/gtest.h>

namespace {

using engine::Color;
using engine::HexColor;

TEST(HexColorTest, ParsesBothLengthsAndRejectsTheRest) {
    Color c;
    ASSERT_TRUE(HexColor::Parse("#FF8000", c));
    EXPECT_EQ(c, Color::FromBytes(255, 128, 0, 255));
    ASSERT_TRUE(HexColor::Parse("#ff800040", c));
    EXPECT_EQ(c, Color::FromBytes(255, 128, 0, 64));
    for (const char* bad : {"FF8000", "#FF800", "#FF80000", "#GG8000", "#FF8000400", ""}) {
        // Parse must leave its output alone on failure, so a caller can pass in a default colour
        // and keep it when the text is bad.
        Color untouched{0.1f, 0.2f, 0.3f, 0.4f};
        EXPECT_FALSE(HexColor::Parse(bad, untouched)) << bad;
        EXPECT_EQ(untouched, Color(0.1f, 0.2f, 0.3f, 0.4f)) << bad;
    }
    EXPECT_EQ(HexColor::ToText(Color::FromBytes(255, 128, 0, 64)), "#FF800040");
}

}  // namespace
