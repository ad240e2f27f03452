#include "Modules.h"

#include <ash/anim/Anim.h>
#include <ash/audio/Audio.h>
#include <ash/nav/Nav.h>
#include <ash/physics/Physics.h>
#include <ash/render/Render.h>
#include <ash/scene/SceneFile.h>
#include <ash/ui/Ui.h>

#include <Game.h>

namespace ashgrove {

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
    // Headless runs draw nothing but still plan frames, so quality levels and frame statistics work.
    if (headless) ash::render::installNull(rt);
    ash::ui::install(rt);
    ashgrove::installGame(rt);
}

}  // namespace ashgrove
