// Bullet shapes from collider descriptions, and world triangles for the navigation bake.
#include "WorldImpl.h"

#include <ash/core/SceneObject.h>
#include <ash/core/Transform.h>
#include <ash/log/Log.h>
#include <ash/physics/CharacterMover.h>
#include <ash/physics/MeshShape.h>

#include <algorithm>
#include <cmath>

namespace ash::physics {

namespace {
constexpr float kMinExtent = 0.001f;
constexpr float kControllerContactOffset = 0.04f;

float maxAbs(float a, float b) { return std::max(std::fabs(a), std::fabs(b)); }

// Capsule dimensions at a scale: radius, cylinder part.
void capsuleDims(const ShapeDesc& d, Vec3 scale, float& r, float& cyl) {
    const int a = std::clamp(d.axis, 0, 2);
    const float sa = std::fabs(scale[a]);
    const float so = maxAbs(scale[(a + 1) % 3], scale[(a + 2) % 3]);
    r = std::max(kMinExtent, d.radius * so);
    cyl = std::max(0.0f, d.height * sa - 2 * r);
}

std::unique_ptr<btCollisionShape> capsuleShape(int axis, float r, float cyl) {
    if (cyl <= 0) return std::make_unique<btSphereShape>(r);
    switch (axis) {
        case 0: return std::make_unique<btCapsuleShapeX>(r, cyl);
        case 2: return std::make_unique<btCapsuleShapeZ>(r, cyl);
        default: return std::make_unique<btCapsuleShape>(r, cyl);
    }
}
}  // namespace

bool ShapeKey::operator==(const ShapeKey& o) const {
    return desc.kind == o.desc.kind && desc.center == o.desc.center && desc.size == o.desc.size &&
           desc.radius == o.desc.radius && desc.height == o.desc.height && desc.axis == o.desc.axis &&
           desc.mesh == o.desc.mesh && desc.convex == o.desc.convex && hull == o.hull &&
           glm::all(glm::lessThan(glm::abs(scale - o.scale), Vec3(1e-5f)));
}

btTransform toBt(Vec3 p, Quat q) {
    return btTransform(btQuaternion(q.x, q.y, q.z, q.w), btVector3(p.x, p.y, p.z));
}

void decompose(const Mat4& m, Vec3& pos, Quat& rot, Vec3& scale) {
    pos = Vec3(m[3]);
    Vec3 c0(m[0]), c1(m[1]), c2(m[2]);
    scale = {glm::length(c0), glm::length(c1), glm::length(c2)};
    if (glm::dot(glm::cross(c0, c1), c2) < 0) scale.x = -scale.x;  // mirrored
    glm::mat3 r(scale.x != 0 ? c0 / scale.x : Vec3(1, 0, 0), scale.y != 0 ? c1 / scale.y : Vec3(0, 1, 0),
                scale.z != 0 ? c2 / scale.z : Vec3(0, 0, 1));
    rot = glm::normalize(glm::quat_cast(r));
}

void WorldImpl::buildShape(ColliderState& s, const ShapeKey& key) {
    s.shape.reset();
    s.inflated.reset();
    s.mesh.reset();
    s.key = key;
    s.built = true;
    const ShapeDesc& d = key.desc;
    if (s.controller) {
        float r = 0, cyl = 0;
        capsuleDims(d, Vec3(1), r, cyl);
        s.shape = capsuleShape(1, r, cyl);
        s.inflated = capsuleShape(1, r + kControllerContactOffset, cyl);
        return;
    }
    switch (d.kind) {
        case ShapeDesc::Kind::Box: {
            Vec3 h = glm::max(glm::abs(d.size * key.scale) * 0.5f, Vec3(kMinExtent));
            auto box = std::make_unique<btBoxShape>(toBt(h));
            // The margin lies inside the box; keep it small for thin boxes.
            box->setMargin(std::min(0.04f, 0.2f * std::min({h.x, h.y, h.z})));
            s.shape = std::move(box);
            break;
        }
        case ShapeDesc::Kind::Sphere: {
            const float sc = std::max({std::fabs(key.scale.x), std::fabs(key.scale.y), std::fabs(key.scale.z)});
            s.shape = std::make_unique<btSphereShape>(std::max(kMinExtent, d.radius * sc));
            break;
        }
        case ShapeDesc::Kind::Capsule: {
            float r = 0, cyl = 0;
            capsuleDims(d, key.scale, r, cyl);
            s.shape = capsuleShape(std::clamp(d.axis, 0, 2), r, cyl);
            break;
        }
        case ShapeDesc::Kind::Mesh: {
            const MeshData* m = d.mesh ? &d.mesh->data : nullptr;
            const bool hasTriangles = m && !m->vertices.empty() && m->indices.size() >= 3;
            if (!hasTriangles) {
                log::error(s.collider->label() + " has no mesh; it does not collide");
                return;
            }
            if (key.hull || d.convex) {
                auto hull = std::make_unique<btConvexHullShape>();
                for (const Vec3& v : m->vertices) hull->addPoint(toBt(v * key.scale), false);
                hull->recalcLocalAabb();
                hull->optimizeConvexHull();
                s.shape = std::move(hull);
                break;
            }
            auto store = std::make_unique<MeshStorage>();
            store->vertices.reserve(m->vertices.size() * 3);
            for (const Vec3& v : m->vertices) {
                Vec3 w = v * key.scale;
                store->vertices.insert(store->vertices.end(), {w.x, w.y, w.z});
            }
            const std::size_t triCount = m->indices.size() / 3;
            store->indices.reserve(triCount * 3);
            for (std::size_t i = 0; i < triCount * 3; ++i) {
                std::uint32_t idx = m->indices[i];
                if (idx >= m->vertices.size()) {
                    log::error(s.collider->label() + ": index out of range; it does not collide");
                    return;
                }
                store->indices.push_back(int(idx));
            }
            store->array = std::make_unique<btTriangleIndexVertexArray>(
                int(triCount), store->indices.data(), int(3 * sizeof(int)), int(m->vertices.size()),
                store->vertices.data(), int(3 * sizeof(btScalar)));
            s.shape = std::make_unique<btBvhTriangleMeshShape>(store->array.get(), true, true);
            s.mesh = std::move(store);
            break;
        }
    }
}

}  // namespace ash::physics

namespace ash {

namespace {
// Adds triangles of a convex point set given as faces, each oriented away from `inside`.
void addOriented(std::vector<Vec3>& verts, std::vector<std::uint32_t>& idx, std::uint32_t base,
                 const std::vector<std::array<std::uint32_t, 3>>& faces, Vec3 inside) {
    for (auto f : faces) {
        Vec3 a = verts[base + f[0]], b = verts[base + f[1]], c = verts[base + f[2]];
        Vec3 n = glm::cross(b - a, c - a);
        if (glm::dot(n, (a + b + c) / 3.0f - inside) < 0) std::swap(f[1], f[2]);
        idx.insert(idx.end(), {base + f[0], base + f[1], base + f[2]});
    }
}

// A low-poly sphere split at its equator along `axis`, halves pushed apart by `cyl`.
void roundShape(std::vector<Vec3>& pts, std::vector<std::array<std::uint32_t, 3>>& faces, float r, float cyl, int axis) {
    constexpr int kSeg = 8, kRings = 4;  // rings per half
    auto place = [&](Vec3 p) {
        // p is built with Y as the long axis; rotate to the wanted axis.
        if (axis == 0) return Vec3(p.y, p.z, p.x);
        if (axis == 2) return Vec3(p.z, p.x, p.y);
        return p;
    };
    const std::uint32_t top = std::uint32_t(pts.size());
    pts.push_back(place({0, r + cyl / 2, 0}));
    // rings from the top pole down to the bottom pole; the equator twice when the halves part
    std::vector<float> ys, rs;
    for (int k = 1; k <= kRings; ++k) {
        const float phi = float(M_PI) * 0.5f * float(k) / kRings;
        ys.push_back(r * std::cos(phi) + cyl / 2);
        rs.push_back(r * std::sin(phi));
    }
    for (int k = kRings; k >= 1; --k) {
        if (k == kRings && cyl <= 0) continue;
        const float phi = float(M_PI) * 0.5f * float(k) / kRings;
        ys.push_back(-r * std::cos(phi) - cyl / 2);
        rs.push_back(r * std::sin(phi));
    }
    std::vector<std::uint32_t> ringStart;
    for (std::size_t i = 0; i < ys.size(); ++i) {
        ringStart.push_back(std::uint32_t(pts.size()));
        for (int s = 0; s < kSeg; ++s) {
            const float th = 2 * float(M_PI) * float(s) / kSeg;
            pts.push_back(place({rs[i] * std::cos(th), ys[i], rs[i] * std::sin(th)}));
        }
    }
    const std::uint32_t bottom = std::uint32_t(pts.size());
    pts.push_back(place({0, -r - cyl / 2, 0}));
    for (int s = 0; s < kSeg; ++s) {
        const std::uint32_t s1 = std::uint32_t((s + 1) % kSeg);
        faces.push_back({top, ringStart.front() + std::uint32_t(s), ringStart.front() + s1});
        faces.push_back({bottom, ringStart.back() + std::uint32_t(s), ringStart.back() + s1});
    }
    for (std::size_t ri = 0; ri + 1 < ringStart.size(); ++ri) {
        for (int s = 0; s < kSeg; ++s) {
            const std::uint32_t s1 = std::uint32_t((s + 1) % kSeg);
            const std::uint32_t a = ringStart[ri] + std::uint32_t(s), b = ringStart[ri] + s1;
            const std::uint32_t c = ringStart[ri + 1] + std::uint32_t(s), d = ringStart[ri + 1] + s1;
            faces.push_back({a, c, b});
            faces.push_back({b, c, d});
        }
    }
}
}  // namespace

void Collider::appendWorldTriangles(std::vector<Vec3>& vertices, std::vector<std::uint32_t>& indices) const {
    physics::ShapeDesc d;
    describeShape(d);
    const Mat4 m = transform().localToWorld();
    std::vector<Vec3> local;
    std::vector<std::array<std::uint32_t, 3>> faces;
    bool convex = true;
    switch (d.kind) {
        case physics::ShapeDesc::Kind::Box: {
            const Vec3 h = d.size * 0.5f;
            for (int i = 0; i < 8; ++i)
                local.push_back(d.center + Vec3(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z));
            faces = {{0, 1, 3}, {0, 3, 2}, {4, 5, 7}, {4, 7, 6}, {0, 1, 5}, {0, 5, 4},
                     {2, 3, 7}, {2, 7, 6}, {0, 2, 6}, {0, 6, 4}, {1, 3, 7}, {1, 7, 5}};
            break;
        }
        case physics::ShapeDesc::Kind::Sphere:
            roundShape(local, faces, d.radius, 0, 1);
            for (Vec3& p : local) p += d.center;
            break;
        case physics::ShapeDesc::Kind::Capsule:
            roundShape(local, faces, d.radius, std::max(0.0f, d.height - 2 * d.radius), std::clamp(d.axis, 0, 2));
            for (Vec3& p : local) p += d.center;
            break;
        case physics::ShapeDesc::Kind::Mesh: {
            if (!d.mesh) return;
            const MeshData& md = d.mesh->data;
            const std::uint32_t base = std::uint32_t(vertices.size());
            for (const Vec3& v : md.vertices) vertices.push_back(Vec3(m * Vec4(v + d.center, 1)));
            for (std::size_t i = 0; i + 2 < md.indices.size(); i += 3) {
                if (md.indices[i] >= md.vertices.size() || md.indices[i + 1] >= md.vertices.size() ||
                    md.indices[i + 2] >= md.vertices.size())
                    continue;
                indices.insert(indices.end(), {base + md.indices[i], base + md.indices[i + 1], base + md.indices[i + 2]});
            }
            convex = false;
            break;
        }
    }
    if (!convex) return;
    const std::uint32_t base = std::uint32_t(vertices.size());
    for (const Vec3& p : local) vertices.push_back(Vec3(m * Vec4(p, 1)));
    addOriented(vertices, indices, base, faces, Vec3(m * Vec4(d.center, 1)));
}

}  // namespace ash
