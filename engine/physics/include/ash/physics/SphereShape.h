#pragma once
#include <ash/physics/Collider.h>

namespace ash {

class SphereShape final : public Collider {
    ASH_COMPONENT(SphereShape, Collider)
public:
    Tracked<float> radius{0.5f};  // scaled by the largest axis of the object's scale

    void describeShape(physics::ShapeDesc& out) const override;
};

}  // namespace ash
