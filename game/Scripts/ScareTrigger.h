#pragma once
// A hidden volume that shows its scare the first time the player enters, then goes.
#include <ash/core/Core.h>

namespace ashgrove {

class ScareTrigger : public ash::Behaviour {
    ASH_COMPONENT(ScareTrigger, ash::Behaviour)
public:
    ash::Ref<ash::SceneObject> Scare;

protected:
    void onTriggerBegin(ash::Collider& other) override;
};

}  // namespace ashgrove
