#pragma once
// The engine modules a game test runs on (no navigation: kits that need it install it).
#include <ash/anim/Anim.h>
#include <ash/audio/Audio.h>
#include <ash/core/Runtime.h>
#include <ash/log/Log.h>
#include <ash/physics/Physics.h>
#include <ash/render/Render.h>
#include <ash/ui/Ui.h>

namespace testkit {

inline void installEngine(ash::Runtime& rt) {
    ash::log::setEcho(false);
    ash::physics::install(rt);
    ash::anim::install(rt);
    ash::audio::install(rt);
    ash::render::install(rt);
    ash::ui::install(rt);
}

}  // namespace testkit
