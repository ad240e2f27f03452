#pragma once
// A behaviour is a component with per-frame steps, physics callbacks and deferred work.
#include <ash/core/Component.h>
#include <ash/sched/Scheduler.h>

#include <array>
#include <cstdint>

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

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

    Time& time() const { return *time_; }
    Input& input() const;
    Prefs& prefs() const;
    Random& random() const;

private:
    friend class Scene;
    template <class T>
    friend struct StepAccess;
    // The repeating steps. Overriding one is how a kind takes part in it: the default bodies
    // tell the scene to stop calling that step (which is why a kind cannot call them).
    virtual void onFrame() { unusedSteps_ |= kFrameStep; }            // every frame
    virtual void onAfterFrame() { unusedSteps_ |= kAfterFrameStep; }  // after all frame steps, routines and animation
    virtual void onFixedStep() { unusedSteps_ |= kFixedStep; }        // every fixed step, before the simulation

    enum : std::uint8_t { kFixedStep = 1, kFrameStep = 2, kAfterFrameStep = 4 };
    // Places in the scene's lists: every live behaviour, then the fixed, frame and after-frame steps.
    std::array<std::uint32_t, 4> slots_{};
    // The runtime's clock, kept from the moment the behaviour joins a scene (a step asks for it
    // every frame; through the object and the scene it would wait for the object's cache line).
    Time* time_ = nullptr;
    // What the step loops read, last: next to the kind's own fields, often in the same cache line.
    bool started_ = false;
    std::uint8_t unusedSteps_ = 0;
    // Its kind's step runners when its class is exactly the registered one (set on joining a scene).
    const BehaviourSteps* steps_ = nullptr;
};

// One step (fixed, frame, after-frame) for the stretch of a list from i on whose behaviours
// share one kind: the step is called directly (and can be inlined), not through the table of
// virtual calls. Returns where the stretch ends. Sets `holes` when one leaves the list.
using StepRunner = std::size_t (*)(std::vector<Behaviour*>& list, std::size_t i, bool& holes);
struct BehaviourSteps {
    StepRunner run[3];
};

// Made for each kind declared with ASH_COMPONENT (a friend of the kind and of Behaviour).
template <class T>
struct StepAccess {
    template <int Step>
    static std::size_t run(std::vector<Behaviour*>& v, std::size_t i, bool& holes) {
        constexpr std::uint8_t bit = Step == 0 ? Behaviour::kFixedStep : Step == 1 ? Behaviour::kFrameStep : Behaviour::kAfterFrameStep;
        for (; i < v.size(); ++i) {
            Behaviour* b = v[i];
            if (!b) continue;
            if (b->steps_ != &kSteps) break;
            if (!b->started_) continue;
            T& t = static_cast<T&>(*b);
            if constexpr (Step == 0)
                t.T::onFixedStep();
            else if constexpr (Step == 1)
                t.T::onFrame();
            else
                t.T::onAfterFrame();
            // A kind that leaves the step as it is leaves the list after its first call.
            if (!overrides<Step>() && (b->unusedSteps_ & bit) && i < v.size() && v[i] == b) {
                v[i] = nullptr;
                holes = true;
            }
        }
        return i;
    }
    // Whether the kind (or a base below Behaviour) has its own body for the step: the default
    // body is then never called, so the step can never turn out unused.
    template <int Step>
    static constexpr bool overrides() {
        using Default = void (Behaviour::*)();
        if constexpr (Step == 0)
            return !std::is_same_v<decltype(&T::onFixedStep), Default>;
        else if constexpr (Step == 1)
            return !std::is_same_v<decltype(&T::onFrame), Default>;
        else
            return !std::is_same_v<decltype(&T::onAfterFrame), Default>;
    }
    static constexpr BehaviourSteps kSteps{{&run<0>, &run<1>, &run<2>}};
    static const BehaviourSteps* table() { return &kSteps; }
};

}  // namespace ash
