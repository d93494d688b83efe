#include "shell/ui/TransDefault.h"

#include <gtest/gtest.h>

#include "engine/core/Scheduler.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "shell/ui/Trans.h"
#include "shell/ui/Transbool.h"
#include "shell/ui/Transfloat.h"

namespace {

using engine::Node;
using engine::SceneManager;
using engine::Vec3;

// One object's Trans stepped by hand, so that each step's time is exact.
class TransDefaultTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SceneManager::ResetForTests();
        node = &SceneManager::Instance().Current().CreateNode("Star");
        trans = std::make_unique<Trans>(*node, true);
    }
    void TearDown() override {
        // The Trans was built on the node, so it is dropped before the scene that owns the node is
        // reset.
        trans.reset();
        SceneManager::ResetForTests();
    }

    float ScaleX() const { return node->LocalScale().x; }
    // The callback keeps a reference to the counter, so the channel must not be stepped once the
    // counter is gone.
    TransDel Count(int& counter) {
        return [&counter](Trans&) { ++counter; };
    }

    Node* node = nullptr;
    std::unique_ptr<Trans> trans;
    int starts = 0;
    int updates = 0;
    int ends = 0;
};

TEST_F(TransDefaultTest, DelayOvershootCountsIntoTheRun) {
    node->SetLocalScale({3.0f, 3.0f, 3.0f});
    ScaleTrans& scale = trans->Scale();
    // The order is end, run time, delay, curve, then the start, update and end callbacks.
    scale.set({1.0f, 1.0f, 1.0f}, 0.3f, 0.6f, TransType::linear, Count(starts), Count(updates), Count(ends));

    trans->Update(0.25f);
    trans->Update(0.25f);
    EXPECT_FLOAT_EQ(ScaleX(), 3.0f);  // still waiting: no callback, no change
    EXPECT_EQ(starts + updates, 0);

    // 0.75 s: the delay ended 0.15 s ago, which is half of the run.
    trans->Update(0.25f);
    EXPECT_EQ(starts, 1);
    EXPECT_NEAR(ScaleX(), 2.0f, 1e-4f);
    EXPECT_EQ(ends, 0);

    // At 1.0 s the run is 0.4 s old, longer than its 0.3 s, so the value must stop at the end
    // rather than pass it.
    trans->Update(0.25f);
    EXPECT_FLOAT_EQ(ScaleX(), 1.0f);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(updates, 2);  // the final step calls it too
    EXPECT_FALSE(scale.IsBusy());
    EXPECT_TRUE(trans->m_Finish);
}

TEST_F(TransDefaultTest, WithoutDelayNoStartCallback) {
    trans->Scale().set({2.0f, 2.0f, 2.0f}, 0.5f, 0.0f, TransType::easeInOutQuint, Count(starts),
                       Count(updates), Count(ends));
    // Four steps of 0.125 s fill the run of 0.5 s; the fifth finds the channel finished and must
    // call nothing.
    for (int i = 0; i < 5; ++i) trans->Update(0.125f);
    EXPECT_EQ(starts, 0);
    EXPECT_EQ(updates, 4);
    EXPECT_EQ(ends, 1);
    EXPECT_FLOAT_EQ(ScaleX(), 2.0f);
}

TEST_F(TransDefaultTest, LoopRestartsFromStartWithoutWaiting) {
    ScaleTrans& scale = trans->Scale();
    scale.set({3.0f, 3.0f, 3.0f}, 0.5f, Count(ends));
    scale.playmode(PlayMode::Loop);
    // A lap from 1 to 3 takes four steps. The fourth reaches the end but writes the start instead,
    // so 3 is not seen, and the next step is already a quarter into the new lap.
    const float expected[] = {1.5f, 2.0f, 2.5f, 1.0f, 1.5f, 2.0f, 2.5f, 1.0f, 1.5f};
    for (float value : expected) {
        trans->Update(0.125f);
        EXPECT_FLOAT_EQ(ScaleX(), value);
        EXPECT_TRUE(scale.IsBusy());
    }
    EXPECT_EQ(ends, 0);
    EXPECT_FALSE(trans->m_Finish);
}

// A step of 0.2 s does not divide a run of 0.5 s: the step that ends a run (0.6 s) shows the start and
// drops the 0.1 s beyond the end, so every run again shows 0.2 and 0.4 s of progress.
TEST_F(TransDefaultTest, LoopDropsTheTimeBeyondTheEndOfEachRun) {
    ScaleTrans& scale = trans->Scale();
    scale.set({3.0f, 3.0f, 3.0f}, 0.5f, Count(ends));
    scale.playmode(PlayMode::Loop);
    // 1 + 2 x 0.2 / 0.5 = 1.8, 1 + 2 x 0.4 / 0.5 = 2.6, then the start again.
    const float expected[] = {1.8f, 2.6f, 1.0f, 1.8f, 2.6f, 1.0f, 1.8f};
    for (int i = 0; i < 7; ++i) {
        trans->Update(0.2f);
        EXPECT_NEAR(ScaleX(), expected[i], 1e-5f) << "step " << i;
        EXPECT_TRUE(scale.IsBusy()) << "step " << i;
    }
    EXPECT_NEAR(scale.m_valueTimer, 0.2f, 1e-6f);
    EXPECT_EQ(ends, 0);
}

TEST_F(TransDefaultTest, DelayWithLoopWaitsAndStartsEachTime) {
    ScaleTrans& scale = trans->Scale();
    scale.set({3.0f, 3.0f, 3.0f}, 0.5f, 0.25f, TransType::linear, Count(starts), nullptr, nullptr);
    scale.playmode(PlayMode::DelayWithLoop);
    // Two steps of delay, then the run from progress 0; at its end back to the start and the delay again.
    const float expected[] = {1.0f, 1.0f, 1.5f, 2.0f, 2.5f, 1.0f, 1.0f, 1.0f, 1.5f};
    // The start callback comes with the step that uses up the delay, the second and the eighth,
    // while the value first moves one step later.
    const int startsAfter[] = {0, 1, 1, 1, 1, 1, 1, 2, 2};
    for (int i = 0; i < 9; ++i) {
        trans->Update(0.125f);
        EXPECT_FLOAT_EQ(ScaleX(), expected[i]) << "step " << i;
        EXPECT_EQ(starts, startsAfter[i]) << "step " << i;
    }
}

TEST_F(TransDefaultTest, EndCallbackRunsOnceWhileOtherChannelsRun) {
    trans->Scale().set({2.0f, 2.0f, 2.0f}, 0.25f, Count(ends));
    int positionEnds = 0;
    trans->position().set({8.0f, 0.0f, 0.0f}, 1.0f, Count(positionEnds));
    // The scale ends on the second step and the position on the eighth; the six steps after the
    // scale's end must not call its callback again.
    for (int i = 0; i < 8; ++i) trans->Update(0.125f);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(positionEnds, 1);
    EXPECT_FLOAT_EQ(node->LocalPosition().x, 8.0f);
    // Reset by hand, the finished channel would otherwise write its end value again: it must not.
    node->SetLocalScale({5.0f, 5.0f, 5.0f});
    trans->position().set({0.0f, 0.0f, 0.0f}, 0.5f);
    trans->Update(0.125f);
    EXPECT_FLOAT_EQ(ScaleX(), 5.0f);
}

TEST_F(TransDefaultTest, SkipWritesTheEndAndEndsOnTheNextStep) {
    ScaleTrans& scale = trans->Scale();
    scale.set({4.0f, 4.0f, 4.0f}, 1.0f, 2.0f, TransType::linear, Count(starts), nullptr, Count(ends));
    // Skip() writes the end value at once but calls nothing. The end callback waits for the next
    // step, even one of zero length, and the delay is passed over together with its start
    // callback.
    scale.Skip();
    EXPECT_FLOAT_EQ(ScaleX(), 4.0f);
    EXPECT_EQ(ends, 0);
    trans->Update(0.0f);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(starts, 0);
    EXPECT_TRUE(trans->m_Finish);
}

TEST_F(TransDefaultTest, InitResetsTheChannel) {
    ScaleTrans& scale = trans->Scale();
    scale.set({4.0f, 4.0f, 4.0f}, 1.0f, 2.0f, TransType::spring, Count(starts), Count(updates), Count(ends));
    scale.playmode(PlayMode::Loop);
    scale.Init();
    EXPECT_EQ(scale.type, &TransType::linear);
    EXPECT_EQ(scale.playmode(), PlayMode::once);
    EXPECT_EQ(scale.delayTimer(), 0.0f);
    EXPECT_EQ(scale.m_EndTimer, 0.0f);
    EXPECT_FALSE(scale.StartDel || scale.UpdateDel || scale.EndDel);
}

TEST_F(TransDefaultTest, FloatAndBoolChannels) {
    Transfloat value(trans.get());
    value.ObjData(2.0f);
    value.set(10.0f, 0.25f, TransType::easeInQuad);
    // For this channel 0.25 s in set() acts as the delay and Timer() gives the run of 0.5 s, so
    // half time is reached at 0.5 s: 2 + 8 * 0.25 = 4.
    value.Timer(0.5f);
    value.Update(0.25f);  // the delay
    EXPECT_FLOAT_EQ(value.Value(), 2.0f);
    value.Update(0.25f);
    EXPECT_FLOAT_EQ(value.Value(), 4.0f);  // eased: a quarter at half time
    value.Update(0.25f);
    EXPECT_FLOAT_EQ(value.Value(), 10.0f);

    Transbool flag(trans.get());
    flag.set(true, 0.5f, Count(ends));
    flag.Timer(0.25f);
    flag.Update(0.25f);
    EXPECT_FALSE(flag.Value());
    flag.Update(0.375f);  // the delay is over: the end value holds for the whole run
    EXPECT_TRUE(flag.Value());
    EXPECT_EQ(ends, 0);
    // Delay and run add up to 0.75 s: at 0.625 s the value had switched but the run was not over,
    // at 0.875 s it is.
    flag.Update(0.25f);
    EXPECT_EQ(ends, 1);
}

}  // namespace
