#pragma once
// Reaching into a loaded scene by an object's path from its root ("UI/Counters/KeyTotal"), and a
// runtime on the real scenes with a preference file of its own, for tests that drive it frame by
// frame. Templates are not part of the live tree, so a path never finds one.
#include <ash/core/Core.h>
#include <ash/log/Log.h>

#include <functional>
#include <memory>
#include <string>

namespace testkit {

inline ash::SceneObject* objectAt(const ash::Scene& scene, const std::string& path) {
    for (ash::SceneObject* root : scene.roots()) {
        const std::string& name = root->name();
        if (path == name) return root;
        if (path.size() > name.size() && path.compare(0, name.size(), name) == 0 && path[name.size()] == '/')
            if (ash::SceneObject* o = root->findChild(path.substr(name.size() + 1))) return o;
    }
    return nullptr;
}

template <class T>
T* componentAt(const ash::Scene& scene, const std::string& path) {
    ash::SceneObject* o = objectAt(scene, path);
    return o ? o->getComponent<T>() : nullptr;
}

// The first error the log caught, for a failure's message.
inline std::string firstError(const ash::log::Capture& log) {
    for (auto& e : log.entries())
        if (e.level == ash::log::Level::Error) return e.text;
    return "(no error logged)";
}

// Runs frames until `done` (true) or `seconds` of game time have passed (false).
inline bool runUntil(ash::Runtime& rt, const std::function<bool()>& done, float seconds, float dt = 1.0f / 60.0f) {
    for (float t = 0; t < seconds; t += dt) {
        if (done()) return true;
        rt.frame(dt);
    }
    return done();
}

// A runtime of the test's own with its log captured from before it starts.
struct LoggedRun {
    ash::log::Capture log;
    ash::Runtime rt;

    void frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) rt.frame(dt);
    }
    bool until(const std::function<bool()>& done, float seconds) { return runUntil(rt, done, seconds); }
    std::string firstError() const { return testkit::firstError(log); }
};

// The runtime a test builds (with the preference store it wants) and the frame-by-frame driving
// every scene test does; the log is captured from before the runtime starts.
struct SceneRun {
    ash::log::Capture log;
    std::unique_ptr<ash::Runtime> rtp;

    ash::Runtime& rt() { return *rtp; }
    ash::Prefs& prefs() { return rt().prefs(); }
    ash::Scene& scene() { return rt().scene(); }
    // Loads `name` at once and lets two frames settle it.
    bool open(const std::string& name) {
        const bool ok = rt().loadSceneNow(name);
        frames(2);
        return ok;
    }
    void frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) rt().frame(dt);
    }
    ash::SceneObject* at(const std::string& path) { return objectAt(scene(), path); }
    template <class T>
    T* get(const std::string& path) {
        return componentAt<T>(scene(), path);
    }
    int errors() const { return log.count(ash::log::Level::Error); }
};

}  // namespace testkit
