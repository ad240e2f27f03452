// Whole frames as the game runs them: the house scene headless (every module installed, the
// real scene file), and a scene of 10,000 objects with behaviours (the engine's bookkeeping).
#include "Modules.h"
#include "Scripts/GameController.h"

#include <ash/core/Core.h>
#include <ash/log/Log.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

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

// Turn a unit quaternion (w, x, y, z) about +Y by `half` (half the angle), renormalized.
inline void turnAboutUp(float* q, float half) {
    const float s = std::sin(half), c = std::cos(half);
    const float w = q[0] * c - q[2] * s, x = q[1] * c - q[3] * s, y = q[2] * c + q[0] * s, z = q[3] * c + q[1] * s;
    const float n = 1.5f - 0.5f * (w * w + x * x + y * y + z * z);
    q[0] = w * n, q[1] = x * n, q[2] = y * n, q[3] = z * n;
}

// The same work as a program written for it alone would lay it out: the poses in one array,
// the turners' speeds in another, each watcher the index of its root and the value it read.
// The floor for the work: the engine's frame over this is what its objects, components,
// phases and checks cost.
void BM_FrameOf10000Objects_PlainLoop(benchmark::State& state) {
    struct Pose {
        float pos[3];
        float rot[4];
    };
    constexpr int kRoots = 1000, kChildren = 9;
    std::vector<Pose> roots(kRoots), children(std::size_t(kRoots) * kChildren);
    std::vector<float> speeds(kRoots, 90.0f);
    std::vector<std::uint32_t> rootOf(children.size());
    std::vector<float> seen(children.size());
    for (int i = 0; i < kRoots; ++i) {
        roots[std::size_t(i)] = {{float(i % 32), 0, float(i / 32)}, {1, 0, 0, 0}};
        for (int k = 0; k < kChildren; ++k) {
            const std::size_t c = std::size_t(i) * kChildren + std::size_t(k);
            children[c] = {{float(i % 32), float(k), float(i / 32) + 1}, {1, 0, 0, 0}};
            rootOf[c] = std::uint32_t(i);
        }
    }
    for (auto _ : state) {
        for (std::size_t i = 0; i < roots.size(); ++i) turnAboutUp(roots[i].rot, speeds[i] * kDt * 0.5f * 3.14159265f / 180.0f);
        for (std::size_t c = 0; c < seen.size(); ++c) seen[c] = roots[rootOf[c]].pos[0];
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(seen.data());
}
BENCHMARK(BM_FrameOf10000Objects_PlainLoop)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The same loop over plain structs of the engine's own sizes (a 128-byte turner, a 160-byte
// watcher, a 416-byte object with its pose inside, a 32-byte life token) in the same order:
// what the engine's layout alone costs the work, beside the plain loop above.
void BM_FrameOf10000Objects_EngineLayoutLoop(benchmark::State& state) {
    struct Token {
        bool alive = true;
        char pad[31];
    };
    struct Obj {
        char head[240];
        void* parent = nullptr;
        float pos[3], rot[4]{1, 0, 0, 0}, scale[3]{1, 1, 1};
        bool dirty = false;
        char tail[127];
    };
    struct Turner {
        char head[104];
        bool started = true;
        Obj* obj;
        float speed = 90;
    };
    struct Watcher {
        char head[128];
        bool started = true;
        Obj* target;
        Token* token;
        float seen = 0;
    };
    static_assert(sizeof(Obj) == 416 && sizeof(Token) == 32 && sizeof(Turner) == 128 && sizeof(Watcher) == 160);
    constexpr int kRoots = 1000;
    std::vector<Obj> objs(kRoots * 10);
    std::vector<Token> tokens(kRoots);
    std::vector<Turner> turners(kRoots);
    std::vector<Watcher> watchers(kRoots * 9);
    std::vector<Turner*> frameList;
    std::vector<Watcher*> afterList;
    for (int i = 0; i < kRoots; ++i) {
        Obj& root = objs[std::size_t(i) * 10];
        root.pos[0] = float(i % 32);
        turners[i].obj = &root;
        frameList.push_back(&turners[i]);
        for (int k = 0; k < 9; ++k) {
            Watcher& w = watchers[std::size_t(i) * 9 + k];
            w.target = &root;
            w.token = &tokens[i];
            afterList.push_back(&w);
        }
    }
    for (auto _ : state) {
        for (Turner* t : frameList) {
            if (!t->started) continue;
            turnAboutUp(t->obj->rot, t->speed * kDt * 0.5f * 3.14159265f / 180.0f);
            t->obj->dirty = true;
        }
        for (Watcher* w : afterList)
            if (w->started && w->token->alive) w->seen = w->target->parent ? 0 : w->target->pos[0];
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FrameOf10000Objects_EngineLayoutLoop)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
