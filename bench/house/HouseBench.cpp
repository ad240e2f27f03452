// The whole house: a headless frame (lights, doors, every enemy placeholder), the shipped
// navigation mesh's load, and windowed frames at 1280 x 720 on Mesa's software GL from each
// room's first doorway at the default quality.
//   ./house_bench                              (headless and load)
//   SDL_VIDEODRIVER=offscreen ./house_bench    (the windowed ones too; LP_NUM_THREADS=2 for two cores)
#include "HouseTour.h"
#include "Modules.h"
#include "Scripts/GameController.h"

#include <ash/core/Core.h>
#include <ash/log/Log.h>
#include <ash/nav/NavMesh.h>
#include <ash/platform/Window.h>
#include <ash/render/Quality.h>
#include <ash/render/Render.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr float kDt = 1.0f / 60.0f;

std::unique_ptr<ash::Runtime> loadHouse() {
    ash::log::setEcho(false);
    auto rt = std::make_unique<ash::Runtime>();
    ashgrove::installModules(*rt, true);
    if (!rt->loadSceneNow("Scene")) return nullptr;
    for (int i = 0; i < 10; ++i) rt->frame(kDt);
    return rt;
}

void HouseFrameHeadless(benchmark::State& state) {
    auto rt = loadHouse();
    if (!rt) {
        state.SkipWithError("the house did not load");
        return;
    }
    // The enemies walk, look and chase as in a game; the player never dies, so every frame is
    // one of the house (a death would end in the menu).
    for (auto _ : state) {
        if (auto* gc = ashgrove::GameController::Instance.get()) gc->Health = 100;
        rt->frame(kDt);
    }
    state.counters["objects"] = double(rt->scene().objects().size());
    if (rt->scene().name() != "Scene") state.SkipWithError("the house was left during the run");
}
BENCHMARK(HouseFrameHeadless)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

// Gathering the scene's geometry, checking it against the file's key and making the Detour mesh.
void HouseNavLoadShipped(benchmark::State& state) {
    auto rt = loadHouse();
    if (!rt) {
        state.SkipWithError("the house did not load");
        return;
    }
    auto& nav = rt->scene().service<ash::NavMesh>();
    for (auto _ : state) nav.bake();
    state.counters["polygons"] = nav.polygonCount();
    state.counters["ms"] = nav.lastBakeMilliseconds();
}
BENCHMARK(HouseNavLoadShipped)->Unit(benchmark::kMillisecond);

struct Windowed {
    std::unique_ptr<ash::Runtime> rt;
    ash::render::Renderer* renderer = nullptr;
    std::string error;
};
Windowed& windowed() {
    static Windowed w = [] {
        Windowed w;
        if (!std::getenv("SDL_VIDEODRIVER") && !std::getenv("DISPLAY")) {
            w.error = "set SDL_VIDEODRIVER=offscreen";
            return w;
        }
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        setenv("ALSOFT_DRIVERS", "null", 0);
        ash::log::setEcho(false);
        w.rt = std::make_unique<ash::Runtime>();
        ashgrove::installModules(*w.rt);
        ash::platform::WindowOptions wo;
        wo.width = 1280;
        wo.height = 720;
        wo.vsync = false;
        ash::platform::Window* window = ash::platform::openWindow(*w.rt, wo, w.error);
        if (!window) return w;
        w.renderer = ash::render::installGL(*w.rt, w.error);
        if (w.renderer) window->setBeforeContextLoss([r = w.renderer] { r->releaseBackend(); });
        if (w.renderer && !w.rt->loadSceneNow("Scene")) w.error = "the house did not load";
        return w;
    }();
    return w;
}

// The player at each view of the house tour.
void HouseFrameWindowed(benchmark::State& state, scenarios::TourView view) {
    Windowed& w = windowed();
    if (!w.renderer || !w.error.empty()) {
        state.SkipWithError(("no renderer: " + w.error).c_str());
        return;
    }
    ash::render::Quality::set(ash::render::Quality::kDefault, true);
    auto* player = w.rt->scene().find("Player");
    player->transform().setPositionAndRotation(view.feet, ash::angleAxisDegrees(view.yaw, ash::vec::up));
    for (int i = 0; i < 5; ++i) w.rt->frame(kDt);
    w.renderer->finish();
    for (auto _ : state) {
        w.rt->frame(kDt);
        w.renderer->finish();
    }
    const auto& st = w.renderer->stats();
    state.counters["drawCalls"] = st.drawCalls;
    state.counters["triangles"] = st.triangles;
    state.counters["lights"] = st.lights;
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

const bool registered = [] {
    for (auto& v : scenarios::houseTour())
        benchmark::RegisterBenchmark(("HouseFrameWindowed/" + v.room).c_str(), HouseFrameWindowed, v)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->MinTime(0.5);
    return true;
}();

}  // namespace
