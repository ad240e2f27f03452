#pragma once
// The frame loop. The desktop loops until the game is over; a browser page may not block, so
// there it hands one frame per animation frame to the page and returns at once.
#include <functional>

namespace ash::platform {

// Runs `frame` until it returns false, then `last`. The desktop returns after `last`. The
// browser returns before the first frame: whatever the two use must outlive the caller's stack.
void runMainLoop(std::function<bool()> frame, std::function<void()> last);

// Whether runMainLoop returns before the frames have run (the browser build).
constexpr bool mainLoopReturnsEarly() {
#ifdef __EMSCRIPTEN__
    return true;
#else
    return false;
#endif
}

}  // namespace ash::platform
