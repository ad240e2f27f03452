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
    // The distance moved since the last frame's turn, summed over the frame's drags: the view
    // turns by how far the finger went, however many events or frames that took. A finger that
    // stops moving stops turning.
    touchDelta_ += e.position - touchStartPos_;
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
    // Paused, the view stays put (the drag is dropped, as a frame time of 0 would drop it).
    const float scale = time().scale() > 0 ? kDegreesPerPixel : 0;
    const float yaw = touchDelta_.x * Xsensitivity * scale;
    float pitch = touchDelta_.y * Ysensitivity * scale;
    if (PrefKeys::InvertY.on(prefs())) pitch = -pitch;
    if (auto* body = playerTransform.get())
        body->rotate(ash::vec::up, yaw, true);
    else
        reportMissing("playerTransform", "is not set; the body does not turn");

    cameraRotationX_ -= pitch;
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
