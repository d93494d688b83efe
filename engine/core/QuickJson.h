#pragma once
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

namespace engine {

// Reads plain JSON several times faster than nlohmann's reader, to exactly the value that reader gives
// (member order, number kinds: unsigned, signed and floating, the same doubles). Anything it cannot
// prove well-formed and ordinary (a fault, a byte order mark, a repeated member name, a number out of
// range, nesting deeper than 256) gives nothing, and the caller reads the text with nlohmann's reader,
// which then either gives the value or reports the fault where it is. A battle reads about a hundred
// resource files before its first frame, and their reading was most of the simulator's start-up.
std::optional<nlohmann::ordered_json> QuickParseJson(std::string_view text);

}  // namespace engine
