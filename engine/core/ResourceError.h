#pragma once
#include <filesystem>
#include <stdexcept>
#include <string>

namespace engine {

// A resource that is missing, unreadable, malformed or addressed outside the resource root. The message
// names the resource path and, where one was found, the file.
class ResourceError : public std::runtime_error {
  public:
    ResourceError(std::string resourcePath, std::filesystem::path filePath, const std::string& message);

    // The path the game asked for, e.g. "JsonData/UnitTableData".
    const std::string& Path() const { return path_; }
    // The file it maps to; empty when the path was rejected before mapping.
    const std::filesystem::path& FilePath() const { return filePath_; }

  private:
    std::string path_;
    std::filesystem::path filePath_;
};

}  // namespace engine
