#pragma once
// A scene owns its objects, its deferred work and its services (the physics world, the
// navigation mesh, render settings). It runs the steps of a frame for the Runtime.
#include <ash/core/Behaviour.h>
#include <ash/core/SceneObject.h>
#include <ash/sched/Scheduler.h>

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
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
    // Every component of the kind (or derived from it), templates' too, live or not, in the order
    // they joined the scene. Served from a per-kind index kept as components come and go.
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
    // Moves on whenever a behaviour goes live or stops being live: what is kept about who
    // listens (contact receivers) is good while it stays.
    std::uint64_t liveVersion() const { return liveVersion_; }

private:
    friend class SceneObject;
    friend class Component;
    void addService(std::type_index t, std::unique_ptr<SceneService> s);
    void componentLive(Component& c, bool live);
    void deliver(std::vector<Component*>& created, std::vector<Component*>& toggled);
    void destroyNow(SceneObject& obj);
    void addLive(Behaviour& b);
    void dropLive(Behaviour& b);
    void sweepBehaviours();
    template <class Step>
    void runStep(std::size_t list, std::uint8_t bit, Step step);
    void index(Component& c);
    void unindex(Component& c);
    void compactIndex();
    const std::vector<const TypeInfo*>& kindsOf(const TypeInfo& kind) const;
    void destroyComponentNow(Component& c);
    SceneObject& cloneTree(const SceneObject& src, SceneObject* parent, std::unordered_map<const Object*, Object*>& map);

    Runtime& runtime_;
    std::string name_;
    Scheduler scheduler_;
    // Components by exact kind; a removed one leaves a null until the end of the frame, so the
    // order of the rest stays. Declared before the objects: it outlives their components.
    struct KindList {
        std::vector<Component*> items;
        std::size_t holes = 0;
    };
    std::unordered_map<const TypeInfo*, KindList> byKind_;
    // For each kind asked about, the exact kinds that are it or derive from it.
    mutable std::unordered_map<const TypeInfo*, std::vector<const TypeInfo*>> kindsOf_;
    std::uint64_t indexSeq_ = 0;
    bool indexHoles_ = false;
    std::vector<std::unique_ptr<SceneObject>> objects_;
    // The live behaviours (list 0), and those of them that take the fixed, frame and after-frame
    // steps (lists 1-3); null entries are swept at the end of a frame.
    std::array<std::vector<Behaviour*>, 4> lists_;
    std::vector<Behaviour*>& behaviours_ = lists_[0];
    bool listHoles_ = false;
    std::uint64_t liveVersion_ = 1;
    std::vector<Behaviour*> toStart_;
    std::vector<SceneObject*> destroyQueue_;
    std::vector<Component*> destroyComponents_;
    std::unordered_map<std::type_index, std::unique_ptr<SceneService>> services_;
    std::vector<SceneService*> serviceOrder_;
    std::vector<Component*> pendingCreated_, pendingToggled_;
    int batchDepth_ = 0;
    bool shuttingDown_ = false;
};

}  // namespace ash
