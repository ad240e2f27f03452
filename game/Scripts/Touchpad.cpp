#include "Scripts/Touchpad.h"

#include "Scripts/FirstPersonController.h"
#include "Scripts/PrefKeys.h"

namespace ashgrove {

void SimpleTouchPad::describe(ash::TypeBuilder<SimpleTouchPad>& t) {
    t.state("Xsensitivity", &SimpleTouchPad::Xsensitivity)
        .state("Ysensitivity", &SimpleTouchPad::Ysensitivity)
        .field("playerTransform", &SimpleTouchPad::playerTransform)
        .field("cameraTransform", &SimpleTouchPad::cameraTransform);
}

void SimpleTouchPad::onPointerPress(const ash::PointerInfo& e) {
    if (isDragging_) return;  // another finger owns the pad
    isDragging_ = true;
    touchId_ = e.pointerId;
    touchStartPos_ = e.position;
    touchDelta_ = ash::Vec2(0);
}

void SimpleTouchPad::onPointerDrag(const ash::PointerInfo& e) {
    if (!isDragging_ || e.pointerId != touchId_) return;
    // Each drag replaces the pending delta: a finger that stops moving stops turning.
    const ash::Vec2 moved = e.position - touchStartPos_;
    touchDelta_ = ash::Vec2(moved.x * Xsensitivity, moved.y * Ysensitivity);
    touchStartPos_ = e.position;
}

void SimpleTouchPad::onPointerRelease(const ash::PointerInfo& e) {
    if (e.pointerId != touchId_) return;
    touchId_ = -1;
    isDragging_ = false;
    touchDelta_ = ash::Vec2(0);
}

void SimpleTouchPad::onFrame() {
    if (!isDragging_) return;
    Xsensitivity = Ysensitivity = PrefKeys::Sen.read(prefs());

    const float dt = time().delta();
    if (auto* body = playerTransform.get())
        body->rotate(ash::vec::up, touchDelta_.x * dt, true);
    else
        reportMissing("playerTransform", "is not set; the body does not turn");

    cameraRotationX_ -= touchDelta_.y * dt;
    if (cameraRotationX_ < -kPitchLimit)
        cameraRotationX_ = -kPitchLimit;
    else if (cameraRotationX_ > kPitchLimit)
        cameraRotationX_ = kPitchLimit;
    if (auto* cam = cameraTransform.get())
        cam->setLocalRotation(ash::angleAxisDegrees(cameraRotationX_, ash::vec::right));
    else
        reportMissing("cameraTransform", "is not set; the view does not pitch");

    touchDelta_ = ash::Vec2(0);  // a delta turns the view once
}

}  // namespace ashgrove
