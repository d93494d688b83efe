/*
 * Checks how anchors, pivot, size delta and anchored position combine into a node's local position
 * and rect, and how these follow a change of the parent. Setters on a rect show their result at
 * once, while children take up a new parent size in `LayoutTree`, which the tests call after
 * resizing. Moves made directly on the node flow back into the anchored position.
 */
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

namespace {

using engine::Node;
using engine::Rect;
using engine::RectTransform;
using engine::Vec2;
using engine::Vec3;

class RectTransformTest : public ::testing::Test {
  protected:
    void SetUp() override {
        parentRect = &parent.AddComponent<RectTransform>();
        parentRect->SetSizeDelta({400, 200});
    }
    void TearDown() override { engine::SceneManager::ResetForTests(); }

    RectTransform& Child() { return parent.CreateChild("child").AddComponent<RectTransform>(); }
    static Vec2 Local(const RectTransform& r) {
        Vec3 p = r.Owner().LocalPosition();
        return {p.x, p.y};
    }

    // `scene` has to stay declared before `parent`, which is created from it during member
    // initialisation.
    engine::Scene scene{"Test"};
    Node& parent = scene.CreateNode("parent");
    RectTransform* parentRect = nullptr;
};

// Size is the anchor span times the parent size, plus the size delta; the position is the pivot's
// point within the anchor span, plus the anchored position. The lower left button starts at (-200,
// -100), and (10, 20) takes it to (-190, -80). The rect is measured from the pivot, so its corner
// is minus pivot times size.
TEST_F(RectTransformTest, AnchorsPivotSizeAndPosition) {
    struct Case {
        const char* name;
        Vec2 anchorMin, anchorMax, pivot, sizeDelta, anchored;
        Vec2 local;
        Rect rect;
    };
    // The parent is 400 x 200 around its centre.
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {0, 0}, {0, 0}, {-50, -25, 100, 50}},
        {"stretched", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0}, {-200, -100, 400, 200}},
        {"inset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-40, -20}, {0, 0}, {0, 0}, {-180, -90, 360, 180}},
        {"top bar", {0, 1}, {1, 1}, {0.5f, 1}, {0, 60}, {0, 0}, {0, 100}, {-200, -60, 400, 60}},
        {"lower left button", {0, 0}, {0, 0}, {0, 0}, {80, 40}, {10, 20}, {-190, -80}, {0, 0, 80, 40}},
        {"right edge, pivot right",
         {1, 0.5f},
         {1, 0.5f},
         {1, 0.5f},
         {50, 50},
         {-5, 0},
         {195, 0},
         {-50, -25, 50, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new child for each case, so no setting carries over from the one before.
        RectTransform& r = Child();
        r.SetAnchors(c.anchorMin, c.anchorMax);
        r.SetPivot(c.pivot);
        r.SetSizeDelta(c.sizeDelta);
        r.SetAnchoredPosition(c.anchored);
        EXPECT_EQ(Local(r), c.local);
        EXPECT_EQ(r.GetRect(), c.rect);
    }
}

TEST_F(RectTransformTest, AParentResizeMovesChildrenByTheirAnchors) {
    RectTransform& bar = Child();
    bar.SetAnchors({0, 1}, {1, 1});
    bar.SetPivot({0.5f, 1});
    bar.SetSizeDelta({0, 60});
    // The top edge moves from 100 to 150 and the full-width span grows to 600, while the fixed
    // height of 60 stays.
    parentRect->SetSizeDelta({600, 300});
    RectTransform::LayoutTree(parent);
    EXPECT_EQ(Local(bar), Vec2(0, 150));
    EXPECT_EQ(bar.Size(), Vec2(600, 60));
}

TEST_F(RectTransformTest, MovesMadeOnTheNodeAreKept) {
    RectTransform& r = Child();
    r.SetAnchors({1, 1}, {1, 1});
    // The anchor is the parent's upper right corner, (200, 100), which makes the offset (-50,
    // -10). Depth has no anchor and must pass through layout unchanged.
    r.Owner().SetLocalPosition({150, 90, -4});
    // Taken into the anchored position, not undone by the next layout ...
    EXPECT_EQ(r.AnchoredPosition(), Vec2(-50, -10));
    RectTransform::LayoutTree(parent);
    EXPECT_EQ(r.Owner().LocalPosition(), Vec3(150, 90, -4));
    // ... and carried along when the parent grows.
    parentRect->SetSizeDelta({500, 200});
    RectTransform::LayoutTree(parent);
    EXPECT_EQ(Local(r), Vec2(200, 90));
}

TEST_F(RectTransformTest, StretchCoversTheParentAndThenAPlacementSticks) {
    RectTransform& r = Child();
    r.SetAnchoredPosition({30, 30});
    // The offset of 30 set before must be cleared too, or the rect would cover the parent's size
    // but sit beside it.
    r.StretchToParent();
    EXPECT_EQ(r.GetRect(), Rect(-200, -100, 400, 200));
    EXPECT_EQ(Local(r), Vec2(0, 0));
    // The way a screen is brought in: stretched, then placed a little below the centre.
    r.Owner().SetLocalPosition({0, -4, 0});
    RectTransform::LayoutTree(parent);
    EXPECT_EQ(Local(r), Vec2(0, -4));
}

TEST_F(RectTransformTest, ANodeWithoutParentRectHasAZeroParent) {
    Node& loose = scene.CreateNode("loose");
    auto& r = loose.AddComponent<RectTransform>();
    r.SetAnchors({0, 0}, {1, 1});
    // The anchor span of a zero parent is zero, so the size delta alone gives the size, centred on
    // the pivot.
    r.SetSizeDelta({10, 10});
    EXPECT_EQ(r.GetRect(), Rect(-5, -5, 10, 10));
}

}  // namespace
