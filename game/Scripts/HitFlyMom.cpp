#include "Scripts/HitFlyMom.h"

#include <ash/anim/AnimationPlayer.h>
#include <ash/physics/Collider.h>

namespace ashgrove {

void HitFlyMom::describe(ash::TypeBuilder<HitFlyMom>& t) { t.field("CameraShake", &HitFlyMom::CameraShake); }

void HitFlyMom::onTriggerBegin(ash::Collider& other) {
    if (used_ || !other.object().hasTag("Player")) return;
    used_ = true;
    scene().destroy(object());
    if (CameraShake)
        CameraShake->play("Shake");
    else
        reportMissing("CameraShake", "is not set; nothing shakes");
}

}  // namespace ashgrove
