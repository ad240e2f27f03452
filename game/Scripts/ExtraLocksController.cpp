/*
 * Frees planks on interaction and sets canEscape once both named planks are loose. onCreate
 * switches the extra lock objects by the saved setting and keeps one live controller in Instance.
 * A plank's kinematic flag is the whole record of its state: kinematic means still fixed. Interact
 * changes that flag first and checks both planks afterwards, so freeing the last one counts in the
 * same interaction.
 */
#include "Scripts/ExtraLocksController.h"

#include "Scripts/EventManager.h"
#include "Scripts/GameController.h"
#include "Scripts/Inventory.h"
#include "Scripts/PrefKeys.h"

#include <ash/physics/PhysicsBody.h>

namespace ashgrove {

ash::Ref<ExtraLocksController> ExtraLocksController::Instance;

void ExtraLocksController::describe(ash::TypeBuilder<ExtraLocksController>& t) {
    t.field("NeedCrowbar", &ExtraLocksController::NeedCrowbar)
        .field("Planka1", &ExtraLocksController::Planka1)
        .field("Planka", &ExtraLocksController::Planka)
        .state("canEscape", &ExtraLocksController::canEscape)
        .field("ExtraLocksObjects", &ExtraLocksController::ExtraLocksObjects);
}

void ExtraLocksController::onCreate() {
    const bool on = PrefKeys::ExtraLocks.on(prefs());
    for (auto& o : ExtraLocksObjects)
        if (auto* obj = o.get()) obj->setActive(on);
    // A controller of an earlier scene (destroyed) counts as none.
    if (Instance && Instance.get() != this) {
        // The duplicate has already switched the objects in its own list; Instance stays with the
        // first controller.
        scene().destroy(object());
        return;
    }
    Instance = this;
}

void ExtraLocksController::onEnabled() { EventManager::OnInteractEvent.subscribe(this, [this] { Interact(); }); }
void ExtraLocksController::onDisabled() { EventManager::OnInteractEvent.unsubscribe(this); }

// An unset plank counts as fixed, so canEscape stays false.
bool ExtraLocksController::loose(const ash::Ref<ash::PhysicsBody>& plank, const char* field) const {
    if (auto* p = plank.get()) return !p->isKinematic;
    reportMissing(field, "is not set; the exit can never be freed of it");
    return false;
}

void ExtraLocksController::Interact() {
    GameController* gc = GameController::Instance.get();
    if (!gc) {
        reportMissing("GameController", "is not in the scene; the player cannot use this");
        return;
    }
    if (!gc->isHit()) return;
    ash::SceneObject* hit = gc->Obj();
    if (!hit) return;
    if (hit->hasTag("planka")) {
        Inventory* inv = Inventory::Instance.get();
        if (inv && inv->HaveCrowbar) {
            if (auto* rb = hit->getComponent<ash::PhysicsBody>()) {
                rb->setKinematic(false);
                rb->wakeUp();
                // Without the tag, a later hit on this plank skips the crowbar branch and shows no
                // message.
                hit->setTag(ash::SceneObject::kUntagged);
            } else {
                reportMissing("planka", "object has no rigid body; it cannot be knocked loose");
            }
        } else if (auto* m = NeedCrowbar.get()) {
            m->setActive(true);
        } else {
            reportMissing("NeedCrowbar", "is not set; trying a plank shows no message");
        }
    }
    // Runs for a hit on other objects too, not just planks. With Planka freed and Planka1 still
    // kinematic the result is false; freeing Planka1 then makes it true. Nothing here sets
    // canEscape back.
    if (loose(Planka, "Planka") && loose(Planka1, "Planka1")) canEscape = true;
}

}  // namespace ashgrove
