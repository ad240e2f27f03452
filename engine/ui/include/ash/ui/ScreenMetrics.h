#pragma once
// What a screen canvas needs to know of the device beyond its size in pixels: the part of the
// screen that a notch, rounded corners or system bars leave free (the safe area), and how many
// pixels one device-independent pixel is (1 dp = 1/160 inch; 1 on desktops, where the platform
// knows no better). Kept by the current runtime like render::Screen: each runtime starts with
// no insets and 1 pixel per dp. The platform layer sets them; tests and the layout check too.
#include <ash/ui/UiRect.h>

namespace ash::ui {

// Pixels cut off at each edge of the window.
struct SafeInsets {
    float left = 0, right = 0, bottom = 0, top = 0;
    bool operator==(const SafeInsets&) const = default;
};

// Negative or non-finite insets are taken as 0; insets that would leave less than a pixel are
// shrunk so that one pixel stays.
void setSafeInsets(SafeInsets insets);
SafeInsets safeInsets();
// The safe area in screen pixels from the bottom-left.
UiRect safeArea();

// At least 0.25; non-finite values give 1.
void setPixelsPerDp(float pixels);
float pixelsPerDp();

// The size a finger needs: 48 dp (about 9 mm), in pixels.
inline constexpr float kTouchTargetDp = 48;
inline float touchTargetPixels() { return kTouchTargetDp * pixelsPerDp(); }

}  // namespace ash::ui
