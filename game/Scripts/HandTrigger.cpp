#include "Scripts/HandTrigger.h"

#include <ash/physics/Collider.h>

namespace ashgrove {

void HandTrigger::describe(ash::TypeBuilder<HandTrigger>& t) { t.field("Hit", &HandTrigger::Hit); }

void HandTrigger::onTriggerStay(ash::Collider& other) {
    if (!other.object().hasTag("Player")) return;
    if (Hit)
        Hit->isHit = true;
    else
        reportMissing("Hit", "is not set; the hand's blows never land");
}

void HandTrigger::onTriggerEnd(ash::Collider& other) {
    if (other.object().hasTag("Player") && Hit) Hit->isHit = false;
}

}  // namespace ashgrove
