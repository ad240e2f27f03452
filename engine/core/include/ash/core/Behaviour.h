#pragma once
// A behaviour is a component with per-frame steps, physics callbacks and deferred work.
#include <ash/core/Component.h>
#include <ash/sched/Scheduler.h>

#include <array>
#include <cstdint>

#include <functional>
#include <string>
#include <string_view>

namespace ash {

class Collider;        // engine/physics
struct Contact;        // engine/physics
struct ControllerHit;  // engine/physics
class Time;
class Input;
class Prefs;
class Random;

class Behaviour : public Component {
public:
    static void describe(TypeBuilder<Behaviour>& t);
    bool hasStarted() const { return started_; }

    // Physics callbacks, sent to every behaviour of the objects involved (and of the object
    // that owns the rigid body of a child collider). Trigger stay runs in every fixed step.
    virtual void onTriggerBegin(Collider& other) { (void)other; }
    virtual void onTriggerStay(Collider& other) { (void)other; }
    virtual void onTriggerEnd(Collider& other) { (void)other; }
    virtual void onContactBegin(const Contact& contact) { (void)contact; }
    virtual void onContactStay(const Contact& contact) { (void)contact; }
    virtual void onControllerHit(const ControllerHit& hit) { (void)hit; }

    // Delayed calls of a method named in the type's table, in seconds of scaled time.
    // A delay of 0 or less runs at the next due point. The call survives deactivation and
    // ends with the behaviour.
    void callLater(std::string_view method, float seconds);
    void callLater(std::string name, float seconds, std::function<void()> fn);
    bool isCallPending(std::string_view name) const;
    void cancelCall(std::string_view name);
    void cancelAllCalls();

    // Timed routines; they stop when the object is deactivated or the behaviour destroyed.
    RoutineId startRoutine(Routine r);
    void stopRoutine(RoutineId id);
    void stopAllRoutines();

protected:
    Behaviour() { behaviour_ = true; }
    virtual void onStart() {}  // once, before the first frame step

    Time& time() const;
    Input& input() const;
    Prefs& prefs() const;
    Random& random() const;

private:
    friend class Scene;
    // The repeating steps. Overriding one is how a kind takes part in it: the default bodies
    // tell the scene to stop calling that step (which is why a kind cannot call them).
    virtual void onFrame() { unusedSteps_ |= kFrameStep; }            // every frame
    virtual void onAfterFrame() { unusedSteps_ |= kAfterFrameStep; }  // after all frame steps, routines and animation
    virtual void onFixedStep() { unusedSteps_ |= kFixedStep; }        // every fixed step, before the simulation

    enum : std::uint8_t { kFixedStep = 1, kFrameStep = 2, kAfterFrameStep = 4 };
    bool started_ = false;
    std::uint8_t unusedSteps_ = 0;
    // Places in the scene's lists: every live behaviour, then the fixed, frame and after-frame steps.
    std::array<std::uint32_t, 4> slots_{};
};

}  // namespace ash
