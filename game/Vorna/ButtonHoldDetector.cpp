#include "Vorna/ButtonHoldDetector.h"

#include "Scripts/FirstPersonController.h"

#include <ash/ui/Button.h>

namespace ashgrove {

void ButtonHoldDetector::describe(ash::TypeBuilder<ButtonHoldDetector>& t) {
    t.field("targetButton", &ButtonHoldDetector::targetButton)
        .state("isHolding", &ButtonHoldDetector::isHolding)
        .field("FPS", &ButtonHoldDetector::FPS)
        .method("ODown", &ButtonHoldDetector::ODown)
        .method("OUp", &ButtonHoldDetector::OUp);
}

void ButtonHoldDetector::onFrame() {
    auto* player = FPS.get();
    if (!player) reportMissing("FPS", "is not set; holding frees nobody");
    if (!isHolding) {
        if (player) player->isTryFree = false;
        return;
    }
    if (player) player->isTryFree = true;
    if (auto* button = targetButton.get())
        ash::log::debug(button->object().name() + " butonuna basılı tutuluyor...");
    else
        reportMissing("targetButton");
}

}  // namespace ashgrove
