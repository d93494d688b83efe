#pragma once
#include <map>
#include <string>

#include "engine/ui/TemplateLoader.h"

namespace engine {

// The engine's own template component kinds and their fields (docs/RESOURCES.md lists them all):
// "Rect", "Sprite", "SortingGroup", "Image", "Text", "Button", "Canvas", "CanvasScaler".
void RegisterBuiltinComponents(
    std::map<std::string, TemplateLoader::ComponentFactory, std::less<>>& factories);

}  // namespace engine
