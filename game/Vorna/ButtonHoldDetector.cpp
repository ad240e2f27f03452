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
    if (!player && !(reported_ & 1u)) {
        reported_ |= 1u;
        ash::log::error("ButtonHoldDetector on '" + object().path() + "': no FPS set; holding frees nobody");
    }
    if (!isHolding) {
        if (player) player->isTryFree = false;
        return;
    }
    if (player) player->isTryFree = true;
    if (auto* button = targetButton.get())
        ash::log::info(button->object().name() + " butonuna basılı tutuluyor...");
    else if (!(reported_ & 2u)) {
        reported_ |= 2u;
        ash::log::error("ButtonHoldDetector on '" + object().path() + "': no targetButton set");
    }
}

}  // namespace ashgrove
