/*
 * Keeps one shared list of layer names and turns a name into its position by linear search.
 * Lookups go through EnsureLoaded, which reads the resource at most once successfully and hands
 * the names to SetLayers. Calling SetLayers first marks the list as loaded, so the resource is
 * then not read.
 */
#include "engine/render/SortingLayers.h"

#include <algorithm>

#include "engine/core/ResourceError.h"
#include "engine/core/Resources.h"

namespace engine {

SortingLayers& SortingLayers::Instance() {
    static SortingLayers instance;
    return instance;
}

void SortingLayers::ResetForTests() {
    Instance().names_.clear();
    Instance().loaded_ = false;
}

void SortingLayers::EnsureLoaded() {
    if (loaded_) return;
    constexpr const char* kPath = "Settings/SortingLayers";
    const Resources& resources = Resources::Instance();
    std::vector<std::string> names;
    if (resources.Exists(kPath)) {
        auto json = resources.LoadJson(kPath);
        auto layers = json.is_object() ? json.find("layers") : json.end();
        // Nothing is stored before the checks pass, so after a throw loaded_ stays false and the
        // next lookup tries again.
        if (!json.is_object() || layers == json.end() || !layers->is_array())
            throw ResourceError(kPath, resources.FullPath(kPath),
                                std::string(kPath) + ": expected {\"layers\": [names]}");
        for (const auto& name : *layers) {
            if (!name.is_string() || name.get_ref<const std::string&>().empty())
                throw ResourceError(kPath, resources.FullPath(kPath),
                                    std::string(kPath) + ": every layer is a non-empty text");
            names.push_back(name.get<std::string>());
        }
    }
    SetLayers(std::move(names));
}

void SortingLayers::SetLayers(std::vector<std::string> names) {
    // Renderers start on layer 0, so that must be "Default" whatever the list says.
    std::erase(names, std::string(kDefault));
    // A list of "Back", "Default", "Front" becomes "Default", "Back", "Front", so "Back" has index
    // 1.
    names.insert(names.begin(), kDefault);
    names_ = std::move(names);
    loaded_ = true;
}

int SortingLayers::IndexOf(std::string_view name) {
    EnsureLoaded();
    // If a name is listed twice, its first position wins.
    auto it = std::find(names_.begin(), names_.end(), name);
    return it == names_.end() ? -1 : static_cast<int>(it - names_.begin());
}

const std::vector<std::string>& SortingLayers::Names() {
    EnsureLoaded();
    return names_;
}

}  // namespace engine
