#pragma once
#include <ash/core/Runtime.h>

namespace ashgrove {
// Registers every module's component kinds, asset loaders and services, and the game's components.
// Headless runs get the silent audio backend: no device is opened.
void installModules(ash::Runtime& rt, bool headless = false);
}
