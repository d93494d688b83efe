/*
 * Builds a demonstration scene from painted shapes, battle sprites and interface templates, and
 * keeps it moving. Registration only stores a builder; when the scene is built, it creates one
 * motion component and passes it to the world step and then the interface step. Each step stores
 * handles to the nodes it made in that component, whose update then moves the cameras, the dial
 * and the ring. The interface texts are read straight from the language files, by language code
 * and text index.
 */
#include "app/ShowcaseScene.h"

#include <cmath>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "data/Enums.h"
#include "data/TextData.h"
#include "engine/backend/Camera.h"
#include "engine/core/FrameClock.h"
#include "engine/core/Resources.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/SpriteSheetCache.h"
#include "engine/scene/Node.h"
#include "engine/scene/NodeHandle.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TemplateLoader.h"
#include "engine/ui/Text.h"

namespace {

using engine::Color;
using engine::Node;
using engine::Vec2;
using engine::Vec3;

constexpr const char* kUnitSheet = "MultipleSprite/Battle/BattleUnits";
constexpr const char* kUiSheet = "MultipleSprite/UiCommon";

// Entries of the common interface texts (table 1) of the language files.
constexpr int kLoadingIdx = 128;
constexpr int kOkIdx = 129;
constexpr int kNoticeIdx = 134;

// One text of a language file by its IDX, read from the file itself so that all fifteen languages can
// be shown at once without switching the game's language.
std::string LanguageText(std::string_view code, int idx) {
    // Walks the rows in order and returns the first text whose index matches. The object test must
    // come before the lookup, since asking a non-object for a value throws, and the key is checked
    // before it is read. A row without an IDX counts as -1 and so matches none of the indices used
    // here. When no row fits, the result is empty text.
    const auto json = engine::Resources::Instance().LoadJson("LocalTxt/" + std::string(code) + "/TextData");
    for (const auto& row : json)
        if (row.is_object() && row.value("IDX", -1) == idx && row.contains("Text") && row["Text"].is_string())
            return row["Text"].get<std::string>();
    return {};
}

// The far hills and the ground are painted here: the battle's own backgrounds come with the battle.
std::shared_ptr<engine::Sprite> FarHills() {
    // The shapes use the sprite's own coordinates, with y going up from its bottom edge. The hills
    // are ellipses centred on y = 0, so only their upper halves rise into the 24 by 6 area.
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->name = "ShowcaseFarHills";
    sprite->size = {24, 6};
    sprite->pivot = {0.5f, 0.0f};
    auto hill = [](Vec2 c, Vec2 r, Color top, Color bottom) {
        engine::VectorShape s;
        s.kind = engine::ShapeKind::Ellipse;
        s.center = c;
        s.radii = r;
        s.fill.kind = engine::PaintKind::Linear;
        // The gradient runs from the crest down to the centre line, not over the full ellipse, so
        // the whole colour range falls on the half above the base. For the middle hill that is
        // from y = 4.2 to y = 0.
        s.fill.start = {c.x, c.y + r.y};
        s.fill.end = {c.x, c.y};
        s.fill.stops = {{0, top}, {1, bottom}};
        return s;
    };
    sprite->shapes.push_back(
        hill({4, 0}, {6, 3.2f}, Color::FromBytes(120, 170, 200), Color::FromBytes(90, 140, 175)));
    sprite->shapes.push_back(
        hill({13, 0}, {7, 4.2f}, Color::FromBytes(110, 160, 195), Color::FromBytes(80, 130, 170)));
    sprite->shapes.push_back(
        hill({21, 0}, {5, 2.8f}, Color::FromBytes(125, 175, 205), Color::FromBytes(95, 145, 180)));
    engine::VectorShape sun;
    sun.kind = engine::ShapeKind::Ellipse;
    // The disc spans y 4.1 to 5.5. The middle hill is only about 3.4 high at x = 17, so the sun
    // stands clear of it.
    sun.center = {17, 4.8f};
    sun.radii = {0.7f, 0.7f};
    sun.fill.kind = engine::PaintKind::Radial;
    sun.fill.start = sun.center;
    sun.fill.radius = 0.7f;
    sun.fill.stops = {{0, Color::FromBytes(255, 250, 220)}, {1, Color::FromBytes(255, 210, 120)}};
    sprite->shapes.push_back(sun);
    return sprite;
}

std::shared_ptr<engine::Sprite> Ground() {
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->name = "ShowcaseGround";
    sprite->size = {12, 1.6f};
    // The pivot is at the top centre, so the position given to this sprite is the height of the
    // ground's surface. Placed at y = 1.3, it reaches down to -0.3.
    sprite->pivot = {0.5f, 1.0f};
    engine::VectorShape s;
    s.kind = engine::ShapeKind::Rect;
    s.origin = {0, 0};
    s.size = {12, 1.6f};
    s.fill.kind = engine::PaintKind::Linear;
    s.fill.start = {0, 1.6f};
    s.fill.end = {0, 0};
    // The stops are fractions of the 1.6 height counted from the top, so the lighter grass fades
    // within the first 0.24 units and the rest turns to earth.
    s.fill.stops = {{0, Color::FromBytes(110, 170, 70)},
                    {0.15f, Color::FromBytes(95, 140, 60)},
                    {1, Color::FromBytes(90, 70, 45)}};
    sprite->shapes.push_back(s);
    return sprite;
}

// Creates a new child node on each call and returns its renderer, so that a caller can flip the
// sprite or reach the node through Owner(). The order separates sprites that share a sorting
// layer: flags, the cannon and the bar fills use 1 to lie over the pieces at 0.
engine::SpriteRenderer& AddSprite(Node& parent, const std::string& name,
                                  std::shared_ptr<const engine::Sprite> sprite, Vec3 position,
                                  const char* layer, int order = 0) {
    Node& node = parent.CreateChild(name);
    node.SetLocalPosition(position);
    auto& renderer = node.AddComponent<engine::SpriteRenderer>();
    renderer.SetSprite(std::move(sprite));
    renderer.SetSortingLayer(layer);
    renderer.SetSortingOrder(order);
    return renderer;
}

// Reuses the RectTransform a template node may already have and adds one only if it is missing.
// Both anchors are the same point, so the rect keeps the given size instead of stretching with its
// parent.
engine::RectTransform& Place(Node& node, Vec2 anchor, Vec2 size, Vec2 position) {
    auto* rect = node.GetComponent<engine::RectTransform>();
    if (!rect) rect = &node.AddComponent<engine::RectTransform>();
    rect->SetAnchors(anchor, anchor);
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return *rect;
}

// Takes null so that the result of a Find can be passed in directly; a missing node or one without
// a Text is left alone.
void SetText(Node* node, const std::string& text) {
    if (!node) return;
    if (auto* t = node->GetComponent<engine::Text>()) t->SetText(text);
}

// Keeps the showcase moving: the cameras drift (the far one by a fifth, for the parallax), the dial
// sweeps and the ring turns, all on the game clock.
class ShowcaseMotion : public engine::Component {
  public:
    // These are handles, not pointers: Update asks each one for its node every frame and skips it
    // when there is none, which also covers the time before the builders fill them in.
    engine::NodeHandle mainCamera;
    engine::NodeHandle farCamera;
    engine::NodeHandle dial;
    engine::NodeHandle ring;

  protected:
    void Update() override {
        time_ += engine::FrameClock::Instance().DeltaTime();
        // The drift swings between -1.2 and 1.2, and one full swing takes about 18 seconds (2 pi /
        // 0.35).
        const float drift = 1.2f * std::sin(time_ * 0.35f);
        // The positions are set from fixed centres instead of being added to, so no error builds
        // up. The centres repeat the start positions in BuildWorld and must be changed together
        // with them, or the cameras jump on the first update. The main camera moves 1.2 units to
        // each side, the far one 0.24.
        if (Node* n = mainCamera.Get()) n->SetLocalPosition({5.12f + drift, 3.2f, -500});
        if (Node* n = farCamera.Get()) n->SetLocalPosition({12.0f + drift * 0.2f, 2.9f, -500});
        // The fill grows from 0 towards 1 in four seconds and starts over: at 5 seconds it is 1.25
        // modulo 1, or 0.25.
        if (Node* n = dial.Get())
            if (auto* image = n->GetComponent<engine::Image>())
                image->SetFillAmount(std::fmod(time_ / 4.0f, 1.0f));
        // At 120 degrees per second a turn takes three seconds; the modulo keeps the angle below
        // 360 however long the scene runs.
        if (Node* n = ring.Get()) n->SetLocalEulerAngles({0, 0, -std::fmod(time_ * 120.0f, 360.0f)});
    }

  private:
    float time_ = 0.0f;
};

// Sets up the two cameras and the sprites they show, and hands the camera nodes to the motion
// component. The cameras split the scene by node layer, so a node on the wrong layer appears with
// the wrong parallax.
void BuildWorld(engine::Scene& scene, ShowcaseMotion& motion) {
    auto& cache = engine::SpriteSheetCache::Instance();
    Node& cameraNode = scene.CreateNode("Main Camera");
    cameraNode.SetTag(engine::Camera::kMainCameraTag);
    cameraNode.SetLocalPosition({5.12f, 3.2f, -500});
    auto& camera = cameraNode.AddComponent<engine::Camera>();
    camera.SetOrthographicSize(3.2f);
    // Shows all layers except the far one. Together with the far camera's mask, which has just
    // that bit, this keeps the hills from being drawn twice.
    camera.SetCullingMask(~(1 << ShowcaseScene::kFarLayer));
    // Clearing only the depth keeps the sky and hills that the far camera has already drawn;
    // clearing the colour as well would paint over them.
    camera.SetClearFlags(engine::Camera::ClearFlags::DepthOnly);
    motion.mainCamera = cameraNode;

    Node& farNode = scene.CreateNode("BgFar Camera");
    farNode.SetLocalPosition({12.0f, 2.9f, -500});
    auto& far = farNode.AddComponent<engine::Camera>();
    far.SetOrthographicSize(3.4f);
    // The lower depth makes this camera draw before the main one, so its background colour and
    // hills end up behind the battlefield.
    far.SetDepth(-1);
    far.SetCullingMask(1 << ShowcaseScene::kFarLayer);
    far.SetBackgroundColor(Color::FromBytes(150, 200, 235));
    motion.farCamera = farNode;

    Node& farBg = scene.CreateNode("BgFar");
    farBg.SetLayer(ShowcaseScene::kFarLayer);
    // The renderer sits on the child that AddSprite makes, so that child is given the far layer as
    // well as its parent.
    AddSprite(farBg, "Hills", FarHills(), {12, -0.5f, 0}, "Background")
        .Owner()
        .SetLayer(ShowcaseScene::kFarLayer);

    Node& field = scene.CreateNode("Field");
    AddSprite(field, "Ground", Ground(), {5.12f, 1.3f, 0}, "Ground");
    AddSprite(field, "AllianceBase", cache.FindSprite(kUnitSheet, "CastleAlliance"), {1.6f, 2.8f, 0}, "Base");
    AddSprite(field, "AllianceFlag", cache.FindSprite(kUnitSheet, "FlagAlliance"), {1.0f, 4.9f, 0}, "Base",
              1);
    auto& enemy =
        AddSprite(field, "EnemyBase", cache.FindSprite(kUnitSheet, "CastleEnemy"), {8.6f, 2.8f, 0}, "Base");
    // The enemy's castle, flag and the tower's cannon are mirrored to face the alliance side on
    // the left.
    enemy.SetFlipX(true);
    AddSprite(field, "EnemyFlag", cache.FindSprite(kUnitSheet, "FlagEnemy"), {9.2f, 4.9f, 0}, "Base", 1)
        .SetFlipX(true);
    AddSprite(field, "Tower", cache.FindSprite(kUnitSheet, "TowerBase"), {6.9f, 2.05f, 0}, "Base");
    AddSprite(field, "TowerCannon", cache.FindSprite(kUnitSheet, "TowerCannon"), {6.8f, 2.9f, 0}, "Base", 1)
        .SetFlipX(true);
    // Frame and fill share one position and differ only in order, so the fill lies on its frame.
    // Nothing here changes the fills, so the bars stay as drawn.
    AddSprite(field, "AllianceHp", cache.FindSprite(kUnitSheet, "HpBarBaseFrame"), {1.6f, 5.1f, 0}, "Effect");
    AddSprite(field, "AllianceHpFill", cache.FindSprite(kUnitSheet, "HpBaseFillAlliance"), {1.6f, 5.1f, 0},
              "Effect", 1);
    AddSprite(field, "EnemyHp", cache.FindSprite(kUnitSheet, "HpBarBaseFrame"), {8.6f, 5.1f, 0}, "Effect");
    AddSprite(field, "EnemyHpFill", cache.FindSprite(kUnitSheet, "HpBaseFillEnemy"), {8.6f, 5.1f, 0},
              "Effect", 1);
}

// Lays out the canvas and gives the dial and ring to the motion component. `language` selects only
// the popup's title and OK label; the language list reads each file by its own code.
void BuildInterface(engine::Scene& scene, const std::string& language, ShowcaseMotion& motion) {
    auto& templates = engine::TemplateLoader::Instance();
    auto& cache = engine::SpriteSheetCache::Instance();
    Node& canvasNode = scene.CreateNode("Canvas");
    canvasNode.AddComponent<engine::Canvas>();
    canvasNode.AddComponent<engine::CanvasScaler>().SetMatchWidthOrHeight(0.5f);

    templates.Instantiate("UI/Common/Backdrop", canvasNode);

    // Every language's own name and its "loading" text, each in its own script.
    Node& languages = canvasNode.CreateChild("Languages");
    Place(languages, {0, 0.5f}, {232, 432}, {128, 0});
    auto& panel = languages.AddComponent<engine::Image>();
    panel.SetSprite(cache.FindSprite(kUiSheet, "PanelWood"));
    panel.SetType(engine::Image::Type::Sliced);
    int row = 0;
    for (eLanguage lang : EnumValues<eLanguage>()) {
        // Skipped before the row counter moves on, so the end marker leaves no gap in the list.
        if (lang == eLanguage::MAX) continue;
        const std::string code(EnumName(lang));
        Node& line = languages.CreateChild(code);
        // The lines hang from the top of the panel, 26 apart: the first at -22, the second at -48,
        // the fifteenth at -386, which still fits the panel's height of 432.
        auto& rect = Place(line, {0.5f, 1.0f}, {208, 26}, {0, -22.0f - 26.0f * static_cast<float>(row++)});
        rect.SetPivot({0.5f, 0.5f});
        auto& text = line.AddComponent<engine::Text>();
        text.SetFontSize(17);
        text.SetAlignment(engine::TextAnchor::MiddleLeft);
        text.SetColor(Color::FromBytes(255, 240, 210));
        // The colour tags are part of the text and are read by the Text component. If a file has
        // no loading entry, the line shows just the language's name.
        text.SetText(std::string(TextData::supportLanguage(lang)) + "  <color=#FFD36A>" +
                     LanguageText(code, kLoadingIdx) + "</color>");
    }

    Node& popup = templates.Instantiate("UI/Popup/NORMALPOP", canvasNode);
    SetText(popup.Find("Panel/TitleBg/TitleName"), LanguageText(language, kNoticeIdx));
    SetText(popup.Find("Panel/Info"), std::string("Lanehold engine showcase\n<color=#8A3A10>") +
                                          ShowcaseScene::kNotBuiltYet + "</color>");
    SetText(popup.Find("Panel/btn_OK/Label"), LanguageText(language, kOkIdx));
    // With these two hidden, OK is the popup's remaining choice.
    for (const char* hidden : {"Panel/btn_Yes", "Panel/btn_No"})
        if (Node* n = popup.Find(hidden)) n->SetActive(false);

    // A cool-down dial and a turning ring, as the battle's buttons and loading screens use them.
    Node& dialBack = canvasNode.CreateChild("DialBack");
    Place(dialBack, {1, 0.5f}, {96, 96}, {-110, 60});
    auto& back = dialBack.AddComponent<engine::Image>();
    back.SetSprite(cache.FindSprite(kUiSheet, "FrameGold"));
    Node& dial = dialBack.CreateChild("Dial");
    Place(dial, {0.5f, 0.5f}, {72, 72}, {0, 0});
    auto& fill = dial.AddComponent<engine::Image>();
    fill.SetSprite(cache.FindSprite(kUiSheet, "IconJewel"));
    fill.SetType(engine::Image::Type::Filled);
    fill.SetFillMethod(engine::FillMethod::Radial360);
    fill.SetFillOrigin(2);
    // Only a starting value: the motion component replaces it on its first update.
    fill.SetFillAmount(0.65f);
    motion.dial = dial;
    Node& ring = canvasNode.CreateChild("LoadingRing");
    Place(ring, {1, 0.5f}, {72, 72}, {-110, -70});
    ring.AddComponent<engine::Image>().SetSprite(cache.FindSprite(kUiSheet, "LoadingRing"));
    motion.ring = ring;

    Node& toast = templates.Instantiate("UI/toastMsg", canvasNode);
    Place(toast, {0.5f, 0}, {640, 44}, {0, 44});
    SetText(toast.Find("Text"), ShowcaseScene::kNotBuiltYet);
    // Starts hidden, so the first click on OK shows it and the next hides it again.
    toast.SetActive(false);
    // The click handler is stored and runs later, so it holds a handle and checks it, not a
    // reference that would dangle if the toast were destroyed first.
    engine::NodeHandle toastHandle(toast);
    engine::Button::Bind(popup, "TouchOkButton", [toastHandle](engine::Button&, int pressType) {
        // Buttons report other press types too; without this test a single press could toggle the
        // toast more than once.
        if (pressType != engine::Button::kClick) return;
        if (Node* t = toastHandle.Get()) t->SetActive(!t->ActiveSelf());
    });
}

}  // namespace

// The builder runs after this call has returned, so the language text is moved into it and not
// held by reference.
void ShowcaseScene::Register(std::string language) {
    engine::SceneManager::Instance().RegisterBuilder(kSceneName,
                                                     [language = std::move(language)](engine::Scene& scene) {
                                                         Node& root = scene.CreateNode("Showcase");
                                                         // Must exist before the two build steps, because
                                                         // both write node handles into it.
                                                         auto& motion = root.AddComponent<ShowcaseMotion>();
                                                         BuildWorld(scene, motion);
                                                         BuildInterface(scene, language, motion);
                                                     });
}
