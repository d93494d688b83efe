#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "battle/BattleRoutine.h"
#include "battle/BattleRoutineDriver.h"
#include "tests/battle/BattleFixture.h"

namespace battletest {
namespace {

// A pooled object in miniature: its one routine writes its name into the log each step it is due.
class Member : public BattleRoutineDriver {
  public:
    Member(std::string name, std::string& log) : name_(std::move(name)), log_(log) {}

    void Play(BattleRoutineGroup& group) {
        JoinRoutineGroup(group);
        routine.Start();
    }
    void Park() {
        routine.Stop();
        LeaveRoutineGroup();
    }
    bool Joined() const { return InRoutineGroup(); }

    BattleRoutine routine;
    // Runs after the member logs its step: what the step does to itself or to other members.
    std::function<void()> onStep;

  protected:
    void StepRoutines() override {
        if (!routine.Due()) return;
        log_ += name_;
        if (onStep) onStep();
    }

  private:
    std::string name_;
    std::string& log_;
};

class BattleRoutineGroupTest : public BattleTest {
  protected:
    void SetUp() override {
        BattleTest::SetUp();
        group.Start(0);
    }
    // The log of one frame.
    std::string StepLog() {
        log.clear();
        Step();
        return log;
    }

    std::string log;
    BattleRoutineGroup group;
};

TEST_F(BattleRoutineGroupTest, MembersStepInJoinOrderFromTheNextFrameAndLeftOnesNotAtAll) {
    Member a("a", log), b("b", log), c("c", log);
    c.Play(group);
    a.Play(group);
    EXPECT_EQ(log, "");
    b.Play(group);
    EXPECT_EQ(StepLog(), "cab");
    // Playing again keeps the member's place; played again during a pass, it skips that frame.
    a.Play(group);
    EXPECT_EQ(group.Count(), 3u);
    EXPECT_EQ(StepLog(), "cab");
    c.onStep = [&] { a.Play(group); };
    EXPECT_EQ(StepLog(), "cb");
    c.onStep = nullptr;
    EXPECT_EQ(StepLog(), "cab");
    c.Park();
    EXPECT_FALSE(c.Joined());
    EXPECT_EQ(StepLog(), "ab");
    c.Play(group);
    Step();
    EXPECT_EQ(StepLog(), "abc");
    EXPECT_EQ(group.Count(), 3u);
}

TEST_F(BattleRoutineGroupTest, AStepMayParkItselfOrTheNextMemberOrPlayOneAgainWithoutAStepTwice) {
    Member a("a", log), b("b", log), c("c", log), d("d", log);
    for (Member* member : {&a, &b, &c, &d}) member->Play(group);
    Step();
    // b parks itself and the member after it; d, parked before the pass reached it, is played again and
    // goes to the end, stepped only from the next frame.
    b.onStep = [&] {
        b.Park();
        c.Park();
        d.Park();
        d.Play(group);
    };
    EXPECT_EQ(StepLog(), "ab");
    EXPECT_EQ(group.Count(), 2u);
    EXPECT_EQ(StepLog(), "ad");
}

TEST_F(BattleRoutineGroupTest, AMemberDestroyedOrAGroupDestroyedLeavesNothingBehind) {
    Member a("a", log);
    {
        Member gone("x", log);
        gone.Play(group);
        a.Play(group);
    }
    EXPECT_EQ(group.Count(), 1u);
    EXPECT_EQ(StepLog(), "a");
    {
        BattleRoutineGroup shortLived;
        shortLived.Start(0);
        a.Play(shortLived);
        EXPECT_EQ(group.Count(), 0u);
    }
    EXPECT_FALSE(a.Joined());
    EXPECT_EQ(StepLog(), "");
}

}  // namespace
}  // namespace battletest
