#pragma once
#include "Vorna/EnemyAIVorna.h"

#include <ash/core/Core.h>

namespace ashgrove {

// A second trigger volume of her body: the electric gun's beam on it adds to her Shock.
class hitElectric : public ash::Behaviour {
    ASH_COMPONENT(hitElectric, ash::Behaviour)
public:
    ash::Ref<EnemyAIVorna> vorna;

protected:
    void onTriggerStay(ash::Collider& other) override;
    void onFixedStep() override { counted_ = false; }

private:
    bool counted_ = false;  // once a step
};

}  // namespace ashgrove
