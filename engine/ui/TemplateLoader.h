#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/ComponentReader.h"
#include "engine/ui/Template.h"

namespace engine {

class Node;
class Scene;

// Loads templates (JSON node trees with components, see docs/RESOURCES.md) by resource path, checks
// them completely, caches them and instantiates them into the node tree:
//
//     Node& popup = TemplateLoader::Instance().Instantiate("UI/Popup/NORMALPOP", parent);
//
// Component kinds come from a registry. The engine registers its own (Rect, Sprite, SortingGroup,
// Image, Text, Button, Canvas, CanvasScaler); other layers add theirs without touching the loader:
//
//     TemplateLoader::RegisterComponent("Collider", [](ComponentReader& r) {
//         Vec2 size = r.ReadVec2("size", {1, 1});
//         return [size](Node& node) { node.AddComponent<BoxCollider>().SetSize(size); };
//     });
//
// A node may name another template as its "prefab": the prefab's tree is used for that node, with the
// node's own fields, components (merged by type) and children (merged by name) laid over it.
class TemplateLoader {
  public:
    using Json = nlohmann::ordered_json;
    using ComponentAdder = Template::ComponentAdder;
    // Reads a component entry (throwing on bad fields) and returns what adds it to a node.
    using ComponentFactory = std::function<ComponentAdder(ComponentReader& fields)>;

    static TemplateLoader& Instance();
    // Empties the cache and brings the registry back to the engine's own kinds.
    static void ResetForTests();

    // Adds or replaces a component kind.
    static void RegisterComponent(std::string kind, ComponentFactory factory);
    bool HasComponentKind(std::string_view kind) const;

    // The template at `resPath`, loaded and checked on first use. Throws TemplateError for a bad
    // template and ResourceError for a missing or unreadable one; nothing is cached then.
    std::shared_ptr<const Template> Load(std::string_view resPath);
    bool Exists(std::string_view resPath) const;
    Node& Instantiate(std::string_view resPath, Node& parent);
    Node& Instantiate(std::string_view resPath, Scene& scene);

    // A template from JSON that came from `resPath` (prefabs are still loaded by path); not cached.
    std::shared_ptr<const Template> Parse(const Json& json, std::string_view resPath,
                                          const std::filesystem::path& file = {});

    void ClearCache() { cache_.clear(); }

  private:
    TemplateLoader();
    void RegisterEngineKinds();

    struct ParseContext;
    Json ResolvePrefabs(const Json& node, ParseContext& ctx, const std::string& nodePath,
                        const std::string& prefab);
    Json Merge(const Json& base, const Json& overlay, ParseContext& ctx, const std::string& nodePath,
               const std::string& prefab);
    Template::NodeDesc ParseNode(const Json& node, ParseContext& ctx, const std::string& parentPath,
                                 bool isRoot);

    std::map<std::string, ComponentFactory, std::less<>> factories_;
    std::map<std::string, std::shared_ptr<const Template>, std::less<>> cache_;
};

}  // namespace engine
