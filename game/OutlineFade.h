#pragma once
// Fades an object's outline with the player's distance: fully drawn inside the fog's start,
// gone beyond its end, so highlights never shine through the fog.
#include <ash/core/Core.h>

namespace ash::render {
class OutlineHighlight;
}

namespace ashgrove {

class OutlineFade : public ash::Behaviour {
    ASH_COMPONENT(OutlineFade, ash::Behaviour)
public:
    // Opacity for a distance: 1 up to start, 0 from end on, linear between; 0 when they meet.
    static float opacity(float distance, float fadeStart, float fadeEnd);

protected:
    void onStart() override;
    void onAfterFrame() override;

private:
    ash::Color outlineColor;
    ash::Ref<ash::render::OutlineHighlight> outline;
    float fadeStart = 0;
    float fadeEnd = 0;
    ash::Ref<ash::Transform> Player;
};

}  // namespace ashgrove
