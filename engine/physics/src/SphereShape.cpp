/*
 * Registers the radius with the type builder and fills a sphere description with unscaled centre
 * and radius.
 */
#include <ash/physics/SphereShape.h>

namespace ash {

void SphereShape::describe(TypeBuilder<SphereShape>& t) { t.field("radius", &SphereShape::radius); }
void SphereShape::describeShape(physics::ShapeDesc& d) const {
    d.kind = physics::ShapeDesc::Kind::Sphere;
    d.center = center;
    d.radius = radius;
}

}  // namespace ash
