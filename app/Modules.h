#pragma once
#include <ash/core/Runtime.h>

namespace ashgrove {
// Registers every module's component kinds, asset loaders and services, and the game's components.
void installModules(ash::Runtime& rt);
}
