#pragma once
// A prop that comes into being with a random push forwards or backwards (knocked over as the
// run starts).
#include <ash/core/Core.h>

namespace ashgrove {

class AddForce : public ash::Behaviour {
    ASH_COMPONENT(AddForce, ash::Behaviour)
public:
    static constexpr int kMin = -75, kMax = 75;  // whole-number impulse, kMax itself never drawn

protected:
    void onCreate() override;
};

}  // namespace ashgrove
