#pragma once
// An empty behaviour some scene objects carry; it does nothing at any time.
#include <ash/core/Core.h>

namespace ashgrove {

class NewBehaviourScript : public ash::Behaviour {
    ASH_COMPONENT(NewBehaviourScript, ash::Behaviour)
};

}  // namespace ashgrove
