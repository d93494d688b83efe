#include "battle/BattleRoutine.h"

#include "engine/core/FrameClock.h"

void BattleRoutine::Start() {
    running_ = true;
    startFrame_ = engine::FrameClock::Instance().FrameCount();
}

bool BattleRoutine::Due() const {
    return running_ && engine::FrameClock::Instance().FrameCount() > startFrame_;
}
