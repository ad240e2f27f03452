#pragma once
// A triangle mesh: positions, normals, texture coordinates and an index list, split into
// sub-meshes that take one material each. Loaded from "primitive:NAME" (cube, plane, quad,
// sphere, capsule, cylinder), from a mesh file or a glTF model (docs/rendering.md), or built in code.
#include <ash/core/Asset.h>
#include <ash/core/Math.h>
#include <ash/render/Geometry.h>
#include <ash/render/Material.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ash::render {

struct SubMesh {
    std::uint32_t indexStart = 0;
    std::uint32_t indexCount = 0;
};

struct Mesh : Asset {
    static constexpr const char* kAssetKind = "Mesh";

    std::vector<Vec3> positions;
    std::vector<Vec3> normals;       // empty: computed from the faces by recalculateNormals()
    std::vector<Vec2> uvs;           // empty: all zero
    std::vector<std::uint32_t> indices;  // three per triangle; front faces have cross(b-a, c-a) outwards
    std::vector<SubMesh> submeshes;  // empty: one sub-mesh over all indices
    // The model file's own materials, one per sub-mesh: a drawer that names none draws with these.
    std::vector<std::shared_ptr<Material>> materials;
    Bounds bounds;                   // local space; kept by recalculateBounds()

    // Skinning (a glTF skin): up to four joints a vertex with their weights (summing to 1), the
    // joints' names in the skin's order and the matrices from the mesh into each joint's bind
    // pose. A Skin component beside the drawer names the objects that move the joints.
    static constexpr int kMaxJoints = 32;  // the vertex shader's palette
    std::vector<std::array<std::uint8_t, 4>> joints;
    std::vector<Vec4> weights;
    std::vector<std::string> jointNames;
    std::vector<Mat4> inverseBinds;
    std::vector<Bounds> jointBounds;  // in bind space, the vertices each joint moves (for culling)
    bool skinned() const { return !jointNames.empty(); }
    std::uint32_t version = 1;       // bump after changing the data

    int vertexCount() const { return int(positions.size()); }
    int triangleCount() const { return int(indices.size() / 3); }
    int submeshCount() const { return submeshes.empty() ? 1 : int(submeshes.size()); }
    SubMesh submesh(int i) const;

    void recalculateBounds();
    void recalculateNormals();
    // Checks indices against the vertex count and attribute sizes; false with a reason.
    bool validate(std::string& error) const;

    // Renderer-private upload state.
    mutable std::uint32_t gpuHandle = 0;
    mutable std::uint32_t gpuVersion = 0;
    mutable std::shared_ptr<void> gpuResource;  // frees the GPU copy when the mesh goes
};

// Primitive meshes, unit sized and centred on the origin (a plane is 10 x 10 in XZ facing +Y,
// a quad 1 x 1 in XY facing -Z, towards a camera looking along +Z). nullptr for an unknown name.
std::shared_ptr<Mesh> makePrimitive(std::string_view name);
// Parses the mesh file format (JSON); nullptr with `error` set when it is malformed.
std::shared_ptr<Mesh> parseMeshFile(std::string_view text, std::string& error);

}  // namespace ash::render
