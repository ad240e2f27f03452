#include <ash/render/Geometry.h>

#include <cmath>

namespace ash::render {
namespace {
// Planes made from matrices and trigonometry are a few ulps off: a box that touches a plane
// exactly must not fall out because of that.
constexpr float kTouchTolerance = 1e-4f;
}  // namespace

Bounds Bounds::transformed(const Mat4& m) const {
    // The box of the eight transformed corners, from the centre and the absolute matrix at once
    // (the same box, a quarter of the work: this runs for every renderer every frame).
    const Vec3 c = Vec3(m * Vec4(center(), 1));
    const Vec3 e = extents();
    const Vec3 r = glm::abs(Vec3(m[0])) * e.x + glm::abs(Vec3(m[1])) * e.y + glm::abs(Vec3(m[2])) * e.z;
    return {c - r, c + r};
}

Plane Plane::fromPointNormal(Vec3 point, Vec3 normal) {
    Vec3 n = glm::normalize(normal);
    return {n, -glm::dot(n, point)};
}

bool touchesVolume(const ViewVolume& planes, const Bounds& box) {
    for (const Plane& p : planes) {
        // The corner furthest along the inward normal: if even it is outside, the box is.
        Vec3 v{p.normal.x >= 0 ? box.max.x : box.min.x, p.normal.y >= 0 ? box.max.y : box.min.y,
               p.normal.z >= 0 ? box.max.z : box.min.z};
        if (p.signedDistance(v) < -kTouchTolerance * (1.0f + std::abs(p.distance))) return false;
    }
    return true;
}

bool containsPoint(const ViewVolume& planes, Vec3 pt) {
    for (const Plane& p : planes)
        if (p.signedDistance(pt) < -kTouchTolerance * (1.0f + std::abs(p.distance))) return false;
    return true;
}

}  // namespace ash::render
