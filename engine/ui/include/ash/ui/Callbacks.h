#pragma once
// Widgets' listeners are the engine's one owner-aware callback list.
#include <ash/core/Callbacks.h>
