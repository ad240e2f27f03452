#pragma once
// The impact sound of the player's falling body.
#include <ash/core/Core.h>

namespace ashgrove {

class PlayerFallerSound : public ash::Behaviour {
    ASH_COMPONENT(PlayerFallerSound, ash::Behaviour)
protected:
    void onContactBegin(const ash::Contact& contact) override;
};

}  // namespace ashgrove
