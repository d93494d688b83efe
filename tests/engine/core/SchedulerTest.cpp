/*
 * Drives coroutine routines through a frame clock and a scheduler and checks when, and in what
 * order, they resume. Start runs a routine at once up to its first wait; after that each frame is
 * a BeginStep on the clock followed by a Step on the scheduler, which resumes the routines whose
 * wait is over. The small routines at the top record their progress in counters, flags or a log
 * owned by the test, and the tests compare these with exact frame counts. Further tests cover
 * stopping by handle or owner, nesting, exceptions, slot reuse and allocation.
 */
#include "engine/core/Scheduler.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "tests/common/AllocCounter.h"

namespace {

using engine::FrameClock;
using engine::NextFrame;
using engine::OwnerId;
using engine::Routine;
using engine::RoutineHandle;
using engine::Scheduler;
using engine::WaitRealSeconds;
using engine::WaitSeconds;

constexpr float kStep = 1.0f / 30.0f;

// Each test drives its own clock and scheduler, frame by frame, as the game loop does.
class SchedulerTest : public ::testing::Test {
  protected:
    void Frame(float dt = kStep) {
        // The clock must move first: a Step without a new BeginStep resumes nothing, as
        // NextFrameResumesOncePerFrame shows.
        clock.BeginStep(dt);
        scheduler.Step();
    }
    void Frames(int count, float dt = kStep) {
        for (int i = 0; i < count; ++i) Frame(dt);
    }
    // Frames until `flag` is set; -1 when it is not set within `limit` frames.
    int FramesUntil(const bool& flag, int limit = 10000) {
        // The flag is taken by reference, so a write by a routine during Frame is seen here.
        // Counting starts at 1: a flag set in the very first frame gives 1.
        for (int frames = 1; frames <= limit; ++frames) {
            Frame();
            if (flag) return frames;
        }
        return -1;
    }

    // Declared before the scheduler, which is built from it: members are constructed in this order
    // and destroyed in reverse.
    FrameClock clock;
    Scheduler scheduler{clock};
};

// Counts once inside Start and once per resume, so after n frames the count is n + 1. The
// coroutine keeps a reference, so the int must live as long as the routine can still be resumed.
Routine Counter(int& count) {
    for (;;) {
        ++count;
        co_await NextFrame();
    }
}

// The name is taken by value because the coroutine outlives the call, and a reference to the
// temporary string would dangle after the first wait. With frames = 2 the log gets name0 in Start,
// name1 in the first frame and name-end in the second.
Routine Log(std::vector<std::string>& log, std::string name, int frames) {
    for (int i = 0; i < frames; ++i) {
        log.push_back(name + std::to_string(i));
        co_await NextFrame();
    }
    log.push_back(name + "-end");
}

Routine SetAfterScaled(float seconds, bool& done) {
    co_await WaitSeconds(seconds);
    done = true;
}

Routine SetAfterReal(float seconds, bool& done) {
    co_await WaitRealSeconds(seconds);
    done = true;
}

TEST_F(SchedulerTest, StartRunsAtOnceUpToTheFirstWait) {
    std::vector<std::string> log;
    RoutineHandle handle = scheduler.Start(1, Log(log, "a", 2));
    EXPECT_EQ(log, (std::vector<std::string>{"a0"}));
    EXPECT_TRUE(scheduler.IsRunning(handle));
    EXPECT_EQ(scheduler.Count(), 1u);

    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"a0", "a1"}));
    Frame();
    EXPECT_EQ(log.back(), "a-end");
    EXPECT_FALSE(scheduler.IsRunning(handle));
    EXPECT_EQ(scheduler.Count(), 0u);
}

TEST_F(SchedulerTest, RoutineThatNeverWaitsTakesNoPlace) {
    std::vector<std::string> log;
    RoutineHandle handle = scheduler.Start(1, Log(log, "a", 0));
    // With zero frames the loop is skipped, so the routine finishes inside Start and there is
    // nothing left for a handle to name.
    EXPECT_EQ(log, (std::vector<std::string>{"a-end"}));
    EXPECT_TRUE(handle.Empty());
    EXPECT_EQ(scheduler.Count(), 0u);
    // A default-made Routine has no coroutine behind it; Start accepts it and returns an empty
    // handle.
    EXPECT_TRUE(scheduler.Start(1, Routine()).Empty());
}

TEST_F(SchedulerTest, NextFrameResumesOncePerFrame) {
    int count = 0;
    scheduler.Start(1, Counter(count));
    EXPECT_EQ(count, 1);
    // A second Step in the same frame is not a new frame.
    scheduler.Step();
    EXPECT_EQ(count, 1);
    Frames(5);
    EXPECT_EQ(count, 6);
    // Waiting for a frame does not depend on the time scale.
    clock.SetTimeScale(0.0f);
    Frames(3);
    EXPECT_EQ(count, 9);
}

TEST_F(SchedulerTest, StartedDuringAnUpdateWaitsForTheNextFrame) {
    clock.BeginStep(kStep);  // the frame has begun; per-object updates start a routine
    int count = 0;
    scheduler.Start(1, Counter(count));
    // The first wait was taken within the frame that had already begun, so this Step must not
    // count as its next frame. Otherwise the routine would run twice in one frame.
    scheduler.Step();
    EXPECT_EQ(count, 1);
    Frame();
    EXPECT_EQ(count, 2);
}

TEST_F(SchedulerTest, ScaledWaitsEndAfterExactFrameCounts) {
    struct Case {
        float timeScale;
        float seconds;
        int frames;
    };
    // At time scale 1.1 a step is 0.036666 s: 2 s need 54.5 steps, 0.5 s need 13.6.
    const Case cases[] = {
        {1.0f, kStep * 3.0f, 3}, {1.0f, 1.0f, 30},  {1.0f, 0.1f, 3},  {1.1f, 2.0f, 55},
        {1.1f, 0.5f, 14},        {1.78f, 1.0f, 17}, {2.0f, kStep, 1}, {1.0f, 0.0f, 1},
    };
    // A wait ends in the first frame in which the scaled time reaches it, so 54.5 steps become 55.
    // At scale 1.78, 1 s needs 16.9 steps, hence 17. A wait of 0 s still takes one frame. Thirty
    // float steps of 1/30 need not add up to exactly 1, yet the count must be 30, not 31.
    for (const Case& c : cases) {
        clock.SetTimeScale(c.timeScale);
        bool done = false;
        scheduler.Start(1, SetAfterScaled(c.seconds, done));
        EXPECT_EQ(FramesUntil(done), c.frames) << c.seconds << " s at time scale " << c.timeScale;
    }
}

TEST_F(SchedulerTest, RepeatedWaitsDoNotDrift) {
    int ticks = 0;
    // The counter is a parameter rather than a capture, so the reference is stored in the
    // coroutine itself and does not depend on the lambda object.
    auto every = [](int& count) -> Routine {
        for (;;) {
            co_await WaitSeconds(0.1f);
            ++count;
        }
    };
    scheduler.Start(1, every(ticks));
    Frames(30 * 60);  // a minute of 1/30 s steps: one tick every third step
    // 1800 frames at three per tick give 600. If rounding pushed some waits to a fourth frame, the
    // total would fall short.
    EXPECT_EQ(ticks, 600);
}

TEST_F(SchedulerTest, TimeScaleZeroFreezesScaledWaitsButNotRealWaits) {
    bool scaled = false;
    bool real = false;
    scheduler.Start(1, SetAfterScaled(1.0f, scaled));
    scheduler.Start(1, SetAfterReal(1.0f, real));
    // Half of the scaled second passes here. The 100 frozen frames then add nothing to it but are
    // more than enough for the real wait, which needs 30 frames in all.
    Frames(15);
    clock.SetTimeScale(0.0f);
    Frames(100);
    EXPECT_FALSE(scaled);
    EXPECT_TRUE(real);
    clock.SetTimeScale(1.0f);
    // Brings the scaled wait to 29 of its 30 steps, so the single Frame below must be the one that
    // ends it.
    Frames(14);
    EXPECT_FALSE(scaled);
    Frame();
    EXPECT_TRUE(scaled);
}

TEST_F(SchedulerTest, RealWaitsIgnoreTheTimeScale) {
    clock.SetTimeScale(1.78f);
    bool real = false;
    scheduler.Start(1, SetAfterReal(1.0f, real));
    // A scaled wait of the same length would end after 17 frames at this time scale.
    EXPECT_EQ(FramesUntil(real), 30);
}

TEST_F(SchedulerTest, StopThroughTheHandle) {
    int count = 0;
    RoutineHandle handle = scheduler.Start(1, Counter(count));
    Frame();
    scheduler.Stop(handle);
    // Stop takes the handle by reference and clears it, which is why a repeated Stop finds nothing
    // to do.
    EXPECT_TRUE(handle.Empty());
    EXPECT_EQ(scheduler.Count(), 0u);
    Frames(3);
    EXPECT_EQ(count, 2);
    // Stopping again, or an empty handle, does nothing.
    scheduler.Stop(handle);
    RoutineHandle empty;
    scheduler.Stop(empty);
}

TEST_F(SchedulerTest, StaleHandleNeverReachesTheRoutineInItsSlot) {
    int first = 0;
    RoutineHandle stale = scheduler.Start(1, Counter(first));
    // Stop clears only the handle it is given, so this copy still names the old routine.
    RoutineHandle copy = stale;
    scheduler.Stop(stale);

    int second = 0;
    RoutineHandle fresh = scheduler.Start(1, Counter(second));
    EXPECT_EQ(fresh.index, copy.index);  // the slot is reused
    // Both handles carry the same index, so the index alone cannot decide whether a handle is
    // still valid.
    EXPECT_FALSE(scheduler.IsRunning(copy));
    scheduler.Stop(copy);
    EXPECT_TRUE(copy.Empty());
    EXPECT_TRUE(scheduler.IsRunning(fresh));
    Frame();
    EXPECT_EQ(second, 2);

    // A handle of a routine that ended by itself is stale as well.
    std::vector<std::string> log;
    // Logs x0 in Start and x-end in the next frame, so it ends without a Stop and its handle is
    // left uncleared.
    RoutineHandle ended = scheduler.Start(1, Log(log, "x", 1));
    Frame();
    EXPECT_FALSE(scheduler.IsRunning(ended));
    int third = 0;
    scheduler.Start(1, Counter(third));
    // The third routine may now sit in the slot of the ended one, and must survive this call.
    scheduler.Stop(ended);
    Frame();
    EXPECT_EQ(third, 2);
    // One run in Start plus three frames since then.
    EXPECT_EQ(second, 4);
}

// Holds a routine that stops itself through its own handle. Run is a member coroutine and works
// through this, so the object must outlive the routine.
struct SelfStopper {
    Scheduler* scheduler = nullptr;
    // Filled from the result of Start, so it is still empty during the routine's first run.
    RoutineHandle ien_self;
    int steps = 0;
    bool afterStop = false;
    bool destroyed = false;

    // Lives as a local inside a coroutine. Its destructor runs when the coroutine's locals are
    // destroyed, so the flag tells whether a stopped routine was really torn down and not just
    // skipped.
    struct Guard {
        bool* flag;
        ~Guard() { *flag = true; }
    };

    Routine Run() {
        Guard guard{&destroyed};
        for (;;) {
            ++steps;
            // Step 1 happens in Start, steps 2 and 3 in the first two frames. By step 3 the handle
            // has been assigned, so Stop reaches this very routine.
            if (steps == 3) {
                scheduler->Stop(ien_self);
                afterStop = true;  // runs on to the next wait, then never resumes
            }
            co_await NextFrame();
        }
    }
};

TEST_F(SchedulerTest, RoutineCanStopItself) {
    SelfStopper self;
    self.scheduler = &scheduler;
    self.ien_self = scheduler.Start(5, self.Run());
    Frames(2);
    EXPECT_EQ(self.steps, 3);
    EXPECT_TRUE(self.afterStop);
    // A running coroutine cannot be destroyed under its own feet, so the teardown has to wait
    // until it suspends; it is done by the time the frame is over.
    EXPECT_TRUE(self.destroyed);
    EXPECT_TRUE(self.ien_self.Empty());
    EXPECT_EQ(scheduler.Count(), 0u);
    Frames(3);
    EXPECT_EQ(self.steps, 3);
}

TEST_F(SchedulerTest, RoutineCanStopOthersBeforeAndAfterIt) {
    std::vector<std::string> log;
    RoutineHandle first = scheduler.Start(1, Log(log, "a", 10));
    RoutineHandle third;
    // A lambda coroutine reaches its captures through the lambda object, not through copies of its
    // own. The lambda is therefore a named local: a temporary would be gone by the first resume.
    // The same holds for the other capturing lambdas below.
    auto killer = [&]() -> Routine {
        co_await NextFrame();
        scheduler.Stop(first);
        scheduler.Stop(third);
        log.push_back("killed");
        co_await NextFrame();
        log.push_back("k-end");
    };
    scheduler.Start(1, killer());
    // Started after the killer so that its turn comes later in the frame. The killer captured the
    // handle by reference and sees this value when it resumes.
    third = scheduler.Start(1, Log(log, "c", 10));
    log.clear();
    Frame();
    // "a" resumed before the killer; "c" was stopped before its turn.
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "killed"}));
    Frame();
    EXPECT_EQ(log.back(), "k-end");
    EXPECT_EQ(scheduler.Count(), 0u);
}

TEST_F(SchedulerTest, StopOwnerStopsOnlyThatOwnersRoutines) {
    int a = 0;
    int b = 0;
    int c = 0;
    int none = 0;
    scheduler.Start(10, Counter(a));
    scheduler.Start(20, Counter(b));
    scheduler.Start(10, Counter(c));
    scheduler.Start(0, Counter(none));
    EXPECT_EQ(scheduler.CountOwner(10), 2u);
    scheduler.StopOwner(10);
    scheduler.StopOwner(0);  // "no owner" is not a group
    EXPECT_EQ(scheduler.CountOwner(10), 0u);
    // Left over are the routine of owner 20 and the one started with owner 0.
    EXPECT_EQ(scheduler.Count(), 2u);
    Frame();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(c, 1);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(none, 2);
}

TEST_F(SchedulerTest, OwnerStoppedFromInsideItsOwnRoutine) {
    int other = 0;
    bool destroyed = false;
    scheduler.Start(7, Counter(other));
    auto dying = [&]() -> Routine {
        SelfStopper::Guard guard{&destroyed};
        co_await NextFrame();
        scheduler.StopOwner(7);  // the object is destroyed by its own routine
        co_await NextFrame();
        ADD_FAILURE() << "resumed after its owner was stopped";
    };
    scheduler.Start(7, dying());
    Frame();
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(scheduler.Count(), 0u);
    // The other routine was started first, so it had its turn in this frame before the owner was
    // stopped.
    EXPECT_EQ(other, 2);
}

TEST_F(SchedulerTest, ResumesInStartOrderWhateverSlotsAreReused) {
    std::vector<std::string> log;
    RoutineHandle a = scheduler.Start(1, Log(log, "a", 100));
    scheduler.Start(1, Log(log, "b", 100));
    RoutineHandle c = scheduler.Start(1, Log(log, "c", 100));
    scheduler.Stop(a);
    scheduler.Stop(c);
    scheduler.Start(1, Log(log, "d", 100));  // takes a freed slot, still comes last
    scheduler.Start(1, Log(log, "e", 100));
    log.clear();
    Frame();
    // Going through the slots by index would let a routine in the first freed slot run before "b".
    EXPECT_EQ(log, (std::vector<std::string>{"b1", "d1", "e1"}));
}

TEST_F(SchedulerTest, RoutineStartedDuringAStepWaitsForTheNextStep) {
    std::vector<std::string> log;
    auto spawner = [&]() -> Routine {
        co_await NextFrame();
        scheduler.Start(1, Log(log, "child", 3));
        log.push_back("spawned");
        co_await NextFrame();
        log.push_back("spawner-end");
    };
    scheduler.Start(1, spawner());
    scheduler.Start(1, Log(log, "late", 3));
    log.clear();
    Frame();
    // The child's first part runs inside the Start call, so child0 precedes "spawned". The child
    // gets no second turn in this Step; in the next one it comes after "late", which was started
    // earlier.
    EXPECT_EQ(log, (std::vector<std::string>{"child0", "spawned", "late1"}));
    log.clear();
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"spawner-end", "late2", "child1"}));
}

TEST_F(SchedulerTest, RoutineStartedInsideAnotherComesAfterIt) {
    std::vector<std::string> log;
    auto outer = [&]() -> Routine {
        scheduler.Start(1, Log(log, "inner", 3));
        co_await NextFrame();
        for (;;) {
            log.push_back("outer");
            co_await NextFrame();
        }
    };
    scheduler.Start(1, outer());
    log.clear();
    Frame();
    // The inner Start returns before the outer one does, yet the outer routine comes first. Its
    // place in the order therefore cannot be the moment its Start returns.
    EXPECT_EQ(log, (std::vector<std::string>{"outer", "inner1"}));
}

Routine Walk(std::vector<std::string>& log, int steps) {
    for (int i = 0; i < steps; ++i) {
        log.push_back("walk" + std::to_string(i));
        co_await NextFrame();
    }
}

Routine Attack(std::vector<std::string>& log) {
    log.push_back("attack");
    co_await WaitSeconds(kStep * 2.0f);
    log.push_back("hit");
}

// The co_return makes this a coroutine although it has no wait.
Routine Quick(std::vector<std::string>& log) {
    log.push_back("quick");
    co_return;
}

// Awaiting a Routine runs it as a child, and the parent goes on when the child ends. Walk waits
// after each of its two steps, so it ends in the second frame; quick and attack follow in that
// same frame, and hit and done come two frames later.
Routine Behaviour(std::vector<std::string>& log) {
    co_await Walk(log, 2);
    co_await Quick(log);  // a child that never waits continues the parent in the same frame
    co_await Attack(log);
    log.push_back("done");
}

TEST_F(SchedulerTest, NestedRoutinesRunToCompletionWithTheirWaits) {
    std::vector<std::string> log;
    RoutineHandle handle = scheduler.Start(1, Behaviour(log));
    EXPECT_EQ(log, (std::vector<std::string>{"walk0"}));
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"walk0", "walk1"}));
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"walk0", "walk1", "quick", "attack"}));
    Frame();
    // First of the two frames that Attack waits for: nothing new is logged.
    EXPECT_EQ(log.size(), 4u);
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"walk0", "walk1", "quick", "attack", "hit", "done"}));
    EXPECT_FALSE(scheduler.IsRunning(handle));
}

TEST_F(SchedulerTest, StoppingAParentDestroysItsChildren) {
    bool childDestroyed = false;
    bool parentDestroyed = false;
    auto child = [&]() -> Routine {
        SelfStopper::Guard guard{&childDestroyed};
        for (;;) co_await NextFrame();
    };
    auto parent = [&]() -> Routine {
        SelfStopper::Guard guard{&parentDestroyed};
        co_await child();
    };
    RoutineHandle handle = scheduler.Start(1, parent());
    // The parent is now suspended on the child, so Stop has two nested coroutines to destroy.
    Frames(2);
    scheduler.Stop(handle);
    EXPECT_TRUE(childDestroyed);
    EXPECT_TRUE(parentDestroyed);
}

TEST_F(SchedulerTest, ChildCanStopItsWholeRoutine) {
    RoutineHandle ien_run;
    bool parentResumed = false;
    auto child = [&]() -> Routine {
        co_await NextFrame();
        // The handle names the routine as a whole, so stopping it from the child also keeps the
        // parent from going on.
        scheduler.Stop(ien_run);
        co_await NextFrame();
    };
    auto parent = [&]() -> Routine {
        co_await child();
        parentResumed = true;
    };
    ien_run = scheduler.Start(1, parent());
    Frames(3);
    EXPECT_FALSE(parentResumed);
    EXPECT_EQ(scheduler.Count(), 0u);
}

TEST_F(SchedulerTest, ExceptionsReachTheCallerAndTheParent) {
    auto failing = []() -> Routine {
        co_await NextFrame();
        throw std::runtime_error("bad wave row");
    };
    scheduler.Start(1, failing());
    // The exception leaves through Step into the code that drives the frame, and the failed
    // routine gives up its place.
    EXPECT_THROW(Frame(), std::runtime_error);
    EXPECT_EQ(scheduler.Count(), 0u);
    Frame();  // the scheduler is usable afterwards

    auto failsAtOnce = []() -> Routine {
        throw std::runtime_error("at once");
        // Never reached, but it makes the lambda a coroutine. Without it the throw would happen
        // while the argument is evaluated, before Start is entered.
        co_return;
    };
    EXPECT_THROW(scheduler.Start(1, failsAtOnce()), std::runtime_error);
    EXPECT_EQ(scheduler.Count(), 0u);

    std::string caught;
    auto catching = [&]() -> Routine {
        try {
            // An exception of the child surfaces at the parent's co_await, where it can be caught
            // like one from a plain call; Step then throws nothing.
            co_await failing();
        } catch (const std::runtime_error& e) {
            caught = e.what();
        }
    };
    scheduler.Start(1, catching());
    Frame();
    EXPECT_EQ(caught, "bad wave row");
    EXPECT_EQ(scheduler.Count(), 0u);
}

TEST_F(SchedulerTest, ManyStartsAndStopsBetweenStepsKeepTheOrder) {
    std::vector<std::string> log;
    scheduler.Start(1, Log(log, "keep", 1000));
    for (int i = 0; i < 2000; ++i) {
        int count = 0;
        RoutineHandle h = scheduler.Start(2, Counter(count));
        // The routine refers to the loop's local count, so it must be stopped before this round
        // ends. No Step runs in between, so the scheduler gets 2000 stops without a frame in which
        // to tidy up.
        scheduler.Stop(h);
    }
    scheduler.Start(1, Log(log, "last", 1000));
    log.clear();
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"keep1", "last1"}));
}

TEST_F(SchedulerTest, SteadyStateAllocatesNothing) {
    scheduler.Reserve(1000);
    std::vector<int> counts(1000, 0);
    // The routines keep references to the elements, so the vector must not grow from here on.
    for (int& count : counts) scheduler.Start(1, Counter(count));
    bool done = false;
    scheduler.Start(2, SetAfterScaled(100.0f, done));
    bool realDone = false;
    scheduler.Start(2, SetAfterReal(100.0f, realDone));
    std::vector<std::string> log;
    log.reserve(64);
    // One frame before counting begins, so that first-use allocations are not charged to the
    // steady state.
    Frame();

    lhtest::AllocScope scope;
    Frames(60);
    EXPECT_EQ(scope.Count(), 0u);
    // One run in Start, one in the warm-up frame and 60 counted frames. The two 100 s waits stay
    // pending throughout, so the path of waits that are not yet over is exercised too.
    EXPECT_EQ(counts.front(), 62);
    EXPECT_EQ(counts.back(), 62);

    // Stopping and the routines that end free their slots without allocating either.
    lhtest::AllocScope stopScope;
    scheduler.StopOwner(2);
    Frame();
    EXPECT_EQ(stopScope.Count(), 0u);
}

TEST_F(SchedulerTest, SharedInstanceResetsForTests) {
    FrameClock::ResetForTests();
    Scheduler::ResetForTests();
    int count = 0;
    RoutineHandle handle = Scheduler::Instance().Start(3, Counter(count));
    EXPECT_EQ(Scheduler::Instance().Count(), 1u);
    Scheduler::ResetForTests();
    EXPECT_EQ(Scheduler::Instance().Count(), 0u);
    EXPECT_FALSE(Scheduler::Instance().IsRunning(handle));
    FrameClock::Instance().BeginStep(kStep);
    Scheduler::Instance().Step();
    // The reset dropped the routine, so a new frame on the shared instances does not resume it.
    EXPECT_EQ(count, 1);
}

}  // namespace
