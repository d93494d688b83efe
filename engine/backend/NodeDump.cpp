/*
 * Turns live nodes into ordered JSON, whose keys keep the order they are inserted in. DumpScenes
 * walks the roots of the persistent and the current scene, DumpNode recurses into the children,
 * and DumpComponent picks the fields by the component's class. Inactive and destroyed nodes are
 * dropped by the caller before it descends, so DumpNode itself prints whatever node it is handed.
 * Some default values, such as layer 0, are left out.
 */
#include "engine/backend/NodeDump.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "engine/backend/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

using Json = nlohmann::ordered_json;

Json ColorJson(Color c) { return Json::array({c.r, c.g, c.b, c.a}); }

// Maps two opposite corners and sorts the results, so a mirroring scale still gives a positive
// width and height. A rectangle at (-10, -5) of 20 x 10 under a node moved to (100, 50) has
// corners (90, 45) and (110, 55) and gives [90, 45, 20, 10].
Json ScreenRect(const Node& node, const RectTransform& rect) {
    Rect r = rect.GetRect();
    const Matrix4& m = node.LocalToWorld();
    Vec3 a = m.MultiplyPoint({r.x, r.y, 0});
    Vec3 b = m.MultiplyPoint({r.xMax(), r.yMax(), 0});
    float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    return Json::array({x0, y0, std::max(a.x, b.x) - x0, std::max(a.y, b.y) - y0});
}

const char* ImageTypeName(Image::Type type) {
    switch (type) {
        case Image::Type::Simple:
            return "simple";
        case Image::Type::Sliced:
            return "sliced";
        case Image::Type::Tiled:
            return "tiled";
        case Image::Type::Filled:
            return "filled";
    }
    return "simple";
}

}  // namespace

// typeid on a reference to a polymorphic object names its actual class, not Component. In
// "engine::Button" the last "::" is at 6, so the short name starts at 8. If demangling fails, the
// mangled name is used instead.
std::string NodeDump::TypeName(const Component& component) {
    const char* mangled = typeid(component).name();
    int status = 0;
    // __cxa_demangle returns a malloc'ed buffer that the caller owns, so it is released with
    // std::free, not delete.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                      std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    std::size_t colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

Json NodeDump::DumpComponent(const Component& component) {
    Json out;
    out["type"] = TypeName(component);
    if (!component.Enabled()) out["enabled"] = false;
    const Node& node = component.Owner();
    // The first matching cast decides the fields. A component of another class gives just its type
    // and, when disabled, the enabled flag.
    if (const auto* rect = dynamic_cast<const RectTransform*>(&component)) {
        Vec2 size = rect->Size();
        out["size"] = Json::array({size.x, size.y});
        out["screenRect"] = ScreenRect(node, *rect);
    } else if (const auto* text = dynamic_cast<const Text*>(&component)) {
        out["text"] = text->GetText();
        out["fontSize"] = text->FontSize();
        out["color"] = ColorJson(text->GetColor());
    } else if (const auto* image = dynamic_cast<const Image*>(&component)) {
        // Without a sprite the key is absent rather than null.
        if (image->GetSprite()) out["sprite"] = image->GetSprite()->name;
        out["imageType"] = ImageTypeName(image->GetType());
        if (image->GetType() == Image::Type::Filled) out["fillAmount"] = image->FillAmount();
        out["color"] = ColorJson(image->GetColor());
    } else if (const auto* button = dynamic_cast<const Button*>(&component)) {
        out["handler"] = button->HandlerName();
        out["interactable"] = button->Interactable();
    } else if (const auto* canvas = dynamic_cast<const Canvas*>(&component)) {
        out["sortingOrder"] = canvas->SortingOrder();
    } else if (const auto* sprite = dynamic_cast<const SpriteRenderer*>(&component)) {
        if (sprite->GetSprite()) out["sprite"] = sprite->GetSprite()->name;
        out["sortingLayer"] = sprite->SortingLayerName();
        out["order"] = sprite->SortingOrder();
        out["color"] = ColorJson(sprite->GetColor());
    } else if (const auto* camera = dynamic_cast<const Camera*>(&component)) {
        out["orthographicSize"] = camera->OrthographicSize();
        out["depth"] = camera->Depth();
    }
    return out;
}

Json NodeDump::DumpNode(const Node& node) {
    Json out;
    out["name"] = node.Name();
    out["path"] = node.Path();
    if (!node.CompareTag("Untagged")) out["tag"] = node.Tag();
    if (node.Layer() != 0) out["layer"] = node.Layer();
    Vec3 p = node.Position();
    out["position"] = Json::array({p.x, p.y, p.z});
    // Made an array up front, so that a node without components gives [] and not null, which a
    // default Json would print.
    Json components = Json::array();
    for (std::size_t i = 0; i < node.ComponentCount(); ++i)
        components.push_back(DumpComponent(*node.ComponentAt(i)));
    out["components"] = std::move(components);
    Json children = Json::array();
    for (std::size_t i = 0; i < node.ChildCount(); ++i) {
        const Node* child = node.Child(i);
        if (child->ActiveInHierarchy() && !child->IsDestroyed()) children.push_back(DumpNode(*child));
    }
    out["children"] = std::move(children);
    return out;
}

Json NodeDump::DumpScenes() {
    SceneManager& scenes = SceneManager::Instance();
    Json list = Json::array();
    // The persistent scene comes first, which is also the order ScriptRunner::FindNode searches
    // in.
    for (Scene* scene : {&scenes.Persistent(), &scenes.Current()}) {
        Json nodes = Json::array();
        for (std::size_t i = 0; i < scene->RootCount(); ++i) {
            const Node* root = scene->Root(i);
            if (root->ActiveInHierarchy() && !root->IsDestroyed()) nodes.push_back(DumpNode(*root));
        }
        list.push_back(Json{{"name", scene->Name()}, {"nodes", std::move(nodes)}});
    }
    return Json{{"scenes", std::move(list)}};
}

}  // namespace engine
