// Placeholder until the window and renderer land: the windowed game is not available yet.
#include "AppOptions.h"

#include <ash/log/Log.h>

namespace ashgrove {
int runWindowed(ash::Runtime&, const AppOptions&) {
    ash::log::error("this build has no window yet; use --headless");
    return 2;
}
}  // namespace ashgrove
