/*
 * Registers the capsule's settings and describes its shape; direction is Tracked, so its value is
 * unwrapped before the cast to the axis index of ShapeDesc.
 */
#include <ash/physics/CapsuleShape.h>

namespace ash {

void CapsuleShape::describe(TypeBuilder<CapsuleShape>& t) {
    t.field("radius", &CapsuleShape::radius)
        .field("height", &CapsuleShape::height)
        .field("direction", &CapsuleShape::direction);
}
void CapsuleShape::describeShape(physics::ShapeDesc& d) const {
    d.kind = physics::ShapeDesc::Kind::Capsule;
    d.center = center;
    d.radius = radius;
    d.height = height;
    d.axis = int(direction.value());
}

}  // namespace ash
