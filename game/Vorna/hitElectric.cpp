/*
 * Adds the time delta to her Shock while an "electricshoot" collider stays in this trigger, once
 * per fixed step however many overlap, and not while she is killed.
 */
#include "Vorna/hitElectric.h"

#include <ash/physics/Collider.h>
#include <ash/time/Time.h>

namespace ashgrove {

void hitElectric::describe(ash::TypeBuilder<hitElectric>& t) { t.field("vorna", &hitElectric::vorna); }

void hitElectric::onTriggerStay(ash::Collider& other) {
    if (!other.object().hasTag("electricshoot")) return;
    if (!vorna) {
        reportMissing("vorna", "is not set; the beam on this volume does nothing");
        return;
    }
    if (vorna->isKilled || counted_) return;
    counted_ = true;
    vorna->Shock += time().delta();
}

}  // namespace ashgrove
