// Frame time of the renderer in a real window (Mesa's software GL without a display) at
// 1280 x 720, per quality level:
// - the house ("Scene") from the player's start and from a tour of its rooms, with draw calls,
//   triangles, lights and resident memory per frame;
// - the render sample corridor (the feature scene of the screenshot test).
// It measures as a phone would see it, on two software cores: unless ASH_BENCH_CORES says
// otherwise (0: all), the process keeps to two of its CPUs and the driver to two threads, as
//   LP_NUM_THREADS=2 taskset -c 0,1 ./render_bench
// ASH_BENCH_GLES=1 runs the same frames in an OpenGL ES 3 context.
#include "HouseTour.h"
#include "Modules.h"

#include <ash/anim/AnimationPlayer.h>
#include <ash/core/Behaviour.h>
#include <ash/core/Scene.h>
#include <ash/core/SceneObject.h>
#include <ash/core/Transform.h>
#include <ash/log/Log.h>
#include <ash/platform/Window.h>
#include <ash/render/Camera.h>
#include <ash/render/Light.h>
#include <ash/render/MeshDrawer.h>
#include <ash/render/MeshHolder.h>
#include <ash/render/Quality.h>
#include <ash/render/RenderScale.h>
#include <ash/render/Screen.h>
#include <ash/render/Render.h>
#include <ash/render/Texture.h>

#include <ash/core/Asset.h>
#include <benchmark/benchmark.h>
#include <sched.h>
#include <sys/resource.h>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <array>
#include <numeric>
#include <cmath>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Setup {
    std::unique_ptr<ash::Runtime> rt;
    ash::render::Renderer* renderer = nullptr;
    std::string error;
    std::string scene;
    double firstFrameMs = 0;  // of the scene last loaded
};

// Resident and peak resident memory of this process in MB.
double statusMB(const char* key) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(key, 0) == 0) return std::atof(line.c_str() + std::strlen(key)) / 1024.0;
    return 0;
}

double processCpuMs() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    auto ms = [](const timeval& t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
    return ms(u.ru_utime) + ms(u.ru_stime);
}

// Keeps the process (and the software driver's threads, made later) to `cores` of its CPUs.
void limitCores(int cores) {
    if (cores <= 0) return;
    cpu_set_t all, some;
    if (sched_getaffinity(0, sizeof all, &all) != 0) return;
    CPU_ZERO(&some);
    for (int c = 0, n = 0; c < CPU_SETSIZE && n < cores; ++c)
        if (CPU_ISSET(c, &all)) {
            CPU_SET(c, &some);
            ++n;
        }
    sched_setaffinity(0, sizeof some, &some);
    setenv("LP_NUM_THREADS", std::to_string(cores).c_str(), 0);
}

Setup& setup() {
    static Setup s = [] {
        Setup s;
        const char* cores = std::getenv("ASH_BENCH_CORES");
        limitCores(cores ? std::atoi(cores) : 2);
        if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        setenv("ALSOFT_DRIVERS", "null", 0);
        ash::log::setEcho(false);
        s.rt = std::make_unique<ash::Runtime>();
        ashgrove::installModules(*s.rt);
        ash::platform::WindowOptions wo;
        wo.vsync = false;
        const char* es = std::getenv("ASH_BENCH_GLES");
        wo.gles = es && *es && *es != '0';
        ash::platform::Window* window = ash::platform::openWindow(*s.rt, wo, s.error);
        if (!window) return s;
        s.renderer = ash::render::installGL(*s.rt, s.error);
        if (s.renderer) window->setBeforeContextLoss([r = s.renderer] { r->releaseBackend(); });
        return s;
    }();
    return s;
}

bool useScene(Setup& s, const std::string& name, benchmark::State& state) {
    if (!s.renderer || !s.error.empty()) {
        state.SkipWithError(("no renderer: " + s.error).c_str());
        return false;
    }
    if (s.scene == name) {
        state.counters["firstFrameMs"] = s.firstFrameMs;
        return true;
    }
    // The scene's own start (the game controller's stored settings) sets a level: the one the
    // benchmark asked for is put back before the first frame.
    const int wanted = ash::render::Quality::level();
    if (!s.rt->loadSceneNow(name)) {
        state.SkipWithError((name + " did not load").c_str());
        return false;
    }
    ash::render::Quality::set(wanted, true);
    s.scene = name;
    // The first frame of a scene: programs built, targets made, textures uploaded.
    auto t0 = std::chrono::steady_clock::now();
    s.rt->frame(1.0f / 60.0f);
    s.renderer->finish();
    s.firstFrameMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    state.counters["firstFrameMs"] = s.firstFrameMs;
    return true;
}

// The floor quad's frame time at each level, once it has run (FloorQuad runs first), and the
// wall time a frame of the last measure().
std::array<double, 8>& floorMs() {
    static std::array<double, 8> ms{};
    return ms;
}
double& lastWall() {
    static double ms = 0;
    return ms;
}
double lastWallMs() { return lastWall(); }

int coresInUse() {
    cpu_set_t set;
    return sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 0;
}

void measure(Setup& s, benchmark::State& state, int level) {
    for (int i = 0; i < 5; ++i) s.rt->frame(1.0f / 60.0f);  // targets and programs of the level made
    s.renderer->finish();
    const double cpu0 = processCpuMs();
    const auto wall0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
        s.rt->frame(1.0f / 60.0f);
        s.renderer->finish();  // count the whole frame, not just its submission
    }
    const double iterations = double(std::max<benchmark::IterationCount>(state.iterations(), 1));
    lastWall() = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wall0).count() / iterations;
    // The same frame once more with its fragments counted (the query waits for the frame).
    s.renderer->setFragmentsCounted(true);
    s.rt->frame(1.0f / 60.0f);
    s.renderer->setFragmentsCounted(false);
    const auto& counted = s.renderer->stats();
    if (counted.fragments >= 0)
        state.counters["fragmentsPerPixel"] = double(counted.fragments) / (double(ash::render::Screen::width()) * ash::render::Screen::height());
    state.counters["cores"] = coresInUse();
    state.counters["programs"] = counted.programs;
    if (level >= 0 && level < int(floorMs().size()) && floorMs()[std::size_t(level)] > 0)
        state.counters["perFloor"] = lastWall() / floorMs()[std::size_t(level)];
    // CPU time of every thread (the driver's too) a frame: steadier than wall time on a busy machine.
    state.counters["cpuMs"] = (processCpuMs() - cpu0) / iterations;
    const auto& st = s.renderer->stats();
    state.counters["drawCalls"] = st.drawCalls;
    state.counters["triangles"] = st.triangles;
    state.counters["lights"] = st.lights;
    state.counters["cells"] = st.cells;
    state.counters["internalWidth"] = st.targetWidth;
    state.counters["rssMB"] = statusMB("VmRSS:");
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.SetLabel(ash::render::Quality::levels()[std::size_t(level)].name);
}

constexpr float kEyeHeight = 1.6f;  // the player's standing eye above the feet

// ASH_BENCH_SHOTS=DIR: the view's picture, for comparing looks between builds.
void writeShot(Setup& s, const std::string& name) {
    const char* dir = std::getenv("ASH_BENCH_SHOTS");
    if (!dir) return;
    s.renderer->requestCapture();
    s.rt->frame(1.0f / 60.0f);
    std::vector<std::uint8_t> px;
    int w = 0, h = 0;
    if (s.renderer->takeCapture(px, w, h)) ash::render::writePng(std::string(dir) + "/" + name + ".png", w, h, px);
}

// The floor of the machine for this look: the house at the player's start with every mesh
// hidden but one quad over the whole view, a metre ahead, in the hall floor's material. It
// takes the same lights (the same cells are seen), shadow map, fog, finishing, widgets and
// window pass as the house's frame: one lit fragment a pixel. The house over this is what its
// overdraw and its lights' spread cost.
void FloorQuad(benchmark::State& state) {
    Setup& s = setup();
    const int level = int(state.range(0));
    ash::render::Quality::set(level, true);
    if (!useScene(s, "Scene", state)) return;
    ash::Scene& scene = s.rt->scene();
    if (ash::SceneObject* enemies = scene.find("Enemies")) enemies->setActive(false);
    ash::SceneObject* house = scene.find("House");
    ash::Transform* hallFloor = house ? house->transform().find("Hall/Floor") : nullptr;
    ash::SceneObject* floor = hallFloor ? &hallFloor->object() : nullptr;
    ash::render::MeshDrawer* floorDrawer = floor ? floor->getComponent<ash::render::MeshDrawer>() : nullptr;
    ash::render::Camera* cam = ash::render::Camera::main(scene);
    if (!floorDrawer || !cam || floorDrawer->materials.empty()) {
        state.SkipWithError("the house has no hall floor or camera");
        return;
    }
    const auto material = floorDrawer->materials;
    for (const auto& o : scene.objects())
        for (ash::render::MeshDrawer* d : o->getComponents<ash::render::MeshDrawer>()) d->setEnabled(false);
    if (ash::SceneObject* player = scene.find("Player"))
        for (ash::Behaviour* b : player->getComponents<ash::Behaviour>()) b->setEnabled(false);
    // A quad facing the camera a metre ahead, a little larger than the view.
    const float d = 1.0f, h = 2.4f * d * std::tan(glm::radians(cam->fieldOfView) * 0.5f), w = h * 1280.0f / 720.0f;
    ash::SceneObject& quad = scene.create("FloorQuad");
    const ash::Transform& eye = cam->transform();
    quad.transform().setPositionAndRotation(eye.position() + eye.forward() * d, eye.rotation());
    quad.transform().setLocalScale({w, h, 1});
    quad.addComponent<ash::render::MeshHolder>().mesh = s.rt->assets().load<ash::render::Mesh>("primitive:quad");
    quad.addComponent<ash::render::MeshDrawer>().materials = material;
    measure(s, state, level);
    floorMs()[std::size_t(level)] = lastWallMs();
    state.counters.erase("perFloor");
    writeShot(s, "floor-quad-q" + std::to_string(level));
    s.scene.clear();  // the next benchmark loads the house again, whole
}
BENCHMARK(FloorQuad)->DenseRange(0, 5)->ArgName("level")->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

// The player's start, at every level.
void House(benchmark::State& state) {
    Setup& s = setup();
    const int level = int(state.range(0));
    ash::render::Quality::set(level, true);
    if (!useScene(s, "Scene", state)) return;
    // A still house: no enemy walks in and changes the picture between runs. (A time scale of
    // 0 would pause the game and put its menu over the view.)
    if (ash::SceneObject* enemies = s.rt->scene().find("Enemies")) enemies->setActive(false);
    if (!ash::render::Camera::main(s.rt->scene())) {
        state.SkipWithError("the house has no main camera");
        return;
    }
    measure(s, state, level);
    writeShot(s, "house-q" + std::to_string(level) + "-start");
}
BENCHMARK(House)->DenseRange(0, 5)->ArgName("level")->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

// The house held still for the tour: the enemies switched off, the camera taken from the
// player (whose behaviours would turn it back). nullptr (and the benchmark skipped) without it.
ash::render::Camera* tourCamera(Setup& s, benchmark::State& state) {
    if (!useScene(s, "Scene", state)) return nullptr;
    if (ash::SceneObject* enemies = s.rt->scene().find("Enemies")) enemies->setActive(false);
    ash::render::Camera* cam = ash::render::Camera::main(s.rt->scene());
    if (!cam) {
        state.SkipWithError("the house has no main camera");
        return nullptr;
    }
    if (ash::SceneObject* player = s.rt->scene().find("Player"))
        for (ash::Behaviour* b : player->getComponents<ash::Behaviour>()) b->setEnabled(false);
    cam->transform().setParent(nullptr, true);
    return cam;
}

// From just inside the room's first doorway, looking in, at eye height.
void lookFrom(ash::render::Camera& cam, const scenarios::TourView& view) {
    const float yaw = glm::radians(view.yaw);
    const ash::Vec3 eye = view.feet + ash::Vec3(0, kEyeHeight, 0);
    const ash::Vec3 dir = glm::normalize(ash::Vec3(std::sin(yaw), -0.15f, std::cos(yaw)));
    cam.transform().setPositionAndRotation(eye, glm::quatLookAtLH(dir, ash::Vec3(0, 1, 0)));
}

double frameMs(Setup& s) {
    const auto t0 = std::chrono::steady_clock::now();
    s.rt->frame(1.0f / 60.0f);
    s.renderer->finish();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// What each part of the default level costs at the player's start: the house with one part
// left out, beside the whole (run them in one go and compare). Each is a setting or a scene
// edit the game could make, so the pictures can be put side by side too (ASH_BENCH_SHOTS).
enum class Part { Whole, NoAnisotropy, PerTextureAnisotropy, NoShadows, NoEdgeFilter, NoWidgets, PerVertex, PointLightsOnly, NoPlayerLight };
void HousePart(benchmark::State& state, Part part, const char* name) {
    Setup& s = setup();
    const int level = ash::render::Quality::kDefault;
    ash::render::Quality::set(level, true);
    if (!useScene(s, "Scene", state)) return;
    ash::Scene& scene = s.rt->scene();
    if (ash::SceneObject* enemies = scene.find("Enemies")) enemies->setActive(false);
    ash::render::Camera* cam = ash::render::Camera::main(scene);
    if (!cam) {
        state.SkipWithError("the house has no main camera");
        return;
    }
    const auto mode = ash::render::Quality::anisotropicMode();
    switch (part) {
    case Part::Whole: break;
    case Part::NoAnisotropy: ash::render::Quality::setAnisotropicMode(ash::render::AnisotropicMode::Disabled); break;
    case Part::PerTextureAnisotropy: ash::render::Quality::setAnisotropicMode(ash::render::AnisotropicMode::PerTexture); break;
    case Part::NoShadows:
        for (const auto& o : scene.objects())
            if (auto* l = o->getComponent<ash::render::Light>()) l->shadows = false;
        break;
    case Part::NoEdgeFilter: cam->allowMsaa = false; break;
    case Part::NoWidgets:
        for (const char* n : {"UI", "Overlay", "RingCanvas"})
            if (ash::SceneObject* o = scene.find(n)) o->setActive(false);
        break;
    case Part::PerVertex: cam->renderingPath = ash::render::RenderingPath::PerVertex; break;
    case Part::NoPlayerLight:
        for (const auto& o : scene.objects())
            if (auto* l = o->getComponent<ash::render::Light>(); l && o->name() == "PlayerLight") l->intensity = 0;
        break;
    case Part::PointLightsOnly:
        for (const auto& o : scene.objects())
            if (auto* l = o->getComponent<ash::render::Light>(); l && l->lightType == ash::render::LightType::Directional)
                l->intensity = 0;
        break;
    }
    measure(s, state, level);
    state.SetLabel(name);
    writeShot(s, std::string("house-part-") + name);
    ash::render::Quality::setAnisotropicMode(mode);
    s.scene.clear();  // the next one loads the house as it is
}

const bool kPartsRegistered = [] {
    const std::pair<Part, const char*> parts[] = {
        {Part::Whole, "whole"},           {Part::NoAnisotropy, "no-anisotropy"}, {Part::PerTextureAnisotropy, "per-texture-anisotropy"},
        {Part::NoShadows, "no-shadows"},  {Part::NoEdgeFilter, "no-edge-filter"}, {Part::NoWidgets, "no-widgets"},
        {Part::PerVertex, "per-vertex"},  {Part::PointLightsOnly, "no-moon"},     {Part::NoPlayerLight, "no-player-light"},
        {Part::Whole, "whole-again"}};
    for (auto [part, name] : parts)
        benchmark::RegisterBenchmark((std::string("HousePart/") + name).c_str(),
                                     [part, name](benchmark::State& st) { HousePart(st, part, name); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->MinTime(1.0);
    return true;
}();

// The tour of the house: every room from just inside its first doorway at level 3.
void HouseRoom(benchmark::State& state, const scenarios::TourView& view) {
    Setup& s = setup();
    const int level = ash::render::Quality::kDefault;
    ash::render::Quality::set(level, true);
    ash::render::Camera* cam = tourCamera(s, state);
    if (!cam) return;
    lookFrom(*cam, view);
    measure(s, state, level);
    state.SetLabel(std::string(ash::render::Quality::levels()[std::size_t(level)].name) + " / " + view.room);
    writeShot(s, "house-q" + std::to_string(level) + "-" + view.room);
}

// The nursery (the one room whose light, the moonlight, casts shadows) at level 3 from its tour
// view, with Mom standing in the moonlight 2.5 m ahead: away (0), holding still (1) or walking on
// the spot (2), or walking and casting no shadow (3: what her walk costs besides her shadow).
// With the shadow pass's draw calls and triangles of the last frame.
void NurseryFigure(benchmark::State& state) {
    Setup& s = setup();
    const int level = ash::render::Quality::kDefault;
    const int mode = int(state.range(0));
    ash::render::Quality::set(level, true);
    ash::render::Camera* cam = tourCamera(s, state);
    if (!cam) return;
    ash::Scene& scene = s.rt->scene();
    const auto tour = scenarios::houseTour();
    const auto view = std::find_if(tour.begin(), tour.end(), [](const scenarios::TourView& v) { return v.room == "Nursery"; });
    ash::SceneObject* enemies = nullptr;  // switched off by tourCamera: not found by name
    for (ash::SceneObject* o : scene.roots())
        if (o->name() == "Enemies") enemies = o;
    ash::Transform* momT = enemies ? enemies->transform().find("Mom") : nullptr;
    ash::Transform* bodyT = momT ? momT->find("Body") : nullptr;
    ash::anim::AnimationPlayer* player = bodyT ? bodyT->object().getComponent<ash::anim::AnimationPlayer>() : nullptr;
    if (view == tour.end() || !player) {
        state.SkipWithError("no nursery view or no Mom");
        return;
    }
    lookFrom(*cam, *view);
    if (mode > 0) {
        // Mom alone of the enemies, her own behaviours off (she stays where she is put).
        enemies->setActive(true);
        for (ash::Transform* c : enemies->transform().children())
            if (c != momT) c->object().setActive(false);
        for (ash::Behaviour* b : momT->object().getComponents<ash::Behaviour>()) b->setEnabled(false);
        momT->setPositionAndRotation(view->feet + ash::Vec3(-2.5f, 0, 0.5f), ash::eulerDegrees({0, 90, 0}));
        player->play("Walk");
        for (int i = 0; i < 20; ++i) s.rt->frame(1.0f / 60.0f);  // into the walk's stride
        if (mode == 1) player->setSpeed("Walk", 0);
        if (mode == 3)
            if (auto* drawer = bodyT->object().getComponent<ash::render::MeshDrawer>()) drawer->castShadows = false;
    }
    measure(s, state, level);
    const auto& st = s.renderer->stats();
    state.counters["shadowCasters"] = st.shadowCasters;
    state.counters["shadowDrawCalls"] = st.shadowDrawCalls;
    state.counters["shadowTriangles"] = st.shadowTriangles;
    const char* names[] = {"nursery, Mom away", "nursery, Mom still", "nursery, Mom walking", "nursery, Mom walking, no shadow"};
    state.SetLabel(names[std::clamp(mode, 0, 3)]);
    writeShot(s, std::string("house-q3-nursery-figure-") + std::to_string(mode));
    s.scene.clear();  // the next one loads the house as it is
}
BENCHMARK(NurseryFigure)->DenseRange(0, 3)->ArgName("figure")->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

// The costliest room of the tour at each level: every view timed over a few frames (the
// median of five), then the slowest measured as any other.
void HouseWorstRoom(benchmark::State& state) {
    Setup& s = setup();
    const int level = int(state.range(0));
    ash::render::Quality::set(level, true);
    ash::render::Camera* cam = tourCamera(s, state);
    if (!cam) return;
    const auto tour = scenarios::houseTour();
    if (tour.empty()) {
        state.SkipWithError("no house tour");
        return;
    }
    std::size_t worst = 0;
    double worstMs = 0;
    for (std::size_t i = 0; i < tour.size(); ++i) {
        lookFrom(*cam, tour[i]);
        for (int k = 0; k < 2; ++k) frameMs(s);
        double t[5];
        for (double& x : t) x = frameMs(s);
        std::sort(t, t + 5);
        if (t[2] > worstMs) worstMs = t[2], worst = i;
    }
    lookFrom(*cam, tour[worst]);
    measure(s, state, level);
    state.SetLabel(std::string(ash::render::Quality::levels()[std::size_t(level)].name) + " / " + tour[worst].room);
    writeShot(s, "house-q" + std::to_string(level) + "-worst-" + tour[worst].room);
}
BENCHMARK(HouseWorstRoom)->DenseRange(0, 5)->ArgName("level")->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

// The game's default settings with the automatic render scale, as the windowed runner drives
// it: the tour walked room by room, two seconds each at 60 frames a second of game time, each
// frame's work reported to the render scale. Counters: the 95th percentile and mean frame time,
// the mean and lowest scale in force.
void HouseTourAutoScale(benchmark::State& state) {
    Setup& s = setup();
    ash::render::Quality::set(ash::render::Quality::kDefault, true);
    ash::render::Camera* cam = tourCamera(s, state);
    if (!cam) return;
    const auto tour = scenarios::houseTour();
    using ash::render::RenderScale;
    RenderScale::setFrameRate(RenderScale::kDefaultFrameRate);
    std::vector<double> times;
    double scaleSum = 0;
    int lowest = 100;
    for (auto _ : state) {
        RenderScale::setSetting(100);  // each tour starts at full scale
        RenderScale::setSetting(0);
        for (const scenarios::TourView& v : tour) {
            lookFrom(*cam, v);
            for (int f = 0; f < 120; ++f) {
                const int inForce = RenderScale::inForce();
                const double ms = frameMs(s);
                RenderScale::reportFrame(float(ms));
                times.push_back(ms);
                scaleSum += inForce;
                lowest = std::min(lowest, inForce);
            }
        }
    }
    RenderScale::setSetting(100);
    if (times.empty()) return;
    const double mean = std::accumulate(times.begin(), times.end(), 0.0) / double(times.size());
    std::vector<double> sorted = times;
    std::sort(sorted.begin(), sorted.end());
    state.counters["p95Ms"] = sorted[std::size_t(0.95 * double(sorted.size() - 1))];
    state.counters["meanMs"] = mean;
    state.counters["meanScale"] = scaleSum / double(times.size());
    state.counters["lowestScale"] = lowest;
    state.counters["frames"] = double(times.size());
    state.counters["rssMB"] = statusMB("VmRSS:");
}
BENCHMARK(HouseTourAutoScale)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

const bool kTourRegistered = [] {
    for (const scenarios::TourView& v : scenarios::houseTour())
        benchmark::RegisterBenchmark(("HouseRoom/" + v.room).c_str(), [v](benchmark::State& st) { HouseRoom(st, v); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->MinTime(1.0);
    return true;
}();

// What a frame costs with nothing in it (the sample scene with only its camera left, high
// dynamic range on as the desktop game has it): clearing, the pass or copy to the window, the
// present and the runtime's own frame, at the cheapest and the default level.
void EmptyFrame(benchmark::State& state) {
    Setup& s = setup();
    const int level = int(state.range(0));
    ash::render::Quality::set(level, true);
    if (!useScene(s, "RenderSample", state)) return;
    for (ash::SceneObject* o : s.rt->scene().roots())
        if (o->name() != "Player") o->setActive(false);
    ash::render::Camera* cam = ash::render::Camera::main(s.rt->scene());
    if (!cam) {
        state.SkipWithError("the sample has no main camera");
        return;
    }
    cam->allowHdr = true;
    cam->renderingPath = ash::render::RenderingPath::PerPixel;
    measure(s, state, level);
    s.scene.clear();  // the next benchmark loads the scene again, whole
}
BENCHMARK(EmptyFrame)->Arg(0)->Arg(3)->ArgName("level")->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

void SampleCorridor(benchmark::State& state) {
    Setup& s = setup();
    const int level = int(state.range(0));
    ash::render::Quality::set(level, true);
    if (!useScene(s, "RenderSample", state)) return;
    measure(s, state, level);
}
BENCHMARK(SampleCorridor)->Arg(0)->Arg(2)->Arg(3)->Arg(4)->Arg(5)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

}  // namespace
