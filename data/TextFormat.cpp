/*
 * Fills numbered placeholders in display texts and inspects texts for the placeholders they hold.
 * Walk cuts a text from left to right into literals, placeholders and stray braces and hands each
 * piece to a callback. Format, HighestPlaceholder and UsesPlaceholder differ only in those
 * callbacks, so a text is checked by the same grammar that fills it. Format appends the pieces to
 * its result and lets Arg::Render turn the chosen argument into text.
 */
#include "data/TextFormat.h"

#include <algorithm>
#include <optional>

#include "data/NumberFormat.h"
#include "engine/core/Log.h"

namespace {

struct Placeholder {
    int index = 0;
    int width = 0;
    bool leftAligned = false;
    std::string_view format;
    std::size_t end = 0;  // just past the closing brace
};

void SkipBlanks(std::string_view f, std::size_t& i) {
    while (i < f.size() && f[i] == ' ') ++i;
}

// A number of at most six digits: more is no index or width a text can mean.
std::optional<int> ReadNumber(std::string_view f, std::size_t& i) {
    const std::size_t start = i;
    int value = 0;
    while (i < f.size() && f[i] >= '0' && f[i] <= '9' && i - start < 6) value = value * 10 + (f[i++] - '0');
    // Rejects an empty run and a seventh digit, so the value is at most 999999 and cannot overflow
    // an int. "1234567" stops after six digits, sees the 7 and yields nothing.
    if (i == start || (i < f.size() && f[i] >= '0' && f[i] <= '9')) return std::nullopt;
    return value;
}

// "{index[,width][:format]}" starting at the opening brace; nothing when it is not well formed.
std::optional<Placeholder> ParsePlaceholder(std::string_view f, std::size_t open) {
    Placeholder p;
    std::size_t i = open + 1;
    SkipBlanks(f, i);
    const std::optional<int> index = ReadNumber(f, i);
    if (!index) return std::nullopt;
    p.index = *index;
    SkipBlanks(f, i);
    if (i < f.size() && f[i] == ',') {
        ++i;
        SkipBlanks(f, i);
        if (i < f.size() && f[i] == '-') {
            p.leftAligned = true;
            ++i;
        }
        const std::optional<int> width = ReadNumber(f, i);
        if (!width) return std::nullopt;
        p.width = *width;
        SkipBlanks(f, i);
    }
    if (i < f.size() && f[i] == ':') {
        // The format runs to the next brace of either kind, so "{1:#,0}" gives "#,0", while an
        // opening brace inside it makes the check below fail.
        const std::size_t start = ++i;
        while (i < f.size() && f[i] != '}' && f[i] != '{') ++i;
        p.format = f.substr(start, i - start);
    }
    if (i >= f.size() || f[i] != '}') return std::nullopt;
    p.end = i + 1;
    return p;
}

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), so padding goes by code
// points: a three-byte Hangul syllable counts as one.
std::size_t CodePoints(std::string_view text) {
    std::size_t count = 0;
    for (unsigned char c : text)
        if ((c & 0xC0u) != 0x80u) ++count;
    return count;
}

// Walks the text: `literal` receives plain text, `item` each well-formed placeholder with its source
// text, `broken` each brace that belongs to no placeholder.
template <class Literal, class Item, class Broken>
void Walk(std::string_view f, Literal literal, Item item, Broken broken) {
    std::size_t i = 0;
    while (i < f.size()) {
        const char c = f[i];
        // Doubled braces are tested before placeholders, so "{{0}}" comes out as "{0}" and takes
        // no argument.
        if ((c == '{' || c == '}') && i + 1 < f.size() && f[i + 1] == c) {
            literal(f.substr(i, 1));
            i += 2;
        } else if (c == '{') {
            if (const std::optional<Placeholder> p = ParsePlaceholder(f, i)) {
                item(*p, f.substr(i, p->end - i));
                i = p->end;
            } else {
                // Only the brace is consumed and the text after it is read afresh: "{x}" becomes
                // broken, literal "x", broken, which Format joins back to "{x}".
                broken(f.substr(i, 1));
                ++i;
            }
        } else if (c == '}') {
            broken(f.substr(i, 1));
            ++i;
        } else {
            std::size_t next = i;
            while (next < f.size() && f[next] != '{' && f[next] != '}') ++next;
            literal(f.substr(i, next - i));
            i = next;
        }
    }
}

}  // namespace

std::string TextFormat::Arg::Render(std::string_view format) const {
    switch (m_Kind) {
        case Kind::Signed:
            return NumberFormat::Apply(m_nSigned, format);
        case Kind::Unsigned:
            return NumberFormat::Apply(m_nUnsigned, format);
        case Kind::Float:
            return NumberFormat::Apply(m_fFloat, format);
        case Kind::Double:
            return NumberFormat::Apply(m_dDouble, format);
        case Kind::Text:
            break;
    }
    return std::string(m_sText);
}

std::string TextFormat::Format(std::string_view format, std::span<const Arg> args) {
    std::string out;
    out.reserve(format.size() + 16);
    Walk(
        format, [&](std::string_view text) { out += text; },
        [&](const Placeholder& p, std::string_view source) {
            // An index with no argument keeps the whole placeholder as written, width and format
            // included.
            if (p.index < 0 || static_cast<std::size_t>(p.index) >= args.size()) {
                engine::Log::Debug("TextFormat: no value for " + std::string(source) + " in \"" +
                                   std::string(format) + "\"");
                out += source;
                return;
            }
            const std::string value = args[static_cast<std::size_t>(p.index)].Render(p.format);
            const std::size_t length = CodePoints(value);
            // The comparison comes first because the subtraction is unsigned and would wrap for a
            // value longer than the width. With "{0,5}" and 42 the pad is 5 - 2 = 3; a longer
            // value is not cut.
            const std::size_t pad = static_cast<std::size_t>(p.width) > length ? p.width - length : 0;
            if (!p.leftAligned) out.append(pad, ' ');
            out += value;
            if (p.leftAligned) out.append(pad, ' ');
        },
        [&](std::string_view brace) { out += brace; });
    return out;
}

int TextFormat::HighestPlaceholder(std::string_view format, bool* malformed) {
    // -1 lies below every index, so a text without placeholders returns it unchanged.
    int highest = -1;
    bool broken = false;
    Walk(
        format, [](std::string_view) {},
        [&](const Placeholder& p, std::string_view) { highest = std::max(highest, p.index); },
        [&](std::string_view) { broken = true; });
    if (malformed) *malformed = broken;
    return highest;
}

bool TextFormat::UsesPlaceholder(std::string_view format, int index) {
    bool found = false;
    Walk(
        format, [](std::string_view) {},
        [&](const Placeholder& p, std::string_view) { found |= p.index == index; }, [](std::string_view) {});
    return found;
}
