/*
 * Stamps a routine with the engine's frame number, so it first falls due one frame later.
 */
#include "battle/BattleRoutine.h"

#include "engine/core/FrameClock.h"

void BattleRoutine::Start() {
    running_ = true;
    startFrame_ = engine::FrameClock::Instance().FrameCount();
}

std::uint64_t BattleRoutine::CurrentFrame() {
    return engine::FrameClock::Instance().FrameCount();
}
