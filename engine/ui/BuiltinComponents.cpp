/*
 * Turns the JSON fields of a template component into a function that puts that component on a
 * node. Reading and applying are separate steps: a reader function pulls its fields through a
 * ComponentReader, checks their ranges and fails there, then returns a lambda that holds the
 * results by value. A bad field is therefore reported before the lambda exists and can touch a
 * node. RegisterBuiltinComponents ties the readers to the kind names used in templates. A new
 * field needs both a read, without which ComponentReader::CheckAllRead refuses it as unknown, and
 * a setter call in the lambda.
 */
#include "engine/ui/BuiltinComponents.h"

#include <utility>

#include "engine/render/SortingGroup.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

using Adder = TemplateLoader::ComponentAdder;

// Returns the node's T and adds one only when there is none. It serves components that may already
// be there: Canvas::Awake adds a RectTransform to a node that lacks one, and a Rect must then set
// up that one instead of adding a second.
template <class T>
T& GetOrAdd(Node& node) {
    if (T* existing = node.GetComponent<T>()) return *existing;
    return node.AddComponent<T>();
}

// Anchors are fractions of a rectangle, with y = 1 at the top. Where min and max are equal on an
// axis the preset pins to one line; where they differ it spans that range.
struct AnchorPreset {
    std::string_view name;
    Vec2 min;
    Vec2 max;
};

// For example, "topStretch" runs from x 0 to x 1 and stays at y 1. The names must be unique,
// because the search in ReadRect does not stop at the first match and a later duplicate would win.
constexpr AnchorPreset kAnchorPresets[] = {
    {"center", {0.5f, 0.5f}, {0.5f, 0.5f}},
    {"stretch", {0, 0}, {1, 1}},
    {"top", {0.5f, 1}, {0.5f, 1}},
    {"bottom", {0.5f, 0}, {0.5f, 0}},
    {"left", {0, 0.5f}, {0, 0.5f}},
    {"right", {1, 0.5f}, {1, 0.5f}},
    {"topLeft", {0, 1}, {0, 1}},
    {"topRight", {1, 1}, {1, 1}},
    {"bottomLeft", {0, 0}, {0, 0}},
    {"bottomRight", {1, 0}, {1, 0}},
    {"topStretch", {0, 1}, {1, 1}},
    {"bottomStretch", {0, 0}, {1, 0}},
    {"leftStretch", {0, 0}, {0, 1}},
    {"rightStretch", {1, 0}, {1, 1}},
    {"middleStretch", {0, 0.5f}, {1, 0.5f}},
    {"centerStretch", {0.5f, 0}, {0.5f, 1}},
};

// The anchors come either from a preset name or from the explicit pair, and giving both is an
// error. With neither, both corners stay at the centre. One explicit corner alone is accepted:
// "anchorMin" [0, 0] without "anchorMax" gives a range from 0 to 0.5 on both axes.
Adder ReadRect(ComponentReader& r) {
    Vec2 min{0.5f, 0.5f};
    Vec2 max{0.5f, 0.5f};
    if (r.Has("anchor")) {
        if (r.Has("anchorMin") || r.Has("anchorMax"))
            r.Fail("anchor", "give either \"anchor\" or \"anchorMin\"/\"anchorMax\"");
        std::string name = r.ReadString("anchor", "");
        bool found = false;
        for (const AnchorPreset& preset : kAnchorPresets) {
            if (preset.name != name) continue;
            min = preset.min;
            max = preset.max;
            found = true;
        }
        // Fail throws, so an unknown name never reaches the reads below with the centre defaults.
        // The message lists the names in table order.
        if (!found) {
            std::string list;
            for (const AnchorPreset& preset : kAnchorPresets)
                list += (list.empty() ? "\"" : ", \"") + std::string(preset.name) + "\"";
            r.Fail("anchor", "expected one of " + list);
        }
    }
    // After a preset both keys are known to be absent, so these reads hand back the preset's
    // corners as their fallback.
    min = r.ReadVec2("anchorMin", min);
    max = r.ReadVec2("anchorMax", max);
    Vec2 pivot = r.ReadVec2("pivot", {0.5f, 0.5f});
    Vec2 size = r.ReadVec2("size", {100.0f, 100.0f});
    Vec2 position = r.ReadVec2("position", {});
    return [=](Node& node) {
        auto& rect = GetOrAdd<RectTransform>(node);
        rect.SetAnchors(min, max);
        rect.SetPivot(pivot);
        rect.SetSizeDelta(size);
        rect.SetAnchoredPosition(position);
    };
}

// A sprite renderer must name its sprite. ReadSprite accepts a component without one and answers
// null, hence the separate demand for the sheet before it.
Adder ReadSpriteRenderer(ComponentReader& r) {
    r.Require("sheet");
    auto sprite = r.ReadSprite();
    Color color = r.ReadColor("color", {});
    // Presence is remembered apart from the value, because the fallback of 0 by 0 is also a legal
    // size. Without the field the lambda leaves the renderer's size alone.
    bool hasSize = r.Has("size");
    Vec2 size = r.ReadVec2("size", {});
    if (hasSize && (size.x < 0.0f || size.y < 0.0f)) r.Fail("size", "sizes are >= 0");
    bool flipX = r.ReadBool("flipX", false);
    bool flipY = r.ReadBool("flipY", false);
    // Only the layer's name is passed on. The index is an output ReadSortingLayer insists on, and
    // the call still refuses an unknown layer.
    int layerIndex = 0;
    std::string layer = r.ReadSortingLayer("sortingLayer", layerIndex);
    int order = r.ReadInt("order", 0);
    auto mode = r.ReadChoice<SpriteRenderer::DrawMode>("drawMode",
                                                       {{"simple", SpriteRenderer::DrawMode::Simple},
                                                        {"sliced", SpriteRenderer::DrawMode::Sliced},
                                                        {"tiled", SpriteRenderer::DrawMode::Tiled}},
                                                       SpriteRenderer::DrawMode::Simple);
    // The captures are copies, so the lambda does not depend on the reader, and its shared pointer
    // keeps the sprite alive as long as the lambda lives.
    return [=](Node& node) {
        auto& renderer = node.AddComponent<SpriteRenderer>();
        renderer.SetSprite(sprite);
        renderer.SetColor(color);
        if (hasSize) renderer.SetSize(size);
        renderer.SetFlipX(flipX);
        renderer.SetFlipY(flipY);
        renderer.SetSortingLayer(layer);
        renderer.SetSortingOrder(order);
        renderer.SetDrawMode(mode);
    };
}

// Reads the layer and order by the same rules as a sprite renderer, with the index again unused.
Adder ReadSortingGroup(ComponentReader& r) {
    int layerIndex = 0;
    std::string layer = r.ReadSortingLayer("sortingLayer", layerIndex);
    int order = r.ReadInt("order", 0);
    return [=](Node& node) {
        auto& group = node.AddComponent<SortingGroup>();
        group.SetSortingLayer(layer);
        group.SetSortingOrder(order);
    };
}

// The sprite is optional here, unlike for a sprite renderer. The fill fields are read and
// range-checked whatever "imageType" says, so a bad "fillAmount" fails even on a simple image.
Adder ReadImage(ComponentReader& r) {
    auto sprite = r.ReadSprite();
    Color color = r.ReadColor("color", {});
    auto type = r.ReadChoice<Image::Type>("imageType",
                                          {{"simple", Image::Type::Simple},
                                           {"sliced", Image::Type::Sliced},
                                           {"tiled", Image::Type::Tiled},
                                           {"filled", Image::Type::Filled}},
                                          Image::Type::Simple);
    auto method = r.ReadChoice<FillMethod>("fillMethod",
                                           {{"radial360", FillMethod::Radial360},
                                            {"horizontal", FillMethod::Horizontal},
                                            {"vertical", FillMethod::Vertical}},
                                           FillMethod::Radial360);
    float amount = r.ReadFloat("fillAmount", 1.0f);
    if (amount < 0.0f || amount > 1.0f) r.Fail("fillAmount", "expected a number from 0 to 1");
    int origin = r.ReadInt("fillOrigin", 0);
    if (origin < 0 || origin > 3) r.Fail("fillOrigin", "expected 0 to 3");
    bool clockwise = r.ReadBool("fillClockwise", true);
    bool preserve = r.ReadBool("preserveAspect", false);
    bool raycast = r.ReadBool("raycastTarget", true);
    bool nativeSize = r.ReadBool("nativeSize", false);
    // A native size is taken from the sprite, so asking for one without a sprite is an error in
    // the template.
    if (nativeSize && !sprite) r.Fail("nativeSize", "needs a sprite");
    return [=](Node& node) {
        auto& image = node.AddComponent<Image>();
        image.SetSprite(sprite);
        image.SetColor(color);
        image.SetType(type);
        image.SetFillMethod(method);
        image.SetFillAmount(amount);
        image.SetFillOrigin(origin);
        image.SetFillClockwise(clockwise);
        image.SetPreserveAspect(preserve);
        image.SetRaycastTarget(raycast);
        // Must come after SetSprite, since the size depends on the sprite.
        if (nativeSize) image.SetNativeSize();
    };
}

// Every field has a default, so an empty component gives an empty label in size 24, centred, with
// rich text on.
Adder ReadText(ComponentReader& r) {
    std::string text = r.ReadString("text", "");
    int size = r.ReadInt("fontSize", 24);
    if (size < 1) r.Fail("fontSize", "expected a whole number >= 1");
    Color color = r.ReadColor("color", {});
    auto alignment = r.ReadChoice<TextAnchor>("alignment",
                                              {{"upperLeft", TextAnchor::UpperLeft},
                                               {"upperCenter", TextAnchor::UpperCenter},
                                               {"upperRight", TextAnchor::UpperRight},
                                               {"middleLeft", TextAnchor::MiddleLeft},
                                               {"middleCenter", TextAnchor::MiddleCenter},
                                               {"middleRight", TextAnchor::MiddleRight},
                                               {"lowerLeft", TextAnchor::LowerLeft},
                                               {"lowerCenter", TextAnchor::LowerCenter},
                                               {"lowerRight", TextAnchor::LowerRight}},
                                              TextAnchor::MiddleCenter);
    bool rich = r.ReadBool("richText", true);
    bool bestFit = r.ReadBool("bestFit", false);
    bool bold = r.ReadBool("bold", false);
    std::string font = r.ReadString("font", "Default");
    // Off unless asked for, the opposite of an image's default.
    bool raycast = r.ReadBool("raycastTarget", false);
    return [=](Node& node) {
        auto& label = node.AddComponent<Text>();
        label.SetRichText(rich);
        label.SetText(text);
        label.SetFontSize(size);
        label.SetColor(color);
        label.SetAlignment(alignment);
        label.SetBestFit(bestFit);
        label.SetBold(bold);
        label.SetFont(font);
        label.SetRaycastTarget(raycast);
    };
}

// Only the handler's name is stored. The function arrives later through Button::Bind, which
// compares names exactly, and until then a press just writes a debug line.
Adder ReadButton(ComponentReader& r) {
    bool interactable = r.ReadBool("interactable", true);
    std::string handler = r.ReadString("handler", "");
    return [=](Node& node) {
        auto& button = node.AddComponent<Button>();
        button.SetInteractable(interactable);
        button.SetHandlerName(handler);
    };
}

// Uses the node's canvas if it has one, so a second canvas is not stacked on the same node.
Adder ReadCanvas(ComponentReader& r) {
    int order = r.ReadInt("sortingOrder", 0);
    bool override = r.ReadBool("overrideSorting", false);
    return [=](Node& node) {
        auto& canvas = GetOrAdd<Canvas>(node);
        canvas.SetSortingOrder(order);
        canvas.SetOverrideSorting(override);
    };
}

// The checks here are stricter than the setters, which ignore a bad resolution and clamp a bad
// match without a word; a template author gets an error instead.
Adder ReadCanvasScaler(ComponentReader& r) {
    Vec2 reference = r.ReadVec2("referenceResolution", CanvasScaler::kReferenceResolution);
    if (reference.x <= 0.0f || reference.y <= 0.0f) r.Fail("referenceResolution", "sizes are > 0");
    float match = r.ReadFloat("match", 0.0f);
    if (match < 0.0f || match > 1.0f) r.Fail("match", "expected a number from 0 to 1");
    return [=](Node& node) {
        auto& scaler = GetOrAdd<CanvasScaler>(node);
        scaler.SetReferenceResolution(reference);
        scaler.SetMatchWidthOrHeight(match);
        // The canvas may have been laid out before its scaler existed.
        if (auto* canvas = node.GetComponent<Canvas>()) canvas->UpdateLayout();
    };
}

}  // namespace

// Assigning through the index operator replaces a factory already registered under the same name
// and leaves other names alone. The keys are the exact, case-sensitive kind names.
void RegisterBuiltinComponents(
    std::map<std::string, TemplateLoader::ComponentFactory, std::less<>>& factories) {
    factories["Rect"] = ReadRect;
    factories["Sprite"] = ReadSpriteRenderer;
    factories["SortingGroup"] = ReadSortingGroup;
    factories["Image"] = ReadImage;
    factories["Text"] = ReadText;
    factories["Button"] = ReadButton;
    factories["Canvas"] = ReadCanvas;
    factories["CanvasScaler"] = ReadCanvasScaler;
}

}  // namespace engine
