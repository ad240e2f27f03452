#pragma once
// Watches the on-screen trap button: while it is held the player tries to work free.
#include <ash/core/Core.h>

namespace ash {
class Button;
}

namespace ashgrove {

class FirstPersonController;

class ButtonHoldDetector : public ash::Behaviour {
    ASH_COMPONENT(ButtonHoldDetector, ash::Behaviour)
public:
    ash::Ref<ash::Button> targetButton;  // only its name is used
    bool isHolding = false;
    ash::Ref<FirstPersonController> FPS;

    void ODown() { isHolding = true; }
    void OUp() { isHolding = false; }

protected:
    void onFrame() override;

private:
};

}  // namespace ashgrove
