/*
 * Exercises a Trans apart from the frame loop: how it is registered for its object, what its
 * channels do when they are fetched, restarted or dropped, and what m_Finish says afterwards.
 * Trans::Create() files the object with TransManager, while the tests that build a Trans on the
 * stack step it themselves.
 */
#include "shell/ui/Trans.h"

#include <gtest/gtest.h>

#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "shell/ui/TransManager.h"

namespace {

using engine::Node;
using engine::SceneManager;
using engine::Vec3;

class TransTest : public ::testing::Test {
  protected:
    void SetUp() override { SceneManager::ResetForTests(); }
    void TearDown() override { SceneManager::ResetForTests(); }

    Node& Make(const char* name) { return SceneManager::Instance().Current().CreateNode(name); }
};

TEST_F(TransTest, CreateRegistersAndReplaces) {
    Node& star = Make("Star");
    std::shared_ptr<Trans> first = Trans::Create(star);
    EXPECT_EQ(TransManager::instance().GetTransData(star), first.get());
    // A second Create() for the same node takes over its entry. `first` keeps the old Trans alive,
    // so the new one cannot happen to get the same address.
    std::shared_ptr<Trans> second = Trans::Create(star, false);
    EXPECT_EQ(TransManager::instance().GetTransData(star), second.get());
    EXPECT_EQ(TransManager::instance().Get(star, true).m_isLocal, false);
}

TEST_F(TransTest, ChannelFetchedButNeverSetLeavesTheObjectAlone) {
    Node& star = Make("Star");
    star.SetLocalPosition({3.0f, 4.0f, 0.0f});
    star.SetLocalScale({2.0f, 2.0f, 2.0f});
    Trans trans(star, true);
    trans.position();
    trans.Scale();
    // A fetched channel exists but is idle. Were it treated as running, this step would write
    // values nobody set over the node's own; with nothing busy, the Trans counts as finished.
    trans.Update(0.1f);
    EXPECT_EQ(star.LocalPosition(), Vec3(3.0f, 4.0f, 0.0f));
    EXPECT_EQ(star.LocalScale(), Vec3(2.0f, 2.0f, 2.0f));
    EXPECT_TRUE(trans.m_Finish);
}

TEST_F(TransTest, InitDropsMotionChannelsButKeepsTheSwitch) {
    Node& star = Make("Star");
    Trans trans(star, true);
    trans.position().set({1.0f, 0.0f, 0.0f}, 1.0f);
    trans.Rotation().set({0.0f, 0.0f, 10.0f}, 1.0f);
    trans.Active().set(false, 5.0f);
    trans.m_Finish = true;
    trans.Init();
    EXPECT_FALSE(trans.m_Finish);
    EXPECT_FALSE(trans.HasPosition() || trans.HasRotation() || trans.HasScale());
    EXPECT_TRUE(trans.HasActive());
    trans.Update(0.5f);
    EXPECT_EQ(star.LocalPosition(), Vec3::Zero());
}

TEST_F(TransTest, TotlaTimerRestartsExistingChannels) {
    Node& star = Make("Star");
    Trans trans(star, true);
    trans.position().set({4.0f, 0.0f, 0.0f}, 1.0f);
    trans.Update(1.0f);
    EXPECT_FALSE(trans.position().IsBusy());
    // Gives the existing channels a new run time and creates none, so there is still no scale. One
    // of the two seconds then brings x to half of 4.
    trans.TotlaTimer(2.0f);
    EXPECT_FALSE(trans.HasScale());
    trans.Update(1.0f);
    // Start and end are kept, so the run is replayed from its start over the new duration.
    EXPECT_FLOAT_EQ(star.LocalPosition().x, 2.0f);
}

TEST_F(TransTest, DroppingTheCallingChannelFromItsOwnCallbackIsSafe) {
    Node& star = Make("Star");
    Trans trans(star, true);
    int calls = 0;
    trans.Scale().set({2.0f, 2.0f, 2.0f}, 0.5f, [&calls](Trans& t) {
        ++calls;
        // Init() drops the scale channel while that channel's own end callback is running, so the
        // step must not rely on the channel after the callback returns.
        t.Init();
    });
    trans.Update(1.0f);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(trans.HasScale());
    EXPECT_TRUE(trans.m_Finish);
}

}  // namespace
