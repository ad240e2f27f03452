#pragma once
// Recast/Detour side of a NavMesh. Private to the navigation module (and its benchmarks).
#include <ash/core/Reflect.h>
#include <ash/nav/NavMesh.h>

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace ash {
class NavAgent;
class NavDoor;
}  // namespace ash

namespace ash::nav {

constexpr unsigned char kAreaDoor = 2;  // walkable ground is Recast's RC_WALKABLE_AREA
constexpr unsigned short kFlagWalk = 1, kFlagDoor = 2, kFlagLocked = 4;
// Door tags some agent avoids: tag i marks its doors' polygons with kFlagAvoidFirst << i, and
// agents avoiding it use crowd filter i + 1.
constexpr unsigned short kFlagAvoidFirst = 8;
constexpr int kMaxAvoidTags = 8;

// A Detour tile's own checksum, and whether its counts, ranges and values are safe to hand to
// Detour (false with the first fault in `why`). NavFile.cpp.
std::uint64_t tileChecksum(const unsigned char* data, std::size_t size);
bool checkTile(const unsigned char* data, std::size_t size, std::string& why);
constexpr std::size_t kMaxNavFileBytes = 16u << 20;

struct DoorState {
    NavDoor* door = nullptr;
    std::vector<dtPolyRef> polys;
    bool lockedApplied = false;
    unsigned short avoidApplied = 0;  // the avoided-tag bits on its polygons
    const TypeInfo* sourceType = nullptr;  // the kind the field lookups below were made for
    const FieldInfo* lockedInfo = nullptr;
    const FieldInfo* closedInfo = nullptr;
    bool warned = false;
};

struct AgentState {
    NavAgent* agent = nullptr;
    int index = -1;          // in the crowd
    bool hasTarget = false;  // a destination is set (kept across re-bakes)
    Vec3 requested{0};       // the destination last sent to the crowd as a new search
    Vec3 doorAt{0};          // the middle of the closed doorway it is held before
    float blocked = 0;       // seconds without headway with another agent against it
    float passing = 0;       // seconds left walking through the other agents (see update)
    Vec3 lastWritten{0};     // the position last written to the transform
    float yaw = 0;
    bool warned = false;
};

class MeshImpl {
public:
    explicit MeshImpl(Scene& scene);
    ~MeshImpl();
    MeshImpl(const MeshImpl&) = delete;
    MeshImpl& operator=(const MeshImpl&) = delete;

    bool build(const Geometry& g, const BuildSettings& s);  // NavBuild.cpp
    bool finish();                                          // Detour mesh, query and crowd from blob_
    // A baked mesh as bytes, and back; the key ties it to the geometry it was baked from.
    static std::uint64_t key(const Geometry& g, const BuildSettings& s);
    std::string save() const;  // NavFile.cpp
    // A file's bytes: the header (version, key, the tile's checksum), then the tile.
    static std::string fileBytes(std::uint64_t key, const unsigned char* tile, std::size_t size);
    static constexpr std::size_t kFileHeaderBytes = 24;
    enum class LoadResult { Loaded, Stale, Damaged };
    // Stale: baked from other geometry. Damaged: `why` says which check failed.
    LoadResult load(std::string_view bytes, std::uint64_t expectedKey, std::string* why = nullptr);
    void gather(Geometry& g, BuildSettings& s, std::string* file = nullptr) const;  // from the scene
    bool bakeScene();
    bool ensureBaked();
    void release();

    void addAgent(NavAgent& a);
    void removeAgent(NavAgent& a);
    void addDoor(NavDoor& d);
    void removeDoor(NavDoor& d);

    void update(float dt);
    // Reads every door's state (its source) and applies lock changes to the mesh now.
    void syncDoors();
    bool nearest(Vec3 p, dtPolyRef& ref, Vec3& out) const;
    bool path(Vec3 from, Vec3 to, NavPath& out, int filterType = 0) const;
    // The crowd filter of an agent: 0, or the one that also excludes the doors it avoids.
    int filterTypeFor(const NavAgent& a);

    bool setDestination(AgentState& a, Vec3 target);
    bool warp(AgentState& a, Vec3 pos);
    void resetPath(AgentState& a);

    dtNavMesh* mesh() const { return mesh_; }
    dtNavMeshQuery* query() const { return query_; }
    dtCrowd* crowd() const { return crowd_; }
    const dtQueryFilter& filter() const { return filter_; }

    Scene& scene;
    BuildSettings settings;
    double bakeMs = 0;
    int polyCount = 0;

private:
    bool ensureAgent(AgentState& a);
    void dropAgent(AgentState& a);
    void findDoorPolys(DoorState& d);
    void pollDoor(DoorState& d);
    void applyLock(DoorState& d, bool locked);
    unsigned short avoidBits(const DoorState& d) const;
    void setFilters();
    // A closed door within reach on the agent's corridor; `doorAt` gets the doorway's middle.
    bool heldByDoor(const dtCrowdAgent& ag, const NavAgent& a, Vec3* doorAt = nullptr) const;
    // One of the agent's neighbours is walking through the others just now.
    bool neighbourPassing(const dtCrowdAgent& ag) const;
    void params(const NavAgent& a, dtCrowdAgentParams& p, float maxSpeed, bool hold);
    void afterUpdate(AgentState& a);

    dtNavMesh* mesh_ = nullptr;
    dtNavMeshQuery* query_ = nullptr;
    dtCrowd* crowd_ = nullptr;
    dtQueryFilter filter_;
    dtQueryFilter avoidFilters_[kMaxAvoidTags];
    std::vector<std::string> avoidTags_;
    bool tried_ = false;
    std::vector<unsigned char> blob_;
    std::uint64_t key_ = 0;
    std::vector<std::unique_ptr<AgentState>> agents_;
    std::vector<std::unique_ptr<DoorState>> doors_;
    std::unordered_map<dtPolyRef, DoorState*> doorOfPoly_;
};

}  // namespace ash::nav
