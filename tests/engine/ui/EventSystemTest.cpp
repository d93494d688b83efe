/*
 * Drives pointer routing through the interface by injecting mouse and touch input and comparing
 * the button events that come out. Each test builds images and buttons below a canvas, runs
 * frames, and reads `log`, where the handler set in `Btn` appends the node's name and the event
 * type: 0 for press, 1 for release, 2 for click. Input, event system and scenes are shared by the
 * whole process, so the fixture resets them around each test. Within a test, `log` keeps growing
 * until it is cleared.
 */
#include "engine/ui/EventSystem.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace {

using engine::Button;
using engine::EventSystem;
using engine::Input;
using engine::Node;
using engine::Vec2;

// A 1024 x 640 window and a canvas at scale 1: canvas units are window pixels, the centre is (512, 320).
class EventSystemTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Input::ResetForTests();
        EventSystem::ResetForTests();
        canvasNode = &engine::SceneManager::Instance().Current().CreateNode("Canvas");
        canvas = &canvasNode->AddComponent<engine::Canvas>();
    }
    void TearDown() override {
        engine::SceneManager::ResetForTests();
        Input::ResetForTests();
        EventSystem::ResetForTests();
        engine::Screen::ResetForTests();
    }

    // An image of `size` centred at window point `centre` below `parent`.
    static Node& Box(Node& parent, const std::string& name, Vec2 centre, Vec2 size) {
        Node& node = parent.CreateChild(name);
        auto& rect = node.AddComponent<engine::RectTransform>();
        rect.SetSizeDelta(size);
        // The walk adds up local positions from `parent` to just below the root, whose origin is
        // taken as the window centre. For an icon at (470, 320) on a button at (512, 320) the
        // button adds (0, 0), so the anchored position is (-42, 0). Scale and rotation are not
        // counted, so this holds only below unscaled, unrotated parents.
        Vec2 parentOrigin{512, 320};
        for (const Node* p = &parent; p && p != canvasNodeOf(parent); p = p->Parent()) {
            engine::Vec3 local = p->LocalPosition();
            parentOrigin += Vec2{local.x, local.y};
        }
        rect.SetAnchoredPosition(centre - parentOrigin);
        node.AddComponent<engine::Image>();
        return node;
    }
    static const Node* canvasNodeOf(const Node& node) {
        const Node* n = &node;
        while (n->Parent()) n = n->Parent();
        return n;
    }
    Button& Btn(Node& parent, const std::string& name, Vec2 centre, Vec2 size = {100, 60}) {
        Node& node = Box(parent, name, centre, size);
        auto& button = node.AddComponent<Button>();
        // All buttons write to the one string, so the tests also check the order of events between
        // buttons. The trailing space is part of the expected texts.
        button.SetHandler(
            [this](Button& b, int type) { log += b.Owner().Name() + ":" + std::to_string(type) + " "; });
        return button;
    }
    void Frame() {
        // Input moves on first, so that events injected before this call are part of the state
        // that `Process` routes.
        Input::Instance().BeginFrame();
        EventSystem::Instance().Process();
    }
    void Tap(Vec2 at) {
        Input::Instance().InjectTap(at);
        // Two frames, so that a press and a release delivered in different frames are both handled
        // before `log` is read.
        Frame();
        Frame();
    }

    Node* canvasNode = nullptr;
    engine::Canvas* canvas = nullptr;
    std::string log;
};

TEST_F(EventSystemTest, TheTopMostButtonGetsDownUpAndClick) {
    Btn(*canvasNode, "A", {500, 300});
    Btn(*canvasNode, "B", {540, 300});  // later sibling: drawn over A where they overlap
    // A covers x 450 to 550 and B covers 490 to 590: 520 lies in both, 460 only in A.
    Tap({520, 300});
    EXPECT_EQ(log, "B:0 B:1 B:2 ");
    log.clear();
    Tap({460, 300});
    EXPECT_EQ(log, "A:0 A:1 A:2 ");
}

TEST_F(EventSystemTest, ClickOnlyWhenReleasedOverTheSameButton) {
    Btn(*canvasNode, "A", {300, 300});
    Btn(*canvasNode, "B", {700, 300});
    Input& in = Input::Instance();
    // The press, the move and the release are all queued before a frame runs. The press must still
    // be resolved where it was made, not where the pointer ended up.
    in.InjectMouseDown({300, 300});
    in.InjectMouseMove({700, 300});
    in.InjectMouseUp({700, 300});
    Frame();
    Frame();
    // Released over another button: the pressed one hears the release, nobody clicks.
    EXPECT_EQ(log, "A:0 A:1 ");
    log.clear();
    // The press hits no button, so nothing is remembered for this pointer and the release over A
    // has nobody to tell.
    in.InjectMouseDown({100, 100});
    in.InjectMouseUp({300, 300});
    Frame();
    Frame();
    EXPECT_EQ(log, "");
    // Dragged off and back on: still a click.
    in.InjectMouseDown({300, 300});
    // A frame after each step makes the system see the pointer away from A before it comes back.
    Frame();
    in.InjectMouseMove({900, 600});
    Frame();
    in.InjectMouseMove({310, 300});
    in.InjectMouseUp({310, 300});
    Frame();
    EXPECT_EQ(log, "A:0 A:1 A:2 ");
}

TEST_F(EventSystemTest, ACancelledTouchReleasesWithoutClick) {
    Btn(*canvasNode, "A", {300, 300});
    Input::Instance().InjectTouchDown(1, {300, 300});
    Input::Instance().InjectTouchCancel(1);
    Frame();
    Frame();
    EXPECT_EQ(log, "A:0 A:1 ");
}

TEST_F(EventSystemTest, BlockersAndButtonsThatCannotBePressed) {
    Btn(*canvasNode, "Below", {512, 320});
    // Made later than the button, so it lies on top. Neither it nor a node above it carries a
    // button, so the press ends here.
    Node& backdrop = Box(*canvasNode, "Backdrop", {512, 320}, {1024, 640});
    Tap({512, 320});
    EXPECT_EQ(log, "");
    // A plain image counts as interface here, with or without a button.
    EXPECT_TRUE(EventSystem::Instance().IsPointerOverUI(Vec2{512, 320}));

    // An image that is no raycast target lets pointers through.
    backdrop.GetComponent<engine::Image>()->SetRaycastTarget(false);
    Tap({512, 320});
    EXPECT_EQ(log, "Below:0 Below:1 Below:2 ");
    log.clear();

    // A button that is not interactable is on top and takes the pointer, doing nothing.
    Button& grey = Btn(*canvasNode, "Grey", {512, 320});
    grey.SetInteractable(false);
    Tap({512, 320});
    EXPECT_EQ(log, "");
    // A disabled button component is not a button at all: its image blocks like any image.
    grey.SetInteractable(true);
    grey.SetEnabled(false);
    Tap({512, 320});
    EXPECT_EQ(log, "");
    // An inactive node is not there.
    grey.Owner().SetActive(false);
    Tap({512, 320});
    EXPECT_EQ(log, "Below:0 Below:1 Below:2 ");
}

TEST_F(EventSystemTest, PressesReachTheButtonAboveTheHitImage) {
    Button& button = Btn(*canvasNode, "Btn", {512, 320}, {200, 80});
    // The icon covers x 450 to 490, inside the button's 412 to 612, and is drawn over it. It has
    // no button of its own, so the press climbs to the parent and is logged under the parent's
    // name.
    Box(button.Owner(), "Icon", {470, 320}, {40, 40});
    Tap({470, 320});
    EXPECT_EQ(log, "Btn:0 Btn:1 Btn:2 ");
}

TEST_F(EventSystemTest, CanvasOrderBeatsCreationOrder) {
    canvas->SetSortingOrder(10);
    Btn(*canvasNode, "High", {512, 320});
    // Made after the first canvas, so creation order alone would put it on top; its order 0
    // against 10 keeps it below.
    Node& low = engine::SceneManager::Instance().Current().CreateNode("LowCanvas");
    low.AddComponent<engine::Canvas>().SetSortingOrder(0);
    Btn(low, "Low", {512, 320});
    Tap({512, 320});
    EXPECT_EQ(log, "High:0 High:1 High:2 ");
    log.clear();
    // A nested canvas that overrides the sorting climbs above its parent's canvas.
    Node& nested = low.CreateChild("Nested");
    nested.AddComponent<engine::RectTransform>().StretchToParent();
    auto& nestedCanvas = nested.AddComponent<engine::Canvas>();
    nestedCanvas.SetOverrideSorting(true);
    nestedCanvas.SetSortingOrder(20);
    Btn(nested, "Top", {512, 320});
    Tap({512, 320});
    EXPECT_EQ(log, "Top:0 Top:1 Top:2 ");
}

TEST_F(EventSystemTest, ANodeScaledToNothingCatchesNothing) {
    Button& button = Btn(*canvasNode, "Popup", {512, 320});
    // A scale of 0 has no inverse, so the point cannot be mapped back into the node and must count
    // as a miss.
    button.Owner().SetLocalScale({0, 0, 1});
    Tap({512, 320});
    EXPECT_EQ(log, "");
    button.Owner().SetLocalScale({1, 1, 1});
    Tap({512, 320});
    EXPECT_EQ(log, "Popup:0 Popup:1 Popup:2 ");
}

TEST_F(EventSystemTest, FingersAreRoutedApartAndAskedAboutSeparately) {
    Btn(*canvasNode, "A", {200, 300});
    Btn(*canvasNode, "B", {800, 300});
    Input& in = Input::Instance();
    in.InjectTouchDown(1, {200, 300});
    in.InjectTouchDown(2, {800, 300});
    // Finger 3 touches neither button and finger 4 never goes down; both get the answer false.
    in.InjectTouchDown(3, {512, 600});
    Frame();
    EXPECT_TRUE(EventSystem::Instance().IsPointerOverUI(1));
    EXPECT_TRUE(EventSystem::Instance().IsPointerOverUI(2));
    EXPECT_FALSE(EventSystem::Instance().IsPointerOverUI(3));
    EXPECT_FALSE(EventSystem::Instance().IsPointerOverUI(4));
    // Finger 2 is released first, yet A:1 is expected before B:1: pointers are not handled in the
    // order of their release events.
    in.InjectTouchUp(2, {800, 300});
    in.InjectTouchUp(1, {800, 300});
    Frame();
    // Finger 1 let go over B: A hears its release, and B clicks only for finger 2.
    EXPECT_EQ(log, "A:0 B:0 A:1 B:1 B:2 ");
}

TEST_F(EventSystemTest, AHandlerThatOpensInterfaceIsSeenByLaterPointers) {
    Button& opener = Btn(*canvasNode, "Opener", {200, 300});
    Btn(*canvasNode, "Under", {800, 300});
    // Replaces the logging handler from `Btn`, so this one has to write to `log` itself.
    opener.SetHandler([this](Button&, int type) {
        log += "Opener:" + std::to_string(type) + " ";
        if (type == Button::kPressDown) Box(*canvasNode, "Modal", {512, 320}, {1024, 640});
    });
    Input& in = Input::Instance();
    in.InjectTouchDown(1, {200, 300});
    // Both presses fall in the same frame. The second must be tested against the tree as the first
    // handler left it, so it hits the new full-size image instead of the button.
    in.InjectTouchDown(2, {800, 300});
    Frame();
    EXPECT_EQ(log, "Opener:0 ");
}

}  // namespace
