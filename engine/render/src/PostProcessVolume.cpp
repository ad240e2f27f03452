/*
 * Holds a scene's exposure, grading, vignette, grain and dither settings, and selects the live
 * component with the highest priority.
 */
#include <ash/render/PostProcessVolume.h>

#include <ash/core/Scene.h>

namespace ash::render {

void PostProcessVolume::describe(TypeBuilder<PostProcessVolume>& t) {
    t.field("exposure", &PostProcessVolume::exposure)
        .field("contrast", &PostProcessVolume::contrast)
        .field("saturation", &PostProcessVolume::saturation)
        .field("tint", &PostProcessVolume::tint)
        .field("vignette", &PostProcessVolume::vignette)
        .field("grain", &PostProcessVolume::grain)
        .field("dither", &PostProcessVolume::dither)
        .field("ditherLevels", &PostProcessVolume::ditherLevels)
        .field("priority", &PostProcessVolume::priority);
}

PostProcessVolume* PostProcessVolume::active(Scene& scene) {
    PostProcessVolume* best = nullptr;
    for (Component* c : scene.allComponents(typeOf<PostProcessVolume>())) {
        auto* v = static_cast<PostProcessVolume*>(c);
        // Strictly greater, so among equal priorities the earliest in the scene's list stays: 3,
        // 3, 2 gives the first. The result is null when none is live.
        if (v->isLive() && (!best || v->priority > best->priority)) best = v;
    }
    return best;
}

}  // namespace ash::render
