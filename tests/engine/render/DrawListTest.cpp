/*
 * Checks how sprite renderers in a scene become a sorted list of draw commands. AddSpriteRenderers
 * collects commands from the scene's nodes, and Sort puts them in paint order by sorting layer,
 * then order number, then place in the hierarchy. The fixture installs its own layer list and
 * offers helpers that build renderers and turn the sorted commands back into node names, so a test
 * can state the expected paint order as one string.
 */
#include "engine/render/DrawList.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/render/SortingGroup.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

namespace {

using engine::DrawCommand;
using engine::DrawList;
using engine::Node;
using engine::Scene;
using engine::SpriteRenderer;

class DrawListTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A layer's place in this list is its rank in painting: index 0 is painted first and lies
        // furthest back.
        engine::SortingLayers::Instance().SetLayers({"Default", "Ground", "Unit", "Effect"});
        sprite->name = "box";
        sprite->size = {2, 4};
        sprite->pivot = {0.5f, 0};
    }
    void TearDown() override {
        engine::SortingLayers::ResetForTests();
        engine::SceneManager::ResetForTests();
    }

    // Adds a renderer that shows the shared sprite. The check on SetSortingLayer catches a
    // misspelt layer name, which would otherwise leave the renderer on its former layer and give a
    // confusing order later.
    SpriteRenderer& Renderer(Node& node, const char* layer, int order) {
        auto& r = node.AddComponent<SpriteRenderer>();
        r.SetSprite(sprite);
        EXPECT_TRUE(r.SetSortingLayer(layer));
        r.SetSortingOrder(order);
        return r;
    }
    // Node names of the list, in paint order.
    std::string Order() {
        list.Clear();
        list.AddSpriteRenderers(scene);
        list.Sort();
        std::string out;
        for (const DrawCommand& c : list.Commands()) {
            const Node* found = nullptr;
            // A command holds just the node's id, so the name is found by searching the tree under
            // each root. A "?" in the result marks an id that belongs to no node in the scene.
            for (std::size_t i = 0; i < scene.RootCount() && !found; ++i)
                found = FindId(*scene.Root(i), c.node);
            out += (out.empty() ? "" : " ") + (found ? found->Name() : std::string("?"));
        }
        return out;
    }
    static const Node* FindId(const Node& node, engine::OwnerId id) {
        if (node.Id() == id) return &node;
        for (std::size_t i = 0; i < node.ChildCount(); ++i)
            if (const Node* found = FindId(*node.Child(i), id)) return found;
        return nullptr;
    }

    std::shared_ptr<engine::Sprite> sprite = std::make_shared<engine::Sprite>();
    Scene scene{"Test"};
    DrawList list;
};

TEST_F(DrawListTest, LayerThenOrderThenHierarchy) {
    Node& root = scene.CreateNode("root");
    Renderer(root.CreateChild("a"), "Effect", 0);
    Renderer(root.CreateChild("b"), "Unit", 5);
    Renderer(root.CreateChild("c"), "Unit", -1);
    Renderer(root.CreateChild("d"), "Unit", 5);
    Renderer(root.CreateChild("e"), "Ground", 100);
    // Ground comes before Unit, so e is first despite its order of 100. Within Unit, c has -1,
    // while b and d tie at 5 and keep their hierarchy order.
    EXPECT_EQ(Order(), "e c b d a");
}

TEST_F(DrawListTest, InactiveDisabledAndSpritelessRenderersDrawNothing) {
    Node& root = scene.CreateNode("root");
    Renderer(root.CreateChild("a"), "Default", 0);
    Node& b = root.CreateChild("b");
    Renderer(b.CreateChild("c"), "Default", 0);
    // Switching off b must also hide its child c, which is itself still active.
    b.SetActive(false);
    Renderer(root.CreateChild("d"), "Default", 0).SetEnabled(false);
    Renderer(root.CreateChild("e"), "Default", 0).SetSprite(nullptr);
    Renderer(root.CreateChild("f"), "Default", 0);
    root.Find("f")->Destroy();
    EXPECT_EQ(Order(), "a");
}

TEST_F(DrawListTest, ASortingGroupSortsAsOne) {
    // Two units on the same layer: the second unit's low-order part must not slip under the first
    // unit's high-order part.
    Node& root = scene.CreateNode("root");
    Node& unit1 = root.CreateChild("unit1");
    unit1.AddComponent<engine::SortingGroup>().SetSortingLayer("Unit");
    Renderer(unit1.CreateChild("a"), "Default", 3);
    Renderer(unit1.CreateChild("b"), "Default", 1);
    Node& unit2 = root.CreateChild("unit2");
    unit2.AddComponent<engine::SortingGroup>().SetSortingLayer("Unit");
    Renderer(unit2.CreateChild("c"), "Default", 0);
    Renderer(root.CreateChild("d"), "Ground", 50);
    Renderer(root.CreateChild("e"), "Effect", -5);
    // The groups are ranked by their own layer, Unit, and the Default layer of their children
    // counts only inside the group. Both groups tie, so unit1 comes first with b (1) before a (3),
    // then c. Without groups the result would be "c b a d e".
    EXPECT_EQ(Order(), "d b a c e");
}

TEST_F(DrawListTest, SpriteCommandCarriesPlacementTintAndFlip) {
    Node& node = scene.CreateNode("a");
    node.SetLocalPosition({10, 2, 0});
    node.SetLocalScale({2, 2, 1});
    auto& r = Renderer(node, "Unit", 0);
    r.SetColor({1, 0, 0, 0.5f});
    r.SetFlipX(true);
    list.AddSpriteRenderers(scene);
    ASSERT_EQ(list.Size(), 1u);
    const DrawCommand& c = list.Commands()[0];
    EXPECT_EQ(c.space, engine::DrawSpace::World);
    EXPECT_EQ(c.sprite, sprite.get());
    // Pivot at the bottom centre: the rect stands on the node's origin.
    EXPECT_EQ(c.rect, engine::Rect(-1, 0, 2, 4));
    // Scale 2 and offset (10, 2) give 1 * 2 + 10 = 12 and 4 * 2 + 2 = 10. The flip is not part of
    // the transform; it travels as a separate flag.
    EXPECT_EQ(c.transform.Apply({1, 4}), engine::Vec2(12, 10));
    EXPECT_EQ(c.color, engine::Color(1, 0, 0, 0.5f));
    EXPECT_TRUE(c.flipX);

    r.SetSize({6, 1});
    list.Clear();
    list.AddSpriteRenderers(scene);
    // The size set on the renderer replaces the sprite's own, and the pivot is applied to it: 0.5
    // * 6 puts the left edge at -3.
    EXPECT_EQ(list.Commands()[0].rect, engine::Rect(-3, 0, 6, 1));
}

TEST_F(DrawListTest, UnknownSortingLayerIsRefused) {
    Node& node = scene.CreateNode("a");
    auto& r = Renderer(node, "Unit", 0);
    EXPECT_FALSE(r.SetSortingLayer("Sky"));
    EXPECT_EQ(r.SortingLayerName(), "Unit");
    EXPECT_EQ(r.SortingLayerIndex(), 2);
}

}  // namespace
