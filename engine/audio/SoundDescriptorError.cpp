/*
 * Builds the error text as sound "path" (file): key: reason, leaving out the file or the key when
 * it is empty.
 */
#include "engine/audio/SoundDescriptorError.h"

#include <utility>

namespace engine {
namespace {

std::string Compose(const std::string& resourcePath, const std::filesystem::path& filePath,
                    const std::string& key, const std::string& reason) {
    std::string text = "sound \"" + resourcePath + "\"";
    if (!filePath.empty()) text += " (" + filePath.string() + ")";
    if (!key.empty()) text += ": " + key;
    return text + ": " + reason;
}

}  // namespace

// The base class is initialised before key_, so Compose reads the key before it is moved away.
SoundDescriptorError::SoundDescriptorError(std::string resourcePath, std::filesystem::path filePath,
                                           std::string key, const std::string& reason)
    : ResourceError(resourcePath, filePath, Compose(resourcePath, filePath, key, reason)),
      key_(std::move(key)) {}

}  // namespace engine
