#pragma once
#include <nlohmann/json.hpp>

namespace engine {

class Node;
class Component;

// The node tree as JSON, for the scripted game and tests that inspect what a screen shows:
//   {"name": "Panel", "path": "Canvas/Panel", "position": [x, y, z],
//    "components": [{"type": "Text", "text": "OK", ...}, ...], "children": [...]}
// Only active nodes are listed. Interface nodes give their rectangle in window pixels ("screenRect",
// [x, y, width, height], lower left origin), the point a tap on them uses.
class NodeDump {
  public:
    NodeDump() = delete;

    static nlohmann::ordered_json DumpNode(const Node& node);
    static nlohmann::ordered_json DumpComponent(const Component& component);
    // {"scenes": [{"name": "DontDestroyOnLoad", "nodes": [...]}, {"name": <current>, "nodes": [...]}]}
    static nlohmann::ordered_json DumpScenes();
    // The component's class name without its namespace ("Image", "Button").
    static std::string TypeName(const Component& component);
};

}  // namespace engine
