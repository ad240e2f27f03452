#pragma once
// The look pad of the touch build: one finger drags to turn the body and pitch the camera.
#include <ash/core/Core.h>
#include <ash/ui/PointerHandler.h>

namespace ashgrove {

class SimpleTouchPad : public ash::Behaviour, public ash::PointerHandler {
    ASH_COMPONENT(SimpleTouchPad, ash::Behaviour)
public:
    static constexpr float kPitchLimit = 80;
    // Degrees per pixel at sensitivity 1: the turn a drag gave at 60 frames per second when it
    // was scaled by the frame time, now the same at every frame rate.
    static constexpr float kDegreesPerPixel = 1.0f / 60.0f;

    float Xsensitivity = 3.5f;
    float Ysensitivity = 3.5f;
    ash::Ref<ash::Transform> playerTransform;
    ash::Ref<ash::Transform> cameraTransform;

    bool isDragging() const { return isDragging_; }
    int touchId() const { return touchId_; }
    float cameraRotationX() const { return cameraRotationX_; }

    void onPointerPress(const ash::PointerInfo& e) override;
    void onPointerDrag(const ash::PointerInfo& e) override;
    void onPointerRelease(const ash::PointerInfo& e) override;

protected:
    void onFrame() override;

private:
    ash::Vec2 touchStartPos_{0};
    ash::Vec2 touchDelta_{0};  // pixels moved since the last turn
    bool isDragging_ = false;
    int touchId_ = -1;
    float cameraRotationX_ = 0;
};

}  // namespace ashgrove
