// The house's set-up and presentation costs: the placement at house start (the real house's
// spawn points and settings), and the chase music plus culling per frame over as many meshes as
// the house draws.
#include "Modules.h"
#include "Scripts/FadeMusics.h"
#include "Scripts/HiddenMeshOptimizer.h"
#include "Scripts/RandomizedObjectSpawner.h"
#include "Scripts/EnemyAI.h"
#include "Vorna/EnemyAIVorna.h"

#include <ash/audio/AudioSource.h>
#include <ash/core/Core.h>
#include <ash/log/Log.h>
#include <ash/render/Camera.h>
#include <ash/render/Mesh.h>
#include <ash/render/MeshDrawer.h>
#include <ash/render/MeshHolder.h>

#include <benchmark/benchmark.h>

namespace {

// Placing the real house's books and keys (the whole of the spawner's start but the moves).
void BM_HousePlacement(benchmark::State& state) {
    ash::log::setEcho(false);
    ash::Runtime rt(std::make_unique<ash::Prefs>());
    ashgrove::installModules(rt, true);
    if (!rt.loadSceneNow("Scene")) {
        state.SkipWithError("cannot load the house");
        return;
    }
    auto spawners = rt.scene().allComponents(ash::typeOf<ashgrove::SmartObjectSpawner>());
    if (spawners.empty()) {
        state.SkipWithError("the house has no spawner");
        return;
    }
    auto& sp = *static_cast<ashgrove::SmartObjectSpawner*>(spawners.front());
    std::uint64_t seed = 1;
    for (auto _ : state) {
        ash::Random rng(seed++);
        auto pts = sp.points();
        auto r = ashgrove::placement::place(pts, int(sp.bookObjects.size()), int(sp.keyObjects.size()), sp.settings(), rng);
        benchmark::DoNotOptimize(r.data());
    }
    state.counters["points"] = double(sp.spawnPoints.size());
}
BENCHMARK(BM_HousePlacement)->Unit(benchmark::kMicrosecond);

// A frame of a scene with the house's number of meshes around a turning camera, with (arg 1)
// and without (arg 0) the chase music and the culling; the difference is their cost.
void BM_MusicAndCullingFrame(benchmark::State& state) {
    const bool with = state.range(0) != 0;
    ash::log::setEcho(false);
    ash::Runtime rt(std::make_unique<ash::Prefs>());
    ashgrove::installModules(rt, true);
    rt.setScene(std::make_unique<ash::Scene>(rt, "bench"));
    ash::Scene& s = rt.scene();
    auto cube = ash::render::makePrimitive("cube");
    for (int i = 0; i < 200; ++i) {
        auto& o = s.create("Mesh" + std::to_string(i));
        o.transform().setPosition({float(i % 20) - 10, 1, float(i / 20) - 5});
        o.addComponent<ash::render::MeshHolder>().mesh = cube;
        o.addComponent<ash::render::MeshDrawer>();
        o.setStatic(true);  // the house's furniture and walls never move
    }
    auto& eye = s.create("Eye");
    auto& cam = eye.addComponent<ash::render::Camera>();
    cam.isMain = true;
    auto* mom = &s.create("Mom").addComponent<ashgrove::EnemyAI>();
    if (with) {
        auto& calm = s.create("Calm");
        calm.addComponent<ash::audio::AudioSource>();
        auto& chase = s.create("Chase");
        chase.addComponent<ash::audio::AudioSource>();
        auto& fm = s.create("Music").addComponent<ashgrove::FadeMusics>();
        fm.normalMusic = &calm;
        fm.normalMusicParent = &calm;
        fm.huntingMusic = &chase;
        fm.Mom = mom;
        fm.Baby = &s.create("Baby").addComponent<ashgrove::EnemyAI>();
        fm.Vorna = &s.create("Vorna").addComponent<ashgrove::EnemyAIVorna>();
        s.create("Culling").addComponent<ashgrove::HiddenMeshOptimizer>();
    }
    ash::log::Capture quiet;  // the culling's lines stay out of the timing's output
    int n = 0;
    for (auto _ : state) {
        eye.transform().setRotation(ash::eulerDegrees({0, float(n % 360), 0}));
        mom->SeePlayer = (n / 120) % 2 == 1;
        rt.frame(1.0f / 60);
        ++n;
        if (n % 600 == 0) quiet.clear();
    }
}
BENCHMARK(BM_MusicAndCullingFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
