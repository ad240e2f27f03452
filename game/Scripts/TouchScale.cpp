#include "Scripts/TouchScale.h"

#include <ash/render/Screen.h>
#include <ash/ui/Canvas.h>
#include <ash/ui/RectLayout.h>
#include <ash/ui/ScreenMetrics.h>

#include <algorithm>

namespace ashgrove {

void TouchScale::describe(ash::TypeBuilder<TouchScale>& t) {
    t.field("rowHeight", &TouchScale::rowHeight)
        .field("anchor", &TouchScale::anchor)
        .field("pivot", &TouchScale::pivot)
        .field("position", &TouchScale::position);
}

float TouchScale::fingerScale() const {
    const auto* rect = getComponent<ash::RectLayout>();
    const ash::Canvas* canvas = rect ? rect->canvas() : nullptr;
    if (!canvas || rowHeight <= 0) return 1;
    // Pixels per canvas unit above this group (its own scale excluded).
    float unit = canvas->scaleFactor();
    for (const ash::SceneObject* o = object().parent(); o && o != &canvas->object(); o = o->parent())
        if (const auto* r = o->getComponent<ash::RectLayout>()) unit *= r->scale.y;
    if (unit <= 0) return 1;
    return std::max(1.0f, ash::ui::touchTargetPixels() / (rowHeight * unit));
}

void TouchScale::onStart() { apply(); }

void TouchScale::onFrame() {
    if (ash::render::Screen::version() != screenVersion_) apply();
}

void TouchScale::apply() {
    screenVersion_ = ash::render::Screen::version();
    if (!runtime().platform().touch) return;
    auto* rect = getComponent<ash::RectLayout>();
    if (!rect) {
        reportMissing("RectLayout", "is not on the object; the touch size is not applied");
        return;
    }
    rect->anchorMin = rect->anchorMax = anchor;
    rect->pivot = pivot;
    const float s = fingerScale();
    rect->anchoredPosition = position * s;
    rect->scale = ash::Vec3(s, s, 1);
}

}  // namespace ashgrove
