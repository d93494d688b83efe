#pragma once
#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace engine {

// Colours written as text in resources and in text markup: "#RRGGBB" or "#RRGGBBAA", hexadecimal
// digits in either case.
class HexColor {
  public:
    HexColor() = delete;

    // False, leaving `out` untouched, for any other text.
    static bool Parse(std::string_view text, Color& out);
    // "#RRGGBBAA", each channel rounded to the nearest byte.
    static std::string ToText(Color color);
};

}  // namespace engine
