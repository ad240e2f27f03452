// Frame time of the render sample corridor at 1280 x 720 in a real window (Mesa's software GL
// without a display), at quality levels 0, 3 and 5, with draw calls and triangles per frame.
//   SDL_VIDEODRIVER=offscreen ./render_bench
#include "Modules.h"

#include <ash/log/Log.h>
#include <ash/platform/Window.h>
#include <ash/render/Quality.h>
#include <ash/render/Render.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

struct Setup {
    std::unique_ptr<ash::Runtime> rt;
    ash::render::Renderer* renderer = nullptr;
    std::string error;
};

Setup& setup() {
    static Setup s = [] {
        Setup s;
        if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        setenv("ALSOFT_DRIVERS", "null", 0);
        ash::log::setEcho(false);
        s.rt = std::make_unique<ash::Runtime>();
        ashgrove::installModules(*s.rt);
        ash::platform::WindowOptions wo;
        wo.vsync = false;
        ash::platform::Window* window = ash::platform::openWindow(*s.rt, wo, s.error);
        if (!window) return s;
        s.renderer = ash::render::installGL(*s.rt, s.error);
        if (s.renderer) window->setBeforeContextLoss([r = s.renderer] { r->releaseBackend(); });
        if (s.renderer && !s.rt->loadSceneNow("RenderSample")) s.error = "RenderSample did not load";
        return s;
    }();
    return s;
}

void SampleCorridor(benchmark::State& state) {
    Setup& s = setup();
    if (!s.renderer || !s.error.empty()) {
        state.SkipWithError(("no renderer: " + s.error).c_str());
        return;
    }
    ash::render::Quality::set(int(state.range(0)), true);
    for (int i = 0; i < 5; ++i) s.rt->frame(1.0f / 60.0f);  // targets and shaders made
    s.renderer->finish();
    for (auto _ : state) {
        s.rt->frame(1.0f / 60.0f);
        s.renderer->finish();  // count the whole frame, not just its submission
    }
    const auto& st = s.renderer->stats();
    state.counters["drawCalls"] = st.drawCalls;
    state.counters["triangles"] = st.triangles;
    state.counters["lights"] = st.lights;
    state.counters["internalWidth"] = st.targetWidth;
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.SetLabel(ash::render::Quality::levels()[std::size_t(state.range(0))].name);
}
BENCHMARK(SampleCorridor)->Arg(0)->Arg(3)->Arg(5)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

}  // namespace
