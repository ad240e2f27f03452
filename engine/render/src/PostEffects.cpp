/*
 * Exposes the picture-finishing settings to reflection and picks the one component whose settings
 * apply to a scene.
 */
#include <ash/render/PostEffects.h>

#include <ash/core/Scene.h>

namespace ash::render {

void PostEffects::describe(TypeBuilder<PostEffects>& t) {
    t.field("exposure", &PostEffects::exposure)
        .field("contrast", &PostEffects::contrast)
        .field("saturation", &PostEffects::saturation)
        .field("tint", &PostEffects::tint)
        .field("vignette", &PostEffects::vignette)
        .field("grain", &PostEffects::grain)
        .field("dither", &PostEffects::dither)
        .field("ditherLevels", &PostEffects::ditherLevels)
        .field("priority", &PostEffects::priority);
}

PostEffects* PostEffects::active(Scene& scene) {
    PostEffects* best = nullptr;
    for (Component* c : scene.allComponents(typeOf<PostEffects>())) {
        auto* v = static_cast<PostEffects*>(c);
        // The strict comparison lets the first found win a tie: priorities 1, 5, 5 give the second
        // component. No live component gives null.
        if (v->isLive() && (!best || v->priority > best->priority)) best = v;
    }
    return best;
}

}  // namespace ash::render
