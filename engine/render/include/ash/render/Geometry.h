#pragma once
// Axis-aligned boxes and planes in world space, and the box-against-volume test used for
// culling and by game code.
#include <ash/core/Math.h>

#include <array>

namespace ash::render {

struct Bounds {
    Vec3 min{0}, max{0};

    static Bounds fromCenterSize(Vec3 center, Vec3 size) { return {center - size * 0.5f, center + size * 0.5f}; }
    Vec3 center() const { return (min + max) * 0.5f; }
    Vec3 size() const { return max - min; }
    Vec3 extents() const { return (max - min) * 0.5f; }
    bool contains(Vec3 p) const {
        return p.x >= min.x && p.y >= min.y && p.z >= min.z && p.x <= max.x && p.y <= max.y && p.z <= max.z;
    }
    void encapsulate(Vec3 p) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    // The box around this box after a transform (eight corners).
    Bounds transformed(const Mat4& m) const;
    bool operator==(const Bounds&) const = default;
};

// A plane n . p + d = 0 with the normal pointing into the volume it bounds.
struct Plane {
    Vec3 normal{0, 1, 0};
    float distance = 0;

    static Plane fromPointNormal(Vec3 point, Vec3 normal);
    float signedDistance(Vec3 p) const { return glm::dot(normal, p) + distance; }
};

// Left, right, bottom, top, near, far; normals inward.
using ViewVolume = std::array<Plane, 6>;

// True when the box lies inside the volume or crosses any of its planes; false only when it
// lies wholly on the outer side of at least one plane. A box touching a plane counts as inside.
bool touchesVolume(const ViewVolume& planes, const Bounds& box);
bool containsPoint(const ViewVolume& planes, Vec3 p);

}  // namespace ash::render
