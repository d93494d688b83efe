#pragma once
#include <cstdint>

// One timed routine of a battle object: the type of its `ien_…` fields.
//
// Battle routines start on every hit, spawn, shot and button press. An engine coroutine allocates its
// frame each time it is started, and a battle in steady state must allocate nothing, so a battle
// object keeps each of its routines as a step function with its state in fields. One engine routine
// per object (BattleRoutineDriver), started when the object is made, steps the routines that are
// running once per frame in the engine's routine phase, in a fixed order per object; pooled objects
// share one instead (BattleRoutineGroup), which steps only those out of their pool.
//
// The rules are those of engine routines: starting one runs its first step at once (the caller does,
// right after Start); its next step comes in the next frame, never twice in one frame; Stop ends it
// wherever it is. Starting a running routine starts it afresh.
class BattleRoutine {
  public:
    // Marks the routine running as of the current frame. The caller runs the first step itself.
    void Start();
    void Stop() { running_ = false; }
    bool IsRunning() const { return running_; }
    // Running and started before the current frame: the driver steps it now.
    bool Due() const { return DueIn(CurrentFrame()); }
    // Due in the frame numbered `frame`; a driver of many routines reads the frame once for all.
    bool DueIn(std::uint64_t frame) const { return running_ && frame > startFrame_; }
    // The number of the current frame (engine::FrameClock::FrameCount()).
    static std::uint64_t CurrentFrame();

  private:
    bool running_ = false;
    std::uint64_t startFrame_ = 0;
};
