#include "DisplayPrefs.h"

#include "Scripts/PrefKeys.h"

#include <algorithm>

namespace ashgrove {

ash::platform::WindowMode DisplayPrefs::modeOf(int v) {
    return v == 1 ? ash::platform::WindowMode::Fullscreen
           : v == 2 ? ash::platform::WindowMode::Borderless
                    : ash::platform::WindowMode::Windowed;
}

void DisplayPrefs::follow() {
    const int stored = PrefKeys::WindowMode.read(rt.prefs());
    const int want = stored >= 0 && stored <= 2 ? stored : 0;
    if (want != mode) {
        if (mode >= 0 || modeOf(want) != window.mode()) window.setMode(modeOf(want));
        // A mode the driver refused is not asked for again every frame, nor stored over.
        mode = want;
        seen = int(window.mode());
    } else if (const int now = int(window.mode()); now != seen) {
        // Alt+Return: the player's own choice, kept for the next start.
        PrefKeys::WindowMode.write(rt.prefs(), now);
        mode = seen = now;
    }
    const int sync = PrefKeys::VSync.on(rt.prefs()) ? 1 : 0;
    if (sync != vsync) {
        window.setVsync(sync == 1);
        vsync = sync;
    }
}

}  // namespace ashgrove
