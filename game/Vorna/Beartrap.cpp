#include "Vorna/Beartrap.h"

#include "Scripts/FirstPersonController.h"
#include "Scripts/GameController.h"

#include <ash/input/Input.h>
#include <ash/physics/Collider.h>
#include <ash/physics/PhysicsBody.h>
#include <ash/time/Time.h>
#include <ash/ui/Image.h>

namespace ashgrove {

void Beartrap::describe(ash::TypeBuilder<Beartrap>& t) {
    t.state("TrapButton", &Beartrap::TrapButton)
        .state("FillImage", &Beartrap::FillImage)
        .state("health", &Beartrap::health)
        .method("DestroyTrap", &Beartrap::DestroyTrap);
}

void Beartrap::onCreate() {
    // The screen objects are shared by every trap and looked up when a trap is laid.
    findScreen(false);
    callLater("DestroyTrap", kLifetime);
}

void Beartrap::findScreen(bool report) {
    if (!FillImage) {
        if (auto* o = scene().find("BearTrapHealth"); o && o->getComponent<ash::Image>())
            FillImage = o->getComponent<ash::Image>();
        else if (report)
            reportMissing("FillImage", "has no active \"BearTrapHealth\" image; the progress is not shown");
    }
    if (!TrapButton) {
        if (auto* o = scene().find("RemoveTrap"); o && o->getComponent<ash::Image>())
            TrapButton = o->getComponent<ash::Image>();
        else if (report)
            reportMissing("TrapButton", "has no active \"RemoveTrap\" image; the trap button is not shown");
    }
}

FirstPersonController* Beartrap::player() const {
    GameController* gc = GameController::Instance.get();
    return gc ? gc->FPS() : nullptr;
}

bool Beartrap::holdsPlayer() const {
    FirstPersonController* fps = player();
    if (!fps || !fps->isStuck) return false;
    if (ash::SceneObject* holder = fps->stuckTrap.get()) return holder == &object();
    // Stuck with no known trap (it is gone, or code set the flag): the trap looked at takes it
    // over, so the player is never held for good.
    return isLookedAt();
}

bool Beartrap::isLookedAt() const {
    GameController* gc = GameController::Instance.get();
    if (!gc || !gc->isHit()) return false;
    for (const ash::SceneObject* o = gc->Obj(); o; o = o->parent())
        if (o == &object()) return o->hasTag("beartrap");
    return false;
}

void Beartrap::release(FirstPersonController& fps) {
    fps.isStuck = false;
    fps.stuckTrap = nullptr;
    if (auto* c = getComponent<ash::Collider>()) c->setEnabled(false);  // it catches no one again
    if (auto* rb = getComponent<ash::PhysicsBody>()) rb->setKinematic(true);
}

void Beartrap::onFrame() {
    FirstPersonController* fps = player();
    if (!fps) {
        reportMissing("GameController", "has no player in the scene; the trap holds no one");
        return;
    }
    const bool holds = holdsPlayer();
    const bool looked = holds && isLookedAt();
    // Laid while the screen was hidden (the antagonist's catch, a pause): find the widgets now
    // that they are needed, or the player on a touch screen could never work free.
    if (holds && (!FillImage || !TrapButton)) findScreen(true);

    // Only the trap that holds the player gains progress and lets go; the shared widgets belong
    // to it while it holds, and to every free trap alike (all hide them) otherwise.
    if (looked && (input().keyHeld(ash::Key::F) || fps->isTryFree)) health += time().delta() * kFreeRate;

    auto* collider = getComponent<ash::Collider>();
    if (holds && health > kFreeAt && (!collider || collider->enabled())) {
        release(*fps);
        health = 0;
        if (auto* b = TrapButton.get()) b->setEnabled(false);
        if (auto* f = FillImage.get()) {
            f->setEnabled(false);
            f->fillAmount = 0;
        }
        return;
    }

    if (!holds) {
        health = 0;
        if (fps->isStuck) return;  // another trap holds the player and owns the widgets
    }
    if (auto* b = TrapButton.get()) b->setEnabled(looked);
    if (auto* f = FillImage.get()) {
        f->setEnabled(looked);
        if (!looked) health = 0;
        f->fillAmount = health;
    } else if (!looked) {
        health = 0;
    }
}

void Beartrap::DestroyTrap() {
    // Never take away the trap that holds the player (they could never get free); try again soon.
    if (holdsPlayer()) {
        callLater("DestroyTrap", kRetry);
        return;
    }
    scene().destroy(object());
}

void Beartrap::onDestroying() {
    // Removed some other way while holding the player: let go rather than hold them for good.
    if (FirstPersonController* fps = player(); fps && fps->isStuck && fps->stuckTrap.get() == &object()) {
        fps->isStuck = false;
        fps->stuckTrap = nullptr;
    }
}

}  // namespace ashgrove
