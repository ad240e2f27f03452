#pragma once
// The navigation mesh of one scene (a scene service: scene.service<NavMesh>()). It is baked
// from the scene's static geometry (enabled, solid colliders on objects flagged static) the
// first time anything needs it, with the scene's NavMeshSettings, or from explicit geometry.
// Its agents move in Phase::AfterFrame.
#include <ash/core/Math.h>
#include <ash/core/Scene.h>
#include <ash/nav/NavMeshSettings.h>
#include <ash/nav/NavPath.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ash {

namespace nav {
class MeshImpl;

// The most heightfield cells a bake may use (a 2048 x 2048 grid, some 32 MB): the house at 0.1 m
// takes well under a million.
inline constexpr std::int64_t kMaxBakeCells = std::int64_t(1) << 22;

// Build settings (the NavMeshSettings fields, for code that bakes without a component).
struct BuildSettings {
    float agentRadius = 0.3f, agentHeight = 1.8f, agentClimb = 0.45f, agentSlope = 45;
    float cellSize = 0.1f, cellHeight = 0.05f, maxEdgeLength = 12, minRegionArea = 0.1f;
    LayerMask layers = LayerMask::all();
};

// World-space triangles to bake, and door volumes (boxes) whose polygons are kept apart.
struct Geometry {
    struct Door {
        Vec3 corners[4];  // footprint, any winding
        float minY = 0, maxY = 0;
    };
    std::vector<Vec3> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<Door> doors;
};
}  // namespace nav

class NavMesh final : public SceneService {
public:
    explicit NavMesh(Scene& scene);
    ~NavMesh() override;

    void run(Phase phase, float dt) override;

    // Bakes from the scene now (again, if baked before); false when nothing walkable was found.
    bool bake();
    bool bake(const nav::Geometry& geometry, const nav::BuildSettings& settings);
    // Bakes from the scene unless a mesh exists.
    bool ensureBaked();
    bool isBaked() const;
    int polygonCount() const;
    double lastBakeMilliseconds() const;
    const nav::BuildSettings& settings() const;
    // The baked mesh as the bytes of a file for NavMeshSettings::bakedFile (empty if none).
    std::string saveBaked() const;

    // The path between two points (each snapped to the nearest mesh point). False when either
    // end is off the mesh; a partial path ends as close to `to` as the mesh allows.
    bool computePath(Vec3 from, Vec3 to, NavPath& out);
    std::optional<Vec3> nearestPoint(Vec3 p) const;

    nav::MeshImpl& impl() { return *impl_; }

private:
    std::unique_ptr<nav::MeshImpl> impl_;
};

}  // namespace ash
