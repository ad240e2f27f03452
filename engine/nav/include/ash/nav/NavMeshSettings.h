#pragma once
// The scene's navigation settings: put one on any object of a scene; the navigation mesh is
// baked with them. Without one the defaults below are used.
#include <ash/core/Component.h>
#include <ash/core/Layers.h>

#include <string>

namespace ash {

class NavMeshSettings final : public Component {
    ASH_COMPONENT(NavMeshSettings, Component)
public:
    float agentRadius = 0.3f;   // metres kept clear of walls
    float agentHeight = 1.8f;   // head room needed
    float agentClimb = 0.45f;   // highest ledge walked up (keep at least two stair steps)
    float agentSlope = 45;      // steepest walkable slope, degrees
    float cellSize = 0.1f;      // at most half the radius, or doorways close
    float cellHeight = 0.05f;
    float maxEdgeLength = 12;   // metres
    float minRegionArea = 0.1f; // square metres; smaller islands are dropped
    LayerMask layers = LayerMask::all();  // layers of the static colliders that are baked
    // Optional: a mesh baked when the scene was authored (NavMesh::saveBaked), asset-relative.
    // It is loaded instead of baking while it matches the scene's geometry and settings.
    std::string bakedFile;
};

}  // namespace ash
