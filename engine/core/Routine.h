#pragma once
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <utility>

#include "engine/core/ObjectArena.h"

namespace engine {

class Scheduler;

// The object that started a routine; its routines end when the scene layer calls
// Scheduler::StopOwner(id) as the object is destroyed. 0 means the routine belongs to no object.
using OwnerId = std::uint64_t;

// Names one started routine: a slot in the scheduler's table and the generation of its occupant, so a
// handle kept after its routine ended never reaches the routine that reuses the slot. Game code keeps
// these in fields named ien_...
struct RoutineHandle {
    static constexpr std::uint32_t kNoSlot = 0xFFFFFFFFu;

    std::uint32_t index = kNoSlot;
    std::uint32_t generation = 0;

    bool Empty() const { return index == kNoSlot; }
    explicit operator bool() const { return !Empty(); }
    void Clear() { *this = RoutineHandle{}; }
    bool operator==(const RoutineHandle&) const = default;
};

namespace detail {
// Which scheduler slot a running coroutine (and every routine it awaits) reports its waits to.
struct RoutineContext {
    Scheduler* scheduler = nullptr;
    std::uint32_t slot = 0;
};
}  // namespace detail

struct NextFrameAwaiter;
struct WaitSecondsAwaiter;

// The return type of every routine:
//
//     engine::Routine Unit::IE_InBattle() {
//         while (alive) { ...; co_await engine::NextFrame(); }
//     }
//
// A Routine does nothing until it is given to Scheduler::Start or awaited by another routine
// (`co_await Child();` runs the child to completion, its waits included, then continues). Inside a
// routine only the engine's waits and other Routines can be awaited; anything else does not compile,
// because the scheduler could not know when to resume it.
//
// Parameters are copied into the routine, but a lambda's captures stay in the lambda object: a
// capturing lambda must outlive the routine it makes. Member functions of the owner are the usual form.
class Routine {
  public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    // Runs the awaited child at once and resumes the parent when the child ends. Owns the child's frame,
    // which lives in the parent's frame for the length of the co_await.
    struct ChildAwaiter {
        Handle child;

        explicit ChildAwaiter(Handle h) noexcept : child(h) {}
        ChildAwaiter(ChildAwaiter&& other) noexcept : child(std::exchange(other.child, nullptr)) {}
        ChildAwaiter(const ChildAwaiter&) = delete;
        ChildAwaiter& operator=(const ChildAwaiter&) = delete;
        ChildAwaiter& operator=(ChildAwaiter&&) = delete;
        ~ChildAwaiter() {
            if (child) child.destroy();
        }

        bool await_ready() const noexcept { return !child || child.done(); }
        Handle await_suspend(Handle parent) noexcept {
            promise_type& promise = child.promise();
            promise.context = parent.promise().context;
            promise.continuation = parent;
            return child;
        }
        // A child's exception continues in the parent, as if the child were a plain call.
        void await_resume() const {
            if (child && child.promise().exception) std::rethrow_exception(child.promise().exception);
        }
    };

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle self) noexcept {
            if (std::coroutine_handle<> parent = self.promise().continuation) return parent;
            return std::noop_coroutine();
        }
        void await_resume() const noexcept {}
    };

    struct promise_type {
        // Routine frames live in their own arena (see ObjectArena): hundreds are resumed every frame.
        static void* operator new(std::size_t size) { return ObjectArena::Routines().Take(size); }
        static void operator delete(void* frame, std::size_t size) noexcept {
            ObjectArena::Routines().Give(frame, size);
        }

        detail::RoutineContext context;
        std::coroutine_handle<> continuation;
        std::exception_ptr exception;

        Routine get_return_object() noexcept { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() const noexcept { return {}; }
        FinalAwaiter final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        void unhandled_exception() noexcept { exception = std::current_exception(); }

        NextFrameAwaiter await_transform(NextFrameAwaiter wait) const noexcept;
        WaitSecondsAwaiter await_transform(WaitSecondsAwaiter wait) const noexcept;
        ChildAwaiter await_transform(Routine&& child) const noexcept { return ChildAwaiter(child.Release()); }
        template <typename T>
        void await_transform(T&&) const = delete;
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Destroy();
            handle_ = std::exchange(other.handle_, nullptr);
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Destroy(); }

    bool Valid() const { return static_cast<bool>(handle_); }
    // Hands the coroutine frame over to the caller, who destroys it from then on.
    Handle Release() noexcept { return std::exchange(handle_, nullptr); }

  private:
    explicit Routine(Handle handle) : handle_(handle) {}
    void Destroy() {
        if (handle_) std::exchange(handle_, nullptr).destroy();
    }

    Handle handle_;
};

// co_await engine::NextFrame(): resumes at the next frame's Scheduler::Step, also while paused.
struct NextFrameAwaiter {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle routine) const noexcept;
    void await_resume() const noexcept {}
};

// co_await engine::WaitSeconds(t) / WaitRealSeconds(t): see Scheduler for exactly when they resume.
struct WaitSecondsAwaiter {
    float seconds = 0.0f;
    bool realTime = false;

    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle routine) const noexcept;
    void await_resume() const noexcept {}
};

inline NextFrameAwaiter Routine::promise_type::await_transform(NextFrameAwaiter wait) const noexcept {
    return wait;
}
inline WaitSecondsAwaiter Routine::promise_type::await_transform(WaitSecondsAwaiter wait) const noexcept {
    return wait;
}

inline NextFrameAwaiter NextFrame() noexcept {
    return {};
}
// Scaled time: frozen at time scale 0, faster at double speed.
inline WaitSecondsAwaiter WaitSeconds(float seconds) noexcept {
    return {seconds, false};
}
// Real (unscaled) time: runs on through a pause.
inline WaitSecondsAwaiter WaitRealSeconds(float seconds) noexcept {
    return {seconds, true};
}

}  // namespace engine
