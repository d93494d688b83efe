/*
 * Builds the exception, keeping the message in the runtime_error base and both paths as members.
 */
#include "engine/core/ResourceError.h"

#include <utility>

namespace engine {

ResourceError::ResourceError(std::string resourcePath, std::filesystem::path filePath,
                             const std::string& message)
    : std::runtime_error(message), path_(std::move(resourcePath)), filePath_(std::move(filePath)) {}

}  // namespace engine
