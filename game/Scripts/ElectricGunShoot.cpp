#include "Scripts/ElectricGunShoot.h"

#include "Scripts/PlayerOptions.h"

#include "Scripts/GameController.h"
#include "Scripts/Inventory.h"

#include <ash/anim/AnimationPlayer.h>
#include <ash/input/Input.h>
#include <ash/time/Time.h>
#include <ash/ui/Image.h>

#include <algorithm>

namespace ashgrove {

void ElectricGunShoot::describe(ash::TypeBuilder<ElectricGunShoot>& t) {
    t.field("ElectricGunPart", &ElectricGunShoot::ElectricGunPart)
        .field("EnergyAmount", &ElectricGunShoot::EnergyAmount)
        .field("Electric", &ElectricGunShoot::Electric)
        .field("ElectricShoot", &ElectricGunShoot::ElectricShoot)
        .field("ShootText", &ElectricGunShoot::ShootText)
        .field("Ammo", &ElectricGunShoot::Ammo)
        .state("isHolding", &ElectricGunShoot::isHolding)
        .method("Up", &ElectricGunShoot::Up)
        .method("Down", &ElectricGunShoot::Down);
}

void ElectricGunShoot::onStart() {
    if (auto* part = ElectricGunPart.get()) initialLocalRotation = part->transform().localRotation();
}

void ElectricGunShoot::onFrame() {
    const float dt = time().delta();
    auto& in = input();
    GameController* gc = GameController::Instance.get();
    const bool mobile = gc && gc->Mobile();

    EnergyAmount = std::clamp(EnergyAmount, 0.0f, 1.0f);
    if (auto* gauge = Ammo.get())
        gauge->fillAmount = EnergyAmount;
    else
        reportMissing("Ammo", "is not set; the energy gauge is not shown");

    // Touch: only the fire button. Keyboard: X or the left button spin, only the button fires.
    const bool mouse = !mobile && in.mouseHeld(PlayerOptions::fireButton(prefs()));  // the player's fire button
    const bool spin = isHolding || mouse || (!mobile && in.keyHeld(ash::Key::X));
    auto* part = ElectricGunPart.get();
    if (!part) reportMissing("ElectricGunPart", "is not set; the barrel does not spin");
    if (part) {
        if (spin)
            part->crossFade(kSpinClip);
        else
            part->stop(kSpinClip);
    }

    const bool trigger = isHolding || mouse;
    auto* beam = ElectricShoot.get();
    if (!beam) reportMissing("ElectricShoot", "is not set; the gun fires no beam");
    if (trigger && EnergyAmount > 0) {
        if (beam) beam->setActive(true);
        EnergyAmount -= dt * kDrainRate;  // a result below 0 is clamped next frame
    } else if (beam) {
        beam->setActive(false);
    }

    Inventory* inv = Inventory::Instance.get();
    const bool charged = EnergyAmount > 0;
    if (auto* hint = ShootText.get())
        hint->setActive(charged && inv && inv->HaveElectricGun);
    else
        reportMissing("ShootText", "is not set; the firing hint is not shown");
    if (auto* glow = Electric.get())
        glow->setActive(charged);
    else
        reportMissing("Electric", "is not set; the charge is not shown");

    if (part && !part->isPlaying(kSpinClip)) {
        ash::Transform& tr = part->transform();
        tr.setLocalRotation(glm::slerp(tr.localRotation(), initialLocalRotation, std::min(1.0f, dt * kSettleRate)));
    }
}

}  // namespace ashgrove
