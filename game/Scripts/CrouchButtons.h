#pragma once
// The crouch button's look: which icon shows, whether it can be pressed, whether it is there.
#include <ash/core/Core.h>

namespace ash {
class Button;
}

namespace ashgrove {

class FirstPersonController;

class CrouchButtons : public ash::Behaviour {
    ASH_COMPONENT(CrouchButtons, ash::Behaviour)
public:
    ash::Ref<ash::SceneObject> Stand;   // icon while standing
    ash::Ref<ash::Button> CrouchButton;
    ash::Ref<ash::SceneObject> Crouch;  // icon while crouching
    ash::Ref<ash::SceneObject> CrouchButtonParent;
    ash::Ref<FirstPersonController> Player;

protected:
    void onAfterFrame() override;

private:
};

}  // namespace ashgrove
