#pragma once
#include <filesystem>
#include <string>

#include "engine/core/ResourceError.h"

namespace engine {

// A sound descriptor that cannot be rendered: the message names the resource, its file and the key
// ("layers[1].env.attack"), then the reason.
class SoundDescriptorError : public ResourceError {
  public:
    SoundDescriptorError(std::string resourcePath, std::filesystem::path filePath, std::string key,
                         const std::string& reason);

    const std::string& Key() const { return key_; }

  private:
    std::string key_;
};

}  // namespace engine
