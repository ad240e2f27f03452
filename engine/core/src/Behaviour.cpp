/*
 * Gives behaviours their shortcuts to runtime services and to the scene's scheduler. Delayed calls
 * and routines are filed under the behaviour's own id, which is what lets the pending test and the
 * cancel calls reach just this behaviour's work.
 */
#include <ash/core/Behaviour.h>
#include <ash/core/Runtime.h>
#include <ash/core/Scene.h>
#include <ash/core/SceneObject.h>
#include <ash/log/Log.h>

namespace ash {

void Behaviour::describe(TypeBuilder<Behaviour>&) {}

Input& Behaviour::input() const { return runtime().input(); }
Prefs& Behaviour::prefs() const { return runtime().prefs(); }
Random& Behaviour::random() const { return runtime().random(); }

void Behaviour::callLater(std::string_view method, float seconds) {
    // Looked up now rather than when the delay ends, so a wrong name is logged at the call that
    // made it.
    const MethodInfo* m = type().method(method);
    if (!m) {
        log::error(type().name + " has no method \"" + std::string(method) + "\" to call later");
        return;
    }
    // Filed under the method's name, so cancelCall and isCallPending take that same name.
    callLater(std::string(method), seconds, [this, m] { m->call(*this); });
}

void Behaviour::callLater(std::string name, float seconds, std::function<void()> fn) {
    scene().scheduler().callLater(id(), std::move(name), runtime().time().now(), seconds, std::move(fn));
}

bool Behaviour::isCallPending(std::string_view name) const { return scene().scheduler().isPending(id(), name); }
void Behaviour::cancelCall(std::string_view name) { scene().scheduler().cancel(id(), name); }
void Behaviour::cancelAllCalls() { scene().scheduler().cancelCalls(id()); }

RoutineId Behaviour::startRoutine(Routine r) {
    // Only the object's activity is tested, not the behaviour's enabled flag; a refused start
    // returns 0.
    if (!object().activeInHierarchy()) {
        log::error("cannot start a routine on inactive object " + object().name());
        return 0;
    }
    return scene().scheduler().startRoutine(id(), std::move(r), runtime().time().now());
}
void Behaviour::stopRoutine(RoutineId rid) { scene().scheduler().stopRoutine(rid); }
void Behaviour::stopAllRoutines() { scene().scheduler().stopRoutines(id()); }

}  // namespace ash
