#pragma once
#include <ash/physics/Collider.h>

namespace ash {

class BoxCollider final : public Collider {
    ASH_COMPONENT(BoxCollider)
public:
    Vec3 size{1};  // full edge lengths in local space

    void describeShape(physics::ShapeDesc& out) const override;
};

}  // namespace ash
