#pragma once
// The real house with every module installed headless and the enemies switched off: they would
// end a walk through it early, and they have tests of their own.
#include "Modules.h"

#include <ash/core/Core.h>
#include <ash/log/Log.h>

namespace testkit {

inline void installCalmHouse(ash::Runtime& rt) {
    ash::log::setEcho(false);
    ashgrove::installModules(rt, true);
    for (const char* enemy : {"Mom", "Baby", "Vorna", "Thael"}) rt.prefs().setInt(enemy, 0);
}

}  // namespace testkit
