// Whole frames as the game runs them: the house scene headless (every module installed, the
// real scene file), and a scene of 10,000 objects with behaviours (the engine's bookkeeping).
#include "Modules.h"
#include "Scripts/GameController.h"

#include <ash/core/Core.h>
#include <ash/log/Log.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

constexpr float kDt = 1.0f / 60.0f;

// The player stands idle in the hall; enemies patrol, lights and fog are live.
void BM_HouseFrame_Headless(benchmark::State& state) {
    ash::log::setEcho(false);
    ash::Runtime rt;
    ashgrove::installModules(rt, true);
    if (!rt.loadSceneNow("Scene")) {
        state.SkipWithError("cannot load the house scene");
        return;
    }
    // The chasers would end the run: the player is kept alive, so the house stays loaded.
    auto keepAlive = [&] {
        if (auto* gc = ashgrove::GameController::Instance.get()) gc->Health = 100;
    };
    for (int i = 0; i < 120; ++i) {  // start steps, settling bodies
        keepAlive();
        rt.frame(kDt);
    }
    for (auto _ : state) {
        keepAlive();
        rt.frame(kDt);
    }
    state.counters["objects"] = double(rt.scene().objects().size());
}
BENCHMARK(BM_HouseFrame_Headless)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// All four enemies take part and hunt the idle player (kept alive, so the house stays loaded):
// eyes, brains, agents, door rays, clips and the apparition's sight each frame.
void BM_HouseFrame_AllEnemies(benchmark::State& state) {
    ash::log::setEcho(false);
    ash::Runtime rt;
    ashgrove::installModules(rt, true);
    for (const char* k : {"Mom", "Baby", "Vorna", "Thael"}) rt.prefs().setInt(k, 1);
    if (!rt.loadSceneNow("Scene")) {
        state.SkipWithError("cannot load the house scene");
        return;
    }
    auto keepAlive = [&] {
        if (auto* gc = ashgrove::GameController::Instance.get()) gc->Health = 100;
    };
    for (int i = 0; i < 600; ++i) {  // ten seconds: they are on their way
        keepAlive();
        rt.frame(kDt);
    }
    for (auto _ : state) {
        keepAlive();
        rt.frame(kDt);
    }
    state.counters["objects"] = double(rt.scene().objects().size());
}
BENCHMARK(BM_HouseFrame_AllEnemies)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

class Turner : public ash::Behaviour {
    ASH_COMPONENT(Turner, ash::Behaviour)
public:
    float speed = 90;

protected:
    void onFrame() override { transform().rotate(ash::vec::up, speed * time().delta()); }
};
void Turner::describe(ash::TypeBuilder<Turner>& t) { t.field("speed", &Turner::speed); }

class Watcher : public ash::Behaviour {
    ASH_COMPONENT(Watcher, ash::Behaviour)
public:
    ash::Ref<ash::SceneObject> target;
    float seen = 0;

protected:
    void onAfterFrame() override {
        if (ash::SceneObject* o = target.get()) seen = o->transform().position().x;
    }
};
void Watcher::describe(ash::TypeBuilder<Watcher>& t) { t.field("target", &Watcher::target); }

// 1,000 turning roots with nine children each, one behaviour on every object: the roots turn,
// the children read their parent's world position.
void BM_FrameOf10000Objects(benchmark::State& state) {
    ash::Registry::global().add<Turner>("BenchTurner");
    ash::Registry::global().add<Watcher>("BenchWatcher");
    ash::log::setEcho(false);
    ash::Runtime rt;
    rt.setScene(std::make_unique<ash::Scene>(rt, "bench"));
    for (int i = 0; i < 1000; ++i) {
        auto& root = rt.scene().create("r" + std::to_string(i));
        root.transform().setPosition({float(i % 32), 0, float(i / 32)});
        root.addComponent<Turner>();
        for (int k = 0; k < 9; ++k) {
            auto& c = rt.scene().create("c", &root);
            c.transform().setLocalPosition({0, float(k), 1});
            c.addComponent<Watcher>().target = &root;
        }
    }
    rt.frame(kDt);
    for (auto _ : state) rt.frame(kDt);
    state.counters["objects"] = double(rt.scene().objects().size());
}
BENCHMARK(BM_FrameOf10000Objects)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
