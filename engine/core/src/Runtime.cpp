/*
 * Owns the current scene and the services that outlive it, and drives both through one fixed order
 * of phases per frame. Services hear of each scene change: null before the old scene shuts down,
 * the new scene once it is in place. While a frame or a load runs, busy_ is set and the scene is
 * not swapped; a load asked for then waits in pendingLoad_ until a frame has finished.
 */
#include <ash/core/Core.h>
#include <ash/log/Log.h>

#include <algorithm>

namespace ash {

static Runtime* currentRuntime = nullptr;

// Runtimes may nest: the one current before is remembered, and the destructor puts it back if this
// one is still current. The unnamed scene gives scene() something to return before the first load.
Runtime::Runtime(std::unique_ptr<Prefs> prefs)
    : prefs_(prefs ? std::move(prefs) : std::make_unique<Prefs>()), previous_(currentRuntime) {
    currentRuntime = this;
    registerCoreComponents();
    scene_ = std::make_unique<Scene>(*this, "");
}

Runtime::~Runtime() {
    unloadScene();
    // Services go in reverse of their run order, after the scene, so they are still alive while
    // its components shut down.
    for (auto it = serviceOrder_.rbegin(); it != serviceOrder_.rend(); ++it)
        for (auto s = services_.begin(); s != services_.end(); ++s)
            if (s->second.get() == *it) {
                services_.erase(s);
                break;
            }
    if (currentRuntime == this) currentRuntime = previous_;
}

Runtime* Runtime::current() { return currentRuntime; }

Scene& Runtime::scene() { return *scene_; }

void Runtime::addServiceImpl(std::type_index t, std::unique_ptr<RuntimeService> s) {
    RuntimeService* raw = s.get();
    // The raw pointer must leave serviceOrder_ before the erase frees the service it points to.
    if (auto it = services_.find(t); it != services_.end()) {
        std::erase(serviceOrder_, it->second.get());
        services_.erase(it);
    }
    services_[t] = std::move(s);
    serviceOrder_.push_back(raw);
    // Equal orders keep their order of adding: with 0 and 10 present, a new 0 lands between them.
    std::stable_sort(serviceOrder_.begin(), serviceOrder_.end(), [](auto* a, auto* b) { return a->order() < b->order(); });
    if (scene_) raw->sceneChanged(scene_.get());
}

void Runtime::runServices(Phase p, float dt) {
    for (auto* s : serviceOrder_) s->run(p, dt);
}

void Runtime::unloadScene() {
    if (!scene_) return;
    for (auto* s : serviceOrder_) s->sceneChanged(nullptr);
    scene_->shutdown();
    scene_.reset();
}

void Runtime::setScene(std::unique_ptr<Scene> s) {
    if (busy_) {
        // Swapping the scene under running steps would free what they are using.
        log::error("a scene cannot be replaced while a frame or a load runs; use requestSceneLoad");
        return;
    }
    unloadScene();
    scene_ = std::move(s);
    for (auto* svc : serviceOrder_) svc->sceneChanged(scene_.get());
}

// True means loaded or, when busy, merely queued; a queued load can still fail later.
bool Runtime::loadSceneNow(const std::string& name) {
    if (busy_) {
        // Called from a step: the load waits for the end of the frame, where it is safe.
        requestSceneLoad(name);
        return true;
    }
    loadError_.clear();
    if (!factory_) {
        loadError_ = "no scene loader installed";
        log::error("cannot load scene \"" + name + "\": " + loadError_);
        return false;
    }
    std::string error;
    // The blueprint is made while the old scene still stands, so a failed load leaves that scene
    // running.
    std::unique_ptr<SceneBlueprint> bp = factory_(*this, name, error);
    if (!bp) {
        loadError_ = error.empty() ? "unknown error" : error;
        log::error("cannot load scene \"" + name + "\": " + loadError_);
        return false;
    }
    // The old scene goes first, so the new one's creation steps find no stale singletons.
    busy_ = true;
    unloadScene();
    scene_ = std::make_unique<Scene>(*this, name);
    bp->build(*scene_);
    busy_ = false;
    for (auto* s : serviceOrder_) s->sceneChanged(scene_.get());
    return true;
}

void Runtime::frame(float unscaledDt) {
    busy_ = true;
    time_.beginFrame(unscaledDt);
    const float dt = time_.delta();
    if (feeder_) feeder_(*this);
    runServices(Phase::Input, dt);
    input_.beginFrame();
    Scene& s = *scene_;
    s.runServices(Phase::Input, dt);
    s.runStarts();
    // The count may be zero or more than one in a frame. Each pass uses the constant step, not dt,
    // and the flag is raised only around these passes.
    for (int i = 0, n = time_.takeFixedSteps(); i < n; ++i) {
        time_.setInFixedStep(true);
        s.runFixedSteps();
        s.runServices(Phase::Fixed, Time::kFixedStep);
        time_.setInFixedStep(false);
    }
    s.runFrameSteps();
    s.runDueWork();
    s.runServices(Phase::AfterFrame, dt);
    s.runServices(Phase::Animate, dt);
    s.runAfterFrameSteps();
    s.runServices(Phase::AfterLate, dt);
    s.runServices(Phase::Present, dt);
    runServices(Phase::Present, dt);
    // Destroyed objects are freed only here, after the last phase, so pointers held by this
    // frame's steps and services stay valid until then.
    s.flushDestroyed();
    input_.endFrame();
    busy_ = false;
    if (pendingLoad_) {
        std::string name = std::move(*pendingLoad_);
        // Emptied before loading, so a request made while the new scene builds is kept for the end
        // of the next frame. busy_ is already false, or the load would only queue itself again.
        pendingLoad_.reset();
        loadSceneNow(name);
    }
}

void registerCoreComponents() {
    Registry& r = Registry::global();
    r.addAs<Component>("Component");
    r.add<Transform>();
    r.addAs<Behaviour, Component>("Behaviour");
}

}  // namespace ash
