#include "Scripts/ScareTrigger.h"

#include <ash/physics/Collider.h>

namespace ashgrove {

void ScareTrigger::describe(ash::TypeBuilder<ScareTrigger>& t) { t.field("Scare", &ScareTrigger::Scare); }

void ScareTrigger::onTriggerBegin(ash::Collider& other) {
    if (!other.object().hasTag("Player")) return;
    if (Scare)
        Scare->setActive(true);
    else
        reportMissing("Scare", "is not set; the scare shows nothing");
    scene().destroy(object());  // once per run
}

}  // namespace ashgrove
