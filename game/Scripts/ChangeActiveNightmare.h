#pragma once
// An object that exists only in nightmare mode. In the menu it follows the toggle every frame;
// in the house it takes the stored setting once. Before the setting was ever stored the object
// keeps its scene state.
#include <ash/core/Core.h>

namespace ashgrove {

class ChangeActiveNightmare : public ash::Behaviour {
    ASH_COMPONENT(ChangeActiveNightmare, ash::Behaviour)
public:
    ash::Ref<ash::SceneObject> Obje;
    bool Menu = false;

protected:
    void onStart() override;
    void onFrame() override;

private:
    void apply();
};

}  // namespace ashgrove
