#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/FrameClock.h"
#include "engine/core/Routine.h"

namespace engine {

// Owns every running routine and resumes them once per frame.
//
// - Start runs a routine at once up to its first wait. One that ends without waiting never takes a place
//   in the table and gets an empty handle.
// - Step (once per frame, after FrameClock::BeginStep) resumes every routine whose wait is over, in the
//   order in which they were started. A routine started during a Step is first resumed in the next one.
// - A wait never ends in the frame it began (frames are told apart by FrameClock::FrameCount()).
//   NextFrame ends at the next frame's Step. WaitSeconds(t) ends at the first Step where the scaled
//   time gathered since the wait began, FrameClock::Time() now minus Time() then, is at least
//   t - 1e-5 s; the small allowance absorbs float rounding, so at 30 steps per second a wait of
//   3 x (1/30) s ends after exactly 3 steps. WaitRealSeconds uses UnscaledTime() the same way, so a
//   pause (time scale 0) freezes WaitSeconds and not WaitRealSeconds. A wait of 0 or less is NextFrame.
// - Stop, StopOwner and Start are safe anywhere, also inside routines: a routine stopped while it is
//   running (it stopped itself, or a routine it started stopped it) runs on to its next wait and is
//   destroyed there instead of resuming.
// - An exception leaving a routine ends that routine and is rethrown from the Start or Step that ran it.
// - Steady state allocates nothing: coroutine frames are allocated when a routine is created, the tables
//   only grow (Reserve fills them up front) and a wait is a plain record in the routine's slot.
class Scheduler {
  public:
    static Scheduler& Instance();
    // Destroys every routine of the shared scheduler and empties its tables.
    static void ResetForTests();

    explicit Scheduler(FrameClock& clock = FrameClock::Instance());
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    RoutineHandle Start(OwnerId owner, Routine routine);
    // Stops the routine and clears the handle; a stale or empty handle is only cleared.
    void Stop(RoutineHandle& handle);
    // Stops every routine of `owner`. Owner 0 (no owner) is never stopped as a group.
    void StopOwner(OwnerId owner);
    void StopAll();
    bool IsRunning(const RoutineHandle& handle) const;

    void Step();

    // Routines started and not yet ended or stopped.
    std::size_t Count() const { return active_; }
    std::size_t CountOwner(OwnerId owner) const;
    // Makes room for `routines` routines at once, so starting that many later allocates only their frames.
    void Reserve(std::size_t routines);

    static constexpr double kWaitAllowance = 1e-5;

  private:
    friend struct NextFrameAwaiter;
    friend struct WaitSecondsAwaiter;

    enum class WaitKind : std::uint8_t { None, NextFrame, Scaled, Real };

    struct Slot {
        Routine::Handle root;
        Routine::Handle leaf;  // the innermost awaited routine: the one that is suspended
        OwnerId owner = 0;
        std::uint32_t generation = 1;
        WaitKind wait = WaitKind::None;
        bool live = false;
        bool running = false;
        bool stopRequested = false;
        std::uint64_t waitFrame = 0;
        double waitStart = 0.0;
        double waitSeconds = 0.0;
    };

    struct OrderEntry {
        std::uint32_t index;
        std::uint32_t generation;
    };

    void BeginWait(std::uint32_t slot, Routine::Handle leaf, WaitKind kind, float seconds);
    std::uint32_t Acquire(OwnerId owner);
    bool Due(const Slot& slot, std::uint64_t frame, double time, double realTime) const;
    // Resumes the slot's routine; false when it ended or was stopped (the slot is then free again).
    bool Resume(std::uint32_t index);
    void RequestStop(std::uint32_t index);
    void Release(std::uint32_t index);
    void Compact();
    bool Matches(const RoutineHandle& handle) const;

    FrameClock& clock_;
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> freeSlots_;
    std::vector<OrderEntry> order_;  // start order; entries of ended routines are dropped lazily
    std::size_t staleEntries_ = 0;
    std::size_t active_ = 0;
    bool stepping_ = false;
};

}  // namespace engine
