/*
 * Checks the draw list built from the scene: which nodes get a command, in what order, and what
 * the commands carry. Tests set up canvases, images and texts with the fixture's helpers, then
 * call Names, which rebuilds the list and turns the commands back into node names. The list stays
 * in the fixture, so Names has to run before a test looks at single commands. Scenes and screen
 * are shared by the process and are reset after each test.
 */
#include "engine/ui/DrawListBuilder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

using engine::DrawCommand;
using engine::DrawKind;
using engine::DrawList;
using engine::Node;
using engine::SceneManager;

class DrawListBuilderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The 2:1 shape makes aspect fitting visible: in a square box the sprite cannot fill both
        // directions.
        sprite->name = "icon";
        sprite->size = {40, 20};
    }
    void TearDown() override {
        SceneManager::ResetForTests();
        engine::Screen::ResetForTests();
    }

    // Makes a root node with a canvas, in the persistent scene or the current one. Inside the
    // fixture the plain name means this helper, hence engine::Canvas for the component.
    static Node& Canvas(const std::string& name, int order, bool persistent = false) {
        Node& node = persistent ? SceneManager::Instance().CreatePersistentNode(name)
                                : SceneManager::Instance().Current().CreateNode(name);
        node.AddComponent<engine::Canvas>().SetSortingOrder(order);
        return node;
    }
    // The new image has no sprite, so unless a test sets one it is drawn as a plain rectangle.
    static engine::Image& Img(Node& parent, const std::string& name) {
        Node& node = parent.CreateChild(name);
        return node.AddComponent<engine::Image>();
    }
    // Names are joined by spaces in drawing order. A command whose node is in neither scene shows
    // as "?", which makes the comparison fail instead of crashing.
    std::string Names() {
        builder.Build(list);
        std::string out;
        for (const DrawCommand& c : list.Commands()) {
            const Node* node = Find(c.node);
            out += (out.empty() ? "" : " ") + (node ? node->Name() : std::string("?"));
        }
        return out;
    }
    // Commands refer to nodes by id, so the lookup walks the roots of both scenes and returns null
    // when none matches.
    static const Node* Find(engine::OwnerId id) {
        for (engine::Scene* scene :
             {&SceneManager::Instance().Persistent(), &SceneManager::Instance().Current()})
            for (std::size_t i = 0; i < scene->RootCount(); ++i)
                if (const Node* found = FindIn(*scene->Root(i), id)) return found;
        return nullptr;
    }
    // Depth first, the node itself before its children.
    static const Node* FindIn(const Node& node, engine::OwnerId id) {
        if (node.Id() == id) return &node;
        for (std::size_t i = 0; i < node.ChildCount(); ++i)
            if (const Node* found = FindIn(*node.Child(i), id)) return found;
        return nullptr;
    }

    std::shared_ptr<engine::Sprite> sprite = std::make_shared<engine::Sprite>();
    engine::DrawListBuilder builder;
    DrawList list;
};

TEST_F(DrawListBuilderTest, WorldFirstThenCanvasesByOrderThenHierarchy) {
    // Created first and yet expected last: its order of 5 outweighs creation order and the scene
    // it lives in.
    Node& popups = Canvas("Popups", 5, true);
    Img(popups, "backdrop");
    Img(popups, "dialog");
    Node& screens = Canvas("Screens", 0);
    Node& page = screens.CreateChild("page");
    // The page has no image and so adds no command, but its child "panel" is still reached, ahead
    // of its later sibling "bar".
    page.AddComponent<engine::RectTransform>();
    Img(page, "panel");
    Img(screens, "bar");
    Node& hidden = screens.CreateChild("hidden");
    Img(hidden, "ghost");
    // Switching off the parent is enough to keep "ghost" out of the list, though the image itself
    // was not touched.
    hidden.SetActive(false);
    Node& unit = SceneManager::Instance().Current().CreateNode("unit");
    // Created last but expected first, since world sprites come before the canvases.
    unit.AddComponent<engine::SpriteRenderer>().SetSprite(sprite);
    EXPECT_EQ(Names(), "unit panel bar backdrop dialog");
    EXPECT_EQ(list.Commands()[0].space, engine::DrawSpace::World);
    EXPECT_EQ(list.Commands()[1].space, engine::DrawSpace::Screen);
}

TEST_F(DrawListBuilderTest, ImagesCarryFillAndFitAndMapToWindowPixels) {
    // Exactly twice 1024 x 640 both ways, so the scale is 2 whatever the scaler's match value.
    engine::Screen::Instance().SetSize(2048, 1280);
    Node& root = Canvas("Canvas", 0);
    root.AddComponent<engine::CanvasScaler>();
    auto& dial = Img(root, "dial");
    dial.SetSprite(sprite);
    dial.SetType(engine::Image::Type::Filled);
    dial.SetFillAmount(0.4f);
    dial.SetFillOrigin(2);
    dial.SetPreserveAspect(true);
    dial.Rect().SetSizeDelta({100, 100});
    dial.Rect().SetAnchoredPosition({10, 0});
    auto& plain = Img(root, "plain");
    plain.SetColor({0, 0, 0, 0.5f});
    // This also fills the list. ASSERT stops the test on a wrong count, so the indexing below
    // stays in range.
    ASSERT_EQ(Names(), "dial plain");

    const DrawCommand& d = list.Commands()[0];
    EXPECT_EQ(d.kind, DrawKind::Sprite);
    EXPECT_EQ(d.sprite, sprite.get());
    EXPECT_EQ(d.mode, engine::ImageMode::Filled);
    EXPECT_EQ(d.fillMethod, engine::FillMethod::Radial360);
    EXPECT_FLOAT_EQ(d.fillAmount, 0.4f);
    EXPECT_EQ(d.fillOrigin, 2);
    // 40 x 20 fitted into 100 x 100 around the centre pivot.
    EXPECT_EQ(d.rect, engine::Rect(-50, -25, 100, 50));
    // The canvas doubles everything on a 2048 x 1280 window; its centre is the window's.
    EXPECT_EQ(d.transform.Apply({0, 0}), engine::Vec2(1024 + 20, 640));
    // The corner (50, 25) doubles to (100, 50), and the anchored offset of 10 becomes 20 pixels,
    // giving (1144, 690).
    EXPECT_EQ(d.transform.Apply({50, 25}), engine::Vec2(1024 + 20 + 100, 640 + 50));

    const DrawCommand& p = list.Commands()[1];
    // Without a sprite the image becomes a coloured rectangle, and its fill amount stays at the
    // full 1.
    EXPECT_EQ(p.kind, DrawKind::Rect);
    EXPECT_EQ(p.color, engine::Color(0, 0, 0, 0.5f));
    EXPECT_FLOAT_EQ(p.fillAmount, 1.0f);
}

TEST_F(DrawListBuilderTest, TextsCarryTheirRuns) {
    Node& root = Canvas("Canvas", 0);
    Node& node = root.CreateChild("label");
    auto& text = node.AddComponent<engine::Text>();
    // The tag splits the text into two runs, "Stage " and "3"; the markup itself is not part of
    // either.
    text.SetText("Stage <color=#FFD700>3</color>");
    text.SetFontSize(32);
    text.SetAlignment(engine::TextAnchor::UpperLeft);
    text.SetColor({1, 1, 1, 0.25f});
    ASSERT_EQ(Names(), "label");
    const DrawCommand& c = list.Commands()[0];
    EXPECT_EQ(c.kind, DrawKind::Text);
    // ASSERT, not EXPECT, because the pointer is dereferenced and indexed right below.
    ASSERT_NE(c.runs, nullptr);
    ASSERT_EQ(c.runs->size(), 2u);
    EXPECT_EQ((*c.runs)[1].text, "3");
    EXPECT_EQ(c.fontSize, 32);
    EXPECT_EQ(c.alignment, engine::TextAnchor::UpperLeft);
    // The tag #FFD700 gives no alpha, so the run keeps the 0.25 of the whole text and fades with
    // it.
    EXPECT_FLOAT_EQ((*c.runs)[1].Resolve(c.color).a, 0.25f);
}

}  // namespace
