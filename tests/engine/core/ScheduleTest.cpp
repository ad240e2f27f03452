/*
 * Checks the two ways a behaviour can put work off: calls by name with a delay, and coroutine
 * routines that wait. Both count scaled time, so a scale of 0 holds them, and World steps frames
 * of 1/60 s, which is what the frame counts below rest on. They differ when the object is switched
 * off: delayed calls still come, routines are stopped for good.
 */
#include "Probe.h"

#include <gtest/gtest.h>

using namespace ash;
using test::Probe;
using test::World;

TEST(DelayedCalls, RunOnceWhenDueAndReportPending) {
    World w;
    auto& p = w.probe(w.scene().create("A"), "a");
    w.frames(1);
    p.callLater("Ping", 0.5f);
    EXPECT_TRUE(p.isCallPending("Ping"));
    w.frames(29);  // 29/60 s < 0.5 s
    EXPECT_EQ(p.hits, 0);
    // The thirtieth frame brings the sum to 30/60 s, and the call is due at 0.5 s, not a frame
    // after.
    w.frames(1);
    EXPECT_EQ(p.hits, 1);
    EXPECT_FALSE(p.isCallPending("Ping"));
    w.frames(60);
    EXPECT_EQ(p.hits, 1);
}

TEST(DelayedCalls, CancelOneNameOrAll) {
    World w;
    auto& p = w.probe(w.scene().create("A"), "a");
    int other = 0;
    p.callLater("Ping", 0.1f);
    // With a function given, the name is just a label for cancelling and asking, and need not be a
    // method of the behaviour.
    p.callLater("Other", 0.1f, [&] { ++other; });
    p.cancelCall("Ping");
    EXPECT_FALSE(p.isCallPending("Ping"));
    EXPECT_TRUE(p.isCallPending("Other"));
    w.frames(10);
    EXPECT_EQ(p.hits, 0);
    EXPECT_EQ(other, 1);
    // Two calls under one name, so cancelling has more than one entry to clear.
    p.callLater("Ping", 0.1f);
    p.callLater("Ping", 0.2f);
    p.cancelAllCalls();
    w.frames(20);
    EXPECT_EQ(p.hits, 0);
}

TEST(DelayedCalls, ZeroOrNegativeDelayRunsAtTheNextDuePointWithoutTime) {
    World w;
    auto& p = w.probe(w.scene().create("A"), "a");
    w.rt.time().setScale(0);
    p.callLater("Ping", 0);
    p.callLater("Other", -3, [&] { p.Ping(); });
    // 0.01 s is less than one frame of 1/60 s, so a single frame is enough once the scale is back
    // at 1.
    p.callLater("Later", 0.01f, [&] { p.Ping(); });
    w.frames(1);
    EXPECT_EQ(p.hits, 2);  // the positive delay waits: no scaled time passes at scale 0
    w.frames(100);
    EXPECT_EQ(p.hits, 2);
    w.rt.time().setScale(1);
    w.frames(1);
    EXPECT_EQ(p.hits, 3);
}

TEST(DelayedCalls, AZeroDelayScheduledByACallWaitsForTheNextFrame) {
    World w;
    auto& p = w.probe(w.scene().create("A"), "a");
    std::function<void()> again;
    int runs = 0;
    // Schedules itself from inside its own call. If new zero delays ran in the same pass, the
    // first frame would never end. One run per frame gives 3 after three frames.
    again = [&] {
        ++runs;
        p.callLater("Again", 0, again);
    };
    p.callLater("Again", 0, again);
    w.frames(3);
    EXPECT_EQ(runs, 3);
}

TEST(DelayedCalls, SurviveDeactivationAndDieWithTheBehaviour) {
    World w;
    auto& o = w.scene().create("A");
    auto& p = w.probe(o, "a");
    p.callLater("Ping", 0.1f);
    o.setActive(false);
    w.frames(10);
    EXPECT_EQ(p.hits, 1);
    o.setActive(true);
    int fired = 0;
    p.callLater("X", 0.1f, [&] { ++fired; });
    // Destroying drops the call that is still pending. Its function would otherwise run for a
    // behaviour that is gone.
    w.scene().destroy(o);
    w.frames(10);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(w.scene().scheduler().pendingCalls(), 0u);
}

TEST(DelayedCalls, UnknownMethodNameIsReportedAndIgnored) {
    World w;
    auto& p = w.probe(w.scene().create("A"), "a");
    log::Capture cap;
    // The name is looked up when the call is made, so the error is logged at once and nothing is
    // queued.
    p.callLater("Nope", 0);
    EXPECT_EQ(cap.count(log::Level::Error), 1);
    EXPECT_FALSE(p.isCallPending("Nope"));
}

namespace {
// Holds out by reference across its waits, so the vector must live as long as the routine does.
// Takes two waits: with 1 s each, "two" comes at 1 s and "three" at 2 s.
Routine steps(std::vector<std::string>& out, float wait) {
    out.push_back("one");
    co_await waitSeconds(wait);
    out.push_back("two");
    co_await waitSeconds(wait);
    out.push_back("three");
}
}  // namespace

TEST(Routines, RunToFirstWaitAtOnceThenWaitScaledTime) {
    World w;
    auto& p = w.probe(w.scene().create("A"), "a");
    std::vector<std::string> out;
    p.startRoutine(steps(out, 1.0f));
    EXPECT_EQ(out, (std::vector<std::string>{"one"}));
    w.frames(59);
    EXPECT_EQ(out.size(), 1u);
    w.frames(1);
    EXPECT_EQ(out.size(), 2u);
    w.rt.time().setScale(0);
    // Two seconds of frames at scale 0 add nothing to the wait.
    w.frames(120);
    EXPECT_EQ(out.size(), 2u);
    w.rt.time().setScale(1);
    w.frames(60);
    EXPECT_EQ(out, (std::vector<std::string>{"one", "two", "three"}));
    EXPECT_EQ(w.scene().scheduler().runningRoutines(), 0u);
}

TEST(Routines, StopOneOrAllAndRestartLeavesExactlyOne) {
    World w;
    auto& p = w.probe(w.scene().create("A"), "a");
    std::vector<std::string> a, b;
    RoutineId ra = p.startRoutine(steps(a, 0.5f));
    p.startRoutine(steps(b, 0.5f));
    p.stopRoutine(ra);
    // 40 frames are about 0.67 s: past the first wait of 0.5 s, short of the second, which ends at
    // 1 s.
    w.frames(40);
    EXPECT_EQ(a.size(), 1u);
    EXPECT_EQ(b.size(), 2u);
    p.stopAllRoutines();
    // Brings the total to 100 frames, well past 1 s, so a routine that was still alive would have
    // added "three".
    w.frames(60);
    EXPECT_EQ(b.size(), 2u);
    // Restart pattern: stop all, start one; twice in a row leaves one running.
    std::vector<std::string> c;
    for (int i = 0; i < 2; ++i) {
        p.stopAllRoutines();
        p.startRoutine(steps(c, 0.5f));
    }
    EXPECT_EQ(w.scene().scheduler().runningRoutines(), 1u);
}

TEST(Routines, DeactivatingTheObjectStopsThem) {
    World w;
    auto& o = w.scene().create("A");
    auto& p = w.probe(o, "a");
    std::vector<std::string> out;
    p.startRoutine(steps(out, 0.1f));
    o.setActive(false);
    // Switching back on does not resume the routine, so "two" never comes.
    o.setActive(true);
    w.frames(60);
    EXPECT_EQ(out.size(), 1u);
    EXPECT_EQ(w.scene().scheduler().runningRoutines(), 0u);
}

namespace {
Routine selfStopping(Behaviour& b, int& steps) {
    ++steps;
    co_await waitSeconds(0.1f);
    ++steps;
    // The body goes on after this call and ends at the next co_await. The coroutine's frame must
    // therefore not be freed inside the call.
    b.stopAllRoutines();  // stopping the routine that is running must be safe
    co_await waitSeconds(0.1f);
    ++steps;
}
}  // namespace

TEST(Routines, ARoutineMayStopItself) {
    World w;
    auto& p = w.probe(w.scene().create("A"), "a");
    int steps = 0;
    p.startRoutine(selfStopping(p, steps));
    // 0.5 s is more than both waits together, so a third step would have shown.
    w.frames(30);
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(w.scene().scheduler().runningRoutines(), 0u);
}
