#pragma once
// Reaching into a loaded scene by an object's path from its root ("UI/Counters/KeyTotal"), and a
// runtime on the real scenes with a preference file of its own, for tests that drive it frame by
// frame. Templates are not part of the live tree, so a path never finds one.
#include <ash/core/Core.h>
#include <ash/log/Log.h>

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
