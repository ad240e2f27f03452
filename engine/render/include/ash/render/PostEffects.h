#pragma once
// Image effects over the whole view while the component is enabled: colour grading (exposure,
// contrast, saturation, tint), vignette, film grain and an ordered dither to a few colour
// levels. Of several live volumes the one with the highest priority applies.
#include <ash/core/Component.h>
#include <ash/core/Math.h>

namespace ash::render {

class PostEffects : public Component {
    ASH_COMPONENT(PostEffects, Component)
public:
    float exposure = 1;       // multiplies the picture before tone mapping
    float contrast = 1.1f;    // about mid-grey
    float saturation = 0.8f;  // 0 grey .. 1 as is
    Color tint{0.95f, 1.0f, 0.92f, 1};
    float vignette = 0.45f;   // 0 none .. 1 strong darkening at the corners
    float grain = 0.06f;      // amplitude of the per-frame noise
    bool dither = true;
    int ditherLevels = 32;    // colour levels per channel after dithering
    int priority = 0;

    // The live volume that applies in the scene, or nullptr.
    static PostEffects* active(Scene& scene);
};

}  // namespace ash::render
