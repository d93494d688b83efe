/*
 * Turns JSON node trees into Template objects in two passes. ResolvePrefabs and Merge first
 * rewrite the JSON, calling each other until prefab references are replaced by the trees they
 * name. ParseNode then walks that plain tree and builds node descriptions, asking the registered
 * factories for the component adders. A ParseContext travels through both passes, so that a
 * failure can name the template, node and prefab. Load puts a cache in front of Parse, and the
 * Instantiate overloads go through Load.
 */
#include "engine/ui/TemplateLoader.h"

#include <algorithm>

#include "engine/core/ResourceError.h"
#include "engine/core/Resources.h"
#include "engine/ui/BuiltinComponents.h"
#include "engine/ui/TemplateError.h"

namespace engine {
namespace {

// Marks nodes that came from a prefab, for error messages; never written by hand.
constexpr const char* kFromPrefab = "$prefab";
// Prefabs within prefabs deeper than this are taken for a mistake.
constexpr std::size_t kMaxPrefabDepth = 16;

// "UI/Popup/NORMALPOP" gives "NORMALPOP"; a path without a slash comes back whole.
std::string LastSegment(std::string_view path) {
    std::size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// Builds node paths for error messages, such as "Root/Title". A child without a text name, or one
// that is not an object, becomes "Root/?" so that the message can still be made.
std::string ChildPath(const std::string& parent, const TemplateLoader::Json& child) {
    std::string name = "?";
    if (child.is_object())
        if (auto it = child.find("name"); it != child.end() && it->is_string()) name = it->get<std::string>();
    return parent.empty() ? name : parent + "/" + name;
}

}  // namespace

struct TemplateLoader::ParseContext {
    std::string resPath;
    std::filesystem::path file;
    // The chain of templates being resolved, outermost first. Parse seeds it with the template's
    // own path, so a prefab that leads back to the root template is caught as well.
    std::vector<std::string> prefabStack;

    [[noreturn]] void Fail(const std::string& nodePath, const std::string& prefab, const std::string& key,
                           const std::string& problem) const {
        throw TemplateError(resPath, file, nodePath, prefab, "", key, problem);
    }
};

TemplateLoader& TemplateLoader::Instance() {
    static TemplateLoader instance;
    return instance;
}

TemplateLoader::TemplateLoader() {
    RegisterEngineKinds();
}

void TemplateLoader::RegisterEngineKinds() {
    RegisterBuiltinComponents(factories_);
}

// Kinds registered by other layers are lost here and must be registered again before templates
// using them are loaded.
void TemplateLoader::ResetForTests() {
    TemplateLoader& loader = Instance();
    loader.cache_.clear();
    loader.factories_.clear();
    loader.RegisterEngineKinds();
}

// Replacing a kind affects templates parsed afterwards; those already cached keep the adders that
// the earlier factory made.
void TemplateLoader::RegisterComponent(std::string kind, ComponentFactory factory) {
    Instance().factories_[std::move(kind)] = std::move(factory);
}

bool TemplateLoader::HasComponentKind(std::string_view kind) const {
    return factories_.find(kind) != factories_.end();
}

bool TemplateLoader::Exists(std::string_view resPath) const {
    return Resources::Instance().Exists(resPath);
}

// The cache key is the path as the caller spells it. Prefabs pulled in on the way are read through
// Resources and get no cache entry of their own.
std::shared_ptr<const Template> TemplateLoader::Load(std::string_view resPath) {
    if (auto it = cache_.find(resPath); it != cache_.end()) return it->second;
    const Resources& resources = Resources::Instance();
    Json json = resources.LoadJson(resPath);
    auto parsed = Parse(json, resPath, resources.FullPath(resPath));
    cache_.emplace(std::string(resPath), parsed);
    return parsed;
}

Node& TemplateLoader::Instantiate(std::string_view resPath, Node& parent) {
    // The returned shared pointer lives until the call ends, so the template survives even if the
    // cache is cleared meanwhile.
    return Load(resPath)->Instantiate(parent);
}

Node& TemplateLoader::Instantiate(std::string_view resPath, Scene& scene) {
    return Load(resPath)->Instantiate(scene);
}

std::shared_ptr<const Template> TemplateLoader::Parse(const Json& json, std::string_view resPath,
                                                      const std::filesystem::path& file) {
    ParseContext ctx{std::string(resPath), file, {std::string(resPath)}};
    if (!json.is_object()) ctx.Fail("", "", "", "expected an object (the root node)");
    // This name serves the error paths of the prefab pass; ParseNode works out the node's real
    // name again from the merged JSON.
    std::string rootName = LastSegment(resPath);
    if (auto name = json.find("name"); name != json.end() && name->is_string())
        rootName = name->get<std::string>();
    // Resolving comes first because ParseNode has no handling for "prefab".
    Json resolved = ResolvePrefabs(json, ctx, rootName, "");
    return std::make_shared<const Template>(std::string(resPath), ParseNode(resolved, ctx, "", true));
}

// Returns a copy of `node` with prefab references in it replaced by their trees. `prefab` is the
// path of the prefab whose JSON holds the node, or empty for the template's own JSON.
TemplateLoader::Json TemplateLoader::ResolvePrefabs(const Json& node, ParseContext& ctx,
                                                    const std::string& nodePath, const std::string& prefab) {
    if (!node.is_object()) ctx.Fail(nodePath, prefab, "", "expected an object");
    auto ref = node.find("prefab");
    if (ref == node.end()) {
        Json result = node;
        if (auto children = node.find("children"); children != node.end() && children->is_array()) {
            for (std::size_t i = 0; i < children->size(); ++i)
                result["children"][i] =
                    ResolvePrefabs((*children)[i], ctx, ChildPath(nodePath, (*children)[i]), prefab);
        }
        // Nodes from the template's own JSON stay unmarked; ParseNode reads the mark back to name
        // the prefab in errors.
        if (!prefab.empty() && !result.contains(kFromPrefab)) result[kFromPrefab] = prefab;
        return result;
    }
    if (!ref->is_string() || ref->get_ref<const std::string&>().empty())
        ctx.Fail(nodePath, prefab, "prefab", "expected a template path");
    const std::string path = ref->get<std::string>();
    // Looks only at the open chain, so two siblings may use the same prefab, while A naming B and
    // B naming A fails.
    if (std::find(ctx.prefabStack.begin(), ctx.prefabStack.end(), path) != ctx.prefabStack.end())
        ctx.Fail(nodePath, prefab, "prefab", "\"" + path + "\" includes itself");
    // The stack also holds the root template, so 16 prefabs may nest: the sixteenth finds a size
    // of 16 and passes, the seventeenth finds 17 and fails.
    if (ctx.prefabStack.size() > kMaxPrefabDepth)
        ctx.Fail(nodePath, prefab, "prefab", "prefabs nest too deeply");
    Json base;
    try {
        base = Resources::Instance().LoadJson(path);
    } catch (const ResourceError& e) {
        // Turned into a TemplateError so that the message names the node that asked for the
        // prefab, not just the file.
        ctx.Fail(nodePath, prefab, "prefab", std::string("cannot load \"") + path + "\": " + e.what());
    }
    // The path must be on the stack while its own prefabs are resolved. A throw skips the pop, but
    // ctx is local to Parse and ends with it.
    ctx.prefabStack.push_back(path);
    // If A names B and B names C, the node ends up marked with C, since the innermost tree is
    // marked first and Merge keeps the mark.
    Json resolvedBase = ResolvePrefabs(base, ctx, nodePath, path);
    ctx.prefabStack.pop_back();
    Json overlay = node;
    // Merge copies unknown fields as they are, so a leftover "prefab" would end up in the resolved
    // node.
    overlay.erase("prefab");
    return Merge(resolvedBase, overlay, ctx, nodePath, prefab);
}

// Lays `overlay` over `base`. The base is already resolved, while the children in the overlay are
// still raw, which is why they go through ResolvePrefabs or a nested Merge here. `prefab` is where
// the overlay was written.
TemplateLoader::Json TemplateLoader::Merge(const Json& base, const Json& overlay, ParseContext& ctx,
                                           const std::string& nodePath, const std::string& prefab) {
    Json result = base;
    for (const auto& [key, value] : overlay.items()) {
        if (key == "components" && value.is_array() && result.contains("components") &&
            result["components"].is_array()) {
            Json& components = result["components"];
            for (const Json& component : value) {
                auto type = component.is_object() ? component.find("type") : component.end();
                auto same = components.end();
                // Matches the first component of the same type. Entries appended earlier in this
                // loop count too, so a second overlay entry of a type is merged into the first.
                if (type != component.end())
                    same = std::find_if(components.begin(), components.end(), [&](const Json& c) {
                        return c.is_object() && c.contains("type") && c["type"] == *type;
                    });
                if (same == components.end()) {
                    components.push_back(component);
                    continue;
                }
                // Fields are replaced one by one: a base of size 24 and bold true under an overlay
                // of size 30 gives size 30, still bold.
                for (const auto& [field, fieldValue] : component.items()) (*same)[field] = fieldValue;
            }
        } else if (key == "children" && value.is_array() && result.contains("children") &&
                   result["children"].is_array()) {
            Json& children = result["children"];
            for (const Json& child : value) {
                const std::string childPath = ChildPath(nodePath, child);
                auto name = child.is_object() ? child.find("name") : child.end();
                auto same = children.end();
                // A child that would get its name only from its own prefab has none yet, so it
                // matches nothing and is appended.
                if (name != child.end())
                    same = std::find_if(children.begin(), children.end(), [&](const Json& c) {
                        return c.is_object() && c.contains("name") && c["name"] == *name;
                    });
                // An unmatched child is added after the base's children. A matched child with its
                // own prefab replaces the base child outright, keeping none of its fields; without
                // one it is merged into it, which keeps its place in the order.
                if (same == children.end())
                    children.push_back(ResolvePrefabs(child, ctx, childPath, prefab));
                else if (child.contains("prefab"))
                    *same = ResolvePrefabs(child, ctx, childPath, prefab);
                else
                    *same = Merge(*same, child, ctx, childPath, prefab);
            }
        } else if (key == "children" && value.is_array()) {
            // The base has no child array to merge with, but the overlay's children may still name
            // prefabs and cannot be copied as they stand.
            Json children = Json::array();
            for (const Json& child : value)
                children.push_back(ResolvePrefabs(child, ctx, ChildPath(nodePath, child), prefab));
            result["children"] = std::move(children);
        } else {
            // Other fields replace the base value whole, so a position is not mixed per axis.
            // "components" or "children" values that are not arrays also pass through here, and
            // ParseNode rejects them.
            result[key] = value;
        }
    }
    return result;
}

// Checks one resolved node and its subtree, throwing at the first problem. Only the root may go
// without a name; it then takes the last segment of the resource path.
Template::NodeDesc TemplateLoader::ParseNode(const Json& node, ParseContext& ctx,
                                             const std::string& parentPath, bool isRoot) {
    Template::NodeDesc desc;
    std::string prefab;
    if (auto from = node.find(kFromPrefab); from != node.end() && from->is_string())
        prefab = from->get<std::string>();

    if (auto name = node.find("name"); name != node.end()) {
        if (!name->is_string() || name->get_ref<const std::string&>().empty())
            ctx.Fail(parentPath.empty() ? "?" : parentPath + "/?", prefab, "name",
                     "expected a non-empty text");
        desc.name = name->get<std::string>();
    } else if (isRoot) {
        desc.name = LastSegment(ctx.resPath);
    } else {
        ctx.Fail(parentPath + "/?", prefab, "name", "required (code finds children by name)");
    }
    const std::string path = parentPath.empty() ? desc.name : parentPath + "/" + desc.name;

    ComponentReader fields(node, TemplateSite{ctx.resPath, ctx.file, path, prefab, ""});
    // These are handled outside the reader, so they are set aside before it checks for unread
    // fields.
    for (const char* handled : {"name", "components", "children", kFromPrefab}) fields.Ignore(handled);
    desc.active = fields.ReadBool("active", true);
    desc.tag = fields.ReadString("tag", "");
    desc.layer = fields.ReadInt("layer", 0);
    desc.position = fields.ReadVec3("position", {});
    // A single number is a turn about z: 90 becomes {0, 0, 90}. Has comes first because indexing a
    // const Json by a missing key is undefined.
    if (fields.Has("rotation") && node["rotation"].is_number())
        desc.rotation = {0.0f, 0.0f, fields.ReadFloat("rotation", 0.0f)};
    else
        desc.rotation = fields.ReadVec3("rotation", {});
    // A single number scales the three axes alike: 2 becomes {2, 2, 2}.
    if (fields.Has("scale") && node["scale"].is_number()) {
        float s = fields.ReadFloat("scale", 1.0f);
        desc.scale = {s, s, s};
    } else {
        desc.scale = fields.ReadVec3("scale", Vec3::One());
    }
    // Has to follow the last Read call above, or a valid field would still count as unread.
    fields.CheckAllRead();

    if (auto components = node.find("components"); components != node.end()) {
        if (!components->is_array()) ctx.Fail(path, prefab, "components", "expected an array");
        for (std::size_t i = 0; i < components->size(); ++i) {
            const Json& entry = (*components)[i];
            const std::string where = "components[" + std::to_string(i) + "]";
            if (!entry.is_object()) ctx.Fail(path, prefab, where, "expected an object");
            auto type = entry.find("type");
            if (type == entry.end() || !type->is_string())
                ctx.Fail(path, prefab, where, "needs a \"type\" naming its component kind");
            const std::string kind = type->get<std::string>();
            auto factory = factories_.find(kind);
            if (factory == factories_.end()) {
                std::string known;
                for (const auto& [name, unused] : factories_) known += (known.empty() ? "" : ", ") + name;
                // Thrown directly because ParseContext::Fail leaves the component kind empty. The
                // list of known kinds is sorted, as it comes from a std::map.
                throw TemplateError(ctx.resPath, ctx.file, path, prefab, kind, "",
                                    "unknown component kind (known: " + known + ")");
            }
            ComponentReader reader(entry, TemplateSite{ctx.resPath, ctx.file, path, prefab, kind});
            reader.Ignore("type");
            // The factory reads the fields now, while the adder it returns is kept for
            // instantiation, so bad fields show up at load time.
            ComponentAdder adder = factory->second(reader);
            reader.CheckAllRead();
            desc.components.push_back(std::move(adder));
        }
    }
    if (auto children = node.find("children"); children != node.end()) {
        if (!children->is_array()) ctx.Fail(path, prefab, "children", "expected an array");
        for (const Json& child : *children) {
            if (!child.is_object()) ctx.Fail(path, prefab, "children", "every child is an object");
            desc.children.push_back(ParseNode(child, ctx, path, false));
        }
    }
    return desc;
}

}  // namespace engine
