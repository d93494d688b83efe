/*
 * Keeps coroutines in a slot table and resumes them frame by frame. Start takes a slot, appends to
 * order_ and runs the routine through Resume; when the routine suspends in a wait, its awaiter
 * calls BeginWait, which records in the slot what it waits for. Step walks order_, asks Due and
 * calls Resume again until the root is done, when Release frees the slot. Stops go through
 * RequestStop, which releases a suspended routine at once and only marks a running one. A slot
 * index paired with its generation identifies a routine, because slots are reused and slots_ may
 * move in memory.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr std::size_t kInitialRoutines = 256;

}  // namespace

// Returning void leaves the routine suspended in either case. The slot is passed by index because
// slots_ may reallocate while a routine runs.
void NextFrameAwaiter::await_suspend(Routine::Handle routine) const noexcept {
    const detail::RoutineContext& context = routine.promise().context;
    if (context.scheduler == nullptr) {
        Log::Error("routine waited outside a scheduler; it will never resume");
        return;
    }
    context.scheduler->BeginWait(context.slot, routine, Scheduler::WaitKind::NextFrame, 0.0f);
}

void WaitSecondsAwaiter::await_suspend(Routine::Handle routine) const noexcept {
    const detail::RoutineContext& context = routine.promise().context;
    if (context.scheduler == nullptr) {
        Log::Error("routine waited outside a scheduler; it will never resume");
        return;
    }
    context.scheduler->BeginWait(context.slot, routine,
                                 realTime ? Scheduler::WaitKind::Real : Scheduler::WaitKind::Scaled, seconds);
}

Scheduler& Scheduler::Instance() {
    static Scheduler instance;
    return instance;
}

void Scheduler::ResetForTests() {
    Scheduler& scheduler = Instance();
    scheduler.StopAll();
    // The slots and their generations are kept, so a handle from before the reset still fails
    // Matches.
    scheduler.order_.clear();
    scheduler.staleEntries_ = 0;
    scheduler.stepping_ = false;
}

Scheduler::Scheduler(FrameClock& clock) : clock_(clock) {
    Reserve(kInitialRoutines);
}

Scheduler::~Scheduler() {
    StopAll();
}

void Scheduler::Reserve(std::size_t routines) {
    slots_.reserve(routines);
    freeSlots_.reserve(routines);
    order_.reserve(routines);
}

std::uint32_t Scheduler::Acquire(OwnerId owner) {
    std::uint32_t index;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
        // Releasing a slot pushes it here, and that must never allocate inside a Step.
        if (freeSlots_.capacity() < slots_.capacity()) freeSlots_.reserve(slots_.capacity());
    }
    Slot& slot = slots_[index];
    slot.owner = owner;
    slot.live = true;
    slot.running = false;
    slot.stopRequested = false;
    slot.wait = WaitKind::None;
    ++active_;
    return index;
}

RoutineHandle Scheduler::Start(OwnerId owner, Routine routine) {
    if (!routine.Valid()) return {};
    const Routine::Handle root = routine.Release();
    const std::uint32_t index = Acquire(owner);
    slots_[index].root = root;
    slots_[index].leaf = root;
    root.promise().context = {this, index};
    // Copied before the first run, since a routine that ends in it has its slot's generation
    // raised.
    const RoutineHandle handle{index, slots_[index].generation};

    // The place in the order is taken before the first run, so a routine started from inside this one
    // comes after it.
    if (order_.size() == order_.capacity() && staleEntries_ > 0 && !stepping_) Compact();
    order_.push_back({index, handle.generation});

    // Ended without waiting: take back the place unless routines it started came after it.
    auto dropOwnEntry = [this, &handle] {
        // If A starts B and B waits, B's entry is last when A ends, so A's entry stays behind as a
        // stale one for Compact to remove.
        if (!order_.empty() && order_.back().index == handle.index &&
            order_.back().generation == handle.generation) {
            order_.pop_back();
            if (staleEntries_ > 0) --staleEntries_;
        }
    };
    bool alive = false;
    try {
        alive = Resume(index);
    } catch (...) {
        dropOwnEntry();
        throw;
    }
    if (!alive) {
        dropOwnEntry();
        return {};
    }
    return handle;
}

void Scheduler::BeginWait(std::uint32_t index, Routine::Handle leaf, WaitKind kind, float seconds) {
    Slot& slot = slots_[index];
    slot.leaf = leaf;
    slot.waitFrame = clock_.FrameCount();
    // Written as a negation so that NaN also becomes NextFrame.
    if (kind != WaitKind::NextFrame && !(seconds > 0.0f)) kind = WaitKind::NextFrame;
    slot.wait = kind;
    slot.waitSeconds = seconds;
    slot.waitStart = kind == WaitKind::Real ? clock_.UnscaledTime() : clock_.Time();
}

bool Scheduler::Resume(std::uint32_t index) {
    {
        Slot& slot = slots_[index];
        slot.running = true;
        // Cleared first, so Due stays false unless the routine records a new wait before it
        // suspends.
        slot.wait = WaitKind::None;
        slot.leaf.resume();
    }
    // The routine may have started others, so the table may have moved.
    Slot& slot = slots_[index];
    slot.running = false;
    const bool ended = slot.root.done();
    if (!ended && !slot.stopRequested) return true;
    // Copied out before Release, which destroys the coroutine frame and with it the promise
    // holding the exception.
    std::exception_ptr error = ended ? slot.root.promise().exception : nullptr;
    Release(index);
    if (error) std::rethrow_exception(error);
    return false;
}

// A scaled wait of 0.5 s begun at time 2.0 is due once the time reaches 2.49999, provided the
// frame count has moved on.
bool Scheduler::Due(const Slot& slot, std::uint64_t frame, double time, double realTime) const {
    if (frame <= slot.waitFrame) return false;
    switch (slot.wait) {
        case WaitKind::NextFrame:
            return true;
        case WaitKind::Scaled:
            return time - slot.waitStart >= slot.waitSeconds - kWaitAllowance;
        case WaitKind::Real:
            return realTime - slot.waitStart >= slot.waitSeconds - kWaitAllowance;
        case WaitKind::None:
            return false;
    }
    return false;
}

void Scheduler::Step() {
    if (stepping_) {
        Log::Warning("Scheduler::Step called from inside a routine; ignored");
        return;
    }
    // Clears the flag on an exception too; otherwise later calls of Step would be ignored.
    struct SteppingScope {
        bool& flag;
        explicit SteppingScope(bool& f) : flag(f) { flag = true; }
        ~SteppingScope() { flag = false; }
    };
    // Entries left by stops between frames, or by a Step that an exception cut short, go before
    // the walk.
    if (staleEntries_ > 0) Compact();
    {
        SteppingScope scope(stepping_);
        const std::uint64_t frame = clock_.FrameCount();
        const double time = clock_.Time();
        const double realTime = clock_.UnscaledTime();
        // Only the routines present when the Step began; later ones wait for the next frame.
        const std::size_t count = order_.size();
        for (std::size_t i = 0; i < count; ++i) {
            // Copied because Resume may start routines, and growing order_ would invalidate a
            // reference.
            const OrderEntry entry = order_[i];
            const Slot& slot = slots_[entry.index];
            // An earlier routine in this walk may have stopped this one, and the slot may already
            // hold another, which the generation shows.
            if (!slot.live || slot.generation != entry.generation || slot.running || slot.stopRequested)
                continue;
            if (!Due(slot, frame, time, realTime)) continue;
            Resume(entry.index);
        }
    }
    if (staleEntries_ > 0) Compact();
}

// Shifts the entries of order_, so it must not run while Step walks them by index; Start checks
// stepping_ for that reason, and Step calls it outside the SteppingScope.
void Scheduler::Compact() {
    std::erase_if(order_, [this](const OrderEntry& entry) {
        const Slot& slot = slots_[entry.index];
        return !slot.live || slot.generation != entry.generation;
    });
    staleEntries_ = 0;
}

bool Scheduler::Matches(const RoutineHandle& handle) const {
    if (handle.Empty() || handle.index >= slots_.size()) return false;
    const Slot& slot = slots_[handle.index];
    return slot.live && slot.generation == handle.generation;
}

bool Scheduler::IsRunning(const RoutineHandle& handle) const {
    return Matches(handle) && !slots_[handle.index].stopRequested;
}

void Scheduler::Stop(RoutineHandle& handle) {
    // The handle is cleared before the stop, which may destroy the object that holds it.
    const RoutineHandle target = handle;
    handle.Clear();
    if (Matches(target)) RequestStop(target.index);
}

void Scheduler::RequestStop(std::uint32_t index) {
    Slot& slot = slots_[index];
    if (slot.stopRequested) return;
    if (slot.running) {
        slot.stopRequested = true;
        // The count drops at once; Release sees stopRequested and does not subtract again.
        --active_;
        return;
    }
    Release(index);
}

void Scheduler::Release(std::uint32_t index) {
    Slot& slot = slots_[index];
    const Routine::Handle root = slot.root;
    if (!slot.stopRequested) --active_;
    slot.root = nullptr;
    slot.leaf = nullptr;
    slot.owner = 0;
    slot.live = false;
    slot.running = false;
    slot.stopRequested = false;
    slot.wait = WaitKind::None;
    // Invalidates the handles and order entries of the ended routine: {3, 1} no longer matches
    // once slot 3 is at generation 2.
    ++slot.generation;
    freeSlots_.push_back(index);
    ++staleEntries_;
    // Last, because the frame's destructors may start or stop routines of their own.
    root.destroy();
}

void Scheduler::StopOwner(OwnerId owner) {
    if (owner == 0) return;
    // Indexed, with the size read each round, because destroying a frame may start routines and
    // grow slots_.
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        const Slot& slot = slots_[i];
        if (slot.live && slot.owner == owner && !slot.stopRequested)
            RequestStop(static_cast<std::uint32_t>(i));
    }
}

void Scheduler::StopAll() {
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        const Slot& slot = slots_[i];
        if (slot.live && !slot.stopRequested) RequestStop(static_cast<std::uint32_t>(i));
    }
}

std::size_t Scheduler::CountOwner(OwnerId owner) const {
    return static_cast<std::size_t>(std::count_if(slots_.begin(), slots_.end(), [owner](const Slot& slot) {
        return slot.live && !slot.stopRequested && slot.owner == owner;
    }));
}

}  // namespace engine
