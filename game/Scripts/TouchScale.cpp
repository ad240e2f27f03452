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
        .field("position", &TouchScale::position)
        .field("maxWidthShare", &TouchScale::maxWidthShare);
}

float TouchScale::parentUnit() const {
    const auto* rect = getComponent<ash::RectLayout>();
    const ash::Canvas* canvas = rect ? rect->canvas() : nullptr;
    if (!canvas) return 0;
    float unit = canvas->scaleFactor();
    for (const ash::SceneObject* o = object().parent(); o && o != &canvas->object(); o = o->parent())
        if (const auto* r = o->getComponent<ash::RectLayout>()) unit *= r->scale.y;
    return unit;
}

float TouchScale::fingerScale() const {
    const float unit = parentUnit();
    if (unit <= 0 || rowHeight <= 0) return 1;
    return std::max(1.0f, ash::ui::touchTargetPixels() / (rowHeight * unit));
}

void TouchScale::onStart() { apply(); }

void TouchScale::onFrame() {
    if (ash::render::Screen::version() != screenVersion_ || ash::ui::safeArea() != safeArea_ ||
        ash::ui::pixelsPerDp() != pixelsPerDp_)
        apply();
}

void TouchScale::apply() {
    screenVersion_ = ash::render::Screen::version();
    safeArea_ = ash::ui::safeArea();
    pixelsPerDp_ = ash::ui::pixelsPerDp();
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
    if (maxWidthShare > 0) {
        if (!sceneWidth_) sceneWidth_ = rect->sizeDelta.x;
        const float pixelsPerUnit = s * parentUnit();
        if (pixelsPerUnit > 0) rect->sizeDelta.x = std::min(*sceneWidth_, maxWidthShare * safeArea_.width() / pixelsPerUnit);
    }
}

}  // namespace ashgrove
