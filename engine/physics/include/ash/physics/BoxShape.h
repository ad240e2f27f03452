#pragma once
#include <ash/physics/Collider.h>

namespace ash {

class BoxShape final : public Collider {
    ASH_COMPONENT(BoxShape, Collider)
public:
    Tracked<Vec3> size{Vec3(1)};  // full edge lengths in local space

    void describeShape(physics::ShapeDesc& out) const override;
};

}  // namespace ash
