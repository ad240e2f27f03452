// Baked mesh files: the header, the tile's checksum and the checks made before Detour reads a tile.
// Detour trusts every count and index in a tile, so one damaged byte would be read as memory.
#include "MeshImpl.h"

#include <ash/core/Fingerprint.h>

#include <cmath>
#include <cstring>

namespace ash::nav {

namespace {
constexpr char kMagic[8] = {'A', 'S', 'H', 'N', 'A', 'V', '0', '2'};
constexpr std::size_t kHeaderBytes = MeshImpl::kFileHeaderBytes;  // magic, scene key, tile checksum
constexpr int kMaxCount = 1 << 20;         // far above any house, far below an overflow
constexpr float kMaxCoordinate = 1e5f;     // 100 km: far beyond any level

std::int64_t align4(std::int64_t x) { return (x + 3) & ~std::int64_t(3); }

bool finite(const float* p, std::int64_t n) {
    for (std::int64_t i = 0; i < n; ++i)
        if (!std::isfinite(p[i])) return false;
    return true;
}

bool failWith(std::string& why, std::string text) {
    why = std::move(text);
    return false;
}
}  // namespace

std::uint64_t tileChecksum(const unsigned char* data, std::size_t size) {
    Fingerprint h;
    h.bytes(data, size);
    return h.value();
}

bool checkTile(const unsigned char* data, std::size_t size, std::string& why) {
    if (size < sizeof(dtMeshHeader)) return failWith(why, "the tile is shorter than its header");
    dtMeshHeader h;
    std::memcpy(&h, data, sizeof h);
    if (h.magic != DT_NAVMESH_MAGIC || h.version != DT_NAVMESH_VERSION) return failWith(why, "not a tile of this version");
    if (h.x != 0 || h.y != 0 || h.layer != 0) return failWith(why, "not the only tile of its mesh");
    const int counts[] = {h.polyCount, h.vertCount, h.maxLinkCount, h.detailMeshCount, h.detailVertCount,
                          h.detailTriCount, h.bvNodeCount, h.offMeshConCount};
    for (int c : counts)
        if (c < 0 || c > kMaxCount) return failWith(why, "a count out of range");
    if (h.polyCount < 1 || h.vertCount < 3 || h.maxLinkCount < 1) return failWith(why, "an empty tile");
    // Off-mesh connections are never baked here; their polygons would need checks of their own.
    if (h.offMeshConCount != 0 || h.offMeshBase != h.polyCount) return failWith(why, "off-mesh connections");
    if (h.detailMeshCount != h.polyCount) return failWith(why, "detail meshes do not match the polygons");
    const float hf[] = {h.walkableHeight, h.walkableRadius, h.walkableClimb, h.bvQuantFactor};
    if (!finite(hf, 4) || !finite(h.bmin, 3) || !finite(h.bmax, 3) || h.bvQuantFactor <= 0)
        return failWith(why, "header values not finite");
    // The tile's width and depth divide positions into tiles.
    if (!(h.bmax[0] > h.bmin[0]) || !(h.bmax[1] >= h.bmin[1]) || !(h.bmax[2] > h.bmin[2]))
        return failWith(why, "empty bounds");
    for (int a = 0; a < 3; ++a)
        if (std::fabs(h.bmin[a]) > kMaxCoordinate || std::fabs(h.bmax[a]) > kMaxCoordinate)
            return failWith(why, "bounds out of range");

    // The layout Detour's addTile walks, each part 4-byte aligned.
    const std::int64_t header = align4(sizeof(dtMeshHeader));
    const std::int64_t verts = align4(std::int64_t(sizeof(float)) * 3 * h.vertCount);
    const std::int64_t polys = align4(std::int64_t(sizeof(dtPoly)) * h.polyCount);
    const std::int64_t links = align4(std::int64_t(sizeof(dtLink)) * h.maxLinkCount);
    const std::int64_t dmeshes = align4(std::int64_t(sizeof(dtPolyDetail)) * h.detailMeshCount);
    const std::int64_t dverts = align4(std::int64_t(sizeof(float)) * 3 * h.detailVertCount);
    const std::int64_t dtris = align4(std::int64_t(4) * h.detailTriCount);
    const std::int64_t bv = align4(std::int64_t(sizeof(dtBVNode)) * h.bvNodeCount);
    const std::int64_t total = header + verts + polys + links + dmeshes + dverts + dtris + bv;
    if (total != std::int64_t(size))
        return failWith(why, "counts for " + std::to_string(total) + " bytes in a tile of " + std::to_string(size));

    // Copies, so the checks never depend on the buffer's alignment.
    const unsigned char* at = data + header;
    std::vector<float> v(std::size_t(h.vertCount) * 3);
    std::memcpy(v.data(), at, v.size() * sizeof(float));
    at += verts;
    std::vector<dtPoly> p(std::size_t(h.polyCount));
    std::memcpy(p.data(), at, p.size() * sizeof(dtPoly));
    at += polys + links;
    std::vector<dtPolyDetail> dm(std::size_t(h.detailMeshCount));
    std::memcpy(dm.data(), at, dm.size() * sizeof(dtPolyDetail));
    at += dmeshes;
    std::vector<float> dv(std::size_t(h.detailVertCount) * 3);
    if (!dv.empty()) std::memcpy(dv.data(), at, dv.size() * sizeof(float));
    at += dverts;
    const unsigned char* tris = at;
    at += dtris;
    std::vector<dtBVNode> nodes(std::size_t(h.bvNodeCount));
    if (!nodes.empty()) std::memcpy(nodes.data(), at, nodes.size() * sizeof(dtBVNode));

    if (!finite(v.data(), std::int64_t(v.size())) || !finite(dv.data(), std::int64_t(dv.size())))
        return failWith(why, "vertices not finite");
    // Every vertex lies in the tile's bounds (detail heights may stray a little): Detour's tree and
    // the crowd's distances assume it, and a vertex at 1e30 turns them into infinities.
    const float slack[3] = {0.05f, 1.0f, 0.05f};
    auto inBounds = [&](const std::vector<float>& pts) {
        for (std::size_t i = 0; i < pts.size(); ++i) {
            const std::size_t a = i % 3;
            if (pts[i] < h.bmin[a] - slack[a] || pts[i] > h.bmax[a] + slack[a]) return false;
        }
        return true;
    };
    if (!inBounds(v) || !inBounds(dv)) return failWith(why, "a vertex outside the tile's bounds");
    for (int i = 0; i < h.polyCount; ++i) {
        const dtPoly& poly = p[std::size_t(i)];
        const std::string which = "polygon " + std::to_string(i);
        if (poly.getType() != DT_POLYTYPE_GROUND) return failWith(why, which + " is not ground");
        if (poly.vertCount < 3 || poly.vertCount > DT_VERTS_PER_POLYGON) return failWith(why, which + ": vertex count");
        for (int j = 0; j < poly.vertCount; ++j) {
            if (poly.verts[j] >= h.vertCount) return failWith(why, which + ": vertex out of range");
            const unsigned short n = poly.neis[j];
            // A border edge names the side of the tile it lies on; an inner one, its neighbour + 1.
            if (n & DT_EXT_LINK) {
                if ((n & 0xff) > 7) return failWith(why, which + ": border side out of range");
            } else if (n > h.polyCount) {
                return failWith(why, which + ": neighbour out of range");
            }
        }
        const dtPolyDetail& d = dm[std::size_t(i)];
        if (std::int64_t(d.vertBase) + d.vertCount > h.detailVertCount || d.triCount < 1 ||
            std::int64_t(d.triBase) + d.triCount > h.detailTriCount)
            return failWith(why, which + ": detail ranges out of range");
        // Detour finds a polygon's nearest point on the boundary edges its detail triangles mark
        // (two bits an edge in the fourth byte) and reads through a null pointer when none is.
        bool boundary = false;
        for (int t = 0; t < d.triCount; ++t) {
            const unsigned char* tri = tris + (std::size_t(d.triBase) + std::size_t(t)) * 4;
            for (int k = 0; k < 3; ++k)
                if (tri[k] >= poly.vertCount + d.vertCount) return failWith(why, which + ": detail triangle out of range");
            boundary = boundary || (tri[3] & 0x15) != 0;
        }
        if (!boundary) return failWith(why, which + ": no boundary edge in its detail triangles");
    }
    // Inner edges come in pairs: the neighbour has the same edge, the other way round, back to
    // this polygon. A one-way or misplaced link lets Detour's ray walk go round polygons for ever.
    for (int i = 0; i < h.polyCount; ++i) {
        const dtPoly& poly = p[std::size_t(i)];
        for (int j = 0; j < poly.vertCount; ++j) {
            const unsigned short n = poly.neis[j];
            if (n == 0 || (n & DT_EXT_LINK)) continue;
            const dtPoly& other = p[std::size_t(n - 1)];
            const unsigned short a = poly.verts[j], b = poly.verts[(j + 1) % poly.vertCount];
            bool back = false;
            for (int k = 0; k < other.vertCount && !back; ++k)
                back = other.verts[k] == b && other.verts[(k + 1) % other.vertCount] == a && other.neis[k] == i + 1;
            if (!back) return failWith(why, "polygon " + std::to_string(i) + ": its neighbour across edge " + std::to_string(j) +
                                                " does not share the edge back");
        }
    }
    // Leaves name a polygon; inner nodes skip ahead past their subtree, never past the end.
    for (int i = 0; i < h.bvNodeCount; ++i) {
        const int n = nodes[std::size_t(i)].i;
        if (n >= 0 ? n >= h.polyCount : std::int64_t(i) - n > h.bvNodeCount)
            return failWith(why, "bounding volume node " + std::to_string(i) + " out of range");
    }
    return true;
}

std::string MeshImpl::fileBytes(std::uint64_t key, const unsigned char* tile, std::size_t size) {
    std::string out(kMagic, 8);
    const std::uint64_t sum = tileChecksum(tile, size);
    out.append(reinterpret_cast<const char*>(&key), sizeof key);
    out.append(reinterpret_cast<const char*>(&sum), sizeof sum);
    out.append(reinterpret_cast<const char*>(tile), size);
    return out;
}

std::string MeshImpl::save() const {
    if (blob_.empty()) return {};
    return fileBytes(key_, blob_.data(), blob_.size());
}

MeshImpl::LoadResult MeshImpl::load(std::string_view bytes, std::uint64_t expectedKey, std::string* why) {
    std::string reason;
    auto refuse = [&](LoadResult r, std::string text) {
        if (why) *why = std::move(text);
        return r;
    };
    if (bytes.size() <= kHeaderBytes || bytes.substr(0, 8) != std::string_view(kMagic, 8))
        return refuse(LoadResult::Damaged, "not a navigation mesh file of this version");
    std::uint64_t k = 0, sum = 0;
    std::memcpy(&k, bytes.data() + 8, sizeof k);
    std::memcpy(&sum, bytes.data() + 16, sizeof sum);
    if (k != expectedKey) return refuse(LoadResult::Stale, "baked from other geometry");
    const auto* tile = reinterpret_cast<const unsigned char*>(bytes.data() + kHeaderBytes);
    const std::size_t size = bytes.size() - kHeaderBytes;
    if (tileChecksum(tile, size) != sum) return refuse(LoadResult::Damaged, "the tile's checksum does not match");
    if (!checkTile(tile, size, reason)) return refuse(LoadResult::Damaged, reason);
    release();
    tried_ = true;
    blob_.assign(tile, tile + size);
    key_ = k;
    if (!finish()) {
        release();
        blob_.clear();
        return refuse(LoadResult::Damaged, "Detour refused the tile");
    }
    return LoadResult::Loaded;
}

}  // namespace ash::nav
