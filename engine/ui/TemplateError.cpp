/*
 * Composes the message of a template error from whichever location parts are given, and keeps the
 * node path, component and key for callers.
 */
#include "engine/ui/TemplateError.h"

namespace engine {
namespace {

// An empty part is left out along with its punctuation, so with only a path and a problem the
// result is "path: problem".
std::string Compose(const std::string& resourcePath, const std::string& nodePath, const std::string& prefab,
                    const std::string& component, const std::string& key, const std::string& problem) {
    std::string message = resourcePath;
    if (!nodePath.empty()) message += ": node \"" + nodePath + "\"";
    if (!prefab.empty()) message += " (prefab " + prefab + ")";
    if (!component.empty()) message += ": component \"" + component + "\"";
    if (!key.empty()) message += ": key \"" + key + "\"";
    return message + ": " + problem;
}

}  // namespace

// The base is initialised before the members, so Compose reads the strings before they are moved
// from.
TemplateError::TemplateError(const std::string& resourcePath, const std::filesystem::path& filePath,
                             std::string nodePath, const std::string& prefab, std::string component,
                             std::string key, const std::string& problem)
    : ResourceError(resourcePath, filePath, Compose(resourcePath, nodePath, prefab, component, key, problem)),
      nodePath_(std::move(nodePath)),
      component_(std::move(component)),
      key_(std::move(key)) {}

}  // namespace engine
