#pragma once
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/core/ResourceError.h"

namespace engine {

// Loads shipped resources by the paths the game code uses, without extension: "JsonData/UnitTableData"
// is <resource root>/JsonData/UnitTableData.json. The root comes from AppPaths at every call, so a
// --resources option set after start-up takes effect.
class Resources {
  public:
    static Resources& Instance();

    // Throws ResourceError for a path that could leave the root: empty, absolute, or with a ".." part.
    std::filesystem::path FullPath(std::string_view resPath, std::string_view ext = ".json") const;
    // False for a missing file or a folder; a path outside the root throws, as above.
    bool Exists(std::string_view resPath, std::string_view ext = ".json") const;
    // The file's bytes as they are. Throws ResourceError when it is missing or cannot be read.
    std::string ReadText(std::string_view resPath, std::string_view ext = ".json") const;
    // ReadText of a path FullPath already gave; `resPath` names it in messages.
    static std::string ReadFile(std::string_view resPath, const std::filesystem::path& file);
    // Object member order is kept as written. Malformed text throws ResourceError with line and column.
    nlohmann::ordered_json LoadJson(std::string_view resPath) const;

    // Parses text that came from `resPath`; shared with callers that read JSON from elsewhere.
    static nlohmann::ordered_json ParseJson(std::string_view text, std::string_view resPath,
                                            const std::filesystem::path& filePath = {});
    // 1-based line and column of the byte at 1-based position `bytePosition` (as parse errors report it).
    struct TextPosition {
        std::size_t line = 1;
        std::size_t column = 1;
    };
    static TextPosition PositionOf(std::string_view text, std::size_t bytePosition);
};

}  // namespace engine
