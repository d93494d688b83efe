#pragma once
#include "engine/core/Routine.h"

// The one engine routine of a battle object that steps its BattleRoutines.
class BattleRoutineDriver {
  public:
    BattleRoutineDriver() = default;
    virtual ~BattleRoutineDriver();
    BattleRoutineDriver(const BattleRoutineDriver&) = delete;
    BattleRoutineDriver& operator=(const BattleRoutineDriver&) = delete;

  protected:
    // Starts the driver, owned by the object's node; call once, when the object is made.
    void StartRoutineDriver(engine::OwnerId owner);
    // Steps every running routine that is due, in the object's own order.
    virtual void StepRoutines() = 0;

  private:
    engine::Routine IE_Driver();
    engine::RoutineHandle ien_Driver;
};
