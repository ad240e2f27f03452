// The Recast bake: triangles -> heightfield -> regions -> polygons -> Detour mesh and crowd.
#include "MeshImpl.h"

#include <ash/log/Log.h>

#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>

namespace ash::nav {

namespace {
// Turns a Recast free function into a unique_ptr deleter, so every early return in build()
// releases the intermediate results.
template <class T, void (*F)(T*)>
struct Free {
    void operator()(T* p) const { F(p); }
};
using Heightfield = std::unique_ptr<rcHeightfield, Free<rcHeightfield, rcFreeHeightField>>;
using Compact = std::unique_ptr<rcCompactHeightfield, Free<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using Contours = std::unique_ptr<rcContourSet, Free<rcContourSet, rcFreeContourSet>>;
using PolyMesh = std::unique_ptr<rcPolyMesh, Free<rcPolyMesh, rcFreePolyMesh>>;
using Detail = std::unique_ptr<rcPolyMeshDetail, Free<rcPolyMeshDetail, rcFreePolyMeshDetail>>;

bool fail(const char* step) {
    log::error(std::string("navigation mesh bake failed: ") + step);
    return false;
}
}  // namespace

// Each stage consumes the previous one's result, and the first failure is logged and ends the
// bake. The old mesh is released and tried_ set before the input is checked, so a rejected bake
// counts as an attempt too. On success blob_ holds the serialized mesh and finish() has made the
// runtime objects from it.
bool MeshImpl::build(const Geometry& g, const BuildSettings& s) {
    const auto t0 = std::chrono::steady_clock::now();
    release();
    tried_ = true;
    settings = s;
    const int nv = int(g.vertices.size());
    // Integer division drops an incomplete last triangle: 10 indices give 3 triangles, and only 9
    // indices are copied below.
    const int nt = int(g.indices.size() / 3);
    if (nv == 0 || nt == 0) return fail("no static geometry");
    const float* verts = &g.vertices[0].x;
    std::vector<int> tris(g.indices.begin(), g.indices.begin() + std::ptrdiff_t(nt) * 3);

    rcContext ctx(false);
    rcConfig cfg{};
    // The lower bound keeps the divisions below away from zero and negative cell sizes.
    cfg.cs = std::max(0.01f, s.cellSize);
    cfg.ch = std::max(0.01f, s.cellHeight);
    cfg.walkableSlopeAngle = s.agentSlope;
    // Recast counts in whole cells. Height and radius round up to keep at least the requested
    // clearance, climb rounds down so as not to exceed its limit: a 0.3 m radius in 0.25 m cells
    // becomes 2 cells, a 0.45 m climb in 0.2 m steps becomes 2.
    cfg.walkableHeight = int(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = int(std::floor(s.agentClimb / cfg.ch));
    cfg.walkableRadius = int(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = int(s.maxEdgeLength / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Areas are in cells, hence the squared size: 4 square metres at 0.5 m cells are 16 cells.
    cfg.minRegionArea = int(s.minRegionArea / (cfg.cs * cfg.cs));
    cfg.mergeRegionArea = int(4.0f / (cfg.cs * cfg.cs));
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = cfg.cs * 6;
    cfg.detailSampleMaxError = cfg.ch;
    rcCalcBounds(verts, nv, cfg.bmin, cfg.bmax);
    // A NaN bound would slip through the grid check below, because comparisons with NaN are false.
    for (int i = 0; i < 3; ++i)
        if (!std::isfinite(cfg.bmin[i]) || !std::isfinite(cfg.bmax[i])) return fail("the static geometry is not finite");
    // The heightfield costs memory per cell: refuse a grid no house needs (a tiny cell size over a
    // large level) before Recast allocates it.
    const double cellsX = std::ceil((double(cfg.bmax[0]) - cfg.bmin[0]) / cfg.cs);
    const double cellsZ = std::ceil((double(cfg.bmax[2]) - cfg.bmin[2]) / cfg.cs);
    if (cellsX * cellsZ > double(kMaxBakeCells)) {
        log::error("navigation mesh bake failed: a grid of " + std::to_string(std::int64_t(cellsX)) + " x " +
                   std::to_string(std::int64_t(cellsZ)) + " cells is more than " + std::to_string(kMaxBakeCells) +
                   " (use a larger cell size)");
        return false;
    }
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

    Heightfield hf(rcAllocHeightfield());
    if (!hf || !rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return fail("heightfield");
    // Area 0 is unwalkable. Triangles too steep to walk keep it but are still rasterised, so they
    // act as obstacles.
    std::vector<unsigned char> areas(std::size_t(nt), 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, nv, tris.data(), nt, areas.data());
    if (!rcRasterizeTriangles(&ctx, verts, nv, tris.data(), areas.data(), nt, *hf, cfg.walkableClimb))
        return fail("rasterising");
    // The order matters: this pass first makes low obstacles within the climb height walkable,
    // then the next two remove ledges and spans without head room from that result.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);

    Compact chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf))
        return fail("compact heightfield");
    // The compact field has its own data, so the larger grid's memory can go before the later
    // stages allocate.
    hf.reset();
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return fail("erosion");
    // Doors after the erosion, so that the doorway's own cells carry the door area.
    for (const Geometry::Door& d : g.doors) {
        float poly[12];
        for (int i = 0; i < 4; ++i) {
            poly[i * 3 + 0] = d.corners[i].x;
            poly[i * 3 + 1] = d.corners[i].y;
            poly[i * 3 + 2] = d.corners[i].z;
        }
        // Recast changes only cells that are still walkable, so a box reaching into the wall does
        // not open it. Regions do not cross area types, which gives the door its own polygons.
        rcMarkConvexPolyArea(&ctx, poly, 4, d.minY, d.maxY, kAreaDoor, *chf);
    }
    // The region step floods outwards using these distances, so they must exist first.
    if (!rcBuildDistanceField(&ctx, *chf)) return fail("distance field");
    if (!rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return fail("regions");
    Contours cset(rcAllocContourSet());
    if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset))
        return fail("contours");
    PolyMesh pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) return fail("polygons");
    Detail dmesh(rcAllocPolyMeshDetail());
    if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh))
        return fail("detail mesh");
    if (pmesh->npolys == 0) return fail("nothing walkable");
    // Flags 0 never pass a filter: every polygon walks, door polygons are marked too.
    for (int i = 0; i < pmesh->npolys; ++i)
        pmesh->flags[i] = pmesh->areas[i] == kAreaDoor ? (kFlagWalk | kFlagDoor) : kFlagWalk;

    // These parameters point into pmesh and dmesh, which must outlive dtCreateNavMeshData. Agent
    // sizes are in world units here, not cells.
    dtNavMeshCreateParams p{};
    p.verts = pmesh->verts;
    p.vertCount = pmesh->nverts;
    p.polys = pmesh->polys;
    p.polyAreas = pmesh->areas;
    p.polyFlags = pmesh->flags;
    p.polyCount = pmesh->npolys;
    p.nvp = pmesh->nvp;
    p.detailMeshes = dmesh->meshes;
    p.detailVerts = dmesh->verts;
    p.detailVertsCount = dmesh->nverts;
    p.detailTris = dmesh->tris;
    p.detailTriCount = dmesh->ntris;
    p.walkableHeight = s.agentHeight;
    p.walkableRadius = s.agentRadius;
    p.walkableClimb = s.agentClimb;
    rcVcopy(p.bmin, pmesh->bmin);
    rcVcopy(p.bmax, pmesh->bmax);
    p.cs = cfg.cs;
    p.ch = cfg.ch;
    p.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&p, &data, &size)) return fail("detour data");
    // Detour allocated the buffer, so it is copied and then returned through dtFree.
    blob_.assign(data, data + size);
    dtFree(data);
    if (!finish()) return false;
    bakeMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    return true;
}

// Needs the mesh bytes in blob_. The mesh comes first because the query and the crowd are both
// initialised with it.
bool MeshImpl::finish() {
    // Detour owns (and frees) its own copy; blob_ is kept for saving.
    auto* data = static_cast<unsigned char*>(dtAlloc(int(blob_.size()), DT_ALLOC_PERM));
    std::copy(blob_.begin(), blob_.end(), data);
    mesh_ = dtAllocNavMesh();
    if (!mesh_ || dtStatusFailed(mesh_->init(data, int(blob_.size()), DT_TILE_FREE_DATA))) {
        // The mesh takes ownership only when init succeeds; otherwise the buffer is still ours to
        // free.
        dtFree(data);
        return fail("detour mesh");
    }
    query_ = dtAllocNavMeshQuery();
    // 2048 is the search node limit; a search that runs out of nodes ends with a partial path.
    if (!query_ || dtStatusFailed(query_->init(mesh_, 2048))) return fail("query");
    crowd_ = dtAllocCrowd();
    // Room for 64 agents, each with a radius of at most 2 m.
    if (!crowd_ || !crowd_->init(64, 2.0f, mesh_)) return fail("crowd");
    dtQueryFilter* cf = crowd_->getEditableFilter(0);
    // A polygon passes with at least one included flag and no excluded one: a door's flags 1 + 2
    // pass, but adding kFlagLocked (4) blocks it.
    cf->setIncludeFlags(kFlagWalk);
    cf->setExcludeFlags(kFlagLocked);
    setFilters();  // the agents' avoided door tags survive a new bake
    // Avoidance quality levels as Detour's own samples set them; agents use level 3.
    dtObstacleAvoidanceParams ap = *crowd_->getObstacleAvoidanceParams(0);
    ap.velBias = 0.5f;
    ap.adaptiveDivs = 5;
    ap.adaptiveRings = 2;
    ap.adaptiveDepth = 3;
    crowd_->setObstacleAvoidanceParams(3, &ap);
    // The const cast selects the public getTile overload. The mesh has a single tile, so its
    // header counts all polygons.
    const dtMeshTile* tile = static_cast<const dtNavMesh*>(mesh_)->getTile(0);
    polyCount = tile && tile->header ? tile->header->polyCount : 0;
    // Polygon references belong to one particular mesh, so doors must look theirs up again after
    // each build.
    for (auto& d : doors_) findDoorPolys(*d);
    return true;
}

}  // namespace ash::nav
