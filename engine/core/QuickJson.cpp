/*
 * Turns JSON text into a value by recursive descent, with one cursor moving forward over the
 * caller's bytes and no separate token stage. Value looks at the next byte and hands over to the
 * reader for that kind; objects and arrays call Value again for their contents, passing the depth
 * down. Strings and numbers are checked and converted as they are read. A false from any reader
 * travels straight up to QuickParseJson, which drops the half-built value and returns nullopt, so
 * readers need not restore the cursor or the output when they fail.
 */
#include "engine/core/QuickJson.h"

#include <charconv>
#include <cstdint>
#include <string>
#include <system_error>

namespace engine {
namespace {

using Json = nlohmann::ordered_json;

// Bounds the recursion, and with it the stack used by hostile or broken nesting. The top value
// starts at depth 0 and each container adds one, so 256 nested arrays are read and the 257th
// opening bracket is refused.
constexpr int kMaxDepth = 256;

// Just the four characters JSON allows between tokens; std::isspace would also take vertical tab
// and form feed.
bool IsSpace(char c) {
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// A recursive reader over the text; every method returns false at the first thing it does not take,
// and the whole read is then abandoned.
class Reader {
  public:
    // Keeps pointers into `text` without copying it, so the text must outlive the reader. It need
    // not end in a zero byte: reads are bounded by end_.
    explicit Reader(std::string_view text) : p_(text.data()), end_(text.data() + text.size()) {}

    // Takes exactly one value with optional space around it. Empty text fails in Value, and "1 2"
    // fails here because the cursor stops before the 2.
    bool Document(Json& out) {
        SkipSpace();
        if (!Value(out, 0)) return false;
        SkipSpace();
        return p_ == end_;
    }

  private:
    // The next unread byte; it never passes end_, which is one past the last.
    const char* p_;
    const char* end_;

    void SkipSpace() {
        while (p_ < end_ && IsSpace(*p_)) ++p_;
    }

    // Expects space to be skipped already and chooses by the first byte without consuming it.
    // Bytes that start no value, such as a stray ']', fall to Number, which refuses them.
    bool Value(Json& out, int depth) {
        if (p_ == end_) return false;
        switch (*p_) {
            case '{':
                return Object(out, depth + 1);
            case '[':
                return Array(out, depth + 1);
            case '"': {
                std::string text;
                if (!String(text)) return false;
                out = std::move(text);
                return true;
            }
            case 't':
                return Literal("true", out, Json(true));
            case 'f':
                return Literal("false", out, Json(false));
            case 'n':
                return Literal("null", out, Json(nullptr));
            default:
                return Number(out);
        }
    }

    // The length test comes first so that the comparison stays inside the text. What follows the
    // word is left to the caller: "truex" yields true here, then fails at the x.
    bool Literal(std::string_view word, Json& out, Json value) {
        if (static_cast<std::size_t>(end_ - p_) < word.size() || std::string_view(p_, word.size()) != word)
            return false;
        p_ += word.size();
        out = std::move(value);
        return true;
    }

    bool Object(Json& out, int depth) {
        if (depth > kMaxDepth) return false;
        ++p_;
        out = Json::object();
        // Direct access to the underlying container; get_ref throws unless `out` already holds an
        // object, hence the assignment before it.
        auto& members = out.get_ref<Json::object_t&>();
        SkipSpace();
        // The empty object is settled before the loop, so the loop can demand a name after every
        // comma and {"a":1,} is refused.
        if (p_ < end_ && *p_ == '}') {
            ++p_;
            return true;
        }
        for (;;) {
            SkipSpace();
            if (p_ == end_ || *p_ != '"') return false;
            std::string key;
            if (!String(key)) return false;
            SkipSpace();
            if (p_ == end_ || *p_ != ':') return false;
            ++p_;
            SkipSpace();
            Json value;
            if (!Value(value, depth)) return false;
            // nlohmann's reader keeps a repeated name's place and its last value; rare enough to leave.
            if (!members.emplace(std::move(key), std::move(value)).second) return false;
            SkipSpace();
            if (p_ == end_) return false;
            if (*p_ == ',') {
                ++p_;
                continue;
            }
            if (*p_ != '}') return false;
            ++p_;
            return true;
        }
    }

    bool Array(Json& out, int depth) {
        if (depth > kMaxDepth) return false;
        ++p_;
        out = Json::array();
        auto& items = out.get_ref<Json::array_t&>();
        SkipSpace();
        if (p_ < end_ && *p_ == ']') {
            ++p_;
            return true;
        }
        for (;;) {
            SkipSpace();
            // The element is added as null and then read in place, which saves a move. The
            // reference stays good because nested reads add to their own containers, not to this
            // one. In [1,] the new element meets ']' and the read fails.
            items.emplace_back();
            if (!Value(items.back(), depth)) return false;
            SkipSpace();
            if (p_ == end_) return false;
            if (*p_ == ',') {
                ++p_;
                continue;
            }
            if (*p_ != ']') return false;
            ++p_;
            return true;
        }
    }

    // Four hexadecimal digits at p_.
    bool Hex4(std::uint32_t& out) {
        if (end_ - p_ < 4) return false;
        out = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = *p_++;
            std::uint32_t digit = 0;
            if (c >= '0' && c <= '9')
                digit = static_cast<std::uint32_t>(c - '0');
            else if (c >= 'a' && c <= 'f')
                digit = static_cast<std::uint32_t>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                digit = static_cast<std::uint32_t>(c - 'A' + 10);
            else
                return false;
            // Most significant digit first: "00e9" goes 0, 0, 14, then 14 * 16 + 9 = 233.
            out = out * 16 + digit;
        }
        return true;
    }

    // Expects a code up to 0x10FFFF that is no surrogate, which Escape ensures. For example 0xE9
    // becomes the two bytes C3 A9, and 0x1F600 becomes F0 9F 98 80.
    static void AppendUtf8(std::string& out, std::uint32_t code) {
        if (code < 0x80) {
            out.push_back(static_cast<char>(code));
        } else if (code < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (code >> 6)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        } else if (code < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (code >> 12)));
            out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (code >> 18)));
            out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        }
    }

    // One escape after its backslash.
    bool Escape(std::string& out) {
        if (p_ == end_) return false;
        const char c = *p_++;
        switch (c) {
            case '"':
            case '\\':
            case '/':
                out.push_back(c);
                return true;
            case 'b':
                out.push_back('\b');
                return true;
            case 'f':
                out.push_back('\f');
                return true;
            case 'n':
                out.push_back('\n');
                return true;
            case 'r':
                out.push_back('\r');
                return true;
            case 't':
                out.push_back('\t');
                return true;
            case 'u':
                break;
            default:
                return false;
        }
        std::uint32_t code = 0;
        if (!Hex4(code)) return false;
        // A low surrogate with no high one before it stands for no character.
        if (code >= 0xDC00 && code <= 0xDFFF) return false;
        if (code >= 0xD800 && code <= 0xDBFF) {
            // A high surrogate is followed by its low one.
            std::uint32_t low = 0;
            if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u') return false;
            p_ += 2;
            if (!Hex4(low) || low < 0xDC00 || low > 0xDFFF) return false;
            // Each half carries ten bits: D83D and DE00 give 0x10000 + (0x3D << 10) + 0x200 =
            // 0x1F600.
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
        }
        AppendUtf8(out, code);
        return true;
    }

    // One UTF-8 sequence of two or more bytes starting at p_, as RFC 3629 allows it (no overlong forms,
    // no surrogates, nothing past U+10FFFF); copied to `out`.
    bool Utf8(std::string& out) {
        const auto lead = static_cast<unsigned char>(*p_);
        int more = 0;
        // The range allowed for the second byte, narrowed below for four lead bytes: after E0 or
        // F0 a smaller one would be overlong, after ED a larger one would be a surrogate, and
        // after F4 a larger one would pass U+10FFFF.
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            more = 1;
        } else if (lead == 0xE0) {
            more = 2;
            low = 0xA0;
        } else if ((lead >= 0xE1 && lead <= 0xEC) || lead == 0xEE || lead == 0xEF) {
            more = 2;
        } else if (lead == 0xED) {
            more = 2;
            high = 0x9F;
        } else if (lead == 0xF0) {
            more = 3;
            low = 0x90;
        } else if (lead >= 0xF1 && lead <= 0xF3) {
            more = 3;
        } else if (lead == 0xF4) {
            more = 3;
            high = 0x8F;
        } else {
            return false;
        }
        // The bytes left include the lead, so a sequence needing two more must have at least
        // three.
        if (end_ - p_ <= more) return false;
        for (int i = 1; i <= more; ++i) {
            const auto byte = static_cast<unsigned char>(p_[i]);
            if (byte < low || byte > high) return false;
            // Later bytes may be anything from 80 to BF; the narrowed range applies to the second
            // alone.
            low = 0x80;
            high = 0xBF;
        }
        out.append(p_, static_cast<std::size_t>(more + 1));
        p_ += more + 1;
        return true;
    }

    // A string at its opening quote.
    bool String(std::string& out) {
        ++p_;
        // Most strings are plain text: taken in one piece.
        const char* start = p_;
        while (p_ < end_) {
            const auto c = static_cast<unsigned char>(*p_);
            if (c == '"') {
                out.assign(start, p_);
                ++p_;
                return true;
            }
            // Stops at the first byte that needs decoding, checking or refusing.
            if (c == '\\' || c < 0x20 || c >= 0x80) break;
            ++p_;
        }
        // Keeps the plain part already scanned; the loop below carries on from the same place, one
        // character or sequence at a time.
        out.assign(start, p_);
        while (p_ < end_) {
            const auto c = static_cast<unsigned char>(*p_);
            if (c == '"') {
                ++p_;
                return true;
            }
            // Raw control characters, line breaks and zero bytes included, must be escaped in
            // JSON.
            if (c < 0x20) return false;
            if (c == '\\') {
                ++p_;
                if (!Escape(out)) return false;
            } else if (c >= 0x80) {
                if (!Utf8(out)) return false;
            } else {
                out.push_back(static_cast<char>(c));
                ++p_;
            }
        }
        // The text ended before the closing quote.
        return false;
    }

    // -? (0 | [1-9][0-9]*) (. [0-9]+)? ([eE] [+-]? [0-9]+)?, typed as nlohmann's reader types it: a
    // whole number is unsigned, or signed when negative, and floating when it does not fit.
    bool Number(Json& out) {
        const char* start = p_;
        const char* q = p_;
        const bool negative = q < end_ && *q == '-';
        if (negative) ++q;
        if (q == end_ || !IsDigit(*q)) return false;
        // Nothing may follow a leading zero as a further digit: "012" is read as 0, and the caller
        // then fails at the 1.
        if (*q == '0') {
            ++q;
        } else {
            while (q < end_ && IsDigit(*q)) ++q;
        }
        bool whole = true;
        if (q < end_ && *q == '.') {
            whole = false;
            ++q;
            if (q == end_ || !IsDigit(*q)) return false;
            while (q < end_ && IsDigit(*q)) ++q;
        }
        if (q < end_ && (*q == 'e' || *q == 'E')) {
            whole = false;
            ++q;
            if (q < end_ && (*q == '+' || *q == '-')) ++q;
            if (q == end_ || !IsDigit(*q)) return false;
            while (q < end_ && IsDigit(*q)) ++q;
        }
        p_ = q;
        // Whole numbers stay exact when they fit 64 bits: 18446744073709551615 is kept as
        // unsigned, while one more fails the conversion and falls through to the double below.
        if (whole) {
            if (negative) {
                std::int64_t value = 0;
                const auto [at, error] = std::from_chars(start, q, value);
                if (error == std::errc() && at == q) {
                    out = Json(static_cast<Json::number_integer_t>(value));
                    return true;
                }
            } else {
                std::uint64_t value = 0;
                const auto [at, error] = std::from_chars(start, q, value);
                if (error == std::errc() && at == q) {
                    out = Json(static_cast<Json::number_unsigned_t>(value));
                    return true;
                }
            }
        }
        // A fraction, an exponent or a whole number too large: a double, correctly rounded as strtod
        // rounds it. Out of range (either way) is left to nlohmann's reader and its message.
        double value = 0.0;
        const auto [at, error] = std::from_chars(start, q, value);
        if (error != std::errc() || at != q) return false;
        out = Json(static_cast<Json::number_float_t>(value));
        return true;
    }
};

}  // namespace

// The text "null" gives an optional holding a JSON null, which is not the same as nullopt; callers
// must test the optional and not the value.
std::optional<nlohmann::ordered_json> QuickParseJson(std::string_view text) {
    Json value;
    Reader reader(text);
    if (!reader.Document(value)) return std::nullopt;
    return value;
}

}  // namespace engine
