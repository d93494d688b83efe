/*
 * Steps battle routines from coroutines that wait for the next frame and then call StepRoutines,
 * either one coroutine per object or one shared by a group. Group members form a linked list whose
 * links live in the members themselves, so a member and its group each unhook the other when
 * destroyed. While a pass runs, cursor_ holds the member to step next, which lets members leave
 * from inside a step.
 */
#include "battle/BattleRoutineDriver.h"

#include "battle/IntrusiveList.h"

#include "engine/core/Scheduler.h"

BattleRoutineDriver::~BattleRoutineDriver() {
    LeaveRoutineGroup();
    engine::Scheduler::Instance().Stop(ien_Driver);
}

void BattleRoutineDriver::StartRoutineDriver(engine::OwnerId owner) {
    engine::Scheduler& scheduler = engine::Scheduler::Instance();
    // Stopping first makes a repeated call replace the old coroutine; two of them would step the
    // object twice a frame.
    scheduler.Stop(ien_Driver);
    ien_Driver = scheduler.Start(owner, IE_Driver());
}

void BattleRoutineDriver::JoinRoutineGroup(BattleRoutineGroup& group) {
    if (group_ == &group) return;
    // A member has a single pair of links, so it must be out of its old list before another can
    // take it.
    LeaveRoutineGroup();
    group.Add(*this);
}

void BattleRoutineDriver::LeaveRoutineGroup() {
    if (group_) group_->Remove(*this);
}

engine::Routine BattleRoutineDriver::IE_Driver() {
    for (;;) {
        co_await engine::NextFrame();
        StepRoutines();
    }
}

BattleRoutineGroup::~BattleRoutineGroup() {
    Stop();
    while (head_) Remove(*head_);
}

void BattleRoutineGroup::Start(engine::OwnerId owner) {
    engine::Scheduler& scheduler = engine::Scheduler::Instance();
    if (scheduler.IsRunning(ien_Group)) return;
    ien_Group = scheduler.Start(owner, IE_Group());
}

void BattleRoutineGroup::Stop() {
    engine::Scheduler::Instance().Stop(ien_Group);
}

bool BattleRoutineGroup::IsRunning() const {
    return engine::Scheduler::Instance().IsRunning(ien_Group);
}

void BattleRoutineGroup::Add(BattleRoutineDriver& member) {
    member.group_ = this;
    intrusive::PushBack<&BattleRoutineDriver::groupPrev_, &BattleRoutineDriver::groupNext_>(head_, tail_,
                                                                                            member);
    ++count_;
}

void BattleRoutineGroup::Remove(BattleRoutineDriver& member) {
    // This must read groupNext_ before Unlink changes the links. With members A, B and C, when A's
    // step removes B, cursor_ goes from B to C and the pass continues there.
    if (cursor_ == &member) cursor_ = member.groupNext_;
    intrusive::Unlink<&BattleRoutineDriver::groupPrev_, &BattleRoutineDriver::groupNext_>(head_, tail_,
                                                                                          member);
    member.group_ = nullptr;
    --count_;
}

engine::Routine BattleRoutineGroup::IE_Group() {
    for (;;) {
        co_await engine::NextFrame();
        StepMembers();
    }
}

void BattleRoutineGroup::StepMembers() {
    // A step may end its own object's routine or another's, or start one: the cursor walks past members
    // that leave, and one that joins during the pass is visited but not yet due.
    for (BattleRoutineDriver* member = head_; member; member = cursor_) {
        cursor_ = member->groupNext_;
        member->StepRoutines();
    }
    cursor_ = nullptr;
}
