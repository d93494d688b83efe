#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// Numbers as the player reads them, the same on every platform and in every locale: "." is the decimal
// point, "," the thousands separator, and no C locale is consulted.
//
// A float is first reduced to 7 significant digits and a double to 15 (integers keep every digit); every
// format then works on those digits. That is why 1.005f with "#.##" reads "1.01": its 7 digits are
// 1.005000, which rounds up, although the stored binary value lies a hair below 1.005.
//
// Format strings:
// - ""  or "G" / "G<n>": the general form: at most 7 (float), 15 (double) or n significant digits, no
//   trailing zeros, scientific ("1.234568E+07", "1E-05") when the decimal exponent reaches the digit count or
//   is -5 or less.
// - "D<n>": integers with at least n digits ("D2": 7 -> "07"). A fractional number ignores "D" and takes
//   the general form.
// - "F<n>" / "N<n>": exactly n decimals (default 2), "N" with thousands separators ("N1": 1234.56 ->
//   "1,234.6"). Letters may be lower case.
// - anything else is a custom pattern: "0" (a digit, padded with 0), "#" (a digit only when significant),
//   "." (decimal point), "," (thousands grouping between digit placeholders; directly before the point or
//   at the end of the digits it divides by 1000), "%" (times 100), quotes and "\" for literal text, ";"
//   between sections for positive;negative;zero. Other characters are copied. So "#,0" groups and rounds
//   to a whole number, and "#,#.##" shows 0 as "" and 0.5 as ".5". Exponent notation ("E+0") is not
//   supported: its letters are copied as text.
// Rounding to the shown digits is half away from zero (2.5 with "#,0" -> "3", -2.5 -> "-3"). A value that
// rounds to zero never shows a minus sign. NaN reads "NaN" and infinities "Infinity" / "-Infinity".
class NumberFormat {
  public:
    NumberFormat() = delete;

    static std::string General(float value);
    static std::string General(double value);
    static std::string General(std::int64_t value);

    static std::string Apply(float value, std::string_view format);
    static std::string Apply(double value, std::string_view format);
    static std::string Apply(std::int64_t value, std::string_view format);
    static std::string Apply(std::uint64_t value, std::string_view format);
};
