#include "Modules.h"

#include <ash/anim/Anim.h>
#include <ash/audio/Audio.h>
#include <ash/nav/Nav.h>
#include <ash/physics/Physics.h>
#include <ash/render/Environment.h>
#include <ash/render/Render.h>
#include <ash/scene/SceneFile.h>
#include <ash/ui/LayoutReport.h>
#include <ash/ui/Ui.h>

#include <Game.h>

#include <fmt/format.h>

#include <cmath>
#include <string>

namespace ashgrove {
namespace {

std::string number(float v) { return std::isfinite(v) ? fmt::format("{}", v) : "null"; }
std::string colour(const ash::Color& c) {
    // One format, not a chain of string additions: GCC 12 at -O3 warns falsely (-Wrestrict) on those.
    return fmt::format("[{}, {}, {}, {}]", number(c.r), number(c.g), number(c.b), number(c.a));
}

// The live fog and ambient light, as game code left them (a scripted run checks "Darker" here).
std::string environmentSection(const ash::Scene& scene) {
    const auto* env = scene.findService<ash::render::Environment>();
    if (!env) return {};
    return fmt::format(R"({{"fog": {}, "fogColor": {}, "fogStart": {}, "fogEnd": {}, "ambientLight": {}}})",
                       env->fog ? "true" : "false", colour(env->fogColor), number(env->fogStart), number(env->fogEnd),
                       colour(env->ambientLight));
}

}  // namespace

void installModules(ash::Runtime& rt, bool headless) {
    ash::scene::install(rt);
    ash::physics::install(rt);
    ash::nav::install(rt);
    ash::anim::install(rt);
    if (headless)
        ash::audio::install(rt, {ash::audio::BackendChoice::Silent, {}});
    else
        ash::audio::install(rt);
    ash::render::install(rt);
    // Headless runs draw nothing, and plan no frames: nobody reads their statistics.
    if (headless) ash::render::installNull(rt).setStatisticsWanted(false);
    ash::ui::install(rt);
    ashgrove::installGame(rt);
    ash::scene::setReportSection("environment", environmentSection);
    // Every widget's rectangle on the screen, so layouts can be checked without a picture.
    ash::scene::setReportSection("ui", [](const ash::Scene& s) { return ash::ui::layoutReport(s); });
}

}  // namespace ashgrove
