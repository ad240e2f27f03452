#pragma once
// The end scene ("TrappScen"): back to the main menu after InvokeMenu seconds.
#include <ash/core/Core.h>

namespace ashgrove {

class EndScene : public ash::Behaviour {
    ASH_COMPONENT(EndScene, ash::Behaviour)
public:
    float InvokeMenu = 31;

protected:
    void onStart() override;

private:
    void Menu();
};

}  // namespace ashgrove
