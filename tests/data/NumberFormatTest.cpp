/*
 * Checks the text that NumberFormat makes from a number and a format string. Two parameterized
 * fixtures, one for float and one for 64-bit integer input, hold a single comparison each, and the
 * suites instantiated below feed them rows of value, format and expected text. The plain tests at
 * the end cover double and unsigned input, which the row types cannot carry, and the non-finite
 * values. The width of the value decides how many digits are kept, so a case has to reach
 * NumberFormat in its own type.
 */
#include "data/NumberFormat.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

// The value has to stay a float. One third expects 0.3333333 here, while the same fraction as a
// double expects fifteen digits further down.
struct FloatCase {
    // Rounding is expected to follow the short decimal form, not the exact binary value. 1.005f is
    // stored as about 1.004999995, yet "#,#.##" must give 1.01, and 0.005f, stored slightly below
    // 0.005, must give 0.01 with "F2".
    float value;
    const char* format;
    const char* expected;
};

// Integers need rows of their own because some formats treat them differently: "D2" pads the
// integer 7 to 07 but leaves the float 7.5 as it is. The 64-bit width is needed for rows such as
// 123456789012.
struct IntCase {
    std::int64_t value;
    const char* format;
    const char* expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// FloatCase; otherwise a failing row is shown as raw bytes. The stream keeps its default six
// digits, so 1234567 is labelled 1.23457e+06 in the report.
void PrintTo(const FloatCase& c, std::ostream* os) {
    *os << c.value << " with \"" << c.format << "\"";
}
void PrintTo(const IntCase& c, std::ostream* os) {
    *os << c.value << " with \"" << c.format << "\"";
}

// TestWithParam fixes one parameter type, hence a fixture per row type. A suite has to be
// instantiated with the fixture whose row type it lists.
class NumberFormatFloatTest : public ::testing::TestWithParam<FloatCase> {};
class NumberFormatIntTest : public ::testing::TestWithParam<IntCase> {};

TEST_P(NumberFormatFloatTest, FormatsAsThePlayerReadsIt) {
    const FloatCase& c = GetParam();
    // Digits past the seventh must come out as zeros: 1e20f is really 100000002004087734272, but
    // with "#,0" it is expected as 1 followed by twenty zeros.
    EXPECT_EQ(NumberFormat::Apply(c.value, c.format), c.expected);
}

TEST_P(NumberFormatIntTest, FormatsAsThePlayerReadsIt) {
    const IntCase& c = GetParam();
    EXPECT_EQ(NumberFormat::Apply(c.value, c.format), c.expected);
}

// The general form: seven significant digits at most, no trailing zeros, scientific only far out.
INSTANTIATE_TEST_SUITE_P(
    General, NumberFormatFloatTest,
    ::testing::Values(FloatCase{1.5f, "", "1.5"}, FloatCase{2.0f, "", "2"}, FloatCase{0.1f, "", "0.1"},
                      FloatCase{1234567.0f, "", "1234567"}, FloatCase{12345678.0f, "", "1.234568E+07"},
                      FloatCase{10000000.0f, "", "1E+07"}, FloatCase{0.0001f, "", "0.0001"},
                      FloatCase{0.00001f, "", "1E-05"}, FloatCase{-2.5f, "", "-2.5"},
                      FloatCase{0.0f, "", "0"}, FloatCase{-0.0f, "", "0"},
                      FloatCase{3.14159265f, "", "3.141593"}, FloatCase{1.0f / 3.0f, "", "0.3333333"},
                      FloatCase{100.0f, "", "100"}, FloatCase{0.3f, "G", "0.3"},
                      FloatCase{123.456f, "G4", "123.5"}, FloatCase{123.456f, "G2", "1.2E+02"},
                      FloatCase{7.5f, "D2", "7.5"}));

// "#,0": grouping, whole numbers, halves away from zero; a value rounding to 0 has no sign.
INSTANTIATE_TEST_SUITE_P(Grouped, NumberFormatFloatTest,
                         ::testing::Values(FloatCase{0.0f, "#,0", "0"}, FloatCase{999.0f, "#,0", "999"},
                                           FloatCase{1000.0f, "#,0", "1,000"},
                                           FloatCase{1234567.0f, "#,0", "1,234,567"},
                                           FloatCase{-1234567.0f, "#,0", "-1,234,567"},
                                           FloatCase{2.5f, "#,0", "3"}, FloatCase{-2.5f, "#,0", "-3"},
                                           FloatCase{1234.4f, "#,0", "1,234"}, FloatCase{0.4f, "#,0", "0"},
                                           FloatCase{-0.4f, "#,0", "0"}, FloatCase{999.5f, "#,0", "1,000"},
                                           FloatCase{1e20f, "#,0", "100,000,000,000,000,000,000"}));

// "#,#.##": no digit is forced, so 0 is empty and 0.5 loses its leading zero.
INSTANTIATE_TEST_SUITE_P(
    OptionalDigits, NumberFormatFloatTest,
    ::testing::Values(FloatCase{0.0f, "#,#.##", ""}, FloatCase{0.5f, "#,#.##", ".5"},
                      FloatCase{12.0f, "#,#.##", "12"}, FloatCase{1234.5f, "#,#.##", "1,234.5"},
                      FloatCase{1234.567f, "#,#.##", "1,234.57"}, FloatCase{0.125f, "#,#.##", ".13"},
                      FloatCase{1.005f, "#,#.##", "1.01"}, FloatCase{0.004f, "#,#.##", ""},
                      FloatCase{-0.001f, "#,#.##", ""}, FloatCase{-1.5f, "#,#.##", "-1.5"},
                      FloatCase{0.996f, "#,#.##", "1"}));

// Fixed decimals, padding, sections, percent, scaling and literal text.
INSTANTIATE_TEST_SUITE_P(
    Patterns, NumberFormatFloatTest,
    ::testing::Values(FloatCase{1.5f, "F2", "1.50"}, FloatCase{0.005f, "F2", "0.01"},
                      FloatCase{-0.001f, "F2", "0.00"}, FloatCase{2.0f, "f", "2.00"},
                      FloatCase{12.345f, "N1", "12.3"}, FloatCase{1234.56f, "N1", "1,234.6"},
                      FloatCase{0.5f, "N0", "1"}, FloatCase{1.5f, "0.00", "1.50"},
                      FloatCase{1.5f, "000.00", "001.50"}, FloatCase{0.25f, "0%", "25%"},
                      FloatCase{5.0f, "#;(#);zero", "5"}, FloatCase{-5.0f, "#;(#);zero", "(5)"},
                      FloatCase{0.0f, "#;(#);zero", "zero"}, FloatCase{0.2f, "#;(#);zero", "zero"},
                      FloatCase{5.0f, "'x'0", "x5"}, FloatCase{5.0f, "\\#0", "#5"},
                      FloatCase{5.0f, "0 sec", "5 sec"}));

// Padding counts digits and not the sign, so -5 with "D2" becomes -05. A comma after the last
// digit place divides by 1000: 1234567 becomes 1234.567 and "#,0," rounds it to 1,235.
// Placeholders fill from the right, which is how 5551234567 falls into "(###) ###-####" as (555)
// 123-4567. With "#,#" no digit is forced, so 0 gives an empty text.
INSTANTIATE_TEST_SUITE_P(
    Integers, NumberFormatIntTest,
    ::testing::Values(IntCase{0, "", "0"}, IntCase{-42, "", "-42"}, IntCase{1200, "", "1200"},
                      IntCase{123456789012, "", "123456789012"}, IntCase{7, "D2", "07"},
                      IntCase{12, "D2", "12"}, IntCase{123, "D2", "123"}, IntCase{-5, "D2", "-05"},
                      IntCase{0, "D2", "00"}, IntCase{5, "00", "05"}, IntCase{59, "00", "59"},
                      IntCase{1234567, "#,0", "1,234,567"}, IntCase{0, "#,#", ""},
                      IntCase{1234567, "n0", "1,234,567"}, IntCase{2, "F2", "2.00"},
                      IntCase{12345, "G3", "1.23E+04"}, IntCase{1234567, "#,0,", "1,235"},
                      IntCase{1234, "0", "1234"}, IntCase{5551234567, "(###) ###-####", "(555) 123-4567"}));

TEST(NumberFormatTest, DoublesKeepFifteenDigits) {
    EXPECT_EQ(NumberFormat::General(0.1), "0.1");
    EXPECT_EQ(NumberFormat::General(1.0 / 3.0), "0.333333333333333");
    // Twelve digits fit within fifteen, so no exponent appears, whereas a float already switches
    // to one at eight digits.
    EXPECT_EQ(NumberFormat::General(123456789012.0), "123456789012");
    // A tie goes away from zero for doubles as well; rounding to even would give 2.
    EXPECT_EQ(NumberFormat::Apply(2.5, "#,0"), "3");
}

TEST(NumberFormatTest, ExtremeIntegersKeepEveryDigit) {
    // The magnitude of this value is one more than the largest int64, so negating it in the same
    // type to print the digits would overflow.
    EXPECT_EQ(NumberFormat::General(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
    // Going through a double would lose the last digits: the nearest double is
    // 18446744073709551616, one too high.
    EXPECT_EQ(NumberFormat::Apply(std::numeric_limits<std::uint64_t>::max(), "#,0"),
              "18,446,744,073,709,551,615");
}

TEST(NumberFormatTest, NonFiniteValuesReadAsWords) {
    EXPECT_EQ(NumberFormat::General(std::numeric_limits<float>::quiet_NaN()), "NaN");
    // Infinity takes precedence over the pattern, so neither grouping here nor the two decimals of
    // "F2" below leave a trace; the minus sign does stay.
    EXPECT_EQ(NumberFormat::Apply(std::numeric_limits<float>::infinity(), "#,0"), "Infinity");
    EXPECT_EQ(NumberFormat::Apply(-std::numeric_limits<double>::infinity(), "F2"), "-Infinity");
}

}  // namespace
