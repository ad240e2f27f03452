#pragma once
// The player's display setting, kept by the current runtime: brightness is a gamma on the final picture (after
// grading and effects, before the widgets), so dark rooms can be made readable on a dim screen
// whether or not a scene has image effects. 1 leaves the picture as it is.
namespace ash::render {

class Display {
public:
    static constexpr float kMinBrightness = 0.5f, kMaxBrightness = 2.0f;
    static float brightness();
    // Held to [kMinBrightness, kMaxBrightness]; not a number: 1.
    static void setBrightness(float b);
    // What the final pass does to one channel (0..1) at the current brightness.
    static float apply(float channel);
};

}  // namespace ash::render
