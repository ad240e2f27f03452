#pragma once
// The engine context: time, input, preferences, random source, assets, the active scene and
// the program-wide services (window, renderer, audio device). It runs one frame at a time.
#include <ash/core/Asset.h>
#include <ash/core/Layers.h>
#include <ash/core/Random.h>
#include <ash/core/Scene.h>
#include <ash/input/Input.h>
#include <ash/prefs/Prefs.h>
#include <ash/time/Time.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace ash {

class Runtime;

// A scene read and checked, ready to be built: building it cannot fail, so a bad file is refused
// before the old scene is unloaded.
class SceneBlueprint {
public:
    virtual ~SceneBlueprint() = default;
    virtual void build(Scene& scene) = 0;
};

// A program-wide service: the platform window, the renderer, the audio device.
class RuntimeService {
public:
    explicit RuntimeService(Runtime& rt) : runtime_(rt) {}
    virtual ~RuntimeService() = default;
    // Phase::Input runs before input's beginFrame (sources feed events there).
    virtual void run(Phase phase, float dt) { (void)phase; (void)dt; }
    virtual void sceneChanged(Scene* scene) { (void)scene; }  // after a load, and nullptr before an unload
    virtual int order() const { return 0; }
    Runtime& runtime() const { return runtime_; }

private:
    Runtime& runtime_;
};

// Facts about the device the game runs on, from the platform layer (ash::platform::hostInfo),
// set by the executable at start-up. The drawable size is the window's (render::Screen).
struct PlatformInfo {
    bool touch = false;      // a touch screen (a phone, or the desktop's --touch mode)
    std::string assetRoot;   // where the game's files are read from
    std::string dataFolder;  // where the player's settings are kept
    std::vector<std::string> languages;  // the system's preferred languages, first is best ("pt_BR")
};

class Runtime {
public:
    // Reads a scene by name (the scene module's loader); nullptr with `error` set when it cannot.
    using SceneFactory = std::function<std::unique_ptr<SceneBlueprint>(Runtime&, const std::string& name, std::string& error)>;

    explicit Runtime(std::unique_ptr<Prefs> prefs = nullptr);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // The runtime of this program (the last one made and not yet destroyed).
    static Runtime* current();

    Time& time() { return time_; }
    Input& input() { return input_; }
    Prefs& prefs() { return *prefs_; }
    Random& random() { return random_; }
    Assets& assets() { return assets_; }
    Layers& layers() { return layers_; }
    PlatformInfo& platform() { return platform_; }

    Scene& scene();                       // the active scene (an empty one before any load)
    Scene* scenePtr() { return scene_.get(); }
    void setSceneFactory(SceneFactory f) { factory_ = std::move(f); }
    const SceneFactory& sceneFactory() const { return factory_; }
    // Loads a scene now (start-up, tests); false with the error in the log when it cannot.
    // Called from a step of a frame or a load, it waits for the end of the frame instead.
    bool loadSceneNow(const std::string& name);
    // Takes an already built scene (tests building scenes in code); refused during a frame.
    void setScene(std::unique_ptr<Scene> s);
    // Loads a scene at the end of this frame (the old scene is disabled and destroyed first).
    void requestSceneLoad(std::string name) { pendingLoad_ = std::move(name); }
    const std::optional<std::string>& pendingLoad() const { return pendingLoad_; }
    // A failed requested load: the error, kept until the next load.
    const std::string& lastLoadError() const { return loadError_; }

    void requestQuit() { quit_ = true; }
    bool quitRequested() const { return quit_; }

    // Runs one frame of `unscaledDt` seconds.
    void frame(float unscaledDt);
    // Called before input's beginFrame in each frame (scripted input players hook in here).
    void setInputFeeder(std::function<void(Runtime&)> f) { feeder_ = std::move(f); }

    template <class S, class... A>
    S& addService(A&&... args) {
        auto s = std::make_unique<S>(*this, std::forward<A>(args)...);
        S& ref = *s;
        addServiceImpl(typeid(S), std::move(s));
        return ref;
    }
    template <class S>
    S* findService() const {
        auto it = services_.find(typeid(S));
        return it == services_.end() ? nullptr : static_cast<S*>(it->second.get());
    }

    // State a module keeps for this runtime rather than for the whole program (the screen size,
    // the quality level): made with its defaults on first use, gone with the runtime.
    template <class T>
    T& state() {
        auto it = states_.find(typeid(T));
        if (it == states_.end()) it = states_.emplace(typeid(T), std::make_shared<T>()).first;
        return *static_cast<T*>(it->second.get());
    }
    // The one home of program state that engine modules keep (the screen, the quality level,
    // the display's brightness, the mixer's volumes): the current runtime's, or, with no runtime
    // yet (tools), one of its own until there is.
    template <class T>
    static T& currentState() {
        if (Runtime* rt = current()) return rt->state<T>();
        static T none;
        return none;
    }

private:
    void addServiceImpl(std::type_index t, std::unique_ptr<RuntimeService> s);
    void runServices(Phase p, float dt);
    void unloadScene();

    Time time_;
    Input input_;
    std::unique_ptr<Prefs> prefs_;
    Random random_;
    Assets assets_;
    Layers layers_;
    PlatformInfo platform_;
    std::unique_ptr<Scene> scene_;
    SceneFactory factory_;
    std::optional<std::string> pendingLoad_;
    std::string loadError_;
    std::function<void(Runtime&)> feeder_;
    std::unordered_map<std::type_index, std::unique_ptr<RuntimeService>> services_;
    std::vector<RuntimeService*> serviceOrder_;
    std::unordered_map<std::type_index, std::shared_ptr<void>> states_;
    Runtime* previous_ = nullptr;
    bool quit_ = false;
    bool busy_ = false;  // a frame or a load is running: the scene must not be swapped
};

}  // namespace ash
