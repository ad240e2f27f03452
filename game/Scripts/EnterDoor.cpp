/*
 * Opens its object on the first interaction aimed at it, playing an animation and a sound. The
 * handler is subscribed only while the component is enabled, and it relies on the components
 * looked up in onStart.
 */
#include "Scripts/EnterDoor.h"

#include "Scripts/Commands/Commands.h"
#include "Scripts/EventManager.h"
#include "Scripts/GameController.h"

#include <ash/anim/AnimationPlayer.h>
#include <ash/audio/AudioClip.h>
#include <ash/audio/AudioSource.h>

namespace ashgrove {

void EnterDoor::describe(ash::TypeBuilder<EnterDoor>& t) {
    t.field("Open", &EnterDoor::Open)
        .field("OpenName", &EnterDoor::OpenName)
        .field("isClosed", &EnterDoor::isClosed)
        .field("canInteract", &EnterDoor::canInteract);
}

void EnterDoor::onStart() {
    Source = Tools::GetComponent<ash::audio::AudioSource>(&object());
    animHolder = Tools::GetComponent<ash::anim::AnimationPlayer>(&object());
}

void EnterDoor::onEnabled() { EventManager::OnInteractEvent.subscribe(this, [this] { Interact(); }); }
void EnterDoor::onDisabled() { EventManager::OnInteractEvent.unsubscribe(this); }

void EnterDoor::Interact() {
    GameController* gc = GameController::Instance.get();
    if (!gc) {
        reportMissing("GameController", "is not in the scene; the player cannot use this");
        return;
    }
    // Each raise reaches all subscribers, so this test lets only the object that was hit respond.
    if (!gc->isHit() || !canInteract || gc->Obj() != &object()) return;
    // Spent before isClosed is tested: an object set up as not closed uses up its one interaction
    // without animation or sound.
    canInteract = false;
    if (!isClosed) return;
    object().setTag(ash::SceneObject::kUntagged);
    // A missing clip or sound is only reported; the interaction is used up either way.
    if (auto* anim = animHolder.get(); anim && anim->hasClip(OpenName))
        Tools::PlayAnimation(anim, OpenName, false);
    else
        reportMissing("OpenName", "names no clip of the object's AnimationPlayer; it opens without moving");
    if (Source && Open)
        Tools::PlaySound(Source, Open, true);
    else
        reportMissing("Open", "has no sound or audio source to play; it opens silently");
}

}  // namespace ashgrove
