/*
 * Describes a box to the world: only kind, center and size are written, other ShapeDesc fields
 * stay untouched.
 */
#include <ash/physics/BoxShape.h>

namespace ash {

void BoxShape::describe(TypeBuilder<BoxShape>& t) { t.field("size", &BoxShape::size); }
void BoxShape::describeShape(physics::ShapeDesc& d) const {
    d.kind = physics::ShapeDesc::Kind::Box;
    d.center = center;
    d.size = size;
}

}  // namespace ash
