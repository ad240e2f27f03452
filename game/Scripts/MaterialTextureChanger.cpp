#include "Scripts/MaterialTextureChanger.h"

#include "Scripts/PrefKeys.h"

#include <ash/log/Log.h>
#include <ash/render/Material.h>
#include <ash/render/Texture.h>

namespace ashgrove {

void MaterialTextureChanger::describe(ash::TypeBuilder<MaterialTextureChanger>& t) {
    t.field("targetMaterial", &MaterialTextureChanger::targetMaterial)
        .field("normalTexture", &MaterialTextureChanger::normalTexture)
        .field("nightmareTexture", &MaterialTextureChanger::nightmareTexture);
}

void MaterialTextureChanger::onStart() {
    if (!targetMaterial) {
        ash::log::error("Hedef materyal atanmamış! Lütfen editörde bir materyal seçin.");
        return;
    }
    if (!normalTexture) reportMissing("normalTexture", "is not set; normal mode shows the material untextured");
    if (!nightmareTexture) reportMissing("nightmareTexture", "is not set; nightmare mode shows the material untextured");
    apply(true);
}

void MaterialTextureChanger::onFrame() {
    if (targetMaterial && scene().name() == "Menu") apply(false);
}

void MaterialTextureChanger::apply(bool always) {
    const bool nightmare = PrefKeys::Nightmare.on(prefs());
    const auto& want = nightmare ? nightmareTexture : normalTexture;
    // The menu follows its toggle every frame; the texture and the log line change only when
    // the mode does, so the log is not flooded.
    if (!always && targetMaterial->mainTexture() == want) return;
    targetMaterial->setMainTexture(want);
    ash::log::debug(nightmare ? "Nightmare texture uygulandı." : "Normal texture uygulandı.");
}

}  // namespace ashgrove
