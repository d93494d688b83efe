/*
 * Converts between "#RRGGBB[AA]" text and float colours, going through whole bytes in both
 * directions.
 */
#include "engine/render/HexColor.h"

#include <cmath>
#include <cstdio>

namespace engine {
namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Clamping first keeps the result within 0 to 255, so "%02X" always prints two digits; 0.5 gives
// 127.5, which rounds to 128 ("80").
int Byte(float channel) {
    return static_cast<int>(std::lround(Clamp01(channel) * 255.0f));
}

}  // namespace

bool HexColor::Parse(std::string_view text, Color& out) {
    // The length test comes first, so empty text never reaches text[0] and each text[i + 1] below
    // exists.
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
    int bytes[4] = {0, 0, 0, 255};
    for (std::size_t i = 1, b = 0; i < text.size(); i += 2, ++b) {
        int hi = HexDigit(text[i]);
        int lo = HexDigit(text[i + 1]);
        if (hi < 0 || lo < 0) return false;
        bytes[b] = hi * 16 + lo;
    }
    // Seven-character text fills only three entries, leaving alpha at 255.
    out = Color::FromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
    return true;
}

std::string HexColor::ToText(Color color) {
    char buffer[10];
    std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X%02X", Byte(color.r), Byte(color.g), Byte(color.b),
                  Byte(color.a));
    return buffer;
}

}  // namespace engine
