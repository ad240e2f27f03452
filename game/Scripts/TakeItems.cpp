/*
 * Turns an interaction into a carried tool, and the crosshair's target into a hint label. onFrame
 * reads GameController's current hit and switches the five labels to match it. Interact, run
 * through OnInteractEvent between onEnabled and onDisabled, takes the same hit, has DropItems
 * release the tool already held, then records the new one as an Inventory flag and as heldObject.
 * The tool objects are hidden rather than destroyed.
 */
#include "Scripts/TakeItems.h"

#include "Scripts/DropItems.h"
#include "Scripts/EventManager.h"
#include "Scripts/GameController.h"
#include "Scripts/Inventory.h"

#include <ash/log/Log.h>
#include <ash/physics/Collider.h>
#include <ash/physics/PhysicsBody.h>

#include <string>

namespace ashgrove {

namespace {
// Interact's last branch treats a tag that is neither of the first two as the crowbar, so a fourth
// tag here needs its own flag branch there.
constexpr const char* kToolTags[] = {"electricgun", "masterkey", "crowbar"};
}

void TakeItems::describe(ash::TypeBuilder<TakeItems>& t) {
    t.field("Drop", &TakeItems::Drop)
        .field("BookText", &TakeItems::BookText)
        .field("KeyText", &TakeItems::KeyText)
        .field("ElectricGunText", &TakeItems::ElectricGunText)
        .field("MasterKeyText", &TakeItems::MasterKeyText)
        .field("CrowbarText", &TakeItems::CrowbarText);
}

void TakeItems::onEnabled() { EventManager::OnInteractEvent.subscribe(this, [this] { Interact(); }); }
void TakeItems::onDisabled() { EventManager::OnInteractEvent.unsubscribe(this); }

bool TakeItems::canCarry(const ash::SceneObject& tool) {
    return tool.getComponent<ash::PhysicsBody>() && tool.getComponent<ash::Collider>();
}

bool TakeItems::refuse(const ash::SceneObject& tool) {
    if (canCarry(tool)) return false;
    // insert().second is true only for an id not yet in the set, so a tool tried again and again
    // is still refused but logged once.
    if (refused_.insert(tool.id()).second)
        ash::log::error(label() + ": the tool '" + tool.path() +
                        "' has no rigid body or collider; it cannot be carried and is left where it is");
    return true;
}

void TakeItems::onStart() {
    // Set-up faults of the scene's tools are named as soon as the scene runs, not at the first press.
    for (const char* tag : kToolTags)
        for (ash::SceneObject* tool : scene().findAllWithTag(tag)) refuse(*tool);
}

void TakeItems::onFrame() {
    GameController* gc = GameController::Instance.get();
    if (!gc) return;
    // With nothing hit this stays null, which makes the loop below hide the labels.
    ash::SceneObject* hit = gc->isHit() ? gc->Obj() : nullptr;
    struct Hint {
        ash::SceneObject* label;
        const char* tag;
        const char* field;
    };
    for (const Hint& h : {Hint{KeyText.get(), "doorKey", "KeyText"}, Hint{BookText.get(), "book", "BookText"},
                          Hint{ElectricGunText.get(), "electricgun", "ElectricGunText"},
                          Hint{CrowbarText.get(), "crowbar", "CrowbarText"},
                          Hint{MasterKeyText.get(), "masterkey", "MasterKeyText"}}) {
        if (!h.label) {
            reportMissing(h.field, "is not set; its hint is not shown");
            continue;
        }
        h.label->setActive(hit && hit->hasTag(h.tag));
    }
}

void TakeItems::Interact() {
    GameController* gc = GameController::Instance.get();
    if (!gc) {
        reportMissing("GameController", "is not in the scene; tools cannot be taken");
        return;
    }
    if (!gc->isHit()) return;
    ash::SceneObject* hit = gc->Obj();
    if (!hit) return;
    Inventory* inv = Inventory::Instance.get();
    if (!inv) {
        reportMissing("Inventory", "is not in the scene; tools cannot be taken");
        return;
    }
    DropItems* drop = Drop.get();
    if (!drop) {
        reportMissing("Drop", "is not set; tools cannot be taken");
        return;
    }
    for (const char* tag : kToolTags) {
        if (!hit->hasTag(tag)) continue;
        // Checked before anything is dropped, so reaching for a tool that cannot be carried does
        // not cost the player the one in hand.
        if (refuse(*hit)) return;
        // The flags, not isHaveSomething, which lags a pick-up of this same frame: a second
        // tool taken before the inventory's step would otherwise hide the first for good.
        if (inv->holdsTool()) {
            drop->Drop();
            if (inv->holdsTool()) return;  // the old one could not be released: keep it
        }
        hit->setActive(false);
        // A string_view makes == compare the text; two const char pointers would compare
        // addresses.
        const std::string_view t = tag;
        if (t == "electricgun") inv->HaveElectricGun = true;
        else if (t == "masterkey") inv->HaveMasterKey = true;
        else inv->HaveCrowbar = true;
        drop->heldObject = hit;
        return;  // one interaction takes one tool
    }
}

}  // namespace ashgrove
