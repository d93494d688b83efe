// The quick resource reader against nlohmann's: whatever bytes come in, the quick reader either gives
// nothing (nlohmann's reader then decides) or exactly nlohmann's value, and never takes a text nlohmann
// refuses. A disagreement stops the fuzzer with the input kept.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>

#include "engine/core/QuickJson.h"

namespace {

using Json = nlohmann::ordered_json;

// The same value down to the kind of every number, the bits of every double and the member order.
bool Same(const Json& a, const Json& b) {
    if (a.type() != b.type()) return false;
    if (a.is_object()) {
        if (a.size() != b.size()) return false;
        auto ib = b.items().begin();
        for (const auto& [key, value] : a.items()) {
            if (key != ib.key() || !Same(value, ib.value())) return false;
            ++ib;
        }
        return true;
    }
    if (a.is_array()) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (!Same(a[i], b[i])) return false;
        return true;
    }
    if (a.is_number_float()) {
        const double x = a.get<double>();
        const double y = b.get<double>();
        return std::memcmp(&x, &y, sizeof x) == 0;
    }
    return a == b;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<Json> quick = engine::QuickParseJson(text);
    if (!quick) return 0;
    Json reference;
    try {
        reference = Json::parse(text.begin(), text.end());
    } catch (const Json::exception&) {
        std::abort();  // taken a text nlohmann refuses
    }
    if (!Same(*quick, reference)) std::abort();
    return 0;
}
