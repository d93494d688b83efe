/*
 * Fills numbered placeholders such as "{0}" or "{0:D2}" in one pass from left to right. Each Arg
 * carries its plain text alongside its number, so a bare placeholder only copies text and a spec
 * formats the number anew. Format is a wrapper that starts from an empty string; AppendFormat does
 * the work. Bad patterns never throw: the faulty piece stays visible in the output and one debug
 * line reports the call.
 */
#include "shell/ui/StringFormat.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "engine/core/Log.h"

namespace {

// Shortest text that reads back as the same value, as the game's number texts are shown.
template <class F>
std::string Shortest(F value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// Accepts one to three decimal digits, without sign or spaces, so the result is at most 999 and
// cannot overflow. On failure out may hold a partial value.
bool ParseCount(std::string_view digits, std::size_t& out) {
    if (digits.empty() || digits.size() > 3) return false;
    out = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return false;
        out = out * 10 + static_cast<std::size_t>(c - '0');
    }
    return true;
}

}  // namespace

// The text is made from the float itself: 0.1f reads "0.1", whereas its widened double would show
// the float's rounding error.
StringFormat::Arg::Arg(float value) : kind_(Kind::Number), number_(value), text_(Shortest(value)) {}

StringFormat::Arg::Arg(double value) : kind_(Kind::Number), number_(value), text_(Shortest(value)) {}

std::string StringFormat::Format(std::string_view format, std::initializer_list<Arg> args) {
    std::string out;
    AppendFormat(out, format, std::span<const Arg>(args.begin(), args.size()));
    return out;
}

// Text already in out is kept. The format must not view into out, because appending can move its
// buffer.
void StringFormat::AppendFormat(std::string& out, std::string_view format, std::span<const Arg> args) {
    bool faulty = false;
    std::size_t i = 0;
    while (i < format.size()) {
        char c = format[i];
        if (c == '}') {
            if (i + 1 < format.size() && format[i + 1] == '}')
                ++i;
            else
                faulty = true;
            out += '}';
            ++i;
            continue;
        }
        if (c != '{') {
            out += c;
            ++i;
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '{') {
            out += '{';
            i += 2;
            continue;
        }
        std::size_t close = format.find('}', i);
        // Without a closing brace the rest is copied as it stands and the scan ends.
        if (close == std::string_view::npos) {
            faulty = true;
            out.append(format.substr(i));
            break;
        }
        std::string_view body = format.substr(i + 1, close - i - 1);
        std::string_view spec;
        if (std::size_t colon = body.find(':'); colon != std::string_view::npos) {
            spec = body.substr(colon + 1);
            body = body.substr(0, colon);
        }
        std::size_t index = 0;
        std::size_t digits = 0;
        bool filled = false;
        if (ParseCount(body, index) && index < args.size()) {
            const Arg& arg = args[index];
            if (spec.empty()) {
                out += arg.text_;
                filled = true;
            } else if ((spec[0] == 'D' || spec[0] == 'd') && arg.kind_ == Arg::Kind::Integer &&
                       (spec.size() == 1 || ParseCount(spec.substr(1), digits))) {
                // Negating in unsigned arithmetic also covers the lowest long long, whose positive
                // counterpart does not fit the signed type.
                unsigned long long magnitude = arg.integer_ < 0
                                                   ? 0ull - static_cast<unsigned long long>(arg.integer_)
                                                   : static_cast<unsigned long long>(arg.integer_);
                std::string number = std::to_string(magnitude);
                if (arg.integer_ < 0) out += '-';
                // The sign is not counted in the width: with D2, 5 gives "05" and -5 gives "-05".
                if (number.size() < digits) out.append(digits - number.size(), '0');
                out += number;
                filled = true;
            } else if ((spec[0] == 'F' || spec[0] == 'f') && arg.kind_ != Arg::Kind::Text &&
                       (spec.size() == 1 || ParseCount(spec.substr(1), digits))) {
                if (spec.size() == 1) digits = 2;
                // At 99 decimals the largest double needs 309 digits, a point and a sign, which
                // fits the 512-byte buffer.
                if (digits > 99) digits = 99;
                char buffer[512];
                std::snprintf(buffer, sizeof buffer, "%.*f", static_cast<int>(digits), arg.number_);
                out += buffer;
                filled = true;
            }
        }
        if (!filled) {
            faulty = true;
            // An index out of range or a spec that doesn't suit the argument's kind leaves the
            // whole placeholder, braces included.
            out.append(format.substr(i, close - i + 1));
        }
        i = close + 1;
    }
    if (faulty)
        engine::Log::Debug("StringFormat: cannot fill every placeholder of \"" + std::string(format) + "\"");
}
