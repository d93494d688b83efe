/*
 * Runs tweens through whole frames, with the scene manager stepping TransManager in the frame
 * clock's scaled time. The tests make nodes in the current scene, start tweens through TransAni or
 * on a Trans taken from the manager, advance some frames, then read the nodes and the manager's
 * entries. They pin down when an entry appears, is replaced and is dropped. The delicate cases are
 * changes made while a step is under way: callbacks that start or delete tweens, and nodes
 * destroyed before the frame is over.
 */
#include "shell/ui/TransManager.h"

#include <gtest/gtest.h>

#include "engine/core/FrameClock.h"
#include "engine/core/Scheduler.h"
#include "engine/scene/Node.h"
#include "engine/scene/NodeHandle.h"
#include "engine/scene/NodeRegistry.h"
#include "engine/scene/SceneManager.h"
#include "shell/ui/TransAni.h"

namespace {

using engine::FrameClock;
using engine::Node;
using engine::NodeHandle;
using engine::SceneManager;
using engine::Vec3;

// An eighth of a second is exact in a float, so counted frames meet a duration without rounding:
// eight of them make exactly 1 s.
constexpr float kStep = 0.125f;

// Whole frames through the scene manager, as the game runs them.
class TransManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SceneManager::ResetForTests();
        engine::Scheduler::ResetForTests();
        FrameClock::ResetForTests();
        // An empty builder is enough to give LoadScene("Lobby") a scene to change to.
        SceneManager::Instance().RegisterBuilder("Lobby", [](engine::Scene&) {});
    }
    void TearDown() override {
        SceneManager::ResetForTests();
        FrameClock::ResetForTests();
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            // The clock moves first, because the tweens stepped inside Step() take their time from
            // this frame.
            FrameClock::Instance().BeginStep(kStep);
            SceneManager::Instance().Step();
        }
    }
    Node& Make(const char* name) { return SceneManager::Instance().Current().CreateNode(name); }
    static TransManager& manager() { return TransManager::instance(); }
};

TEST_F(TransManagerTest, LivesOnAPersistentNodeMadeOnFirstAccess) {
    TransManager& first = manager();
    Node* node = SceneManager::Instance().Persistent().Find("TransManager");
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->GetComponent<TransManager>(), &first);
    // A scene change must leave the persistent node and its component in place, so the manager
    // keeps its address.
    SceneManager::Instance().LoadScene("Lobby");
    EXPECT_EQ(&manager(), &first);
}

TEST_F(TransManagerTest, SecondTweenOnAChannelReplacesItAndOthersRunOn) {
    Node& star = Make("Star");
    int firstScaleEnds = 0;
    TransAni::Scale(star).set({3.0f, 3.0f, 3.0f}, 1.0f, [&firstScaleEnds](Trans&) { ++firstScaleEnds; });
    TransAni::position(star).set({8.0f, 0.0f, 0.0f}, 1.0f);
    // Four frames are half of both runs: the scale from 1 to 3 stands at 2, the position from 0 to
    // 8 at 4.
    Frames(4);
    EXPECT_FLOAT_EQ(star.LocalScale().x, 2.0f);
    EXPECT_FLOAT_EQ(star.LocalPosition().x, 4.0f);

    TransAni::Scale(star).set({0.0f, 0.0f, 0.0f}, 0.5f);  // from 2, where the first one stood
    Frames(2);
    EXPECT_FLOAT_EQ(star.LocalScale().x, 1.0f);
    EXPECT_FLOAT_EQ(star.LocalPosition().x, 6.0f);
    Frames(2);
    EXPECT_FLOAT_EQ(star.LocalScale().x, 0.0f);
    EXPECT_FLOAT_EQ(star.LocalPosition().x, 8.0f);
    // The replaced tween takes its end callback with it, although the channel itself went on to
    // reach an end.
    EXPECT_EQ(firstScaleEnds, 0);
    EXPECT_EQ(manager().GetTransData(star), nullptr);  // all done: dropped
}

TEST_F(TransManagerTest, PauseFreezesAndResumeContinues) {
    Node& line = Make("Line");
    TransAni::position(line).set({0.0f, 8.0f, 0.0f}, 1.0f);
    Frames(2);
    manager().AllPause();
    // These five frames must add no time: 0.25 s of the run gave 2 of 8, and the two frames after
    // the resume bring it to 4.
    Frames(5);
    EXPECT_FLOAT_EQ(line.LocalPosition().y, 2.0f);
    manager().AllResume();
    Frames(2);
    EXPECT_FLOAT_EQ(line.LocalPosition().y, 4.0f);
}

TEST_F(TransManagerTest, TweensRunInScaledTime) {
    Node& line = Make("Line");
    TransAni::position(line).set({0.0f, 8.0f, 0.0f}, 1.0f);
    FrameClock::Instance().SetTimeScale(0.0f);
    Frames(3);
    EXPECT_FLOAT_EQ(line.LocalPosition().y, 0.0f);
    FrameClock::Instance().SetTimeScale(2.0f);
    // One frame at double speed is 0.25 s of tween time, a quarter of the way to 8. The three
    // frames at scale 0 added nothing.
    Frames(1);
    EXPECT_FLOAT_EQ(line.LocalPosition().y, 2.0f);
}

TEST_F(TransManagerTest, DeleteObjectDestroysTheNodeWhenTheLastChannelEnds) {
    Node& check = Make("Check");
    NodeHandle handle(check);
    Trans& trans = manager().Get(check, true);
    trans.DeleteObject = true;
    TransAni::Scale(check).set({2.0f, 2.0f, 2.0f}, 0.25f);
    trans.Active().Init();
    trans.Active().set(false, 0.5f);
    // The scale ends at 0.25 s and the switch at 0.5 s. DeleteObject must wait for the later one,
    // or the node would vanish with a channel still running.
    Frames(2);
    EXPECT_TRUE(handle.Alive());  // the scale is done, the switch is not
    EXPECT_TRUE(check.ActiveSelf());
    Frames(2);
    EXPECT_FALSE(handle.Alive());
    EXPECT_EQ(engine::NodeRegistry::Instance().Find(handle.Id()), nullptr);
}

TEST_F(TransManagerTest, DestroyedObjectEndsItsTransUntouched) {
    Node& unit = Make("Unit");
    int ends = 0;
    TransAni::Scale(unit).set({5.0f, 5.0f, 5.0f}, 1.0f, [&ends](Trans&) { ++ends; });
    Frames(1);
    Vec3 scaleWhenDestroyed = unit.LocalScale();
    // Taken while the node exists: the last lookup in this test comes after the node is freed and
    // can only go by id.
    engine::OwnerId id = unit.Id();
    unit.Destroy();
    // Step the manager before the node is freed at the end of the frame.
    manager().Step(kStep);
    EXPECT_EQ(unit.LocalScale(), scaleWhenDestroyed);
    EXPECT_EQ(manager().GetTransData(id), nullptr);
    EXPECT_EQ(ends, 0);

    // A rotation asked for on a Trans whose object is gone keeps its start and end.
    Trans& orphan = manager().Get(unit, true);
    RotationTrans& rotation = orphan.Rotation();
    rotation.Start = {1.0f, 2.0f, 3.0f};
    rotation.End = {4.0f, 5.0f, 6.0f};
    rotation.set({90.0f, 0.0f, 0.0f}, 1.0f);
    EXPECT_EQ(rotation.Start, Vec3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(rotation.End, Vec3(4.0f, 5.0f, 6.0f));
    Frames(1);  // frees the node
    EXPECT_EQ(manager().GetTransData(id), nullptr);
}

TEST_F(TransManagerTest, TweenStartedByACallbackIsPickedUpNextFrame) {
    Node& first = Make("First");
    Node& second = Make("Second");
    TransAni::Scale(first).set({2.0f, 2.0f, 2.0f}, 0.125f, [&second](Trans&) {
        TransAni::position(second).set({0.0f, 4.0f, 0.0f}, 0.5f);
    });
    // The end callback adds an entry for `second` while the manager is stepping. That entry gets
    // no time in this frame; the next one gives it 0.125 s of 0.5 s, so y is 1 of 4.
    Frames(1);
    ASSERT_NE(manager().GetTransData(second), nullptr);
    EXPECT_FLOAT_EQ(second.LocalPosition().y, 0.0f);
    Frames(1);
    EXPECT_FLOAT_EQ(second.LocalPosition().y, 1.0f);
}

TEST_F(TransManagerTest, ObjectGivenANewTweenAfterFinishingInTheSameFrameStays) {
    // `early` comes first in the step order; its tween ends in the same frame as `late`'s, whose end
    // callback then starts a new tween on `early`.
    Node& early = Make("Early");
    Node& late = Make("Late");
    TransAni::Scale(early).set({2.0f, 2.0f, 2.0f}, 0.25f);
    TransAni::Scale(late).set({2.0f, 2.0f, 2.0f}, 0.25f, [&early](Trans&) {
        TransAni::position(early).set({0.0f, 4.0f, 0.0f}, 0.5f);
    });
    Frames(2);
    // Having finished earlier in the frame must not be reason enough to remove the entry when the
    // step ends, or the tween started in between would be lost.
    ASSERT_NE(manager().GetTransData(early), nullptr);
    EXPECT_EQ(manager().GetTransData(late), nullptr);
    Frames(4);
    EXPECT_FLOAT_EQ(early.LocalPosition().y, 4.0f);
}

TEST_F(TransManagerTest, CallbackChainingOnTheSameChannel) {
    Node& star = Make("Star");
    int stage = 0;
    // The callback sets the very channel that is calling it, so closing the finished run
    // afterwards must not wipe the new one. Two frames grow the scale to 2 and two more bring it
    // back to 1, each run counting one stage.
    TransAni::Scale(star).set({2.0f, 2.0f, 2.0f}, 0.25f, [&](Trans&) {
        ++stage;
        TransAni::Scale(star).set({1.0f, 1.0f, 1.0f}, 0.25f, [&stage](Trans&) { ++stage; });
    });
    Frames(2);
    EXPECT_EQ(stage, 1);
    EXPECT_FLOAT_EQ(star.LocalScale().x, 2.0f);
    Frames(2);
    EXPECT_EQ(stage, 2);
    EXPECT_FLOAT_EQ(star.LocalScale().x, 1.0f);
}

TEST_F(TransManagerTest, DeleteFromACallbackDuringTheStep) {
    Node& a = Make("A");
    Node& b = Make("B");
    // The entry for `a` is stepped first, so its callback removes the entry for `b` while the
    // manager is still going through its list.
    TransAni::Scale(a).set({2.0f, 2.0f, 2.0f}, 0.125f, [&b](Trans&) { TransManager::instance().Delete(b); });
    TransAni::Scale(b).set({3.0f, 3.0f, 3.0f}, 1.0f);
    Frames(1);
    EXPECT_FLOAT_EQ(b.LocalScale().x, 1.0f);  // deleted before its turn in that step
    EXPECT_EQ(manager().GetTransData(b), nullptr);
    manager().AllDelete();
    EXPECT_TRUE(manager().TransList.empty());
}

TEST_F(TransManagerTest, AllSkipCompletesEverything) {
    Node& a = Make("A");
    Node& b = Make("B");
    int ends = 0;
    // The first null stands in the place of the curve, the next two in those of the start and
    // update callbacks.
    TransAni::Scale(a).set({2.0f, 2.0f, 2.0f}, 5.0f, 1.0f, nullptr, nullptr, nullptr,
                           [&ends](Trans&) { ++ends; });
    TransAni::Rotate(b).set({0.0f, 0.0f, 90.0f}, 5.0f);
    // Both end values are written at once, even for the tween still in its delay. The end callback
    // and the removal of the entries wait for the next frame.
    manager().AllSkip();
    EXPECT_FLOAT_EQ(a.LocalScale().x, 2.0f);
    EXPECT_FLOAT_EQ(b.LocalEulerAngles().z, 90.0f);
    Frames(1);
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(manager().TransList.empty());
}

TEST_F(TransManagerTest, WorldChannelsWhenNotLocal) {
    Node& holder = Make("Holder");
    holder.SetLocalPosition({10.0f, 0.0f, 0.0f});
    holder.SetLocalScale({2.0f, 2.0f, 2.0f});
    Node& icon = holder.CreateChild("Icon");
    Trans& trans = manager().Get(icon, false);
    EXPECT_FALSE(trans.m_isLocal);
    // World x 14 under a holder at 10 with scale 2 is a local x of (14 - 10) / 2 = 2. The scale is
    // not converted that way: its start is read in world space, but its end of 4 goes straight
    // into the local scale.
    trans.position().set({14.0f, 0.0f, 0.0f}, 0.5f);
    trans.Scale().set({4.0f, 4.0f, 4.0f}, 0.5f);
    EXPECT_EQ(trans.Scale().Start, Vec3(2.0f, 2.0f, 2.0f));  // the overall world scale
    Frames(4);
    EXPECT_FLOAT_EQ(icon.Position().x, 14.0f);
    EXPECT_FLOAT_EQ(icon.LocalPosition().x, 2.0f);
    EXPECT_FLOAT_EQ(icon.LocalScale().x, 4.0f);  // always written as the local scale
}

}  // namespace
