/*
 * Registers the radius for the type builder and reports the collider as a sphere with its centre
 * and radius, unscaled.
 */
#include <ash/physics/SphereCollider.h>

namespace ash {

void SphereCollider::describe(TypeBuilder<SphereCollider>& t) { t.field("radius", &SphereCollider::radius); }
void SphereCollider::describeShape(physics::ShapeDesc& d) const {
    d.kind = physics::ShapeDesc::Kind::Sphere;
    d.center = center;
    d.radius = radius;
}

}  // namespace ash
