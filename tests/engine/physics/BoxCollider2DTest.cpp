/*
 * Checks where a box collider lies in the world, given its size, its offset and the transforms of
 * its node and parent. One table of cases sets up a fresh transform and asks once; another test
 * keeps a single box and changes it step by step, asking after each change, to catch a stale
 * cached box. The last test covers unusable sizes and the order of ids. Nodes are made in the
 * shared current scene, which is reset after each test.
 */
#include "engine/physics/BoxCollider2D.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"

namespace {

using engine::BoxCollider2D;
using engine::Node;
using engine::Vec2;
using engine::Vec3;

// One row of the table: the transforms to apply and the corners of the upright box that should
// result. The text in what is printed when a corner is off.
struct BoundsCase {
    const char* what;
    Vec3 parentScale;
    Vec3 position;
    Vec3 euler;
    Vec3 scale;
    Vec2 min;
    Vec2 max;
};

class BoxCollider2DTest : public ::testing::TestWithParam<BoundsCase> {
  protected:
    void TearDown() override { engine::SceneManager::ResetForTests(); }
};

// A 1 x 2 box offset (0.5, 1) from its node: the way a unit's body box stands on its feet.
TEST_P(BoxCollider2DTest, WorldBoxFollowsTheNodesTransform) {
    const BoundsCase c = GetParam();
    Node& parent = engine::SceneManager::Instance().Current().CreateNode("Holder");
    parent.SetLocalScale(c.parentScale);
    Node& node = parent.CreateChild("Unit");
    node.SetLocalPosition(c.position);
    node.SetLocalEulerAngles(c.euler);
    node.SetLocalScale(c.scale);
    // The offset is the centre of the box, so before any transform it covers (0, 0) to (1, 2).
    auto& box = node.AddComponent<BoxCollider2D>(Vec2{1.0f, 2.0f}, Vec2{0.5f, 1.0f});
    const auto bounds = box.WorldBounds();
    EXPECT_NEAR(bounds.min.x, c.min.x, 1e-5f) << c.what;
    EXPECT_NEAR(bounds.min.y, c.min.y, 1e-5f) << c.what;
    EXPECT_NEAR(bounds.max.x, c.max.x, 1e-5f) << c.what;
    EXPECT_NEAR(bounds.max.y, c.max.y, 1e-5f) << c.what;
}

// A quarter turn takes (x, y) to (-y, x), so the far corner (1, 2) lands on (-2, 1) and the bounds
// are (-2, 0) to (0, 1). Under the parent scaled by 2, the node's x of 1 becomes 2 and the box
// grows to 2 x 4.
INSTANTIATE_TEST_SUITE_P(
    Transforms, BoxCollider2DTest,
    ::testing::Values(
        BoundsCase{"plain", Vec3::One(), {3, 1, 0}, {}, Vec3::One(), {3, 1}, {4, 3}},
        BoundsCase{"scaled", Vec3::One(), {3, 1, 0}, {}, {2, 0.5f, 1}, {3, 1}, {5, 2}},
        // An enemy faces left by a negative x scale: its offset is mirrored, its size stays.
        BoundsCase{"mirrored", Vec3::One(), {3, 1, 0}, {}, {-1, 1, 1}, {2, 1}, {3, 3}},
        BoundsCase{"turned 180", Vec3::One(), {3, 1, 0}, {0, 0, 180}, Vec3::One(), {2, -1}, {3, 1}},
        BoundsCase{"turned 90", Vec3::One(), {0, 0, 0}, {0, 0, 90}, Vec3::One(), {-2, 0}, {0, 1}},
        BoundsCase{"under a scaled parent", {2, 2, 1}, {1, 0, 0}, {}, Vec3::One(), {2, 0}, {4, 4}}));

// The world box is kept between asks; every change that moves it must show at the next ask.
TEST(BoxCollider2DCacheTest, WorldBoxFollowsEveryChangeAfterItWasAskedFor) {
    Node& parent = engine::SceneManager::Instance().Current().CreateNode("Lane");
    Node& node = parent.CreateChild("Unit");
    auto& box = node.AddComponent<BoxCollider2D>(Vec2{1.0f, 2.0f}, Vec2{0.5f, 1.0f});
    // Each call also leaves a freshly worked out box behind, so the next change has something to
    // make stale.
    auto expectBox = [&box](Vec2 min, Vec2 max, const char* after) {
        const auto bounds = box.WorldBounds();
        EXPECT_NEAR(bounds.min.x, min.x, 1e-5f) << after;
        EXPECT_NEAR(bounds.min.y, min.y, 1e-5f) << after;
        EXPECT_NEAR(bounds.max.x, max.x, 1e-5f) << after;
        EXPECT_NEAR(bounds.max.y, max.y, 1e-5f) << after;
    };
    expectBox({0, 0}, {1, 2}, "start");
    expectBox({0, 0}, {1, 2}, "asked again");
    node.SetLocalPosition({3, 0, 0});
    expectBox({3, 0}, {4, 2}, "own move");
    parent.SetLocalPosition({0, 1, 0});
    // Someone reads the transform before the box is asked for again.
    EXPECT_FLOAT_EQ(node.Position().y, 1.0f);
    expectBox({3, 1}, {4, 3}, "parent's move, read since");
    parent.SetLocalScale({2, 1, 1});
    // The parent's scale moves the node from x 3 to 6 and doubles the width to 2.
    expectBox({6, 1}, {8, 3}, "parent's scale");
    box.SetSize({2.0f, 2.0f});
    // The width is now 2 * 2 = 4 and the centre 6 + 0.5 * 2 = 7, hence 5 to 9.
    expectBox({5, 1}, {9, 3}, "new size");
    box.SetOffset({0.0f, 0.0f});
    expectBox({4, 0}, {8, 2}, "new offset");
    box.SetSize({1.0f, 2.0f});
    expectBox({5, 0}, {7, 2}, "narrower");
    node.SetLocalEulerAngles({0, 0, 90});
    // Turned, the 1 x 2 box lies 2 wide and 1 high; the parent's x scale then makes it 4 wide
    // around (6, 1).
    expectBox({4, 0.5f}, {8, 1.5f}, "turned");
    // There is no fixture here to clean up, so the test resets the scene itself.
    engine::SceneManager::ResetForTests();
}

TEST(BoxCollider2DSizeTest, SizesBelowZeroBecomeZeroAndIdsRise) {
    Node& node = engine::SceneManager::Instance().Current().CreateNode("N");
    auto& a = node.AddComponent<BoxCollider2D>(Vec2{-1.0f, 2.0f});
    EXPECT_EQ(a.Size(), (Vec2{0.0f, 2.0f}));
    // NaN compares false with everything, so a plain "below zero" check would let it through; it
    // has to end up as 0 too.
    a.SetSize({3.0f, std::numeric_limits<float>::quiet_NaN()});
    EXPECT_EQ(a.Size(), (Vec2{3.0f, 0.0f}));
    auto& b = node.AddComponent<BoxCollider2D>();
    EXPECT_EQ(b.Size(), (Vec2{1.0f, 1.0f}));
    EXPECT_GT(b.Id(), a.Id());
    engine::SceneManager::ResetForTests();
}

}  // namespace
