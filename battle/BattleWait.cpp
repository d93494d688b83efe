/*
 * Begin stores the clock's time and frame number, and Done only compares the clock with them, so
 * it can be polled repeatedly.
 */
#include "battle/BattleWait.h"

#include "engine/core/FrameClock.h"
#include "engine/core/Scheduler.h"

void BattleWait::Begin(float seconds) {
    const engine::FrameClock& clock = engine::FrameClock::Instance();
    start_ = clock.Time();
    seconds_ = seconds;
    frame_ = clock.FrameCount();
}

bool BattleWait::Done() const {
    const engine::FrameClock& clock = engine::FrameClock::Instance();
    // Even a wait of 0 seconds lasts past its own frame.
    if (clock.FrameCount() <= frame_) return false;
    return clock.Time() - start_ >= static_cast<double>(seconds_) - engine::Scheduler::kWaitAllowance;
}
