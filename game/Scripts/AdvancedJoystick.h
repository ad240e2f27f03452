#pragma once
// The on-screen stick: one finger drags the knob; its offset from the base's centre becomes a
// direction of length at most 1, with a dead zone.
#include <ash/core/Core.h>
#include <ash/ui/PointerHandler.h>

namespace ash {
class RectLayout;
}

namespace ashgrove {

class SimpleJoystick : public ash::Behaviour, public ash::PointerHandler {
    ASH_COMPONENT(SimpleJoystick, ash::Behaviour)
public:
    ash::Ref<ash::RectLayout> background;
    ash::Ref<ash::RectLayout> handle;  // child of the base; anchored position 0 is its centre
    float maxOffset = 100;
    float deadZone = 0.1f;  // fraction of maxOffset, 0..0.5

    ash::Vec2 inputDirection{0};  // x right, y forward

    ash::Vec2 GetInputDirection() const { return inputDirection; }
    int activePointerId() const { return activePointerId_; }
    bool isHeld() const { return held_; }

    void onPointerPress(const ash::PointerInfo& e) override;
    void onPointerDrag(const ash::PointerInfo& e) override;
    void onPointerRelease(const ash::PointerInfo& e) override;

protected:
    void onStart() override;

private:
    ash::Vec2 GetAnchoredPosition(const ash::PointerInfo& e) const;
    void placeHandle(ash::Vec2 p);

    int activePointerId_ = -1;
    bool held_ = false;  // the mouse is pointer -1 too, so -1 alone cannot mean "nobody"
};

}  // namespace ashgrove
