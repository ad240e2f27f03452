#include "Modules.h"

#include <ash/scene/SceneFile.h>

// Modules still being written are compiled in only once their targets exist.
#ifdef ASH_HAS_PHYSICS
#include <ash/physics/Physics.h>
#endif
#ifdef ASH_HAS_NAV
#include <ash/nav/Nav.h>
#endif
#ifdef ASH_HAS_ANIM
#include <ash/anim/Anim.h>
#endif
#ifdef ASH_HAS_AUDIO
#include <ash/audio/Audio.h>
#endif
#ifdef ASH_HAS_RENDER
#include <ash/render/Render.h>
#endif
#ifdef ASH_HAS_UI
#include <ash/ui/Ui.h>
#endif
#ifdef ASH_HAS_GAME
#include <Game.h>
#endif

namespace ashgrove {

void installModules(ash::Runtime& rt, bool headless) {
    (void)headless;
    ash::scene::install(rt);
#ifdef ASH_HAS_PHYSICS
    ash::physics::install(rt);
#endif
#ifdef ASH_HAS_NAV
    ash::nav::install(rt);
#endif
#ifdef ASH_HAS_ANIM
    ash::anim::install(rt);
#endif
#ifdef ASH_HAS_AUDIO
    if (headless)
        ash::audio::install(rt, {ash::audio::BackendChoice::Silent, {}});
    else
        ash::audio::install(rt);
#endif
#ifdef ASH_HAS_RENDER
    ash::render::install(rt);
    // Headless runs draw nothing, and plan no frames: nobody reads their statistics.
    if (headless) ash::render::installNull(rt).setStatisticsWanted(false);
#endif
#ifdef ASH_HAS_UI
    ash::ui::install(rt);
#endif
#ifdef ASH_HAS_GAME
    ashgrove::installGame(rt);
#endif
}

}  // namespace ashgrove
