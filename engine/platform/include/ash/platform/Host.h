#pragma once
// What the platform layer says about the device before anything else starts: where the game's
// files are, where the player's settings go, whether the screen is a touch screen. The desktop
// answers from the environment and the executable's place; a phone build answers from its
// package and its app folders.
#include <ash/core/Runtime.h>

namespace ash::platform {

// Desktop: assets by Assets::searchRoot() ($ASHGROVE_ASSETS, beside the executable, the source
// tree), settings by Prefs::defaultFolder() ($ASHGROVE_DATA_DIR, $XDG_DATA_HOME, ~/.local/share),
// no touch screen; the preferred languages from SDL.
PlatformInfo hostInfo();

}  // namespace ash::platform
