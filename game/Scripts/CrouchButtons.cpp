#include "Scripts/CrouchButtons.h"

#include "Scripts/FirstPersonController.h"

#include <ash/ui/Button.h>

namespace ashgrove {

void CrouchButtons::describe(ash::TypeBuilder<CrouchButtons>& t) {
    t.field("Stand", &CrouchButtons::Stand)
        .field("CrouchButton", &CrouchButtons::CrouchButton)
        .field("Crouch", &CrouchButtons::Crouch)
        .field("CrouchButtonParent", &CrouchButtons::CrouchButtonParent)
        .field("Player", &CrouchButtons::Player);
}

void CrouchButtons::onAfterFrame() {
    auto* player = Player.get();
    if (!player) {
        reportMissing("Player");
        return;
    }
    if (auto* o = Stand.get()) o->setActive(!player->isCrouching);
    if (auto* o = Crouch.get()) o->setActive(player->isCrouching);
    // No standing up under cover.
    if (auto* b = CrouchButton.get()) b->interactable = !player->PlayerInHole;
    // Gone during the lock-out after a toggle, and for good once control is taken away.
    if (auto* o = CrouchButtonParent.get()) o->setActive(player->canCrouch && player->canControl);
}

}  // namespace ashgrove
