#pragma once
// Removes its object a set time after it comes into being.
#include <ash/core/Core.h>

namespace ashgrove {

class DestroySelf : public ash::Behaviour {
    ASH_COMPONENT(DestroySelf, ash::Behaviour)
public:
    float DestroyTimer = 0;

    void me();

protected:
    void onCreate() override;
};

}  // namespace ashgrove
