#pragma once
#include <ash/physics/Collider.h>

namespace ash {

enum class CapsuleAxis : int { X, Y, Z };

class CapsuleShape final : public Collider {
    ASH_COMPONENT(CapsuleShape, Collider)
public:
    float radius = 0.5f;
    float height = 2;  // total, both caps included; below 2 × radius it is a sphere
    CapsuleAxis direction = CapsuleAxis::Y;

    void describeShape(physics::ShapeDesc& out) const override;
};

}  // namespace ash

ASH_ENUM_NAMES(ash::CapsuleAxis, "X", "Y", "Z");
