#pragma once
// Deferred work in scaled game time: delayed calls of a named method, and timed routines
// written as C++20 coroutines. Everything belongs to an owner and dies with it.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ash {

using OwnerId = std::uint64_t;
using RoutineId = std::uint64_t;

// The return type of a routine:  Routine intro() { co_await waitSeconds(9.1f); ... }
class Routine {
public:
    struct promise_type {
        float waitFor = 0;      // seconds asked for by the last co_await
        bool waiting = false;
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = nullptr; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    Handle release() { auto h = h_; h_ = nullptr; return h; }

private:
    Handle h_{};
};

// co_await waitSeconds(s): resume after s seconds of scaled time (0 or less: at the next due point).
struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().waitFor = seconds;
        h.promise().waiting = true;
    }
    void await_resume() const noexcept {}
};
inline WaitSeconds waitSeconds(float s) { return WaitSeconds{s}; }

class Scheduler {
public:
    Scheduler() = default;
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;
    ~Scheduler();

    // Delayed calls. `now` is the current scaled time; the call is due at now + delay.
    void callLater(OwnerId owner, std::string name, double now, float delay, std::function<void()> fn);
    bool isPending(OwnerId owner, std::string_view name) const;
    void cancel(OwnerId owner, std::string_view name);
    void cancelCalls(OwnerId owner);

    // Routines. The routine runs at once up to its first wait.
    RoutineId startRoutine(OwnerId owner, Routine r, double now);
    bool isRunning(RoutineId id) const;
    void stopRoutine(RoutineId id);
    void stopRoutines(OwnerId owner);

    // Everything of an owner: its calls and its routines.
    void forget(OwnerId owner) { cancelCalls(owner); stopRoutines(owner); }

    // Runs the calls and routine steps that are due at `now`. Work scheduled while this
    // runs waits for the next call, so a zero delay can never loop within one frame.
    void runDue(double now);

    std::size_t pendingCalls() const { return calls_.size(); }
    std::size_t runningRoutines() const;

private:
    struct Call {
        OwnerId owner;
        std::string name;
        double due;
        std::uint64_t seq;
        std::function<void()> fn;
    };
    struct Task {
        OwnerId owner;
        RoutineId id;
        Routine::Handle h;
        double due;
        std::uint64_t seq;
        bool stopped = false;
    };
    void resume(Task& t, double now);
    void sweepTasks();

    std::vector<Call> calls_;
    std::vector<Task> tasks_;
    std::uint64_t seq_ = 0;
    RoutineId nextRoutine_ = 1;
    RoutineId resumingId_ = 0;
};

}  // namespace ash
