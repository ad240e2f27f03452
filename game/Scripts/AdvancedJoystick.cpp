#include "Scripts/AdvancedJoystick.h"

#include <ash/ui/RectLayout.h>

namespace ashgrove {

void SimpleJoystick::describe(ash::TypeBuilder<SimpleJoystick>& t) {
    t.field("background", &SimpleJoystick::background)
        .field("handle", &SimpleJoystick::handle)
        .field("maxOffset", &SimpleJoystick::maxOffset)
        .field("deadZone", &SimpleJoystick::deadZone)
        .state("inputDirection", &SimpleJoystick::inputDirection);
}

void SimpleJoystick::placeHandle(ash::Vec2 p) {
    if (auto* h = handle.get()) h->anchoredPosition = p;
}

void SimpleJoystick::onStart() { placeHandle(ash::Vec2(0)); }

void SimpleJoystick::onPointerPress(const ash::PointerInfo& e) {
    if (held_) return;  // one finger owns the stick
    held_ = true;
    activePointerId_ = e.pointerId;
    onPointerDrag(e);
}

ash::Vec2 SimpleJoystick::GetAnchoredPosition(const ash::PointerInfo& e) const {
    // The finger in the space of the base's parent rectangle (origin at its pivot).
    auto* base = background.get();
    ash::SceneObject* parent = base ? base->object().parent() : nullptr;
    if (!parent) return ash::Vec2(0);
    return ash::screenToLocal(*parent, e.position, e.camera).value_or(ash::Vec2(0));
}

void SimpleJoystick::onPointerDrag(const ash::PointerInfo& e) {
    if (!held_ || e.pointerId != activePointerId_) return;
    auto* base = background.get();
    if (!base) {
        reportMissing("background", "is not set; the stick gives no input");
        return;
    }

    // The base's centre in its parent's space: its anchored position when its anchors sit on the
    // parent's pivot, and still right for bases anchored to a corner of the screen.
    ash::Vec2 centre = base->anchoredPosition;
    if (ash::SceneObject* parent = base->object().parent()) {
        ash::UiAffine toParent;
        const ash::UiPlacement mine = ash::RectLayout::place(ash::placementOf(*parent).rect, base, toParent);
        centre = toParent.apply(mine.rect.center());
    }

    ash::Vec2 offset = GetAnchoredPosition(e) - centre;
    if (maxOffset <= 0) {  // a collapsed stick has no direction
        inputDirection = ash::Vec2(0);
        placeHandle(ash::Vec2(0));
        return;
    }
    const float len = glm::length(offset);
    if (len > maxOffset) offset *= maxOffset / len;
    inputDirection = offset / maxOffset;
    if (glm::length(inputDirection) < deadZone) inputDirection = ash::Vec2(0);
    placeHandle(inputDirection * maxOffset);
}

void SimpleJoystick::onPointerRelease(const ash::PointerInfo& e) {
    if (!held_ || e.pointerId != activePointerId_) return;
    held_ = false;
    activePointerId_ = -1;
    inputDirection = ash::Vec2(0);
    placeHandle(ash::Vec2(0));
}

}  // namespace ashgrove
