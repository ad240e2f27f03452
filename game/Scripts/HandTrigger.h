#pragma once
#include "Scripts/Hit.h"

#include <ash/core/Core.h>

namespace ashgrove {

// On the trigger volume of the attacking hand: tells Hit whether the player is inside.
class HandTrigger : public ash::Behaviour {
    ASH_COMPONENT(HandTrigger, ash::Behaviour)
public:
    ash::Ref<ashgrove::Hit> Hit;

protected:
    void onTriggerStay(ash::Collider& other) override;
    void onTriggerEnd(ash::Collider& other) override;
};

}  // namespace ashgrove
