#pragma once
// A scene owns its objects, its deferred work and its services (the physics world, the
// navigation mesh, render settings). It runs the steps of a frame for the Runtime.
#include <ash/core/Behaviour.h>
#include <ash/core/SceneObject.h>
#include <ash/sched/Scheduler.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace ash {

class Runtime;

// The points of a frame at which services run (see docs/architecture.md for the whole frame).
enum class Phase {
    Input,      // after input is gathered: pointer routing to widgets
    Fixed,      // each fixed step, after the behaviours' fixed steps: simulation and contacts
    AfterFrame, // after the frame steps and due delayed calls/routines: navigation agents
    Animate,    // animation players advance and fire clip events
    AfterLate,  // after the after-frame steps: look-at, listeners, culling
    Present,    // render and audio
};

class SceneService {
public:
    explicit SceneService(Scene& scene) : scene_(scene) {}
    virtual ~SceneService() = default;
    virtual void run(Phase phase, float dt) { (void)phase; (void)dt; }
    virtual int order() const { return 0; }  // lower runs first within a phase
    Scene& scene() const { return scene_; }

private:
    Scene& scene_;
};

class Scene {
public:
    Scene(Runtime& runtime, std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    Runtime& runtime() const { return runtime_; }
    Scheduler& scheduler() { return scheduler_; }

    // A new active object (child of parent when given).
    SceneObject& create(std::string name, SceneObject* parent = nullptr);
    // An object tree held out of the scene, to be copied by instantiate.
    SceneObject& createTemplate(std::string name);
    // Copies an object tree (a template or a live object) into the scene. References inside the
    // copied tree are pointed at the copies; references outside it are kept.
    SceneObject& instantiate(const SceneObject& source, Vec3 position, Quat rotation, SceneObject* parent = nullptr);
    SceneObject& instantiate(const SceneObject& source);

    // Destruction takes effect at the end of the frame.
    void destroy(SceneObject& obj);
    void destroy(Component& c);

    // Active objects only; one destroyed this frame is still found until the frame ends.
    SceneObject* find(std::string_view name) const;
    SceneObject* findWithTag(std::string_view tag) const;
    std::vector<SceneObject*> findAllWithTag(std::string_view tag) const;
    std::vector<SceneObject*> roots() const;
    std::vector<SceneObject*> templates() const;
    const std::vector<std::unique_ptr<SceneObject>>& objects() const { return objects_; }
    // Changes whenever an object or a component is added or removed (never 0): what is looked
    // up by kind may be kept while it stays the same.
    std::uint64_t structureVersion() const { return structure_ + 1; }
    std::vector<Component*> allComponents(const TypeInfo& kind) const;

    // While a Batch lives, creation and enable callbacks wait; when it ends, creation runs for
    // every object made active, then enable. Used by the loader and by instantiate.
    class Batch {
    public:
        explicit Batch(Scene& s);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        Scene& s_;
    };

    // Per-scene services, made on first use: scene.service<PhysicsWorld>().
    template <class S>
    S& service() {
        auto it = services_.find(typeid(S));
        if (it != services_.end()) return static_cast<S&>(*it->second);
        auto s = std::make_unique<S>(*this);
        S& ref = *s;
        addService(typeid(S), std::move(s));
        return ref;
    }
    template <class S>
    S* findService() const {
        auto it = services_.find(typeid(S));
        return it == services_.end() ? nullptr : static_cast<S*>(it->second.get());
    }

    // Frame steps, run by the Runtime in order.
    void runStarts();
    void runFixedSteps();
    void runFrameSteps();
    void runDueWork();
    void runAfterFrameSteps();
    void runServices(Phase phase, float dt);
    void flushDestroyed();
    // Disables and destroys everything (used when the scene is unloaded).
    void shutdown();

    // Behaviours in the order they were enabled (physics and event callbacks use it).
    const std::vector<Behaviour*>& behaviours() const { return behaviours_; }

private:
    friend class SceneObject;
    friend class Component;
    void addService(std::type_index t, std::unique_ptr<SceneService> s);
    void componentLive(Component& c, bool live);
    void deliver(std::vector<Component*>& created, std::vector<Component*>& toggled);
    void destroyNow(SceneObject& obj);
    void destroyComponentNow(Component& c);
    SceneObject& cloneTree(const SceneObject& src, SceneObject* parent, std::unordered_map<const Object*, Object*>& map);

    Runtime& runtime_;
    std::string name_;
    Scheduler scheduler_;
    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::vector<Behaviour*> behaviours_;  // live ones; null entries are swept at the end of a frame
    std::vector<Behaviour*> toStart_;
    std::vector<SceneObject*> destroyQueue_;
    std::vector<Component*> destroyComponents_;
    std::unordered_map<std::type_index, std::unique_ptr<SceneService>> services_;
    std::vector<SceneService*> serviceOrder_;
    std::vector<Component*> pendingCreated_, pendingToggled_;
    int batchDepth_ = 0;
    bool shuttingDown_ = false;
    // allComponents by kind, kept until an object or component is added or removed: the
    // renderer and other services ask for the same kinds every frame of a large scene.
    std::uint64_t structure_ = 0;
    mutable std::unordered_map<const TypeInfo*, std::pair<std::uint64_t, std::vector<Component*>>> byKind_;
};

}  // namespace ash
