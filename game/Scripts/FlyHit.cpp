/*
 * Tests the object behind each collider that enters for the "Player" tag and plays hitName on
 * CameraShake; other objects are ignored, and an unset CameraShake is reported.
 */
#include "Scripts/FlyHit.h"

#include <ash/anim/AnimationPlayer.h>
#include <ash/physics/Collider.h>

namespace ashgrove {

void FlyHit::describe(ash::TypeBuilder<FlyHit>& t) {
    t.field("CameraShake", &FlyHit::CameraShake).field("hitName", &FlyHit::hitName);
}

void FlyHit::onTriggerBegin(ash::Collider& other) {
    if (!other.object().hasTag("Player")) return;
    if (CameraShake)
        CameraShake->play(hitName);
    else
        reportMissing("CameraShake", "is not set; nothing shakes");
}

}  // namespace ashgrove
