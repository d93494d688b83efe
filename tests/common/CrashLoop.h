#pragma once
#include <chrono>
#include <cstdint>
#include <functional>

namespace lhtest {

// LANEHOLD_CRASH_KILLS and LANEHOLD_CRASH_SEED in the environment replace `kills` and `seed` of every
// loop, so that a longer run can be asked for (LANEHOLD_CRASH_KILLS=5000) and a failing one repeated;
// the time budget grows with the kills asked for.
struct CrashLoopOptions {
    int kills = 200;
    // Each child is killed a random time in [minDelay, maxDelay] after it was started (even rounds) or
    // after its first durable step (odd rounds).
    std::chrono::microseconds minDelay{0};
    std::chrono::microseconds maxDelay{10000};
    // The loop stops early once this much time is spent, so that a slow machine cannot hang the suite;
    // the report says how many kills were made.
    std::chrono::milliseconds budget{20000};
    std::uint64_t seed = 20240611;
};

struct CrashLoopReport {
    int kills = 0;                 // children ended by SIGKILL while working
    int killsBeforeFirstStep = 0;  // of those, killed before they made a first step durable
    int finishedEarly = 0;         // children that returned before the kill (their work ran out)
    int failedChildren = 0;        // children whose work threw or that died of anything but the kill
    std::uint64_t steps = 0;       // durable steps acknowledged by all children together
    std::uint64_t seed = 0;        // the seed the kill moments were drawn with
};

// Crash testing of anything that writes to disk: a child process does the work and is killed with
// SIGKILL at a random moment, again and again; after each kill the parent checks what the child left.
// Each child starts fresh with fork(), so it must open its own files (no SQLite connection may cross a
// fork) and never return into the test framework.
class CrashLoop {
  public:
    // The child's side: it calls Acknowledge() each time a step is durable, i.e. after the call that
    // made it durable returned. The parent then knows that at least that many steps must have survived.
    class Progress {
      public:
        explicit Progress(volatile std::uint64_t* counter) : counter_(counter) {}
        void Acknowledge();

      private:
        volatile std::uint64_t* counter_;
    };

    using ChildWork = std::function<void(Progress&)>;
    // Runs in the parent after each kill: the round (from 0) and the steps that child acknowledged.
    using Check = std::function<void(int round, std::uint64_t acknowledged)>;

    // Stops early at the first GoogleTest failure, so that a broken invariant is reported once. A failure
    // names the seed, for the run to be repeated with LANEHOLD_CRASH_SEED.
    static CrashLoopReport Run(const CrashLoopOptions& options, const ChildWork& work, const Check& check);
};

// `options` with the kills and the seed the environment asks for; std::invalid_argument naming the
// variable when its value is not a whole number (kills: 1 or more).
CrashLoopOptions WithEnvironment(CrashLoopOptions options);

// Runs `body` in a child process and answers its exit status, or 128 + the signal that ended it.
int RunInChildProcess(const std::function<int()>& body);

}  // namespace lhtest
