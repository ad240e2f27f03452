#pragma once
#include <ash/physics/Collider.h>

namespace ash {

enum class CapsuleAxis : int { X, Y, Z };

class CapsuleShape final : public Collider {
    ASH_COMPONENT(CapsuleShape, Collider)
public:
    Tracked<float> radius{0.5f};
    Tracked<float> height{2.0f};  // total, both caps included; below 2 × radius it is a sphere
    Tracked<CapsuleAxis> direction{CapsuleAxis::Y};

    void describeShape(physics::ShapeDesc& out) const override;
};

}  // namespace ash

ASH_ENUM_NAMES(ash::CapsuleAxis, "X", "Y", "Z");
