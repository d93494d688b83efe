#pragma once
#include <cstddef>

#include "engine/core/Routine.h"

class BattleRoutineGroup;

// The one engine routine of a battle object that steps its BattleRoutines, or, for a pooled object
// whose routines run only while it is out of its pool, a place in a BattleRoutineGroup instead.
class BattleRoutineDriver {
  public:
    BattleRoutineDriver() = default;
    virtual ~BattleRoutineDriver();
    BattleRoutineDriver(const BattleRoutineDriver&) = delete;
    BattleRoutineDriver& operator=(const BattleRoutineDriver&) = delete;

  protected:
    // Starts the driver, owned by the object's node; call once, when the object is made.
    void StartRoutineDriver(engine::OwnerId owner);
    // From the next frame on, `group` steps this object's routines, until LeaveRoutineGroup; an object
    // already in the group keeps its place. Allocation-free, so it can be done on every play.
    void JoinRoutineGroup(BattleRoutineGroup& group);
    // Nothing steps the object's routines any more, and it costs the group nothing.
    void LeaveRoutineGroup();
    bool InRoutineGroup() const { return group_ != nullptr; }
    // Steps every running routine that is due, in the object's own order.
    virtual void StepRoutines() = 0;

  private:
    friend class BattleRoutineGroup;

    engine::Routine IE_Driver();
    engine::RoutineHandle ien_Driver;
    BattleRoutineGroup* group_ = nullptr;
    BattleRoutineDriver* groupPrev_ = nullptr;
    BattleRoutineDriver* groupNext_ = nullptr;
};

// One engine routine that steps the routines of many objects: of those in the group now, once per frame,
// in the order in which they joined. A battle with hundreds of pooled effects resumes one routine for
// the few that play instead of one per object, parked or not.
class BattleRoutineGroup {
  public:
    BattleRoutineGroup() = default;
    ~BattleRoutineGroup();
    BattleRoutineGroup(const BattleRoutineGroup&) = delete;
    BattleRoutineGroup& operator=(const BattleRoutineGroup&) = delete;

    // Starts the group's routine, owned by `owner`'s node, unless it runs already: a second call keeps
    // its place among the scene's routines.
    void Start(engine::OwnerId owner);
    void Stop();
    bool IsRunning() const;
    // Objects in the group now.
    std::size_t Count() const { return count_; }

  private:
    friend class BattleRoutineDriver;

    void Add(BattleRoutineDriver& member);
    void Remove(BattleRoutineDriver& member);
    engine::Routine IE_Group();
    void StepMembers();

    engine::RoutineHandle ien_Group;
    BattleRoutineDriver* head_ = nullptr;
    BattleRoutineDriver* tail_ = nullptr;
    // The member the running pass steps next, moved on when that member leaves during the pass.
    BattleRoutineDriver* cursor_ = nullptr;
    std::size_t count_ = 0;
};
