/*
 * Publishes the bake settings by name, so that they can be set as data. MeshImpl::gather copies
 * them from the first live component in the scene, and bakedFile names a ready mesh to try before
 * building.
 */
#include <ash/nav/NavMeshSettings.h>

namespace ash {

void NavMeshSettings::describe(TypeBuilder<NavMeshSettings>& t) {
    t.field("agentRadius", &NavMeshSettings::agentRadius)
        .field("agentHeight", &NavMeshSettings::agentHeight)
        .field("agentClimb", &NavMeshSettings::agentClimb)
        .field("agentSlope", &NavMeshSettings::agentSlope)
        .field("cellSize", &NavMeshSettings::cellSize)
        .field("cellHeight", &NavMeshSettings::cellHeight)
        .field("maxEdgeLength", &NavMeshSettings::maxEdgeLength)
        .field("minRegionArea", &NavMeshSettings::minRegionArea)
        .field("layers", &NavMeshSettings::layers)
        .field("bakedFile", &NavMeshSettings::bakedFile);
}

}  // namespace ash
