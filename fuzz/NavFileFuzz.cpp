// Baked navigation mesh files (nav/*.nav). The input is a whole file whose checksum is put right
// first, so the fuzzer reaches the tile checks, not just the checksum. A tile the checks accept is
// then walked the way the game walks it: door polygons, nearest points, paths, walls, heights and
// a crowd agent's steps.
#include "FuzzKit.h"

#include "MeshImpl.h"

#include <ash/core/Runtime.h>
#include <ash/core/Scene.h>

#include <cstring>

namespace {
using ash::nav::MeshImpl;

void walk(MeshImpl& m) {
    const dtMeshTile* tile = static_cast<const dtNavMesh*>(m.mesh())->getTile(0);
    if (!tile || !tile->header) std::abort();
    const float* lo = tile->header->bmin;
    const float* hi = tile->header->bmax;
    const ash::Vec3 a(lo[0], lo[1], lo[2]), b(hi[0], hi[1], hi[2]);
    const ash::Vec3 mid = (a + b) * 0.5f, half = (b - a) * 0.5f;
    dtNavMeshQuery* q = m.query();
    // What a door's box asks for: every polygon inside it.
    dtPolyRef polys[512];
    int n = 0;
    q->queryPolygons(&mid.x, &half.x, &m.filter(), polys, &n, 512);
    for (int i = 0; i < n && i < 64; ++i) {
        float segs[DT_VERTS_PER_POLYGON * 6];
        dtPolyRef refs[DT_VERTS_PER_POLYGON];
        int ns = 0;
        q->getPolyWallSegments(polys[i], &m.filter(), segs, refs, &ns, DT_VERTS_PER_POLYGON);
        float c[3], h = 0;
        bool over = false;
        q->closestPointOnPoly(polys[i], &mid.x, c, &over);
        q->getPolyHeight(polys[i], c, &h);
    }
    // Paths between a few points across the bounds.
    const ash::Vec3 pts[] = {a, b, mid, {a.x, mid.y, b.z}, {b.x, mid.y, a.z}};
    for (const auto& from : pts)
        for (const auto& to : pts) {
            ash::NavPath p;
            m.path(from, to, p);
        }
    dtPolyRef start = 0;
    ash::Vec3 at;
    if (!m.nearest(mid, start, at)) return;
    dtPolyRef around[64];
    int na = 0;
    q->findPolysAroundCircle(start, &at.x, 3.0f, &m.filter(), around, nullptr, nullptr, &na, 64);
    float t = 0, normal[3];
    dtPolyRef hit[32];
    int nh = 0;
    q->raycast(start, &at.x, &b.x, &m.filter(), &t, normal, hit, &nh, 32);
    // A crowd agent walking to the far corner, as enemies do.
    dtCrowd* crowd = m.crowd();
    dtCrowdAgentParams params{};
    params.radius = 0.3f;
    params.height = 1.8f;
    params.maxAcceleration = 8;
    params.maxSpeed = 3.5f;
    params.collisionQueryRange = 3;
    params.pathOptimizationRange = 8;
    params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_SEPARATION;
    const int agent = crowd->addAgent(&at.x, &params);
    if (agent < 0) return;
    dtPolyRef end = 0;
    ash::Vec3 goal;
    if (m.nearest(b, end, goal)) crowd->requestMoveTarget(agent, end, &goal.x);
    for (int i = 0; i < 20; ++i) crowd->update(1 / 30.0f, nullptr);
    crowd->removeAgent(agent);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ash::fuzz::quiet();
    static ash::Runtime* rt = [] {
        auto* r = new ash::Runtime();
        r->setScene(std::make_unique<ash::Scene>(*r, "fuzz"));
        return r;
    }();
    std::string bytes(ash::fuzz::text(data, size));
    std::uint64_t key = 0;
    if (bytes.size() > MeshImpl::kFileHeaderBytes) {
        std::memcpy(&key, bytes.data() + 8, sizeof key);
        const auto* tile = reinterpret_cast<const unsigned char*>(bytes.data()) + MeshImpl::kFileHeaderBytes;
        const std::uint64_t sum = ash::nav::tileChecksum(tile, bytes.size() - MeshImpl::kFileHeaderBytes);
        std::memcpy(bytes.data() + 16, &sum, sizeof sum);
    }
    MeshImpl m(rt->scene());
    std::string why;
    const auto r = m.load(bytes, key, &why);
    if (r != MeshImpl::LoadResult::Loaded) {
        if (why.empty()) std::abort();  // every refusal says why
        return 0;
    }
    walk(m);
    return 0;
}
