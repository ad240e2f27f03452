// The navigation service: baking from the scene, paths, doors and the crowd of agents.
#include "MeshImpl.h"

#include <ash/core/Fingerprint.h>
#include <ash/core/Runtime.h>
#include <ash/core/SceneObject.h>
#include <ash/core/Transform.h>
#include <ash/log/Log.h>
#include <ash/nav/NavAgent.h>
#include <ash/nav/NavDoor.h>
#include <ash/physics/CharacterMover.h>
#include <ash/physics/Collider.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace ash {

NavMesh::NavMesh(Scene& scene) : SceneService(scene), impl_(std::make_unique<nav::MeshImpl>(scene)) {}
NavMesh::~NavMesh() = default;

void NavMesh::run(Phase phase, float dt) {
    if (phase == Phase::AfterFrame) impl_->update(dt);
}

bool NavMesh::bake() { return impl_->bakeScene(); }
bool NavMesh::bake(const nav::Geometry& g, const nav::BuildSettings& s) { return impl_->build(g, s); }
bool NavMesh::ensureBaked() { return impl_->ensureBaked(); }
std::string NavMesh::saveBaked() const { return impl_->save(); }
bool NavMesh::isBaked() const { return impl_->mesh() != nullptr; }
int NavMesh::polygonCount() const { return impl_->mesh() ? impl_->polyCount : 0; }
double NavMesh::lastBakeMilliseconds() const { return impl_->bakeMs; }
const nav::BuildSettings& NavMesh::settings() const { return impl_->settings; }

bool NavMesh::computePath(Vec3 from, Vec3 to, NavPath& out) {
    out.corners.clear();
    out.status = NavPath::Status::Invalid;
    if (!impl_->ensureBaked()) return false;
    impl_->syncDoors();
    return impl_->path(from, to, out);
}

std::optional<Vec3> NavMesh::nearestPoint(Vec3 p) const {
    dtPolyRef ref = 0;
    Vec3 out;
    if (!impl_->query() || !impl_->nearest(p, ref, out)) return std::nullopt;
    return out;
}

}  // namespace ash

namespace ash::nav {

namespace {
constexpr float kExtents[3] = {1.5f, 2.5f, 1.5f};
constexpr int kMaxPath = 256;
constexpr float kSameDestination = 0.01f;
constexpr float kReplanDistance = 0.5f;  // a destination moved further is searched anew
constexpr float kDoorHold = 0.75f;
constexpr int kDoorLookAhead = 8;         // polygons of the corridor checked for closed doors
constexpr float kBlockedFor = 1.5f;       // seconds pressed against another agent without headway
constexpr float kPassFor = 1.5f;          // then it walks through the others this long

Vec3 toVec(const float* p) { return {p[0], p[1], p[2]}; }

bool pending(const dtCrowdAgent& ca) {
    return ca.targetState == DT_CROWDAGENT_TARGET_REQUESTING || ca.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           ca.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

void doorBox(const NavDoor& d, Geometry::Door& out, Vec3& lo, Vec3& hi) {
    const Mat4 m = d.transform().localToWorld();
    const Vec3 h = d.size * 0.5f;
    const Vec3 c = d.center;
    const Vec3 foot[4] = {{c.x - h.x, c.y - h.y, c.z - h.z}, {c.x + h.x, c.y - h.y, c.z - h.z},
                          {c.x + h.x, c.y - h.y, c.z + h.z}, {c.x - h.x, c.y - h.y, c.z + h.z}};
    lo = Vec3(1e30f);
    hi = Vec3(-1e30f);
    for (int i = 0; i < 4; ++i) {
        out.corners[i] = Vec3(m * Vec4(foot[i], 1));
        const Vec3 top = Vec3(m * Vec4(foot[i] + Vec3(0, d.size.y, 0), 1));
        lo = glm::min(lo, glm::min(out.corners[i], top));
        hi = glm::max(hi, glm::max(out.corners[i], top));
    }
    out.minY = lo.y;
    out.maxY = hi.y;
}
}  // namespace

MeshImpl::MeshImpl(Scene& s) : scene(s) {
    filter_.setIncludeFlags(kFlagWalk);
    filter_.setExcludeFlags(kFlagLocked);
}

MeshImpl::~MeshImpl() {
    for (auto& a : agents_) {
        a->agent->mesh_.release();
        a->agent->state_ = nullptr;
    }
    for (auto& d : doors_) {
        d->door->mesh_.release();
        d->door->state_ = nullptr;
    }
    release();
}

void MeshImpl::release() {
    dtFreeCrowd(crowd_);
    dtFreeNavMeshQuery(query_);
    dtFreeNavMesh(mesh_);
    crowd_ = nullptr;
    query_ = nullptr;
    mesh_ = nullptr;
    polyCount = 0;
    for (auto& a : agents_) a->index = -1;
    for (auto& d : doors_) {
        d->polys.clear();
        d->lockedApplied = false;
    }
    doorOfPoly_.clear();
}

void MeshImpl::gather(Geometry& g, BuildSettings& s, std::string* file) const {
    [&] {
        for (const auto& o : scene.objects())
            for (const auto& c : o->components())
                if (auto* ns = dynamic_cast<NavMeshSettings*>(c.get()); ns && ns->isLive()) {
                    s = {ns->agentRadius, ns->agentHeight, ns->agentClimb, ns->agentSlope,
                         ns->cellSize,    ns->cellHeight,  ns->maxEdgeLength, ns->minRegionArea, ns->layers};
                    if (file) *file = ns->bakedFile;
                    return;
                }
    }();
    for (const auto& o : scene.objects()) {
        if (!o->isStatic() || !o->activeInHierarchy() || !s.layers.contains(o->layer())) continue;
        // A door leaf is a doorway with a state, never a wall (it may be marked static at rest).
        if (o->getComponentInParent<NavDoor>()) continue;
        for (const auto& c : o->components()) {
            auto* col = dynamic_cast<Collider*>(c.get());
            if (!col || !col->isLive() || col->isTrigger || dynamic_cast<CharacterMover*>(col)) continue;
            col->appendWorldTriangles(g.vertices, g.indices);
        }
    }
    for (const auto& d : doors_) {
        Geometry::Door box;
        Vec3 lo, hi;
        doorBox(*d->door, box, lo, hi);
        g.doors.push_back(box);
    }
}

std::uint64_t MeshImpl::key(const Geometry& g, const BuildSettings& s) {
    // A fingerprint of the geometry at millimetres, the doors and the settings (kept in the
    // baked file: the same on every machine).
    Fingerprint h;
    auto mix = [&](std::int64_t v) { h.integer(std::uint64_t(v)); };
    auto mm = [&](float f) { mix(std::int64_t(std::llround(double(f) * 1000))); };
    mix(std::int64_t(g.vertices.size()));
    for (const Vec3& v : g.vertices) mm(v.x), mm(v.y), mm(v.z);
    for (std::uint32_t i : g.indices) mix(i);
    for (const Geometry::Door& d : g.doors) {
        for (const Vec3& c : d.corners) mm(c.x), mm(c.y), mm(c.z);
        mm(d.minY), mm(d.maxY);
    }
    for (float f : {s.agentRadius, s.agentHeight, s.agentClimb, s.agentSlope, s.cellSize, s.cellHeight, s.maxEdgeLength, s.minRegionArea}) mm(f);
    mix(s.layers.bits);
    return h.value();
}

bool MeshImpl::bakeScene() {
    const auto t0 = std::chrono::steady_clock::now();
    Geometry g;
    BuildSettings s;
    std::string file;
    gather(g, s, &file);
    const std::uint64_t k = key(g, s);
    if (!file.empty()) {
        // A mesh baked when the scene was authored: used while it matches the scene.
        std::string err, why;
        auto bytes = scene.runtime().assets().readFile(file, &err, kMaxNavFileBytes);
        const LoadResult r = bytes ? load(*bytes, k, &why) : LoadResult::Damaged;
        if (r == LoadResult::Loaded) {
            settings = s;
            bakeMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
            // No time in the message: reports of the same run must not differ by the machine.
            log::info("navigation mesh of '" + scene.name() + "' loaded from " + file + ": " +
                      std::to_string(polyCount) + " polygons");
            return true;
        }
        if (!bytes)
            log::info("navigation mesh file " + file + " cannot be read (" + err + "); baking instead");
        else if (r == LoadResult::Stale)
            log::info("navigation mesh file " + file + " does not match the scene; baking instead");
        else
            log::error("navigation mesh file " + file + " is damaged (" + why + "); baking instead");
    }
    if (!build(g, s)) return false;
    key_ = k;
    log::info("navigation mesh of '" + scene.name() + "': " + std::to_string(polyCount) + " polygons baked");
    return true;
}

bool MeshImpl::ensureBaked() {
    if (mesh_) return true;
    if (tried_) return false;  // a failed bake is not retried every frame; bake() tries again
    return bakeScene();
}

bool MeshImpl::nearest(Vec3 p, dtPolyRef& ref, Vec3& out) const {
    ref = 0;
    if (!query_) return false;
    query_->findNearestPoly(&p.x, kExtents, &filter_, &ref, &out.x);
    return ref != 0;
}

bool MeshImpl::path(Vec3 from, Vec3 to, NavPath& out, int filterType) const {
    const dtQueryFilter* filter = filterType > 0 ? &avoidFilters_[filterType - 1] : &filter_;
    out.corners.clear();
    out.status = NavPath::Status::Invalid;
    dtPolyRef s = 0, e = 0;
    Vec3 sp, ep;
    if (!nearest(from, s, sp) || !nearest(to, e, ep)) return false;
    dtPolyRef polys[kMaxPath];
    int n = 0;
    query_->findPath(s, e, &sp.x, &ep.x, filter, polys, &n, kMaxPath);
    if (n == 0) return false;
    const bool partial = polys[n - 1] != e;
    if (partial) query_->closestPointOnPoly(polys[n - 1], &ep.x, &ep.x, nullptr);
    float pts[kMaxPath * 3];
    int np = 0;
    query_->findStraightPath(&sp.x, &ep.x, polys, n, pts, nullptr, nullptr, &np, kMaxPath, DT_STRAIGHTPATH_AREA_CROSSINGS);
    out.corners.reserve(std::size_t(np));
    for (int i = 0; i < np; ++i) out.corners.push_back(toVec(pts + std::ptrdiff_t(i) * 3));
    out.status = partial ? NavPath::Status::Partial : NavPath::Status::Complete;
    return np > 0;
}

// ---- doors -----------------------------------------------------------------------------------

void MeshImpl::addDoor(NavDoor& d) {
    if (d.state_) return;
    auto st = std::make_unique<DoorState>();
    st->door = &d;
    d.state_ = st.get();
    doors_.push_back(std::move(st));
    if (mesh_) findDoorPolys(*doors_.back());
}

void MeshImpl::removeDoor(NavDoor& d) {
    auto it = std::find_if(doors_.begin(), doors_.end(), [&](auto& s) { return s->door == &d; });
    if (it == doors_.end()) return;
    // A door that goes away leaves its doorway open.
    applyLock(**it, false);
    for (dtPolyRef r : (*it)->polys) doorOfPoly_.erase(r);
    d.state_ = nullptr;
    doors_.erase(it);
}

void MeshImpl::findDoorPolys(DoorState& d) {
    for (dtPolyRef r : d.polys) doorOfPoly_.erase(r);
    d.polys.clear();
    d.lockedApplied = false;
    if (!query_) return;
    Geometry::Door box;
    Vec3 lo, hi;
    doorBox(*d.door, box, lo, hi);
    const Vec3 c = (lo + hi) * 0.5f;
    const Vec3 h = (hi - lo) * 0.5f + Vec3(0.05f);
    dtQueryFilter any;
    dtPolyRef found[64];
    int n = 0;
    query_->queryPolygons(&c.x, &h.x, &any, found, &n, 64);
    // The box query also returns neighbours; only the door's own area belongs to it.
    for (int i = 0; i < n; ++i) {
        unsigned char area = 0;
        if (dtStatusSucceed(mesh_->getPolyArea(found[i], &area)) && area == kAreaDoor && !doorOfPoly_.count(found[i])) {
            d.polys.push_back(found[i]);
            doorOfPoly_[found[i]] = &d;
        }
    }
    if (d.polys.empty() && !d.warned) {
        d.warned = true;
        log::error(d.door->label() +
                   " owns no navigation polygons (is its box on the doorway, and was the mesh baked after it?)");
    }
    pollDoor(d);
    applyLock(d, d.door->isLocked);
}

void MeshImpl::pollDoor(DoorState& d) {
    NavDoor& door = *d.door;
    Component* src = door.source.get();
    if (!src) return;
    const TypeInfo& t = src->type();
    if (d.sourceType != &t) {
        d.sourceType = &t;
        auto boolField = [&](const std::string& name) -> const FieldInfo* {
            if (name.empty()) return nullptr;
            const FieldInfo* f = t.field(name);
            if (!f || f->type->kind != FieldKind::Bool) {
                log::error(door.label() + ": " + t.name + " has no bool field '" + name + "'");
                return nullptr;
            }
            return f;
        };
        d.lockedInfo = boolField(door.lockedField);
        d.closedInfo = boolField(door.closedField);
    }
    if (d.lockedInfo) door.isLocked = *static_cast<const bool*>(d.lockedInfo->ptr(*src));
    if (d.closedInfo) door.isClosed = *static_cast<const bool*>(d.closedInfo->ptr(*src));
}

void MeshImpl::applyLock(DoorState& d, bool locked) {
    d.lockedApplied = locked;
    d.avoidApplied = avoidBits(d);
    if (!mesh_) return;
    for (dtPolyRef r : d.polys)
        mesh_->setPolyFlags(r, kFlagWalk | kFlagDoor | (locked ? kFlagLocked : 0) | d.avoidApplied);
}

unsigned short MeshImpl::avoidBits(const DoorState& d) const {
    unsigned short bits = 0;
    for (std::size_t i = 0; i < avoidTags_.size(); ++i)
        if (d.door->object().hasTag(avoidTags_[i])) bits |= static_cast<unsigned short>(kFlagAvoidFirst << i);
    return bits;
}

int MeshImpl::filterTypeFor(const NavAgent& a) {
    if (a.avoidDoorTag.empty()) return 0;
    auto it = std::find(avoidTags_.begin(), avoidTags_.end(), a.avoidDoorTag);
    if (it != avoidTags_.end()) return int(it - avoidTags_.begin()) + 1;
    if (int(avoidTags_.size()) >= kMaxAvoidTags) {
        log::error(a.label() + ": more than 8 avoided door tags in one scene; '" + a.avoidDoorTag + "' is not avoided");
        return 0;
    }
    avoidTags_.push_back(a.avoidDoorTag);
    setFilters();
    for (auto& d : doors_) applyLock(*d, d->lockedApplied);
    return int(avoidTags_.size());
}

void MeshImpl::setFilters() {
    for (std::size_t i = 0; i < avoidTags_.size(); ++i) {
        const unsigned short exclude = kFlagLocked | static_cast<unsigned short>(kFlagAvoidFirst << i);
        avoidFilters_[i].setIncludeFlags(kFlagWalk);
        avoidFilters_[i].setExcludeFlags(exclude);
        if (crowd_) {
            dtQueryFilter* cf = crowd_->getEditableFilter(int(i) + 1);
            cf->setIncludeFlags(kFlagWalk);
            cf->setExcludeFlags(exclude);
        }
    }
}

bool MeshImpl::neighbourPassing(const dtCrowdAgent& ca) const {
    for (int i = 0; i < ca.nneis; ++i)
        for (const auto& sp : agents_)
            if (sp->index == ca.neis[i].idx && sp->passing > 0) return true;
    return false;
}

bool MeshImpl::heldByDoor(const dtCrowdAgent& ca, const NavAgent&, Vec3* doorAt) const {
    if (doorOfPoly_.empty()) return false;
    const dtPolyRef* p = ca.corridor.getPath();
    const int n = std::min(ca.corridor.getPathCount(), kDoorLookAhead);
    // The polygon it stands on is not checked: an agent in a doorway walks out of it.
    for (int i = 1; i < n; ++i) {
        auto it = doorOfPoly_.find(p[i]);
        if (it == doorOfPoly_.end()) continue;
        const NavDoor& door = *it->second->door;
        if (!door.isClosed || door.isLocked) continue;
        float c[3];
        if (dtStatusFailed(query_->closestPointOnPolyBoundary(p[i], ca.npos, c))) continue;
        const float dx = c[0] - ca.npos[0], dz = c[2] - ca.npos[2];
        if (dx * dx + dz * dz <= kDoorHold * kDoorHold) {
            if (doorAt) *doorAt = door.transform().pointToWorld(door.center);
            return true;
        }
    }
    return false;
}

// ---- agents ----------------------------------------------------------------------------------

void MeshImpl::addAgent(NavAgent& a) {
    if (a.state_) return;
    auto st = std::make_unique<AgentState>();
    st->agent = &a;
    a.state_ = st.get();
    agents_.push_back(std::move(st));
}

void MeshImpl::removeAgent(NavAgent& a) {
    auto it = std::find_if(agents_.begin(), agents_.end(), [&](auto& s) { return s->agent == &a; });
    if (it == agents_.end()) return;
    dropAgent(**it);
    a.state_ = nullptr;
    a.velocity_ = Vec3(0);
    agents_.erase(it);
}

void MeshImpl::dropAgent(AgentState& a) {
    if (crowd_ && a.index >= 0) crowd_->removeAgent(a.index);
    a.index = -1;
}

void MeshImpl::params(const NavAgent& a, dtCrowdAgentParams& p, float maxSpeed, bool hold) {
    p = {};
    p.radius = std::max(0.05f, a.radius);
    p.height = std::max(0.1f, a.height);
    p.maxSpeed = std::max(0.0f, maxSpeed);
    // Held agents stop at once instead of braking over a metre.
    p.maxAcceleration = hold ? 1e4f : std::max(0.01f, a.acceleration);
    p.collisionQueryRange = p.radius * 12;
    p.pathOptimizationRange = p.radius * 30;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    if (a.avoidance) p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    p.obstacleAvoidanceType = 3;
    p.separationWeight = 2;
    p.queryFilterType = static_cast<unsigned char>(filterTypeFor(a));
}

bool MeshImpl::ensureAgent(AgentState& a) {
    if (crowd_ && a.index >= 0 && crowd_->getAgent(a.index)->active) return true;
    if (!ensureBaked()) return false;
    NavAgent& ag = *a.agent;
    const Vec3 at = ag.transform().position() - Vec3(0, ag.baseOffset, 0);
    dtPolyRef ref = 0;
    Vec3 p;
    if (!nearest(at, ref, p)) {
        if (!a.warned) {
            a.warned = true;
            log::error(ag.label() + " is not on the navigation mesh");
        }
        return false;
    }
    dtCrowdAgentParams prm;
    params(ag, prm, ag.speed, false);
    a.index = crowd_->addAgent(&p.x, &prm);
    if (a.index < 0) return false;
    a.lastWritten = ag.transform().position();
    if (a.hasTarget) {
        dtPolyRef tr = 0;
        Vec3 tp;
        if (nearest(ag.destination_, tr, tp)) crowd_->requestMoveTarget(a.index, tr, &tp.x);
        a.requested = ag.destination_;
    }
    return true;
}

bool MeshImpl::setDestination(AgentState& a, Vec3 target) {
    NavAgent& ag = *a.agent;
    if (!ensureBaked()) return false;
    syncDoors();
    dtPolyRef ref = 0;
    Vec3 p;
    if (!nearest(target, ref, p)) return false;
    if (a.hasTarget && glm::length(p - ag.destination_) < kSameDestination) return true;  // nothing new
    ag.destination_ = p;
    if (!ensureAgent(a)) {
        a.hasTarget = true;
        a.requested = p;
        return true;
    }
    dtCrowdAgent* ca = crowd_->getEditableAgent(a.index);
    if (a.hasTarget && ca->targetState == DT_CROWDAGENT_TARGET_VALID && glm::length(p - a.requested) < kReplanDistance) {
        // A small move: drag the end of the path along the surface, no new search.
        if (ca->corridor.moveTargetPosition(&p.x, query_, &filter_) &&
            glm::length(toVec(ca->corridor.getTarget()) - p) < 0.05f) {
            dtVcopy(ca->targetPos, ca->corridor.getTarget());
            ca->targetRef = ca->corridor.getLastPoly();
            return true;
        }
    }
    crowd_->requestMoveTarget(a.index, ref, &p.x);
    a.requested = p;
    a.hasTarget = true;
    ag.hasPath_ = true;
    ag.pathPending_ = true;
    ag.remainingDistance_ = glm::length(p - toVec(ca->npos));
    return true;
}

void MeshImpl::resetPath(AgentState& a) {
    NavAgent& ag = *a.agent;
    a.hasTarget = false;
    if (crowd_ && a.index >= 0) crowd_->resetMoveTarget(a.index);
    ag.hasPath_ = ag.pathPending_ = false;
    ag.remainingDistance_ = 0;
    ag.corners_.clear();
}

bool MeshImpl::warp(AgentState& a, Vec3 pos) {
    NavAgent& ag = *a.agent;
    if (!ensureBaked()) return false;
    dtPolyRef ref = 0;
    Vec3 p;
    if (!nearest(pos, ref, p)) return false;
    dropAgent(a);
    resetPath(a);
    ag.transform().setPosition(p + Vec3(0, ag.baseOffset, 0));
    ag.velocity_ = Vec3(0);
    return ensureAgent(a);
}

void MeshImpl::syncDoors() {
    for (auto& d : doors_) {
        pollDoor(*d);
        if (d->door->isLocked != d->lockedApplied || (!avoidTags_.empty() && avoidBits(*d) != d->avoidApplied))
            applyLock(*d, d->door->isLocked);
    }
}

void MeshImpl::update(float dt) {
    if (agents_.empty() && doors_.empty()) return;
    if (!ensureBaked()) return;
    syncDoors();
    if (!(dt > 0)) return;
    for (auto& sp : agents_) {
        AgentState& a = *sp;
        NavAgent& ag = *a.agent;
        if (!ensureAgent(a)) continue;
        // Moved by code since the last frame: follow it.
        const Vec3 tp = ag.transform().position();
        if (glm::length(tp - a.lastWritten) > 0.01f) {
            const bool had = a.hasTarget;
            const Vec3 dest = ag.destination_;
            if (!warp(a, tp - Vec3(0, ag.baseOffset, 0))) continue;
            if (had) setDestination(a, dest);
        }
        dtCrowdAgent* ca = crowd_->getEditableAgent(a.index);
        ag.atDoor_ = heldByDoor(*ca, ag, &a.doorAt);
        const bool arrived = ag.hasPath_ && !ag.pathPending_ && ag.stoppingDistance > 0 &&
                             ag.remainingDistance_ <= ag.stoppingDistance;
        const bool hold = ag.isStopped_ || ag.atDoor_ || arrived;
        float speed = ag.speed;
        if (ag.autoBraking && ag.hasPath_ && !ag.pathPending_)
            speed = std::min(speed, std::sqrt(2 * ag.acceleration * std::max(0.0f, ag.remainingDistance_ - ag.stoppingDistance)) + 0.05f);
        dtCrowdAgentParams prm;
        params(ag, prm, hold ? 0 : speed, hold);
        if (a.passing > 0) {
            // No neighbours: it neither steers round nor is pushed back by the other agents.
            prm.collisionQueryRange = 0.01f;
            prm.updateFlags &= static_cast<unsigned char>(~(DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION));
        }
        crowd_->updateAgentParameters(a.index, &prm);
        if (hold) {
            dtVset(ca->vel, 0, 0, 0);
            dtVset(ca->nvel, 0, 0, 0);
            dtVset(ca->dvel, 0, 0, 0);
        }
    }
    crowd_->update(dt, nullptr);
    for (auto& sp : agents_) {
        AgentState& a = *sp;
        if (a.index < 0) continue;
        NavAgent& ag = *a.agent;
        const dtCrowdAgent& ca = *crowd_->getAgent(a.index);
        const Vec3 pos = toVec(ca.npos);
        Transform& t = ag.transform();
        t.setPosition(pos + Vec3(0, ag.baseOffset, 0));
        a.lastWritten = t.position();
        const bool held = ag.isStopped_ || ag.atDoor_;
        ag.velocity_ = held ? Vec3(0) : toVec(ca.vel);
        // Walking, it turns along its way; held before a closed door, it turns to the door it
        // waits for (where whoever opens doors for it looks).
        Vec3 flat(ag.velocity_.x, 0, ag.velocity_.z);
        if (ag.atDoor_ && !ag.isStopped_) flat = Vec3(a.doorAt.x - pos.x, 0, a.doorAt.z - pos.z);
        if (ag.updateRotation && glm::length(flat) > 0.1f) {
            const Vec3 f = t.forward();
            const float cur = glm::degrees(std::atan2(f.x, f.z));
            const float want = glm::degrees(std::atan2(flat.x, flat.z));
            float diff = std::remainder(want - cur, 360.0f);
            const float stepDeg = ag.angularSpeed * dt;
            diff = std::clamp(diff, -stepDeg, stepDeg);
            t.setRotation(angleAxisDegrees(cur + diff, vec::up));
        }
        // Two agents that meet in a way too narrow for both (a doorway, one going each way) push
        // against each other for good: the one pressed longest without headway walks through the
        // others for a moment (never two of them at once).
        const bool wantsOn = !held && ag.hasPath_ && !ag.pathPending_ && ag.speed > 0.1f &&
                             ag.remainingDistance_ > std::max(ag.stoppingDistance, 0.1f) + 0.2f;
        if (a.passing > 0) {
            a.passing -= dt;
        } else if (wantsOn && ca.nneis > 0 && glm::length(Vec3(ag.velocity_.x, 0, ag.velocity_.z)) < 0.25f * ag.speed) {
            a.blocked += dt;
            if (a.blocked >= kBlockedFor) {
                a.blocked = 0;
                if (!neighbourPassing(ca)) a.passing = kPassFor;
            }
        } else {
            a.blocked = 0;
        }
        // Path state, corners and the distance left along them.
        ag.pathPending_ = a.hasTarget && pending(ca);
        ag.hasPath_ = a.hasTarget && ca.targetState != DT_CROWDAGENT_TARGET_NONE && ca.targetState != DT_CROWDAGENT_TARGET_FAILED;
        ag.corners_.clear();
        if (!ag.hasPath_) {
            ag.remainingDistance_ = a.hasTarget ? glm::length(ag.destination_ - pos) : 0;
            continue;
        }
        float pts[kMaxPath * 3];
        int np = 0;
        query_->findStraightPath(ca.npos, ca.corridor.getTarget(), ca.corridor.getPath(), ca.corridor.getPathCount(), pts,
                                 nullptr, nullptr, &np, kMaxPath, DT_STRAIGHTPATH_AREA_CROSSINGS);
        float rem = 0;
        Vec3 prev = pos;
        for (int i = 0; i < np; ++i) {
            const Vec3 c = toVec(pts + std::ptrdiff_t(i) * 3);
            ag.corners_.push_back(c);
            rem += glm::length(c - prev);
            prev = c;
        }
        // While a search runs, the straight distance is the best guess.
        ag.remainingDistance_ = ag.pathPending_ ? std::max(rem, glm::length(ag.destination_ - pos)) : rem;
    }
}

}  // namespace ash::nav
