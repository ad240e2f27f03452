#pragma once
// The size of what the player sees, in pixels, kept by the current runtime. The platform window
// writes its drawable size here; headless runs keep the default (1280 x 720) so that projections,
// canvases and touch layouts still have a screen. Every new runtime starts at the default.
namespace ash::render {

class Screen {
public:
    static int width();
    static int height();
    static float aspect() { return height() > 0 ? float(width()) / float(height()) : 1.0f; }
    // Sizes below 1 pixel are taken as 1.
    static void setSize(int width, int height);
    // Bumped on every size change (canvases re-layout when it moves).
    static unsigned version();
};

}  // namespace ash::render
