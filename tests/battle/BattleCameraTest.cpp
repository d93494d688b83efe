/*
 * Checks the battle camera: how it fits the screen, follows one finger, zooms with two fingers or
 * the wheel, glides after a flick and shakes, and how the far background camera follows it. Input
 * is injected as touch, mouse or wheel events and takes effect when a frame is stepped, so the
 * number of steps between events is part of each case. The screen size decides the fitted zoom,
 * the zoom decides the view's width, and that width decides how far the camera may pan. Most
 * expected numbers follow from this chain.
 */
#include "battle/BattleCameraScroll.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "battle/BattleCameraBgFar.h"
#include "battle/BattleCameraMultiScale.h"
#include "battle/BattleCameraScale.h"
#include "battle/BattleManager.h"
#include "engine/backend/Application.h"
#include "engine/backend/Camera.h"
#include "engine/core/FrameClock.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/battle/BattleFixture.h"
#include "tests/common/AllocCounter.h"

namespace battletest {
namespace {

// In world units. With the 1024 x 640 screen zoomed fully in, a pixel is 0.01 units, so this is a
// tenth of a pixel.
constexpr float kEps = 1e-3f;

class BattleCameraTest : public BattleTest {
  protected:
    // Screen and EventSystem are single instances that outlive a test, so a size or interface
    // state set by one test would reach the next without these resets.
    void SetUp() override {
        BattleTest::SetUp();
        engine::Screen::ResetForTests();
        engine::EventSystem::ResetForTests();
    }
    void TearDown() override {
        // The battle is taken down before the screen and event system it uses are reset.
        BattleTest::TearDown();
        engine::Screen::ResetForTests();
        engine::EventSystem::ResetForTests();
    }

    BattleCameraScroll& Cam() const { return *Manager().scBattleCameraScroll; }
    engine::Camera& Lens() const { return *Cam().cameraThis; }
    // The position without the shake offset; the node's own position includes it.
    float X() const { return Cam().realCameraPos.x; }
    static float Aspect() { return engine::Screen::Instance().Aspect(); }
    // Window pixels per world unit at the current zoom.
    float Ppu() const {
        // An orthographic size is half the view's height. At the opening zoom of 4.288 on a screen
        // 640 high this gives 640 / 8.576, about 74.6 pixels a unit.
        return static_cast<float>(engine::Screen::Instance().Height()) / (2.0f * Lens().OrthographicSize());
    }

    void Down(int finger, engine::Vec2 at) {
        // Each helper steps one frame after its event, so the camera sees every event separately.
        // Events that belong to one frame, such as both fingers of a pinch, have to be injected
        // directly.
        engine::Input::Instance().InjectTouchDown(finger, at);
        Step();
    }
    void Move(int finger, engine::Vec2 at) {
        engine::Input::Instance().InjectTouchMove(finger, at);
        Step();
    }
    void Up(int finger, engine::Vec2 at) {
        engine::Input::Instance().InjectTouchUp(finger, at);
        Step();
    }
    // Wheel notches until the camera is fully zoomed in (positive) or out (negative).
    void Wheel(float notch, int frames) {
        for (int i = 0; i < frames; ++i) {
            engine::Input::Instance().InjectWheel({0.0f, notch});
            Step();
        }
    }
    // The world x under a window point now.
    float WorldX(engine::Vec2 at) const { return Lens().ScreenToWorldPoint({at.x, at.y, 0.0f}).x; }
};

// ---- Fitting ----

struct ScreenCase {
    const char* name;
    int width;
    int height;
};

class BattleCameraScreenTest : public BattleCameraTest, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(BattleCameraScreenTest, TheFittedViewIsTenUnitsWideAndTheBattleOpensZoomedOutNearTheBase) {
    // The size has to be set before the battle starts, because the camera fits itself to the
    // screen at the start.
    engine::Screen::Instance().SetSize(GetParam().width, GetParam().height);
    StartBattle(kQuietStage);
    const BattleCameraScroll& cam = Cam();
    // The width is fixed and the height follows: an aspect of 1.6 gives a half height of 3.2, and
    // 16:9 gives 2.88.
    EXPECT_NEAR(2.0f * cam.minOrthographicSize * Aspect(), 10.24f, kEps);
    EXPECT_NEAR(cam.maxOrthographicSize, 1.5f * cam.minOrthographicSize, kEps);
    EXPECT_NEAR(Lens().OrthographicSize(), 1.34f * cam.minOrthographicSize, kEps);
    EXPECT_NEAR(cam.zoomTargetOrthoSize, cam.minOrthographicSize, kEps);
    const float halfWidth = Aspect() * Lens().OrthographicSize();
    // The camera's centre must stay half a view away from either end of the 16-unit field. At the
    // opening zoom that half is 5.12 * 1.34 = 6.8608 on each of these screens, so the limits are
    // 6.8608 and 9.1392 and the view opens at 7.8608.
    EXPECT_NEAR(cam.leftMoveLimit, halfWidth, kEps);
    EXPECT_NEAR(cam.rightMoveLimit, 16.0f - halfWidth, kEps);
    const engine::Vec3 at = cam.Owner().Position();
    EXPECT_NEAR(at.x, cam.leftMoveLimit + 1.0f, kEps);
    EXPECT_NEAR(at.y, 3.6f, kEps);
    EXPECT_FLOAT_EQ(at.z, -500.0f);
}

INSTANTIATE_TEST_SUITE_P(Screens, BattleCameraScreenTest,
                         ::testing::Values(ScreenCase{"design", 1024, 640},
                                           ScreenCase{"wide16x9", 1920, 1080},
                                           ScreenCase{"old4x3", 1024, 768}, ScreenCase{"tall", 2340, 1080}),
                         [](const auto& info) { return std::string(info.param.name); });

struct PolicyCase {
    const char* name;
    ScalePolicy policy;
    float screenAspect;
    float halfHeight;
};

class ScaleCameraTest : public ::testing::TestWithParam<PolicyCase> {};

TEST_P(ScaleCameraTest, EachPolicyFitsTheDesignItsOwnWay) {
    // Design 1024 x 640 at 100 pixels a unit: 3.2 shows the design height, 5.12 / r its width.
    const PolicyCase& c = GetParam();
    EXPECT_NEAR(ScaleCamera::HalfHeight(c.policy, 1024.0f, 640.0f, 100.0f, c.screenAspect), c.halfHeight,
                1e-4f);
}

// At aspect 2.0 the width needs 5.12 / 2.0 = 2.56, at 1.25 it needs 4.096, and the height needs
// 3.2 on both. NO_BORDER takes the smaller of the two needs, so nothing outside the design shows.
// SHOW_ALL gives 0, which stands for no size at all.
INSTANTIATE_TEST_SUITE_P(
    Policies, ScaleCameraTest,
    ::testing::Values(PolicyCase{"fixedWidthWide", ScalePolicy::FIXED_WIDTH, 2.0f, 2.56f},
                      PolicyCase{"fixedWidthNarrow", ScalePolicy::FIXED_WIDTH, 1.25f, 4.096f},
                      PolicyCase{"fixedHeight", ScalePolicy::FIXED_HEIGHT, 2.0f, 3.2f},
                      PolicyCase{"noBorderNarrow", ScalePolicy::NO_BORDER, 1.25f, 3.2f},
                      PolicyCase{"noBorderWide", ScalePolicy::NO_BORDER, 2.0f, 2.56f},
                      PolicyCase{"exactFitWide", ScalePolicy::EXACT_FIT, 2.0f, 2.56f},
                      PolicyCase{"stretch", ScalePolicy::STRETCH, 1.25f, 3.2f},
                      PolicyCase{"showAll", ScalePolicy::SHOW_ALL, 2.0f, 0.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BattleCameraTest, ExactFitAndStretchFixTheCameraShapeAndShowAllLeavesTheCameraAlone) {
    StartBattle(kQuietStage);
    engine::Camera& lens = Lens();
    // No policy gives 7.0 for this design, so finding it again proves that the camera was left
    // alone.
    lens.SetOrthographicSize(7.0f);
    ScaleCamera::SetCamera(lens, ScalePolicy::SHOW_ALL, 1024.0f, 640.0f, 100.0f);
    EXPECT_FLOAT_EQ(lens.OrthographicSize(), 7.0f);
    EXPECT_FALSE(lens.HasFixedAspect());
    // 1000 x 400 gives the fixed aspect of 2.5, and 400 pixels at a hundred a unit are 4 units
    // high, half of which is 2.0.
    ScaleCamera::SetCamera(lens, ScalePolicy::STRETCH, 1000.0f, 400.0f, 100.0f);
    EXPECT_FLOAT_EQ(lens.Aspect(), 2.5f);
    EXPECT_FLOAT_EQ(lens.OrthographicSize(), 2.0f);
}

TEST_F(BattleCameraTest, AMultiScaleCameraFitsTheMainCameraWhenItStartsUnlessItShowsAll) {
    StartBattle(kQuietStage);
    engine::Camera& main = *engine::Camera::Main();
    ASSERT_EQ(&main, &Lens());
    main.SetOrthographicSize(7.0f);
    engine::Scene& scene = engine::SceneManager::Instance().Current();
    scene.CreateNode("ShowAll").AddComponent<MultiScaleCamera>();
    MultiScaleCamera& fixedHeight = scene.CreateNode("FixedHeight").AddComponent<MultiScaleCamera>();
    fixedHeight.scalePolicy = ScalePolicy::FIXED_HEIGHT;
    // 800 pixels at a hundred a unit make a view 8 units high, hence the 4.0 expected below.
    fixedHeight.desiredHeight = 800.0f;
    // The battle camera refits itself only on retry or a screen change; this frame starts the two.
    Step();
    EXPECT_FLOAT_EQ(main.OrthographicSize(), 4.0f);
}

// ---- One finger ----

TEST_F(BattleCameraTest, DraggingPastEitherEndStopsWithTheViewEdgeOnTheFieldsEdge) {
    StartBattle(kQuietStage);
    Down(1, {512.0f, 320.0f});
    // The finger moves right and the field with it, so the camera goes left. The 500 pixels are
    // worth about 6.7 units, while the left limit is one unit away.
    for (float x = 612.0f; x <= 1012.0f; x += 100.0f) Move(1, {x, 320.0f});
    EXPECT_FLOAT_EQ(X(), Cam().leftMoveLimit);
    EXPECT_NEAR(Lens().WorldView().x, 0.0f, kEps);
    for (float x = 912.0f; x >= 12.0f; x -= 100.0f) Move(1, {x, 320.0f});
    EXPECT_FLOAT_EQ(X(), Cam().rightMoveLimit);
    const engine::Rect view = Lens().WorldView();
    EXPECT_NEAR(view.x + view.width, 16.0f, kEps);
    EXPECT_NEAR(Cam().Owner().Position().y, 3.6f, kEps);
}

TEST_F(BattleCameraTest, ADragKeepsThePointItGrabbedUnderTheFinger) {
    StartBattle(kQuietStage);
    const float startX = X();
    Down(1, {512.0f, 320.0f});
    // The world point under the finger is kept from the moment of touch. Comparing with it, and
    // not with the distance moved, also shows that no error builds up from move to move.
    const float grabbed = Cam().touchBeganWorldPos[0].x;
    Move(1, {532.0f, 300.0f});
    Move(1, {552.0f, 310.0f});
    EXPECT_LT(X(), startX);
    EXPECT_NEAR(WorldX({552.0f, 310.0f}), grabbed, kEps);
    Move(1, {492.0f, 310.0f});
    EXPECT_GT(X(), startX);
    EXPECT_NEAR(WorldX({492.0f, 310.0f}), grabbed, kEps);
}

TEST_F(BattleCameraTest, AGentleReleaseDoesNotGlide) {
    StartBattle(kQuietStage);
    Down(1, {512.0f, 320.0f});
    Move(1, {530.0f, 320.0f});
    // A frame with the finger held still makes the last movement zero, so the release carries no
    // speed into a glide.
    Step();
    const float before = X();
    Up(1, {530.0f, 320.0f});
    EXPECT_FALSE(Cam().isDragMoveSmooth);
    Step(10);
    EXPECT_FLOAT_EQ(X(), before);
}

TEST_F(BattleCameraTest, AFlickGlidesSlowingDownAndStopsTenUnitsShortOfItsGoal) {
    // The endless field is 20 units wide: room for a glide to end before the limit.
    StartBattle(kEndless);
    // Fully zoomed in, 100 pixels are one unit on this screen, which makes the distances below
    // easy to follow.
    Wheel(1.0f, 20);
    ASSERT_NEAR(Lens().OrthographicSize(), Cam().minOrthographicSize, kEps);
    Down(1, {600.0f, 320.0f});
    Move(1, {590.0f, 320.0f});
    // 50 pixels in the last frame: half a unit at this zoom, a goal 15 units on.
    Up(1, {540.0f, 320.0f});
    ASSERT_TRUE(Cam().isDragMoveSmooth);
    const float goal = Cam().dragMoveSmoothDestination.x;
    // Half a unit in the last frame is stretched thirtyfold into the goal. The tolerance leaves
    // room for the release frame's own movement.
    EXPECT_NEAR(goal - X(), 15.0f, 0.6f);
    std::vector<float> steps;
    float last = X();
    // The cap turns a glide that does not end into a failure instead of a hang.
    while (Cam().isDragMoveSmooth && steps.size() < 300) {
        Step();
        steps.push_back(X() - last);
        last = X();
    }
    ASSERT_GE(steps.size(), 3u);
    for (std::size_t i = 1; i < steps.size(); ++i) EXPECT_LT(steps[i], steps[i - 1]);
    // The glide ends in the first frame that brings the goal within 10 units: after the last step
    // the distance is at most 10, before it the distance was greater. Of the 15 units, about 5 are
    // really travelled.
    EXPECT_LE(goal - X(), 10.0f);
    EXPECT_GT(goal - (X() - steps.back()), 10.0f);
    EXPECT_LT(X(), Cam().rightMoveLimit);
}

TEST_F(BattleCameraTest, AFlickTowardsAnEndStopsAtTheLimit) {
    StartBattle(kQuietStage);
    Down(1, {500.0f, 320.0f});
    Move(1, {510.0f, 320.0f});
    Up(1, {560.0f, 320.0f});
    // The view opens one unit from the left limit, so the limit ends this glide long before the
    // goal could.
    ASSERT_TRUE(Cam().isDragMoveSmooth);
    StepUntil([this] { return !Cam().isDragMoveSmooth; }, 300);
    EXPECT_FLOAT_EQ(X(), Cam().leftMoveLimit);
}

TEST_F(BattleCameraTest, ATouchThatBeginsOnTheInterfaceOrAThirdFingerDoesNotPan) {
    StartBattle(kQuietStage);
    engine::Node& canvasNode = engine::SceneManager::Instance().Current().CreateNode("TestCanvas");
    canvasNode.AddComponent<engine::Canvas>();
    engine::Node& panel = canvasNode.CreateChild("Panel");
    auto& rect = panel.AddComponent<engine::RectTransform>();
    // With anchors and pivot at zero, the panel covers the window points from 0 to 200 in both
    // directions, counted from the bottom left corner.
    rect.SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
    rect.SetPivot({0.0f, 0.0f});
    rect.SetSizeDelta({200.0f, 200.0f});
    panel.AddComponent<engine::Image>();
    // Laying out by hand gives the panel its place before any frame has run, so the check below
    // can already hit it.
    engine::Canvas::UpdateLayouts(engine::SceneManager::Instance().Current());
    ASSERT_TRUE(engine::EventSystem::Instance().IsPointerOverUI(engine::Vec2{100.0f, 100.0f}));
    const float startX = X();
    Down(1, {100.0f, 100.0f});
    // The finger leaves the panel here and still must not pan: where a touch began decides for as
    // long as it lasts.
    Move(1, {300.0f, 100.0f});
    Move(1, {400.0f, 100.0f});
    EXPECT_FLOAT_EQ(X(), startX);
    Up(1, {400.0f, 100.0f});
    Step();
    // The finger's number decides, not how many are down: number 3 is ignored even when it is
    // alone.
    Down(3, {500.0f, 320.0f});
    Move(3, {600.0f, 320.0f});
    EXPECT_FLOAT_EQ(X(), startX);
    Up(3, {600.0f, 320.0f});
    Step();
    // The same drag begun on the field pans.
    Down(1, {500.0f, 320.0f});
    Move(1, {560.0f, 320.0f});
    EXPECT_LT(X(), startX);
}

TEST_F(BattleCameraTest, TheMouseButtonDragsLikeAFinger) {
    StartBattle(kQuietStage);
    const float startX = X();
    engine::Input& input = engine::Input::Instance();
    input.InjectMouseDown({512.0f, 320.0f});
    Step();
    input.InjectMouseMove({552.0f, 320.0f});
    Step();
    EXPECT_NEAR(startX - X(), 40.0f / Ppu(), kEps);
}

// ---- Two fingers and the wheel ----

TEST_F(BattleCameraTest, PinchingZoomsBetweenTheFittedSizeAndOneAndAHalfTimesIt) {
    StartBattle(kQuietStage);
    const float min = Cam().minOrthographicSize;
    Down(1, {462.0f, 320.0f});
    Down(2, {562.0f, 320.0f});
    // Half the distance between the fingers, which stay centred on x = 512.
    float spread = 50.0f;
    for (int i = 0; i < 30; ++i) {
        spread += 10.0f;
        // Both fingers move before the one step. The Move helper would step in between and show
        // the camera a lopsided pinch.
        engine::Input::Instance().InjectTouchMove(1, {512.0f - spread, 320.0f});
        engine::Input::Instance().InjectTouchMove(2, {512.0f + spread, 320.0f});
        Step();
        EXPECT_GE(Lens().OrthographicSize(), min - kEps);
    }
    EXPECT_NEAR(Lens().OrthographicSize(), min, 0.01f);
    // The pan limits have to follow each change of zoom, since they come from the view's width.
    EXPECT_NEAR(Cam().leftMoveLimit, Aspect() * Lens().OrthographicSize(), kEps);
    for (int i = 0; i < 60; ++i) {
        // The floor keeps the fingers 10 pixels apart, so they neither meet nor cross while the
        // pinch goes on closing.
        spread = std::max(spread - 10.0f, 5.0f);
        engine::Input::Instance().InjectTouchMove(1, {512.0f - spread, 320.0f});
        engine::Input::Instance().InjectTouchMove(2, {512.0f + spread, 320.0f});
        Step();
        EXPECT_LE(Lens().OrthographicSize(), 1.5f * min + kEps);
    }
    EXPECT_NEAR(Lens().OrthographicSize(), 1.5f * min, 0.01f);
    EXPECT_GE(X(), Cam().leftMoveLimit);
    EXPECT_LE(X(), Cam().rightMoveLimit);
}

TEST_F(BattleCameraTest, LiftingOneFingerOfAPinchLetsTheOtherDragOnWithoutAJump) {
    StartBattle(kEndless);
    Down(1, {412.0f, 320.0f});
    Down(2, {612.0f, 320.0f});
    for (int i = 1; i <= 3; ++i) {
        engine::Input::Instance().InjectTouchMove(1, {412.0f - 10.0f * i, 320.0f});
        engine::Input::Instance().InjectTouchMove(2, {612.0f + 10.0f * i, 320.0f});
        Step();
    }
    const float zoomBefore = Lens().OrthographicSize();
    Up(2, {642.0f, 320.0f});
    // The remaining finger's starting point has to be taken anew; measured from the old one, its
    // next move would make the view jump.
    EXPECT_TRUE(Cam().reSetTouchBeganPos);
    // The zoom target is pulled to the present zoom, so the pinch does not go on zooming after the
    // finger is lifted.
    EXPECT_FLOAT_EQ(Cam().zoomTargetOrthoSize, Lens().OrthographicSize());
    EXPECT_NEAR(Lens().OrthographicSize(), zoomBefore, 0.2f);
    Step();
    const float afterLift = X();
    const float zoom = Lens().OrthographicSize();
    // Idle frames with one finger still down must change neither position nor zoom, hence the
    // exact comparisons.
    Step(3);
    EXPECT_FLOAT_EQ(X(), afterLift);
    EXPECT_FLOAT_EQ(Lens().OrthographicSize(), zoom);
    Move(1, {412.0f, 320.0f});
    // Finger 1 had been drawn out to 382, so going back to 412 is a drag of 30 pixels.
    EXPECT_NEAR(afterLift - X(), 30.0f / Ppu(), kEps);
}

TEST_F(BattleCameraTest, TwoFingersMovingTogetherPan) {
    StartBattle(kEndless);
    Down(1, {412.0f, 320.0f});
    Down(2, {612.0f, 320.0f});
    const float startX = X();
    // Both fingers go 30 pixels left and stay 200 apart, so there is nothing to zoom and the whole
    // movement becomes a pan.
    engine::Input::Instance().InjectTouchMove(1, {382.0f, 320.0f});
    engine::Input::Instance().InjectTouchMove(2, {582.0f, 320.0f});
    Step();
    EXPECT_NEAR(X() - startX, 30.0f / Ppu(), kEps);
}

TEST_F(BattleCameraTest, TheWheelZoomsByAFixedStepBetweenTheLimits) {
    StartBattle(kQuietStage);
    const float min = Cam().minOrthographicSize;
    const float start = Lens().OrthographicSize();
    Wheel(-1.0f, 1);
    EXPECT_NEAR(Lens().OrthographicSize(), start + 0.3f, kEps);
    Wheel(-3.0f, 10);
    EXPECT_FLOAT_EQ(Lens().OrthographicSize(), 1.5f * min);
    // At aspect 1.6 the widest view is 2 * 1.6 * 4.8 = 15.36 units, which leaves 0.64 of the 16
    // for panning.
    EXPECT_NEAR(Cam().rightMoveLimit - Cam().leftMoveLimit, 16.0f - 2.0f * Aspect() * 1.5f * min, kEps);
    // The way from 4.8 back to 3.2 takes six notches of 0.3; the remaining ones must be stopped by
    // the limit.
    Wheel(1.0f, 20);
    EXPECT_FLOAT_EQ(Lens().OrthographicSize(), min);
    EXPECT_NEAR(Cam().leftMoveLimit, 5.12f, kEps);
}

TEST_F(BattleCameraTest, AFieldNarrowerThanTheViewKeepsTheViewOnItsMiddle) {
    StartBattle(kQuietStage);
    Manager().mapWidth = 8.0f;
    // The width was changed behind the camera's back, so the limits are worked out again by hand.
    // Half the view is about 6.86 here, which would put the left limit at 6.86 and the right at
    // 1.14; both become the middle, 4.0.
    Cam().SetCameraMoveLimit();
    EXPECT_FLOAT_EQ(Cam().leftMoveLimit, 4.0f);
    EXPECT_FLOAT_EQ(Cam().rightMoveLimit, 4.0f);
    Step();
    EXPECT_FLOAT_EQ(Cam().Owner().Position().x, 4.0f);
    // Equal limits leave a pan range of zero, and a share of that range must not turn the far
    // camera's position into a NaN.
    EXPECT_TRUE(std::isfinite(Manager().scBgFarCamera->Owner().Position().x));
}

TEST_F(BattleCameraTest, ANewWindowShapeRefitsTheCameraToTheOpeningFraming) {
    StartBattle(kQuietStage);
    // The view is dragged away first, so that the refit has a position to put back.
    Down(1, {512.0f, 320.0f});
    Move(1, {600.0f, 320.0f});
    Up(1, {600.0f, 320.0f});
    engine::Screen::Instance().SetSize(2340, 1080);
    // The size is set first, because the camera reads the new shape from Screen when it is told of
    // the change.
    engine::Application::Instance().NotifyResize(2340, 1080);
    EXPECT_NEAR(2.0f * Cam().minOrthographicSize * Aspect(), 10.24f, kEps);
    EXPECT_NEAR(Lens().OrthographicSize(), 1.34f * Cam().minOrthographicSize, kEps);
    EXPECT_NEAR(X(), Cam().leftMoveLimit + 1.0f, kEps);
    EXPECT_FALSE(Cam().isDragMoveSmooth);
}

TEST_F(BattleCameraTest, PanningPinchingAndGlidingAllocateNothing) {
    StartBattle(kEndless);
    Down(1, {412.0f, 320.0f});
    Down(2, {612.0f, 320.0f});
    // Counting starts once the battle is up and both fingers are down, so what those steps
    // allocate is left out.
    lhtest::AllocScope scope;
    for (int i = 1; i <= 10; ++i) {
        engine::Input::Instance().InjectTouchMove(1, {412.0f - 5.0f * i, 320.0f});
        engine::Input::Instance().InjectTouchMove(2, {612.0f + 3.0f * i, 320.0f});
        Step();
    }
    Up(2, {642.0f, 320.0f});
    Move(1, {400.0f, 320.0f});
    // 100 pixels in the release frame are a flick, so the steps that follow cover the glide as
    // well.
    Up(1, {300.0f, 320.0f});
    Step(20);
    Wheel(-1.0f, 3);
    EXPECT_EQ(scope.Count(), 0u);
}

// ---- Shake and the far camera ----

TEST_F(BattleCameraTest, AShakeOffsetsTheViewUpAndRightByAtMostTwoHundredthsForHalfASecond) {
    StartBattle(kQuietStage);
    Cam().SetShakeCamera();
    int shaken = 0;
    bool moved = false;
    while (Cam().isShake && shaken < 100) {
        Step();
        ++shaken;
        // The shake is laid over realCameraPos without changing it, so the difference is the
        // offset alone.
        const engine::Vec3 offset = Cam().Owner().Position() - Cam().realCameraPos;
        EXPECT_GE(offset.x, 0.0f);
        EXPECT_LE(offset.x, 0.02f);
        EXPECT_GE(offset.y, 0.0f);
        EXPECT_LE(offset.y, 0.02f);
        // An offset of zero would pass the bounds above, so at least one frame has to show real
        // movement.
        moved = moved || offset.x != 0.0f || offset.y != 0.0f;
    }
    EXPECT_TRUE(moved);
    EXPECT_EQ(shaken, FramesFor(0.5f));
    Step();
    EXPECT_EQ(Cam().Owner().Position(), Cam().realCameraPos);
}

TEST_F(BattleCameraTest, TheFarCameraFillsTheScreenWithItsPictureAndSlidesAFifthOfAUnit) {
    StartBattle(kQuietStage);
    engine::Node& farSprite = engine::SceneManager::Instance().Current().CreateNode("BgFar");
    auto& renderer = farSprite.AddComponent<engine::SpriteRenderer>();
    renderer.SetSize({24.0f, 12.0f});
    Manager().sprBattleBgFar = &renderer;
    BgFarCamera& far = *Manager().scBgFarCamera;
    // The picture was put in by hand, so the camera has to start again to measure it.
    far.StartCamera();
    // The picture less a quarter unit at each edge: 11.5 units high on a screen wider than 23.5 : 11.5.
    EXPECT_NEAR(far.maxOrthographicSize, 5.75f, kEps);
    EXPECT_NEAR(far.minOrthographicSize, 5.5f, kEps);
    EXPECT_NEAR(farSprite.Position().x, 20.27f, kEps);
    EXPECT_NEAR(farSprite.Position().y, 14.9f - 0.25f, kEps);

    // The far camera's zoom follows the battle camera's: fully out gives its largest size, fully
    // in its smallest.
    Wheel(-1.0f, 10);
    EXPECT_NEAR(far.cameraThis->OrthographicSize(), far.maxOrthographicSize, kEps);
    Down(1, {100.0f, 320.0f});
    for (float x = 200.0f; x <= 1000.0f; x += 100.0f) Move(1, {x, 320.0f});
    ASSERT_FLOAT_EQ(X(), Cam().leftMoveLimit);
    // The battle camera's place between its limits is mapped onto 0.2 units about x = 20.27: the
    // left limit gives 20.17 and the right 20.37, while the height stays the same.
    EXPECT_NEAR(far.Owner().Position().x, 20.27f - 0.1f, kEps);
    for (float x = 900.0f; x >= 0.0f; x -= 100.0f) Move(1, {x, 320.0f});
    ASSERT_FLOAT_EQ(X(), Cam().rightMoveLimit);
    EXPECT_NEAR(far.Owner().Position().x, 20.27f + 0.1f, kEps);
    EXPECT_NEAR(far.Owner().Position().y, 14.9f, kEps);
    Up(1, {0.0f, 320.0f});
    Wheel(1.0f, 20);
    EXPECT_NEAR(far.cameraThis->OrthographicSize(), far.minOrthographicSize, kEps);
}

TEST_F(BattleCameraTest, DraggingDuringAPauseFollowsTheFingerButAFlickStandsStill) {
    StartPlaying(kQuietStage);
    Manager().RequestPause();
    Step();
    ASSERT_EQ(engine::FrameClock::Instance().TimeScale(), 0.0f);
    const float startX = X();
    Down(1, {512.0f, 320.0f});
    Move(1, {532.0f, 320.0f});
    // A drag follows the finger's position and needs no game time, so it works at time scale 0.
    EXPECT_NEAR(startX - X(), 20.0f / Ppu(), kEps);
    Up(1, {582.0f, 320.0f});
    // The flick is accepted and the glide is set up, but it moves with scaled time and so stays
    // where it is while the pause lasts.
    ASSERT_TRUE(Cam().isDragMoveSmooth);
    const float released = X();
    Step(10);
    EXPECT_FLOAT_EQ(X(), released);
}

}  // namespace
}  // namespace battletest
