#include "Scripts/TakeController.h"

#include "Scripts/ElectricGunShoot.h"
#include "Scripts/EventManager.h"
#include "Scripts/ExtraLocksController.h"
#include "Scripts/GameController.h"
#include "Scripts/Inventory.h"
#include "Scripts/PrefKeys.h"

#include <ash/audio/AudioSource.h>
#include <ash/input/Input.h>
#include <ash/prefs/Prefs.h>
#include <ash/time/Time.h>
#include <ash/ui/Button.h>
#include <ash/ui/Text.h>

#include <algorithm>
#include <string>

namespace ashgrove {

int TakeController::KeyCount = 0;
int TakeController::BookCount = 0;

void TakeController::describe(ash::TypeBuilder<TakeController>& t) {
    t.field("NeedMasterKey", &TakeController::NeedMasterKey)
        .field("Gun", &TakeController::Gun)
        .field("TakeBook", &TakeController::TakeBook)
        .field("TakeKey", &TakeController::TakeKey)
        .field("KeyText", &TakeController::KeyText)
        .field("BookText", &TakeController::BookText)
        .field("isMapOn", &TakeController::isMapOn)
        .field("MapOff", &TakeController::MapOff)
        .field("MapOn", &TakeController::MapOn)
        .field("MapHand", &TakeController::MapHand)
        .field("BookF", &TakeController::BookF)
        .field("FindExit", &TakeController::FindExit)
        .field("KeyTexture", &TakeController::KeyTexture)
        .field("BookTexture", &TakeController::BookTexture)
        .state("isTakedMap", &TakeController::isTakedMap)
        .method("UseMap", &TakeController::UseMap)
        .method("TakeElectric", &TakeController::TakeElectric);
}

void TakeController::onCreate() {
    KeyCount = 0;
    BookCount = 0;
}

void TakeController::onEnabled() {
    KeyCount = 0;
    BookCount = 0;
    EventManager::OnInteractEvent.subscribe(this, [this] { Interact(); });
}

void TakeController::onDisabled() {
    KeyCount = 0;
    BookCount = 0;
    EventManager::OnInteractEvent.unsubscribe(this);
}

void TakeController::show(const ash::Ref<ash::SceneObject>& message, const char* field) {
    if (auto* m = message.get())
        m->setActive(true);
    else
        reportMissing(field, "is not set; the message is not shown");
}

void TakeController::Interact() {
    GameController* gc = GameController::Instance.get();
    if (!gc) {
        reportMissing("GameController", "is not in the scene; nothing can be taken");
        return;
    }
    if (!gc->isHit()) return;
    ash::SceneObject* hit = gc->Obj();
    if (!hit) return;

    // One object has one tag, so exactly one branch acts. A destroyed object keeps its tag until
    // the frame ends.
    if (hit->hasTag("doorKey")) {
        scene().destroy(*hit);
        ++KeyCount;
        if (auto* s = TakeKey.get()) s->play();
        else reportMissing("TakeKey", "is not set; keys are taken silently");
    }
    if (hit->hasTag("book")) {
        scene().destroy(*hit);
        ++BookCount;
        if (auto* s = TakeBook.get()) s->play();
        else reportMissing("TakeBook", "is not set; books are taken silently");
        if (BookCount == kBooksToEscape) show(FindExit, "FindExit");
    }
    if (hit->hasTag("ExitDoor")) exitDoor();
    if (hit->hasTag("mapTable")) {
        scene().destroy(*hit);
        isMapOn = false;
        isTakedMap = true;
    }
}

void TakeController::exitDoor() {
    if (BookCount != kBooksToEscape) {
        show(BookF, "BookF");
        return;
    }
    if (!PrefKeys::ExtraLocks.on(prefs())) {
        runtime().requestSceneLoad(kEndScene);
        return;
    }
    ExtraLocksController* locks = ExtraLocksController::Instance.get();
    if (!locks) {
        reportMissing("ExtraLocksController", "is not in the scene; the extra-locked exit stays shut");
        return;
    }
    if (!locks->canEscape) return;  // the planks answer for themselves
    Inventory* inv = Inventory::Instance.get();
    if (inv && inv->HaveMasterKey)
        runtime().requestSceneLoad(kEndScene);
    else
        show(NeedMasterKey, "NeedMasterKey");
}

void TakeController::TakeElectric() {
    GameController* gc = GameController::Instance.get();
    Inventory* inv = Inventory::Instance.get();
    if (!gc || !inv || !gc->isHit() || !inv->HaveElectricGun) return;
    ash::SceneObject* hit = gc->Obj();
    if (!hit || !hit->hasTag("electric")) return;
    if (auto* gun = Gun.get())
        gun->EnergyAmount = std::min(1.0f, gun->EnergyAmount + time().delta() * kRechargeRate);
    else
        reportMissing("Gun", "is not set; power points recharge nothing");
}

void TakeController::onAfterFrame() {
    auto& in = input();
    GameController* gc = GameController::Instance.get();
    Inventory* inv = Inventory::Instance.get();

    if (!inv) reportMissing("Inventory", "is not in the scene; the map and recharging ignore the tools");
    if (gc && gc->Mobile() && inv && inv->HaveElectricGun) TakeElectric();
    if (in.keyHeld(ash::Key::E)) TakeElectric();

    if (in.keyDown(ash::Key::R)) UseMap();
    const bool carrying = inv && inv->isHaveSomething;
    if (carrying) isMapOn = false;

    for (auto* o : {MapOn.get(), MapOff.get()})
        if (o)
            if (auto* b = o->getComponent<ash::Button>()) b->interactable = !carrying;

    if (isTakedMap) {
        if (auto* o = MapOff.get()) o->setActive(!isMapOn);
        else reportMissing("MapOff", "is not set; the show-map button is missing");
        if (auto* o = MapOn.get()) o->setActive(isMapOn);
        else reportMissing("MapOn", "is not set; the hide-map button is missing");
        if (auto* o = MapHand.get()) o->setActive(isMapOn);
        else reportMissing("MapHand", "is not set; the map cannot be shown");
    }

    if (auto* t = KeyText.get()) {
        t->text = std::to_string(KeyCount);
        t->translate = false;
    }
    else reportMissing("KeyText", "is not set; the key count is not shown");
    if (auto* t = BookText.get()) {
        t->text = std::to_string(BookCount);
        t->translate = false;
    }
    else reportMissing("BookText", "is not set; the book count is not shown");
    if (auto* o = KeyTexture.get()) o->setActive(KeyCount != 0);
    else reportMissing("KeyTexture", "is not set; the key icon is not shown");
    if (auto* o = BookTexture.get()) o->setActive(BookCount != 0);
    else reportMissing("BookTexture", "is not set; the book icon is not shown");
}

}  // namespace ashgrove
