/*
 * Turns integers and floating values into text under a format that is either a letter G, D, F or N
 * with up to two digits, or a custom pattern of placeholders. A finite value first becomes a
 * Decimal, which holds its sign, its decimal digits and a scale; rounding and layout then work on
 * those digits and never return to the binary value. Apply supplies the digit limits or the
 * magnitude, and ApplyFloating or ApplyInteger parses the format and picks the formatter. The
 * decimal point and group separator are fixed as '.' and ','.
 */
#include "data/NumberFormat.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <optional>

namespace {

// Significant digits kept unless G asks for more. They hide binary noise: 0.1f widened to double
// is about 0.10000000149, and seven digits bring it back to 0.1.
constexpr int kFloatDigits = 7;
constexpr int kDoubleDigits = 15;
// Upper limits for an explicit G precision; nine and seventeen digits are enough to tell any two
// floats or doubles apart.
constexpr int kFloatMaxDigits = 9;
constexpr int kDoubleMaxDigits = 17;
constexpr int kDefaultDecimals = 2;

// value = 0.d1d2d3... x 10^scale. The digits hold no leading or trailing zeros and are empty for zero;
// zero is never negative.
struct Decimal {
    bool negative = false;
    std::string digits;
    // 123.45 is "12345" with scale 3, and 0.0012 is "12" with scale -2.
    int scale = 0;
};

// Dropping trailing zeros leaves the value alone because scale counts from the front: 1200 is "12"
// with scale 4. Clearing the sign keeps a negative value that rounds to zero from printing as
// "-0".
void Normalise(Decimal& n) {
    while (!n.digits.empty() && n.digits.back() == '0') n.digits.pop_back();
    if (n.digits.empty()) {
        n.scale = 0;
        n.negative = false;
    }
}

Decimal FromInteger(bool negative, std::uint64_t magnitude) {
    Decimal n;
    if (magnitude == 0) return n;
    // The largest 64-bit value has 20 digits, so the conversion cannot run out of room.
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude);
    n.digits.assign(buffer, result.ptr);
    // Must be taken before Normalise strips zeros, since it counts the integer digits of the whole
    // number.
    n.scale = static_cast<int>(n.digits.size());
    n.negative = negative;
    Normalise(n);
    return n;
}

// `value` must be finite. The binary value is rounded once, to `significant` digits; every later rounding
// works on those digits.
Decimal FromFloating(double value, int significant) {
    Decimal n;
    // Negative zero compares equal to 0.0 and leaves here too, without a sign.
    if (value == 0.0) return n;
    char buffer[64];
    // The precision counts digits after the point, hence one less than the significant digits.
    // 1234.5 with seven digits gives "1.234500e+03".
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                      std::chars_format::scientific, significant - 1);
    const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
    const std::size_t e = text.find('e');
    for (char c : text.substr(0, e))
        if (c != '.') n.digits += c;
    std::string_view exponentText = text.substr(e + 1);
    const bool negativeExponent = exponentText.front() == '-';
    // from_chars does not accept a plus sign, so the sign is removed by hand and applied
    // afterwards.
    if (exponentText.front() == '+' || exponentText.front() == '-') exponentText.remove_prefix(1);
    int exponent = 0;
    std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent);
    // One more than the exponent, because the first digit moves behind the point: 1.2345 x 10^3 is
    // 0.12345 x 10^4.
    n.scale = (negativeExponent ? -exponent : exponent) + 1;
    n.negative = value < 0.0;
    Normalise(n);
    return n;
}

// Keeps the first `keep` digits, rounding half away from zero; a negative `keep` leaves zero.
void RoundAt(Decimal& n, int keep) {
    const int length = static_cast<int>(n.digits.size());
    int i = std::clamp(keep, 0, length);
    // The comparison with keep rules out rounding when keep was negative or reached past the
    // digits. With keep 0 the first digit still decides, so 0.6 can become 1.
    if (i == keep && i < length && n.digits[static_cast<std::size_t>(i)] >= '5') {
        while (i > 0 && n.digits[static_cast<std::size_t>(i - 1)] == '9') --i;
        if (i > 0) {
            // Nines passed on the way left would turn into zeros, so cutting them off is enough:
            // "1996" kept to three digits becomes "2" with the same scale, which is 2000.
            ++n.digits[static_cast<std::size_t>(i - 1)];
        } else {
            // The carry ran past the first digit, so the number gains a place: 9.96 kept to two
            // digits becomes "1" with scale 2, which is 10.
            ++n.scale;
            n.digits[0] = '1';
            i = 1;
        }
    }
    n.digits.resize(static_cast<std::size_t>(i));
    Normalise(n);
}

// The digit at position `index` counted from the first digit of 0.d1d2..., '0' outside the digits.
char DigitAt(const Decimal& n, int index) {
    // Gives back the zeros that Normalise removed, and those between the point and the first
    // digit. 0.05 has scale -1, so its two decimals are read at index -1 and 0, giving '0' and
    // '5'.
    return index >= 0 && index < static_cast<int>(n.digits.size()) ? n.digits[static_cast<std::size_t>(index)]
                                                                   : '0';
}

// The exponent has at least two digits, as in E+05 or E-123.
void AppendExponent(std::string& out, int exponent) {
    out += 'E';
    out += exponent < 0 ? '-' : '+';
    const std::string digits = std::to_string(exponent < 0 ? -exponent : exponent);
    if (digits.size() < 2) out += '0';
    out += digits;
}

std::string FormatGeneral(Decimal n, int significant) {
    // Rounding comes before the scale is read because a carry can raise it: 999.6 to three digits
    // becomes 1000 with scale 4, which then prints as 1E+03.
    RoundAt(n, significant);
    std::string out;
    if (n.negative) out += '-';
    int digPos = n.scale;
    // Scale -3 is the smallest written out in full: 0.0001 stays as it is, while 0.00001 becomes
    // 1E-05. At the upper end, 12345678 with seven digits becomes 1.234568E+07.
    const bool scientific = digPos > significant || digPos < -3;
    if (scientific) digPos = 1;
    int next = 0;
    if (digPos > 0) {
        for (; next < digPos; ++next) out += DigitAt(n, next);
    } else {
        out += '0';
    }
    const int length = static_cast<int>(n.digits.size());
    if (next < length || digPos < 0) {
        out += '.';
        for (int zeros = digPos; zeros < 0; ++zeros) out += '0';
        for (; next < length; ++next) out += DigitAt(n, next);
    }
    if (scientific) AppendExponent(out, n.scale - 1);
    return out;
}

std::string FormatFixed(Decimal n, int decimals, bool grouped) {
    // Scale plus decimals is the count of digits up to the last decimal shown. 1234.567 with two
    // decimals keeps six digits, giving 1234.57, or 1,234.57 when grouped. A count below zero
    // leaves plain zero.
    RoundAt(n, n.scale + decimals);
    std::string out;
    if (n.negative) out += '-';
    if (n.scale > 0) {
        for (int i = 0; i < n.scale; ++i) {
            out += DigitAt(n, i);
            // Integer digits still to come; a comma goes in when they form whole groups of three,
            // and not after the last digit.
            const int remaining = n.scale - 1 - i;
            if (grouped && remaining > 0 && remaining % 3 == 0) out += ',';
        }
    } else {
        out += '0';
    }
    if (decimals > 0) {
        out += '.';
        for (int j = 0; j < decimals; ++j) out += DigitAt(n, n.scale + j);
    }
    return out;
}

std::string FormatInteger(const Decimal& n, int minDigits) {
    std::string digits;
    for (int i = 0; i < n.scale; ++i) digits += DigitAt(n, i);
    // Zero has scale 0, so the loop added nothing.
    if (digits.empty()) digits = "0";
    // Padding counts digits and not the sign, so -7 with three digits is "-007". A precision of -1
    // pads nothing.
    if (static_cast<int>(digits.size()) < minDigits)
        digits.insert(0, static_cast<std::size_t>(minDigits) - digits.size(), '0');
    return n.negative ? "-" + digits : digits;
}

// Start of section `wanted` (0 positive, 1 negative, 2 zero) of a custom pattern, or 0 when the pattern
// has no such section or it is empty: then the first section serves.
std::size_t FindSection(std::string_view f, int wanted) {
    if (wanted == 0) return 0;
    int section = 0;
    for (std::size_t i = 0; i < f.size(); ++i) {
        const char c = f[i];
        // A semicolon in quotes or after a backslash is text and must not count. ScanSection and
        // FormatCustom skip these the same way, so all three agree on where a section ends.
        if (c == '\'' || c == '"') {
            ++i;
            while (i < f.size() && f[i] != c) ++i;
        } else if (c == '\\') {
            ++i;
        } else if (c == ';' && ++section == wanted) {
            return i + 1 < f.size() && f[i + 1] != ';' ? i + 1 : 0;
        }
    }
    return 0;
}

// What a section asks for, gathered before any digit is written. "#,##0.00" gives digitCount 6,
// decimalPos 4, firstZero 3, lastZero 6 and grouped.
struct PatternShape {
    int digitCount = 0;       // digit placeholders
    int decimalPos = -1;      // placeholders before the decimal point
    int firstZero = INT_MAX;  // placeholders before the first '0'
    int lastZero = 0;         // placeholders up to and including the last '0'
    // Placeholders before the latest run of commas, -1 while there is none; thousandCount is the
    // length of that run.
    int thousandPos = -1;
    int thousandCount = 0;
    bool grouped = false;
    int scaleAdjust = 0;  // powers of ten from '%' and from dividing commas
};

PatternShape ScanSection(std::string_view f, std::size_t start) {
    PatternShape s;
    for (std::size_t i = start; i < f.size() && f[i] != ';'; ++i) {
        const char c = f[i];
        switch (c) {
            case '#':
                ++s.digitCount;
                break;
            case '0':
                if (s.firstZero == INT_MAX) s.firstZero = s.digitCount;
                ++s.digitCount;
                s.lastZero = s.digitCount;
                break;
            case '.':
                if (s.decimalPos < 0) s.decimalPos = s.digitCount;
                break;
            case ',':
                // Commas in a row right before the decimal point divide; any other comma among the
                // integer placeholders switches grouping on.
                if (s.digitCount > 0 && s.decimalPos < 0) {
                    if (s.thousandPos >= 0) {
                        if (s.thousandPos == s.digitCount) {
                            ++s.thousandCount;
                            break;
                        }
                        // A comma at a new place shows that the earlier one stood between
                        // placeholders. The new run may still end at the point, so "#,##0," both
                        // groups and divides by a thousand.
                        s.grouped = true;
                    }
                    s.thousandPos = s.digitCount;
                    s.thousandCount = 1;
                }
                break;
            case '%':
                // Moves the scale by two places, so 0.25 under "0%" shows as 25%.
                s.scaleAdjust += 2;
                break;
            case '\'':
            case '"':
                ++i;
                while (i < f.size() && f[i] != c) ++i;
                break;
            case '\\':
                ++i;
                break;
            default:
                break;
        }
    }
    // Without a point, all placeholders belong to the integer part. This must be settled before
    // the comma test below: "0,," then has its commas at the end and divides by a million.
    if (s.decimalPos < 0) s.decimalPos = s.digitCount;
    if (s.thousandPos >= 0) {
        if (s.thousandPos == s.decimalPos)
            s.scaleAdjust -= s.thousandCount * 3;
        else
            s.grouped = true;
    }
    return s;
}

std::string FormatCustom(Decimal n, std::string_view f) {
    std::size_t section = FindSection(f, n.digits.empty() ? 2 : n.negative ? 1 : 0);
    PatternShape s;
    while (true) {
        s = ScanSection(f, section);
        // Zero keeps its scale of 0, so percent signs and dividing commas do not touch it.
        if (!n.digits.empty()) {
            n.scale += s.scaleAdjust;
            RoundAt(n, n.scale + s.digitCount - s.decimalPos);
            if (n.digits.empty()) {
                // Rounded away to zero: the zero section, when there is one, shows it.
                const std::size_t zeroSection = FindSection(f, 2);
                if (zeroSection != section) {
                    section = zeroSection;
                    // The new section has its own shape, so it is scanned again. The digits are
                    // empty by now, so the second pass neither scales nor rounds and the loop
                    // ends. -0.001 under "0.0;(0.0)" goes back to the first section and prints
                    // 0.0.
                    continue;
                }
            }
        }
        break;
    }

    // From here: integer positions that must show a digit, and the decimal positions up to the last '0'.
    const int firstDigit = s.firstZero < s.decimalPos ? s.decimalPos - s.firstZero : 0;
    const int lastDigit = s.lastZero > s.decimalPos ? s.decimalPos - s.lastZero : 0;
    // Position of the next placeholder, counted down: 1 is the units digit, 0 the first decimal.
    // It starts at the longer of the number's integer part and the pattern's.
    int digPos = std::max(n.scale, s.decimalPos);
    // Above zero, integer digits that have no placeholder; below zero, placeholders that come
    // before the number's first digit. 7 under "000" gives -2, so two zeros precede the 7.
    int adjust = n.scale - s.decimalPos;
    const int length = static_cast<int>(n.digits.size());
    int next = 0;
    bool decimalWritten = false;

    std::string out;
    // A negative section supplies its own sign.
    if (n.negative && section == 0) out += '-';
    // Reads digPos as the position of the digit being written, so callers lower it only
    // afterwards. 1234 under "#,##0" writes '1' at position 4 and then a comma, as three digits
    // remain.
    auto writeDigit = [&](char digit) {
        out += digit;
        if (s.grouped && digPos > 1 && (digPos - 1) % 3 == 0) out += ',';
    };

    for (std::size_t i = section; i < f.size() && f[i] != ';'; ++i) {
        const char c = f[i];
        // Integer digits beyond the pattern's placeholders all come out at the first placeholder.
        if (adjust > 0 && (c == '#' || c == '0' || c == '.')) {
            // 12345 under a single "0" writes 1234 here and leaves the 5 to the placeholder. The
            // point triggers this as well, because ".00" has no integer placeholder: 12.5 gives
            // 12.50.
            while (adjust > 0) {
                writeDigit(next < length ? n.digits[static_cast<std::size_t>(next++)] : '0');
                --digPos;
                --adjust;
            }
        }
        switch (c) {
            case '#':
            case '0': {
                // The null character stands for a placeholder that writes nothing.
                char digit = 0;
                if (adjust < 0) {
                    ++adjust;
                    // Behind the point digPos is never above firstDigit, so zeros before the first
                    // digit appear even for '#': 0.05 under "#.##" is ".05". Ahead of the point
                    // '#' adds nothing, so zero under "#" gives empty text.
                    if (digPos <= firstDigit) digit = '0';
                } else if (next < length) {
                    digit = n.digits[static_cast<std::size_t>(next++)];
                } else if (digPos > lastDigit) {
                    // The stored digits have run out. Integer positions lie above lastDigit, so
                    // the zeros stripped from 1200 return here; decimals get zeros only as far as
                    // the last '0' of the pattern.
                    digit = '0';
                }
                if (digit != 0) writeDigit(digit);
                // Falls even when nothing was written, since it follows the pattern and not the
                // output.
                --digPos;
                break;
            }
            case '.':
                if (digPos != 0 || decimalWritten) break;
                // The point is written only if a decimal will follow it, so 3 under "0.##" is "3"
                // and under "0.0#" is "3.0".
                if (lastDigit < 0 || (s.decimalPos < s.digitCount && next < length)) {
                    out += '.';
                    decimalWritten = true;
                }
                break;
            case '%':
                out += '%';
                break;
            case ',':
                break;
            case '\'':
            case '"':
                ++i;
                while (i < f.size() && f[i] != c) out += f[i++];
                break;
            case '\\':
                // A lone backslash at the end of the pattern writes nothing.
                if (i + 1 < f.size()) out += f[++i];
                break;
            default:
                out += c;
                break;
        }
    }
    return out;
}

struct StandardFormat {
    char kind = 'G';
    int precision = -1;  // -1: none given
};

// "G", "D2", "n0", ...: one of the supported letters and at most two digits. Anything else is a custom
// pattern.
std::optional<StandardFormat> ParseStandard(std::string_view f) {
    // An empty format means G without a precision.
    if (f.empty()) return StandardFormat{};
    // A letter and two digits at most, which keeps the precision at 99 or below.
    if (f.size() > 3) return std::nullopt;
    char kind = f[0];
    if (kind >= 'a' && kind <= 'z') kind = static_cast<char>(kind - 'a' + 'A');
    // Other letters are then plain text of a custom pattern: 5 under "X2" prints "X2".
    if (kind != 'G' && kind != 'D' && kind != 'F' && kind != 'N') return std::nullopt;
    StandardFormat standard{kind, -1};
    if (f.size() > 1) {
        int precision = 0;
        for (char c : f.substr(1)) {
            if (c < '0' || c > '9') return std::nullopt;
            precision = precision * 10 + (c - '0');
        }
        standard.precision = precision;
    }
    return standard;
}

std::string NonFinite(double value) {
    // Tested first because a comparison with NaN is false and would end in "Infinity".
    if (std::isnan(value)) return "NaN";
    return value < 0 ? "-Infinity" : "Infinity";
}

std::string ApplyFloating(double value, std::string_view format, int defaultDigits, int maxDigits) {
    // FromFloating needs a finite value, so the others leave here and the format has no effect on
    // them.
    if (!std::isfinite(value)) return NonFinite(value);
    const std::optional<StandardFormat> standard = ParseStandard(format);
    if (!standard) return FormatCustom(FromFloating(value, defaultDigits), format);
    switch (standard->kind) {
        case 'F':
        case 'N':
            // Digits past the default count are lost even in the integer part: the float 16777216
            // under "F0" prints 16777220.
            return FormatFixed(FromFloating(value, defaultDigits),
                               standard->precision < 0 ? kDefaultDecimals : standard->precision,
                               standard->kind == 'N');
        default: {
            // "G" and "D"; "D" has no meaning for a fraction, so it reads as the general form.
            const int significant = standard->kind == 'G' && standard->precision > 0
                                        ? std::min(standard->precision, maxDigits)
                                        : defaultDigits;
            // A short precision is still rounded from the default digits. The double 2.675 lies
            // slightly below that value; fifteen digits restore 2.675, and G3 then gives 2.68. A
            // longer one takes more digits from the binary value, so 0.1 under G17 shows
            // 0.10000000000000001.
            return FormatGeneral(FromFloating(value, std::max(significant, defaultDigits)), significant);
        }
    }
}

std::string ApplyInteger(bool negative, std::uint64_t magnitude, std::string_view format) {
    const Decimal n = FromInteger(negative, magnitude);
    const std::optional<StandardFormat> standard = ParseStandard(format);
    if (!standard) return FormatCustom(n, format);
    switch (standard->kind) {
        case 'D':
            return FormatInteger(n, standard->precision);
        case 'F':
        case 'N':
            return FormatFixed(n, standard->precision < 0 ? kDefaultDecimals : standard->precision,
                               standard->kind == 'N');
        default:
            // An integer has at most 20 digits here, so INT_MAX neither rounds it nor brings in an
            // exponent. With a precision it can: 12345 under G3 is 1.23E+04.
            return FormatGeneral(n, standard->precision > 0 ? standard->precision : INT_MAX);
    }
}

}  // namespace

std::string NumberFormat::General(float value) {
    return Apply(value, "");
}

std::string NumberFormat::General(double value) {
    return Apply(value, "");
}

std::string NumberFormat::General(std::int64_t value) {
    return Apply(value, "");
}

std::string NumberFormat::Apply(float value, std::string_view format) {
    // Widening to double is exact, so the digits are still those of the float; only the smaller
    // limits set it apart from the double overload.
    return ApplyFloating(static_cast<double>(value), format, kFloatDigits, kFloatMaxDigits);
}

std::string NumberFormat::Apply(double value, std::string_view format) {
    return ApplyFloating(value, format, kDoubleDigits, kDoubleMaxDigits);
}

std::string NumberFormat::Apply(std::int64_t value, std::string_view format) {
    // Negating the signed value would overflow for the lowest one, so the sign is split off and
    // the work done unsigned: -5 gives 5.
    const bool negative = value < 0;
    // Two's complement: the magnitude of the most negative value still fits the unsigned type.
    const std::uint64_t magnitude =
        negative ? ~static_cast<std::uint64_t>(value) + 1u : static_cast<std::uint64_t>(value);
    return ApplyInteger(negative, magnitude, format);
}

// A separate overload, so values above the signed range print in full and not as negative numbers.
std::string NumberFormat::Apply(std::uint64_t value, std::string_view format) {
    return ApplyInteger(false, value, format);
}
