// Feeds arbitrary bytes to the cloud backup's reader as if they were a saved game or a backup file given
// to the save tool. A restore reads whatever the store or the person hands over: it may be refused with
// a message, never crash, and whatever it accepts must be what a backup of that text writes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "services/CloudBlob.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view blob(reinterpret_cast<const char*>(data), size);
    std::string json;
    try {
        json = CloudBlob::Decode(blob);
    } catch (const CloudBlob::Error&) {
        // The record layer on its own too, so that its checks are reached without valid Base64.
        try {
            (void)CloudBlob::DeserializeString(std::vector<std::uint8_t>(data, data + size));
        } catch (const CloudBlob::Error&) {
        }
        return 0;
    }
    // What was read is text a backup writes back to a blob that reads the same.
    if (!CloudBlob::IsValidUtf8(json)) std::abort();
    if (CloudBlob::Decode(CloudBlob::Encode(json)) != json) std::abort();
    (void)nlohmann::ordered_json::parse(json, nullptr, false);
    return 0;
}
