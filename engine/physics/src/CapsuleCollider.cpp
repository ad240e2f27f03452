/*
 * Registers the capsule's radius, height and direction and copies them into a ShapeDesc, where
 * direction's integer value must follow the axis numbering 0 X, 1 Y, 2 Z.
 */
#include <ash/physics/CapsuleCollider.h>

namespace ash {

void CapsuleCollider::describe(TypeBuilder<CapsuleCollider>& t) {
    t.field("radius", &CapsuleCollider::radius)
        .field("height", &CapsuleCollider::height)
        .field("direction", &CapsuleCollider::direction);
}
void CapsuleCollider::describeShape(physics::ShapeDesc& d) const {
    d.kind = physics::ShapeDesc::Kind::Capsule;
    d.center = center;
    d.radius = radius;
    d.height = height;
    d.axis = int(direction);
}

}  // namespace ash
