#pragma once
// Browser build only: the game's side of the page (web/pre.js): the hidden page pauses the
// house, the end of the game is shown, and the page's tests can ask for the game's state.
#include <ash/core/Runtime.h>

namespace ashgrove {

// Before the window opens (the pixel-ratio cap, settings storage, the hidden-page pause).
void attachWebPage(ash::Runtime& rt);
// After the last frame: settings stored, the page told the status.
void endOfWebGame(ash::Runtime& rt, int status);

}  // namespace ashgrove
