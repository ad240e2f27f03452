/*
 * Registers the box's size as a field and copies its centre and size into a ShapeDesc.
 */
#include <ash/physics/BoxCollider.h>

namespace ash {

void BoxCollider::describe(TypeBuilder<BoxCollider>& t) { t.field("size", &BoxCollider::size); }
void BoxCollider::describeShape(physics::ShapeDesc& d) const {
    d.kind = physics::ShapeDesc::Kind::Box;
    d.center = center;
    d.size = size;
}

}  // namespace ash
