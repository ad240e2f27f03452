#pragma once
// A collider made of triangles. Its mesh comes from code (setMesh) or from a mesh file of kind
// "collisionmesh": a Wavefront-style text file with "v x y z" and "f a b c ..." lines (1-based
// indices, negative ones relative, "a/b/c" accepted and only the first number used; polygons
// are split into fans). On a moving rigid body the convex hull of the mesh is used.
#include <ash/core/Asset.h>
#include <ash/physics/Collider.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ash {

struct MeshData {
    std::vector<Vec3> vertices;
    std::vector<std::uint32_t> indices;  // three per triangle
};

struct CollisionMesh : Asset {
    static constexpr const char* kAssetKind = "collisionmesh";
    MeshData data;
};

namespace physics {
// Parses the mesh file text; false with `error` set (line named) when it is malformed.
bool parseMeshText(std::string_view text, MeshData& out, std::string& error);
}  // namespace physics

class MeshShape final : public Collider {
    ASH_COMPONENT(MeshShape, Collider)
public:
    Tracked<std::shared_ptr<CollisionMesh>> mesh;
    Tracked<bool> convex{false};  // collide with the convex hull (always so on a moving rigid body)

    // Gives the collider a mesh made in code (vertices in local space).
    void setMesh(MeshData data);

    void describeShape(physics::ShapeDesc& out) const override;
};

}  // namespace ash
