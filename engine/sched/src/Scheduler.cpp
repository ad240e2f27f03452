/*
 * Keeps delayed calls and suspended coroutines in two lists and runs those due when runDue is
 * given the current time. Both lists draw on one sequence counter, which orders equal due times
 * among calls and separates old work from new. Stopping a routine only marks it; sweepTasks later
 * destroys its frame and drops the entry, and does nothing while a routine is being resumed.
 */
#include <ash/sched/Scheduler.h>

#include <ash/log/Log.h>

#include <algorithm>
#include <exception>

namespace ash {

void Routine::promise_type::unhandled_exception() {
    try {
        // Rethrowing gives the active exception a type to catch. Returning normally then takes the
        // coroutine to its final suspend, so resume sees it as done.
        throw;
    } catch (const std::exception& e) {
        log::error(std::string("routine stopped by an exception: ") + e.what());
    } catch (...) {
        log::error("routine stopped by an exception");
    }
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (h_) h_.destroy();
        h_ = o.h_;
        o.h_ = nullptr;
    }
    return *this;
}

Routine::~Routine() {
    if (h_) h_.destroy();
}

Scheduler::~Scheduler() {
    for (auto& t : tasks_)
        if (t.h) t.h.destroy();
}

void Scheduler::callLater(OwnerId owner, std::string name, double now, float delay, std::function<void()> fn) {
    // At now 10, a delay of 2.5 is due at 12.5, and a delay of -1 at 10.
    double due = delay > 0 ? now + double(delay) : now;
    calls_.push_back({owner, std::move(name), due, seq_++, std::move(fn)});
}

bool Scheduler::isPending(OwnerId owner, std::string_view name) const {
    return std::any_of(calls_.begin(), calls_.end(),
                       [&](const Call& c) { return c.owner == owner && c.name == name; });
}

void Scheduler::cancel(OwnerId owner, std::string_view name) {
    std::erase_if(calls_, [&](const Call& c) { return c.owner == owner && c.name == name; });
}

void Scheduler::cancelCalls(OwnerId owner) {
    std::erase_if(calls_, [&](const Call& c) { return c.owner == owner; });
}

RoutineId Scheduler::startRoutine(OwnerId owner, Routine r, double now) {
    // The scheduler owns the frame from here on. An empty routine yields 0, which is never a real
    // id because ids start at 1.
    Routine::Handle h = r.release();
    if (!h) return 0;
    RoutineId id = nextRoutine_++;
    tasks_.push_back({owner, id, h, now, seq_++});
    // Run the first stretch now, as a plain call would.
    resume(tasks_.back(), now);
    sweepTasks();
    return id;
}

bool Scheduler::isRunning(RoutineId id) const {
    return std::any_of(tasks_.begin(), tasks_.end(), [&](const Task& t) { return t.id == id && !t.stopped; });
}

void Scheduler::stopRoutine(RoutineId id) {
    for (auto& t : tasks_)
        if (t.id == id) t.stopped = true;
    sweepTasks();
}

void Scheduler::stopRoutines(OwnerId owner) {
    for (auto& t : tasks_)
        if (t.owner == owner) t.stopped = true;
    sweepTasks();
}

std::size_t Scheduler::runningRoutines() const {
    return std::size_t(std::count_if(tasks_.begin(), tasks_.end(), [](const Task& t) { return !t.stopped; }));
}

void Scheduler::resume(Task& t, double now) {
    // `t` may move if the routine starts another one; keep only the id across the resume.
    RoutineId id = t.id;
    Routine::Handle h = t.h;
    h.promise().waiting = false;
    // Resumes nest when a routine starts another, so the outer id is put back afterwards and
    // sweeping stays blocked until the outermost one returns.
    RoutineId outer = resumingId_;
    resumingId_ = id;
    h.resume();
    resumingId_ = outer;
    auto it = std::find_if(tasks_.begin(), tasks_.end(), [&](const Task& x) { return x.id == id; });
    if (it == tasks_.end()) return;
    // Finished, or suspended by something other than waitSeconds: no due time exists, so the task
    // ends.
    if (h.done() || !h.promise().waiting) {
        it->stopped = true;
        return;
    }
    float w = h.promise().waitFor;
    it->due = w > 0 ? now + double(w) : now;
    it->seq = seq_++;
}

void Scheduler::sweepTasks() {
    if (resumingId_ != 0) return;  // never destroy a frame that is running
    for (auto it = tasks_.begin(); it != tasks_.end();) {
        if (it->stopped) {
            if (it->h) it->h.destroy();
            it = tasks_.erase(it);
        } else {
            ++it;
        }
    }
}

void Scheduler::runDue(double now) {
    // A routine started by a delayed call below gets a sequence number at or above this, so its
    // next step waits for a later runDue.
    const std::uint64_t horizon = seq_;
    // Delayed calls, earliest first; each is looked up again because an earlier call may cancel it.
    std::vector<std::pair<double, std::uint64_t>> due;
    for (auto& c : calls_)
        if (c.seq < horizon && c.due <= now) due.emplace_back(c.due, c.seq);
    std::sort(due.begin(), due.end());
    for (auto& [when, seq] : due) {
        auto it = std::find_if(calls_.begin(), calls_.end(), [s = seq](const Call& c) { return c.seq == s; });
        if (it == calls_.end()) continue;
        // Moved out and erased first, since the function may change calls_ and may schedule its
        // own name again.
        auto fn = std::move(it->fn);
        calls_.erase(it);
        if (fn) fn();
    }
    // Routine steps.
    std::vector<std::pair<double, RoutineId>> ready;
    for (auto& t : tasks_)
        if (!t.stopped && t.seq < horizon && t.due <= now) ready.emplace_back(t.due, t.id);
    std::sort(ready.begin(), ready.end());
    for (auto& [when, id] : ready) {
        auto it = std::find_if(tasks_.begin(), tasks_.end(), [i = id](const Task& t) { return t.id == i; });
        // An earlier step in this pass may have stopped or removed this routine.
        if (it == tasks_.end() || it->stopped) continue;
        resume(*it, now);
    }
    sweepTasks();
}

}  // namespace ash
