/*
 * Picks one of two glossiness values by the stored nightmare setting and writes it to the material
 * shared by the object's mesh drawer. onStart finds and keeps that material; without it the later
 * frames do nothing. Only with isMenu set is the setting followed each frame.
 */
#include "Scripts/NightmareModeEffect.h"

#include "Scripts/PrefKeys.h"

#include <ash/log/Log.h>
#include <ash/render/Material.h>
#include <ash/render/MeshDrawer.h>

#include <algorithm>

namespace ashgrove {

void NightmareModeEffect::describe(ash::TypeBuilder<NightmareModeEffect>& t) {
    t.field("isMenu", &NightmareModeEffect::isMenu)
        .field("Smootness", &NightmareModeEffect::Smootness)
        .field("SmootnessNM", &NightmareModeEffect::SmootnessNM);
}

void NightmareModeEffect::onStart() {
    auto* drawer = getComponent<ash::render::MeshDrawer>();
    if (!drawer) {
        ash::log::error("Mesh çizici bulunamadı! Lütfen bu objeye bir MeshDrawer ekleyin.");
        return;
    }
    targetMaterial = drawer->sharedMaterial();
    if (!targetMaterial) {
        reportMissing("material", "is not set on the renderer; the glossiness stays");
        return;
    }
    updateGlossiness();
}

void NightmareModeEffect::onFrame() {
    if (isMenu && targetMaterial) updateGlossiness();
}

void NightmareModeEffect::updateGlossiness() {
    const float g = PrefKeys::Nightmare.on(prefs()) ? SmootnessNM : Smootness;
    const float v = std::clamp(g, 0.0f, 1.0f);
    // Compared with the clamped value, so an unchanged setting causes no write. A Smootness of 1.2
    // compared raw would never equal the 1 written before.
    if (!targetMaterial->hasProperty("_Glossiness") || targetMaterial->getFloat("_Glossiness") != v)
        targetMaterial->setFloat("_Glossiness", v);
}

}  // namespace ashgrove
