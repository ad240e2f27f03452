#pragma once
// The stored window mode and vsync ("WindowMode", "VSync") applied to the window and followed
// while the game runs (the menu changes them); a mode the player picks with Alt+Return is
// stored, so it is remembered.
#include <ash/core/Runtime.h>
#include <ash/platform/Window.h>

namespace ashgrove {

struct DisplayPrefs {
    ash::Runtime& rt;
    ash::platform::Window& window;
    int mode = -1, vsync = -1;  // as last applied
    int seen = -1;              // the window's mode after the last change

    static ash::platform::WindowMode modeOf(int stored);  // out of range: windowed
    // Once a frame.
    void follow();
};

}  // namespace ashgrove
