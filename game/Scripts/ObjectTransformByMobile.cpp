/*
 * Copies the scale and anchored position of rect2 onto the object's own layout, once at start and
 * only in mobile mode.
 */
#include "Scripts/ObjectTransformByMobile.h"

#include "Scripts/FirstPersonController.h"

#include <ash/ui/RectLayout.h>

namespace ashgrove {

void ObjectTransformByMobile::describe(ash::TypeBuilder<ObjectTransformByMobile>& t) {
    t.field("rect2", &ObjectTransformByMobile::rect2);
}

void ObjectTransformByMobile::onStart() {
    if (!FirstPersonController::mobileMode(runtime())) return;
    auto* own = getComponent<ash::RectLayout>();
    auto* layout = rect2.get();
    if (!own || !layout) {
        if (!own)
            reportMissing("RectLayout", "is not on the object; the touch layout is not applied");
        else
            reportMissing("rect2", "is not set; the touch layout is not applied");
        return;
    }
    // Only these two values are taken over; whatever else the object's own layout holds stays as
    // the scene set it.
    own->scale = layout->scale;
    own->anchoredPosition = layout->anchoredPosition;
}

}  // namespace ashgrove
