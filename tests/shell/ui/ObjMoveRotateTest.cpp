/*
 * Steps a scene by hand with chosen frame times and checks how the component turns and moves its
 * node. The turn follows scaled time, while the move is a fixed distance per frame along the
 * node's own axes. Scene and clock are global, so both are reset around each test.
 */
#include "shell/ui/ObjMoveRotate.h"

#include <gtest/gtest.h>

#include "engine/core/FrameClock.h"
#include "engine/core/Scheduler.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"

namespace {

using engine::FrameClock;
using engine::Node;
using engine::SceneManager;

class ObjMoveRotateTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SceneManager::ResetForTests();
        FrameClock::ResetForTests();
    }
    void TearDown() override {
        SceneManager::ResetForTests();
        FrameClock::ResetForTests();
    }
    void Frame(float dt) {
        // The clock goes first, so that the scene's step works with this frame's time.
        FrameClock::Instance().BeginStep(dt);
        SceneManager::Instance().Step();
    }
};

TEST_F(ObjMoveRotateTest, DefaultsTurnAboutYOnly) {
    Node& cloud = SceneManager::Instance().Current().CreateNode("Cloud");
    cloud.AddComponent<ObjMoveRotate>();
    Frame(0.5f);
    // 10 degrees in 0.5 s: the default speed about y is 20 degrees per second.
    EXPECT_NEAR(cloud.LocalEulerAngles().y, 10.0f, 1e-4f);
    EXPECT_EQ(cloud.LocalPosition(), engine::Vec3::Zero());
}

TEST_F(ObjMoveRotateTest, TurnsInScaledTimeAndMovesPerFrameAlongItsOwnAxes) {
    Node& bird = SceneManager::Instance().Current().CreateNode("Bird");
    ObjMoveRotate& motion = bird.AddComponent<ObjMoveRotate>();
    motion.rotationSpeed = {0.0f, 0.0f, 90.0f};
    motion.moveRightSpeed = 1.0f;
    FrameClock::Instance().SetTimeScale(2.0f);
    // 0.25 s at time scale 2 is 0.5 s of game time, and 90 * 0.5 = 45 degrees. Moving before
    // turning would give x = 1 and y = 0 instead.
    Frame(0.25f);
    // Turned 45 degrees first, then moved one unit along the new right.
    EXPECT_NEAR(bird.LocalEulerAngles().z, 45.0f, 1e-4f);
    EXPECT_NEAR(bird.LocalPosition().x, 0.70710678f, 1e-5f);
    EXPECT_NEAR(bird.LocalPosition().y, 0.70710678f, 1e-5f);

    motion.rotationSpeed = {0.0f, 0.0f, 0.0f};
    motion.moveRightSpeed = 0.0f;
    // The 45 degrees about z remain, but forward is the z axis itself, so they do not bend this
    // move.
    motion.moveForwardSpeed = 2.0f;
    FrameClock::Instance().SetTimeScale(0.0f);
    Frame(0.25f);  // frozen time does not stop the per-frame move
    EXPECT_NEAR(bird.LocalPosition().z, 2.0f, 1e-5f);
}

}  // namespace
