/*
 * Opens, closes or refuses a door when the player interacts with it. Interact picks the action,
 * move plays its clip and sound, and ResetInteract makes the door usable again when the clip's
 * time is up. Until then canInteract is false and the object is untagged, so a second press does
 * nothing. The locked and closed flags are copied to the navigation door, and keys come from a
 * count shared through TakeController.
 */
#include "Scripts/OpenCloseDoors.h"

#include "Scripts/Commands/Commands.h"
#include "Scripts/EventManager.h"
#include "Scripts/GameController.h"
#include "Scripts/TakeController.h"

#include <ash/anim/AnimationPlayer.h>
#include <ash/audio/AudioClip.h>
#include <ash/audio/AudioSource.h>
#include <ash/nav/NavDoor.h>

namespace ashgrove {

void OpenCloseDoors::describe(ash::TypeBuilder<OpenCloseDoors>& t) {
    t.field("Open", &OpenCloseDoors::Open)
        .field("Close", &OpenCloseDoors::Close)
        .field("Locked", &OpenCloseDoors::Locked)
        .field("OpenName", &OpenCloseDoors::OpenName)
        .field("CloseName", &OpenCloseDoors::CloseName)
        .field("LockedName", &OpenCloseDoors::LockedName)
        .field("isClosed", &OpenCloseDoors::isClosed)
        .field("isLocked", &OpenCloseDoors::isLocked)
        .field("canInteract", &OpenCloseDoors::canInteract)
        .method("OpenDoor", &OpenCloseDoors::OpenDoor)
        .method("CloseDoor", &OpenCloseDoors::CloseDoor)
        .method("LockedDoor", &OpenCloseDoors::LockedDoor)
        .method("ResetInteract", &OpenCloseDoors::ResetInteract);
}

void OpenCloseDoors::onStart() {
    object().setStatic(true);
    // Kept because Interact replaces the tag while the door is busy; ResetInteract puts this one
    // back.
    myTag = object().tag();
    // A source is added before the lookup below, so a door set up without one still has something
    // to play through.
    if (!getComponent<ash::audio::AudioSource>()) {
        auto& s = object().addComponent<ash::audio::AudioSource>();
        s.setSpatialBlend(1);
        s.setPlayOnEnable(false);
    }
    Source = Tools::GetComponent<ash::audio::AudioSource>(&object());
    animHolder = Tools::GetComponent<ash::anim::AnimationPlayer>(&object());
    syncNavigation();
}

// Subscribed only while enabled: the callback holds this, so the matching unsubscribe must run
// before the door goes away.
void OpenCloseDoors::onEnabled() { EventManager::OnInteractEvent.subscribe(this, [this] { Interact(); }); }
void OpenCloseDoors::onDisabled() { EventManager::OnInteractEvent.unsubscribe(this); }

// Enemies and scene code write isLocked/isClosed too: the navigation door follows every frame.
void OpenCloseDoors::onAfterFrame() { syncNavigation(); }

void OpenCloseDoors::syncNavigation() {
    // On the door itself or on the frame it turns in (which keeps the doorway's box still).
    ash::NavDoor* nav = object().getComponentInParent<ash::NavDoor>();
    if (!nav) {
        reportMissing("NavDoor", "is not on the door or its frame; the enemies' paths ignore it");
        return;
    }
    nav->isLocked = isLocked;
    nav->isClosed = isClosed;
}

void OpenCloseDoors::Interact() {
    GameController* gc = GameController::Instance.get();
    if (!gc) {
        reportMissing("GameController", "is not in the scene; the player cannot use this");
        return;
    }
    // Every enabled door receives the event; only the one the game controller reports as hit goes
    // on.
    if (!gc->isHit() || !canInteract || gc->Obj() != &object()) return;

    canInteract = false;
    object().setStatic(false);  // about to move
    if (isLocked) {
        // An open locked door (set up so in the scene) needs no key to be swung shut: the key is
        // spent only on a door that is actually closed.
        if (!isClosed) {
            object().setTag(ash::SceneObject::kUntagged);
            CloseDoor();
            return;
        }
        // Without a key only the locked clip and sound play: both door flags stay as they are, and
        // the player can try again afterwards.
        if (TakeController::KeyCount <= 0) {
            object().setTag(ash::SceneObject::kUntagged);
            LockedDoor();
            return;
        }
        // One key is spent per unlocking. With isLocked false, later uses skip this branch until
        // something locks the door again.
        TakeController::KeyCount -= 1;
        object().setTag(ash::SceneObject::kUntagged);
        isLocked = false;
        if (auto* text = gc->OneKeyUsedText.get())
            text->setActive(true);
        else
            gc->reportMissing("OneKeyUsedText", "is not set; using a key shows no message");
        OpenDoor();
        return;
    }
    object().setTag(ash::SceneObject::kUntagged);
    if (!isClosed)
        CloseDoor();
    else
        OpenDoor();
}

void OpenCloseDoors::move(const std::string& clipName, const char* clipField,
                          const std::shared_ptr<ash::audio::AudioClip>& sound, const char* soundField) {
    // Stays 0 when no clip can be played, so the reset is still scheduled and a door without a
    // clip does not remain unusable.
    float length = 0;
    auto* anim = animHolder.get();
    if (!anim) {
        reportMissing("animHolder", "is missing (no AnimationPlayer on the door); it moves without a clip");
    } else if (clipName.empty() || !anim->hasClip(clipName)) {
        reportMissing(clipField, "names no clip of the door's AnimationPlayer; it moves without a clip");
    } else {
        Tools::PlayAnimation(anim, clipName, false);
        length = anim->clipLength(clipName);
    }
    if (!Source) {
        reportMissing("Source", "is missing; the door moves silently");
    } else if (!sound) {
        reportMissing(soundField, "is not set; the door moves silently");
    } else {
        Tools::PlaySound(Source, sound, true);
    }
    // The caller has already changed isClosed, so paths learn of it now and not only at the end of
    // the frame.
    syncNavigation();
    // Finds the method by the name registered in describe, so the two strings must stay the same.
    callLater("ResetInteract", length);
}

void OpenCloseDoors::OpenDoor() {
    canInteract = false;
    isClosed = false;
    move(OpenName, "OpenName", Open, "Open");
}

void OpenCloseDoors::CloseDoor() {
    isClosed = true;
    move(CloseName, "CloseName", Close, "Close");
}

void OpenCloseDoors::LockedDoor() { move(LockedName, "LockedName", Locked, "Locked"); }

// Undoes what Interact set for the move: the object is static again, accepts the player and has
// its own tag back.
void OpenCloseDoors::ResetInteract() {
    object().setStatic(true);
    canInteract = true;
    object().setTag(myTag);
}

}  // namespace ashgrove
