/*
 * Turns engine callbacks into journal lines that a test can check for order and count. World
 * points the global journal at its own Journal before it makes the scene; each Probe then writes
 * its label and the callback's name through note.
 */
#pragma once
// A behaviour that writes every callback it gets into a shared journal.
#include <ash/core/Core.h>

#include <string>
#include <vector>

#include "Journal.h"

namespace test {

using Journal = testkit::Journal;

// One pointer serves all probes, so a second World alive at the same time would take over the
// first one's lines.
inline Journal* journal = nullptr;

class Probe : public ash::Behaviour {
    ASH_COMPONENT(Probe, ash::Behaviour)
public:
    std::string label = "probe";
    ash::Ref<ash::SceneObject> other;
    ash::Ref<Probe> peer;
    float speed = 1;
    int count = 0;
    ash::LayerMask mask;
    int hits = 0;
    void Ping() {
        ++hits;
        note("Ping");
    }

protected:
    void note(const std::string& what) {
        // A probe labelled "a" writes "a:start" when it starts; with no journal set the line is
        // dropped.
        if (journal) journal->add(label + ":" + what);
    }
    void onCreate() override { note("create"); }
    void onEnabled() override { note("enable"); }
    void onDisabled() override { note("disable"); }
    void onStart() override { note("start"); }
    void onFrame() override { note("frame"); }
    void onAfterFrame() override { note("after"); }
    void onDestroying() override { note("destroy"); }
};

inline void Probe::describe(ash::TypeBuilder<Probe>& t) {
    t.field("label", &Probe::label).field("other", &Probe::other).field("peer", &Probe::peer)
        .field("speed", &Probe::speed).field("count", &Probe::count).field("mask", &Probe::mask)
        .state("hits", &Probe::hits).method("Ping", &Probe::Ping);
}

inline void registerProbe() { ash::Registry::global().add<Probe>("Probe"); }

// A runtime with an empty scene named "t", stepping 1/60 s frames.
struct World {
    ash::Runtime rt;
    Journal j;
    World() {
        registerProbe();
        journal = &j;
        ash::log::setEcho(false);
        rt.setScene(std::make_unique<ash::Scene>(rt, "t"));
    }
    // Members die in reverse order, j before rt, so callbacks fired while rt is torn down would
    // write to a dead journal; the null makes note skip them.
    ~World() { journal = nullptr; }
    ash::Scene& scene() { return rt.scene(); }
    void frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) rt.frame(dt);
    }
    Probe& probe(ash::SceneObject& o, std::string label) {
        ash::Scene::Batch batch(o.scene());  // the label is set before the creation step runs
        auto& p = o.addComponent<Probe>();
        p.label = std::move(label);
        return p;
    }
};

}  // namespace test
