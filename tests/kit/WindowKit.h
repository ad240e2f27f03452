#pragma once
// Real windows for tests: on SDL's offscreen driver, which needs no display, unless
// ASH_TEST_VIDEO names another (x11 for a real or Xvfb one).
#include <ash/core/Core.h>
#include <ash/platform/Window.h>

#include <cstdlib>
#include <string>

namespace testkit {

inline const char* testVideoDriver() {
    const char* video = std::getenv("ASH_TEST_VIDEO");
    return video ? video : "offscreen";
}

// Null, with `error` saying why, when no window opens.
inline ash::platform::Window* openTestWindow(ash::Runtime& rt, const ash::platform::WindowOptions& options,
                                             std::string& error) {
    ::setenv("SDL_VIDEODRIVER", testVideoDriver(), 1);
    return ash::platform::openWindow(rt, options, error);
}

}  // namespace testkit
