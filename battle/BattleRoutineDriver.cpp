#include "battle/BattleRoutineDriver.h"

#include "engine/core/Scheduler.h"

BattleRoutineDriver::~BattleRoutineDriver() {
    engine::Scheduler::Instance().Stop(ien_Driver);
}

void BattleRoutineDriver::StartRoutineDriver(engine::OwnerId owner) {
    engine::Scheduler& scheduler = engine::Scheduler::Instance();
    scheduler.Stop(ien_Driver);
    ien_Driver = scheduler.Start(owner, IE_Driver());
}

engine::Routine BattleRoutineDriver::IE_Driver() {
    for (;;) {
        co_await engine::NextFrame();
        StepRoutines();
    }
}
